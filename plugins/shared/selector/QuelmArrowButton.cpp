/*
 * Passes a button's right click up two parents, past the pane, to the selector.
 */
#include "plugins/shared/selector/QuelmArrowButton.h"

void SendRightClick(HWND button, WPARAM wParam)
{
    HWND selector = GetParent(GetParent(button));
    POINT at = {};
    // GetCursorPos gives screen co-ordinates, hence the conversion below.
    GetCursorPos(&at);
    ScreenToClient(selector, &at);
    SendMessageA(selector, WM_RBUTTONDOWN, wParam, MAKELPARAM(at.x, at.y));
}

LRESULT QuelmArrowButton::OnRButtonDown(HWND hwnd, UINT, WPARAM, LPARAM)
{
    SendRightClick(hwnd, 0);
    return 1;
}
