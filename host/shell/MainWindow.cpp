/*
 * Runs the main window from the start checks to the exit code. RunVantor creates the window and
 * pumps messages; Handle passes each message on to the plug-ins, the fixed parts, the layout or
 * one of the data, organisation and timer services. The application and the data service are built
 * inside WM_CREATE, before CreateWindowExA returns, so a failed logon or start-up shows as a
 * failed creation. The window procedure and the message hook find the object through g_current.
 * CloseOnce takes everything down in a fixed order and posts the quit; messages can still arrive
 * after that, which is why the handlers test application_ and dataHandle_ for null.
 */
#include "host/shell/MainWindow.h"

#include "foundation/LocalTime.h"
#include "foundation/LogWriter.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/RecordKind.h"
#include "foundation/RegistryKey.h"
#include "foundation/protocol/AssistantMessages.h"
#include "foundation/protocol/CalendarMessages.h"
#include "foundation/protocol/OrgCommandBlock.h"
#include "foundation/protocol/OrgLibraryMessages.h"
#include "foundation/protocol/PluginMessages.h"
#include "host/data/DataAccess.h"
#include "host/data/ServerWait.h"
#include "host/orgselect/OrgSelectResources.h"
#include "host/shell/AdminDialogs.h"
#include "host/shell/EntryChecks.h"
#include "host/shell/LogonInfo.h"
#include "host/shell/MainWindowCommands.h"
#include "host/shell/ShellStrings.h"
#include "host/shell/VantorResources.h"

#include <commctrl.h>

#include <ctime>
#include <string>

namespace Msg = MainWindowMessage;

namespace {

// The registry key of the window's place ("RECT") and show state ("FACE"): ReadPlace reads both
// before the window is created, SavePlace writes them when the program closes.
const char kRegistrySubKey[] = "Vantor";
// Where OnAssistantShown puts the minimised window, through ptMinPosition and WPF_SETMINPOSITION.
const int kMinimisedPositionX = 3000;
const int kMinimisedPositionY = 3000;

// Set by the constructor and cleared as the destructor's last step; not owned. There is room for
// one MainWindow at a time, since a second would replace the first here.
MainWindow* g_current = nullptr;

// The year source when RunVantor is given none. tm_year counts from 1900, so 124 becomes 2024; a
// time that cannot be split gives 0, which then goes through the same year check.
int LocalClockYear()
{
    std::tm local = {};
    return LocalTime::Split(std::time(nullptr), &local) ? local.tm_year + 1900 : 0;
}

// The thread's WH_MSGFILTER hook. A code below 0 must be passed on unprocessed, as the hook
// contract demands. Otherwise the return value decides for a dialog, menu or scroll bar loop
// whether it still handles the message, and FilterMessage answers 0 there so that it does.
LRESULT CALLBACK MessageFilterProc(int code, WPARAM wParam, LPARAM lParam)
{
    MainWindow* window = MainWindow::Current();
    if (code < 0 || !window) return CallNextHookEx(nullptr, code, wParam, lParam);
    return window->FilterMessage(code, wParam, reinterpret_cast<const MSG*>(lParam));
}

bool IsMouseButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

bool IsMouseButtonUp(UINT message)
{
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

}  // namespace

// Create uses this both as the class name and as the window's first title, so a change here
// changes both.
const char MainWindow::kClassName[] = "Ferrowyn_Vantor_Main";

// Returns 0 for a start that is refused or fails, otherwise Run's exit code. The year source is
// handed on to the window, because OnTimeChange asks it again whenever the clock is set.
int RunVantor(HINSTANCE instance, const char* commandLine, int showCommand,
              LocalYearSource localYear)
{
    if (EntryChecks::HasCommandLine(commandLine)) return 0;
    if (!localYear) localYear = LocalClockYear;
    if (!EntryChecks::IsSupportedYear(localYear())) {
        ShellString::ShowNotice(instance, nullptr, IDS_VANTOR_YEAR_UNSUPPORTED, MB_ICONWARNING);
        return 0;
    }
    // The window object lives on this stack frame, so its destructor removes the hook, the window
    // and the class on each of the returns below.
    MainWindow mainWindow(instance, showCommand, localYear);
    if (!mainWindow.RegisterWindowClass()) return 0;
    if (!mainWindow.Create()) return 0;
    return mainWindow.Run();
}

// Finds the object through Current and not through data kept with the window, so messages sent
// while the window is being created or destroyed get through as long as g_current is set.
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MainWindow* mainWindow = MainWindow::Current();
    if (!mainWindow) return DefWindowProcA(window, message, wParam, lParam);
    return mainWindow->Handle(window, message, wParam, lParam);
}

// g_current has to be set before Create runs, because CreateWindowExA already sends messages,
// WM_CREATE among them, to MainWndProc.
MainWindow::MainWindow(HINSTANCE instance, int showCommand, LocalYearSource localYear)
    : instance_(instance), showCommand_(showCommand), localYear_(localYear)
{
    g_current = this;
}

// The order matters. DestroyWindow sends WM_DESTROY at once, and OnDestroy is reached only while
// g_current is set; the class can be unregistered only when its window is gone.
MainWindow::~MainWindow()
{
    if (hook_) UnhookWindowsHookEx(hook_);
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    UnregisterClassA(kClassName, instance_);
    g_current = nullptr;
}

MainWindow* MainWindow::Current()
{
    return g_current;
}

// The class has no CS_DBLCLKS style, so the second press of a double click in the main window
// arrives as another plain button-down message. Returns 0 when the registration fails.
int MainWindow::RegisterWindowClass()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = MainWndProc;
    windowClass.hInstance = instance_;
    windowClass.hIcon = LoadIconA(instance_, MAKEINTRESOURCEA(IDI_VANTOR));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = kClassName;
    return RegisterClassA(&windowClass) ? 1 : 0;
}

// Fills place_ and placeState_ from the registry. A value that cannot be read leaves the default
// place or the normal state, so a first start needs no special case.
void MainWindow::ReadPlace()
{
    RegistryKey registry;
    unsigned char record[WindowPlace::kRecordSize];
    DWORD size = sizeof record;
    place_ = registry.ReadBinary(kRegistrySubKey, "RECT", record, &size)
                 ? WindowPlace::Decode(record, size)
                 : WindowPlace();
    RECT workArea = {};
    // SavePlace stores the normal rectangle in the work area's coordinates, but CreateWindowExA
    // takes screen coordinates. With a taskbar 40 pixels wide at the left edge, a stored x of 100
    // becomes 140. kUseDefault is a marker and no position, so it must not be shifted.
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0)) {
        if (place_.x != WindowPlace::kUseDefault) place_.x += workArea.left;
        if (place_.y != WindowPlace::kUseDefault) place_.y += workArea.top;
    }
    unsigned char face[4];
    size = sizeof face;
    placeState_ = registry.ReadBinary(kRegistrySubKey, "FACE", face, &size)
                      ? WindowPlace::DecodeState(face, size)
                      : WindowPlace::kNormal;
}

