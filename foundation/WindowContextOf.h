#pragma once

#include <windows.h>

// The context object a window was created with (CreateWindowExA's parameter), kept in the
// window's GWLP_USERDATA from its keptAt message (WM_NCCREATE or WM_CREATE) on; null before,
// and after the object let go.
template <class Context>
Context* WindowContextOf(HWND window, UINT message, LPARAM lParam, UINT keptAt = WM_NCCREATE)
{
    if (message == keptAt) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<Context*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}
