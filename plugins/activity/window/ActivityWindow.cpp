#include "plugins/activity/window/ActivityWindow.h"

#include "foundation/WaitCursor.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginMessages.h"
#include "plugins/activity/window/MirrelResources.h"
#include "plugins/shared/usersettings/HostVersion.h"

namespace {

const char kClassName[] = "Mirrel_WINDOW";
const char kWindowName[] = "Mirrel_WINDOWCLASS";
// UM_SET_TIMER's period: the host ticks at its own.
const LPARAM kTimerPeriod = 1000;

ActivityWindow* g_current = nullptr;

LRESULT CALLBACK ActivityWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ActivityWindow* current = ActivityWindow::Current();
    // The window being made has no handle in the object yet.
    if (current == nullptr || (current->GetHwnd() != nullptr && current->GetHwnd() != hwnd))
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return current->Handle(hwnd, message, wParam, lParam);
}

}  // namespace

ActivityWindow* ActivityWindow::Current()
{
    return g_current;
}

ActivityWindow::ActivityWindow(HINSTANCE instance, HWND host, int user, int section)
    : instance_(instance),
      host_(host),
      user_(user),
      dataSender_(host),
      link_(dataSender_),
      orgSender_(host),
      messenger_(host),
      labels_(GetSystemMetrics(SM_CXSCREEN)),
      header_(instance),
      session_(new ActivitySession(link_, messenger_, orgSender_, clock_, HostVersion::Read(host),
                                   user, section))
{
    g_current = this;
    MakeFont();
}

ActivityWindow::~ActivityWindow()
{
    session_->SaveSettings();
    if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
    session_.reset();
    if (font_ != nullptr) DeleteObject(font_);
    if (g_current == this) g_current = nullptr;
}

int ActivityWindow::Create()
{
    WNDCLASSA cls = {};
    cls.style = CS_HREDRAW | CS_VREDRAW;
    cls.lpfnWndProc = ActivityWindowProc;
    cls.hInstance = instance_;
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = kClassName;
    if (RegisterClassA(&cls) == 0) {
        // A window made before by this module left its class: that one is taken.
        WNDCLASSA known = {};
        if (!GetClassInfoA(instance_, kClassName, &known) ||
            known.lpfnWndProc != ActivityWindowProc)
            return 0;
    }
    RECT client = {};
    GetClientRect(host_, &client);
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
    timerKey_ = static_cast<int>(key & 0xFFFF);
    SendMessageA(host_, MainWindowMessage::UM_SET_TIMER, static_cast<WPARAM>(timerKey_),
                 kTimerPeriod);
}

void ActivityWindow::UnregisterTimer()
{
    if (timerKey_ < 0) return;
    SendMessageA(host_, MainWindowMessage::UM_SET_TIMER, static_cast<WPARAM>(timerKey_), 0);
    timerKey_ = -1;
}