// The style lacks WS_VISIBLE, so the window stays hidden until ShowMainWindow or OnAssistantShown
// shows it. OnCreate runs inside the call; if it answers -1, the call returns null, which replaces
// the handle Handle had noted, and RunVantor ends.
HWND MainWindow::Create()
{
    ReadPlace();
    window_ = CreateWindowExA(
        0, kClassName, kClassName, WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
        place_.x, place_.y, place_.width, place_.height, nullptr, nullptr, instance_, nullptr);
    return window_;
}

// Messages reach FilterMessage by two ways: the loop here hands over its own with kLoopFilterCode,
// and the hook brings those of dialogs, menus and scroll bars, whose loops do not come by here.
// Returns the quit message's code.
int MainWindow::Run()
{
    hook_ = SetWindowsHookExA(WH_MSGFILTER, MessageFilterProc, nullptr, GetCurrentThreadId());
    // With a started assistant the window waits for the assistant's first report and
    // OnAssistantShown shows it. A firstShowState_ of 1 means that the report came too early to be
    // acted on, so the window is shown here.
    if (!assistantStarted_ || firstShowState_ == 1) ShowMainWindow();
    MSG message;
    BOOL got;
    // GetMessageA answers 0 for the quit and -1 for a failure; a plain test for non-zero would
    // keep looping on the failure.
    while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0 && got != -1) {
        // The filter's answer is not used: the message is dispatched whatever FilterMessage
        // returns.
        CallMsgFilterA(&message, Msg::kLoopFilterCode);
        TranslateMessage(&message);
        // Tells OnClose which message this loop is in the middle of. It points at the local
        // message and is cleared after the dispatch, so null means that the loop is not
        // dispatching.
        dispatching_ = &message;
        DispatchMessageA(&message);
        dispatching_ = nullptr;
        // By now the handler and the loops nested in it have returned. The close that OnClose held
        // back is posted again, and as a WM_CLOSE dispatched by this loop it is carried out.
        if (closeHeld_) {
            closeHeld_ = 0;
            PostMessageA(window_, WM_CLOSE, 0, 0);
        }
    }
    if (hook_) UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
    // Only the close sequence posts the quit: any other end of the loop is a fault to find.
    if (got == -1) {
        LogWriter(1).Write("ended: the message loop failed (%lu)", GetLastError());
    } else if (!closing_) {
        LogWriter(1).Write(
            "ended: a quit (%d) came before the close%s", static_cast<int>(message.wParam),
            created_ && (!window_ || !IsWindow(window_)) ? ": the main window was destroyed" : "");
    }
    // A failed GetMessageA leaves no quit code in the message, so 0 is returned.
    return got == -1 ? 0 : static_cast<int>(message.wParam);
}

// Shows the window in its saved state, lets the data service's held messages go and fires the
// timers. Called by Run, or by OnAssistantShown when the saved state is not the normal one.
void MainWindow::ShowMainWindow()
{
    int command = showCommand_;
    // The saved state replaces only the ordinary show commands. A program started with
    // SW_SHOWMINIMIZED stays minimised even when it was last closed maximised.
    if (command == SW_SHOWDEFAULT || command == SW_SHOW || command == SW_SHOWNORMAL) {
        if (placeState_ == WindowPlace::kMaximised) command = SW_SHOWMAXIMIZED;
        if (placeState_ == WindowPlace::kMinimised) command = SW_SHOWMINIMIZED;
    }
    ShowWindow(window_, command);
    UpdateWindow(window_);
    // Ends the hold that OnCreate began before it started the plug-ins.
    if (dataHandle_) dataHandle_->SetMessagesHeld(0);
    FireTimers(1);
}

// Watches input for the whole thread, including messages for child windows that never pass through
// Handle. It keeps the user's activity and mouseButtonDown_ up to date, and for the program's own
// loop also switches the focused pane and hands over Alt+arrows.
LRESULT MainWindow::FilterMessage(int code, WPARAM wParam, const MSG* message)
{
    if (!message) return 0;
    const UINT id = message->message;
    // In a dialog, menu or scroll bar loop only mouse moves count as activity, and no pane is
    // focused. The 0 leaves the message to that loop.
    if (code == MSGF_DIALOGBOX || code == MSGF_MENU || code == MSGF_SCROLLBAR) {
        if (id == WM_MOUSEMOVE) MarkUserActive(message);
        if (IsMouseButtonDown(id)) mouseButtonDown_ = 1;
        if (IsMouseButtonUp(id)) mouseButtonDown_ = 0;
        return 0;
    }
    if (code != Msg::kLoopFilterCode) return 0;
    // WM_MOUSEMOVE lies inside the mouse range; MarkUserActive itself drops a move that changes
    // nothing.
    if ((id >= WM_KEYFIRST && id <= WM_KEYLAST) || (id >= WM_MOUSEFIRST && id <= WM_MOUSELAST)) {
        MarkUserActive(message);
    }
    if (IsMouseButtonDown(id)) {
        mouseButtonDown_ = 1;
        FocusPaneAt(wParam, message);
    }
    if (IsMouseButtonUp(id)) mouseButtonDown_ = 0;
    // A plug-in's window that took the keyboard focus keeps Alt+arrows from the main window,
    // which switches plug-ins with them: the loop hands them over.
    const bool arrow = message->wParam == VK_LEFT || message->wParam == VK_RIGHT;
    // The main window's own key press reaches OnSysKeyDown through Handle. Leaving that window out
    // here keeps one press from switching two plug-ins.
    if (id == WM_SYSKEYDOWN && arrow && message->hwnd != window_ && IsChild(window_, message->hwnd))
        OnSysKeyDown(message->wParam);
    return 1;
}

// Any input marks the user active, except a mouse resting at the recorded position.
void MainWindow::MarkUserActive(const MSG* message)
{
    if (!application_) return;
    if (message->message == WM_MOUSEMOVE) {
        const POINT point = message->pt;
        // Windows can send WM_MOUSEMOVE without any movement, for example when the window under
        // the pointer changes. Without this comparison such messages would keep an absent user
        // active.
        if (point.x == lastMouse_.x && point.y == lastMouse_.y) return;
        lastMouse_ = point;
    }
    application_->Desktop().SetUserActive(1);
}

// Runs for each button press the program's loop takes. When the desktop answers non-zero for the
// point, the current plug-in is activated and told, with the press itself as lParam; that pointer
// holds only during the call.
void MainWindow::FocusPaneAt(WPARAM hookWParam, const MSG* message)
{
    if (!application_ || IsAdminMode() || !application_->Desktop().FocusPaneAt(message->pt)) {
        return;
    }
    application_->ActivateCurrent(0);
    SendToPlugins(PluginMessage::UM_ACTIVATED, hookWParam, reinterpret_cast<LPARAM>(message),
                  DesktopSeam::kCurrent);
}

