/*
 * Runs the section chooser, a popup that shows the section tree in two panes and reports the
 * picked section to a target window. Create makes the window, and OnCreate builds the model, the
 * panes and last panes_, which joins them; handlers that can run earlier test for these first. A
 * row's command goes through its pane to OnCommand and OnRowPicked, then to the target as
 * UM_SELECTION_CHANGED. Escape, closing and picking a section hide the window, and the next
 * showing starts at the root section again.
 */
#include "plugins/orgadmin/window/SectionPickerWnd.h"

#include <algorithm>

#include "plugins/shared/orgselect/OrgTreeModel.h"
#include "plugins/shared/orgselect/OrgWindowSender.h"
#include "plugins/shared/orgselect/SelectorPanes.h"
#include "plugins/orgadmin/window/ChartPanes.h"
#include "plugins/orgadmin/window/OrgChartResources.h"

namespace Lunnet {

namespace {

const char kClassName[] = "LUNNET2_WINDOWforLUNNET";
const DWORD kStyle = 0x90C40000;  // popup, visible, caption, sizing frame
const COLORREF kBackground = RGB(255, 191, 225);
const int kMinimumSize = 172;
const int kUserPaneTop = 101;

// Set by the module's first UM_SELECT_ENTRIES to a chooser; never cleared.
bool g_selectionReceived = false;

RECT ClientOf(HWND window)
{
    // Zeroed first, so a window that is gone yields an empty rectangle.
    RECT client = {};
    GetClientRect(window, &client);
    return client;
}

}  // namespace

SectionPickerWnd::SectionPickerWnd() = default;

// The panes go while the window still exists; the base destroys the window.
SectionPickerWnd::~SectionPickerWnd()
{
    // panes_ goes first because it was built on references to the model and both panes. From then
    // on the scroll callback finds it null and does nothing.
    panes_.reset();
    userPane_.reset();
    sectionPane_.reset();
    model_.reset();
}

int SectionPickerWnd::Create(HWND owner, HWND target, HINSTANCE module, int action)
{
    // An existing chooser keeps its first owner, target and module; the new arguments are not
    // read. Only kShowOnly brings it to view, and kShowOnly with no window yet gives 0.
    if (GetHwnd() != nullptr) {
        if (action == kShowOnly) {
            ShowWindow(GetHwnd(), SW_SHOW);
        }
        return 1;
    }
    if (action == kShowOnly) {
        return 0;
    }
    // These members must be set before SlotWindow::Create, because OnCreate runs inside that call
    // and uses the sender, the module and the brush.
    owner_ = owner;
    target_ = target;
    module_ = module;
    sender_ = std::make_unique<OrgWindowSender>(owner);
    if (background_ == nullptr) {
        background_.Reset(CreateSolidBrush(kBackground));
    }
    char title[64] = "";
    LoadStringA(module, IDS_ORGCHART_TITLE, title, sizeof title);
    WNDCLASSA cls = {};
    cls.hInstance = module;
    cls.hIcon = LoadIconA(module, MAKEINTRESOURCEA(IDI_ORGCHART));
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.hbrBackground = background_;
    cls.lpszClassName = kClassName;
    const RECT targetClient = ClientOf(target);
    // The position is provisional: OnShowWindow moves the window beside the target.
    return SlotWindow::Create(kClassName, title, kStyle, targetClient.right, targetClient.top,
                              kWidth, kHeight, owner, nullptr, module, nullptr, &cls, 1);
}

// The class may outlive an earlier chooser: its background becomes this one's brush.
LRESULT SectionPickerWnd::OnCreate(HWND hwnd, UINT, WPARAM, LPARAM)
{
    SetClassLongPtrA(hwnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(background_.Get()));
    const RECT client = ClientOf(hwnd);
    model_ = std::make_unique<OrgTreeModel>(*sender_, SelectorForm::kSectionPicker);
    sectionPane_ = std::make_unique<SectionWnd>(module_, *sender_);
    userPane_ = std::make_unique<UserWnd>(module_, *sender_, [this] {
        // The list pane exists before panes_ does, so a scroll may come too early to be handled.
        if (panes_) panes_->OnScrolled();
    });
    const RECT sectionPlace = {0, 0, client.right, 50};
    const RECT userPlace = {0, kUserPaneTop, client.right,
                            std::max<LONG>(client.bottom, kUserPaneTop)};
    if (sectionPane_->Create(hwnd, sectionPlace) == 0 || userPane_->Create(hwnd, userPlace) == 0) {
        // Returning -1 from WM_CREATE makes Windows destroy the window and the creation fail.
        return -1;
    }
    panes_ = std::make_unique<SelectorPanesOf<SectionWnd, UserWnd>>(hwnd, *model_, *sectionPane_,
                                                                    *userPane_);
    panes_->ShowSection(ORG_ROOT_SECTION, 1);
    return 0;
}

LRESULT SectionPickerWnd::OnSize(HWND, UINT, WPARAM wParam, LPARAM)
{
    // WM_SIZE can come before panes_ exists, and a minimized window has no client area worth
    // laying out.
    if (panes_ && wParam != SIZE_MINIMIZED) {
        panes_->Relayout();
        panes_->InvalidateRows();
    }
    return 0;
}

LRESULT SectionPickerWnd::OnShowWindow(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    // Any other value means the window is being hidden.
    if (wParam != TRUE) {
        return 0;
    }
    if (panes_) {
        panes_->ShowSection(ORG_ROOT_SECTION, 1);
    }
    PlaceBesideTarget(hwnd);
    return 0;
}

// On the target's right, or on its left where the desktop ends first. A target whose place
// cannot be read (it is gone) leaves the chooser centred on its owner.
void SectionPickerWnd::PlaceBesideTarget(HWND hwnd)
{
    RECT target;
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    int x = 0;
    int y = 0;
    if (target_ != nullptr && GetWindowRect(target_, &target)) {
        // If kWidth were 200 and the desktop ended at 1024, a target from 500 to 900 would need
        // 1100 on the right, so the chooser would start at 300 on the left.
        x = target.right + kWidth > desktop.right ? target.left - kWidth : target.right;
        y = target.top;
    } else {
        // Starting from the desktop centres the chooser on the screen when there is no owner.
        RECT owner = desktop;
        if (owner_ != nullptr) {
            GetWindowRect(owner_, &owner);
        }
        x = (owner.left + owner.right - kWidth) / 2;
        y = (owner.top + owner.bottom - kHeight) / 2;
    }
    SetWindowPos(hwnd, nullptr, x, y, kWidth, kHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT SectionPickerWnd::OnGetMinMaxInfo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (info == nullptr) {
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    info->ptMinTrackSize.x = kMinimumSize;
    info->ptMinTrackSize.y = kMinimumSize;
    return 0;
}

LRESULT SectionPickerWnd::OnKeyDown(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    if (wParam == VK_ESCAPE) {
        ShowWindow(hwnd, SW_HIDE);
    }
    return 0;
}

LRESULT SectionPickerWnd::OnClose(HWND hwnd, UINT, WPARAM, LPARAM)
{
    // DefWindowProcA would destroy the window on WM_CLOSE; hiding it keeps it for a later Create
    // with kShowOnly.
    ShowWindow(hwnd, SW_HIDE);
    return 0;
}

// Arrows open their section; row buttons pick their entry.
LRESULT SectionPickerWnd::OnCommand(HWND, UINT, WPARAM wParam, LPARAM lParam)
{
    ChartItem* item = reinterpret_cast<ChartItem*>(lParam);
    if (item == nullptr || !panes_) {
        return 0;
    }
    switch (LOWORD(wParam)) {
    case kSectionArrowCommand:
    case kUserArrowCommand: panes_->ShowSection(item->id, 1); return 0;
    case kSectionRowCommand:
    case kUserRowCommand: OnRowPicked(*item); return 0;
    default: return 0;
    }
}

// In mode 1 a picked non-section becomes the whole selection, and a section changes nothing. Mode
// 2 toggles the entry and sets item.pressed to match: picking the root replaces the selection with
// the root alone, and picking it again empties it. In other modes the selection stays as it is.
void SectionPickerWnd::ApplySelectionMode(ChartItem& item)
{
    const int32_t id = item.id;
    const int isSection = model_->IsSection(id);
    if (selectionMode_ == 1) {
        if (!isSection) {
            model_->SetSelection(1, &id);
        }
        return;
    }
    if (selectionMode_ != 2) {
        return;
    }
    if (model_->IsSelected(id, nullptr)) {
        if (id == ORG_ROOT_SECTION) {
            model_->SetSelection(0, nullptr);
        } else {
            model_->DeselectSubtree(id);
            model_->DeselectInside(id);
        }
        item.pressed = 0;
        return;
    }
    if (id == ORG_ROOT_SECTION) {
        model_->SetSelection(1, &id);
    } else {
        if (isSection) {
            model_->DeselectSubtree(id);
        }
        model_->AddSelection(id);
    }
    item.pressed = 1;
}

// The chooser hides before the target hears of the section; a refusal brings it back.
void SectionPickerWnd::OnRowPicked(ChartItem& item)
{
    ApplySelectionMode(item);
    const int32_t id = item.id;
    // An entry that is not a section ends here: the chooser stays open and the target is not told.
    if (model_->IsSection(id) != 1) {
        return;
    }
    // A section is reported by message and not kept as a selection, so what ApplySelectionMode
    // just selected is cleared.
    model_->SetSelection(0, nullptr);
    // The handle is copied because the target may destroy the chooser while it handles the
    // message; IsWindow is then asked before any member is touched.
    const HWND window = GetHwnd();
    ShowWindow(window, SW_HIDE);
    // The target refuses by writing 0 through the pointer in wParam; one that does not answer
    // accepts. The pointer is good only during the call.
    int32_t accepted = 1;
    SendMessageA(target_, ChooserTargetMessage::UM_SELECTION_CHANGED,
                 reinterpret_cast<WPARAM>(&accepted), static_cast<LPARAM>(id));
    if (accepted == 0 && IsWindow(window)) {
        panes_->InvalidateRows();
        // Showing the window runs OnShowWindow, so it comes back at the root section and beside
        // the target.
        ShowWindow(window, SW_SHOW);
    }
}

LRESULT SectionPickerWnd::OnSelectEntries(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    const SelectEntriesBlock* block = reinterpret_cast<const SelectEntriesBlock*>(lParam);
    if (!model_) {
        return 1;
    }
    int applied = 0;
    // The returned mode steers ApplySelectionMode from the next pick on; rows are repainted only
    // if the block was applied.
    selectionMode_ = model_->TakeSelectEntries(block, IsWindowVisible(hwnd) ? 1 : 0,
                                               &g_selectionReceived, &applied);
    if (applied) {
        panes_->InvalidateRows();
    }
    return 1;
}

LRESULT SectionPickerWnd::OnGetSelectionCount(HWND, UINT, WPARAM, LPARAM)
{
    return model_ ? static_cast<LRESULT>(model_->Selection().size()) : 0;
}

// The buffer's size is not passed, so the caller must provide room for as many int32_t as
// UM_GET_SELECTION_COUNT reports: three entries need 12 bytes.
LRESULT SectionPickerWnd::OnCopySelection(HWND, UINT, WPARAM, LPARAM lParam)
{
    int32_t* out = reinterpret_cast<int32_t*>(lParam);
    if (out == nullptr || !model_) {
        return 0;
    }
    std::copy(model_->Selection().begin(), model_->Selection().end(), out);
    return 1;
}

}  // namespace Lunnet
