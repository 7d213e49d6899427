#pragma once
// What the message dialogs share: the hold of the host's timers while a dialog's context
// lives, the list of the twelve deadline choices, an edit's text and the time of a write.

#include <windows.h>

#include <cstdint>
#include <string>

// Sends UM_TIMERS_ENABLE to the host's main window: 0 (hold) when made, 1 (resume) when gone.
class HostTimerHold {
public:
    explicit HostTimerHold(HWND host);
    ~HostTimerHold();
    HostTimerHold(const HostTimerHold&) = delete;
    HostTimerHold& operator=(const HostTimerHold&) = delete;
    // Resumes the timers now (the answer dialog does so from its buttons too).
    void Resume() const;

private:
    HWND host_;
};

namespace DialogParts {

// Fills the combo box with the twelve choices (each string at most 39 bytes) and selects
// index (none outside 0..11).
void FillChoices(HWND dialog, int comboId, HINSTANCE module, int index);
// The edit's whole text.
std::string ReadText(HWND dialog, int editId);
// Seconds since 1970, as the records keep them.
int32_t Now();
// The system's millisecond tick as a non-negative 32-bit value.
int32_t Tick();

}  // namespace DialogParts