// Takes a message in a fixed order: held back while a server request is running, then a pending
// close, then the private messages, and last the standard ones. What none of them answers goes to
// DefWindowProcA.
LRESULT MainWindow::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The first messages arrive while CreateWindowExA is still running, before Create can store
    // the handle.
    if (!window_) window_ = window;
    // A request to the data server waits further up this thread's stack: what would end or
    // change the session waits for its end (a close gives it up).
    if (ServerWait::Instance().Hold(window, message, wParam, lParam))
        return message == WM_QUERYENDSESSION ? TRUE : 0;
    // After a forced end the next message to arrive posts the close once more. If the close
    // sequence has begun by the time it is taken, closing_ makes it do nothing.
    if (closePending_) {
        PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
        closePending_ = 0;
    }
    bool handled = true;
    const LRESULT privateAnswer = OnPrivateMessage(message, wParam, lParam, &handled);
    if (handled) return privateAnswer;
    switch (message) {
    case WM_CREATE: return OnCreate(window);
    case WM_CLOSE: OnClose(); return 0;
    case WM_QUERYENDSESSION:
        // The program has closed (or just did) and agrees to the end of the session.
        CloseOnce();
        return TRUE;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_TIMECHANGE: return OnTimeChange();
    case WM_SIZE: OnSize(wParam); return 0;
    // Remembers that the left edge is being dragged, so that OnMove reports the move to the
    // assistant although the size changes with it.
    case WM_SIZING:
        if (wParam == WMSZ_LEFT || wParam == WMSZ_TOPLEFT || wParam == WMSZ_BOTTOMLEFT) {
            leftEdgeSizing_ = 1;
        }
        return 1;
    case WM_MOVE: OnMove(); return 0;
    case WM_GETMINMAXINFO: {
        MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // The system's own minimum width is already in the structure and is built upon. If it is
        // 136 and a frame is 4 wide, the result is 2 * 136 + 136 + 2 * 4 = 416. The height does
        // not use the system's value: with a caption of 19 it is 98 + 8 + 19 = 125.
        info->ptMinTrackSize.x =
            2 * info->ptMinTrackSize.x + 136 + 2 * GetSystemMetrics(SM_CXFRAME);
        info->ptMinTrackSize.y =
            98 + 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint run even without an application, because they mark the area as
        // painted; otherwise Windows would keep sending WM_PAINT.
        const HDC dc = BeginPaint(window, &paint);
        if (application_) application_->Layout().OnPaint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DRAWITEM:
    case WM_INITMENUPOPUP:
    case WM_SETFOCUS:
    case WM_NOTIFY:
    case WM_MOUSEMOVE: OnLayoutMessage(message, wParam, lParam); return 0;
    case WM_COMMAND: return OnCommand(wParam, lParam);
    case WM_SYSCOMMAND: return OnSysCommand(wParam, lParam);
    case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
    case WM_KEYUP:
    case WM_ACTIVATE: SendToPlugins(message, wParam, lParam, DesktopSeam::kCurrent); return 0;
    // The key also goes to DefWindowProcA, which keeps the system's Alt keys working, such as
    // Alt+F4.
    case WM_SYSKEYDOWN:
        OnSysKeyDown(wParam);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_QUERYOPEN:
        if (!IsAdminMode()) SendToPlugins(message, wParam, lParam, DesktopSeam::kCurrent);
        // The plug-in is told; whether the window opens is not its choice.
        return TRUE;
    case WM_POWERBROADCAST:
        if (wParam != PBT_APMBATTERYLOW) break;
        ShellString::ShowNotice(instance_, nullptr, IDS_VANTOR_BATTERY_LOW,
                                MB_TASKMODAL | MB_ICONWARNING);
        return 1;
    case WM_COMPACTING:
        ShellString::ShowNotice(instance_, nullptr, IDS_VANTOR_LOW_MEMORY,
                                MB_TASKMODAL | MB_ICONERROR);
        // The close is posted and not run here, so this handler returns before it begins.
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_LBUTTONDOWN:
        // A press in the main window (a splitter drag) holds the plug-ins' ticks until it ends.
        EnableTimers(0);
        OnLayoutMessage(message, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_CAPTURECHANGED:
        // Whatever ends the press lets the ticks run again. WM_CAPTURECHANGED covers a capture
        // lost to another window, after which the button-up message may not come here.
        EnableTimers(1);
        OnLayoutMessage(message, wParam, lParam);
        return 0;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED: return SendToFixed(message, wParam, lParam, DesktopSeam::kAssistant);
    case WM_TIMER: return OnTimer(wParam);
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The flag is separate from the answer because 0 is a valid answer to many of these messages. Only
// an unknown message clears it, and Handle then goes on to the standard ones.
LRESULT MainWindow::OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled)
{
    *handled = true;
    switch (message) {
    case Msg::UM_SET_TIMER:
    case Msg::UM_REGISTER_TIMER:
    case Msg::UM_TIMERS_ENABLE: return ServeData(message, wParam, lParam, kUnchecked);
    case Msg::UM_CALENDAR_DAY_COLOURS:
    case Msg::UM_CALENDAR_1034: return SendToFixed(message, wParam, lParam, DesktopSeam::kCalendar);
    case Msg::UM_SELECT_ENTRIES:
    case Msg::UM_COPY_SELECTION:
    case Msg::UM_GET_SELECTION_COUNT:
        return SendToFixed(message, wParam, lParam, DesktopSeam::kOrganisation);
    case Msg::UM_SELECTION_CHANGED:
        SendToPlugins(PluginMessage::UM_SELECTION_CHANGED, wParam, lParam, DesktopSeam::kCurrent);
        return 1;
    case Msg::UM_PANE_CLOSED:
        // The organisation library's close toggles its pane; the calendar's hides its own.
        if (application_) {
            application_->Layout().SetPaneState(
                lParam == 0 ? DesktopLayout::kOrganisationPane : DesktopLayout::kCalendarPane,
                lParam == 0 ? PaneAction::kToggle : PaneAction::kHide);
        }
        return 1;
    case Msg::UM_ORG_COMMAND: return OnOrgCommand(wParam, lParam);
    case Msg::UM_ASSISTANT_SHOWN:
        if (application_) {
            application_->Layout().SetPaneState(
                DesktopLayout::kAssistantPane,
                lParam ? PaneAction::kAssistantMarkShown : PaneAction::kAssistantMarkHidden);
        }
        return OnAssistantShown(lParam);
    case Msg::UM_ASSISTANT_TOGGLE:
        if (application_)
            application_->Layout().SetPaneState(DesktopLayout::kAssistantPane, PaneAction::kToggle);
        return 0;
    case Msg::UM_ASSISTANT_PANE_SHOW:
        if (application_) application_->Layout().ShowAssistantPane();
        return 0;
    // The gate depends on the request: reading may rely on an earlier slot check that still holds,
    // storing and writing a file make a new check each time, and freeing, releasing and deleting
    // go without one.
    case Msg::UM_DATA_QUERY:
    case Msg::UM_DATA_READ_FILE:
    case Msg::UM_FETCH_UPDATES: return ServeData(message, wParam, lParam, kCheckedForReading);
    case Msg::UM_DATA_STORE:
    case Msg::UM_DATA_WRITE_FILE: return ServeData(message, wParam, lParam, kChecked);
    case Msg::UM_DATA_FREE:
    case Msg::UM_DATA_RELEASE:
    case Msg::UM_DATA_DELETE_FILE:
    case Msg::UM_DATA_RELEASE_ALL: return ServeData(message, wParam, lParam, kUnchecked);
    case Msg::UM_FORCED_END: return OnForcedEnd(wParam, lParam);
    // The focus returns to the main window even when there are no timers to serve the request.
    case Msg::UM_FIRE_TIMERS:
        if (timers_) ServeData(message, wParam, lParam, kUnchecked);
        SetFocus(window_);
        return 0;
    case Msg::UM_ORG_COMPARE_ORDER: return ServeData(message, wParam, lParam, kUnchecked);
    case Msg::UM_RELOGON_REQUEST: return OnRelogonRequest();
    default: *handled = false; return 0;
    }
}

// Data, organisation and timer requests go to the service that stands for them; without
// one (or after a forced end, or a failed slot check, for the checked ones) the answer is 0.
LRESULT MainWindow::ServeData(UINT message, WPARAM wParam, LPARAM lParam, SlotGate gate)
{
    // A data request of a window that answers during a server request would run inside the
    // data service's own: refused, as after a forced end. Freeing a request's blocks is the
    // plug-in's own.
    const bool dataRequest = message >= Msg::UM_DATA_QUERY && message <= Msg::UM_DATA_RELEASE_ALL;
    // The range test for dataRequest goes by message number, so a new data message must be
    // numbered between UM_DATA_QUERY and UM_DATA_RELEASE_ALL to be refused here. UM_FETCH_UPDATES
    // is named separately.
    if (ServerWait::Instance().IsWaiting() &&
        ((dataRequest && message != Msg::UM_DATA_FREE) || message == Msg::UM_FETCH_UPDATES)) {
        return 0;
    }
    if (gate != kUnchecked && !PassesSlotCheck(gate)) return 0;
    // The services are asked in turn, and the first whose Serve accepts the message gives the
    // answer. The pointers are null before start-up and after the release, so a request at such a
    // time gets 0.
    RequestSeam* services[] = {dataService_, organisation_, timers_};
    for (RequestSeam* service : services) {
        LRESULT answer = 0;
        if (service && service->Serve(message, wParam, lParam, &answer)) return answer;
    }
    return 0;
}

// Decides whether a gated request may go on. After a forced end, or without an application, none
// may. A reading request is spared the check while the last passed one still holds; a storing one
// is not.
int MainWindow::PassesSlotCheck(SlotGate gate)
{
    if (forcedEnd_ || !application_) return 0;
    const uint32_t now = GetTickCount();
    if (gate == kCheckedForReading && slotCheck_.Holds(now)) return 1;
    if (!application_->CheckLogonSlot()) {
        // A failure also drops the earlier pass, so the next reading request has to check again.
        slotCheck_.Forget();
        return 0;
    }
    slotCheck_.Passed(now);
    return 1;
}

// GuardOrgCommand sees each command first. -1 lets it through to the organisation library; any
// other value is the final answer and the library is not asked. Commands above 0xFFFF are refused
// with 0.
LRESULT MainWindow::OnOrgCommand(WPARAM wParam, LPARAM lParam)
{
    if (!application_ || !organisation_ || wParam > 0xFFFF) return 0;
    const int guarded = application_->GuardOrgCommand(static_cast<int>(wParam),
                                                      reinterpret_cast<OrgCommandBlock*>(lParam));
    if (guarded != -1) return guarded;
    LRESULT answer = 0;
    if (!organisation_->Serve(Msg::UM_ORG_COMMAND, wParam, lParam, &answer)) return 0;
    // Only a link change that succeeded is announced, and to all the plug-ins, the one that asked
    // for it included.
    if ((wParam == ORG_ADD_LINK || wParam == ORG_REMOVE_LINK) && answer == 1) {
        SendToPlugins(PluginMessage::UM_ORG_LINKS_CHANGED, 0, 0, DesktopSeam::kAll);
    }
    return answer;
}

// In folder mode each update reads again the organisation files another PC changed, and tells
// the plug-ins and the chart as after a change of links, so that what they show agrees with
// the files. A file being written is read at the next update.
void MainWindow::ReloadChangedOrganisation()
{
    if (!application_) return;
    bool changed = false;
    // OnCreate hands this method to the update fetcher. When the reading fails nobody is told of a
    // change, so the plug-ins go on with what they have.
    if (application_->Organisation().Data().ReloadIfChanged(&changed) != 1) {
        LogWriter(1).Write("organisation: a file could not be read again at the update");
        return;
    }
    if (!changed) return;
    SendToPlugins(PluginMessage::UM_ORG_LINKS_CHANGED, 0, 0, DesktopSeam::kAll);
    SendToFixed(OrgLibraryMessage::UM_ORG_LINKS_CHANGED, 0, 0, DesktopSeam::kOrganisation);
}

// Builds the program in the order the parts depend on each other: the application with its logon,
// the data service, the plug-ins, the organisation, the assistant and the calendar. An answer of
// -1 makes CreateWindowExA fail. OnDestroy may follow such a failure; it then finds nothing left
// to release and, with created_ still 0, posts no quit.
LRESULT MainWindow::OnCreate(HWND window)
{
    window_ = window;
    ServerWait::Instance().SetMainWindow(window);
    InitCommonControls();
    application_.reset(new Application(window, instance_));
    // The logon dialog's organisation selector asks this window for the organisation.
    organisation_ = &application_->Organisation();
    // A failed start-up fails the creation; the application goes here, once.
    if (!application_->IsOk() || !application_->RunStartup()) {
        ReleaseApplication();
        return -1;
    }
    // The data service takes its user id and slot from the session, so it can only be created
    // after the start-up. If it fails, the session has to be ended here, since the close sequence
    // will not run.
    if (!CreateDataService()) {
        application_->Session().End();
        ReleaseApplication();
        return -1;
    }
    Application& application = *application_;
    timers_ = &application.Timers();
    // Without a service there is nothing to fetch, so the timers get no fetcher. They are given a
    // bare pointer; dataFetcher_ stays the owner.
    if (dataHandle_->HasService()) {
        dataFetcher_.reset(
            new HostTimersDataFetcher(*dataHandle_, [this] { ReloadChangedOrganisation(); }));
        application.Timers().SetUpdateFetcher(dataFetcher_.get());
    }
    DesktopSeam& desktop = application.Desktop();
    // Messages are held while the plug-ins start, until ShowMainWindow or OnAssistantShown lets
    // them go.
    dataHandle_->SetMessagesHeld(1);
    application.InitPlugins();
    application.InitOrganisation();
    assistantStarted_ = application.InitAssistant();
    // Set only after InitAssistant has returned. A report that comes during that call is merely
    // noted in firstShowState_, and Run then shows the window; a later one is acted on at once.
    startupDone_ = 1;
    application.InitCalendar();
    application.HandFixedToDesktop();
    desktop.SetCurrent(0);
    application.ActivateCurrent(1);
    SendToPlugins(PluginMessage::UM_ACTIVATED, 0, 0, DesktopSeam::kCurrent);
    application.BroadcastDisplaySettings();

    // Gives OnMove a first rectangle to compare with.
    KeepWindowRect();
    // The first timer, every 3 seconds, falls to OnTimer's default case and starts waiting
    // plug-ins. The second saves the cache every 3,600,000 ms, which is once an hour.
    SetTimer(window, Msg::kTimerInitRetry, 3000, nullptr);
    SetTimer(window, Msg::kTimerSaveCache, 3600000, nullptr);
    dataHandle_->SetUserId(application.Session().GetUserId());
    if (placeState_ == WindowPlace::kMinimised) dataHandle_->SetMinimized(1);
    // Comes last, so that only a fully created window makes OnDestroy post the quit.
    created_ = 1;
    return 0;
}

// In server mode the service works on the data server with the session of the logon.
int MainWindow::CreateDataService()
{
    Application& application = *application_;
    DataServiceHandle::Settings settings = {};
    settings.userId = application.Session().GetUserId();
    settings.slotId = application.Session().GetSlot();
    settings.dataPath = application.GetDataPath().c_str();
    // The port is passed only in server mode and is 0 in the others.
    settings.port = application.GetAccessMode() == DataAccess::kServer ? application.GetPort() : 0;
    settings.mainWindow = window_;
    settings.serverAddress = application.GetServerAddress().c_str();
    settings.timeoutSeconds = application.GetTimeoutSeconds();
    dataHandle_.reset(new DataServiceHandle(settings));
    // A handle without a service is accepted and the program goes on with it. Only a cache that
    // does not load counts as a failure, and the handle is dropped again.
    if (dataHandle_->HasService() && !dataHandle_->LoadCache()) {
        dataHandle_.reset();
        return 0;
    }
    // A second, non-owning pointer to the same object, through which ServeData reaches it as one
    // of its services.
    dataService_ = dataHandle_.get();
    return 1;
}

// Saves the cache and closes its files.
void MainWindow::DestroyDataService()
{
    // Cleared before the object goes, so that a request arriving while it closes finds no service.
    dataService_ = nullptr;
    dataHandle_.reset();
}

// Stores what ReadPlace reads at the next start. The normal rectangle is saved even for a
// maximised or minimised window, so restoring it later gives the former size. If the placement
// cannot be read, the old values stay.
void MainWindow::SavePlace()
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window_, &placement)) return;
    const WindowPlace::State state = IsZoomed(window_)   ? WindowPlace::kMaximised
                                     : IsIconic(window_) ? WindowPlace::kMinimised
                                                         : WindowPlace::kNormal;
    RegistryKey registry;
    unsigned char face[4];
    WindowPlace::EncodeState(state, face);
    registry.WriteBinary(kRegistrySubKey, "FACE", face, sizeof face);
    WindowPlace place;
    const RECT& normal = placement.rcNormalPosition;
    place.x = normal.left;
    place.y = normal.top;
    // The record holds sizes and not edges: a rectangle from (100, 50) to (900, 650) is stored as
    // 100, 50, 800, 600.
    place.width = normal.right - normal.left;
    place.height = normal.bottom - normal.top;
    unsigned char record[WindowPlace::kRecordSize];
    place.Encode(record);
    registry.WriteBinary(kRegistrySubKey, "RECT", record, sizeof record);
}

