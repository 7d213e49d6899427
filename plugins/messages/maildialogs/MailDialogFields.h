#pragma once
// What the mail dialogs share: the texts put into their edits cut to the limit without
// splitting a character, and attachments moved between a record and the list.

#include <windows.h>

#include <cstdint>
#include <string>

class AttachmentList;
class MessageRecord;

namespace MailDialogFields {

// Puts text into the edit cut to 30000 bytes; true when it was cut.
bool SetLimitedText(HWND dialog, int id, std::string text);
// The view dialogs' cut, ending the shown text with the module's mark of a cut text.
void SetViewText(HWND dialog, int id, HINSTANCE module, std::string text);
// The focus and the caret at position in the edit.
void FocusAt(HWND dialog, int id, size_t position);
// Copies of the message part's (answerPart false) or the answer part's attachments into the
// list.
void CopyIntoList(const MessageRecord& record, bool answerPart, AttachmentList& list);
// Every entry of the list added to that part of the record, in list order; 1, or 0 when one
// could not be made.
int AddFromList(const AttachmentList& list, bool answerPart, MessageRecord* record);
// The time now as the records keep it.
int32_t Now();

// Runs the module's dialog template modally for context: 1 or 2 as the dialog ended, 0 when
// it could not be made.
int RunDialog(HINSTANCE module, int templateId, HWND owner, DLGPROC proc, void* context);

}  // namespace MailDialogFields
