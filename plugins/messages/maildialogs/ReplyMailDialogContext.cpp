/*
 * Runs the dialog that answers a mail with one of two buttons, good or bad. OnInit fills in the
 * sender's address, the prefixed subject and the signature. OnAnswer checks the address and
 * subject, completes the body with the button's fixed text where the user wrote none, and stores
 * it all in the record's answer part. A failed check leaves the dialog open for another try;
 * success and cancelling both end through Finish.
 */
#include "plugins/messages/maildialogs/ReplyMailDialogContext.h"

#include <commctrl.h>

#include <vector>

#include "foundation/DialogContextOf.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/messages/model/MailboxText.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/mailforms/ListedAddresses.h"
#include "plugins/messages/maildialogs/MailDialogFields.h"
#include "plugins/shared/dialogs/DialogItemText.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "plugins/messages/window/NoticeContext.h"
#include "plugins/messages/window/QuelmResources.h"
#include "plugins/shared/dialogs/DialogCenterer.h"

using namespace MailDialogFields;

ReplyMailDialogContext::ReplyMailDialogContext(HINSTANCE module, HWND owner, HWND centre,
                                               MessageRecord& record, const std::string& goodText,
                                               const std::string& badText, const std::string& sign)
    : timers_(owner),
      module_(module),
      owner_(owner),
      centre_(centre),
      record_(record),
      goodText_(goodText),
      badText_(badText),
      sign_(sign)
{
}

ReplyMailDialogContext::~ReplyMailDialogContext() = default;

int ReplyMailDialogContext::Run()
{
    return RunDialog(module_, IDD_MAIL_REPLY, owner_, Proc, this);
}

INT_PTR CALLBACK ReplyMailDialogContext::Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* context = DialogContextOf<ReplyMailDialogContext>(dialog, msg, lParam);
    if (context == nullptr) return FALSE;
    if (msg == WM_INITDIALOG) {
        context->OnInit(dialog);
        return FALSE;
    }
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    // The button pressed is itself the answer, so its id goes along. IDOK has no case here and
    // does not answer.
    case IDC_MAIL_REPLY_GOOD:
    case IDC_MAIL_REPLY_BAD: context->OnAnswer(dialog, LOWORD(wParam)); break;
    case IDC_MAIL_BODY:
        // Tabbing in would select the signature, and the first key typed would replace it.
        if (HIWORD(wParam) == EN_SETFOCUS)
            SendDlgItemMessageA(dialog, IDC_MAIL_BODY, EM_SETSEL, 0, 0);
        break;
    case IDCANCEL: context->Finish(dialog, 2); break;
    default: break;
    }
    return TRUE;
}

void ReplyMailDialogContext::OnInit(HWND dialog)
{
    DialogCenterer::CenterInWorkArea(dialog, centre_ != nullptr ? centre_ : owner_);
    attachments_.Attach(dialog, IDC_MAIL_ATTACHMENTS, IDC_MAIL_BODY, 1);
    attachments_.AttachForwarder(dialog, IDC_MAIL_BODY, IDC_MAIL_ATTACHMENTS, 1);
    NoticeContext notices(module_, dialog);
    // The answer goes to the sender's address, without the name the list shows him by.
    SetLimitedText(dialog, IDC_MAIL_TO, MailboxText::Address(record_.GetSenderName()));
    const char* subject = record_.GetSubject();
    // Only a cut subject is reported; the results for the address and the signature are not looked
    // at.
    const bool cut = SetLimitedText(
        dialog, IDC_MAIL_SUBJECT,
        notices.LoadText(IDS_MAIL_REPLY_PREFIX) + (subject != nullptr ? subject : ""));
    SetLimitedText(dialog, IDC_MAIL_BODY, sign_);
    // LoadIconA gives shared icons, so nothing has to destroy them when the dialog closes.
    const struct {
        int button;
        int icon;
    } icons[] = {{IDC_MAIL_REPLY_BAD, IDI_QUELM_BUTTON_NO},
                 {IDC_MAIL_REPLY_GOOD, IDI_QUELM_BUTTON_YES}};
    for (const auto& icon : icons) {
        SendDlgItemMessageA(
            dialog, icon.button, BM_SETIMAGE, IMAGE_ICON,
            reinterpret_cast<LPARAM>(LoadIconA(module_, MAKEINTRESOURCEA(icon.icon))));
    }
    if (cut) notices.ShowReplySubjectCut();
    // Proc returns FALSE for WM_INITDIALOG, so this focus stays.
    SetFocus(GetDlgItem(dialog, IDC_MAIL_SUBJECT));
}

void ReplyMailDialogContext::OnAnswer(HWND dialog, int button)
{
    NoticeContext notices(module_, dialog);
    // An earlier try may have added its address and then stopped at the subject question; without
    // clearing, the next try would add it again.
    record_.ClearAddressLists();
    const std::string to = DialogItemText(dialog, IDC_MAIL_TO);
    // An empty address field is accepted: the answer is then stored with no listed address.
    if (!to.empty()) {
        std::vector<ListedAddress> addresses;
        const MailAddressCheck check =
            ParseAddressList(to.data(), to.size(), ListedAddress::kTo, &addresses);
        if (!check.Valid()) {
            notices.ShowBadAddress();
            FocusAt(dialog, IDC_MAIL_TO, check.position);
            return;
        }
        if (AddListedAddresses(addresses, true, &record_) != 1) return;
    }
    const std::string subject = DialogItemText(dialog, IDC_MAIL_SUBJECT);
    if (subject.empty() && notices.AskNoSubject() != IDYES) {
        FocusAt(dialog, IDC_MAIL_SUBJECT, 0);
        return;
    }
    const std::string& fixed = button == IDC_MAIL_REPLY_GOOD ? goodText_ : badText_;
    const std::string body = DialogItemText(dialog, IDC_MAIL_BODY);
    std::string text = body;
    // The fixed text is used only when the user added nothing. With the fixed text "Yes" and the
    // signature "-- A", an empty body becomes "Yes", an untouched "-- A" becomes "Yes", a line
    // break and "-- A", and "Thanks" stays as typed. An empty signature falls under the first
    // case, so no stray line break follows.
    if (body.empty()) {
        text = fixed;
    } else if (body == sign_) {
        text = fixed + "\r\n" + sign_;
    }
    // The list holds the complete set for this answer, so whatever the part held before goes
    // first.
    record_.ClearReplyAttachments();
    // The chain stops at the first step that fails. Files added up to then are cleared again,
    // while the list keeps its entries, so the same button can be pressed once more.
    if (!record_.SetReplyTime(TimeValue(Now())) ||
        !record_.SetAnswer(button == IDC_MAIL_REPLY_GOOD ? 1 : 0) ||
        !record_.SetReplySubject(subject.c_str()) || !record_.SetReplyText(text.c_str()) ||
        AddFromList(attachments_, true, &record_) != 1) {
        record_.ClearReplyAttachments();
        return;
    }
    Finish(dialog, 1);
}

void ReplyMailDialogContext::Finish(HWND dialog, int result)
{
    // Both controls get their procedures back before EndDialog, while their windows still exist.
    attachments_.DetachForwarder();
    attachments_.Detach();
    EndDialog(dialog, result);
}
