/*
 * Shows one part of a mail and, on OK, writes the attachments left in the list back to that part.
 * Run picks the template by whether the part has attachments, and withList_ remembers the choice
 * for every later use of the list. OnInit fills the fields and the list with copies; OnOk replaces
 * the record's attachments with the list's, while cancelling goes straight to Finish and changes
 * nothing.
 */
#include "plugins/messages/maildialogs/MailViewContext.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "foundation/DialogContextOf.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/maildialogs/MailDialogFields.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "plugins/shared/dialogs/DialogCenterer.h"

using namespace MailDialogFields;

namespace {

std::string AddressListText(const MessageRecord& record, int list)
{
    // The first call has no buffer and only asks for the length; the second writes the text. With
    // 12 needed the buffer has 13 bytes, and the spare zero ends the string.
    const int needed = record.FormatAddressList(1, list, nullptr, 0);
    if (needed <= 0) return std::string();
    std::vector<char> buffer(static_cast<size_t>(needed) + 1, '\0');
    record.FormatAddressList(1, list, buffer.data(), static_cast<int>(buffer.size()));
    return buffer.data();
}

}  // namespace

MailViewContext::MailViewContext(HINSTANCE module, HWND owner, HWND centre, MessageRecord& record,
                                 int mode)
    : timers_(owner), module_(module), owner_(owner), centre_(centre), record_(record), mode_(mode)
{
}

MailViewContext::~MailViewContext() = default;

int MailViewContext::AttachmentCount() const
{
    return AnswerPart() ? record_.GetReplyAttachmentCount() : record_.GetAttachmentCount();
}

int MailViewContext::Run()
{
    // Fixed here for the dialog's whole life: the template without attachments has no list
    // control. It stays 1 when the user deletes the last entry, so OK still empties the record's
    // part.
    withList_ = AttachmentCount() > 0 ? 1 : 0;
    return RunDialog(module_, withList_ ? IDD_MAIL_VIEW_ATTACHED : IDD_MAIL_VIEW, owner_, Proc,
                     this);
}

INT_PTR CALLBACK MailViewContext::Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* context = DialogContextOf<MailViewContext>(dialog, msg, lParam);
    if (context == nullptr) return FALSE;
    if (msg == WM_INITDIALOG) {
        context->OnInit(dialog);
        return FALSE;
    }
    if (msg != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == IDOK) context->OnOk(dialog);
    if (LOWORD(wParam) == IDCANCEL) context->Finish(dialog, 2);
    return TRUE;
}

void MailViewContext::OnInit(HWND dialog)
{
    DialogCenterer::CenterInWorkArea(dialog, centre_ != nullptr ? centre_ : owner_);
    // The last argument is 0, so files dropped on a mail being viewed are not taken.
    if (withList_) attachments_.Attach(dialog, IDC_MAIL_ATTACHMENTS, IDC_MAIL_BODY, 0);
    std::string to, cc;
    if (!AnswerPart()) {
        to = AddressListText(record_, 0);
        cc = AddressListText(record_, 1);
    }
    // An answer part has no lists read for it, so it gets here with both texts empty and shows the
    // sender's name. A message part does so only when neither list gave any text. The name goes
    // into Cc when the validity is 1, otherwise into To.
    if (to.empty() && cc.empty()) {
        const char* name = AnswerPart() ? record_.GetSenderName() : record_.GetReceiverName();
        (record_.GetValidity() == 1 ? cc : to) = name != nullptr ? name : "";
    }
    SetViewText(dialog, IDC_MAIL_TO, module_, to);
    SetViewText(dialog, IDC_MAIL_CC, module_, cc);
    const char* subject = AnswerPart() ? record_.GetReplySubject() : record_.GetSubject();
    const char* text = AnswerPart() ? record_.GetReplyText() : record_.GetText();
    SetViewText(dialog, IDC_MAIL_SUBJECT, module_, subject != nullptr ? subject : "");
    SetViewText(dialog, IDC_MAIL_BODY, module_, text != nullptr ? text : "");
    if (withList_) {
        // Copies: the record keeps its attachments until OK gives it the list's.
        CopyIntoList(record_, AnswerPart(), attachments_);
        attachments_.SelectLast();
    }
}

void MailViewContext::OnOk(HWND dialog)
{
    // Enter in the list arrives as IDOK and opens the entry instead of closing the dialog. A click
    // on the OK button has moved the focus to the button, so it goes on below.
    if (withList_ && GetFocus() == attachments_.ListWindow()) {
        attachments_.OpenSelected();
        return;
    }
    if (withList_) {
        // Only the part on view is emptied, and before the list is added; otherwise the remaining
        // attachments would stand in the record twice.
        if (AnswerPart()) {
            record_.ClearReplyAttachments();
        } else {
            record_.ClearAttachments();
        }
        AddFromList(attachments_, AnswerPart(), &record_);
    }
    Finish(dialog, 1);
}

void MailViewContext::Finish(HWND dialog, int result)
{
    // The list's procedure is restored while its window still exists, and only if it was attached.
    if (withList_) attachments_.Detach();
    EndDialog(dialog, result);
}
