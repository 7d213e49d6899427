/*
 * Connects a window of the dialog template to the selection model and the panes that draw it.
 * Create comes first, as it stores the host, the instance and the favourites that OnCreate builds
 * from; BindToControl then lets the window procedure find the object. From there clicks arrive as
 * WM_COMMAND, go through the model, and come back as a refresh of the panes and a notice to the
 * owner. The window keeps a bare pointer to the object, so the object has to outlive the window's
 * messages.
 */
#include "plugins/messages/dialogs/RecipientSelectWnd.h"

#include <string>

#include "plugins/shared/orgselect/CommandItem.h"
#include "plugins/messages/dialogs/DialogResources.h"
#include "plugins/messages/window/QuelmResources.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/datalink/HostWindowSender.h"
#include "plugins/shared/selector/RecipientPanes.h"
#include "plugins/shared/selector/RecipientTreeModel.h"

using OrgLibraryMessage::UM_COPY_SELECTION;
using OrgLibraryMessage::UM_GET_SELECTION_COUNT;
using OrgLibraryMessage::UM_SELECT_ENTRIES;
using SelectorAnchorMessage::UM_SELECTION_CHANGED;

namespace {

// Set once any selector of the process applied a UM_SELECT_ENTRIES.
bool g_entriesApplied = false;

std::string ClassName(HINSTANCE instance)
{
    char name[32] = {};
    LoadStringA(instance, IDS_QUELM_SELECTOR_CLASS, name, sizeof name);
    return name;
}

}  // namespace

RecipientSelectWnd::RecipientSelectWnd() = default;

// The panes go before the model they show.
RecipientSelectWnd::~RecipientSelectWnd()
{
    panes_.reset();
    model_.reset();
}

void RecipientSelectWnd::ForgetSelectEntries()
{
    g_entriesApplied = false;
}

int RecipientSelectWnd::Create(HWND host, HINSTANCE instance, int32_t userId, int showOnly)
{
    HostWindowSender data(host);
    DataServiceLink link(data);
    // Starts from an empty object, so a repeated call does not mix the new user's favourites with
    // those loaded before.
    favourites_ = FavouriteLists();
    favourites_.Load(link, userId);
    if (showOnly == 1) {
        if (window_) ShowWindow(window_, SW_SHOW);
        return 1;
    }
    host_ = host;
    instance_ = instance;
    if (brush_ == nullptr) brush_.Reset(CreateSolidBrush(kBackground));
    const std::string name = ClassName(instance);
    WNDCLASSA existing = {};
    // Registering the same name twice would fail, so a class already there from an earlier
    // selector counts as success.
    if (GetClassInfoA(instance, name.c_str(), &existing)) return 1;
    WNDCLASSA cls = {};
    cls.lpfnWndProc = RecipientSelectProc;
    cls.hInstance = instance;
    cls.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_QUELM_SELECT_WINDOW));
    cls.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    // The window paints its background itself: a class outlives every object's brush.
    cls.hbrBackground = nullptr;
    cls.lpszClassName = name.c_str();
    return RegisterClassA(&cls) != 0 ? 1 : 0;
}

void RecipientSelectWnd::UnregisterWindowClass(HINSTANCE instance)
{
    // Windows refuses this while a window of the class still exists, so the selectors have to be
    // gone first.
    UnregisterClassA(ClassName(instance).c_str(), instance);
}

