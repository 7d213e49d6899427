/*
 * Drives the tip box from its own timer. The setters store the text, cell and font, and on a tick
 * the pointer, the mouse buttons and newText_ are compared with what was last seen, and the step
 * the countdown returns is carried out. One step takes newText_ into shownText_; another measures
 * that text, places the window and shows it. Measuring and painting share Paint, so the box is
 * sized by the code that later draws it. No tick comes before Create, since WM_CREATE starts the
 * timer.
 */
#include "plugins/messages/window/ToolTipWindow.h"

#include "foundation/GdiOwners.h"
#include "foundation/GdiSelection.h"
#include "foundation/WindowContextOf.h"

namespace {

const COLORREF kBoxColour = RGB(255, 255, 128);
const int kMargin = 2;
const UINT kTextFormat = DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX;

}  // namespace

const char ToolTipWindow::kClassName[] = "Quelm_ToolTips";

ToolTipWindow::ToolTipWindow()
{
    // Without a real starting position the first look would compare the pointer with (0, 0) and
    // report a move.
    GetCursorPos(&lastPointer_);
}

ToolTipWindow::~ToolTipWindow()
{
    Destroy();
}

int ToolTipWindow::Create(HINSTANCE module, HWND list)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);  // registered by an earlier box: no failure
    list_ = list;
    window_ = CreateWindowExA(0, kClassName, "", WS_POPUP | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, list, nullptr, module, this);
    return window_ != nullptr ? 1 : 0;
}

void ToolTipWindow::Destroy()
{
    // Windows destroys an owned popup together with its owner, so the handle may already be dead
    // here.
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    window_ = nullptr;
}

void ToolTipWindow::SetText(const char* text)
{
    if (text != nullptr) newText_ = text;
}

void ToolTipWindow::SetTextRect(const RECT* rect)
{
    textRect_.reset(rect ? new RECT(*rect) : nullptr);
}

void ToolTipWindow::SetFont(const LOGFONTA* font)
{
    font_.reset(font ? new LOGFONTA(*font) : nullptr);
}

void ToolTipWindow::Hide()
{
    if (window_ && IsWindowVisible(window_)) ShowWindow(window_, SW_HIDE);
    // Reset even when no box is visible, so a move or a click during the wait starts the wait
    // again.
    countdown_.Reset();
}

void ToolTipWindow::OnMouseMove()
{
    // Windows can send WM_MOUSEMOVE without any movement, for instance when a window appears under
    // the pointer. Comparing positions keeps the box from hiding itself as it opens.
    if (PointerMoved()) Hide();
}

bool ToolTipWindow::PointerMoved()
{
    POINT now = {};
    GetCursorPos(&now);
    const bool moved = now.x != lastPointer_.x || now.y != lastPointer_.y;
    // A move is reported once, to whichever of OnMouseMove and OnTick looks first. OnMouseMove
    // loses nothing by taking it, because its Hide resets the countdown.
    lastPointer_ = now;
    return moved;
}

LRESULT CALLBACK ToolTipWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ToolTipWindow* tip = WindowContextOf<ToolTipWindow>(window, message, lParam, WM_CREATE);
    if (message == WM_CREATE) {
        SetTimer(window, kTimerId, kTickMs, nullptr);
        return 0;
    }
    if (message == WM_DESTROY) {
        KillTimer(window, kTimerId);
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return 0;
    }
    if (tip == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    return tip->OnMessage(message, wParam, lParam);
}

LRESULT ToolTipWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kTimerId) OnTick();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window_, &paint);
        RECT client = {};
        GetClientRect(window_, &client);
        Paint(dc, client, false);
        EndPaint(window_, &paint);
        return 0;
    }
    case WM_MOUSEMOVE: OnMouseMove(); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: Hide(); break;
    default: break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

