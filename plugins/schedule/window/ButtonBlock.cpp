/*
 * Draws one block of the header and passes its mouse input on to the parent window. Mouse handlers
 * go through Notify, which converts the point and sends the header's own message, so the answer
 * comes back before the handler returns. Painting reads the title from the window's text and the
 * icon and font from the fields, and puts the bevel on last.
 */
#include "plugins/schedule/window/ButtonBlock.h"

#include "plugins/schedule/window/Bevel.h"
#include "plugins/schedule/window/DravikResources.h"
#include "plugins/schedule/window/UserHeader.h"

#include <windowsx.h>

#include <vector>

namespace {

const UINT kTitleFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
// The key flags of a right button press or release as the header is told them.
const WPARAM kRightButton = 2;

}  // namespace

int ButtonBlock::Create(int x, int y, int width, int height, HWND parent, HINSTANCE instance)
{
    return CreateChild("DWndBtnBlock", 0,
                       LoadCursorA(instance, MAKEINTRESOURCEA(IDCUR_DRAVIK_MOVE)),
                       static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)), instance, parent,
                       {x, y, x + width, y + height});
}

void ButtonBlock::SetTitle(const char* title)
{
    // An existing window is needed to hold the text, so the title has to be set after Create.
    hasTitle_ = title != nullptr;
    if (GetHwnd() != nullptr) SetWindowTextA(GetHwnd(), hasTitle_ ? title : "");
}

LRESULT ButtonBlock::Notify(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const HWND parent = GetParent(hwnd);
    MapWindowPoints(hwnd, parent, &point, 1);
    // MAKELPARAM keeps 16 bits of each coordinate; a receiver has to read them as signed, since a
    // point left of or above the parent is negative.
    return SendMessageA(parent, msg, wParam, MAKELPARAM(point.x, point.y));
}

LRESULT ButtonBlock::OnLButtonDown(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    // The block's address travels in wParam in place of the key flags and tells the header which
    // block was pressed.
    Notify(hwnd, UserHeader::UM_COLUMN_DRAG, reinterpret_cast<WPARAM>(this), lParam);
    return 0;
}

LRESULT ButtonBlock::OnMouseMove(HWND hwnd, UINT, WPARAM wParam, LPARAM lParam)
{
    Notify(hwnd, UserHeader::UM_COLUMN_HOVER, wParam, lParam);
    return 0;
}

LRESULT ButtonBlock::OnRButtonDown(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    Notify(hwnd, UserHeader::UM_COLUMN_HOVER, kRightButton, lParam);
    return 0;
}

LRESULT ButtonBlock::OnRButtonUp(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    // At a release Windows no longer counts the right button among the key flags, so the constant
    // is sent in place of wParam.
    Notify(hwnd, UserHeader::UM_COLUMN_HOVER, kRightButton, lParam);
    return 0;
}

LRESULT ButtonBlock::OnPaint(HWND hwnd, UINT, WPARAM, LPARAM)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client = {};
    GetClientRect(hwnd, &client);
    // The extra byte holds the terminating null and keeps the buffer from being empty when there
    // is no title.
    std::vector<char> title(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    const int length = GetWindowTextA(hwnd, title.data(), static_cast<int>(title.size()));
    const HGDIOBJ old = font_ != nullptr ? SelectObject(dc, font_) : nullptr;
    DrawContent(dc, client, title.data(), length);
    if (old != nullptr) SelectObject(dc, old);
    DrawBevel(dc, client, GetCapture() == hwnd);
    EndPaint(hwnd, &paint);
    return 0;
}

// With an icon and a title the icon stands at the left and the title beside it, or centred
// across the block when there is room for it twice over; a title alone is centred when it
// fits; an icon alone fills the block's height.
void ButtonBlock::DrawContent(HDC dc, const RECT& client, const char* title, int length) const
{
    const int side = client.bottom;
    SetBkMode(dc, TRANSPARENT);
    if (hasTitle_ && icon_ != nullptr) {
        DrawIconEx(dc, 2, 2, icon_, side - 4, side - 4, 0, nullptr, DI_NORMAL);
        RECT area = client;
        area.left = side + 1;
        SIZE size = {};
        GetTextExtentPoint32A(dc, title, length, &size);
        // In a block 200 wide and 20 high the area beside the icon is 179 wide: a title of 100
        // leaves 39 on either side, more than 20, and is centred across the block; one of 140
        // leaves 19 and starts beside the icon.
        const bool across = (area.right - area.left - size.cx) / 2 > side;
        RECT box = across ? client : area;
        DrawTextA(dc, title, length, &box, kTitleFormat | (across ? DT_CENTER : 0));
        return;
    }
    if (hasTitle_) {
        SIZE size = {};
        GetTextExtentPoint32A(dc, title, length, &size);
        RECT box = client;
        DrawTextA(dc, title, length, &box,
                  kTitleFormat | (size.cx <= client.right ? DT_CENTER : 0));
        return;
    }
    if (icon_ != nullptr) DrawIconEx(dc, 0, 0, icon_, side, side, 0, nullptr, DI_NORMAL);
}