void RecipientSelectWnd::BindToControl(HWND dialog, int controlId)
{
    HWND control = GetDlgItem(dialog, controlId);
    if (control) SetWindowLongPtrA(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void RecipientSelectWnd::SetOwner(HWND owner)
{
    if (owner_ == nullptr) owner_ = owner;
}

void RecipientSelectWnd::OnCreate(HWND window)
{
    // A second call does nothing once the panes stand; after a failed pane creation it may be
    // tried again.
    if (window == nullptr || panes_) return;
    window_ = window;
    // The order matters: the model is built on the sender, and the panes on both.
    sender_ = std::make_unique<OrgWindowSender>(host_);
    model_ = std::make_unique<RecipientTreeModel>(*sender_);
    model_->SetFavourites(favourites_);
    model_->SetFavouritesPath(RecipientTreeModel::kRootClosed);
    model_->FillFavouritesList(RecipientTreeModel::kRootClosed);
    model_->BuildSectionPath(ORG_ROOT_SECTION);
    model_->FillOrgList(ORG_ROOT_SECTION);
    panes_ = std::make_unique<RecipientPanes>(instance_, *sender_, *model_);
    if (panes_->Create(window) != 1) {
        panes_.reset();
        return;
    }
    Refresh(1, 1);
}

void RecipientSelectWnd::Refresh(int resetFavourites, int resetOrganisation)
{
    if (!panes_) return;
    if (resetFavourites || resetOrganisation) panes_->Layout(resetFavourites, resetOrganisation);
    panes_->Mark();
    panes_->Repaint();
}

int RecipientSelectWnd::SelectionCount() const
{
    return model_ ? static_cast<int>(model_->Selection().size()) : 0;
}

// No buffer size is passed, so the caller must provide room for SelectionCount() ids, asked while
// the selection is the same.
void RecipientSelectWnd::CopySelection(int32_t* ids) const
{
    if (!model_ || ids == nullptr) return;
    for (int32_t id : model_->Selection()) *ids++ = id;
}

void RecipientSelectWnd::OnCommand(int command, const CommandItem* item)
{
    if (item == nullptr || !model_) return;
    const int32_t id = item->id;
    // The effect is a set of flags. A rebuilt organisation alone leads to Refresh(0, 1), rebuilt
    // favourites to Refresh(1, 1), and any other effect to Refresh(0, 0), which only marks and
    // repaints.
    const int effect = model_->Click(command, id, item->pressed);
    if (effect == 0) return;
    const int favourites = effect & kRecipientFavouritesRebuilt ? 1 : 0;
    const int organisation = effect & kRecipientOrganisationRebuilt ? 1 : 0;
    // A rebuilt favourites list moves the organisation panes below it, their list from the top.
    Refresh(favourites, favourites || organisation);
    // Sent last and synchronously, so the owner can read the new picks back while it handles the
    // notice.
    if (effect & kRecipientNotifyOwner && owner_)
        SendMessageA(owner_, UM_SELECTION_CHANGED, 0, static_cast<LPARAM>(id));
}

void RecipientSelectWnd::OnSelectEntries(const SelectEntriesBlock* block)
{
    if (!model_) return;
    model_->SetSelectionMode(block ? block->mode : -1);
    // The first request in the process is applied even to a hidden window. After that a hidden
    // selector takes over the mode but keeps its picks.
    if (g_entriesApplied && !IsWindowVisible(window_)) return;
    g_entriesApplied = true;
    if (block && block->count > 0) {
        // The ids lie directly behind the block's header, so the sender must supply count of them
        // in the same memory.
        model_->ApplySelection(block->count, reinterpret_cast<const int32_t*>(block + 1));
    } else {
        model_->ApplySelection(0, nullptr);
    }
    Refresh(0, 0);
}

void RecipientSelectWnd::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    RECT client;
    GetClientRect(window_, &client);
    // The only background painting there is: the class has no brush and WM_ERASEBKGND reports the
    // work as done.
    FillRect(dc, &client, brush_);
    EndPaint(window_, &paint);
    if (panes_) panes_->Repaint();
}

void RecipientSelectWnd::OnSize()
{
    if (!panes_) return;
    // Called directly because Refresh(0, 0) skips the layout, which a new size needs even when
    // nothing is reset.
    panes_->Layout(0, 0);
    panes_->Mark();
    panes_->Repaint();
}

LRESULT CALLBACK RecipientSelectWnd::RecipientSelectProc(HWND hwnd, UINT message, WPARAM wParam,
                                                         LPARAM lParam)
{
    RecipientSelectWnd* self =
        reinterpret_cast<RecipientSelectWnd*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // WM_CREATE comes before BindToControl can have set the pointer and so ends here, which is why
    // OnCreate has to be called directly for a template control.
    if (self == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    return self->Handle(hwnd, message, wParam, lParam);
}

LRESULT RecipientSelectWnd::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: OnCreate(hwnd); return 0;
    case WM_DESTROY: ShowWindow(hwnd, SW_HIDE); return 0;
    case WM_SIZE: OnSize(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: OnPaint(); return 0;
    case WM_SHOWWINDOW: return 0;
    case WM_COMMAND:
        // lParam is read as a CommandItem pointer, not as the control handle of a standard
        // WM_COMMAND, so senders must pass such an item or zero.
        OnCommand(LOWORD(wParam), reinterpret_cast<const CommandItem*>(lParam));
        return 0;
    case UM_SELECT_ENTRIES:
        OnSelectEntries(reinterpret_cast<const SelectEntriesBlock*>(lParam));
        return 1;
    case UM_COPY_SELECTION: CopySelection(reinterpret_cast<int32_t*>(lParam)); return 1;
    case UM_GET_SELECTION_COUNT: return SelectionCount();
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
