/*
 * Routes the messages of the activity pane to the parts that do the work: mouse, keys and
 * scrolling to the list, menu commands to the command object, loading and ticking to the session.
 * The window procedure has no object of its own to call, so it goes through one process-wide
 * pointer set by the constructor. Construct the object, then call Create, whose WM_CREATE connects
 * the parts and loads the data; register the timer after that, because the registration sends the
 * window's handle. The session, list, header and labels refer to one another, so the order in
 * which they are made and destroyed matters.
 */
#include "plugins/activity/window/ActivityWindow.h"

#include "foundation/WaitCursor.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginMessages.h"
#include "plugins/shared/orgselect/SelectUserControl.h"
#include "plugins/activity/model/ActivityCommand.h"
#include "plugins/activity/window/MirrelResources.h"
#include "plugins/shared/usersettings/HostVersion.h"

static_assert(SelectUserControl::kClassNameString == IDS_MIRREL_SELECTOR_CLASS,
              "the activity dialog's selector is named by the module's string 10");

namespace {

const char kClassName[] = "Mirrel_WINDOW";
const char kWindowName[] = "Mirrel_WINDOWCLASS";
// UM_SET_TIMER's period: the host ticks at its own.
const LPARAM kTimerPeriod = 1000;

ActivityWindow* g_current = nullptr;

LRESULT CALLBACK ActivityWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // hwnd is handed on to Handle because window_ is still null for the messages that come before
    // WM_CREATE.
    ActivityWindow* current = ActivityWindow::Current();
    // The window being made has no handle in the object yet.
    if (current == nullptr || (current->GetHwnd() != nullptr && current->GetHwnd() != hwnd))
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return current->Handle(hwnd, message, wParam, lParam);
}

int MouseX(LPARAM lParam)
{
    // The cast to short keeps the sign: during a capture the mouse can be left of the window, and
    // 0xFFFB has to read as -5, not 65531.
    return static_cast<short>(LOWORD(lParam));
}

int MouseY(LPARAM lParam)
{
    return static_cast<short>(HIWORD(lParam));
}

}  // namespace

ActivityWindow* ActivityWindow::Current()
{
    return g_current;
}

// Members are built in the order the class declares them. list_ and dialogs_ come before
// commands_, and list_ receives commands_ before it is constructed, so the list's constructor must
// not call into it.
ActivityWindow::ActivityWindow(HINSTANCE instance, HWND host, int user, int section)
    : instance_(instance),
      host_(host),
      dataSender_(host),
      link_(dataSender_),
      orgSender_(host),
      messenger_(host),
      labels_(instance, labelDialogs_),
      header_(instance, messenger_),
      session_(new ActivitySession(link_, messenger_, orgSender_, clock_, HostVersion::Read(host),
                                   user, section)),
      feedback_(instance),
      list_(instance, commands_, session_->Collection(), header_.Columns(), appearance_, clock_),
      printSources_{session_->Collection(), header_, appearance_, list_, clock_},
      dialogs_(instance, host, *session_, list_, feedback_, clock_, printSources_),
      commands_(instance, host, *session_, list_, feedback_, dialogs_, clock_)
{
    g_current = this;
    MakeFont();
}

// The settings are saved first, while the list can still give its lines. The window goes while
// this object is still current, so that WM_NCDESTROY reaches Handle and clears window_.
ActivityWindow::~ActivityWindow()
{
    session_->SetLines(list_.Lines());
    session_->SaveSettings();
    if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
    // The session holds pointers to the list, header and labels from SetViews. Left to the default
    // order, list_ would be destroyed before the session, which would then point at a dead list.
    session_.reset();
    if (g_current == this) g_current = nullptr;
}

int ActivityWindow::Create()
{
    WNDCLASSA cls = {};
    cls.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    cls.lpfnWndProc = ActivityWindowProc;
    cls.hInstance = instance_;
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = kClassName;
    // Registering fails when the class already exists, so a failure here is not yet an error. The
    // existing class is accepted if it has this window procedure; with another one, the messages
    // would not reach Handle.
    if (RegisterClassA(&cls) == 0) {
        // A window made before by this module left its class: that one is taken.
        WNDCLASSA known = {};
        if (!GetClassInfoA(instance_, kClassName, &known) ||
            known.lpfnWndProc != ActivityWindowProc)
            return 0;
    }
    RECT client = {};
    GetClientRect(host_, &client);
    // WM_CREATE is handled inside this call, so OnCreate has set window_ and loaded the data
    // before it returns. If OnCreate gives -1, the result is null and Create returns 0.
    const HWND made = CreateWindowExA(0, kClassName, kWindowName, WS_CHILD, client.left, client.top,
                                      client.right - client.left, client.bottom - client.top, host_,
                                      nullptr, instance_, nullptr);
    window_ = made;
    return made != nullptr ? 1 : 0;
}