LRESULT ActivityWindow::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return OnCreate(hwnd);
    case WM_NCDESTROY: window_ = nullptr; break;
    case WM_SIZE: Layout(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ACTIVATE: OnActivate(LOWORD(wParam) != WA_INACTIVE); return 0;
    case WM_SHOWWINDOW:
        if (!wParam) OnActivate(false);
        session_->Collection().RaiseLabelParent();
        return 0;
    case WM_TIMECHANGE:
        if (session_->CheckDate()) RefreshList();
        return 0;
    case WM_COMMAND: return OnCommand(wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (GetCapture() == nullptr || wParam == VK_ESCAPE) list_.Key(message, wParam);
        return 0;
    case WM_TIMER: OnTimer(); return 0;
    case WM_VSCROLL: list_.Scroll(wParam); return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        list_.Mouse(message, wParam, static_cast<short>(LOWORD(lParam)),
                    static_cast<short>(HIWORD(lParam)));
        if (message == WM_LBUTTONUP && GetCapture() == hwnd) ReleaseCapture();
        return 0;
    case WM_RBUTTONDOWN:
        if (GetCapture() == nullptr)
            list_.RowMenu(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case PluginMessage::UM_DATE_FORMAT:
        appearance_.SetDateFormat(static_cast<int32_t>(wParam),
                                  reinterpret_cast<const char*>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 1;
    case PluginMessage::UM_FONT_SIZE: OnFontSize(wParam, lParam); return 1;
    case PluginMessage::UM_SELECTION_CHANGED: work_.SelectionChanged(wParam, lParam); return 1;
    case PluginMessage::UM_ACTIVATED: session_->ReportSelection(); return 1;
    case PluginMessage::UM_ADMIN_MODE: adminMode_ = 1; return 1;
    case PluginMessage::UM_RELOGON:
        work_.Reload();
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
    window_ = hwnd;
    RECT client = {};
    GetClientRect(hwnd, &client);
    scrollBar_ =
        CreateWindowExA(0, "SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN,
                        client.right - kScrollBarWidth, 0, kScrollBarWidth, client.bottom, hwnd,
                        nullptr, instance_, nullptr);
    if (scrollBar_ == nullptr) return -1;
    headerWindow_ = header_.Create(hwnd, RECT{0, 0, client.right, kHeaderHeight});
    if (headerWindow_ == nullptr) return -1;
    list_.Attach(hwnd, scrollBar_);
    list_.SetFont(font_);
    session_->SetViews(&list_, &header_, &labels_, &header_);
    {
        WaitCursor wait;
        session_->Start();
    }
    checkIcon_ = LoadIconA(instance_, MAKEINTRESOURCEA(IDI_MIRREL_CHECK));
    Layout(client.right, client.bottom);
    ShowWindow(headerWindow_, SW_SHOW);
    UpdateWindow(headerWindow_);
    return 0;
}

void ActivityWindow::Layout(int width, int height)
{
    if (scrollBar_ == nullptr || headerWindow_ == nullptr) return;
    const bool shown = list_.ScrollBarShown();
    MoveWindow(scrollBar_, width - kScrollBarWidth, 0, kScrollBarWidth, height, TRUE);
    ShowWindow(scrollBar_, shown ? SW_SHOW : SW_HIDE);
    MoveWindow(headerWindow_, 0, 0, width - (shown ? kScrollBarWidth : 0), kHeaderHeight, TRUE);
    RefreshList();
}

void ActivityWindow::OnPaint()
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    RECT client = {};
    GetClientRect(window_, &client);
    list_.Paint(dc, client);
    EndPaint(window_, &paint);
}

void ActivityWindow::OnActivate(bool active)
{
    if (active) {
        session_->Collection().RaiseLabelParent();
        return;
    }
    list_.CancelDrag();
    const HWND capture = GetCapture();
    if (capture != nullptr && (capture == window_ || capture == headerWindow_)) ReleaseCapture();
}

// The host's tick: the changes of the selected users, unless a dialog of the window is open
// or the header is being dragged.
void ActivityWindow::OnTimer()
{
    const HWND capture = GetCapture();
    if (dialogOpen_ || (capture != nullptr && capture == headerWindow_)) return;
    WaitCursor wait;
    if (session_->Tick()) RefreshList();
}

LRESULT ActivityWindow::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int command = LOWORD(wParam);
    switch (command) {
    case kSortChanged: session_->Collection().RebuildRows(); break;
    case kColumnsChanged: RefreshList(); break;
    case kLabelClosed:
        if (lParam != 0)
            session_->Collection().RemoveLabel(
                reinterpret_cast<const ActivityItem*>(lParam)->Key());
        break;
    case kLabelEdit:
        if (adminMode_ == 0) work_.Command(command, lParam);
        break;
    case kHostDeadline: work_.Command(kDeadline, lParam); break;
    case kCut:
    case kCopy:
    case kCreate:
    case kChange:
    case kDelete:
    case kPaste:
    case kDeadline:
    case kComplete:
    case kUncomplete:
    case kPrint:
    case kPrintSettings: work_.Command(command, lParam); break;
    default: break;
    }
    return 0;
}

void ActivityWindow::OnFontSize(WPARAM wParam, LPARAM lParam)
{
    // Only the plug-ins' font size: other kinds of wParam are for other windows.
    if (wParam != 2) return;
    const int level = static_cast<int>(lParam);
    appearance_.SetFontLevel(level);
    header_.SetFontLevel(level);
    MakeFont();
    list_.SetFont(font_);
    RefreshList();
}

void ActivityWindow::MakeFont()
{
    LOGFONTA logFont = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof logFont, &logFont);
    logFont.lfHeight = appearance_.FontHeight();
    const HFONT made = CreateFontIndirectA(&logFont);
    if (made == nullptr) return;
    if (font_ != nullptr) DeleteObject(font_);
    font_ = made;
}

void ActivityWindow::RefreshList()
{
    list_.Repaint();
}