// A close taken by a loop further up this thread's stack (a plug-in's or the host's dialog or
// message box, while the program's own loop dispatches another message) would free the
// plug-ins under that loop's caller. Their dialogs are asked to close, and the close waits
// for the program's own loop.
void MainWindow::OnClose()
{
    // A null dispatching_ means that no handler of the program's loop is on the stack. An SC_CLOSE
    // that this loop dispatches arrives as WM_SYSCOMMAND, so it does not count as the loop's own:
    // it is held, and Run posts the WM_CLOSE that passes this test.
    const bool ownLoop = dispatching_ == nullptr ||
                         (dispatching_->hwnd == window_ && dispatching_->message == WM_CLOSE);
    if (ownLoop || closing_) {
        CloseOnce();
        return;
    }
    closeHeld_ = 1;
    if (application_) application_->Layout().CloseDialogs();
}

// The close sequence, run once however many closes arrive. The plug-ins and the assistant are told
// while everything still works, the plug-ins are finished, then the application goes, then the
// data service, and the quit is posted last. Another order would leave parts calling something
// already freed.
void MainWindow::CloseOnce()
{
    if (closing_) return;
    // Set before anything else, because the steps below send messages that can lead back here. Run
    // also reads it to tell a regular end from an unexpected one.
    closing_ = 1;
    // A server that does not answer holds the close no longer than this.
    ServerWait::Instance().BeginClose();
    // The place is saved first, while the window still stands as the user left it.
    SavePlace();
    if (application_) application_->Layout().CloseDialogs();
    SendToPlugins(PluginMessage::UM_HOST_CLOSING, 0, 0, DesktopSeam::kAll);
    SendToFixed(AssistantMessage::UM_HOST_CLOSING, 0, 0, DesktopSeam::kAssistant);
    ShowWindow(window_, SW_HIDE);
    if (application_) application_->FinishPlugins();
    ReleaseApplication();
    DestroyDataService();
    PostQuitMessage(0);
}

