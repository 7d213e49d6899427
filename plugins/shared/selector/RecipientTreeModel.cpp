/*
 * Keeps the picks, the marked favourites lists and the contents of the four panes in step. A click
 * enters through Click, which either changes what the panes show or picks and drops entries, and
 * returns bits telling the window what to redo. A picked section stands for everything below it,
 * so dropping an entry under one replaces that section by its other children. Deselect and
 * SplitAncestorSelection leave the list marks alone; the rules that call them finish with
 * DropUncoveredLists. MarkRows and the layout methods turn the resulting state into marks and
 * rows.
 */
#include "plugins/shared/selector/RecipientTreeModel.h"

#include <algorithm>
#include <unordered_set>

#include "plugins/shared/orgselect/CommandItem.h"
#include "foundation/ShiftJisCut.h"

namespace {

// No organisation holds more ids than there are: a larger count is not real.
constexpr int kMaxListCount = ORG_LAST_USER + 1;

bool Holds(const std::vector<int32_t>& ids, int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Removes every occurrence and does nothing when the id is absent, so callers need not check
// first.
void EraseAll(std::vector<int32_t>& ids, int32_t id)
{
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

}  // namespace

RecipientTreeModel::RecipientTreeModel(OrgCommandSender& sender)
    : OrgTreeModel(sender, SelectorForm::kRecipientSelector)
{
}

// The marks are checked against the new members at once. Rows already filled from the old lists
// stay until FillFavouritesList runs again.
void RecipientTreeModel::SetFavourites(FavouriteLists lists)
{
    favourites_ = std::move(lists);
    DropUncoveredLists();
}

// The length of the path is a state others test: two entries mean a list is open, one means the
// root alone, open or closed. Any other x leaves the path as it was.
void RecipientTreeModel::SetFavouritesPath(int32_t x)
{
    if (FavouriteLists::IsList(x)) {
        favouritesPath_ = {kRootOpen, x};
    } else if (x == kRootOpen || x == kRootClosed) {
        favouritesPath_ = {x};
    }
}

// Goes together with SetFavouritesPath for the same x; MarkRows judges these rows by the length of
// the path, so the two must agree.
void RecipientTreeModel::FillFavouritesList(int32_t x)
{
    if (x == kRootOpen) {
        favouritesRows_ = {ORG_FIRST_FAVOURITES, ORG_FIRST_FAVOURITES + 1, ORG_LAST_FAVOURITES};
    } else if (FavouriteLists::IsList(x)) {
        favouritesRows_ = favourites_.Members(x);
    } else if (x == kRootClosed) {
        favouritesRows_.clear();
    }
}

// The root has no parent; any other id is the organisation's when the host gives its parent.
bool RecipientTreeModel::IsKnown(int32_t id)
{
    if (id == ORG_ROOT_SECTION) {
        return true;
    }
    int32_t parent = -1;
    return Query().GetParent(id, &parent) == 1 && parent != -1;
}

int RecipientTreeModel::HasSelectedAncestor(int32_t id)
{
    for (int32_t ancestor : Ancestors(id)) {
        if (MutableSelection().Contains(ancestor)) {
            return 1;
        }
    }
    return 0;
}

bool RecipientTreeModel::IsCovered(int32_t id)
{
    return MutableSelection().Contains(id) || HasSelectedAncestor(id) == 1;
}

// Replaces the whole selection. A null ids or a count of 0 leaves it empty, and for the ids a, a,
// b the second a is skipped. The list marks are checked once, after the last id.
void RecipientTreeModel::ApplySelection(int count, const int32_t* ids)
{
    SelectionList& selection = MutableSelection();
    selection.Clear();
    for (int i = 0; ids != nullptr && i < count; ++i) {
        if (!selection.Contains(ids[i]) && IsKnown(ids[i])) {
            selection.Append(ids[i]);
        }
    }
    DropUncoveredLists();
}

void RecipientTreeModel::SelectEntry(int32_t e, bool organisationRow)
{
    // Adding a pick alone cannot uncover a list member, so the marks need checking only when Pick
    // dropped something.
    if (Pick(e, organisationRow)) {
        DropUncoveredLists();
    }
}

// An unknown id changes nothing. A section already picked is dropped with its subtree and appended
// again, so it moves to the end of the picking order.
bool RecipientTreeModel::Pick(int32_t e, bool organisationRow)
{
    if (!IsKnown(e)) {
        return false;
    }
    SelectionList& selection = MutableSelection();
    const int before = selection.Count();
    if (organisationRow && e == ORG_ROOT_SECTION) {
        selection.Clear();
    } else if (IsSection(e) == 1) {
        Deselect(e);
    }
    // Compared before e is appended, as the new pick would hide a loss: with 3 picks, one of them
    // below e, the count goes to 2 and then back to 3.
    const bool dropped = selection.Count() < before;
    if (!selection.Contains(e)) {
        selection.Append(e);
    }
    return dropped;
}

// Users and sections are asked for separately, and either part is left out when its count is out
// of range or its list query fails. An empty result can therefore mean an entry with nothing below
// it or a host that gave no answer.
std::vector<int32_t> RecipientTreeModel::SubtreeOf(int32_t section)
{
    std::vector<int32_t> ids;
    int users = 0;
    int sections = 0;
    Query().GetSubtreeUserCount(section, &users);
    Query().GetSubtreeSectionCount(section, &sections);
    if (users > 0 && users <= kMaxListCount) {
        std::vector<int32_t> list(static_cast<size_t>(users), -1);
        if (Query().GetSubtreeUsers(section, list.data()) == 1) {
            ids.insert(ids.end(), list.begin(), list.end());
        }
    }
    if (sections > 0 && sections <= kMaxListCount) {
        std::vector<int32_t> list(static_cast<size_t>(sections), -1);
        if (Query().GetSubtreeSections(section, list.data()) == 1) {
            ids.insert(ids.end(), list.begin(), list.end());
        }
    }
    return ids;
}

void RecipientTreeModel::Deselect(int32_t e)
{
    const std::vector<int32_t> subtree = SubtreeOf(e);
    // With no subtree to go by, only the entry's own pick is removed.
    if (subtree.empty()) {
        MutableSelection().RemoveFirst(e);
        return;
    }
    std::unordered_set<int32_t> dropped(subtree.begin(), subtree.end());
    // Added explicitly, so the entry goes too even if its subtree list does not name it.
    dropped.insert(e);
    MutableSelection().RemoveIf([&dropped](int32_t id) { return dropped.count(id) != 0; });
}

// The users directly in section, then its child sections, in the host's order, each not yet
// picked and not except.
void RecipientTreeModel::AppendChildrenBut(int32_t section, int32_t except)
{
    SelectionList& selection = MutableSelection();
    int count = 0;
    for (int kind = 0; kind < 2; ++kind) {
        const bool users = kind == 0;
        const int counted = users ? Query().GetSectionUserCount(section, &count)
                                  : Query().GetChildSectionCount(section, &count);
        if (counted != 1 || count > kMaxListCount) {
            continue;
        }
        std::vector<int32_t> ids(static_cast<size_t>(count), -1);
        const int listed = users ? Query().GetSectionUsers(section, ids.data())
                                 : Query().GetChildSections(section, ids.data());
        for (int32_t id : ids) {
            // Slots the host did not fill still hold -1 and are skipped, and an entry already
            // picked is not added twice.
            if (listed == 1 && id != except && id != -1 && !selection.Contains(id)) {
                selection.Append(id);
            }
        }
    }
}

// For e in section A, A in section B and only B picked, the level is 1: A's other children are
// added, then B's children except A, and B itself is removed. No section above e is added on the
// way, since each step leaves out the one it came from.
void RecipientTreeModel::SplitAncestorSelection(int32_t e)
{
    const std::vector<int32_t> ancestors = Ancestors(e);
    SelectionList& selection = MutableSelection();
    int level = -1;
    int64_t first = -1;
    for (size_t j = 0; j < ancestors.size(); ++j) {
        const int64_t place = selection.FirstPlace(ancestors[j]);
        // The smallest place in the picking order wins, not the nearest ancestor: places 4 for the
        // parent and 1 for the section above it choose the latter.
        if (place >= 0 && (first < 0 || place < first)) {
            first = place;
            level = static_cast<int>(j);
        }
    }
    if (level < 0) {
        return;
    }
    int32_t below = e;
    for (int step = 0; step <= level; ++step) {
        AppendChildrenBut(ancestors[step], below);
        below = ancestors[step];
    }
    selection.RemoveAll(ancestors[level]);
}

// Unmarks by membership alone, whether or not the id is known or still covered. DropUncoveredLists
// would pass over an id the organisation does not know.
void RecipientTreeModel::UnmarkListsHolding(int32_t id)
{
    for (int32_t list = ORG_FIRST_FAVOURITES; list <= ORG_LAST_FAVOURITES; ++list) {
        if (favourites_.FindIn(list, id) == list) {
            EraseAll(markedLists_, list);
        }
    }
}

// From the last marked list to the first, each member in stored order until the first one
// that the organisation knows and the selection does not cover.
void RecipientTreeModel::DropUncoveredLists()
{
    // Walking backwards keeps the lower indexes valid after an erase. The break is needed because
    // i no longer names the list whose members are being read. A list without known members keeps
    // its mark here.
    for (size_t i = markedLists_.size(); i-- > 0;) {
        for (int32_t member : favourites_.Members(markedLists_[i])) {
            if (IsKnown(member) && !IsCovered(member)) {
                markedLists_.erase(markedLists_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
}

void RecipientTreeModel::DeselectOrgRow(int32_t e)
{
    if (e == ORG_ROOT_SECTION) {
        markedLists_.clear();
        MutableSelection().Clear();
        return;
    }
    // Deselect removes e and the picks below it, and the split then removes a picked section above
    // it; without the split e would still be covered. Lists holding e are unmarked directly, and
    // those that merely held something below e are found by the last call.
    Deselect(e);
    SplitAncestorSelection(e);
    UnmarkListsHolding(e);
    DropUncoveredLists();
}

// Has no shortcut for the root, unlike DeselectOrgRow: a root kept as a favourite goes through the
// same steps as any other member.
void RecipientTreeModel::DeselectListMember(int32_t e)
{
    UnmarkListsHolding(e);
    Deselect(e);
    SplitAncestorSelection(e);
    DropUncoveredLists();
}

void RecipientTreeModel::SelectList(int32_t g)
{
    if (!FavouriteLists::IsList(g)) {
        return;
    }
    if (!Holds(markedLists_, g)) {
        markedLists_.push_back(g);
    }
    for (int32_t member : favourites_.Members(g)) {
        const std::vector<int32_t> ancestors = Ancestors(member);
        // A member below another member of the same list gets no pick of its own, since the upper
        // one's pick will cover it.
        const bool underMember = std::any_of(
            ancestors.begin(), ancestors.end(),
            [this, g](int32_t ancestor) { return favourites_.FindIn(g, ancestor) == g; });
        if (!underMember && !MutableSelection().Contains(member)) {
            // Pick is used and not SelectEntry, which could check the marks midway: if the first
            // member is a section with picks below it, g would lose its mark while its second
            // member is still unpicked.
            Pick(member, false);
        }
    }
    // Once for the whole list: a member no pick can cover (one the organisation holds outside
    // its tree) leaves the list unmarked.
    DropUncoveredLists();
}

void RecipientTreeModel::DeselectList(int32_t g)
{
    if (!FavouriteLists::IsList(g)) {
        return;
    }
    // Done apart from the loop so that a list without members loses its mark as well.
    EraseAll(markedLists_, g);
    for (int32_t member : favourites_.Members(g)) {
        // A member may be in several lists, and dropping it unmarks each of them, not just g.
        UnmarkListsHolding(member);
        Deselect(member);
        SplitAncestorSelection(member);
    }
    DropUncoveredLists();
}

// On a list id that is not marked, index is left untouched.
int RecipientTreeModel::IsMarked(int32_t id, int* index) const
{
    if (!FavouriteLists::IsList(id)) {
        return IsSelected(id, index);
    }
    auto found = std::find(markedLists_.begin(), markedLists_.end(), id);
    if (found == markedLists_.end()) {
        return 0;
    }
    if (index != nullptr) {
        *index = static_cast<int>(found - markedLists_.begin());
    }
    return 1;
}

// The id is the one the row had before the click, so for the favourites root -id is the state to
// switch to. Bits are combined: a rebuild also asks for new marks, as the rows stand for other
// entries, and a pick also tells the owner.
int RecipientTreeModel::Click(int command, int32_t id, int selectedBefore)
{
    switch (command) {
    case kSectionArrowCommand:
    case kUserArrowCommand:
        if (FavouriteLists::IsList(id)) {
            // The arrow of an open list's path row closes it back to the three lists.
            const int32_t target = favouritesPath_.size() == 2 ? kRootOpen : id;
            SetFavouritesPath(target);
            FillFavouritesList(target);
            return kRecipientFavouritesRebuilt | kRecipientMarksChanged;
        }
        // The path and the entries must change together, or the organisation list would show
        // another section than its path names.
        BuildSectionPath(id);
        FillOrgList(id);
        return kRecipientOrganisationRebuilt | kRecipientMarksChanged;
    case kFavouritesPathRowCommand:
    case kFavouritesRowCommand:
        if (id == kRootOpen || id == kRootClosed) {
            // Opening or closing the favourites leaves the selection alone, so the owner is not
            // told.
            SetFavouritesPath(-id);
            FillFavouritesList(-id);
            return kRecipientFavouritesRebuilt | kRecipientMarksChanged;
        }
        if (FavouriteLists::IsList(id)) {
            selectedBefore ? DeselectList(id) : SelectList(id);
        } else {
            selectedBefore ? DeselectListMember(id) : SelectEntry(id, false);
        }
        return kRecipientMarksChanged | kRecipientNotifyOwner;
    case kSectionRowCommand:
    case kUserRowCommand:
        // Outside additive mode the model keeps its selection and only the owner hears of the
        // click.
        if (selectionMode_ != kSelectAdditive) {
            return kRecipientNotifyOwner;
        }
        selectedBefore ? DeselectOrgRow(id) : SelectEntry(id, true);
        return kRecipientMarksChanged | kRecipientNotifyOwner;
    default: return 0;
    }
}

// Each result follows the order of the ids passed in, so the caller can set it on the rows by
// index.
RecipientMarks RecipientTreeModel::MarkRows(const RecipientRows& rows)
{
    RecipientMarks marks;
    marks.favouritesPath.assign(rows.favouritesPath.size(), 0);
    for (size_t i = 0; i < rows.favouritesPath.size(); ++i) {
        if (IsMarked(rows.favouritesPath[i], nullptr) == 1) {
            // From the first marked row on, every row below it is marked too. For the path 30, 31
            // with only list 31 marked the result is 0, 1.
            std::fill(marks.favouritesPath.begin() + static_cast<std::ptrdiff_t>(i),
                      marks.favouritesPath.end(), 1);
            break;
        }
    }
    const bool listsShown = favouritesPath_.size() == 1;
    for (int32_t id : rows.favouritesList) {
        // With the path at the root the rows are lists and their own marks count. In an open list
        // a member also shows as pressed when only a section above it is picked.
        const bool marked = listsShown ? Holds(markedLists_, id) : IsCovered(id);
        marks.favouritesList.push_back(marked ? 1 : 0);
    }
    RowMarks organisation = ComputeMarks(rows.orgList);
    marks.sectionPath.assign(rows.sectionPath.size(), 0);
    // The pane may have more or fewer rows than there are marks, so the shorter length is copied
    // and rows left over stay unmarked.
    std::copy_n(organisation.sectionRows.begin(),
                std::min(organisation.sectionRows.size(), marks.sectionPath.size()),
                marks.sectionPath.begin());
    marks.orgList = std::move(organisation.userRows);
    return marks;
}

RecipientLayout RecipientTreeModel::LayoutPanes(int width, int height) const
{
    RecipientLayout layout;
    const int favouritesPath = static_cast<int>(favouritesPath_.size());
    const int favouritesRows = static_cast<int>(favouritesRows_.size());
    const int sectionPath = static_cast<int>(path_.size());
    const int orgRows = static_cast<int>(entries_.size());
    // Whole rows only: the division drops a partly visible one. The organisation list gets this
    // many rows however few entries it has, while the favourites list never gets more than it has
    // entries.
    const int fitting = height / kRowHeight;

    layout.favouritesPath = {0, 0, width, kRowHeight * favouritesPath, favouritesPath};

    int top = kRowHeight * favouritesPath;
    layout.favouritesList = {0, top, width, FittingHeight(top, favouritesRows, height),
                             std::min(favouritesRows, fitting)};
    // A list that ends exactly at the bottom edge already counts as overflowing.
    layout.favouritesOverflow = top + kRowHeight * favouritesRows >= height ? 1 : 0;

    // Advances by the full row count, not by the pane's height: with 2 path rows and 5 favourites
    // the section path starts at 7 row heights, even if the client area is shorter.
    top += kRowHeight * favouritesRows;
    layout.sectionPath = {0, top, width, FittingHeight(top, sectionPath, height), sectionPath};

    top += kRowHeight * sectionPath;
    layout.orgList = {0, top, width, FittingHeight(top, orgRows, height), fitting};
    layout.orgOverflow = top + kRowHeight * orgRows >= height ? 1 : 0;
    return layout;
}

ScrollState RecipientTreeModel::FavouritesScroll(const RecipientLayout& layout, int clientHeight,
                                                 int position) const
{
    ScrollState state =
        ListScroll(static_cast<int>(favouritesRows_.size()),
                   clientHeight - layout.favouritesPath.height, kRowHeight, position);
    // Keeps the range from going below zero when there is little or nothing to scroll.
    state.maximum = std::max(state.maximum, 0);
    return state;
}

ScrollState RecipientTreeModel::OrgScroll(const RecipientLayout& layout, int clientHeight,
                                          int position) const
{
    // Adds up the heights the layout gave the panes, not their y positions. OrgListRows uses the
    // same sum, and the two must agree for the bar to match the rows.
    const int above =
        layout.favouritesPath.height + layout.favouritesList.height + layout.sectionPath.height;
    return ListScroll(static_cast<int>(entries_.size()), clientHeight - above, kRowHeight,
                      position);
}

std::vector<RowPlacement> RecipientTreeModel::FavouritesPathRows(int width) const
{
    std::vector<RowPlacement> rows;
    for (size_t i = 0; i < favouritesPath_.size(); ++i) {
        RowPlacement row;
        row.id = favouritesPath_[i];
        row.section = 1;
        // Only the last row is current: the open list, or the root when it stands alone.
        row.current = i + 1 == favouritesPath_.size() ? 1 : 0;
        row.y = kRowHeight * static_cast<int>(i);
        // The root spans the pane; an open list's row has its arrow, which closes it.
        row.arrowShown = i == 0 ? 0 : 1;
        row.arrowX = width - kButtonWidth;
        row.buttonWidth = row.arrowShown ? row.arrowX : width;
        rows.push_back(row);
    }
    return rows;
}

UserPanePlacement RecipientTreeModel::FavouritesListRows(const ScrollState& scroll, int width,
                                                         int height, const RecipientLayout& layout)
{
    return LayoutListRows(favouritesRows_, scroll, width, height, layout.favouritesPath.height,
                          [this](RowPlacement& row) {
                              // List ids are settled here without DescribeEntry, which is for the
                              // organisation's entries.
                              if (FavouriteLists::IsList(row.id)) {
                                  row.section = 1;
                                  row.arrowShown = 1;
                                  return;
                              }
                              // A member opens nothing here, section or not.
                              DescribeEntry(row);
                              // Set after DescribeEntry so that it overrides whatever arrow that
                              // call chose.
                              row.arrowShown = 0;
                          });
}

UserPanePlacement RecipientTreeModel::SectionPathRows(int width, int height,
                                                      const RecipientLayout& layout)
{
    UserPanePlacement pane;
    const int above = layout.favouritesPath.height + layout.favouritesList.height;
    // With no room left or no path the pane is returned as constructed, and the window hides it.
    if (above >= height || path_.empty()) {
        return pane;
    }
    pane.shown = 1;
    pane.rows = LayoutSectionRows(width);
    return pane;
}

UserPanePlacement RecipientTreeModel::OrgListRows(const ScrollState& scroll, int width, int height,
                                                  const RecipientLayout& layout)
{
    const int above =
        layout.favouritesPath.height + layout.favouritesList.height + layout.sectionPath.height;
    return LayoutListRows(entries_, scroll, width, height, above,
                          [this](RowPlacement& row) { DescribeEntry(row); });
}

// Trims what the base class returns: if a name of 5 bytes ends in a lead byte, the whole length is
// 4 and the last byte goes. A name that ends on a full character is returned unchanged.
RefString RecipientTreeModel::EntryName(int32_t id, int isSection)
{
    const RefString name = OrgTreeModel::EntryName(id, isSection);
    const size_t length = static_cast<size_t>(name.GetLength());
    const size_t whole = ShiftJisCut::WholeLength(name, length, length);
    return whole == length ? name : RefString(name, static_cast<int>(whole));
}
