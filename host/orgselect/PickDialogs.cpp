#include "host/orgselect/PickDialogs.h"

#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/OrgLibraryMessages.h"
#include "host/orgselect/OrgQueryProxy.h"
#include "host/orgselect/OrgSelectResources.h"
#include "host/orgselect/OrgWindowSender.h"
#include "host/orgselect/Vantor_SelectUser.h"

#include <memory>
#include <string>
#include <vector>

namespace {

const int32_t kRootSection = 10;
// A section at this depth (the root is 1) has no room for a child within the tree's 8 levels.
const int kDeepestParent = 7;
const int kListHeightDialogUnits = 90;
const int kIconSize = 32;
const int kCreateSectionMode = 0;

struct SectionPick {
    HWND mainWindow;
    HINSTANCE instance;
    int mode;
    int* result;
    std::vector<int32_t> ids;  // the list's sections, in tree order
    std::vector<int> depths;
    HWND list = nullptr;
    int openHeight = 0;
    int closedHeight = 0;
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

std::string LoadText(HINSTANCE instance, UINT id)
{
    char text[256] = "";
    LoadStringA(instance, id, text, sizeof text);
    return text;
}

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
    const HANDLE icon = LoadImageA(instance, MAKEINTRESOURCEA(IDI_ORGSELECT_ORGANISATION),
                                   IMAGE_ICON, kIconSize, kIconSize, 0);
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

// The section tree below the root, depth first, each with its depth (the root is 1).
void ListSections(OrgQueryProxy& proxy, int32_t section, int depth, SectionPick& pick)
{
    pick.ids.push_back(section);
    pick.depths.push_back(depth);
    int count = 0;
    if (depth >= 8 || !proxy.GetChildSectionCount(section, &count) || count <= 0) return;
    std::vector<int32_t> children(static_cast<size_t>(count));
    if (!proxy.GetChildSections(section, children.data())) return;
    for (int32_t child : children) ListSections(proxy, child, depth + 1, pick);
}

// The picker below the dialog's buttons: the dialog grows to show it and shrinks to hide it.
void ToggleSectionList(HWND dialog, SectionPick& pick)
{
    RECT rect;
    GetWindowRect(dialog, &rect);
    if (!pick.list) {
        pick.closedHeight = rect.bottom - rect.top;
        RECT units = {0, 0, 4, kListHeightDialogUnits};
        MapDialogRect(dialog, &units);
        pick.openHeight = pick.closedHeight + units.bottom;
        RECT client;
        GetClientRect(dialog, &client);
        pick.list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                                    WS_CHILD | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 4,
                                    client.bottom, client.right - 8, units.bottom - 4, dialog,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_PICK_LIST)),
                                    pick.instance, nullptr);
        SendMessageA(pick.list, WM_SETFONT, SendMessageA(dialog, WM_GETFONT, 0, 0), 0);
        OrgWindowSender sender(pick.mainWindow);
        OrgQueryProxy proxy(sender);
        ListSections(proxy, kRootSection, 1, pick);
        for (size_t i = 0; i < pick.ids.size(); ++i) {
            const std::string text = std::string(2 * static_cast<size_t>(pick.depths[i] - 1), ' ') +
                                     static_cast<const char*>(proxy.GetName(pick.ids[i], 1));
            SendMessageA(pick.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
    const bool show = !IsWindowVisible(pick.list);
    ShowWindow(pick.list, show ? SW_SHOW : SW_HIDE);
    SetWindowPos(dialog, nullptr, 0, 0, rect.right - rect.left,
                 show ? pick.openHeight : pick.closedHeight, SWP_NOMOVE | SWP_NOZORDER);
}

// A click on a section of the list: in mode 0 a section without room for a child is refused.
void OnSectionChosen(HWND dialog, SectionPick& pick)
{
    const LRESULT index = SendMessageA(pick.list, LB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<size_t>(index) >= pick.ids.size()) return;
    ToggleSectionList(dialog, pick);
    if (pick.mode == kCreateSectionMode &&
        pick.depths[static_cast<size_t>(index)] > kDeepestParent) {
        ShowMessageBox(dialog, LoadText(pick.instance, IDS_ORGSELECT_TOO_DEEP).c_str(),
                       LoadText(pick.instance, IDS_ORGSELECT_NOTICE).c_str(), MB_ICONINFORMATION);
        ToggleSectionList(dialog, pick);
        return;
    }
    SendMessageA(dialog, SelectorAnchorMessage::UM_SELECTION_CHANGED, 0,
                 static_cast<LPARAM>(pick.ids[static_cast<size_t>(index)]));
}

INT_PTR CALLBACK SectionPickDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    SectionPick* pick = g_sectionPick;
    if (!pick) return FALSE;
    switch (message) {
    case WM_INITDIALOG: InitPickDialog(dialog, pick->instance); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: EndDialog(dialog, IDOK); return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        case IDC_PICK_BUTTON: ToggleSectionList(dialog, *pick); return TRUE;
        case IDC_PICK_LIST:
            if (HIWORD(wParam) == LBN_SELCHANGE) OnSectionChosen(dialog, *pick);
            return TRUE;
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
        case IDOK: EndDialog(dialog, IDOK); return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        case IDC_PICK_BUTTON: {
            Vantor_SelectUser* selector = Vantor_SelectUser::Current();
            if (selector && selector->GetHwnd() && IsWindowVisible(selector->GetHwnd())) {
                ShowWindow(selector->GetHwnd(), SW_HIDE);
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

INT_PTR PickSection(HWND parent, HWND mainWindow, HINSTANCE instance, int mode, int* result)
{
    SectionPick pick = {mainWindow, instance, mode, result, {}, {}};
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
