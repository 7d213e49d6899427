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
    void ReloadChangedOrganisation();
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

    HINSTANCE instance_;  // the program: its icon, menus and texts
    // The show command the program was started with (WinMain's), used at the first show.
    int showCommand_;
    // Today's year, checked against the supported range before the logon.
    LocalYearSource localYear_;
    HWND window_ = nullptr;  // this window; null until WM_CREATE
    // The saved normal rectangle ("RECT"), in screen coordinates once read.
    WindowPlace place_;
    // The saved maximised or minimised state ("FACE"), applied at the first show.
    WindowPlace::State placeState_ = WindowPlace::kNormal;
    // The window's rectangle at the last move or size: a move that keeps the size moves the
    // assistant with the window.
    RECT lastRect_ = {};
    // The logged-on session, its desktop and plug-ins; null before the logon and after close.
    std::unique_ptr<Application> application_;
    // The shared folder's or data server's service, made in WM_CREATE.
    std::unique_ptr<DataServiceHandle> dataHandle_;
    // The host timers' way to the data service; goes with the application.
    std::unique_ptr<HostTimersDataFetcher> dataFetcher_;
    // The data service, the organisation database and the timer multiplexer stand here
    // once they exist; until then their messages are answered as without them.
    RequestSeam* dataService_ = nullptr;   // the plug-ins' data requests
    RequestSeam* organisation_ = nullptr;  // the organisation commands
    RequestSeam* timers_ = nullptr;        // the timer messages of the windows
    // 1 when the assistant started: it reports when its first show is over, and the main
    // window waits for that report before it shows itself.
    int assistantStarted_ = 0;
    // 1 once the start-up (logon, plug-ins, assistant) has run to its end.
    int startupDone_ = 0;
    // The assistant's first-show report: 0 none yet, 1 came before the start-up ended (the
    // window shows at Run), 2 acted on (the window placed and shown).
    int firstShowState_ = 0;
    // 1 until the assistant's first-show report came; later reports are ignored.
    int firstReportPending_ = 1;
    // A mouse button is held (a drag): the idle timer does not report the user idle.
    int mouseButtonDown_ = 0;
    // Where the pointer was at the last mouse move: a move to the same point is no activity.
    POINT lastMouse_ = {-1, -1};
    // The user drags a left edge: the next move moves the assistant even though the size changes.
    int leftEdgeSizing_ = 0;
    // A close was asked while a server job held the thread: posted again at the next message.
    int closePending_ = 0;
    // The session was ended from outside (forced off): no data message passes the slot
    // check any more.
    int forcedEnd_ = 0;
    // The last passed logon slot check, reused for reads until the next host tick.
    SlotCheckReuse slotCheck_;
    // 1 from the start of the close sequence, which runs once and posts the quit itself.
    int closing_ = 0;
    // 1 once WM_CREATE succeeded: a destroy outside the close sequence then ends the loop.
    int created_ = 0;
    // The thread's message filter, which sees the messages of modal loops (user activity).
    HHOOK hook_ = nullptr;
    // The message the program's own loop dispatches, or null while it waits for one.
    const MSG* dispatching_ = nullptr;
    // A close waits for the end of that dispatch.
    int closeHeld_ = 0;
};