void ActivityWindow::RegisterTimer()
{
    const LRESULT key = SendMessageA(host_, MainWindowMessage::UM_REGISTER_TIMER, 0,
                                     reinterpret_cast<LPARAM>(window_));
    // The low 16 bits of the answer are kept, so 0x10005 becomes key 5. The mask also keeps the
    // key from being negative, which would look like the -1 that means no timer.
    timerKey_ = static_cast<int>(key & 0xFFFF);
    SendMessageA(host_, MainWindowMessage::UM_SET_TIMER, static_cast<WPARAM>(timerKey_),
                 kTimerPeriod);
}

void ActivityWindow::UnregisterTimer()
{
    // Setting the key back to -1 below makes a second call do nothing.
    if (timerKey_ < 0) return;
    SendMessageA(host_, MainWindowMessage::UM_SET_TIMER, static_cast<WPARAM>(timerKey_), 0);
    timerKey_ = -1;
}

LRESULT ActivityWindow::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return OnCreate(hwnd);
    // Windows has destroyed the window, so the destructor must not do it again.
    case WM_NCDESTROY: window_ = nullptr; break;
    case WM_SIZE: list_.Resize(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ACTIVATE: OnActivate(LOWORD(wParam) != WA_INACTIVE); return 0;
    case WM_SHOWWINDOW:
        // Hiding the window is treated like losing activation, which ends a drag in progress.
        if (!wParam) OnActivate(false);
        session_->Collection().RaiseLabelParent();
        return 0;
    case WM_TIMECHANGE:
        if (!session_->Held() && session_->CheckDate()) list_.Refresh();
        return 0;
    case WM_COMMAND: return OnCommand(wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
        // While a window of this thread has the mouse captured, as in a drag, Escape is the one
        // key that gets through to the list.
        if (GetCapture() == nullptr || wParam == VK_ESCAPE) list_.Key(message, wParam, lParam);
        return 0;
    case WM_TIMER: OnTimer(); return 0;
    case WM_VSCROLL: list_.Scroll(wParam); return 0;
    case WM_MOUSEMOVE: list_.MouseMove(MouseX(lParam), MouseY(lParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A click does not give a child window the keyboard focus by itself; without this the key
        // messages would go elsewhere.
        SetFocus(hwnd);
        list_.LeftDown(MouseX(lParam), MouseY(lParam));
        return 0;
    case WM_LBUTTONUP:
        // The list finishes the drag before the capture is released, because ReleaseCapture sends
        // WM_CAPTURECHANGED at once and that cancels a drag still open.
        list_.LeftUp();
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED: list_.CancelDrag(); return 0;
    case WM_RBUTTONDOWN:
        if (GetCapture() == nullptr) list_.RightDown(MouseX(lParam), MouseY(lParam));
        return 0;
    case PluginMessage::UM_DATE_FORMAT:
        appearance_.SetDateFormat(static_cast<int32_t>(wParam),
                                  reinterpret_cast<const char*>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 1;
    case PluginMessage::UM_FONT_SIZE: OnFontSize(wParam, lParam); return 1;
    case PluginMessage::UM_SELECTION_CHANGED: commands_.SelectionChanged(wParam, lParam); return 1;
    case PluginMessage::UM_ACTIVATED: session_->ReportSelection(); return 1;
    case PluginMessage::UM_ADMIN_MODE: adminMode_ = 1; return 1;
    case PluginMessage::UM_RELOGON:
        commands_.Reload();
        adminMode_ = 0;
        return 0;
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The controls first, so that a window that cannot get them has loaded nothing; then the
// data under the hourglass.
LRESULT ActivityWindow::OnCreate(HWND hwnd)
{
    // CreateWindowExA has not returned yet, so the handle is stored here. From now on
    // ActivityWindowProc accepts messages for this handle alone.
    window_ = hwnd;
    feedback_.SetWindow(hwnd);
    commands_.SetWindow(hwnd);
    dialogs_.SetWindow(hwnd);
    RECT client = {};
    GetClientRect(hwnd, &client);
    // Returning -1 from WM_CREATE makes Windows destroy the window again, and with it the child
    // windows made so far.
    if (list_.CreateScrollBar(hwnd) == nullptr) return -1;
    headerWindow_ = header_.Create(hwnd, RECT{0, 0, client.right, kHeaderHeight});
    if (headerWindow_ == nullptr) return -1;
    labels_.Attach(hwnd);
    list_.SetHeader(headerWindow_);
    list_.SetFont(font_, lineHeight_);
    checkIcon_ = LoadIconA(instance_, MAKEINTRESOURCEA(IDI_MIRREL_CHECK));
    list_.SetCheckIcon(checkIcon_);
    // The views have to be set before Start loads the data. The header fills two of the four
    // roles.
    session_->SetViews(&list_, &header_, &labels_, &header_);
    {
        WaitCursor wait;
        session_->Start();
    }
    // The lines are read after Start; the destructor hands them back to the session before it
    // saves the settings.
    list_.SetLines(session_->GetLines());
    list_.Resize(client.right, client.bottom);
    ShowWindow(headerWindow_, SW_SHOW);
    UpdateWindow(headerWindow_);
    return 0;
}

void ActivityWindow::OnPaint()
{
    PAINTSTRUCT paint;
    // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
    const HDC dc = BeginPaint(window_, &paint);
    list_.Paint(dc, paint.rcPaint);
    EndPaint(window_, &paint);
}

void ActivityWindow::OnActivate(bool active)
{
    if (active) {
        session_->Collection().RaiseLabelParent();
        return;
    }
    list_.CancelDrag();
}

// The host's tick: the changes of the selected users, unless a dialog, a box or a store of the
// window runs, or the header is being dragged.
void ActivityWindow::OnTimer()
{
    const HWND capture = GetCapture();
    // A skipped tick is not made up for; the next one does the work. The null test keeps a missing
    // capture from matching a header window that does not exist. The hourglass comes after the
    // test, so that skipped ticks do not flash it.
    if (session_->Held() || (capture != nullptr && capture == headerWindow_)) return;
    WaitCursor wait;
    if (session_->Tick()) list_.Refresh();
}

LRESULT ActivityWindow::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int command = LOWORD(wParam);
    switch (command) {
    case ActivityCommand::kSortChanged:
        // The header has already changed its sort order when it sends this, so the rows are put in
        // the new order before the list is drawn.
        session_->Collection().RebuildRows();
        list_.Refresh();
        break;
    case ActivityCommand::kColumnsChanged: list_.Refresh(); break;
    case ActivityCommand::kLabelClosed:
        // lParam carries the address of the label's item, of which the key is used; zero is
        // ignored.
        if (lParam != 0)
            session_->Collection().RemoveLabel(
                reinterpret_cast<const ActivityItem*>(lParam)->Key());
        break;
    case ActivityCommand::kLabelEdit:
        if (adminMode_ == 0) commands_.Command(command, lParam);
        break;
    case ActivityCommand::kHostDeadline:
        // The host's own number for this command is translated, so that both numbers lead to the
        // same handling.
        commands_.Command(ActivityCommand::kDeadline, lParam);
        break;
    case ActivityCommand::kCut:
    case ActivityCommand::kCopy:
    case ActivityCommand::kCreate:
    case ActivityCommand::kChange:
    case ActivityCommand::kDelete:
    case ActivityCommand::kPaste:
    case ActivityCommand::kDeadline:
    case ActivityCommand::kComplete:
    case ActivityCommand::kUncomplete:
    case ActivityCommand::kPrint:
    case ActivityCommand::kPrintSettings: commands_.Command(command, lParam); break;
    default: break;
    }
    return 0;
}

void ActivityWindow::OnFontSize(WPARAM wParam, LPARAM lParam)
{
    // Only the plug-ins' font size: other kinds of wParam are for other windows.
    if (wParam != 2) return;
    const int level = static_cast<int>(lParam);
    // The level has to be set before MakeFont, which takes its height from the appearance.
    appearance_.SetFontLevel(level);
    header_.SetFontLevel(level);
    MakeFont();
    // MakeFont has replaced the font the list was using, so the list needs the new handle and line
    // height before it draws again.
    list_.SetFont(font_, lineHeight_);
    list_.Refresh();
}

// The list's font at the appearance's height, and the height of one of its lines.
void ActivityWindow::MakeFont()
{
    LOGFONTA logFont = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof logFont, &logFont);
    logFont.lfHeight = appearance_.FontHeight();
    const HFONT made = CreateFontIndirectA(&logFont);
    // If no font can be made, the old font and its line height stay in use together.
    if (made == nullptr) return;
    font_.Reset(made);
    // The requested height serves as a fallback. The font that Windows picks may have another real
    // height, so the measured tmHeight replaces it when a screen DC and the metrics can be had.
    lineHeight_ = appearance_.FontHeight();
    const WindowDC dc(nullptr);
    if (dc == nullptr) return;
    // Declared after dc, so it is destroyed before dc is.
    const SelectedObject font(dc, font_);
    TEXTMETRICA metrics = {};
    if (GetTextMetricsA(dc, &metrics) && metrics.tmHeight > 0) lineHeight_ = metrics.tmHeight;
}
