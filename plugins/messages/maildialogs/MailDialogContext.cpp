/*
 * Runs the compose dialog modally: Run creates the address book, then RunDialog passes this object
 * to Proc, which hands messages on to OnInit, OnCommand and OnAddressText. The To and Cc fields
 * and the book are tied by focus: a field that gains it switches the book on, and a click there
 * comes back as UM_ADDRESS_TEXT and is appended to the field still focused. OnSend reads the
 * controls back, fills the record and ends through Finish, as cancelling does. A send attempt
 * starts addresses_ afresh, and an abandoned one leaves it empty.
 */
#include "plugins/messages/maildialogs/MailDialogContext.h"

#include <commctrl.h>

#include "foundation/DialogContextOf.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/maildialogs/MailDialogFields.h"
#include "plugins/shared/dialogs/DialogItemText.h"
#include "plugins/messages/maildialogs/MailDialogMessages.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "plugins/messages/window/NoticeContext.h"
#include "plugins/shared/dialogs/DialogCenterer.h"

using namespace MailDialogFields;

namespace {

// Posted to itself when an address field lost the focus: where the focus went is known then.
const UINT kFocusSettled = WM_APP + 1;

}  // namespace

// Members are built in the order the header declares them, not the order listed here. timers_
// comes first, so the hold begins before the rest is made and ends last; bookSender_ must stand
// before book_, which takes it. record_ is a reference, so the caller's record has to outlive the
// context.
MailDialogContext::MailDialogContext(HINSTANCE module, HWND owner, HWND centre, int userId,
                                     int bookView, MessageRecord& record,
                                     const std::string& initialBody, int mode)
    : timers_(owner),
      module_(module),
      owner_(owner),
      centre_(centre),
      userId_(userId),
      record_(record),
      initialBody_(initialBody),
      mode_(mode),
      bookView_(bookView),
      bookSender_(owner),
      book_(bookSender_)
{
}

MailDialogContext::~MailDialogContext() = default;

int MailDialogContext::Run()
{
    // The book has to exist before the dialog does, because OnInit binds it to the control.
    if (book_.Create(owner_, module_, userId_, bookView_, 2) != 1) return 0;
    return RunDialog(module_, IDD_MAIL_COMPOSE, owner_, Proc, this);
}

INT_PTR CALLBACK MailDialogContext::Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Windows sends some messages, WM_SETFONT among them, before WM_INITDIALOG brings the context
    // in lParam. Without a context they are left to the default handling.
    auto* context = DialogContextOf<MailDialogContext>(dialog, msg, lParam);
    if (context == nullptr) return FALSE;
    if (msg == WM_INITDIALOG) {
        context->OnInit(dialog);
        // FALSE keeps the focus OnInit has set; TRUE would let Windows give it to the first
        // control.
        return FALSE;
    }
    switch (msg) {
    case WM_COMMAND: context->OnCommand(dialog, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case AddressOwnerMessage::UM_ADDRESS_TEXT:
        if (lParam != 0)
            context->OnAddressText(dialog,
                                   reinterpret_cast<const AddressTextBlock*>(lParam)->address);
        return TRUE;
    // Going from To to Cc posts this too, but by then the focused id is 1042, so the book stays
    // on. With the focus elsewhere, or in no window of this thread (id 0), it is switched off.
    case kFocusSettled: {
        const int focused = GetDlgCtrlID(GetFocus());
        if (focused != IDC_MAIL_TO && focused != IDC_MAIL_CC) context->EnableBook(dialog, 0);
        return TRUE;
    }
    default: return FALSE;
    }
}

void MailDialogContext::OnInit(HWND dialog)
{
    DialogCenterer::CenterInWorkArea(dialog, centre_ != nullptr ? centre_ : owner_);
    attachments_.Attach(dialog, IDC_MAIL_ATTACHMENTS, IDC_MAIL_BODY, 1);
    attachments_.AttachForwarder(dialog, IDC_MAIL_BODY, IDC_MAIL_ATTACHMENTS, 1);
    book_.BindToControl(dialog, IDC_MAIL_ADDRESS_BOOK);
    book_.SetOwner(dialog);
    book_.OnCreate(GetDlgItem(dialog, IDC_MAIL_ADDRESS_BOOK));
    EnableBook(dialog, 0);
    const std::string forward = NoticeContext(module_, dialog).LoadText(IDS_MAIL_FORWARD_PREFIX);
    bool cut = false;
    if (mode_ == kForwardMessage || mode_ == kForwardAnswer) {
        const bool answer = mode_ == kForwardAnswer;
        const char* text = answer ? record_.GetReplyText() : record_.GetText();
        const char* subject = answer ? record_.GetReplySubject() : record_.GetSubject();
        cut = SetLimitedText(dialog, IDC_MAIL_BODY, text != nullptr ? text : "");
        // The call stands left of the ||, so the subject is set even when the body was already
        // cut.
        cut = SetLimitedText(dialog, IDC_MAIL_SUBJECT,
                             forward + (subject != nullptr ? subject : "")) ||
              cut;
        // The list now holds the copies and OnSend adds attachments from it, so any left in the
        // record would be doubled. For a forwarded answer both parts are emptied, since the send
        // fills the message part. The record loses them here, whether or not the mail is sent.
        CopyIntoList(record_, answer, attachments_);
        record_.ClearAttachments();
        if (answer) record_.ClearReplyAttachments();
    } else {
        SetLimitedText(dialog, IDC_MAIL_BODY, initialBody_);
    }
    // This must follow EnableBook(dialog, 0): the field's EN_SETFOCUS switches the book on again.
    SetFocus(GetDlgItem(dialog, IDC_MAIL_TO));
    if (cut) NoticeContext(module_, dialog).ShowForwardCut();
}