void ToolTipWindow::OnTick()
{
    const bool buttons = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0 ||
                         (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0;
    // PointerMoved stands first so that it runs even with a button down; otherwise a move made
    // during a press would be reported after the release.
    const bool still = !PointerMoved() && !buttons;
    switch (countdown_.Tick(still, newText_ != shownText_, IsWindowVisible(window_) != FALSE,
                            IsWindowVisible(list_) != FALSE)) {
    case ToolTipRules::Countdown::kTakeText:
        shownText_ = newText_;
        // Takes away a box still showing the old text and restarts the wait for the new one.
        Hide();
        break;
    case ToolTipRules::Countdown::kTryShow:
        if (Show()) {
            countdown_.Showed();
        } else {
            Hide();
        }
        break;
    // Unlike Hide, this leaves the countdown as it is, so the wait does not start again.
    case ToolTipRules::Countdown::kHideForGood: ShowWindow(window_, SW_HIDE); break;
    case ToolTipRules::Countdown::kHide: Hide(); break;
    default: break;
    }
}

RECT ToolTipWindow::Paint(HDC dc, const RECT& rect, bool measure)
{
    if (!measure) FillRect(dc, &rect, GdiBrush(CreateSolidBrush(kBoxColour)));
    // The font is needed for measuring too, since the line breaks and the height depend on it.
    const GdiSelection font(dc, font_ ? CreateFontIndirectA(font_.get()) : nullptr);
    SetBkMode(dc, TRANSPARENT);
    RECT text = {rect.left + kMargin, rect.top + kMargin, rect.right - kMargin,
                 rect.bottom - kMargin};
    const std::string drawn = ToolTipRules::DrawnText(shownText_.data(), shownText_.size());
    Draw(dc, drawn.c_str(), static_cast<int>(drawn.size()), &text,
         kTextFormat | (measure ? DT_CALCRECT : 0), nullptr);
    return {text.left - kMargin, text.top - kMargin, text.right + kMargin, text.bottom + kMargin};
}

bool ToolTipWindow::Show()
{
    if (newText_.empty()) return false;
    const HWND owner = GetAncestor(list_, GA_ROOT);
    // GetActiveWindow knows only the calling thread's windows, so this also fails while another
    // program is in front.
    if (GetActiveWindow() != owner || !IsWindowVisible(list_)) return false;
    POINT pointer = {};
    GetCursorPos(&pointer);
    if (WindowFromPoint(pointer) != list_) return false;
    POINT inList = pointer;
    ScreenToClient(list_, &inList);
    RECT client = {};
    GetClientRect(list_, &client);
    // WindowFromPoint also returns the list for its scroll bars and borders, which lie outside the
    // client area.
    if (!PtInRect(&client, inList)) return false;

    const ToolTipRules::Placement place = PlacementFor(owner, pointer);
    RECT measured = {};
    if (!MeasureToShow(place.MeasureWidth(), &measured)) return false;
    const RowGeometry::Box box =
        place.Place(measured.right - measured.left, measured.bottom - measured.top);
    SetWindowPos(window_, HWND_TOP, box.left, box.top, box.right - box.left, box.bottom - box.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(window_, nullptr, TRUE);
    return true;
}

bool ToolTipWindow::MeasureToShow(int width, RECT* measured)
{
    const WindowDC dc(window_);
    if (textRect_) {
        const RECT inCell = Paint(dc, *textRect_, true);
        // The bottom includes both margins: in a cell from 10 to 40, a text 14 high ends at 10 + 2
        // + 14 + 2 = 28 and fits, while one 42 high ends at 56 and needs the box.
        if (inCell.bottom > textRect_->top && inCell.bottom <= textRect_->bottom) return false;
    }
    *measured = Paint(dc, {0, 0, width, 0}, true);
    return true;
}

ToolTipRules::Placement ToolTipWindow::PlacementFor(HWND owner, POINT pointer)
{
    ToolTipRules::Placement place;
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    place.workArea = {work.left, work.top, work.right, work.bottom};
    RECT ownerRect = {};
    GetWindowRect(owner, &ownerRect);
    place.owner = {ownerRect.left, ownerRect.top, ownerRect.right, ownerRect.bottom};
    place.ownerMaximised = IsZoomed(owner) != FALSE;
    place.borderWidth = GetSystemMetrics(SM_CXBORDER);
    place.borderHeight = GetSystemMetrics(SM_CYBORDER);
    place.desktopWidth = GetSystemMetrics(SM_CXSCREEN);
    place.pointerX = pointer.x;
    place.pointerY = pointer.y;
    place.cursorHeight = GetSystemMetrics(SM_CYCURSOR);
    return place;
}
