#pragma once

#include <windows.h>

// Shows the hourglass for the lifetime of the scope, and then the cursor before it.
class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;  // the cursor shown before the hourglass, given back at the end
};
