#pragma once

#include <windows.h>

// The context object a dialog was run with (DialogBoxParamA's parameter), kept in the dialog's
// DWLP_USER from its WM_INITDIALOG on; null before.
template <class Context>
Context* DialogContextOf(HWND dialog, UINT message, LPARAM lParam)
{
    if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    return reinterpret_cast<Context*>(GetWindowLongPtrA(dialog, DWLP_USER));
}
