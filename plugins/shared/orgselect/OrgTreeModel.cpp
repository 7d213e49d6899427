/*
 * Works out what the selector's two panes hold by asking the organisation host afresh for parents,
 * names and display orders. BuildSectionPath sets path_ and FillOrgList sets entries_; heights,
 * scroll states, row layouts and marks are computed from these two, so a change of the shown
 * section needs both calls before a new layout. The selection is held apart from them and survives
 * such a refill. Parent chains may be damaged, so each upward walk here also stops at a section it
 * has already met.
 */
#include "plugins/shared/orgselect/OrgTreeModel.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Every organisation id lies below 100000: a larger count cannot be real.
constexpr int kMaxListCount = ORG_LAST_USER + 1;

bool Contains(const std::vector<int32_t>& ids, int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Walks up from the section to the root. A parent that is unknown, or one already walked
// (a damaged organisation can hold a cycle), ends the walk: the path then starts below the
// root.
void OrgTreeModel::BuildSectionPath(int32_t section)
{
    std::vector<int32_t> upward;
    int32_t current = section;
    while (current != ORG_ROOT_SECTION && !Contains(upward, current)) {
        int32_t parent = -1;
        if (query_.GetParent(current, &parent) == 0 || parent == -1) {
            break;
        }
        upward.push_back(current);
        current = parent;
    }
    // After an unknown parent, current is not in the list yet and becomes the topmost entry; after
    // a cycle it is there already and must not appear twice. With 12 below 7 and no parent known
    // for 7, upward is {12}, 7 is added and path_ becomes {7, 12}.
    if (!Contains(upward, current)) {
        upward.push_back(current);
    }
    path_.assign(upward.rbegin(), upward.rend());
}

void OrgTreeModel::FillOrgList(int32_t section)
{
    // Cleared before the first query, so a refused count or list leaves entries out instead of
    // keeping those of the section shown before.
    entries_.clear();
    int count = 0;
    // The count is checked before it sizes the array, so an impossible figure from the host never
    // turns into a huge allocation. Users are appended ahead of the child sections, and the two
    // kinds are never mixed.
    if (form_ != SelectorForm::kSectionPicker && query_.GetSectionUserCount(section, &count) == 1 &&
        count <= kMaxListCount) {
        std::vector<int32_t> users(count, -1);
        if (query_.GetSectionUsers(section, users.data()) != 0) {
            AppendSorted(users, false);
        }
    }
    if (query_.GetChildSectionCount(section, &count) == 1 && count <= kMaxListCount) {
        std::vector<int32_t> sections(count, -1);
        if (query_.GetChildSections(section, sections.data()) != 0) {
            AppendSorted(sections, true);
        }
    }
}

// Stable, so entries of equal order keep the host's order. An entry without a record goes
// after the others of its kind.
void OrgTreeModel::AppendSorted(std::vector<int32_t>& ids, bool sections)
{
    std::vector<std::pair<uint32_t, int32_t>> keyed;
    keyed.reserve(ids.size());
    // One record for every entry's answer; UserInfo is over 4 KB, kept off the stack of the
    // window procedure.
    std::unique_ptr<UserInfo> user(sections ? nullptr : new UserInfo{});
    for (int32_t id : ids) {
        keyed.emplace_back(sections ? SectionOrder(id) : UserOrder(id, *user), id);
    }
    // The comparison looks at the order alone; comparing whole pairs would rank equal orders by id
    // and lose the host's sequence. Users 40, 41 and 42 with orders 3, 1 and 3 come out as 41, 40,
    // 42.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : keyed) {
        entries_.push_back(entry.second);
    }
}

uint32_t OrgTreeModel::SectionOrder(int32_t id)
{
    SectionInfo info{};
    info.sectionId = id;
    return query_.GetSectionInfo(&info) == 1 ? info.displayOrder : kUnknownOrder;
}

// The record still holds the previous user's answer when it comes in, so its displayOrder counts
// for this user only when the host answers 1.
uint32_t OrgTreeModel::UserOrder(int32_t id, UserInfo& user)
{
    user.userId = id;
    return query_.GetUserInfo(&user) == 1 ? user.displayOrder : kUnknownOrder;
}

