/*
 * Turns the mouse, timer and capture events of a small button into calls on ButtonRepeat and
 * carries out the actions it answers with. Handlers tell it whether the cursor is inside and,
 * where needed, whether the button holds the capture; Apply then sets the timer, the capture and
 * the repaint, and sends the command. The pressed look is not stored: OnPaint derives it from the
 * capture.
 */
#include "plugins/schedule/window/IconButton.h"

#include "foundation/GdiOwners.h"
#include "plugins/schedule/window/Bevel.h"

#include <windowsx.h>

int IconButton::Create(int x, int y, int width, int height, HWND parent, HINSTANCE instance)
{
    return CreateChild("DWndButton", 0, LoadCursor(nullptr, IDC_ARROW),
                       static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)), instance, parent,
                       {x, y, x + width, y + height});
}

void IconButton::SetText(const char* text)
{
    // The flag is kept apart from the string, so an empty text still counts as set and hides an
    // icon or bitmap.
    hasText_ = text != nullptr;
    text_ = hasText_ ? text : "";
}

bool IconButton::IsInside(HWND hwnd, POINT point)
{
    RECT client = {};
    GetClientRect(hwnd, &client);
    return PtInRect(&client, point) != FALSE;
}

// Zero leaves the timer or the capture alone, and a negative pressed asks for no repaint. The
// command goes last because SendMessage runs the parent's handler before it returns, and by then
// the timer and capture are settled.
void IconButton::Apply(HWND hwnd, const ButtonRepeat::Actions& actions)
{
    if (actions.timer < 0) KillTimer(hwnd, kRepeatTimer);
    if (actions.timer > 0) SetTimer(hwnd, kRepeatTimer, static_cast<UINT>(actions.timer), nullptr);
    if (actions.capture > 0) SetCapture(hwnd);
    if (actions.pressed >= 0) InvalidateRect(hwnd, nullptr, TRUE);
    if (actions.capture < 0 && GetCapture() == hwnd) ReleaseCapture();
    if (actions.command)
        SendMessageA(GetParent(hwnd), WM_COMMAND, static_cast<WPARAM>(command_), 0);
}

LRESULT IconButton::OnLButtonDown(HWND hwnd, UINT, WPARAM, LPARAM)
{
    Apply(hwnd, repeat_.Press());
    return 0;
}

LRESULT IconButton::OnLButtonUp(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    Apply(hwnd, repeat_.Release(IsInside(hwnd, point), GetCapture() == hwnd));
    return 0;
}

LRESULT IconButton::OnMouseMove(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    Apply(hwnd, repeat_.Move(IsInside(hwnd, point), GetCapture() == hwnd));
    return 0;
}

LRESULT IconButton::OnTimer(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    if (wParam != kRepeatTimer) return 0;
    POINT cursor = {};
    // WM_TIMER carries no cursor position, so it is asked for and converted from screen
    // coordinates.
    GetCursorPos(&cursor);
    ScreenToClient(hwnd, &cursor);
    Apply(hwnd, repeat_.Tick(IsInside(hwnd, cursor)));
    return 0;
}

LRESULT IconButton::OnCaptureChanged(HWND hwnd, UINT, WPARAM, LPARAM)
{
    // Losing the capture changes the bevel, which is drawn from it.
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT IconButton::OnPaint(HWND hwnd, UINT, WPARAM, LPARAM)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client = {};
    GetClientRect(hwnd, &client);
    DrawContent(dc, client);
    // An inert button keeps its raised look.
    DrawBevel(dc, client, command_ != -1 && GetCapture() == hwnd);
    EndPaint(hwnd, &paint);
    return 0;
}

void IconButton::DrawContent(HDC dc, const RECT& client) const
{
    if (hasText_) {
        RECT box = client;
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_CENTER;
        HGDIOBJ old = font_ != nullptr ? SelectObject(dc, font_) : nullptr;
        if (font_ != nullptr) {
            SIZE size = {};
            GetTextExtentPoint32A(dc, text_.c_str(), static_cast<int>(text_.size()), &size);
            // A text too wide for the button starts at the left, so that its beginning stays
            // readable instead of both ends being cut.
            if (size.cx > client.right) format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        }
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, text_.c_str(), static_cast<int>(text_.size()), &box, format);
        if (old != nullptr) SelectObject(dc, old);
        return;
    }
    if (icon_ != nullptr) {
        // Sizes of 0 without DI_DEFAULTSIZE draw the icon at its own size; DI_IMAGE leaves out its
        // mask.
        DrawIconEx(dc, 0, 0, icon_, 0, 0, 0, nullptr, DI_IMAGE);
        return;
    }
    if (bitmap_ == nullptr) return;
    BITMAP info = {};
    if (!GetObjectA(bitmap_, sizeof info, &info)) return;
    const MemoryDC memory(dc);
    if (memory == nullptr) return;
    const SelectedObject picture(memory, bitmap_);
    // A bitmap 16 wide in a button 20 wide starts at 2; one larger than the button starts at 0 and
    // loses its right part.
    const int x = info.bmWidth < client.right ? (client.right - info.bmWidth) / 2 : 0;
    const int y = info.bmHeight < client.bottom ? (client.bottom - info.bmHeight) / 2 : 0;
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
}
