/*
 * Edits an existing message in a modal dialog. OnInitDialog shows the record's values and the
 * receivers; OnSend writes text, marks, write time and validity back into the caller's record and
 * ends the dialog. The record is changed in OnSend only, so a cancelled dialog leaves it as it
 * was. Record and receivers are held by reference and must outlive this object, while the date
 * pattern is copied.
 */
#include "plugins/messages/dialogs/MessageChangeContext.h"

#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/dialogs/DeadlineChoices.h"
#include "plugins/messages/dialogs/DialogResources.h"
#include "plugins/messages/view/RowDates.h"
#include "plugins/shared/dialogs/DialogCenterer.h"
#include "foundation/DialogContextOf.h"

MessageChangeContext::MessageChangeContext(HINSTANCE module, HWND host, HWND centre,
                                           MessageRecord& record,
                                           const std::vector<int32_t>& receivers,
                                           const std::string& pattern, int eraBase)
    : module_(module),
      centre_(centre),
      record_(record),
      receivers_(receivers),
      pattern_(pattern),
      eraBase_(eraBase),
      querySender_(host),
      hold_(host)
{
}

INT_PTR MessageChangeContext::Run(HWND parent)
{
    return DialogParts::Run(module_, IDD_QUELM_MESSAGE_CHANGE, parent, DialogProc, this);
}

INT_PTR CALLBACK MessageChangeContext::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                                  LPARAM lParam)
{
    MessageChangeContext* self = DialogContextOf<MessageChangeContext>(dialog, message, lParam);
    if (self == nullptr) return 0;
    if (message == WM_INITDIALOG) self->OnInitDialog(dialog);
    if (message != WM_COMMAND) return 0;
    if (LOWORD(wParam) == IDC_QUELM_SEND) self->OnSend();
    if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 2);
    // Also the answer to WM_INITDIALOG, where 0 keeps the focus that OnInitDialog set on the text
    // box.
    return 0;
}

void MessageChangeContext::OnInitDialog(HWND dialog)
{
    dialog_ = dialog;
    DialogCenterer::CenterInWorkArea(dialog, centre_);
    // The twelve choices must go in first: the day added below then lands at position 12, which is
    // kOwnDeadline. A record without a deadline stays on kNone.
    DialogParts::FillChoices(dialog, IDC_QUELM_DEADLINE, module_, DeadlineChoices::kNone);
    const int32_t deadline =
        DeadlineChoices::DeadlineTime(record_.GetWriteTime().GetValue(), record_.GetValidity());
    if (deadline >= 0) {
        const std::string day =
            RowDates::FormatDate(deadline, pattern_.c_str(), eraBase_).substr(0, 39);
        SendDlgItemMessageA(dialog, IDC_QUELM_DEADLINE, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(day.c_str()));
        SendDlgItemMessageA(dialog, IDC_QUELM_DEADLINE, CB_SETCURSEL, DeadlineChoices::kOwnDeadline,
                            0);
    }
    for (int32_t id : receivers_) {
        const std::string line = DialogParts::UserLine(querySender_, id);
        SendDlgItemMessageA(dialog, IDC_QUELM_RECIPIENTS, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(line.c_str()));
    }
    SendDlgItemMessageA(dialog, IDC_QUELM_RECIPIENTS, CB_SETCURSEL, 0, 0);
    const int urgent = record_.GetUrgent();
    // Two urgent values, 1 and 2, show as ticked.
    CheckDlgButton(dialog, IDC_QUELM_URGENT, urgent == 1 || urgent == 2 ? BST_CHECKED : 0);
    CheckDlgButton(dialog, IDC_QUELM_SECRET,
                   record_.GetKind() == MessageRecord::kKindSecret ? BST_CHECKED : 0);
    SetDlgItemTextA(dialog, IDC_QUELM_TEXT, record_.GetText() ? record_.GetText() : "");
    // Selects the whole text, so that typing replaces it.
    SendDlgItemMessageA(dialog, IDC_QUELM_TEXT, EM_SETSEL, 0, -1);
    SetFocus(GetDlgItem(dialog, IDC_QUELM_TEXT));
}

void MessageChangeContext::OnSend()
{
    // With an empty text the dialog stays open and neither write time nor validity changes.
    if (!DialogParts::ReadWritten(dialog_, &record_)) return;
    record_.SetWriteTime(TimeValue(DialogParts::Now()));
    deadlineChoice_ =
        static_cast<int>(SendDlgItemMessageA(dialog_, IDC_QUELM_DEADLINE, CB_GETCURSEL, 0, 0));
    // Position 12 lies outside the table, so Validity hands back the record's own value; 0 to 11
    // replace it.
    record_.SetValidity(DeadlineChoices::Validity(deadlineChoice_, record_.GetValidity()));
    EndDialog(dialog_, 1);
}
