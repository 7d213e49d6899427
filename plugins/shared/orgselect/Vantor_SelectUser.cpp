/*
 * Runs the selector window over three helpers made in OnCreate: two panes that hold the rows, a
 * model that holds the entries and the selection, and panes_, which sizes and lays out both panes
 * from the model. Clicks come back from the row buttons as WM_COMMAND with the row's CommandItem:
 * an arrow shows another section, a row changes the selection by selectionMode_ and is reported to
 * the anchor. KeepOrganisation has to run before the window is created, because OnCreate uses the
 * sender it makes. Until OnCreate has finished, model_ and panes_ are null and the handlers that
 * need them do little or nothing.
 */
#include "plugins/shared/orgselect/Vantor_SelectUser.h"

#include <algorithm>

#include "foundation/PaintScope.h"
#include "plugins/shared/orgselect/CommandItem.h"
#include "plugins/shared/orgselect/OrgTreeModel.h"
#include "plugins/shared/orgselect/OrgWindowSender.h"
#include "plugins/shared/orgselect/SelectorPane.h"
#include "plugins/shared/orgselect/SelectorPanes.h"
#include "plugins/shared/orgselect/SelectorResources.h"

namespace {

// The first registered object keeps this place until its destructor clears it; one constructed
// meanwhile does not replace it.
Vantor_SelectUser* g_current = nullptr;
// Set by the first UM_SELECT_ENTRIES of the module, one for each form; never cleared.
bool g_selectionReceived = false;
bool g_pickerSelectionReceived = false;

// Returns a reference because OnSelectEntries hands the flag's address to the model. The picker
// has a flag apart, so that its first message does not count as the selector's.
bool& SelectionReceived(SelectorForm form)
{
    return form == SelectorForm::kSectionPicker ? g_pickerSelectionReceived : g_selectionReceived;
}

const DWORD kBesideAnchorStyle = 0x10CC0000;  // visible, caption, system menu, sizing frame
const DWORD kPopupStyle = 0x90C40000;         // popup, visible, caption, sizing frame
const COLORREF kBackground = RGB(255, 191, 225);

RECT ClientRect(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    return client;
}

int Width(const RECT& rect)
{
    return rect.right - rect.left;
}
int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

}  // namespace

Vantor_SelectUser::Vantor_SelectUser() : form_(SelectorForm::kUserSelector), enabled_(1)
{
    if (g_current == nullptr) {
        g_current = this;
    }
}

Vantor_SelectUser::Vantor_SelectUser(SelectorForm form)
    : form_(form), enabled_(form == SelectorForm::kDialogControl ? 0 : 1)
{
    if (form_ != SelectorForm::kSectionPicker && g_current == nullptr) {
        g_current = this;
    }
}

// The panes go while the window still exists; the base destroys the window.
Vantor_SelectUser::~Vantor_SelectUser()
{
    // Only the registered object clears the pointer, so deleting another one leaves the module's
    // selector in place.
    if (g_current == this) {
        g_current = nullptr;
    }
    // panes_ refers to the model and both panes, so it goes before them. The sender that panes and
    // model were given is a member and outlives this body.
    panes_.reset();
    delete userPane_;
    userPane_ = nullptr;
    delete sectionPane_;
    sectionPane_ = nullptr;
    model_.reset();
}

Vantor_SelectUser* Vantor_SelectUser::Current()
{
    return g_current;
}

int Vantor_SelectUser::Create(HWND parent, HWND anchor, HINSTANCE instance, int showOnly,
                              int placement)
{
    if (GetHwnd() != nullptr) {
        if (showOnly == 1) {
            ShowWindow(GetHwnd(), SW_SHOW);
        }
        // For an existing window the new anchor and placement are ignored; the values of the first
        // creation stay in force.
        return 1;
    }
    return CreateChart(parent, anchor, instance, placement, nullptr, IDI_ORGSELECT_ORGANISATION);
}

int Vantor_SelectUser::CreateChart(HWND parent, HWND anchor, HINSTANCE instance, int placement,
                                   const char* className, int iconId)
{
    if (GetHwnd() != nullptr) {
        return 1;
    }
    KeepOrganisation(parent, instance);
    anchor_ = anchor;
    placement_ = placement;

    // Room for 30 bytes and the terminator; the fixed title stands in when the module has no such
    // string.
    char title[31] = {};
    if (LoadStringA(instance, IDS_ORGSELECT_TITLE, title, sizeof(title)) <= 0) {
        lstrcpynA(title, "組織図", sizeof(title));
    }
    // The class has no brush of its own: a class outlives this object, and WM_PAINT fills
    // the client area with the object's brush.
    WNDCLASSA cls = {};
    cls.hInstance = instance;
    cls.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(iconId));
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.lpszClassName = className != nullptr ? className : title;

    const RECT anchorRect = AnchorRect();
    const DWORD style = placement == kPlaceBesideAnchor ? kBesideAnchorStyle : kPopupStyle;
    // The window starts at the anchor's right edge with the anchor's size. Without an anchor the
    // rectangle's differences still give 107 by 89.
    return WindowObject::Create(cls.lpszClassName, title, style, anchorRect.right, anchorRect.top,
                                Width(anchorRect), Height(anchorRect), parent, nullptr, instance,
                                nullptr, &cls, 1);
}

