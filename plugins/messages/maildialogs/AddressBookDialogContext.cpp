/*
 * Runs a modal dialog around an address book control. The book is loaded before the dialog is
 * made, so a failed load shows no dialog; the control is then wired to its window during
 * initialisation and its view is read back on closing.
 */
#include "plugins/messages/maildialogs/AddressBookDialogContext.h"

#include "foundation/DialogContextOf.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "plugins/shared/dialogs/DialogCenterer.h"

AddressBookDialogContext::AddressBookDialogContext(HINSTANCE module, HWND owner, HWND centre,
                                                   int userId, int view)
    : timers_(owner),
      module_(module),
      owner_(owner),
      centre_(centre),
      userId_(userId),
      view_(view),
      sender_(owner),
      book_(sender_)
{
}

int AddressBookDialogContext::Run()
{
    // The 2 makes Create register the window class, without which the dialog template could not
    // make its control.
    if (book_.Create(owner_, module_, userId_, view_, 2) != 1) return 0;
    return MailDialogFields::RunDialog(module_, IDD_MAIL_ADDRESS_BOOK, owner_, Proc, this);
}

INT_PTR CALLBACK AddressBookDialogContext::Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* context = DialogContextOf<AddressBookDialogContext>(dialog, msg, lParam);
    if (context == nullptr) return FALSE;
    if (msg == WM_INITDIALOG) {
        context->OnInit(dialog);
        return FALSE;
    }
    if (msg != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    if (id != IDOK && id != IDCANCEL) return FALSE;
    context->view_ = context->book_.View();
    EndDialog(dialog, id == IDOK ? 1 : 2);
    return TRUE;
}

void AddressBookDialogContext::OnInit(HWND dialog)
{
    DialogCenterer::CenterInWorkArea(dialog, centre_ != nullptr ? centre_ : owner_);
    // The template made the window before this binding, so its WM_CREATE never reached book_;
    // OnCreate is therefore called by hand, after the binding.
    book_.BindToControl(dialog, IDC_MAIL_ADDRESS_BOOK);
    book_.SetOwner(dialog);
    book_.OnCreate(GetDlgItem(dialog, IDC_MAIL_ADDRESS_BOOK));
    SetFocus(GetDlgItem(dialog, IDOK));
}
