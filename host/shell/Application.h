#pragma once

#include "host/shell/DesktopLayout.h"
#include "host/shell/HostSeams.h"
#include "host/shell/HostTimers.h"
#include "host/shell/LogonInfo.h"
#include "host/shell/OrganisationService.h"
#include "host/shell/PluginSlot.h"
#include "host/shell/SplashWindow.h"

#include <functional>
#include <memory>
#include <string>

// The main program's one long-lived object, created at WM_CREATE of the main window and
// destroyed in its close sequence: the settings, the plug-in slot table with the loaded
// libraries, and the calls into the plug-ins' entry points.
class Application {
public:
    static const int kPluginSlotCount = 20;
    static const int kOrganisationSlot = 20;
    static const int kAssistantSlot = 21;
    static const int kCalendarSlot = 22;
    static const int kSlotCount = 23;
    static const int kFixedLibraryCount = 3;

    // Reads "FERROWYN.INI" (current folder) and the registry settings. session stands in for
    // the logon (LogonInfo) when given (tests); splashClock moves the splash window's clock
    // (tests).
    Application(HWND mainWindow, HINSTANCE instance, std::unique_ptr<SessionSeam> session = nullptr,
                SplashWindow::Clock splashClock = SplashWindow::SystemClock());
    // Frees every plug-in library, then the organisation library, the calendar, the assistant.
    ~Application();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // 0 when the settings named no usable data folder.
    int IsOk() const { return ok_; }

    // Checks for a running instance ("ChkDupHwnd"), loads the first "*.DLL" of the current
    // folder, opens the organisation, logs on (through the session) while timer 4 loads one
    // more plug-in per tick, shows the splash window, completes the system menu, loads the
    // remaining plug-ins (at most 20) and the three "SYS\" libraries, and sorts the plug-in
    // slots by file name. 1 or 0; without any "*.DLL" start-up fails.
    int RunStartup();
    // Loads the next "*.DLL" plug-in of the search; next = 1 advances the search first. Timer 4
    // stops when the search is exhausted.
    void LoadNextPlugin(int next);
    // mode 0: the next fixed library in order; mode 1: all that remain.
    void LoadFixedLibraries(int mode);
    void SortSlots();
    // The system-menu items of the administrator logon (admin 1 adds it, else removes it) and,
    // by the logged-on user's flag, of the complaint mail.
    void UpdateSystemMenu(int admin);
    // At the main window's WM_SIZE: the splash window goes, held until it was seen long enough.
    void CloseSplash() { splash_.Close(); }
    HWND GetSplashWindow() const { return splash_.Handle(); }

    // Initialises every plug-in slot in order and hands the slots to the desktop.
    void InitPlugins();
    // Initialises the first plug-in slot without a handle whose Init call succeeds; when none
    // does, kills timerId of the main window. 1 when a slot was initialised.
    int InitNextPlugin(UINT_PTR timerId);
    int InitOrganisation();
    int InitAssistant();
    int InitCalendar();
    void HandFixedToDesktop();
    // After every switch of the plug-in shown; first = 1 at start-up, where the window's
    // first showing places the windows.
    int ActivateCurrent(int first);
    // The font size and the date format, to every plug-in and the calendar, at the end of
    // start-up; a plug-in initialised after that gets them at its Init.
    void BroadcastDisplaySettings();
    // Calls FinishChildWindow of every plug-in, then the organisation library, the calendar,
    // the assistant, and ends the session.
    void FinishPlugins();

    // The slot check in front of data requests (and of the periodic check on timerId): 1 the
    // session stands; 0 it was ended or demoted, and the main window was told so.
    int CheckLogonSlot(UINT_PTR timerId = 0);
    // The guard in front of the organisation commands; -1 when the command may go on, else
    // its answer.
    int GuardOrgCommand(int code, OrgCommandBlock* block);
    // The administrator logon of the system menu and the return to normal user; 1 or 0. The
    // logon is refused while the desktop has no administration panel to show, and undone when
    // the panel cannot be made.
    int AdminLogon();
    int Relogon();
    // After a return to normal use that failed: the administrator display still goes, so that
    // nobody is left on a locked desktop.
    void LeaveAdminDisplay();

    int GetPluginSlotCount() const { return pluginSlotCount_; }
    const PluginSlot& GetSlot(int index) const { return slots_[index]; }
    DesktopSeam& Desktop() { return *desktop_; }
    DesktopLayout& Layout() { return *desktop_; }
    SessionSeam& Session() { return *session_; }
    OrganisationService& Organisation() { return *organisation_; }
    HostTimers& Timers() { return *timers_; }

    // Ticks every timer-registered window at once (flag 0: with a refresh request ahead).
    void FireTimers(int flag) { timers_->FireTimers(flag); }
    void SetTimersEnabled(int enabled) { timers_->SetEnabled(enabled); }

