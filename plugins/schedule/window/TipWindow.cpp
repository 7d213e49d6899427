/*
 * Shows a balloon whose window region is cut to the shape that TipPlacement computes. Text, font,
 * colours, timing and anchor are stored first; Show then checks the owner, lets Place measure,
 * shape and position the window, and repaints what the old place uncovered. A single timer serves
 * two purposes, told apart by pending_: it ends the show delay, and afterwards it watches the
 * pointer. Hiding clears the anchor, so a fixed anchor has to be set again before the next Show.
 */
#include "plugins/schedule/window/TipWindow.h"

#include "plugins/schedule/model/TipPlacement.h"

#include "foundation/GdiOwners.h"
#include "foundation/GdiSelection.h"

#include <cstring>

namespace {

const UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;
const int kMeasureWidth = 200;
const int kTickMs = 100;

}  // namespace

// Calls SlotWindow::Create directly, because ScheduleWindow::Create would add WS_CHILD. WM_CREATE
// arrives during this call, when the member initialisers have already run, so the font that
// OnCreate loads is kept.
TipWindow::TipWindow(HINSTANCE instance, HWND owner) : owner_(owner)
{
    WNDCLASSA cls = {};
    cls.hInstance = instance;
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = "TipWndClass";
    // A top-level popup owned by the area: a child window could not leave the area, and the
    // balloon is placed in screen coordinates.
    SlotWindow::Create("TipWndClass", "", WS_POPUP, 0, 0, 100, 100, owner, nullptr, instance,
                       nullptr, &cls, 1);
}

// The window, and with it the region it owns, goes with the window object.
TipWindow::~TipWindow() = default;

void TipWindow::SetText(const char* text)
{
    // A text of exactly 240 bytes is still taken. A null pointer also leaves the old text in
    // place.
    if (text == nullptr || std::strlen(text) > kTextMax) return;
    text_ = text;
    // The window's text too, for whatever reads windows rather than pixels.
    SetWindowTextA(GetHwnd(), text);
}

void TipWindow::SetColours(COLORREF text, COLORREF back)
{
    textColour_ = text;
    backColour_ = back;
}

void TipWindow::SetTiming(int showDelay, int hideAfter)
{
    showDelay_ = showDelay;
    hideAfter_ = hideAfter;
}

void TipWindow::SetAnchor(int x, int y, int xLimit)
{
    anchor_ = {x, y};
    xLimit_ = xLimit;
}

LRESULT TipWindow::OnCreate(HWND, UINT, WPARAM, LPARAM)
{
    GetObjectA(GetStockObject(SYSTEM_FONT), sizeof font_, &font_);
    return 0;
}

// GetCapture sees only the captures of the calling thread, so a drag in another program does not
// hold the balloon back.
bool TipWindow::OwnerAllows() const
{
    const HWND capture = GetCapture();
    return IsWindowVisible(owner_) && (capture == nullptr || capture == owner_);
}

// The match is exact: a move of one pixel counts as having left the anchor.
bool TipWindow::CursorAtAnchor() const
{
    POINT cursor = {};
    GetCursorPos(&cursor);
    return cursor.x == anchor_.x && cursor.y == anchor_.y;
}

// Lets the text wrap within 200 pixels and returns the size it takes. Place sizes the balloon from
// this and OnPaint sets its text box from it, so both must use the same font and format.
SIZE TipWindow::MeasureText(HDC dc) const
{
    const GdiSelection font(dc, CreateFontIndirectA(&font_));
    RECT box = {0, 0, kMeasureWidth, 0};
    drawer_.Draw(dc, text_.c_str(), -1, &box, DT_CALCRECT | kTextFormat, nullptr);
    return {box.right - box.left, box.bottom - box.top};
}

void TipWindow::Show(int show, int above, int left)
{
    const HWND hwnd = GetHwnd();
    if (hwnd == nullptr) return;
    // Stops both a pending show and a running watch, so that no tick of the previous balloon
    // reaches the new one.
    KillTimer(hwnd, kTimer);
    RECT old = {};
    GetWindowRect(hwnd, &old);
    if (!show) {
        ShowWindow(hwnd, SW_HIDE);
        // (0, 0) stands for no anchor, which makes the next Place take the pointer's position.
        anchor_ = {0, 0};
        RefreshAfterMove(old);
        return;
    }
    if (!OwnerAllows()) return;
    above_ = above;
    left_ = left;
    Place();
    RefreshAfterMove(old);
}