void Vantor_SelectUser::KeepOrganisation(HWND organisation, HINSTANCE instance)
{
    parent_ = organisation;
    instance_ = instance;
    sender_ = std::make_unique<OrgWindowSender>(organisation);
    // A second call makes a new sender but keeps the existing brush.
    if (background_ == nullptr) {
        background_.Reset(CreateSolidBrush(kBackground));
    }
}

RECT Vantor_SelectUser::AnchorRect() const
{
    RECT rect;
    if (anchor_ == nullptr || !GetWindowRect(anchor_, &rect)) {
        rect = RECT{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT + 107, CW_USEDEFAULT + 89};
    }
    return rect;
}

LRESULT Vantor_SelectUser::OnCreate(HWND hwnd, UINT, WPARAM, LPARAM)
{
    const RECT client = ClientRect(hwnd);
    sectionPane_ = new SelectorSectionWnd(instance_, *sender_, form_, &enabled_);
    userPane_ = new SelectorUserWnd(
        instance_, *sender_, form_, [this] { OnScrolled(); }, &enabled_);
    // Provisional places only: ShowSection below moves both panes to the heights the model works
    // out. The maximum keeps the list's height from going negative: a client height of 80 gives
    // 101 to 101, an empty pane.
    const RECT sectionPlace = {0, 0, client.right, 50};
    const RECT userPlace = {0, 101, client.right, std::max(client.bottom, 101L)};
    if (sectionPane_->Create(hwnd, sectionPlace) == 0 || userPane_->Create(hwnd, userPlace) == 0) {
        // -1 makes the window's creation fail. A pane already made stays in its member until the
        // destructor deletes it.
        return -1;
    }
    model_ = std::make_unique<OrgTreeModel>(*sender_, form_);
    panes_ = std::make_unique<SelectorPanesOf<SelectorSectionWnd, SelectorUserWnd>>(
        hwnd, *model_, *sectionPane_, *userPane_);
    // Comes last, since it does nothing until panes_ exists.
    ShowSection(ORG_ROOT_SECTION, 1);
    return 0;
}

void Vantor_SelectUser::ShowSection(int section, int marks)
{
    if (panes_) {
        panes_->ShowSection(section, marks);
    }
}

void Vantor_SelectUser::Relayout()
{
    if (panes_) {
        panes_->Relayout();
    }
}

// Called back by the user pane, which gets the callback before panes_ is made; a call in between
// is ignored.
void Vantor_SelectUser::OnScrolled()
{
    if (panes_) {
        panes_->OnScrolled();
    }
}

void Vantor_SelectUser::RefreshMarks()
{
    if (panes_) {
        panes_->RefreshMarks();
    }
}

void Vantor_SelectUser::InvalidateRows()
{
    if (panes_) {
        panes_->InvalidateRows();
    }
}

// Arrows open a section without touching the marks; a row button picks its entry.
LRESULT Vantor_SelectUser::OnCommand(HWND, UINT, WPARAM wParam, LPARAM lParam)
{
    // The item belongs to the clicked button and is only borrowed for the length of the message.
    const CommandItem* item = reinterpret_cast<const CommandItem*>(lParam);
    if (item == nullptr || !model_) {
        return 0;
    }
    switch (LOWORD(wParam)) {
    case kSectionArrowCommand:
    case kUserArrowCommand: ShowSection(item->id, 0); return 0;
    case kSectionRowCommand:
    case kUserRowCommand: OnRowPicked(*item); return 0;
    default: return 0;
    }
}

// The anchor hears of the user with the selection still set, which is emptied afterwards.
void Vantor_SelectUser::OnRowPicked(const CommandItem& item)
{
    // Copied first, because the item lies in a row button that can vanish with the selector during
    // the message below.
    const int32_t id = item.id;
    ApplySelectionMode(id);
    SendMessageA(anchor_, SelectorAnchorMessage::UM_SELECTION_CHANGED, 1, static_cast<LPARAM>(id));
    // The anchor may have deleted this selector while it handled the pick.
    if (g_current != this || !model_) {
        return;
    }
    // No RefreshMarks follows, so the marks set for the pick are not recomputed here.
    model_->SetSelection(0, nullptr);
}

// Needs model_, which OnCommand checks before a pick. With 3 selected and 7 picked, mode 1 leaves
// just 7 and mode 2 adds 7 to the 3; with another mode neither selection nor rows change.
void Vantor_SelectUser::ApplySelectionMode(int32_t id)
{
    if (selectionMode_ == 1) {
        model_->SetSelection(1, &id);
    } else if (selectionMode_ == 2) {
        model_->AddSelection(id);
    }
    if (selectionMode_ == 1 || selectionMode_ == 2) {
        RefreshMarks();
        InvalidateRows();
    }
}

