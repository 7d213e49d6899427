#include "plugins/orgadmin/chart/OrgChartWindow.h"

#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/OrgLibraryMessages.h"
#include "plugins/shared/orgselect/OrgWindowSender.h"
#include "plugins/orgadmin/chart/ChartNotices.h"
#include "plugins/orgadmin/chart/ChartResources.h"
#include "plugins/orgadmin/model/ChartItem.h"
#include "plugins/orgadmin/model/ChartPicks.h"
#include "plugins/orgadmin/model/ChartRowMenu.h"
#include "plugins/orgadmin/model/OrgLink.h"
#include "plugins/orgadmin/window/OrgChartResources.h"
#include "plugins/orgadmin/window/StackedPanes.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/datalink/HostWindowSender.h"

namespace Lunnet {

namespace {

const int kStripClosedMode = 20;

// Leaves "閉じる(&C)" as the menu's one item.
void CutSystemMenu(HWND window)
{
    HMENU menu = GetSystemMenu(window, FALSE);
    if (menu == nullptr) return;
    for (UINT command : {SC_CLOSE, SC_MOVE, SC_SIZE, SC_MAXIMIZE, SC_MINIMIZE, SC_RESTORE}) {
        DeleteMenu(menu, command, MF_BYCOMMAND);
    }
    while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
    InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING, SC_CLOSE, "閉じる(&C)");
}

bool IsEditCommand(int command)
{
    return (command >= ChartCommand::kAddSection && command <= ChartCommand::kUserDown) ||
           (command >= ChartCommand::kSectionFirst && command <= ChartCommand::kUserLast);
}

// The host shows and hides its panes with DeferWindowPos(SWP_SHOWWINDOW) and the like, which
// send no WM_SHOWWINDOW: the chart's class procedure sends it the one ShowWindow would, once
// the move has shown or hidden it.
LRESULT CALLBACK ChartWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = WindowObjectProc(hwnd, msg, wParam, lParam);
    const auto* place = reinterpret_cast<const WINDOWPOS*>(lParam);
    if (msg != WM_WINDOWPOSCHANGED || place == nullptr) return result;
    if (place->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) {
        SendMessageA(hwnd, WM_SHOWWINDOW, (place->flags & SWP_SHOWWINDOW) ? TRUE : FALSE, 0);
    }
    return result;
}

}  // namespace

const char OrgChartWindow::kClassName[] = "組織図";

OrgChartWindow::OrgChartWindow(HINSTANCE module) : module_(module) {}

// The panes go before the objects they show.
OrgChartWindow::~OrgChartWindow()
{
    panes_.reset();
    if (GetHwnd() != nullptr) DestroyWindow(GetHwnd());
}

int OrgChartWindow::Mode() const
{
    return panes_ ? panes_->Mode() : kStripClosedMode;
}

HWND OrgChartWindow::Create(HWND host, int32_t user, int32_t section)
{
    host_ = host;
    user_ = user;
    section_ = section;
    RECT client = {};
    GetClientRect(host, &client);
    if (background_ == nullptr) background_.Reset(CreateSolidBrush(kBackground));
    WNDCLASSA cls = {};
    cls.lpfnWndProc = ChartWindowProc;
    cls.hInstance = module_;
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.hIcon = LoadIconA(module_, MAKEINTRESOURCEA(IDI_ORGCHART));
    cls.hbrBackground =
        background_ != nullptr ? background_ : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = kClassName;
    editFlag_ = 1;
    // WS_SYSMENU draws nothing without a caption, but without it the window has no system menu
    // whose close item could hide the pane.
    if (SlotWindow::Create(kClassName, kClassName, WS_CHILD | WS_VISIBLE | WS_SYSMENU, client.left,
                           client.top, client.right, client.bottom, host, nullptr, module_, nullptr,
                           &cls, 1) == 0) {
        return nullptr;
    }
    CutSystemMenu(GetHwnd());
    return GetHwnd();
}

// Without every pane and the access object there is no chart: the window is not made.
LRESULT OrgChartWindow::OnCreate(HWND hwnd, UINT, WPARAM, LPARAM)
{
    orgSender_ = std::make_unique<OrgWindowSender>(host_);
    dataSender_ = std::make_unique<HostWindowSender>(host_);
    data_ = std::make_unique<DataServiceLink>(*dataSender_);
    link_ = std::make_unique<OrgLink>(*orgSender_, user_, data_.get());
    link_->ReadViewer();
    link_->SetEditFlag(editFlag_);
    panes_ = std::make_unique<StackedPanes>(module_, *link_);
    if (panes_->Create(hwnd) == 0) return -1;
    for (int list = 1; list <= 3; ++list) {
        link_->SetWholeList(list, 0);
        link_->ReadFavourites(list);
    }
    made_ = true;
    panes_->Rebuild(ORG_ROOT_SECTION, kStripClosedMode);
    return 0;
}

