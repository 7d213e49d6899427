/*
 * Handles the press, release and painting of a row's arrow button, with the mouse capture as the
 * only record that the button is down. Press takes the capture, Paint draws the sunken look while
 * it lasts, and Release sends the command if the capture is still held.
 */
#include "plugins/shared/orgselect/ArrowButton.h"

#include "foundation/PaintScope.h"

namespace ArrowButtonAction {

LRESULT Press(HWND button)
{
    SetCapture(button);
    InvalidateRect(button, nullptr, TRUE);
    return 0;
}

LRESULT Release(HWND button, CommandItem& item, LPARAM point)
{
    return Release(button, item, point, item.command);
}

// The right and bottom edge pixels still count as a click.
LRESULT Release(HWND button, CommandItem& item, LPARAM point, int command)
{
    // Without the capture, nothing is sent: this is the path taken when the capture was lost and
    // the button gets a button-up only to repaint.
    if (item.id != -1 && GetCapture() == button) {
        RECT client;
        GetClientRect(button, &client);
        // The casts to short keep the sign: while captured, a point left of or above the button
        // has negative coordinates, which would otherwise read as large positive ones.
        const int x = static_cast<short>(LOWORD(point));
        const int y = static_cast<short>(HIWORD(point));
        if (x >= client.left && x <= client.right && y >= client.top && y <= client.bottom) {
            SendMessageA(GetParent(GetParent(button)), WM_COMMAND, static_cast<WPARAM>(command),
                         reinterpret_cast<LPARAM>(&item));
        }
        ReleaseCapture();
    }
    InvalidateRect(button, nullptr, TRUE);
    return 0;
}

void Paint(HWND button, HINSTANCE instance, SelectorForm form, const SelectorPictures& ids,
           const PaneBitmaps* pane, HBITMAP pressed, HBITMAP normal, const CommandItem& item)
{
    if (item.id == -1) {
        PaintScope scope(button, FALSE);
        return;
    }
    PaintScope scope(button, TRUE);
    const int captured = GetCapture() == button ? 1 : 0;
    HBITMAP bitmap = captured ? pressed : normal;
    RECT client;
    GetClientRect(button, &client);
    const SIZE size = bitmap != nullptr ? SelectorBitmapSize(bitmap) : SIZE{16, 16};
    // A 16 pixel picture in a 20 pixel client starts at (20 - 16) / 2 = 2; one that does not fit
    // starts at 0.
    const int x = size.cx < client.right ? (client.right - size.cx) / 2 : 0;
    const int y = size.cy < client.bottom ? (client.bottom - size.cy) / 2 : 0;
    const int fallback =
        form != SelectorForm::kUserSelector && captured ? ids.arrowPressed : ids.arrow;
    DrawSelectorBitmap(scope.GetDC(), instance, pane, bitmap, fallback, x, y, size.cx, size.cy);
    DrawButtonFrame(scope.GetDC(), client, captured);
}

}  // namespace ArrowButtonAction
