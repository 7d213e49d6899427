#pragma once
// What the message dialogs share: the list of the twelve deadline choices, the urgent and secret
// marks and the time of a write.

#include <windows.h>

#include <cstdint>
#include <string>

class HostQuerySender;
class MessageRecord;

namespace DialogParts {

// Runs the dialog template modally with the context as its parameter.
INT_PTR Run(HINSTANCE module, int templateId, HWND parent, DLGPROC procedure, void* context);
// A user's line in a recipient box: his section's name, a blank and his name.
std::string UserLine(HostQuerySender& sender, int32_t user);

// Fills the combo box with the twelve choices (each string at most 39 bytes) and selects
// index (none outside 0..11).
void FillChoices(HWND dialog, int comboId, HINSTANCE module, int index);
// Takes the dialog's urgent and secret boxes into the record's urgent mark and kind.
void ReadMarks(HWND dialog, MessageRecord* record);
// Takes the text box into the record's text, and the marks as ReadMarks does; false, with the
// focus put on the text box and the record left as it was, when the text is empty.
bool ReadWritten(HWND dialog, MessageRecord* record);
// Seconds since 1970, as the records keep them.
int32_t Now();
// The system's millisecond tick as a non-negative 32-bit value.
int32_t Tick();

}  // namespace DialogParts
