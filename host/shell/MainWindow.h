#pragma once

#include "host/data/DataServiceHandle.h"
#include "host/shell/Application.h"
#include "host/shell/HostSeams.h"
#include "host/shell/HostTimersDataFetcher.h"
#include "host/shell/SlotCheckReuse.h"
#include "host/shell/WindowPlace.h"

#include <windows.h>

#include <memory>

// Gives the local clock's year; replaceable so that tests can move the clock.
typedef int (*LocalYearSource)();

// The program's entry: the checks, the main window and the message loop. Returns the exit
// code. commandLine is the text after the program name.
int RunVantor(HINSTANCE instance, const char* commandLine, int showCommand,
              LocalYearSource localYear = nullptr);

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The program-wide state of the main window "Ferrowyn_Vantor_Main"; one exists while
// RunVantor runs.
class MainWindow {
public:
    static const char kClassName[];

    MainWindow(HINSTANCE instance, int showCommand, LocalYearSource localYear);
    ~MainWindow();

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    static MainWindow* Current();

    int RegisterWindowClass();
    // Creates the window at the place saved in "RECT"/"FACE"; null when WM_CREATE failed.
    HWND Create();
    // Shows the window unless the assistant will place it, then runs the message loop until
    // the quit message and returns its code.
    int Run();
    // First showing of the main window.
    void ShowMainWindow();

    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT FilterMessage(int code, WPARAM wParam, const MSG* message);

private:
    void ReadPlace();
    void SavePlace();
    LRESULT OnCreate(HWND window);
    int CreateDataService();
    void DestroyDataService();
    void OnClose();
    void CloseOnce();
    void OnDestroy();
    // Drops the application and the services it owns.
    void ReleaseApplication();
    void FireTimers(int flag);
    void EnableTimers(int enabled);
    LRESULT OnTimeChange();
    void OnSize(WPARAM wParam);
    void OnMove();
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    int OnLayoutCommand(UINT id, bool fromControl);
    void OnLayoutMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    void OnSysKeyDown(WPARAM wParam);
    LRESULT OnAssistantShown(LPARAM lParam);
    LRESULT OnForcedEnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnAdminLogon();
    LRESULT OnRelogonRequest();
    int OnAdminCommand(UINT id);
    LRESULT OnOrgCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(WPARAM timerId);
    // Which data messages pass the logon slot check first (the gate of the data messages).
    enum SlotGate { kUnchecked, kChecked, kCheckedForReading };
    LRESULT ServeData(UINT message, WPARAM wParam, LPARAM lParam, SlotGate gate);
    int PassesSlotCheck(SlotGate gate);
    LRESULT OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
    void SelectPlugin(int index);
    void ActivateAndNotify();
    LRESULT SendToPlugins(UINT message, WPARAM wParam, LPARAM lParam, int mode);
    LRESULT SendToFixed(UINT message, WPARAM wParam, LPARAM lParam, int target);
    int IsAdminMode() const;
    void KeepWindowRect();
    void MarkUserActive(const MSG* message);
    void FocusPaneAt(WPARAM hookWParam, const MSG* message);

    HINSTANCE instance_;
    int showCommand_;
    LocalYearSource localYear_;
    HWND window_ = nullptr;
    WindowPlace place_;
    WindowPlace::State placeState_ = WindowPlace::kNormal;
    RECT lastRect_ = {};
    std::unique_ptr<Application> application_;
    std::unique_ptr<DataServiceHandle> dataHandle_;
    // The host timers' way to the data service; goes with the application.
    std::unique_ptr<HostTimersDataFetcher> dataFetcher_;
    // The data service, the organisation database and the timer multiplexer stand here
    // once they exist; until then their messages are answered as without them.
    RequestSeam* dataService_ = nullptr;
    RequestSeam* organisation_ = nullptr;
    RequestSeam* timers_ = nullptr;
    int assistantStarted_ = 0;
    int startupDone_ = 0;
    int firstShowState_ = 0;
    int firstReportPending_ = 1;
    int mouseButtonDown_ = 0;
    POINT lastMouse_ = {-1, -1};
    int leftEdgeSizing_ = 0;
    int closePending_ = 0;
    int forcedEnd_ = 0;
    SlotCheckReuse slotCheck_;
    int closing_ = 0;
    int created_ = 0;
    HHOOK hook_ = nullptr;
    // The message the program's own loop dispatches, or null while it waits for one.
    const MSG* dispatching_ = nullptr;
    // A close waits for the end of that dispatch.
    int closeHeld_ = 0;
};
