/*
 * Shows one activity in a modal dialog and returns how it was closed. Run passes the object
 * through the dialog's creation parameter, Proc hands it to OnInit, and OnInit fills the controls
 * from the item. No control is read back, so the item stays as it was.
 */
#include "plugins/activity/window/ActivityViewDialog.h"

#include "plugins/activity/model/ActivityItem.h"
#include "plugins/activity/window/ActivityDialogFields.h"
#include "plugins/activity/window/MirrelResources.h"
#include "plugins/shared/dialogs/DialogCenterer.h"

INT_PTR ActivityViewDialog::Run(const ActivityItem& item)
{
    // Set before the dialog is made, since OnInit reads it while DialogBoxParamA is still running.
    // Only the address is kept, so the item must live until Run returns.
    item_ = &item;
    return DialogBoxParamA(instance_, MAKEINTRESOURCEA(IDD_MIRREL_ACTIVITY_VIEW), owner_, Proc,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK ActivityViewDialog::Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // FALSE because OnInit has set the focus itself; TRUE would let the dialog manager move it to
    // the control it chose.
    case WM_INITDIALOG: reinterpret_cast<ActivityViewDialog*>(lParam)->OnInit(dialog); return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) EndDialog(dialog, 1);
        if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 2);
        return TRUE;
    case WM_CLOSE: EndDialog(dialog, 2); return TRUE;
    default: return FALSE;
    }
}

void ActivityViewDialog::OnInit(HWND dialog)
{
    DialogCenterer::CenterDialogOnOwner(dialog, owner_);
    const ActivityItem::Values& values = item_->Data();
    CheckDlgButton(dialog, IDC_MIRREL_IMPORTANT, values.important ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_MIRREL_COMPLETED, values.completed ? BST_CHECKED : BST_UNCHECKED);
    ActivityDialogFields::LimitTexts(dialog);
    SetDlgItemTextA(dialog, IDC_MIRREL_REQUESTER_SECTION, values.requester.sectionName);
    SetDlgItemTextA(dialog, IDC_MIRREL_REQUESTER_USER, values.requester.userName);
    SetDlgItemTextA(dialog, IDC_MIRREL_WORKER_SECTION, values.worker.sectionName);
    SetDlgItemTextA(dialog, IDC_MIRREL_WORKER_USER, values.worker.userName);
    ActivityDialogFields::ShowTexts(dialog, *item_, clock_);
    // Works only together with the FALSE that Proc returns for WM_INITDIALOG.
    SetFocus(GetDlgItem(dialog, IDOK));
}
