#pragma once

#include <windows.h>

// Holds the host's timers while a dialog's context lives: UM_TIMERS_ENABLE to the host's main
// window, 0 (hold) when made and 1 (resume) when gone. A null host holds nothing.
class HostTimerHold {
public:
    explicit HostTimerHold(HWND host);
    ~HostTimerHold();
    HostTimerHold(const HostTimerHold&) = delete;
    HostTimerHold& operator=(const HostTimerHold&) = delete;
    // Resumes the timers now (a dialog that lets them run before it ends).
    void Resume() const;

private:
    HWND host_;
};