// The window only goes before the close sequence when something else destroyed it.
void MainWindow::ReleaseApplication()
{
    // These two point into the application, so they are cleared before it goes. A second call
    // finds only null pointers and does nothing.
    organisation_ = nullptr;
    timers_ = nullptr;
    application_.reset();
    // Goes after the application, whose timers hold a bare pointer to the fetcher.
    dataFetcher_.reset();
}

void MainWindow::FireTimers(int flag)
{
    if (application_) application_->FireTimers(flag);
}

void MainWindow::EnableTimers(int enabled)
{
    if (application_) application_->SetTimersEnabled(enabled);
}

// Also covers a window destroyed without the close sequence. After CloseOnce both releases find
// nothing to do. The quit is posted only when no close has done so and the creation had succeeded;
// Run then logs the unexpected end.
void MainWindow::OnDestroy()
{
    ReleaseApplication();
    DestroyDataService();
    if (created_ && !closing_) PostQuitMessage(0);
}

// Checks the year again with the source used at the start. A clock set outside the supported years
// ends the program through a posted close; otherwise the plug-ins and the calendar are told of the
// new time.
LRESULT MainWindow::OnTimeChange()
{
    if (!EntryChecks::IsSupportedYear(localYear_())) {
        ShellString::ShowNotice(instance_, window_, IDS_VANTOR_YEAR_LEFT_RANGE, MB_ICONWARNING);
        PostMessageA(window_, WM_CLOSE, 0, 0);
        return 0;
    }
    SendToPlugins(WM_TIMECHANGE, 0, 0, DesktopSeam::kAll);
    SendToFixed(WM_TIMECHANGE, 0, 0, DesktopSeam::kCalendar);
    return 0;
}

