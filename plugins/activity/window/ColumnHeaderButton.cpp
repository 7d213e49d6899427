/*
 * Draws one column's title button and passes its mouse input on to the header strip. The sort
 * order and the pressed state are kept by the header's model: mouse messages go to the parent with
 * the column's number, and painting asks the header for the font, the sort mark and the pressed
 * column. Create makes the window first and then stores the object's address in the window's user
 * data, so messages that come before that get the default handling.
 */
#include "plugins/activity/window/ColumnHeaderButton.h"

#include "foundation/FittedLine.h"
#include "foundation/protocol/ColumnHeaderMessages.h"
#include "plugins/shared/orgselect/SelectorDrawing.h"
#include "plugins/activity/window/ColumnHeader.h"

#include <cstdio>

namespace {

const char kWindowName[] = "HeaderButtonWnd";
const int kButtonSpacing = 20;
const int kTextInset = 2;
const int kIconSize = 16;
const int kIconSpace = 20;
const int kIconTop = 4;
const int kNarrowIconMargin = 6;
const UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
// A title wider than its button is drawn smaller, down to two thirds of the header font's
// height and never below the readable height, so that a narrow column shows it whole where it
// can.
const int kTitleFloorPercent = 66;

}  // namespace

ColumnHeaderButton::~ColumnHeaderButton()
{
    // If the parent window was destroyed first, it took this one along; IsWindow then keeps the
    // dead handle from being used.
    if (window_ != nullptr && IsWindow(window_)) {
        // With the address cleared, the messages sent while the window is destroyed go to
        // DefWindowProcA instead of an object that is going away.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

HWND ColumnHeaderButton::Create(HWND parent, HINSTANCE instance, int height, const char* title)
{
    char className[32];
    // The column number is part of the class name: column 3 uses "HeaderButtonClass3".
    std::snprintf(className, sizeof className, "HeaderButtonClass%d", column_);
    WNDCLASSA known = {};
    if (!GetClassInfoA(instance, className, &known)) {
        WNDCLASSA cls = {};
        cls.lpfnWndProc = ButtonProc;
        cls.hInstance = instance;
        cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
        cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
        cls.lpszClassName = className;
        if (RegisterClassA(&cls) == 0) return nullptr;
    } else if (known.lpfnWndProc != ButtonProc) {
        return nullptr;
    }
    // This place is provisional: column 3 starts at x = 60, 20 wide, until the header's Place
    // moves it.
    window_ =
        CreateWindowExA(0, className, kWindowName, WS_CHILD | WS_VISIBLE, kButtonSpacing * column_,
                        0, kButtonSpacing, height, parent, nullptr, instance, nullptr);
    if (window_ == nullptr) return nullptr;
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The title is kept as the window's text, which Paint reads back.
    SetWindowTextA(window_, title);
    return window_;
}

LRESULT CALLBACK ColumnHeaderButton::ButtonProc(HWND hwnd, UINT message, WPARAM wParam,
                                                LPARAM lParam)
{
    auto* button = reinterpret_cast<ColumnHeaderButton*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (button == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    return button->Handle(message, wParam, lParam);
}

LRESULT ColumnHeaderButton::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND parent = GetParent(window_);
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_LBUTTONDOWN:
        // The header's model works in the strip's coordinates, so the point is converted before it
        // is sent.
        SendMessageA(parent, ColumnHeaderMessage::UM_HEADER_CLICK, static_cast<WPARAM>(column_),
                     InParent(lParam));
        return 0;
    case WM_MOUSEMOVE:
        SendMessageA(parent, ColumnHeaderMessage::UM_HEADER_MOVE, static_cast<WPARAM>(column_),
                     InParent(lParam));
        return 0;
    case WM_RBUTTONDOWN: {
        POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // The menu opens at a screen position, so here the point is converted to the screen, not
        // to the strip.
        ClientToScreen(window_, &point);
        SendMessageA(parent, ColumnHeaderMessage::UM_HEADER_DRAG, static_cast<WPARAM>(column_),
                     MAKELPARAM(point.x, point.y));
        return 0;
    }
    default: return DefWindowProcA(window_, message, wParam, lParam);
    }
}

// A point of the button in the control's client coordinates.
LPARAM ColumnHeaderButton::InParent(LPARAM point) const
{
    // The signed casts allow for points left of or above the button. With the button's left edge
    // at 120, x = 5 becomes 125 and x = -5 becomes 115.
    POINT at = {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    MapWindowPoints(window_, GetParent(window_), &at, 1);
    return MAKELPARAM(at.x, at.y);
}

// The sort mark at the right (scaled into a narrow button), the title centred when it fits,
// smaller where that makes it fit, and otherwise from the left, cut after its last whole
// character that fits, and the frame over all.
void ColumnHeaderButton::Paint()
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    RECT client = {};
    GetClientRect(window_, &client);
    const HGDIOBJ oldFont = SelectObject(dc, header_.GetFont());
    SetBkMode(dc, TRANSPARENT);
    RECT text = {client.left + kTextInset, client.top, client.right - kTextInset, client.bottom};
    const HICON mark = header_.SortIcon(header_.Columns().SortOf(column_));
    if (mark != nullptr) {
        // With insets of 2 on both sides, a button at least 24 wide shows the mark at full size.
        // One 20 wide leaves 16, so the mark shrinks to 20 - 6 = 14 and is centred vertically; at
        // 6 or less it is left out.
        if (text.right - text.left >= kIconSpace) {
            DrawIconEx(dc, text.right - kIconSpace, kIconTop, mark, kIconSize, kIconSize, 0,
                       nullptr, DI_NORMAL);
        } else {
            const int side = client.right - kNarrowIconMargin;
            if (side > 0)
                DrawIconEx(dc, kTextInset, (client.bottom - side) / 2, mark, side, side, 0, nullptr,
                           DI_NORMAL);
        }
        // The mark's space is taken from the title without letting the right edge pass the left. A
        // button 100 wide keeps 2 to 78; one 20 wide would get -2, so the edge stops at 2 and the
        // title has no width.
        text.right = text.right - kIconSpace < text.left ? text.left : text.right - kIconSpace;
    }
    char title[ColumnHeader::kTitleSize] = {};
    GetWindowTextA(window_, title, sizeof title);
    const FittedLine fitted(dc, title, -1, text.right - text.left, kTitleFloorPercent);
    // The title is centred if it fits; otherwise it starts at the left, so that its beginning
    // stays visible.
    DrawTextA(dc, title, fitted.WholeLength(), &text,
              kTextFormat | (fitted.Fits() ? DT_CENTER : 0));
    SelectObject(dc, oldFont);
    DrawButtonFrame(dc, client, header_.Columns().PressedColumn() == column_ ? 1 : 0);
    EndPaint(window_, &paint);
}
