/*
 * Runs the modal dialog in which a complaint mail is checked and sent off. Run() passes the object
 * to DialogProc through the dialog's parameter; OnInit fills the fields, and OnSend reads them
 * back into the address list and the record given to the constructor. OnSend returning 0 keeps the
 * dialog open for another try, while 1 closes it with IDOK. Both targets are used through
 * pointers, so they must outlive Run().
 */
#include "plugins/messages/window/ComplaintMailContext.h"

#include "plugins/messages/mailforms/LimitedText.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/window/NoticeContext.h"
#include "plugins/messages/window/QuelmResources.h"
#include "plugins/shared/dialogs/DialogCenterer.h"
#include "foundation/DialogContextOf.h"
#include "plugins/shared/dialogs/DialogItemText.h"
#include "foundation/EditByteLimit.h"

#include <commctrl.h>

#include <ctime>

namespace {

const int kAddressSize = 200;

// The caret at the body's start with nothing selected.
void CaretToStart(HWND dialog)
{
    SendDlgItemMessageA(dialog, IDC_QUELM_COMPLAINT_BODY, EM_SETSEL, 0, 0);
}

}  // namespace

// A null body becomes an empty text; null addresses or a null record are caught in Run().
ComplaintMailContext::ComplaintMailContext(HINSTANCE instance, HWND owner, HWND centre,
                                           std::vector<ListedAddress>* addresses,
                                           MessageRecord* record, const char* body)
    : instance_(instance),
      owner_(owner),
      centre_(centre),
      addresses_(addresses),
      record_(record),
      body_(body != nullptr ? body : ""),
      timers_(owner)
{
}

// Returns IDOK after a completed send, IDCANCEL when the user gives up, and -1 when a target is
// null or the dialog cannot be created.
INT_PTR ComplaintMailContext::Run()
{
    if (addresses_ == nullptr || record_ == nullptr) return -1;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    // Has to come before the dialog is created: a template that names an unregistered window class
    // cannot be opened.
    InitCommonControlsEx(&controls);
    return DialogBoxParamA(instance_, MAKEINTRESOURCEA(IDD_QUELM_COMPLAINT), owner_, DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK ComplaintMailContext::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                                  LPARAM lParam)
{
    ComplaintMailContext* context = DialogContextOf<ComplaintMailContext>(dialog, message, lParam);
    // Windows sends a dialog messages such as WM_SETFONT before WM_INITDIALOG, when no object can
    // be known yet; FALSE leaves them to the default handling.
    if (context == nullptr) return FALSE;
    if (message == WM_INITDIALOG) {
        context->OnInit(dialog);
        return FALSE;  // the focus is set
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    if (id == IDC_QUELM_COMPLAINT_BODY && HIWORD(wParam) == EN_SETFOCUS) {
        CaretToStart(dialog);
        return TRUE;
    }
    if (id == IDC_QUELM_COMPLAINT_SEND) {
        if (context->OnSend(dialog)) EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

// The edit keeps the text's first LimitedTextLength bytes: 40000 ASCII bytes show 32766.
void ComplaintMailContext::SetLimited(HWND dialog, int id, std::string text)
{
    LimitText(&text, kComplaintTextLimit);
    EditByteLimit::ApplyToItem(dialog, id, kComplaintTextLimit);
    SetDlgItemTextA(dialog, id, text.c_str());
}

void ComplaintMailContext::OnInit(HWND dialog)
{
    DialogCenterer::CenterInWorkArea(dialog, centre_);
    NoticeContext strings(instance_, nullptr);
    std::string to = strings.LoadText(IDS_QUELM_SUPPORT_ADDRESS);
    // An address text of 200 bytes or more is cut to 199, which leaves room for an end byte within
    // kAddressSize.
    if (to.size() >= kAddressSize) to.resize(kAddressSize - 1);
    SetLimited(dialog, IDC_QUELM_COMPLAINT_TO, to);
    SetLimited(dialog, IDC_QUELM_COMPLAINT_SUBJECT, strings.LoadText(IDS_QUELM_COMPLAINT_SUBJECT));
    SetLimited(dialog, IDC_QUELM_COMPLAINT_BODY, body_);
    SetFocus(GetDlgItem(dialog, IDC_QUELM_COMPLAINT_BODY));
    CaretToStart(dialog);
}

// Checks the fields in order (addresses, subject, body) and returns 0 at the first that fails or
// that the user wants to go back to. Apart from its address lists the record is written after the
// last check, so a broken-off try leaves its subject, text, kind and times as they were.
int ComplaintMailContext::OnSend(HWND dialog)
{
    // Send can be pressed again after a failed try, so both lists start empty; otherwise addresses
    // of an earlier try could remain.
    record_->ClearAddressLists();
    addresses_->clear();
    NoticeContext notice(instance_, dialog);
    const std::string to = DialogItemText(dialog, IDC_QUELM_COMPLAINT_TO);
    const MailAddressCheck check =
        ParseAddressList(to.c_str(), to.size(), ListedAddress::kTo, addresses_);
    if (!check.Valid()) {
        notice.ShowBadAddress();
        // The focus moves for an empty field; a wrong address leaves it where it was.
        if (to.empty()) SetFocus(GetDlgItem(dialog, IDC_QUELM_COMPLAINT_TO));
        return 0;
    }
    const std::string subject = DialogItemText(dialog, IDC_QUELM_COMPLAINT_SUBJECT);
    // An empty subject is allowed once the user answers yes. Any other answer drops the parsed
    // addresses and returns to the dialog; the body below is treated alike.
    if (subject.empty() && notice.AskNoSubject() != IDYES) {
        addresses_->clear();
        return 0;
    }
    const std::string body = DialogItemText(dialog, IDC_QUELM_COMPLAINT_BODY);
    if (body.empty() && notice.AskNoBody() != IDYES) {
        addresses_->clear();
        SetFocus(GetDlgItem(dialog, IDC_QUELM_COMPLAINT_BODY));
        CaretToStart(dialog);
        return 0;
    }
    // The mail goes to the addresses of its record: without them it would reach no one.
    if (AddListedAddresses(*addresses_, false, record_) != 1) {
        record_->ClearAddressLists();
        addresses_->clear();
        return 0;
    }
    record_->SetSubject(subject.c_str());
    record_->SetText(body.c_str());
    record_->SetKind(MessageRecord::kKindSecret);
    const TimeValue now(static_cast<int32_t>(std::time(nullptr)));
    record_->SetWriteTime(now);
    // A record that already has a sent time keeps it together with its send tick; the write time
    // above is renewed regardless.
    if (record_->GetSentTime().GetValue() == 0) {
        record_->SetSentTime(now);
        // The mask clears the top bit, so the signed value is not negative once the tick count
        // passes 0x7FFFFFFF: 0x80000005 becomes 5.
        record_->SetSendTick(static_cast<int32_t>(GetTickCount() & 0x7FFFFFFF));
    }
    return 1;
}
