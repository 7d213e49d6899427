#include "plugins/messages/maildialogs/AddressFormDialog.h"

#include <string>

#include "plugins/messages/AddressForm.h"
#include "plugins/messages/KanaReading.h"
#include "plugins/messages/maildialogs/AddressSelectWnd.h"
#include "plugins/messages/maildialogs/MailDialogFields.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "plugins/messages/window/NoticeContext.h"
#include "plugins/shared/dialogs/DialogCenterer.h"

using MailDialogFields::TextOf;

namespace {

struct FormContext {
    AddressSelectWnd& control;
    HINSTANCE instance;
    int command;
    AddressBookEntry* entry;
};

void ShowRow(HWND dialog, const std::string& reading)
{
    const int row = KanaRow(reading.c_str(), reading.size());
    SetDlgItemTextA(dialog, IDC_ADDRESS_ROW, AddressBook::TabName(row));
}

void OnInit(HWND dialog, FormContext& context)
{
    SendDlgItemMessageA(dialog, IDC_ADDRESS_READING, EM_LIMITTEXT, 40, 0);
    SendDlgItemMessageA(dialog, IDC_ADDRESS_NAME, EM_LIMITTEXT, 20, 0);
    SendDlgItemMessageA(dialog, IDC_ADDRESS_ADDRESS, EM_LIMITTEXT, 256, 0);
    if (context.command == AddressSelectWnd::kChangeCommand) {
        const AddressBook& book = context.control.Book();
        const int id = context.control.EditedEntry();
        std::string address, reading;
        book.GetAddress(id, &address);
        book.GetReading(id, &reading);
        SetWindowTextA(
            dialog, NoticeContext(context.instance, dialog).LoadText(IDS_MAIL_MENU_CHANGE).c_str());
        SetDlgItemTextA(dialog, IDC_ADDRESS_ADDRESS, address.c_str());
        SetDlgItemTextA(dialog, IDC_ADDRESS_NAME, book.GetName(id).c_str());
        SetDlgItemTextA(dialog, IDC_ADDRESS_READING, reading.c_str());
        SendDlgItemMessageA(dialog, IDC_ADDRESS_READING, EM_SETSEL, 0, -1);
        ShowRow(dialog, reading);
    } else {
        SetDlgItemTextA(dialog, IDC_ADDRESS_ROW, AddressBook::TabName(AddressBookEntry::kOtherRow));
    }
    HWND control = context.control.GetHwnd();
    HWND owner = control != nullptr ? GetParent(control) : nullptr;
    DialogCenterer::CenterInWorkArea(dialog, owner != nullptr ? owner : control);
    SetFocus(GetDlgItem(dialog, IDC_ADDRESS_READING));
}

void OnOk(HWND dialog, FormContext& context)
{
    AddressForm form;
    form.reading = TextOf(dialog, IDC_ADDRESS_READING);
    form.name = TextOf(dialog, IDC_ADDRESS_NAME);
    form.address = TextOf(dialog, IDC_ADDRESS_ADDRESS);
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
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        OnInit(dialog, *reinterpret_cast<FormContext*>(lParam));
        return FALSE;
    }
    auto* context = reinterpret_cast<FormContext*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (context == nullptr || msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_ADDRESS_READING:
        if (HIWORD(wParam) == EN_CHANGE) ShowRow(dialog, TextOf(dialog, IDC_ADDRESS_READING));
        break;
    case IDC_ADDRESS_OK:
    case IDOK: OnOk(dialog, *context); break;
    case IDCANCEL: EndDialog(dialog, 2); break;
    default: break;
    }
    return FALSE;
}

}  // namespace

int RunAddressForm(AddressSelectWnd& control, HINSTANCE instance, int command,
                   AddressBookEntry* entry)
{
    FormContext context{control, instance, command, entry};
    const INT_PTR result =
        DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_MAIL_ADDRESS_FORM), control.GetHwnd(),
                        FormProc, reinterpret_cast<LPARAM>(&context));
    return result == 1 ? 1 : 2;
}