void MainWindow::KeepWindowRect()
{
    GetWindowRect(window_, &lastRect_);
}

// Brings the layout to the new size, passes the window's state to the data service, fires the
// timers and takes the focus back. The splash goes first, at the first size message that finds an
// application.
void MainWindow::OnSize(WPARAM wParam)
{
    if (application_) application_->CloseSplash();
    KeepWindowRect();
    if (application_) {
        application_->Layout().OnSize();
        application_->Layout().UpdateTitleTip();
    }
    leftEdgeSizing_ = 0;
    if (dataHandle_) dataHandle_->SetMinimized(static_cast<int>(wParam));
    FireTimers(1);
    if (dataHandle_) dataHandle_->SetNewData(0);
    SetFocus(window_);
    // A restored window may stand elsewhere than before, so the assistant gets a WM_MOVE as well.
    if (wParam == SIZE_RESTORED) SendToFixed(WM_MOVE, 0, 0, DesktopSeam::kAssistant);
}

// Tells the assistant of real moves only. From (100,100)-(500,400) to (120,100)-(520,400) the size
// stays 400 by 300 and the left edge differs, so it is told. To (100,100)-(540,400) only the width
// grew, so it is not, unless leftEdgeSizing_ is set.
void MainWindow::OnMove()
{
    RECT rect;
    GetWindowRect(window_, &rect);
    const bool sameSize = rect.right - rect.left == lastRect_.right - lastRect_.left &&
                          rect.bottom - rect.top == lastRect_.bottom - lastRect_.top;
    const bool edgeMoved = rect.left != lastRect_.left || rect.top != lastRect_.top;
    if ((sameSize && edgeMoved) || leftEdgeSizing_) {
        SendToFixed(WM_MOVE, 0, 0, DesktopSeam::kAssistant);
    }
    lastRect_ = rect;
    leftEdgeSizing_ = 0;
}

// The plug-in is made current before it is notified, because kCurrent addresses whichever one is
// current at the time of sending.
void MainWindow::SelectPlugin(int index)
{
    if (!application_) return;
    application_->Desktop().SetCurrent(index);
    ActivateAndNotify();
}

void MainWindow::ActivateAndNotify()
{
    if (!application_) return;
    application_->ActivateCurrent(0);
    SendToPlugins(PluginMessage::UM_ACTIVATED, 0, 0, DesktopSeam::kCurrent);
}

// Buttons, menu items and keys arrive here; a non-zero lParam stands for a control. A command that
// was carried out ends by giving the focus back to the main window, while one that is refused or
// unknown leaves the focus alone.
LRESULT MainWindow::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const bool fromControl = lParam != 0;
    if (id >= Msg::kCommandFirstPlugin && id <= Msg::kCommandLastPlugin) {
        if (!fromControl) return 0;
        SelectPlugin(static_cast<int>(id - Msg::kCommandFirstPlugin));
    } else if (id >= Msg::kCommandFirstPluginCommand && id <= Msg::kCommandLastPluginCommand) {
        if (!fromControl) return 0;
        SendToPlugins(WM_COMMAND, wParam, lParam, DesktopSeam::kCurrent);
    } else if (id == Msg::kCommandFetchUpdates) {
        if (application_) application_->Timers().FetchNow();
    } else if (id == Msg::kCommandCalendarRightClick || id == Msg::kCommandUpdateRightClick) {
        if (!fromControl) return 0;
        // For these two ids lParam is a pointer to the sender's structure, not a control's handle.
        // It is filled in place with the command and text to offer.
        auto* offer = reinterpret_cast<Msg::RightClickOffer*>(lParam);
        const bool calendar = id == Msg::kCommandCalendarRightClick;
        offer->id = calendar ? Msg::kCommandDateFormat : Msg::kCommandUpdateCheckMenu;
        const std::string text = LoadText(
            instance_, calendar ? IDS_VANTOR_DATE_FORMAT : IDS_VANTOR_UPDATE_CHECK_SETTINGS);
        // Cuts a text that is too long and still ends it with a null. sizeof is the right length
        // because the target is an array of char.
        lstrcpynA(offer->text, text.c_str(), sizeof offer->text);
    } else if (id == Msg::kCommandUpdateCheck || id == Msg::kCommandUpdateCheckMenu ||
               id == Msg::kCommandUpdateCheckKey) {
        if (application_) AdminDialogs::UpdateCheck(*application_);
    } else if (id == Msg::kCommandDateFormat) {
        if (application_) AdminDialogs::DateFormat(*application_);
    } else if (!OnLayoutCommand(id, fromControl)) {
        return 0;
    }
    SetFocus(window_);
    return 0;
}

// The layout's tool buttons; 0 for another id or one that did not come from a control.
int MainWindow::OnLayoutCommand(UINT id, bool fromControl)
{
    if (!application_ || !fromControl) return 0;
    DesktopLayout& layout = application_->Layout();
    if (id >= Msg::kCommandOrganisationPane && id <= Msg::kCommandAssistantPane) {
        // The pane's number is the id's distance from kCommandOrganisationPane, so these command
        // ids must run in the same order as DesktopLayout's pane numbers.
        layout.SetPaneState(static_cast<int>(id - Msg::kCommandOrganisationPane),
                            PaneAction::kToggle);
        if (id == Msg::kCommandOrganisationPane) {
            SendToPlugins(PluginMessage::UM_ACTIVATED, 0, 0, DesktopSeam::kCurrent);
        }
    } else if (id == Msg::kCommandFontSize) {
        layout.NextFontSize();
    } else if (id == Msg::kCommandButtonSize) {
        layout.ToggleButtonSize();
    } else if (id == Msg::kCommandSplitMode) {
        layout.NextSplitMode();
    } else if (id == Msg::kCommandScrollUp || id == Msg::kCommandScrollDown) {
        layout.ScrollToolBarFrame(static_cast<int>(id));
    } else {
        return 0;
    }
    return 1;
}

