#pragma once
// The organisation chart in the desktop's organisation pane (class "組織図"): the four stacked
// panes over the chart's access object, the selection it keeps for the plug-in in use
// (UM_SELECT_ENTRIES in, UM_SELECTION_CHANGED out), the host's notices of an administrator's
// logon, a re-logon and changed secretary links, and every click of its rows and menus:
// navigation, picks, favourites, secretaries and, in edit mode, changes to the organisation.
// WM_CLOSE, also from its system menu's one item, only asks the host to hide the pane.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/GdiOwners.h"
#include "plugins/orgadmin/chart/EntryDialogs.h"
#include "plugins/orgadmin/window/LunnetWindow.h"

class DataServiceLink;
class HostWindowSender;
class OrgLink;
class OrgWindowSender;
struct ChartItem;
struct CommandItem;

namespace Lunnet {

class StackedPanes;

class OrgChartWindow : public LunnetWindow {
public:
    static const char kClassName[];
    // The pane's background, 0x00E1BFFF.
    static const COLORREF kBackground = RGB(0xFF, 0xBF, 0xE1);

    explicit OrgChartWindow(HINSTANCE module);
    ~OrgChartWindow() override;

    // The window in the host's client area for the user; null when it or a part of it could
    // not be made.
    HWND Create(HWND host, int32_t user, int32_t section);

    int SelectionMode() const { return selectionMode_; }
    int EditFlag() const { return editFlag_; }
    int Mode() const;
    OrgLink* Link() const { return link_.get(); }
    StackedPanes* Panes() const { return panes_.get(); }

protected:
    LRESULT OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSelectEntries(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnGetSelectionCount(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCopySelection(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnHostNotice(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnShowWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnClose(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // Command 0: a row or an arrow was clicked.
    void OnClick(ChartItem& item);
    void Tell(int send, int flag, int32_t id);
    void AddToList(int list, ChartItem& item);
    void RemoveFromList(int list, const ChartItem& item);
    void Secretary(int command, int32_t id);

    // The edit commands (OrgChartEdits.cpp); item: what the row or the administration panel
    // names, read for its id and name alone.
    void OnEditCommand(int command, const CommandItem& item);
    void AddSection(const CommandItem& item);
    void ChangeSection(int32_t section);
    void DeleteSection(const CommandItem& item);
    void AddUser(const CommandItem& item);
    void ChangeUser(int32_t user);
    void DeleteUser(const CommandItem& item);
    void MoveEntry(int command, int32_t id);
    // The confirmation of a delete: 1 on OK.
    int ConfirmDelete(const CommandItem& item, int caption);
    void Refused();
    // The section opened again after a change, with the favourites, whose entries it may touch.
    void ShowChanged(int32_t section);
    void ApplySelection(int32_t count, const int32_t* ids);

    HINSTANCE module_;
    HWND host_ = nullptr;
    int32_t user_ = 0;
    int32_t section_ = 0;
    int editFlag_ = 0;
    int selectionMode_ = -1;
    bool selectedOnce_ = false;
    // Whether the window was last told it is shown.
    bool shown_ = false;
    // The last selection the host sent while the chart was hidden, applied when it shows.
    std::vector<int32_t> heldSelection_;
    bool selectionHeld_ = false;
    bool made_ = false;
    GdiBrush background_;
    // Kept while the user repeats an add with "続けて追加".
    std::unique_ptr<DialogPlace> dialogPlace_;
    std::unique_ptr<OrgWindowSender> orgSender_;
    std::unique_ptr<HostWindowSender> dataSender_;
    std::unique_ptr<DataServiceLink> data_;
    std::unique_ptr<OrgLink> link_;
    std::unique_ptr<StackedPanes> panes_;
};

}  // namespace Lunnet
