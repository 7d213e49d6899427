// Finding a program's dialog from the test's own process.
#pragma once

#include <windows.h>

// A dialog with the caption (null: any) that holds the control (0: any) and belongs to the
// process (0: any), once it shows; null when none shows within timeoutMs. A dialog can be found
// by its caption while it is still being made: controls not made yet are missed, and what is
// sent to it before its initialisation may be undone by it. A modal dialog shows once its
// initialisation is done.
inline HWND WaitForShownDialog(const char* caption, int control, DWORD process, DWORD timeoutMs)
{
    for (DWORD waited = 0;; waited += 50) {
        for (HWND dialog = FindWindowExA(nullptr, nullptr, "#32770", caption); dialog;
             dialog = FindWindowExA(nullptr, dialog, "#32770", caption)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(dialog, &owner);
            if ((process == 0 || owner == process) &&
                (control == 0 || GetDlgItem(dialog, control) != nullptr) && IsWindowVisible(dialog))
                return dialog;
        }
        if (waited >= timeoutMs) return nullptr;
        Sleep(50);
    }
}