// Works out the balloon's shape and place, then takes one of three ways: move it unchanged, place
// it hidden until the delay ends, or show it at once.
void TipWindow::Place()
{
    const HWND hwnd = GetHwnd();
    SIZE text = {};
    {
        const WindowDC dc(hwnd);
        if (dc == nullptr) return;
        text = MeasureText(dc);
    }
    if (anchor_.x == 0 && anchor_.y == 0) GetCursorPos(&anchor_);
    // The text size grows by 35 and 5 pixels for the slanted side and the margins that OnPaint
    // leaves free. The placement may change the side asked for, so above_ and left_ are read back
    // for painting.
    const TipPlacement place =
        TipPlacement::Place(anchor_.x, anchor_.y, text.cx + 35, text.cy + 5, above_, left_, xLimit_,
                            GetSystemMetrics(SM_CXFULLSCREEN),
                            GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION));
    above_ = place.above;
    left_ = place.left;
    RECT shown = {};
    GetWindowRect(hwnd, &shown);
    // The outline is compared as well as the size, because a balloon on another side of the
    // pointer can have the same size but another shape. With a show delay the balloon is never
    // just moved.
    bool sameShape = IsWindowVisible(hwnd) && showDelay_ <= 0 &&
                     shown.right - shown.left == place.width &&
                     shown.bottom - shown.top == place.height;
    for (int i = 0; i < 5; ++i) {
        sameShape =
            sameShape && outline_[i].x == place.outline[i].x && outline_[i].y == place.outline[i].y;
    }
    // Show has stopped the timer and this path starts none, so the moved balloon stays until the
    // next Show or a mouse move over it.
    if (sameShape) {
        // A balloon of the same shape only moves, as the drag tips do at every mouse move.
        SetWindowPos(hwnd, HWND_TOP, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    // OnPaint draws this outline, and the next Place compares against it; the region that clips
    // the window is a separate polygon.
    for (int i = 0; i < 5; ++i) outline_[i] = {place.outline[i].x, place.outline[i].y};
    POINT region[5];
    for (int i = 0; i < 5; ++i) region[i] = {place.region[i].x, place.region[i].y};
    // The window owns the region once it is set.
    SetWindowRgn(hwnd, CreatePolygonRgn(region, 5, WINDING), FALSE);
    // The region was set without a redraw. Taking a visible balloon off the screen first uncovers
    // all that it hid before it comes back in its new shape.
    if (IsWindowVisible(hwnd)) {
        InvalidateRect(hwnd, nullptr, TRUE);
        SetWindowPos(hwnd, nullptr, -10000, -10000, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (showDelay_ > 0) {
        SetWindowPos(hwnd, HWND_TOP, place.x, place.y, place.width, place.height,
                     SWP_NOACTIVATE | SWP_HIDEWINDOW);
        // The window already has its place and size but stays hidden; OnTimer only has to make it
        // visible.
        pending_ = 1;
        SetTimer(hwnd, kTimer, static_cast<UINT>(showDelay_), nullptr);
        return;
    }
    if (!SetWindowPos(hwnd, HWND_TOP, place.x, place.y, place.width, place.height,
                      SWP_NOACTIVATE | SWP_SHOWWINDOW)) {
        MoveWindow(hwnd, place.x, place.y, place.width, place.height, FALSE);
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    pending_ = 0;
    if (hideAfter_ > 0) SetTimer(hwnd, kTimer, static_cast<UINT>(hideAfter_), nullptr);
}

// Repaints what lay under the balloon's old place at once, so that no trace of it stays.
void TipWindow::RefreshAfterMove(const RECT& old)
{
    // The right and bottom edges of a window rectangle lie just outside it, so one is taken off to
    // test pixels the balloon really covered.
    const POINT corners[4] = {{old.left, old.top},
                              {old.right - 1, old.top},
                              {old.left, old.bottom - 1},
                              {old.right - 1, old.bottom - 1}};
    for (const POINT& corner : corners) {
        const HWND under = WindowFromPoint(corner);
        if (under != nullptr && under != GetHwnd()) UpdateWindow(under);
    }
    UpdateWindow(owner_);
    UpdateWindow(GetHwnd());
}

LRESULT TipWindow::OnTimer(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    if (wParam != kTimer) return 0;
    if (pending_) {
        // A Windows timer repeats until it is killed, and the delay must run out only once.
        KillTimer(hwnd, kTimer);
        if (!OwnerAllows()) return 0;
        pending_ = 0;
        // The delayed balloon appears only if the pointer has rested on the anchor.
        if (CursorAtAnchor()) {
            if (!SetWindowPos(
                    hwnd, nullptr, 0, 0, 0, 0,
                    SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER))
                ShowWindow(hwnd, SW_SHOWNA);
            if (hideAfter_ > 0) {
                ticks_ = 0;
                // From here the same timer ticks every 100 ms. With hideAfter_ at 5000, tick 50
                // gives 5000 and the balloon stays; tick 51 gives 5100 and hides it.
                SetTimer(hwnd, kTimer, kTickMs, nullptr);
            }
        } else if (IsWindowVisible(hwnd)) {
            Show(0, 0, 0);
        }
        return 0;
    }
    ++ticks_;
    POINT cursor = {};
    GetCursorPos(&cursor);
    // The last test hides the balloon when some other window has come between the pointer and the
    // owner.
    if (!CursorAtAnchor() || ticks_ * kTickMs > hideAfter_ || WindowFromPoint(cursor) != owner_)
        Show(0, 0, 0);
    return 0;
}

LRESULT TipWindow::OnMouseMove(HWND, UINT, WPARAM, LPARAM)
{
    Show(0, 0, 0);
    return 0;
}

LRESULT TipWindow::OnPaint(HWND hwnd, UINT, WPARAM, LPARAM)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    {
        const GdiSelection back(dc, CreateSolidBrush(backColour_));
        const SelectedObject pen(dc, GetStockObject(BLACK_PEN));
        Polygon(dc, outline_, 5);
    }
    RECT box = {};
    GetClientRect(hwnd, &box);
    // With left_ set, the free 32 pixels are at the right and the text starts at x 3; otherwise
    // they are at the left and it starts at 31, in both cases after the inset of one pixel.
    if (left_) {
        box.left += 2;
        box.right -= 32;
    } else {
        box.left += 30;
    }
    InflateRect(&box, -1, -1);
    const SIZE text = MeasureText(dc);
    box.right = box.left + text.cx;
    {
        const GdiSelection font(dc, CreateFontIndirectA(&font_));
        SetTextColor(dc, textColour_);
        SetBkMode(dc, TRANSPARENT);
        drawer_.Draw(dc, text_.c_str(), -1, &box, kTextFormat, nullptr);
    }
    EndPaint(hwnd, &paint);
    return 0;
}
