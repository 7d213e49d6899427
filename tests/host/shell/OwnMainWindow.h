#pragma once

#include "host/shell/MainWindow.h"

#include <windows.h>

inline BOOL CALLBACK MatchOwnMainWindow(HWND window, LPARAM result)
{
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, MainWindow::kClassName) != 0) return TRUE;
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
}

// The main window of the program's entry running on this thread. Other tests run programs
// with the same window class at the same time, so a search by class alone may find theirs.
inline HWND OwnMainWindow()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), MatchOwnMainWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The own main window once the logon is over: the modal logon dialog disables it until then.
inline HWND OwnLoggedOnMainWindow()
{
    const HWND window = OwnMainWindow();
    return window && IsWindowEnabled(window) ? window : nullptr;
}