LRESULT OrgChartWindow::OnSize(HWND, UINT, WPARAM, LPARAM)
{
    if (made_) panes_->Relayout();
    return 0;
}

// Only a change of state counts: ShowWindow sends WM_SHOWWINDOW and then shows the window
// by a move, which the class procedure reports again.
LRESULT OrgChartWindow::OnShowWindow(HWND, UINT, WPARAM wParam, LPARAM)
{
    const bool shown = wParam != 0;
    if (shown == shown_ || !made_) return 0;
    shown_ = shown;
    if (!shown) return 0;
    if (selectionHeld_) {
        ApplySelection(static_cast<int32_t>(heldSelection_.size()), heldSelection_.data());
        selectionHeld_ = false;
    }
    panes_->Rebuild(ORG_ROOT_SECTION, panes_->Mode());
    return 0;
}

// The host hides the pane; the window stays. Its destruction tells nobody: the host is going.
LRESULT OrgChartWindow::OnClose(HWND, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_CLOSE) SendMessageA(host_, MainWindowMessage::UM_PANE_CLOSED, 0, 0);
    return 0;
}

// While hidden only the first one is applied at once; the last of the later ones is applied
// when the chart shows, so that it marks the picks of the plug-in then in use.
LRESULT OrgChartWindow::OnSelectEntries(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    const auto* block = reinterpret_cast<const SelectEntriesBlock*>(lParam);
    selectionMode_ = block != nullptr ? block->mode : ChartPicks::kNoPick;
    const int32_t count = block != nullptr && block->count > 0 ? block->count : 0;
    const int32_t* ids = count > 0 ? reinterpret_cast<const int32_t*>(block + 1) : nullptr;
    if (!IsWindowVisible(hwnd) && selectedOnce_) {
        heldSelection_.assign(ids, ids + count);
        selectionHeld_ = true;
        return 1;
    }
    selectedOnce_ = true;
    selectionHeld_ = false;
    if (!made_) return 1;
    ApplySelection(count, ids);
    return 1;
}

void OrgChartWindow::ApplySelection(int32_t count, const int32_t* ids)
{
    link_->SetSelection(count, ids);
    for (int list = 1; list <= 3; ++list) {
        link_->SetWholeList(list, link_->FindListedId(ORG_FIRST_FAVOURITES + list - 1, nullptr));
    }
    panes_->Mark();
}

LRESULT OrgChartWindow::OnGetSelectionCount(HWND, UINT, WPARAM, LPARAM)
{
    return made_ ? static_cast<LRESULT>(link_->Selection().size()) : 0;
}

LRESULT OrgChartWindow::OnCopySelection(HWND, UINT, WPARAM, LPARAM lParam)
{
    int32_t* ids = reinterpret_cast<int32_t*>(lParam);
    if (ids == nullptr || !made_) return 0;
    for (int32_t id : link_->Selection()) *ids++ = id;
    return 1;
}

LRESULT OrgChartWindow::OnHostNotice(HWND, UINT, WPARAM wParam, LPARAM)
{
    if (!made_) return 0;
    const int32_t shown = link_->ShownSection();
    switch (wParam) {
    case HOST_NOTICE_ADMIN_MODE:
        editFlag_ = 2;
        panes_->SetEditFlag(editFlag_);
        panes_->Rebuild(shown, kStripClosedMode);
        break;
    case HOST_NOTICE_RELOGON:
        link_->ReadViewer();
        editFlag_ = 1;
        panes_->SetEditFlag(editFlag_);
        panes_->Reset();
        break;
    case HOST_NOTICE_LINKS_CHANGED:
        // The host read the organisation again: the viewer's level and the favourites are read
        // again too (without the entries gone), and a section no longer in the tree shows the
        // root.
        link_->ReadViewer();
        for (int list = 1; list <= 3; ++list) link_->ReadFavourites(list);
        panes_->Rebuild(shown, panes_->Mode());
        break;
    default: break;
    }
    return 0;
}

