/*
 * Shows one modal form for both a new and a changed address entry. The two entry points differ
 * only in the FormContext they fill: a book pointer selects the change, a null one the new entry.
 * The context lives on the caller's stack while the dialog runs, and the dialog procedure passes
 * it to the initialisation and to the OK handling, which alone writes the caller's entry.
 */
#include "plugins/messages/maildialogs/AddressFormDialog.h"

#include <string>

#include "plugins/messages/mailforms/AddressForm.h"
#include "plugins/messages/mailforms/KanaReading.h"
#include "plugins/messages/maildialogs/AddressSelectWnd.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "plugins/messages/window/NoticeContext.h"
#include "plugins/shared/dialogs/DialogCenterer.h"
#include "plugins/shared/dialogs/DialogItemText.h"
#include "foundation/DialogContextOf.h"
#include "foundation/EditByteLimit.h"

namespace {

struct FormContext {
    HINSTANCE instance;
    HWND centre;
    // The entry shown for a change (its book and id), or the address a new entry starts with.
    const AddressBook* book;
    // Read only when book is set.
    int editedId;
    const char* address;
    // Written only once the form's check has passed; a cancelled form leaves it untouched.
    AddressBookEntry* entry;
};

void ShowRow(HWND dialog, const std::string& reading)
{
    // The row shown is derived from the reading, not typed.
    const int row = KanaRow(reading.c_str(), reading.size());
    SetDlgItemTextA(dialog, IDC_ADDRESS_ROW, AddressBook::TabName(row));
}

void OnInit(HWND dialog, FormContext& context)
{
    EditByteLimit::ApplyToItem(dialog, IDC_ADDRESS_READING, 40);
    EditByteLimit::ApplyToItem(dialog, IDC_ADDRESS_NAME, 20);
    EditByteLimit::ApplyToItem(dialog, IDC_ADDRESS_ADDRESS, 256);
    if (context.book != nullptr) {
        const AddressBook& book = *context.book;
        const int id = context.editedId;
        std::string address, reading;
        book.GetAddress(id, &address);
        book.GetReading(id, &reading);
        // The caption reuses the text of the menu item that changes an entry.
        SetWindowTextA(
            dialog, NoticeContext(context.instance, dialog).LoadText(IDS_MAIL_MENU_CHANGE).c_str());
        SetDlgItemTextA(dialog, IDC_ADDRESS_ADDRESS, address.c_str());
        SetDlgItemTextA(dialog, IDC_ADDRESS_NAME, book.GetName(id).c_str());
        SetDlgItemTextA(dialog, IDC_ADDRESS_READING, reading.c_str());
        // Selects the whole reading, so that typing replaces it.
        SendDlgItemMessageA(dialog, IDC_ADDRESS_READING, EM_SETSEL, 0, -1);
        ShowRow(dialog, reading);
    } else {
        SetDlgItemTextA(dialog, IDC_ADDRESS_ADDRESS, context.address ? context.address : "");
        // No reading has been typed yet, so a new entry starts under the kOtherRow label.
        SetDlgItemTextA(dialog, IDC_ADDRESS_ROW, AddressBook::TabName(AddressBookEntry::kOtherRow));
    }
    DialogCenterer::CenterInWorkArea(dialog, context.centre);
    SetFocus(GetDlgItem(dialog, IDC_ADDRESS_READING));
}

void OnOk(HWND dialog, FormContext& context)
{
    AddressForm form;
    form.reading = DialogItemText(dialog, IDC_ADDRESS_READING);
    form.name = DialogItemText(dialog, IDC_ADDRESS_NAME);
    form.address = DialogItemText(dialog, IDC_ADDRESS_ADDRESS);
    // A failed check returns without EndDialog: the form stays open with its texts, and the entry
    // is not written.
    switch (form.Check()) {
    case AddressForm::kName: SetFocus(GetDlgItem(dialog, IDC_ADDRESS_NAME)); return;
    case AddressForm::kAddress:
        SetFocus(GetDlgItem(dialog, IDC_ADDRESS_ADDRESS));
        SendDlgItemMessageA(dialog, IDC_ADDRESS_ADDRESS, EM_SETSEL, 0, -1);
        return;
    case AddressForm::kNone:
        *context.entry = form.ToEntry();
        EndDialog(dialog, 1);
        return;
    }
}

INT_PTR CALLBACK FormProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* context = DialogContextOf<FormContext>(dialog, msg, lParam);
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG has brought the context.
    if (context == nullptr) return FALSE;
    if (msg == WM_INITDIALOG) {
        OnInit(dialog, *context);
        // FALSE keeps the focus that OnInit set; TRUE would let the dialog manager move it to its
        // default control.
        return FALSE;
    }
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_ADDRESS_READING:
        // The row label follows the reading while it is typed.
        if (HIWORD(wParam) == EN_CHANGE)
            ShowRow(dialog, DialogItemText(dialog, IDC_ADDRESS_READING));
        break;
    case IDC_ADDRESS_OK:
    case IDOK: OnOk(dialog, *context); break;
    case IDCANCEL: EndDialog(dialog, 2); break;
    default: break;
    }
    return FALSE;
}

int RunForm(FormContext& context, HWND owner)
{
    const INT_PTR result =
        DialogBoxParamA(context.instance, MAKEINTRESOURCEA(IDD_MAIL_ADDRESS_FORM), owner, FormProc,
                        reinterpret_cast<LPARAM>(&context));
    // DialogBoxParamA answers -1 when the dialog cannot be made; like the 2 of a cancel, that
    // becomes 2, so callers need to test only for 1.
    return result == 1 ? 1 : 2;
}

}  // namespace

int RunAddressForm(AddressSelectWnd& control, HINSTANCE instance, int command,
                   AddressBookEntry* entry)
{
    HWND window = control.GetHwnd();
    HWND parent = window != nullptr ? GetParent(window) : nullptr;
    const bool change = command == AddressSelectWnd::kChangeCommand;
    // The edited entry's id is passed for both commands, but with a null book OnInit ignores it.
    // The form is centred on the control's parent, or on the control itself if it has none.
    FormContext context{instance,
                        parent != nullptr ? parent : window,
                        change ? &control.Book() : nullptr,
                        control.EditedEntry(),
                        nullptr,
                        entry};
    return RunForm(context, window);
}

int RunAddressForm(HINSTANCE instance, HWND owner, HWND centre, const char* address,
                   AddressBookEntry* entry)
{
    FormContext context{instance, centre != nullptr ? centre : owner, nullptr, 0, address, entry};
    return RunForm(context, owner);
}