void MainWindow::OnLayoutMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!application_) return;
    DesktopLayout& layout = application_->Layout();
    // Mouse coordinates are signed 16-bit values. During a drag the pointer can leave the window
    // to the left, where 0xFFFB must become -5 and not 65531. The messages that carry something
    // else in lParam do not use x and y.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    switch (message) {
    case WM_DRAWITEM:
        layout.DrawFrameButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        break;
    case WM_INITMENUPOPUP: layout.OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), lParam); break;
    case WM_SETFOCUS: layout.FocusDialog(); break;
    case WM_NOTIFY: {
        const std::time_t lastUpdate =
            dataHandle_ ? static_cast<std::time_t>(dataHandle_->GetLastUpdateTime()) : 0;
        layout.OnTitleTipNotify(reinterpret_cast<NMHDR*>(lParam), lastUpdate);
        break;
    }
    case WM_MOUSEMOVE: layout.OnMouseMove(x, y); break;
    case WM_LBUTTONDOWN: layout.OnButton(x, y, 1); break;
    case WM_LBUTTONUP: layout.OnButton(x, y, 0); break;
    // A right or middle press or a lost capture ends the drag without applying it, which the
    // position (-1, -1) stands for.
    default: layout.OnButton(-1, -1, 0); break;
    }
}

// Handles the program's own entries of the system menu. The rest goes to DefWindowProcA, which
// answers SC_CLOSE by sending WM_CLOSE and so leads to OnClose.
LRESULT MainWindow::OnSysCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam);
    if (id >= Msg::kSysFirstPlugin && id <= Msg::kSysLastPlugin) {
        SelectPlugin(static_cast<int>(id - Msg::kSysFirstPlugin));
        return 0;
    }
    if ((id == Msg::kSysPanesLeft || id == Msg::kSysPanesRight) && application_) {
        application_->Layout().SetSide(id == Msg::kSysPanesRight ? 1 : 0);
        return 0;
    }
    if (id == Msg::kSysComplaintMail) {
        SendToPlugins(PluginMessage::UM_COMPLAINT_MAIL, 0, 0, DesktopSeam::kAll);
        return 0;
    }
    if (id == Msg::kSysAdminLogon) return OnAdminLogon();
    if (OnAdminCommand(id)) return 0;
    if (id == Msg::kSysLockDesktop) {
        EnableTimers(0);
        if (application_) application_->Layout().LockDesktop();
        return 0;
    }
    return DefWindowProcA(window_, WM_SYSCOMMAND, wParam, lParam);
}

// F1 opens the assistant with its help, except in administrator mode. Other keys go to the current
// plug-in, unless they were used up to end a drag.
LRESULT MainWindow::OnKeyDown(WPARAM wParam, LPARAM lParam)
{
    if (wParam == VK_F1) {
        if (IsAdminMode()) return 0;
        SendToFixed(AssistantMessage::UM_ASSISTANT_SHOW, 0, 0, DesktopSeam::kAssistant);
        SendToFixed(AssistantMessage::UM_ASSISTANT_HELP, 0, 0, DesktopSeam::kAssistant);
        if (application_) application_->Layout().ShowAssistantPane();
        return 0;
    }
    // Escape lets the ticks run again that a button press had stopped.
    if (wParam == VK_ESCAPE && !IsAdminMode()) EnableTimers(1);
    // A key ends a splitter drag without applying it; only Escape still reaches the plug-in.
    const bool dragging = application_ && application_->Layout().IsDragging();
    // dragging was read beforehand, because this call ends the drag and the next line still has to
    // know about it.
    if (dragging) application_->Layout().OnButton(-1, -1, 0);
    if (dragging && wParam != VK_ESCAPE) return 0;
    SendToPlugins(WM_KEYDOWN, wParam, lParam, DesktopSeam::kCurrent);
    return 0;
}

// Called by Handle for the main window's keys and by FilterMessage for those of its child windows.
// Each Alt key ends a drag in progress; only the left and right arrows switch the plug-in.
void MainWindow::OnSysKeyDown(WPARAM wParam)
{
    if (!application_ || IsAdminMode()) return;
    application_->Layout().OnButton(-1, -1, 0);
    if (wParam == VK_RIGHT) {
        application_->Desktop().Next();
        ActivateAndNotify();
    } else if (wParam == VK_LEFT) {
        application_->Desktop().Previous();
        ActivateAndNotify();
    }
}

// Acts on the assistant's first report only. Once start-up is far enough, this is where the window
// first appears; a report that comes earlier is noted for Run. Later reports change nothing here.
LRESULT MainWindow::OnAssistantShown(LPARAM)
{
    if (assistantStarted_ && startupDone_ && firstReportPending_) {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        GetWindowPlacement(window_, &placement);
        placement.flags = WPF_SETMINPOSITION;
        placement.showCmd = SW_SHOWNORMAL;
        placement.ptMinPosition = {kMinimisedPositionX, kMinimisedPositionY};
        placement.ptMaxPosition = {0, 0};
        // A place left to the system keeps the rectangle the system gave the window.
        if (place_.x != WindowPlace::kUseDefault && place_.y != WindowPlace::kUseDefault) {
            placement.rcNormalPosition = {place_.x, place_.y, place_.x + place_.width,
                                          place_.y + place_.height};
        }
        // Shows the window at its normal rectangle first, even if it was saved maximised or
        // minimised. ShowMainWindow then applies that state below, so restoring the window leads
        // back to this rectangle.
        SetWindowPlacement(window_, &placement);
        firstShowState_ = 2;
        if (dataHandle_) dataHandle_->SetMessagesHeld(0);
        if (placeState_ != WindowPlace::kNormal) ShowMainWindow();
        // Updates of every kind are fetched now that the held messages have been let go.
        if (dataHandle_) dataHandle_->FetchUpdates(kEveryRecordKind);
        FireTimers(1);
        if (dataHandle_) dataHandle_->SetNewData(0);
        SetFocus(window_);
    } else if (firstReportPending_) {
        firstShowState_ = 1;
    }
    firstReportPending_ = 0;
    return 0;
}

// Switches the program to administrator mode. The organisation is read again before its library is
// told, so the library shows the new data, and the data service is suspended for the session's
// slot. Without success only the focus changes.
LRESULT MainWindow::OnAdminLogon()
{
    // A request that comes after the close sequence finds no application.
    if (!application_) return 0;
    Application& application = *application_;
    const int result = application.AdminLogon();
    if (result) {
        SendToPlugins(PluginMessage::UM_ADMIN_MODE, 0, 0, DesktopSeam::kAll);
        application.Organisation().Data().ReloadOrganisation();
        SendToFixed(OrgLibraryMessage::UM_ADMIN_MODE, 0, 0, DesktopSeam::kOrganisation);
        SendToFixed(CalendarMessage::UM_ADMIN_MODE, 0, 0, DesktopSeam::kCalendar);
        if (dataHandle_) dataHandle_->Suspend(application.Session().GetSlot());
        application.Layout().SetPaneState(DesktopLayout::kOrganisationPane, PaneAction::kShow);
        application.Layout().SetPaneState(DesktopLayout::kCalendarPane, PaneAction::kShowQuietly);
    }
    SetFocus(window_);
    return result;
}

