#pragma once
// The logic behind the organisation selector: the path from the root to the shown section,
// that section's entries (its users, then its child sections, each by display order), the
// selection, and where each row of the two panes goes. Every fact comes from the
// organisation through the query proxy; the windows only apply what this computes.
// The section picker's form lists child sections only, gives a row an arrow only when its
// section has child sections of its own, and presses no row for the selection. The recipient
// selector's form lists as the user selector does; its favourites and selection rules are
// RecipientTreeModel's (plugins/shared/selector).

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/RefString.h"
#include "foundation/protocol/OrgLibraryMessages.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "plugins/shared/orgselect/SelectionList.h"
#include "plugins/shared/orgselect/SelectorForm.h"
#include "foundation/ListScroll.h"

class OrgCommandSender;

// One shown row of a pane: its row button spans x 0 to buttonWidth at y; its arrow button,
// when shown, sits at arrowX, 16 wide.
struct RowPlacement {
    int32_t id = -1;
    RefString name;
    int section = 0;
    int current = 0;
    int y = 0;
    int buttonWidth = 0;
    int arrowShown = 0;
    int arrowX = 0;
};

// The rows a list pane shows and its scroll bar; Row is RowPlacement or a form's own row that
// extends it.
template <typename Row>
struct PanePlacement {
    int shown = 0;
    std::vector<Row> rows;
    int scrollShown = 0;
    int scrollX = 0;
    int scrollHeight = 0;
};
using UserPanePlacement = PanePlacement<RowPlacement>;

// Empty in the section picker's form: no row is pressed or released for the selection.
struct RowMarks {
    std::vector<char> sectionRows;  // one per path row
    std::vector<char> userRows;     // the first min(user rows, entries) rows
};

class OrgTreeModel {
public:
    static const int kRowHeight = 20;
    static const int kButtonWidth = 16;
    // An upward walk ends after this many steps, as the tree is never that deep.
    static const int kMaxWalk = 64;

    explicit OrgTreeModel(OrgCommandSender& sender, SelectorForm form = SelectorForm::kUserSelector)
        : query_(sender), form_(form)
    {
    }
    virtual ~OrgTreeModel() = default;

    OrgQueryProxy& Query() { return query_; }

    void BuildSectionPath(int32_t section);
    void FillOrgList(int32_t section);

    // count 0 or a null array empties the selection.
    void SetSelection(int count, const int32_t* ids);
    // UM_SELECT_ENTRIES as a selector takes it: the answer is the block's selection mode (-1
    // without a block). The selection becomes the block's ids (none without a block) unless the
    // selector is hidden and had its selection set before; *received records that it was set
    // once (a flag of the module's), *applied that it was set now.
    int TakeSelectEntries(const SelectEntriesBlock* block, int visible, bool* received,
                          int* applied);
    void AddSelection(int32_t id);
    // 1 and the index when the id is selected, else 0.
    int IsSelected(int32_t id, int* index) const;
    int IsSection(int32_t id) { return query_.IsSection(id); }
    // The section picker's multiple pick. DeselectSubtree takes the id and every user and
    // section below it out of the selection. DeselectInside deselects an id that a selected
    // section above it stands for: the nearest such section leaves the selection, and each
    // level from it down to the id's parent is selected by its users and child sections, but
    // for the branch that leads to the id. Nothing happens when no section above is selected.
    void DeselectSubtree(int32_t id);
    void DeselectInside(int32_t id);
    // The root is at depth 1, each parent step adds 1; -1 when a step fails.
    int GetDepth(int32_t section);
    // The parent, grandparent and so on up to the root, nearest first. The walk ends early at
    // a parent the host does not give, and at one already passed or after kMaxWalk steps (a
    // damaged organisation can chain its parents into a cycle).
    std::vector<int32_t> Ancestors(int32_t id);

    const std::vector<int32_t>& Path() const { return path_; }
    const std::vector<int32_t>& Entries() const { return entries_; }
    const std::vector<int32_t>& Selection() const { return selection_.Ids(); }
    int32_t ShownSection() const { return path_.empty() ? ORG_ROOT_SECTION : path_.back(); }

    int SectionPaneHeight() const { return kRowHeight * static_cast<int>(path_.size()); }
    // The user pane's height below top in a client area whose bottom is clientBottom.
    int UserPaneHeight(int top, int clientBottom) const;
    // A pane of rows at top: all of them when they end above clientBottom, else as many whole
    // rows as fit (none below the bottom).
    static int FittingHeight(int top, int rows, int clientBottom);

    ScrollState ResetScroll(int position, int clientHeight, int sectionPaneHeight) const;
    ScrollState ClampScroll(const ScrollState& current, int userPaneHeight) const;

    // The path rows for a section pane of the given width.
    std::vector<RowPlacement> LayoutSectionRows(int width);
    UserPanePlacement LayoutUserRows(const ScrollState& scroll, int clientWidth, int clientHeight,
                                     int sectionPaneHeight);
    // Pressed flags from the selection; userRowIds are the ids bound to the user pane's rows.
    RowMarks ComputeMarks(const std::vector<int32_t>& userRowIds);

protected:
    // The name a row shows.
    virtual RefString EntryName(int32_t id, int isSection);
    // The rows of a list pane below aboveHeight from the scroll position on: as many as fit,
    // narrowed for the scroll bar when not all do; describe gives each row its name, picture
    // and arrow.
    UserPanePlacement LayoutListRows(const std::vector<int32_t>& ids, const ScrollState& scroll,
                                     int clientWidth, int clientHeight, int aboveHeight,
                                     const std::function<void(RowPlacement&)>& describe);
    // An organisation entry's row: its name, a picture and an arrow for a section.
    void DescribeEntry(RowPlacement& row);
    SelectionList& MutableSelection() { return selection_; }

    std::vector<int32_t> path_;
    std::vector<int32_t> entries_;

private:
    void AppendSorted(std::vector<int32_t>& ids, bool sections);
    // The display order of a section or of a user (read into user, the caller's record), or
    // kUnknownOrder when the host has no record of it.
    static constexpr uint32_t kUnknownOrder = UINT32_MAX;
    uint32_t SectionOrder(int32_t id);
    uint32_t UserOrder(int32_t id, UserInfo& user);
    int HasChildSections(int32_t section);

    OrgQueryProxy query_;
    SelectorForm form_;
    SelectionList selection_;
};
