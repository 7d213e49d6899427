#include "host/orgselect/VantorSectionPickerWnd.h"

#include "foundation/MessageBoxSeam.h"
#include "foundation/ResourceText.h"
#include "plugins/shared/orgselect/CommandItem.h"
#include "host/orgselect/OrgSelectResources.h"
#include "plugins/shared/orgselect/OrgTreeModel.h"

namespace {

const char kClassName[] = "LUNNET2_WINDOW";
// A section at this depth (the root is 1) has no room for a child within the tree's 8 levels.
const int kDeepestParent = 7;

}  // namespace

int VantorSectionPickerWnd::Create(HWND parent, HWND anchor, HINSTANCE instance, int operation)
{
    operation_ = operation;
    return CreateChart(parent, anchor, instance, kPlaceThirdOfParent, kClassName, IDI_VANTOR);
}

// The picker hides before the anchor hears of the pick; a refused one brings it back at the
// root. No selection survives a click. A click that reaches a row while the refusal's notice
// shows (the second click of a double click, handled by the notice's loop) picks nothing.
void VantorSectionPickerWnd::OnRowPicked(const CommandItem& item)
{
    if (noticeShown_) {
        return;
    }
    // 0 for a click on the row, 1 for a release over it after a press elsewhere.
    const WPARAM releasedOnly = item.pressed == 1 ? 0 : 1;
    const int32_t id = item.id;
    ApplySelectionMode(id);
    if (Model()->IsSection(id) != 1) {
        return;
    }
    Model()->SetSelection(0, nullptr);
    ShowWindow(GetHwnd(), SW_HIDE);
    if (operation_ == kCreateSection && Model()->GetDepth(id) > kDeepestParent) {
        noticeShown_ = 1;
        ShowMessageBox(Anchor(), LoadText(Instance(), IDS_ORGSELECT_TOO_DEEP).c_str(),
                       LoadText(Instance(), IDS_ORGSELECT_NOTICE).c_str(), MB_ICONINFORMATION);
        noticeShown_ = 0;
        ShowWindow(GetHwnd(), SW_SHOW);
        return;
    }
    SendMessageA(Anchor(), SelectorAnchorMessage::UM_SELECTION_CHANGED, releasedOnly,
                 static_cast<LPARAM>(id));
}