void OrgTreeModel::SetSelection(int count, const int32_t* ids)
{
    selection_.Assign(ids, count);
}

int OrgTreeModel::TakeSelectEntries(const SelectEntriesBlock* block, int visible, bool* received,
                                    int* applied)
{
    *applied = 0;
    const int mode = block != nullptr ? block->mode : -1;
    // A hidden selector that already has its selection still reports the mode, but *applied stays
    // 0 and the block's ids are ignored.
    if (!visible && *received) {
        return mode;
    }
    *received = true;
    *applied = 1;
    // A negative count becomes 0 and one above kMaxListCount is cut to it.
    const int count = block != nullptr ? std::min(std::max(block->count, 0), kMaxListCount) : 0;
    // The ids follow the block.
    SetSelection(count, block != nullptr ? reinterpret_cast<const int32_t*>(block + 1) : nullptr);
    return mode;
}

void OrgTreeModel::AddSelection(int32_t id)
{
    selection_.Append(id);
}

// The index is written only for a selected id, so the caller's variable keeps its old value when
// the answer is 0. A null index asks for the yes or no alone.
int OrgTreeModel::IsSelected(int32_t id, int* index) const
{
    if (!selection_.Contains(id)) {
        return 0;
    }
    if (index != nullptr) {
        *index = selection_.IndexOf(id);
    }
    return 1;
}

// A user has nothing below it, so only a section costs the subtree queries. The ids are gathered
// first and sorted once, because the binary search in the single pass over the selection depends
// on that order. The id itself is added in either case and leaves the selection even when the
// lists come back empty.
void OrgTreeModel::DeselectSubtree(int32_t id)
{
    std::vector<int32_t> below;
    std::vector<int32_t> sections;
    if (IsSection(id) == 1) {
        query_.ListIds(ORG_COUNT_SUBTREE_USERS, ORG_GET_SUBTREE_USERS, id, &below);
        query_.ListIds(ORG_COUNT_SUBTREE_SECTIONS, ORG_GET_SUBTREE_SECTIONS, id, &sections);
    }
    below.insert(below.end(), sections.begin(), sections.end());
    below.push_back(id);
    std::sort(below.begin(), below.end());
    selection_.RemoveIf([&below](int32_t selected) {
        return std::binary_search(below.begin(), below.end(), selected);
    });
}

// The walk up is Ancestors', so it ends on a looping parent chain too.
void OrgTreeModel::DeselectInside(int32_t id)
{
    const std::vector<int32_t> ancestors = Ancestors(id);
    // Ancestors are listed nearest first, so the first hit is the closest selected section; top
    // equal to the size means that none is selected.
    size_t top = 0;
    while (top < ancestors.size() && !selection_.Contains(ancestors[top])) {
        ++top;
    }
    if (top == ancestors.size()) {
        return;
    }
    selection_.RemoveAll(ancestors[top]);
    // Runs from the selected section down to the id's parent. Take id 5 in section 20, itself in
    // the selected section 30: ancestors start {20, 30} and top is 1. Level 1 selects what lies
    // directly in 30 except 20, then level 0 what lies directly in 20 except 5. The index is
    // unsigned, so it is tested before it is decremented; a test for level >= 0 would never end.
    for (size_t level = top + 1; level-- > 0;) {
        const int32_t branch = level == 0 ? id : ancestors[level - 1];
        std::vector<int32_t> members;
        std::vector<int32_t> children;
        query_.ListIds(ORG_COUNT_SECTION_USERS, ORG_GET_SECTION_USERS, ancestors[level], &members);
        query_.ListIds(ORG_COUNT_CHILD_SECTIONS, ORG_GET_CHILD_SECTIONS, ancestors[level],
                       &children);
        members.insert(members.end(), children.begin(), children.end());
        for (int32_t member : members) {
            if (member != branch) {
                selection_.Append(member);
            }
        }
    }
}