LRESULT Vantor_SelectUser::OnSelectEntries(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    const SelectEntriesBlock* block = reinterpret_cast<const SelectEntriesBlock*>(lParam);
    // Before the model exists only the mode is kept, not the entries. A null block gives -1, a
    // mode in which picks select nothing.
    if (!model_) {
        selectionMode_ = block != nullptr ? block->mode : -1;
        return 1;
    }
    int applied = 0;
    selectionMode_ = model_->TakeSelectEntries(block, IsWindowVisible(hwnd) ? 1 : 0,
                                               &SelectionReceived(form_), &applied);
    if (applied) {
        RefreshMarks();
        InvalidateRows();
    }
    return 1;
}

LRESULT Vantor_SelectUser::OnGetSelectionCount(HWND, UINT, WPARAM, LPARAM)
{
    return model_ ? static_cast<LRESULT>(model_->Selection().size()) : 0;
}

LRESULT Vantor_SelectUser::OnCopySelection(HWND, UINT, WPARAM, LPARAM lParam)
{
    int32_t* out = reinterpret_cast<int32_t*>(lParam);
    if (out == nullptr || !model_) {
        return 0;
    }
    // The message carries no buffer size: the caller must provide room for as many ids as
    // OnGetSelectionCount returns.
    std::copy(model_->Selection().begin(), model_->Selection().end(), out);
    return 1;
}

LRESULT Vantor_SelectUser::OnSize(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    if (wParam == SIZE_MINIMIZED) {
        return 0;
    }
    Relayout();
    // Relayout moves the panes without repainting them, so the rows are invalidated separately.
    InvalidateRows();
    RECT window;
    GetWindowRect(hwnd, &window);
    width_ = Width(window);
    height_ = Height(window);
    // The section picker may be made smaller than its anchor.
    RECT anchor;
    if (form_ == SelectorForm::kSectionPicker || anchor_ == nullptr ||
        !GetWindowRect(anchor_, &anchor)) {
        return 0;
    }
    // Never smaller than the anchor; the move's own WM_SIZE corrects the other side.
    if (Width(anchor) > width_) {
        // With an anchor of 300 by 200 and a window of 250 by 150, this call makes it 300 by 150;
        // the WM_SIZE it causes runs this method again and takes the other branch to 300 by 200,
        // where neither test holds and the recursion ends.
        SetWindowPos(hwnd, nullptr, 0, 0, Width(anchor), height_,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (Height(anchor) > height_) {
        SetWindowPos(hwnd, nullptr, 0, 0, width_, Height(anchor),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

LRESULT Vantor_SelectUser::OnGetMinMaxInfo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
    RECT anchor;
    if (info == nullptr || anchor_ == nullptr || !GetWindowRect(anchor_, &anchor)) {
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    // Stops the user's dragging at the anchor's size, while OnSize corrects sizes set in other
    // ways.
    info->ptMinTrackSize.x = Width(anchor);
    info->ptMinTrackSize.y = Height(anchor);
    return 0;
}

LRESULT Vantor_SelectUser::OnPaint(HWND hwnd, UINT, WPARAM, LPARAM)
{
    {
        PaintScope scope(hwnd, FALSE);
        const RECT client = ClientRect(hwnd);
        FillRect(scope.GetDC(), &client, background_);
    }
    // The two chart styles lack WS_CLIPCHILDREN, so the fill can run over the panes; their rows
    // have to be drawn again on top.
    InvalidateRows();
    return 0;
}

LRESULT Vantor_SelectUser::OnKeyDown(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    if (wParam == VK_ESCAPE) {
        ShowWindow(hwnd, SW_HIDE);
    }
    return 0;
}

// Every opening starts at the root, sized after the anchor (or a third of the parent) and
// placed on the anchor's right, or on its left when the desktop ends first.
LRESULT Vantor_SelectUser::OnShowWindow(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    if (wParam != TRUE) {
        return 0;
    }
    ShowSection(ORG_ROOT_SECTION, 1);
    const RECT anchor = AnchorRect();
    if (placement_ == kPlaceBesideAnchor) {
        width_ = Width(anchor);
        height_ = Height(anchor);
    } else {
        // A parent client area of 1200 by 900 gives a window of 400 by 300.
        const RECT parentClient = ClientRect(parent_);
        width_ = parentClient.right / 3;
        height_ = parentClient.bottom / 3;
    }
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    int x = anchor.right;
    // With a desktop 1920 wide, an anchor from 1500 to 1900 and a width of 400, the right side
    // would end at 2300, so the window goes to 1100.
    if (anchor.right + width_ > desktop.right) {
        x = anchor.left - width_;
    }
    // The WM_SIZE this causes goes through OnSize, which can enlarge a third-of-parent window to
    // the anchor's size.
    SetWindowPos(hwnd, nullptr, x, anchor.top, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

LRESULT Vantor_SelectUser::OnClose(HWND hwnd, UINT, WPARAM, LPARAM)
{
    // The default handling would destroy the window; hidden, it keeps its panes and model for the
    // next showing.
    ShowWindow(hwnd, SW_HIDE);
    return 0;
}
