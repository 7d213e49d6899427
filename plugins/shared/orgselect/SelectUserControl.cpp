#include "plugins/shared/orgselect/SelectUserControl.h"

#include "foundation/protocol/OrgLibraryMessages.h"
#include "plugins/shared/orgselect/CommandItem.h"
#include "plugins/shared/orgselect/OrgTreeModel.h"

SelectUserControl::SelectUserControl() : Vantor_SelectUser(SelectorForm::kDialogControl) {}

// The dialog is gone by now; its class goes with the brush it paints with.
SelectUserControl::~SelectUserControl()
{
    if (registered_) {
        UnregisterClassA(className_, Instance());
    }
}

int SelectUserControl::Create(HWND organisation, HINSTANCE instance)
{
    if (LoadStringA(instance, kClassNameString, className_, sizeof className_) <= 0) {
        return 0;
    }
    KeepOrganisation(organisation, instance);
    WNDCLASSA cls = {};
    cls.lpfnWndProc = ControlProc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.hbrBackground = Background();
    cls.lpszClassName = className_;
    // A class that an earlier control of the module left is made anew with this brush.
    UnregisterClassA(className_, instance);
    if (RegisterClassA(&cls) == 0) {
        return 0;
    }
    registered_ = 1;
    return 1;
}

int SelectUserControl::Bind(HWND dialog, int controlId)
{
    const HWND control = GetDlgItem(dialog, controlId);
    if (control == nullptr) {
        return 0;
    }
    SetWindowLongPtrA(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    Attach(control);
    return 1;
}

void SelectUserControl::SetAnchor(HWND dialog)
{
    if (Anchor() == nullptr) {
        KeepAnchor(dialog);
    }
}

int SelectUserControl::OnCreate(HWND control)
{
    if (control == nullptr || control != GetHwnd()) {
        return 0;
    }
    return Vantor_SelectUser::OnCreate(control, WM_CREATE, 0, 0) == 0 ? 1 : 0;
}

// The pick is reported with the selection set and forgotten right after: the row that the
// selection pressed is released again.
void SelectUserControl::OnRowPicked(const CommandItem& item)
{
    const int32_t id = item.id;
    ApplySelectionMode(id);
    if (IsEnabled()) {
        SendMessageA(Anchor(), SelectorAnchorMessage::UM_SELECTION_CHANGED, 1,
                     static_cast<LPARAM>(id));
    }
    // The anchor may have deleted this selector while it handled the pick.
    if (Current() != this || Model() == nullptr) {
        return;
    }
    Model()->SetSelection(0, nullptr);
    RefreshMarks();
    InvalidateRows();
}

LRESULT CALLBACK SelectUserControl::ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* control = reinterpret_cast<SelectUserControl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (control == nullptr) {
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    return control->Handle(hwnd, msg, wParam, lParam);
}

LRESULT SelectUserControl::Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: return OnPaint(hwnd, msg, wParam, lParam);
    case WM_COMMAND: return OnCommand(hwnd, msg, wParam, lParam);
    case SelectorControlMessage::UM_SELECTOR_ENABLE: OnSelectorEnable(hwnd, lParam); return 0;
    case WM_DESTROY:
    case WM_CLOSE: ShowWindow(hwnd, SW_HIDE); return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        Detach(hwnd);
        break;
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void SelectUserControl::OnSelectorEnable(HWND hwnd, LPARAM on)
{
    SetEnabled(on != 0 ? 1 : 0);
    EnableWindow(hwnd, on != 0 ? TRUE : FALSE);
    InvalidateRows();
}