LRESULT OrgChartWindow::OnCommand(HWND, UINT, WPARAM wParam, LPARAM lParam)
{
    if (lParam == 0 || !made_) return 0;
    const int command = LOWORD(wParam);
    if (IsEditCommand(command)) {
        OnEditCommand(command, *reinterpret_cast<const CommandItem*>(lParam));
        return 0;
    }
    ChartItem& item = *reinterpret_cast<ChartItem*>(lParam);
    if (command == 0) {
        OnClick(item);
    } else if (command > ChartCommand::kAddToList && command <= ChartCommand::kAddToList + 3) {
        AddToList(command - ChartCommand::kAddToList, item);
    } else if (command > ChartCommand::kRemoveFromList &&
               command <= ChartCommand::kRemoveFromList + 3) {
        RemoveFromList(command - ChartCommand::kRemoveFromList, item);
    } else if (command == ChartCommand::kMakeSecretary || command == ChartCommand::kEndSecretary) {
        Secretary(command, item.id);
    } else if (command == ChartCommand::kDeselect) {
        item.pressed = 1;
        OnClick(item);
    }
    return 0;
}

void OrgChartWindow::OnClick(ChartItem& item)
{
    const int32_t id = item.id;
    const int32_t shown = link_->ShownSection();
    const bool arrow = item.command == kSectionArrowCommand || item.command == kUserArrowCommand;
    if (arrow && id >= OrgLink::kStripClosed && id <= 99) {
        panes_->Rebuild(shown, item.current ? OrgLink::kStripOpen : id);
        return;
    }
    if (arrow) {
        panes_->Open(id, 0);
        return;
    }
    if (id == OrgLink::kStripClosed || id == OrgLink::kStripOpen) {
        panes_->Rebuild(shown,
                        id == OrgLink::kStripClosed ? OrgLink::kStripOpen : OrgLink::kStripClosed);
        return;
    }
    const PickNotice notice =
        OrgLink::IsListId(id)
            ? ChartPicks::ClickList(*link_, id - OrgLink::kStripOpen, item.pressed != 0)
            : ChartPicks::ClickEntry(*link_, id, item.pressed != 0, selectionMode_);
    panes_->Mark();
    Tell(notice.send, notice.flag, notice.id);
}

void OrgChartWindow::Tell(int send, int flag, int32_t id)
{
    if (send) SendMessageA(host_, MainWindowMessage::UM_SELECTION_CHANGED, flag, id);
}

// A list that could not be stored keeps what it held: the entry is out again.
void OrgChartWindow::AddToList(int list, ChartItem& item)
{
    if (link_->AddFavourite(list, item.id) != 1) {
        ChartNotices::ShowWithIcon(GetHwnd(), module_, LoadText(module_, IDS_LUNNET_LIST_FULL),
                                   IDS_LUNNET_LIST_ADD_CAPTION, MB_OKCANCEL);
        return;
    }
    const PickNotice notice = ChartPicks::JoinedList(*link_, list, item.id, item.pressed != 0);
    if (panes_->Mode() == OrgLink::kStripOpen + list) {
        panes_->RebuildFavourites();
    } else if (notice.send) {
        panes_->Mark();
    }
    Tell(notice.send, notice.flag, notice.id);
}

void OrgChartWindow::RemoveFromList(int list, const ChartItem& item)
{
    if (link_->RemoveFavourite(list, item.id) != 1) {
        ChartNotices::Show(GetHwnd(), module_, IDS_LUNNET_LIST_REMOVE_FAILED,
                           IDS_LUNNET_LIST_REMOVE_CAPTION, MB_ICONERROR);
    }
    if (panes_->Mode() == OrgLink::kStripOpen + list) panes_->RebuildFavourites();
}

void OrgChartWindow::Secretary(int command, int32_t id)
{
    const bool make = command == ChartCommand::kMakeSecretary;
    const int result =
        make ? link_->Query().AddLink(user_, id) : link_->Query().RemoveLink(user_, id);
    if (result == 1) {
        panes_->Reset();
    } else if (result == 3) {
        ChartNotices::Show(GetHwnd(), module_, IDS_LUNNET_WRITE_FAILED,
                           IDS_LUNNET_WRITE_FAILED_CAPTION, MB_ICONERROR);
    } else {
        ChartNotices::Show(
            GetHwnd(), module_, make ? IDS_LUNNET_LIST_FULL : IDS_LUNNET_LIST_REMOVE_FAILED,
            make ? IDS_LUNNET_SECRETARY_ERROR : IDS_LUNNET_END_SECRETARY_ERROR, MB_ICONERROR);
    }
}

}  // namespace Lunnet
