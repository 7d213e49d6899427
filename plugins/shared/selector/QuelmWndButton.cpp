#include "plugins/shared/selector/QuelmWndButton.h"

#include "plugins/shared/selector/RecipientTreeModel.h"

int QuelmWndButton::IsOver(HWND hwnd, LPARAM point)
{
    RECT client;
    GetClientRect(hwnd, &client);
    const int x = static_cast<short>(LOWORD(point));
    const int y = static_cast<short>(HIWORD(point));
    return x >= 0 && x <= client.right && y >= 0 && y <= client.bottom ? 1 : 0;
}

void QuelmWndButton::Show(HWND hwnd, int pressed)
{
    if (item_.pressed != pressed) {
        item_.pressed = pressed;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

LRESULT QuelmWndButton::OnLButtonDown(HWND hwnd, UINT, WPARAM, LPARAM)
{
    SetCapture(hwnd);
    pressing_ = 1;
    saved_ = item_.pressed;
    item_.pressed = saved_ ? 0 : 1;
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT QuelmWndButton::OnMouseMove(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    if (GetCapture() != hwnd) {
        return 0;
    }
    const int toggled = saved_ ? 0 : 1;
    Show(hwnd, IsOver(hwnd, lParam) ? toggled : saved_);
    return 0;
}

LRESULT QuelmWndButton::OnLButtonUp(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    const int captured = GetCapture() == hwnd ? 1 : 0;
    pressing_ = 0;
    if (captured && item_.id != -1 && IsOver(hwnd, lParam)) {
        const int32_t id = item_.id;
        if (id == RecipientTreeModel::kRootOpen || id == RecipientTreeModel::kRootClosed) {
            item_.pressed = 0;
            InvalidateRect(hwnd, nullptr, TRUE);
            WndButtonAction::SendClick(hwnd, item_);
            // The selector re-binds the root row to the state it switched to; a row nobody
            // re-bound switches itself.
            if (item_.id == id) {
                item_.id = -id;
            }
        } else {
            item_.pressed = saved_;
            WndButtonAction::SendClick(hwnd, item_);
            item_.pressed = saved_ ? 0 : 1;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
    } else if (captured) {
        // Released outside: the row keeps its old state and nothing is sent.
        Show(hwnd, saved_);
    }
    if (captured) {
        ReleaseCapture();
    }
    return 0;
}

// A press that loses the capture (a window taking the mouse) ends without a click.
LRESULT QuelmWndButton::OnCaptureChanged(HWND hwnd, UINT, WPARAM, LPARAM)
{
    if (pressing_) {
        pressing_ = 0;
        Show(hwnd, saved_);
    }
    return 0;
}
