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

class HostQuerySender;

namespace DialogParts {

// Runs the dialog template modally with the context as its parameter.
INT_PTR Run(HINSTANCE module, int templateId, HWND parent, DLGPROC procedure, void* context);
// The context a dialog was run with, kept from its WM_INITDIALOG on; null before.
template <class Context>
Context* ContextOf(HWND dialog, UINT message, LPARAM lParam)
{
    if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    return reinterpret_cast<Context*>(GetWindowLongPtrA(dialog, DWLP_USER));
}
// A user's line in a recipient box: his section's name, a blank and his name.
std::string UserLine(HostQuerySender& sender, int32_t user);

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
