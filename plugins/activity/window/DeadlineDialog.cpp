/*
 * Shows a modal dialog with a list of deadline choices and keeps the picked value for the caller.
 * Run stores the current deadline and passes the object along as the dialog's parameter, through
 * which Proc finds it again. OnInit fills the list and selects the current choice; OnOK turns the
 * selected position back into a deadline before the dialog ends.
 */
#include "plugins/activity/window/DeadlineDialog.h"

#include "foundation/DialogContextOf.h"
#include "plugins/activity/model/ActivityDeadlineChoices.h"
#include "plugins/activity/window/MirrelResources.h"
#include "plugins/shared/dialogs/DialogCenterer.h"

INT_PTR DeadlineDialog::Run(int32_t deadline)
{
    deadline_ = deadline;
    return DialogBoxParamA(instance_, MAKEINTRESOURCEA(IDD_MIRREL_DEADLINE), owner_, Proc,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK DeadlineDialog::Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* self = DialogContextOf<DeadlineDialog>(dialog, msg, lParam);
    if (self == nullptr) return FALSE;
    switch (msg) {
    // FALSE because OnInit has set the focus itself; TRUE would let the system move it to its
    // default control.
    case WM_INITDIALOG: self->OnInit(dialog); return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) self->OnOK(dialog);
        if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 2);
        return TRUE;
    case WM_CLOSE: EndDialog(dialog, 2); return TRUE;
    default: return FALSE;
    }
}

void DeadlineDialog::OnInit(HWND dialog)
{
    DialogCenterer::CenterDialogOnOwner(dialog, owner_);
    const HWND list = GetDlgItem(dialog, IDC_MIRREL_DEADLINE_LIST);
    // Added in index order, since OnOK hands the list position to DeadlineAt as a choice index.
    for (int i = 0; i < ActivityDeadlineChoices::kCount; ++i)
        SendMessageA(list, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(ActivityDeadlineChoices::At(i).text));
    SendMessageA(list, CB_SETCURSEL,
                 static_cast<WPARAM>(ActivityDeadlineChoices::IndexOf(deadline_)), 0);
    SetFocus(list);
}

void DeadlineDialog::OnOK(HWND dialog)
{
    const LRESULT index = SendDlgItemMessageA(dialog, IDC_MIRREL_DEADLINE_LIST, CB_GETCURSEL, 0, 0);
    deadline_ = ActivityDeadlineChoices::DeadlineAt(static_cast<int>(index), deadline_);
    EndDialog(dialog, 1);
}
