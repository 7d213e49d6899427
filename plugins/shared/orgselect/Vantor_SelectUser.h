#pragma once
// The organisation chart from which the user picks a person: the path from the root to the
// shown section on top, that section's users and child sections below. A click on a user is
// reported to the anchor dialog with UM_SELECTION_CHANGED (wParam 1, lParam the user id).
// Closing only hides the window; the owner that created the object deletes it.
// The section picker (VantorSectionPickerWnd) is the same window in another form: it handles a
// picked row itself and never becomes the module's selector. The dialog control
// (SelectUserControl) is the module's selector of a plug-in that shows it in a dialog.

#include <windows.h>

#include <memory>

#include "foundation/GdiOwners.h"
#include "foundation/WindowObject.h"
#include "foundation/protocol/OrgLibraryMessages.h"
#include "plugins/shared/orgselect/SelectorForm.h"

struct CommandItem;
class OrgCommandSender;
class OrgTreeModel;
class SelectorSectionWnd;
class SelectorUserWnd;
template <class SectionPane, class UserPane>
class SelectorPanesOf;

class Vantor_SelectUser : public WindowObject {
public:
    // Placements: beside the anchor at the anchor's size (owned, with a system menu), or a
    // popup sized to a third of the parent's client area.
    static const int kPlaceBesideAnchor = 1;
    static const int kPlaceThirdOfParent = 2;

    Vantor_SelectUser();
    ~Vantor_SelectUser() override;

    // parent: the main window, which answers the organisation queries. showOnly 1 only shows
    // the existing window. 1 when the window exists afterwards, else 0.
    int Create(HWND parent, HWND anchor, HINSTANCE instance, int showOnly, int placement);

    // The one selector of the module, or null: each module that links the selector (the
    // program, the activity plug-in) has its own (ModuleGlobals.h). Set by the constructor,
    // cleared by the destructor.
    static Vantor_SelectUser* Current();

    OrgTreeModel* Model() const { return model_.get(); }
    SelectorSectionWnd* SectionPane() const { return sectionPane_; }
    SelectorUserWnd* UserPane() const { return userPane_; }

    // Runs the fixed sequence that shows a section; marks is 0 when an arrow opened it.
    void ShowSection(int section, int marks);
    // Sets the pressed flags of the rows from the selection and repaints the rows.
    void RefreshMarks();
    // Lays both panes out again for the current client size.
    void Relayout();
    // The user pane's scroll position changed.
    void OnScrolled();

protected:
    // The base of the other forms; each but the section picker becomes the module's selector.
    explicit Vantor_SelectUser(SelectorForm form);

    // The window that answers the organisation queries and the module whose classes and
    // pictures the selector uses; makes the query sender and the background brush.
    void KeepOrganisation(HWND organisation, HINSTANCE instance);
    void KeepAnchor(HWND anchor) { anchor_ = anchor; }
    HBRUSH Background() const { return background_; }
    // The on flag that the rows read when they paint: 1 from the start but in the dialog
    // control's form.
    void SetEnabled(int enabled) { enabled_ = enabled; }
    int IsEnabled() const { return enabled_; }
    // Both panes' rows repainted.
    void InvalidateRows();

    // Stores the arguments and creates the window of the class (by default the title) with the
    // icon of the module's resources. 1 when the window exists afterwards, else 0.
    int CreateChart(HWND parent, HWND anchor, HINSTANCE instance, int placement,
                    const char* className, int iconId);
    HWND Anchor() const { return anchor_; }
    HINSTANCE Instance() const { return instance_; }

    // A row button was clicked (row commands 1 and 3): the user selector reports the user to
    // the anchor with the selection set, then empties the selection.
    virtual void OnRowPicked(const CommandItem& item);
    // The selection mode's effect of a pick: mode 1 selects just the id, mode 2 adds it.
    void ApplySelectionMode(int32_t id);

    LRESULT OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnGetMinMaxInfo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSelectEntries(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnGetSelectionCount(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCopySelection(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnKeyDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnShowWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnClose(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    RECT AnchorRect() const;

    const SelectorForm form_;
    HWND parent_ = nullptr;
    HWND anchor_ = nullptr;
    HINSTANCE instance_ = nullptr;
    int selectionMode_ = 1;
    int enabled_;
    int placement_ = kPlaceBesideAnchor;
    int width_ = 0;
    int height_ = 0;
    GdiBrush background_;
    std::unique_ptr<OrgCommandSender> sender_;
    std::unique_ptr<OrgTreeModel> model_;
    SelectorSectionWnd* sectionPane_ = nullptr;
    SelectorUserWnd* userPane_ = nullptr;
    std::unique_ptr<SelectorPanesOf<SelectorSectionWnd, SelectorUserWnd>> panes_;
};
