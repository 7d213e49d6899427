/*
 * Runs the modal answer dialog over one MessageRecord and writes to that record only when an
 * answer button is pressed. The constructor loads the icons and takes the timer hold, Run opens
 * the dialog with the object as its context, and DialogProc routes messages to it. OnInitDialog
 * fills the controls from the record; OnAnswer reads them back and closes.
 */
#include "plugins/messages/dialogs/ReplyDialogContext.h"

#include <string>

#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/dialogs/DialogResources.h"
#include "plugins/messages/window/QuelmResources.h"
#include "plugins/shared/dialogs/DialogItemText.h"
#include "foundation/DialogContextOf.h"

ReplyDialogContext::ReplyDialogContext(HINSTANCE module, HWND host, HWND placement,
                                       MessageRecord& record)
    : module_(module),
      placement_(placement),
      record_(record),
      no_(LoadIconA(module, MAKEINTRESOURCEA(IDI_QUELM_BUTTON_NO))),
      yes_(LoadIconA(module, MAKEINTRESOURCEA(IDI_QUELM_BUTTON_YES))),
      hold_(host)
{
}

// Icons from LoadIconA are shared, so they are not destroyed here.
ReplyDialogContext::~ReplyDialogContext() = default;

INT_PTR ReplyDialogContext::Run(HWND parent)
{
    return DialogParts::Run(module_, IDD_QUELM_REPLY, parent, DialogProc, this);
}

INT_PTR CALLBACK ReplyDialogContext::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                                LPARAM lParam)
{
    ReplyDialogContext* self = DialogContextOf<ReplyDialogContext>(dialog, message, lParam);
    if (self == nullptr) return 0;
    if (message == WM_INITDIALOG) self->OnInitDialog(dialog);
    // WM_INITDIALOG also returns 0 here, which keeps Windows from moving the focus OnInitDialog
    // has just set.
    if (message != WM_COMMAND) return 0;
    const int id = LOWORD(wParam);
    if (id == IDC_QUELM_ANSWER_YES || id == IDC_QUELM_ANSWER_NO) self->OnAnswer(id);
    // Esc and the window's close command arrive as IDCANCEL too.
    if (id == IDCANCEL) {
        self->hold_.Resume();
        EndDialog(dialog, 2);
    }
    return 0;
}

// Centred across the placement window, its top at that window's middle, then moved inside
// the work area: top and left first, then bottom and right.
void ReplyDialogContext::Place()
{
    RECT over = {};
    // Without a placement window, or with one already gone, the dialog stays where it was opened.
    if (placement_ == nullptr || !GetWindowRect(placement_, &over)) return;
    RECT own = {};
    GetWindowRect(dialog_, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // With a placement window from (100, 100) to (500, 400) and a dialog 200 wide, x is 100 + (400
    // - 200) / 2 = 200 and y is 100 + 300 / 2 = 250.
    int x = over.left + ((over.right - over.left) - width) / 2;
    int y = over.top + (over.bottom - over.top) / 2;
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    if (y < work.top) y = work.top;
    if (x < work.left) x = work.left;
    if (y + height > work.bottom) y = work.bottom - height;
    if (x + width > work.right) x = work.right - width;
    SetWindowPos(dialog_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ReplyDialogContext::OnInitDialog(HWND dialog)
{
    dialog_ = dialog;
    Place();
    SetDlgItemTextA(dialog, IDC_QUELM_REPLY_TEXT,
                    record_.GetReplyText() ? record_.GetReplyText() : "");
    // Selects the whole text, so typing replaces an earlier answer.
    SendDlgItemMessageA(dialog, IDC_QUELM_REPLY_TEXT, EM_SETSEL, 0, -1);
    SetFocus(GetDlgItem(dialog, IDC_QUELM_REPLY_TEXT));
    SendDlgItemMessageA(dialog, IDC_QUELM_ANSWER_NO, BM_SETIMAGE, IMAGE_ICON,
                        reinterpret_cast<LPARAM>(no_));
    SendDlgItemMessageA(dialog, IDC_QUELM_ANSWER_YES, BM_SETIMAGE, IMAGE_ICON,
                        reinterpret_cast<LPARAM>(yes_));
    // Both 1 and 2 show as checked, while OnAnswer stores 1 or 0, so a 2 is written back as 1.
    const int urgent = record_.GetReplyUrgent();
    CheckDlgButton(dialog, IDC_QUELM_URGENT, urgent == 1 || urgent == 2 ? BST_CHECKED : 0);
}

void ReplyDialogContext::OnAnswer(int button)
{
    // ChangeSending takes a non-zero reply time as the sign that an answer exists.
    record_.SetReplyTime(TimeValue(DialogParts::Now()));
    record_.SetReplyText(DialogItemText(dialog_, IDC_QUELM_REPLY_TEXT).c_str());
    record_.SetMailSender("");
    record_.SetReplySubject("");
    record_.SetAnswer(button == IDC_QUELM_ANSWER_YES ? 1 : 0);
    record_.SetReplyUrgent(IsDlgButtonChecked(dialog_, IDC_QUELM_URGENT) == BST_CHECKED ? 1 : 0);
    hold_.Resume();
    EndDialog(dialog_, button);
}