std::vector<int32_t> OrgTreeModel::Ancestors(int32_t id)
{
    std::vector<int32_t> ancestors;
    int32_t current = id;
    while (current != ORG_ROOT_SECTION && static_cast<int>(ancestors.size()) < kMaxWalk) {
        int32_t parent = -1;
        // The starting id is not in ancestors, so a chain that returns to it needs its own test:
        // with 5 below 8 and 8 below 5, the walk gives {8} and stops. A loop further up is caught
        // by Contains.
        if (query_.GetParent(current, &parent) == 0 || parent == -1 || parent == id ||
            Contains(ancestors, parent)) {
            break;
        }
        ancestors.push_back(parent);
        current = parent;
    }
    return ancestors;
}

// A parent that is unknown, or a walk that comes back to a section already passed (a cycle
// in a damaged organisation), gives -1.
int OrgTreeModel::GetDepth(int32_t section)
{
    std::vector<int32_t> walked;
    int32_t current = section;
    while (current != ORG_ROOT_SECTION) {
        int32_t parent = -1;
        // The repeat test comes before the query, so a cycle ends without asking again. Unlike
        // Ancestors, which keeps the part it walked, a broken walk here yields no partial depth.
        if (Contains(walked, current) || query_.GetParent(current, &parent) == 0 || parent == -1) {
            return -1;
        }
        walked.push_back(current);
        current = parent;
    }
    // walked holds the sections below the root and the 1 stands for the root, so a section two
    // steps down has depth 3 and the root itself 1.
    return static_cast<int>(walked.size()) + 1;
}

int OrgTreeModel::HasChildSections(int32_t section)
{
    int count = 0;
    return query_.GetChildSectionCount(section, &count) == 1 && count > 0 ? 1 : 0;
}

int OrgTreeModel::UserPaneHeight(int top, int clientBottom) const
{
    return FittingHeight(top, static_cast<int>(entries_.size()), clientBottom);
}

// Five rows at top 60 need 100 pixels; with the bottom at 135 only 75 are left, which gives three
// whole rows, or 60. Rows that end exactly on the bottom take the second path and still get their
// full height. A top below the bottom gives 0, not a negative height.
int OrgTreeModel::FittingHeight(int top, int rows, int clientBottom)
{
    const int height = kRowHeight * rows;
    if (top + height < clientBottom) {
        return height;
    }
    return kRowHeight * (std::max(clientBottom - top, 0) / kRowHeight);
}

ScrollState OrgTreeModel::ResetScroll(int position, int clientHeight, int sectionPaneHeight) const
{
    return ListScroll(static_cast<int>(entries_.size()), clientHeight - sectionPaneHeight,
                      kRowHeight, position);
}

ScrollState OrgTreeModel::ClampScroll(const ScrollState& current, int userPaneHeight) const
{
    return KeepLastPageFull(current, static_cast<int>(entries_.size()), userPaneHeight, kRowHeight);
}

// Both panes take their row names from here, so an override changes the path rows and the entry
// rows alike.
RefString OrgTreeModel::EntryName(int32_t id, int isSection)
{
    return query_.GetName(id, isSection);
}

std::vector<RowPlacement> OrgTreeModel::LayoutSectionRows(int width)
{
    std::vector<RowPlacement> rows;
    // An empty path makes this unsigned value wrap round, but the loop that uses it then does not
    // run.
    const size_t last = path_.size() - 1;
    for (size_t i = 0; i < path_.size(); ++i) {
        RowPlacement row;
        row.id = path_[i];
        row.name = EntryName(row.id, 1);
        row.section = 1;
        row.current = i == last ? 1 : 0;
        row.y = kRowHeight * static_cast<int>(i);
        // The last row is the shown section and has no arrow, so its button takes the full width.
        // At width 200 the rows above it are 184 wide, with the arrow at x 184.
        row.buttonWidth = row.current ? width : width - kButtonWidth;
        row.arrowShown = row.current ? 0 : 1;
        row.arrowX = width - kButtonWidth;
        rows.push_back(row);
    }
    return rows;
}