void MailDialogContext::EnableBook(HWND dialog, int enabled)
{
    HWND control = GetDlgItem(dialog, IDC_MAIL_ADDRESS_BOOK);
    SendMessageA(control, AddressSelectMessage::UM_SELECTOR_ENABLE, 0, enabled);
    EnableWindow(control, enabled ? TRUE : FALSE);
}

void MailDialogContext::OnCommand(HWND dialog, int id, int code)
{
    switch (id) {
    case IDC_MAIL_TO:
    case IDC_MAIL_CC:
        if (code == EN_SETFOCUS) EnableBook(dialog, 1);
        if (code == EN_KILLFOCUS) PostMessageA(dialog, kFocusSettled, 0, 0);
        return;
    case IDC_MAIL_BODY:
        // Tabbing into an edit selects its whole text, and the first key typed would replace it;
        // this puts the caret at the start instead.
        if (code == EN_SETFOCUS) SendDlgItemMessageA(dialog, IDC_MAIL_BODY, EM_SETSEL, 0, 0);
        return;
    case IDOK:
        // Enter can arrive as IDOK. It opens an attachment when the list has the focus and
        // otherwise does nothing, so only the send button sends.
        if (GetFocus() == attachments_.ListWindow()) attachments_.OpenSelected();
        return;
    case IDC_MAIL_SEND: OnSend(dialog); return;
    case IDCANCEL: Finish(dialog, 2); return;
    default: return;
    }
}

void MailDialogContext::OnAddressText(HWND dialog, const char* address)
{
    HWND focused = GetFocus();
    const int id = GetDlgCtrlID(focused);
    if (id != IDC_MAIL_TO && id != IDC_MAIL_CC) return;
    // The closing semicolon readies the field for the next pick: "x;" and a click on y give
    // "x;y;".
    const std::string text = DialogItemText(dialog, id) + address + ";";
    SetLimitedText(dialog, id, text);
    // Setting the text moves the caret to the start, so it is put back at the end for further
    // typing.
    const LRESULT length = GetWindowTextLengthA(focused);
    SendMessageA(focused, EM_SETSEL, static_cast<WPARAM>(length), length);
}

// 1 when the field is empty or holds valid addresses; else the notice, the caret at the fault.
int MailDialogContext::CheckField(HWND dialog, int id, int kind)
{
    const std::string text = DialogItemText(dialog, id);
    if (text.empty()) return 1;
    const MailAddressCheck check = ParseAddressList(text.data(), text.size(), kind, &addresses_);
    if (check.Valid()) return 1;
    NoticeContext(module_, dialog).ShowBadAddress();
    FocusAt(dialog, id, check.position);
    return 0;
}

void MailDialogContext::OnSend(HWND dialog)
{
    record_.ClearAddressLists();
    addresses_.clear();
    if (CheckField(dialog, IDC_MAIL_TO, ListedAddress::kTo) != 1 ||
        CheckField(dialog, IDC_MAIL_CC, ListedAddress::kCc) != 1) {
        addresses_.clear();
        return;
    }
    NoticeContext notices(module_, dialog);
    // An empty field passes CheckField, so a mail with both fields empty is caught only here.
    if (addresses_.empty()) {
        notices.ShowBadAddress();
        FocusAt(dialog, IDC_MAIL_TO, 0);
        return;
    }
    const std::string subject = DialogItemText(dialog, IDC_MAIL_SUBJECT);
    if (subject.empty() && notices.AskNoSubject() != IDYES) {
        addresses_.clear();
        FocusAt(dialog, IDC_MAIL_SUBJECT, 0);
        return;
    }
    const std::string body = DialogItemText(dialog, IDC_MAIL_BODY);
    if (body.empty() && notices.AskNoBody() != IDYES) {
        addresses_.clear();
        FocusAt(dialog, IDC_MAIL_BODY, 0);
        return;
    }
    // Taken once, so the write time and a newly set sent time are the same.
    const TimeValue now(Now());
    if (!record_.SetSubject(subject.c_str()) || !record_.SetText(body.c_str()) ||
        AddListedAddresses(addresses_, false, &record_) != 1 ||
        !record_.SetKind(MessageRecord::kKindSecret) || !record_.SetWriteTime(now) ||
        AddFromList(attachments_, false, &record_) != 1) {
        // Memory ran out: nothing is sent, the dialog stays with what was typed.
        record_.ClearAddressLists();
        record_.ClearAttachments();
        addresses_.clear();
        return;
    }
    // A sent time already in the record is kept, together with its tick.
    if (record_.GetSentTime().GetValue() == 0) {
        record_.SetSentTime(now);
        // The tick count is unsigned and passes the int32_t range after about 24.9 days of uptime.
        // Dropping the top bit keeps the value non-negative: 0x80000005 becomes 5.
        record_.SetSendTick(static_cast<int32_t>(GetTickCount() & 0x7FFFFFFF));
    }
    Finish(dialog, 1);
}

void MailDialogContext::Finish(HWND dialog, int result)
{
    // The controls must still exist for their procedures to be restored, so both detach before
    // EndDialog. The forwarder goes first because it posts to the list.
    attachments_.DetachForwarder();
    attachments_.Detach();
    bookView_ = book_.View();
    EndDialog(dialog, result);
}