    const std::string& GetDataPath() const { return dataPath_; }
    int GetAccessMode() const { return accessMode_; }
    const std::string& GetServerAddress() const { return serverAddress_; }
    int GetTimeoutSeconds() const { return timeoutSeconds_; }
    int GetPort() const { return port_; }
    int GetUpdateInterval() const { return updateInterval_; }
    int GetDateFormat() const { return dateFormat_; }
    int GetAutoCheckOff() const { return autoCheckOff_; }
    // The strftime pattern of the date format (string 120 + format - 1).
    std::string GetDatePattern() const;
    // UM_DATE_FORMAT's wParam: the era base 1988 for format 12, else 0.
    WPARAM GetEraBase() const;
    HINSTANCE GetInstance() const { return instance_; }
    HWND GetMainWindow() const { return mainWindow_; }
    // Dialog 133: kept, written to "TimerValue" and "AutoCheckUseage", given to the timers.
    void SetUpdateSettings(int intervalSeconds, int autoCheckOff);
    // Dialog 157: kept and written to "DateFromat", then UM_DATE_FORMAT to every plug-in and the
    // calendar.
    void SetDateFormat(int format);
    // The data clean-up (system command 134) and, in folder mode, the logoff of all users (136).
    void CleanUpData(std::function<int()> cleanFolder);
    void LogoffAllUsers();
    // Set by a data clean-up: the next return to normal use ends the program.
    int CleanedUp() const { return cleanedUp_; }
    // The logged-on users dialog's state between openings.
    struct UsersDialogState {
        int widths[3] = {100, 100, 100};
        int sortColumn = 1;
        int sortDirection = 1;  // 1 ascending, 2 descending
        HWND dialog = nullptr;
    };
    UsersDialogState& UsersDialog() { return usersDialog_; }
    LogonInfo* Logon() { return logon_; }

private:
    void ReadSettings();
    int ReadSettingsFile();
    int DataFolderExists() const;
    void ReadUserSettings();
    void RefuseSettings(const char* reason);
    int OpenOrganisation();
    void EndSearch();
    void AddSystemMenuItems();
    int ConfirmAdminCommand(UINT textId) const;
    // After a refused administrator command: 1 or 3 close, 2 returns to normal use.
    void AfterAdminRefusal(int check, UINT textId);
    void LeaveAdminLogon();

    int CallPluginInit(PluginSlot& slot);
    void AdoptPlugin(int index);
    void SendDisplaySettings(HWND plugin);
    HWND CallFixedInit(int slotIndex);
    void LoadLibraryInto(PluginSlot& slot, const char* path);
    void CallFinish(const PluginSlot& slot);
    void FreeSlot(PluginSlot& slot);
    void SetTitle(const char* displayName);

    HWND mainWindow_;     // the main window: the plug-ins' parent and the boxes' owner
    HINSTANCE instance_;  // the program: its texts, icons and dialogs
    int ok_ = 1;          // 0 once the settings were refused: the start-up ends
    // The search for plug-in DLLs in the current folder, open while they are loaded one by one.
    HANDLE search_ = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA found_ = {};  // the search's next file
    int loadedCount_ = 0;          // plug-in slots filled so far
    int fixedCount_ = 0;           // fixed libraries (organisation, assistant, calendar) loaded
    // The plug-ins' slots, then the organisation library's, the assistant's and the calendar's.
    PluginSlot slots_[kSlotCount];
    int pluginSlotCount_ = -1;       // plug-ins loaded once the search ended; -1 until then
    HWND attachedWindow_ = nullptr;  // the plug-in window the calendar was last attached to
    int displaySettingsSent_ = 0;    // 1 once the font size and date pattern were broadcast:
                                     // a plug-in adopted later gets them at once

    // The user's settings from the registry.
    int updateInterval_ = 60;       // seconds between the fetches of updates ("TimerValue")
    int dateFormat_ = 3;            // the date pattern's number, 1 to 12 ("DateFromat")
    int autoCheckOff_ = 0;          // 1: no periodic fetch of updates ("AutoCheckUseage")
    int cleanedUp_ = 0;             // 1 once the administrator cleaned the data up in this run
    UsersDialogState usersDialog_;  // the logged-on users dialog's columns, kept while it is shut

    // "FERROWYN.INI": the data folder or the data server.
    std::string dataPath_;       // the data folder; empty for ".\DATA"
    int accessMode_ = 1;         // DataAccess::kFolder or kServer
    std::string serverAddress_;  // the data server's host text
    int timeoutSeconds_ = 60;    // a server request's time-out
    int port_ = 31000;           // the data server's port

    // The desktop: the panes, the launcher bar and the tool frame around the plug-ins.
    std::unique_ptr<DesktopLayout> desktop_;
    // The logon session (LogonInfo), or a stand-in given by a test.
    std::unique_ptr<SessionSeam> session_;
    // The session when it is the program's own logon; null with a stand-in.
    LogonInfo* logon_ = nullptr;
    // The timers read the organisation and the session, so they go first.
    std::unique_ptr<OrganisationService> organisation_;
    std::unique_ptr<HostTimers> timers_;  // the periodic fetch and the windows' timers
    SplashWindow splash_;                 // shown while the plug-ins load
};