UserPanePlacement OrgTreeModel::LayoutUserRows(const ScrollState& scroll, int clientWidth,
                                               int clientHeight, int sectionPaneHeight)
{
    return LayoutListRows(entries_, scroll, clientWidth, clientHeight, sectionPaneHeight,
                          [this](RowPlacement& row) { DescribeEntry(row); });
}

void OrgTreeModel::DescribeEntry(RowPlacement& row)
{
    // The kind is asked first because the name query needs it.
    row.section = query_.IsSection(row.id);
    row.name = EntryName(row.id, row.section);
    row.arrowShown = row.section;
    if (form_ == SelectorForm::kSectionPicker && row.section) {
        row.arrowShown = HasChildSections(row.id);
    }
}

UserPanePlacement OrgTreeModel::LayoutListRows(const std::vector<int32_t>& ids,
                                               const ScrollState& scroll, int clientWidth,
                                               int clientHeight, int aboveHeight,
                                               const std::function<void(RowPlacement&)>& describe)
{
    UserPanePlacement pane;
    const int count = static_cast<int>(ids.size());
    const int rowsFit = std::max(clientHeight - aboveHeight, 0) / kRowHeight;
    // No entries, or no room for a whole row below the panes above: the pane is hidden.
    if (rowsFit == 0 || count == 0) {
        return pane;
    }
    pane.shown = 1;
    // maximum is the last row's index, hence the + 1. With maximum 9, page 5 and position 7, three
    // rows remain to be shown.
    const int visible = std::min(scroll.page, scroll.maximum + 1 - scroll.position);
    pane.scrollShown = rowsFit < scroll.maximum + 1 ? 1 : 0;
    const int inset = pane.scrollShown ? kButtonWidth : 0;
    for (int r = 0; r < visible && r < rowsFit; ++r) {
        const int index = scroll.position + r;
        // The scroll state is passed in separately from the ids and may not match them, so the
        // index is checked before it is used.
        if (index < 0 || index >= count) {
            break;
        }
        RowPlacement row;
        row.id = ids[index];
        // Must run before the button width is set, since that depends on arrowShown. At client
        // width 200 with the scroll bar shown, the arrow sits at 168; the button is 168 wide with
        // an arrow and 184 without.
        describe(row);
        row.y = kRowHeight * r;
        row.arrowX = clientWidth - kButtonWidth - inset;
        row.buttonWidth = row.arrowShown ? row.arrowX : clientWidth - inset;
        pane.rows.push_back(row);
    }
    pane.scrollX = clientWidth - kButtonWidth;
    pane.scrollHeight = kRowHeight * rowsFit;
    return pane;
}

// A selected section on the path presses its own row, every deeper path row and the whole
// user pane; otherwise only the rows of selected entries placed directly in the shown section.
// Each row is looked up in the selection, never the selection searched for each row.
RowMarks OrgTreeModel::ComputeMarks(const std::vector<int32_t>& userRowIds)
{
    RowMarks marks;
    if (form_ == SelectorForm::kSectionPicker) {
        return marks;
    }
    marks.sectionRows.assign(path_.size(), 0);
    // The bound rows and the entries can differ in number, so flags are made for the shorter of
    // the two.
    const size_t userRows = std::min(userRowIds.size(), entries_.size());
    marks.userRows.assign(userRows, 0);
    for (size_t i = 0; i < path_.size(); ++i) {
        if (selection_.Contains(path_[i])) {
            // Searching from the root finds the highest selected section first, and that one
            // covers all below it. If the second of three path rows is selected, the section flags
            // become 0, 1, 1.
            std::fill(marks.sectionRows.begin() + i, marks.sectionRows.end(), 1);
            std::fill(marks.userRows.begin(), marks.userRows.end(), 1);
            return marks;
        }
    }
    const int32_t shown = ShownSection();
    for (size_t r = 0; r < userRows; ++r) {
        int32_t parent = -1;
        // The parent is asked only for selected rows, which spares a query for the others. A row
        // still bound to an id that lies in another section stays released.
        if (selection_.Contains(userRowIds[r]) && query_.GetParent(userRowIds[r], &parent) == 1 &&
            parent == shown) {
            marks.userRows[r] = 1;
        }
    }
    return marks;
}
