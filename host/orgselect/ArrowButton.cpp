#include "host/orgselect/ArrowButton.h"

#include "foundation/PaintScope.h"
#include "host/orgselect/SelectorDrawing.h"

int ArrowButton::Create(HWND parent, int x, int y, int width, int height, int command,
                        HBITMAP pressed, HBITMAP normal)
{
    pressed_ = pressed;
    normal_ = normal;
    item_.command = command;
    item_.id = -1;
    return WindowObject::Create("ArrowButton", "", WS_CHILD | WS_VISIBLE, x, y, width, height,
                                parent, nullptr, instance_, nullptr, nullptr, 1);
}

LRESULT ArrowButton::OnLButtonDown(HWND hwnd, UINT, WPARAM, LPARAM)
{
    SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

// The right and bottom edge pixels still count as a click.
LRESULT ArrowButton::OnLButtonUp(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    if (item_.id != -1 && GetCapture() == hwnd) {
        RECT client;
        GetClientRect(hwnd, &client);
        const int x = static_cast<short>(LOWORD(lParam));
        const int y = static_cast<short>(HIWORD(lParam));
        if (x >= client.left && x <= client.right && y >= client.top && y <= client.bottom) {
            SendMessageA(GetParent(GetParent(hwnd)), WM_COMMAND, static_cast<WPARAM>(item_.command),
                         reinterpret_cast<LPARAM>(&item_));
        }
        ReleaseCapture();
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

// Losing the capture only repaints: the button-up finds the capture gone.
LRESULT ArrowButton::OnCaptureChanged(HWND hwnd, UINT, WPARAM, LPARAM)
{
    SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
    return 0;
}

LRESULT ArrowButton::OnPaint(HWND hwnd, UINT, WPARAM, LPARAM)
{
    if (item_.id == -1) {
        PaintScope scope(hwnd, FALSE);
        return 0;
    }
    PaintScope scope(hwnd, TRUE);
    const int captured = GetCapture() == hwnd ? 1 : 0;
    HBITMAP bitmap = captured ? pressed_ : normal_;
    RECT client;
    GetClientRect(hwnd, &client);
    // A missing bitmap is replaced by the 16 x 16 resource for this paint: in the user
    // selector always the closed door, in the section picker the open one while pressed.
    const SIZE size = bitmap != nullptr ? SelectorBitmapSize(bitmap) : SIZE{16, 16};
    const int x = size.cx < client.right ? (client.right - size.cx) / 2 : 0;
    const int y = size.cy < client.bottom ? (client.bottom - size.cy) / 2 : 0;
    const int fallback = form_ == SelectorForm::kSectionPicker && captured
                             ? SelectorBitmap::kArrowPressed
                             : SelectorBitmap::kArrow;
    DrawSelectorBitmap(scope.GetDC(), instance_, bitmap, fallback, x, y, size.cx, size.cy);
    DrawFrame3d(scope.GetDC(), client, captured);
    return 0;
}