// The settings dialogs of the system menu and the administrator's commands; 1 when handled.
int MainWindow::OnAdminCommand(UINT id)
{
    if (!application_) return 0;
    Application& application = *application_;
    switch (id) {
    case Msg::kSysUpdateCheck: AdminDialogs::UpdateCheck(application); break;
    case Msg::kSysDateFormat: AdminDialogs::DateFormat(application); break;
    case Msg::kSysPermissions: AdminDialogs::Permissions(application); break;
    case Msg::kSysDataCleanUp: {
        DataServiceHandle* data = dataHandle_.get();
        // Without a data service CleanUpData gets an empty function, which it can tell from a real
        // one.
        application.CleanUpData(data ? std::function<int()>([data] { return data->CleanUpData(); })
                                     : std::function<int()>());
        break;
    }
    case Msg::kSysLoggedOnUsers:
        // In server mode a dialog lists the users. In the other modes all users are logged off,
        // provided there is a data handle.
        if (application.GetAccessMode() == DataAccess::kServer) {
            AdminDialogs::LoggedOnUsers(application);
        } else if (dataHandle_) {
            application.LogoffAllUsers();
        }
        break;
    default: return 0;
    }
    // The dialogs run message loops of their own, in which the end of the Windows session can run
    // CloseOnce. The application is therefore tested again and not assumed to be there.
    if (application_) SetFocus(window_);
    return 1;
}

// Returns from administrator mode to normal use, with three outcomes. After a data clean-up the
// program closes and answers 1. After a failed logon the administrator display is left and the
// answer is 0. Otherwise the data service resumes and the parts are told.
LRESULT MainWindow::OnRelogonRequest()
{
    if (!application_) return 0;
    Application& application = *application_;
    const int result = application.Relogon();
    if (!result && !application.CleanedUp()) {
        application.LeaveAdminDisplay();
        LogWriter(1).Write("return to normal use failed: the administrator display was left");
    }
    if (application.CleanedUp()) {
        ShellString::ShowNotice(instance_, window_, IDS_VANTOR_END_AFTER_CLEAN_UP,
                                MB_ICONINFORMATION);
        PostMessageA(window_, WM_CLOSE, 0, 0);
        return 1;
    }
    if (!result) return 0;
    // The session may hold another slot now, so the service is given it, and before the others are
    // told, as they may ask for data at once.
    if (dataHandle_) dataHandle_->Resume(application.Session().GetSlot());
    SendToFixed(OrgLibraryMessage::UM_RELOGON, 0, 0, DesktopSeam::kOrganisation);
    SendToFixed(CalendarMessage::UM_RELOGON, 0, 0, DesktopSeam::kCalendar);
    SendToPlugins(PluginMessage::UM_RELOGON, 0, 0, DesktopSeam::kEach);
    return result;
}

// Ends the program from outside the user's control: locks the desktop, shows the notice wParam
// selects (1 to 3, none for another value) and posts the close. In administrator mode an lParam of
// 12 leads to a new logon instead.
LRESULT MainWindow::OnForcedEnd(WPARAM wParam, LPARAM lParam)
{
    if (IsAdminMode() && lParam == 12) {
        SendMessageA(window_, Msg::UM_RELOGON_REQUEST, 0, 0);
        return 0;
    }
    // Sent and not posted, so the desktop is locked before the notice appears.
    SendMessageA(window_, WM_SYSCOMMAND, Msg::kSysLockDesktop, 0);
    const UINT flags = MB_TASKMODAL | MB_ICONINFORMATION;
    if (wParam == 1) {
        ShellString::ShowNotice(instance_, nullptr, IDS_VANTOR_FORCED_BY_ADMINISTRATOR, flags);
    } else if (wParam == 2) {
        // An lParam of 7 adds a line reading "ErrCode:Logout/7" to the notice.
        const std::string code = "\nErrCode:Logout/" + std::to_string(lParam);
        ShellString::ShowNotice(instance_, nullptr, IDS_VANTOR_CONNECTION_ERROR, flags,
                                code.c_str());
    } else if (wParam == 3) {
        ShellString::ShowNotice(instance_, nullptr, IDS_VANTOR_FORCED_END, flags);
    }
    PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Set only after the notice has been closed. Messages that reach Handle while the box is open
    // would otherwise use it up.
    closePending_ = 1;
    forcedEnd_ = 1;
    return 0;
}

// Shares out the window's timers by id. Ids not listed, kTimerInitRetry among them, go to the
// default case, which starts the next plug-in.
LRESULT MainWindow::OnTimer(WPARAM timerId)
{
    switch (timerId) {
    case Msg::kTimerSaveCache:
        if (dataHandle_) dataHandle_->SaveCache();
        return 0;
    case Msg::kTimerMultiplexer:
        // Each tick ends the validity of the last slot check, so the first reading request after
        // it checks the slot anew.
        slotCheck_.Forget();
        if (application_) application_->Timers().OnHostTimer();
        return 0;
    case Msg::kTimerUserIdle:
        // A held button is a drag in progress, not an idle user.
        if (application_ && !mouseButtonDown_) application_->Desktop().SetUserActive(0);
        return 0;
    case Msg::kTimerLoadPlugin:
        if (application_) application_->LoadNextPlugin(1);
        return 0;
    case LogonInfo::kSlotCheckTimer:
        if (application_) application_->CheckLogonSlot(LogonInfo::kSlotCheckTimer);
        return 0;
    default:
        if (application_) application_->InitNextPlugin(Msg::kTimerInitRetry);
        return 0;
    }
}

// Before start-up and after the release there is nobody to send to and the answer is 0, so callers
// need no test of their own. SendToFixed works the same way.
LRESULT MainWindow::SendToPlugins(UINT message, WPARAM wParam, LPARAM lParam, int mode)
{
    return application_ ? application_->Desktop().SendToPlugins(message, wParam, lParam, mode) : 0;
}

LRESULT MainWindow::SendToFixed(UINT message, WPARAM wParam, LPARAM lParam, int target)
{
    return application_ ? application_->Desktop().SendToFixed(message, wParam, lParam, target) : 0;
}

// Without an application this counts as normal use.
int MainWindow::IsAdminMode() const
{
    return application_ ? application_->Session().IsAdminMode() : 0;
}
