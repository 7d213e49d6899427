#pragma once
// The organisation chart's section chooser (class "LUNNET2_WINDOWforLUNNET"): a popup beside the
// section dialog that opened it, with the path from the root to the section browsed on top and
// that section's child sections below. An arrow opens its section; a click on a section row
// hides the chooser and asks the dialog (the target) with UM_SELECTION_CHANGED whether it takes
// that section: the dialog refuses by setting the int that wParam points to to 0, and the
// chooser then shows itself again. Each showing starts at the root. Escape, the close box and
// WM_DESTROY only hide it; the dialog that made the object deletes it, and the window with it.
//
// Picks also follow the selection mode that UM_SELECT_ENTRIES gives (1 at first): mode 1 keeps
// one user; mode 2 toggles entries, a section standing for all below it.

#include <windows.h>

#include <memory>

#include "foundation/GdiOwners.h"
#include "plugins/orgadmin/window/LunnetWindow.h"

struct ChartItem;
class OrgCommandSender;
class OrgTreeModel;
template <class SectionPane, class UserPane>
class SelectorPanesOf;

// What the chooser sends its target.
namespace ChooserTargetMessage {
// wParam: pointer to an int32 that holds 1; the target sets it to 0 to refuse the section.
// lParam: the section picked.
constexpr UINT UM_SELECTION_CHANGED = 1046;
}  // namespace ChooserTargetMessage

namespace Lunnet {

class SectionWnd;
class UserWnd;

class SectionPickerWnd : public LunnetWindow {
public:
    static const int kShowOnly = 2;
    static const int kWidth = 200;
    static const int kHeight = 250;

    SectionPickerWnd();
    ~SectionPickerWnd() override;

    // owner: the main window, which answers the organisation queries and owns the popup;
    // target: the dialog that takes the pick. action kShowOnly only shows the chooser made
    // before; otherwise a chooser not yet made is made (and shown). 1 when the window exists
    // afterwards.
    int Create(HWND owner, HWND target, HINSTANCE module, int action);

    OrgTreeModel* Model() const { return model_.get(); }
    SectionWnd* SectionPane() const { return sectionPane_.get(); }
    UserWnd* UserPane() const { return userPane_.get(); }
    int SelectionMode() const { return selectionMode_; }

protected:
    LRESULT OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSelectEntries(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnGetSelectionCount(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCopySelection(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnGetMinMaxInfo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnKeyDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnShowWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnClose(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // A row button picked its entry (kind 1 or 3).
    void OnRowPicked(::ChartItem& item);
    // The selection after a pick of id by the selection mode; the row's selected mark follows.
    void ApplySelectionMode(::ChartItem& item);
    // Beside the target, or centred on the owner when the target's place cannot be read.
    void PlaceBesideTarget(HWND hwnd);

    HWND owner_ = nullptr;
    HWND target_ = nullptr;
    HINSTANCE module_ = nullptr;
    int selectionMode_ = 1;
    GdiBrush background_;
    std::unique_ptr<OrgCommandSender> sender_;
    std::unique_ptr<OrgTreeModel> model_;
    std::unique_ptr<SectionWnd> sectionPane_;
    std::unique_ptr<UserWnd> userPane_;
    std::unique_ptr<SelectorPanesOf<SectionWnd, UserWnd>> panes_;
};

}  // namespace Lunnet
