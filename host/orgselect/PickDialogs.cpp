#include "host/orgselect/PickDialogs.h"

#include "foundation/protocol/OrgLibraryMessages.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "host/orgselect/OrgSelectResources.h"
#include "plugins/shared/orgselect/OrgWindowSender.h"
#include "host/orgselect/VantorSectionPickerWnd.h"
#include "plugins/shared/orgselect/Vantor_SelectUser.h"

#include <memory>

namespace {

const int kIconSize = 32;

struct SectionPick {
    HWND mainWindow;
    HINSTANCE instance;
    int operation;
    int* result;
    // The popup picker, from the first press of the picker button until the dialog ends.
    std::unique_ptr<VantorSectionPickerWnd> picker;
};

struct UserPick {
    HWND mainWindow;
    HINSTANCE instance;
    int* result;
    // The selector, when this dialog made it.
    std::unique_ptr<Vantor_SelectUser> owned;
};

// One dialog of each kind at a time: its parameter object for the dialog procedure.
SectionPick* g_sectionPick = nullptr;
UserPick* g_userPick = nullptr;

// Centres the dialog on its parent, then keeps it inside the work area on each axis.
void CentreOnParent(HWND dialog)
{
    RECT parent = {}, own = {}, work = {};
    GetWindowRect(GetParent(dialog) ? GetParent(dialog) : GetDesktopWindow(), &parent);
    GetWindowRect(dialog, &own);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    int x = parent.left + (parent.right - parent.left) / 2 - width / 2;
    int y = parent.top + (parent.bottom - parent.top) / 2 - height / 2;
    if (x < work.left) {
        x = work.left;
    } else if (x + width > work.right) {
        x = work.right - width;
    }
    if (y < work.top) {
        y = work.top;
    } else if (y + height > work.bottom) {
        y = work.bottom - height;
    }
    MoveWindow(dialog, x, y, width, height, TRUE);
    SetFocus(dialog);
}

void InitPickDialog(HWND dialog, HINSTANCE instance)
{
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    // Shared, as the logon dialog's: the button does not own its picture, so an icon of the
    // dialog's own would be left behind at each opening.
    const HANDLE icon = LoadImageA(instance, MAKEINTRESOURCEA(IDI_ORGSELECT_ORGANISATION),
                                   IMAGE_ICON, kIconSize, kIconSize, LR_SHARED);
    SendDlgItemMessageA(dialog, IDC_PICK_BUTTON, BM_SETIMAGE, IMAGE_ICON,
                        reinterpret_cast<LPARAM>(icon));
    CentreOnParent(dialog);
}

void TakePick(HWND dialog, int* result, int32_t id)
{
    *result = id;
    const HWND ok = GetDlgItem(dialog, IDOK);
    EnableWindow(ok, TRUE);
    SetFocus(ok);
}

// The picker button shows the picker beside the dialog, made on the first press, or hides it
// while it is shown.
void TogglePicker(HWND dialog, SectionPick& pick)
{
    if (pick.picker) {
        const HWND window = pick.picker->GetHwnd();
        ShowWindow(window, IsWindowVisible(window) ? SW_HIDE : SW_SHOW);
        return;
    }
    pick.picker = std::make_unique<VantorSectionPickerWnd>();
    if (pick.picker->Create(pick.mainWindow, dialog, pick.instance, pick.operation) == 0) {
        pick.picker.reset();
    }
}

// OK ends the dialog only once something was picked: the button is disabled until then, and
// an IDOK that comes by another way (Enter, a posted command) is ignored likewise.
// 1 when the dialog ends.
int OnOk(HWND dialog)
{
    if (!IsWindowEnabled(GetDlgItem(dialog, IDOK))) return 0;
    EndDialog(dialog, IDOK);
    return 1;
}

INT_PTR CALLBACK SectionPickDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    SectionPick* pick = g_sectionPick;
    if (!pick) return FALSE;
    switch (message) {
    case WM_INITDIALOG: InitPickDialog(dialog, pick->instance); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            if (OnOk(dialog)) pick->picker.reset();
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            pick->picker.reset();
            return TRUE;
        case IDC_PICK_BUTTON: TogglePicker(dialog, *pick); return TRUE;
        default: return FALSE;
        }
    case SelectorAnchorMessage::UM_SELECTION_CHANGED: {
        OrgWindowSender sender(pick->mainWindow);
        OrgQueryProxy proxy(sender);
        SetDlgItemTextA(dialog, IDC_PICK_SECTION,
                        static_cast<const char*>(proxy.GetName(static_cast<int32_t>(lParam), 1)));
        TakePick(dialog, pick->result, static_cast<int32_t>(lParam));
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
        return TRUE;
    }
    default: return FALSE;
    }
}

INT_PTR CALLBACK UserPickDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    UserPick* pick = g_userPick;
    if (!pick) return FALSE;
    switch (message) {
    case WM_INITDIALOG: InitPickDialog(dialog, pick->instance); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: OnOk(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        case IDC_PICK_BUTTON: {
            // The chart hides when shown and shows again when hidden, after a pick too.
            Vantor_SelectUser* selector = Vantor_SelectUser::Current();
            if (selector && selector->GetHwnd()) {
                const HWND chart = selector->GetHwnd();
                ShowWindow(chart, IsWindowVisible(chart) ? SW_HIDE : SW_SHOW);
                return TRUE;
            }
            if (!selector) {
                pick->owned.reset(new Vantor_SelectUser);
                selector = pick->owned.get();
            }
            selector->Create(pick->mainWindow, dialog, pick->instance, 2,
                             Vantor_SelectUser::kPlaceThirdOfParent);
            return TRUE;
        }
        default: return FALSE;
        }
    case SelectorAnchorMessage::UM_SELECTION_CHANGED: {
        const int32_t user = static_cast<int32_t>(lParam);
        OrgWindowSender sender(pick->mainWindow);
        OrgQueryProxy proxy(sender);
        int32_t section = -1;
        // A user whose section cannot be read is not taken.
        if (!proxy.GetParent(user, &section)) return FALSE;
        SetDlgItemTextA(dialog, IDC_PICK_SECTION,
                        static_cast<const char*>(proxy.GetName(section, 1)));
        SetDlgItemTextA(dialog, IDC_PICK_USER, static_cast<const char*>(proxy.GetName(user, 0)));
        if (Vantor_SelectUser* selector = Vantor_SelectUser::Current()) {
            if (selector->GetHwnd()) ShowWindow(selector->GetHwnd(), SW_HIDE);
        }
        TakePick(dialog, pick->result, user);
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
        return TRUE;
    }
    default: return FALSE;
    }
}

}  // namespace

namespace PickDialogs {

INT_PTR PickSection(HWND parent, HWND mainWindow, HINSTANCE instance, int operation, int* result)
{
    SectionPick pick = {mainWindow, instance, operation, result, nullptr};
    g_sectionPick = &pick;
    const INT_PTR ended = DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_ORGSELECT_PICK_SECTION),
                                          parent, SectionPickDlgProc, 0);
    g_sectionPick = nullptr;
    return ended;
}

INT_PTR PickUser(HWND parent, HWND mainWindow, HINSTANCE instance, int* result)
{
    UserPick pick = {mainWindow, instance, result, nullptr};
    g_userPick = &pick;
    const INT_PTR ended = DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_ORGSELECT_PICK_USER),
                                          parent, UserPickDlgProc, 0);
    g_userPick = nullptr;
    return ended;
}

}  // namespace PickDialogs
