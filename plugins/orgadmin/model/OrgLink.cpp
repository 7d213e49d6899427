/*
 * Answers what one viewer of an organisation chart may see and pick, working from facts asked of
 * the host through Query(). A user's rights come from the secretary rule or from the matrix cell
 * of two levels; walks over a section's members combine those rights and edit the selection as
 * they go. RightsScope keeps the host's answers for the length of one such walk, and the outermost
 * scope drops them at its end. ReadViewer has to succeed before rights mean anything, as the
 * matrix is all zero until then. Picking and unpicking rely on the tree's parent chain, so that a
 * section and something below it are not both kept as separate picks. The favourites part turns
 * list numbers into list ids and hands the reading and storing to favourites_.
 */
#include "plugins/orgadmin/model/OrgLink.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Every organisation id lies below 100000: a larger count cannot be real.
constexpr int kMaxListCount = ORG_LAST_USER + 1;
constexpr int32_t kFirstList = ORG_FIRST_FAVOURITES;
// Ids 31 to 33 give 3, the length wholeLists_ and FavouriteMembers are declared with. A wider id
// range would let the loops and range checks here index past both.
constexpr int kListCount = ORG_LAST_FAVOURITES - ORG_FIRST_FAVOURITES + 1;

// Guards every matrix index: a level of -1 or 0 would otherwise point in front of the matrix.
bool IsLevel(int32_t level)
{
    return level >= OrgQueryProxy::kLowestLevel && level <= OrgQueryProxy::kHighestLevel;
}

// Subtree rights of members taken together: the first value stands; any other value after it
// makes a mix.
int Combine(int value, int member)
{
    // Value 0 means that no member has been met yet. Members 3, 3 give 3; members 3, 1 give 2, and
    // a following 3 leaves it at 2.
    if (value == 0 || value == member) return member;
    return OrgLink::kMixed;
}

}  // namespace

// What one subtree pick has passed: the sections entered, every member in visiting order, and
// the ranges of members below sections that gave 3 (taken out of the selection again).
struct OrgLink::SubtreeWalk {
    std::unordered_set<int32_t> passed;
    std::vector<int32_t> members;
    // Each pair holds a first index and an end index into members, the end not included.
    std::vector<std::pair<size_t, size_t>> cleared;
};

// Asks the host nothing; the level and matrix keep their defaults until ReadViewer runs. The data
// link is only borrowed: this class does not delete it, and null turns the favourites calls into
// ones that return 0.
OrgLink::OrgLink(OrgCommandSender& sender, int32_t viewer, DataServiceLink* data)
    : tree_(sender), viewer_(viewer), data_(data)
{
}

// The two reads are independent: when one fails the other is still stored, and the result is 0. A
// 0 therefore doesn't mean that nothing changed.
int OrgLink::ReadViewer()
{
    int read = 1;
    int32_t level = -1;
    Query().GetUserLevel(viewer_, &level);
    if (IsLevel(level)) {
        viewerLevel_ = level;
    } else {
        read = 0;
    }
    // Read into a local buffer first, so that a failed answer can't overwrite the matrix already
    // held.
    uint8_t matrix[OrgQueryProxy::kMatrixSize] = {};
    if (Query().GetAuthorities(matrix) == 1) {
        std::memcpy(matrix_, matrix, sizeof matrix_);
    } else {
        read = 0;
    }
    return read;
}

OrgLink::RightsScope::RightsScope(OrgLink& link) : link_(link)
{
    ++link_.scopes_;
}

// Only the last open scope drops what was kept. The two sets keep their old contents, but with
// their flags cleared they are loaded again before the next use.
OrgLink::RightsScope::~RightsScope()
{
    if (--link_.scopes_ > 0) return;
    link_.levelKept_ = false;
    link_.servedKept_ = false;
    link_.secretariesKept_ = false;
    link_.rightsKept_.clear();
}

// Outside a scope every call asks again, so a change of level or links shows at once.
int OrgLink::ViewerLevelNow()
{
    // Rights are decided from this level, not from viewerLevel_, which only changes in ReadViewer.
    // Within a scope a failed answer is kept too, as the -1 that IsLevel rejects.
    if (scopes_ > 0 && levelKept_) return scopedLevel_;
    int32_t level = -1;
    Query().GetUserLevel(viewer_, &level);
    scopedLevel_ = level;
    levelKept_ = scopes_ > 0;
    return level;
}

// The reference is to the member set itself, which a later call outside a scope refills. Callers
// should use it at once rather than hold it.
const std::unordered_set<int32_t>& OrgLink::Served()
{
    if (scopes_ > 0 && servedKept_) return served_;
    std::vector<int32_t> ids;
    Query().ListIds(ORG_COUNT_LINK_PARENTS, ORG_GET_LINK_PARENTS, viewer_, &ids);
    served_.clear();
    served_.insert(ids.begin(), ids.end());
    servedKept_ = scopes_ > 0;
    return served_;
}

const std::unordered_set<int32_t>& OrgLink::Secretaries()
{
    if (scopes_ > 0 && secretariesKept_) return secretaries_;
    secretaries_.clear();
    const int32_t count = Query().GetLinkChildCount(viewer_);
    // The count sizes the buffer the host then fills, so zero, a negative number or one beyond the
    // id range is not used, and the viewer then has no secretaries.
    if (count > 0 && count <= kMaxListCount) {
        std::vector<int32_t> ids(static_cast<size_t>(count), -1);
        if (Query().GetLinkChildren(viewer_, ids.data()) >= 0) {
            secretaries_.insert(ids.begin(), ids.end());
        }
    }
    secretariesKept_ = scopes_ > 0;
    return secretaries_;
}

// The secretary rule comes first; a level the host cannot give has no cell in the matrix.
int OrgLink::GetPermission(int32_t user)
{
    if (scopes_ > 0) {
        auto kept = rightsKept_.find(user);
        if (kept != rightsKept_.end()) return kept->second;
    }
    int rights = kNoRights;
    // Tested before any level is asked for, so a served user gets 3 even when he or the viewer has
    // no valid level.
    if (Served().count(user) != 0) {
        rights = kFull;
    } else {
        const int viewerLevel = ViewerLevelNow();
        int32_t userLevel = -1;
        Query().GetUserLevel(user, &userLevel);
        if (IsLevel(viewerLevel) && IsLevel(userLevel)) {
            // Rows are the viewer's levels, columns the user's, five cells to a row. Viewer level
            // 2 and user level 4 give 1 * 5 + 3 = cell 8.
            rights = matrix_[(viewerLevel - 1) * 5 + (userLevel - 1)];
        }
    }
    // Kept even when the result is 0, so a user without rights isn't asked for again in the same
    // scope.
    if (scopes_ > 0) rightsKept_[user] = rights;
    return rights;
}

// Without a level of his own the viewer has no row: he sees nobody he does not serve.
const uint8_t* OrgLink::ViewerRow()
{
    const int level = ViewerLevelNow();
    return IsLevel(level) ? matrix_ + (level - 1) * 5 : nullptr;
}

// A row of 3 3 3 3 3 gives 3, while 0 1 3 3 3 gives -1, which sends ListedUserRights to the user's
// own level. A viewer without a row gives 0, since every level is then hidden alike.
int OrgLink::RightsOfEveryLevel()
{
    const uint8_t* row = ViewerRow();
    if (row == nullptr) return kNoRights;
    return std::all_of(row, row + 5, [row](uint8_t rights) { return rights == row[0]; }) ? row[0]
                                                                                         : -1;
}

bool OrgLink::SeesEveryLevel()
{
    const uint8_t* row = ViewerRow();
    return row != nullptr &&
           std::none_of(row, row + 5, [](uint8_t rights) { return rights == kNoRights; });
}

// The host lists in a section only users it holds, placed there: their rights come from their
// levels alone, unless the viewer's row gives every level the same.
int OrgLink::ListedUserRights(int32_t user)
{
    // A uniform row spares the level query for each user. The secretary rule must still be checked
    // here, because it outranks the row.
    const int same = RightsOfEveryLevel();
    if (same < 0) return GetPermission(user);
    return Served().count(user) != 0 ? kFull : same;
}

bool OrgLink::SeesListedUser(int32_t user)
{
    // The row is tried first: when it hides no level, the user need not be looked up at all.
    return SeesEveryLevel() || ListedUserRights(user) != kNoRights;
}

// Stops at the first user who may not be seen, since nothing later can raise the result. Rights of
// 3, 1, 3 give 1; a matrix value other than 0 or 1 leaves the result as it is.
int OrgLink::GetSectionRights(int32_t section)
{
    RightsScope scope(*this);
    std::vector<int32_t> users;
    Query().ListIds(ORG_COUNT_SUBTREE_USERS, ORG_GET_SUBTREE_USERS, section, &users);
    int rights = kFull;
    for (int32_t user : users) {
        const int userRights = ListedUserRights(user);
        if (userRights == kNoRights) return kNoRights;
        if (userRights == kRead) rights = kRead;
    }
    return rights;
}

// Changes the selection as a side effect for sections, but never adds the id itself: the caller
// does that when the result is 3.
int OrgLink::GetSubtreeRights(int32_t id)
{
    RightsScope scope(*this);
    if (!IsSectionId(id)) return GetPermission(id) != kNoRights ? kFull : kRead;
    // A viewer who may see every level gets every section whole: of what lies below, only what
    // was selected before is asked for, to take it out.
    if (SeesEveryLevel()) {
        RemoveSubtreeFromSelection(id);
        return kFull;
    }
    // The walk only appends, and cuts back no further than its own start, so the places below this
    // count still hold the earlier picks afterwards. RemoveIf is limited to them to leave the
    // walk's additions alone.
    const int before = selection_.Count();
    SubtreeWalk walk;
    // The picked section counts as passed from the start, so a loop leading back to it is not
    // walked again.
    walk.passed.insert(id);
    const int rights = SectionSubtreeRights(id, walk, 1);
    // Entries selected before this pick that lie below a section giving 3 go too.
    if (before > 0 && !walk.cleared.empty()) {
        std::unordered_set<int32_t> below;
        for (const auto& range : walk.cleared) {
            below.insert(walk.members.begin() + range.first, walk.members.begin() + range.second);
        }
        RemoveIf(below, 0, before);
    }
    return rights;
}

// Members are appended to the selection as they give 3, so a section that gives 3 takes its
// own additions out by cutting the selection back to where it started.
int OrgLink::SectionSubtreeRights(int32_t section, SubtreeWalk& walk, int level)
{
    const int mark = selection_.Count();
    const size_t first = walk.members.size();
    int rights = 0;
    std::vector<int32_t> ids;
    Query().ListIds(ORG_COUNT_SECTION_USERS, ORG_GET_SECTION_USERS, section, &ids);
    for (int32_t user : ids) {
        const int userRights = SeesListedUser(user) ? kFull : kRead;
        // Example: users A and B and a child section C holding D, all visible. A, B and D are
        // appended, C cuts D off and is appended itself, then this section cuts everything off and
        // gives 3. With B hidden, A and C stay selected and the result is 2.
        if (userRights == kFull) AddToSelection(user);
        walk.members.push_back(user);
        rights = Combine(rights, userRights);
    }
    Query().ListIds(ORG_COUNT_CHILD_SECTIONS, ORG_GET_CHILD_SECTIONS, section, &ids);
    for (int32_t child : ids) {
        // A section met again (a loop) or below the bound is left out, as if not listed.
        if (level >= kMaxWalk || !walk.passed.insert(child).second) continue;
        const int childRights = SectionSubtreeRights(child, walk, level + 1);
        // Must come after the recursive call, whose cut would otherwise take the child out again.
        if (childRights == kFull) AddToSelection(child);
        walk.members.push_back(child);
        rights = Combine(rights, childRights);
    }
    // A section without members has nothing forbidden below it, so it can be picked whole.
    if (rights == 0) rights = kFull;
    if (rights == kFull) {
        selection_.Truncate(mark);
        // Ranges of sections below this one lie inside its range.
        while (!walk.cleared.empty() && walk.cleared.back().first >= first) walk.cleared.pop_back();
        // The section itself is not in its range: the caller pushes it onto members only after
        // this returns.
        walk.cleared.emplace_back(first, walk.members.size());
    }
    return rights;
}

int OrgLink::IsLinkedTo(int32_t id)
{
    return Secretaries().count(id) != 0 ? 1 : 0;
}

// Asks the host each time, even within a scope, and passes its count on unchecked, unlike
// Secretaries().
int32_t OrgLink::SecretaryCount()
{
    return Query().GetLinkChildCount(viewer_);
}

int32_t OrgLink::GetParent(int32_t id)
{
    int32_t parent = -1;
    return Query().GetParent(id, &parent) == 1 ? parent : -1;
}

RefString OrgLink::GetName(int32_t id)
{
    return Query().GetName(id, IsSectionId(id) ? 1 : 0);
}

int32_t OrgLink::ReadableSection(int32_t section)
{
    SectionInfo info{};
    info.sectionId = section;
    return Query().GetSectionInfo(&info) == 1 ? section : ORG_ROOT_SECTION;
}

void OrgLink::BuildPath(int32_t section)
{
    tree_.BuildSectionPath(ReadableSection(section));
}

void OrgLink::BuildUserList(int32_t section)
{
    tree_.FillOrgList(ReadableSection(section));
}

// The tree's depth walk already ends at a section passed before; a chain longer than any
// tree can be is no depth either.
int OrgLink::SectionDepth(int32_t section)
{
    const int depth = tree_.GetDepth(section);
    return depth > kMaxWalk ? -1 : depth;
}

int OrgLink::SubtreeHeight(int32_t section)
{
    std::unordered_set<int32_t> passed{section};
    return HeightBelow(section, passed, 1);
}

// The passed set is shared by the whole walk, so a section reached a second time makes the height
// unknown. SectionSubtreeRights skips such a section instead; here a skipped branch could make the
// tree look lower than it is and let a move exceed the depth limit.
int OrgLink::HeightBelow(int32_t section, std::unordered_set<int32_t>& passed, int level)
{
    std::vector<int32_t> children;
    if (Query().ListIds(ORG_COUNT_CHILD_SECTIONS, ORG_GET_CHILD_SECTIONS, section, &children) !=
        1) {
        return -1;
    }
    int height = 0;
    for (int32_t child : children) {
        if (level >= kMaxWalk || !passed.insert(child).second) return -1;
        const int below = HeightBelow(child, passed, level + 1);
        if (below < 0) return -1;
        // A child without sections of its own has height 0 and so gives this section 1.
        height = std::max(height, below + 1);
    }
    return height;
}

int OrgLink::CanPlaceSection(int32_t section, int32_t newParent)
{
    const int depth = SectionDepth(newParent);
    const int height = SubtreeHeight(section);
    if (depth < 0 || height < 0) return 0;
    // The 1 is the moved section's own level. Under a parent at depth 5, a section of height 2
    // reaches 5 + 2 + 1 = 8 and fits; under depth 6 it would reach 9 and is refused.
    return depth + height + 1 <= kMaxDepth ? 1 : 0;
}

int OrgLink::CanAddSectionUnder(int32_t parent)
{
    const int depth = SectionDepth(parent);
    // A parent at depth 7 may take a section, one at depth 8 may not. The lower bound turns away
    // the -1 of a failed depth walk.
    return depth >= 1 && depth < kMaxDepth ? 1 : 0;
}

// The index is left untouched when the id isn't selected, so callers must look at the result
// first.
int OrgLink::FindListedId(int32_t id, int* index) const
{
    if (!selection_.Contains(id)) return 0;
    if (index != nullptr) *index = selection_.IndexOf(id);
    return 1;
}

void OrgLink::AddToSelection(int32_t id)
{
    selection_.Append(id);
}

void OrgLink::RemoveFromSelection(int32_t id)
{
    selection_.RemoveAll(id);
}

void OrgLink::ClearSelection()
{
    selection_.Clear();
}

void OrgLink::RemoveIf(const std::unordered_set<int32_t>& ids, int from, int to)
{
    selection_.RemoveIfWithin(from, to, [&ids](int32_t id) { return ids.count(id) != 0; });
}

void OrgLink::SetSelection(int count, const int32_t* ids)
{
    // The old selection goes before ids is read, so ids must not point into Selection().
    ClearSelection();
    if (ids == nullptr || count <= 0) return;
    RightsScope scope(*this);
    for (int i = 0; i < count; ++i) {
        const int32_t id = ids[i];
        if (IsListId(id)) {
            AddToSelection(id);
            continue;
        }
        if (IsSectionId(id)) {
            SectionInfo info{};
            info.sectionId = id;
            if (Query().GetSectionInfo(&info) != 1) continue;
        } else {
            // Starts at a value other than 0, so a query that writes no status leaves the user
            // out.
            int32_t status = 2;
            Query().GetUserInfoStatus(id, &status);
            if (status != 0) continue;
        }
        // Also catches an id given twice, since the id itself counts. This and the next step make
        // the order of the ids harmless: a user after his section is skipped here, and a user
        // before it is removed when the section's turn comes.
        if (FindSelectedAncestor(id) != 0) continue;
        RemoveSubtreeFromSelection(id);
        // For a mixed section the call has already added the permitted members, so only a result
        // of 3 needs the id itself.
        if (GetSubtreeRights(id) == kFull) AddToSelection(id);
    }
}

void OrgLink::RemoveSubtreeFromSelection(int32_t section)
{
    // With nothing selected, both subtree queries are spared.
    if (!IsSectionId(section) || selection_.Count() == 0) return;
    std::vector<int32_t> ids;
    Query().ListIds(ORG_COUNT_SUBTREE_USERS, ORG_GET_SUBTREE_USERS, section, &ids);
    std::unordered_set<int32_t> below(ids.begin(), ids.end());
    Query().ListIds(ORG_COUNT_SUBTREE_SECTIONS, ORG_GET_SUBTREE_SECTIONS, section, &ids);
    below.insert(ids.begin(), ids.end());
    RemoveIf(below, 0, selection_.Count());
}

// The id is tried before its ancestors, so callers can tell a direct pick from an inherited one by
// comparing the result with the id.
int32_t OrgLink::FindSelectedAncestor(int32_t id)
{
    if (selection_.Count() == 0) return 0;
    if (FindListedId(id, nullptr) == 1) return id;
    for (int32_t ancestor : tree_.Ancestors(id)) {
        if (FindListedId(ancestor, nullptr) == 1) return ancestor;
    }
    return 0;
}

int OrgLink::HasSelectedBelow(int32_t section)
{
    if (!IsSectionId(section) || selection_.Count() == 0) return 0;
    std::vector<int32_t> ids;
    for (int code : {ORG_COUNT_SUBTREE_USERS, ORG_COUNT_SUBTREE_SECTIONS}) {
        // Depends on each list command being numbered one above its count command. Sections are
        // only asked for when no selected user was found.
        Query().ListIds(code, code + 1, section, &ids);
        for (int32_t id : ids) {
            if (selection_.Contains(id)) return 1;
        }
    }
    return 0;
}

int OrgLink::SplitSelectedAncestor(int32_t id)
{
    if (selection_.Count() == 0) return 0;
    const std::vector<int32_t> ancestors = tree_.Ancestors(id);
    // Stands for "none found" until an ancestor turns up in the selection.
    size_t top = ancestors.size();
    int64_t first = -1;
    for (size_t level = 0; level < ancestors.size(); ++level) {
        const int64_t place = selection_.FirstPlace(ancestors[level]);
        // The earliest pick wins, not the nearest section: with the parent at place 4 and the
        // grandparent at place 1, the grandparent is split.
        if (place >= 0 && (first < 0 || place < first)) {
            first = place;
            top = level;
        }
    }
    if (top == ancestors.size()) return 0;
    RightsScope scope(*this);
    RemoveFromSelection(ancestors[top]);
    // Example: user U in S1, S1 in S2, and S2 selected. Level 0 selects what S1 holds except U,
    // level 1 what S2 holds except S1. U ends up unselected while its surroundings stay picked.
    for (size_t level = 0; level <= top; ++level) {
        const int32_t branch = level == 0 ? id : ancestors[level - 1];
        std::vector<int32_t> ids;
        Query().ListIds(ORG_COUNT_SECTION_USERS, ORG_GET_SECTION_USERS, ancestors[level], &ids);
        for (int32_t user : ids) {
            if (user != branch && !selection_.Contains(user) && SeesListedUser(user)) {
                AddToSelection(user);
            }
        }
        Query().ListIds(ORG_COUNT_CHILD_SECTIONS, ORG_GET_CHILD_SECTIONS, ancestors[level], &ids);
        for (int32_t child : ids) {
            if (child == branch || selection_.Contains(child)) continue;
            // A mixed child adds its permitted members inside this call, so nothing more is done
            // for it here.
            if (GetSubtreeRights(child) == kFull) AddToSelection(child);
        }
    }
    return 1;
}

int OrgLink::WholeList(int list) const
{
    return list >= 1 && list <= kListCount ? wholeLists_[list - 1] : 0;
}

// Sets only the flag; the list's id in the selection is the caller's to add or remove.
// DropWholeLists clears both together.
void OrgLink::SetWholeList(int list, int flag)
{
    if (list >= 1 && list <= kListCount) wholeLists_[list - 1] = flag;
}

void OrgLink::DropWholeLists(int32_t id, const FavouriteMembers& lists)
{
    // Collected once for all lists: the id, the sections above it and, for a section, everything
    // below it. Deselecting a user thus also drops a list that holds his section, since that list
    // is no longer picked in full.
    std::unordered_set<int32_t> related{id};
    for (int32_t ancestor : tree_.Ancestors(id)) related.insert(ancestor);
    if (IsSectionId(id)) {
        std::vector<int32_t> ids;
        Query().ListIds(ORG_COUNT_SUBTREE_USERS, ORG_GET_SUBTREE_USERS, id, &ids);
        related.insert(ids.begin(), ids.end());
        Query().ListIds(ORG_COUNT_SUBTREE_SECTIONS, ORG_GET_SUBTREE_SECTIONS, id, &ids);
        related.insert(ids.begin(), ids.end());
    }
    for (int list = 1; list <= kListCount; ++list) {
        const std::vector<int32_t>* members = lists[static_cast<size_t>(list - 1)];
        if (members == nullptr) continue;
        const bool holds = std::any_of(members->begin(), members->end(),
                                       [&](int32_t member) { return related.count(member) != 0; });
        if (!holds) continue;
        // The flag is indexed from 0 and the list ids start at 31, so list 2 clears flag 1 and
        // removes id 32.
        wholeLists_[list - 1] = 0;
        RemoveFromSelection(kFirstList + list - 1);
    }
}

namespace {

bool IsListNumber(int list)
{
    return list >= 1 && list <= kListCount;
}

// Lists 1 to 3 become ids 31 to 33. The number is not checked here, so callers test IsListNumber
// first.
int32_t ListIdOf(int list)
{
    return kFirstList + list - 1;
}

}  // namespace

// An entry stays while its record is there: a section in the tree, a user placed in one.
int OrgLink::ReadFavourites(int list)
{
    if (!IsListNumber(list) || data_ == nullptr) return 0;
    return favourites_.ReadList(*data_, viewer_, ListIdOf(list), [this](int32_t id) {
        if (IsSectionId(id)) {
            SectionInfo info{};
            info.sectionId = id;
            return Query().GetSectionInfo(&info) == 1;
        }
        // Any status but 0 makes the entry count as gone, and so does a query that writes none,
        // because of this starting value.
        int32_t status = 2;
        Query().GetUserInfoStatus(id, &status);
        return status == 0;
    });
}

int OrgLink::WriteFavourites(int list)
{
    if (!IsListNumber(list) || data_ == nullptr) return 0;
    return favourites_.WriteList(*data_, viewer_, ListIdOf(list));
}

int OrgLink::AddFavourite(int list, int32_t id)
{
    if (!IsListNumber(list) || data_ == nullptr) return 0;
    return favourites_.Add(*data_, viewer_, ListIdOf(list), id);
}

int OrgLink::RemoveFavourite(int list, int32_t id)
{
    if (!IsListNumber(list) || data_ == nullptr) return 0;
    return favourites_.Remove(*data_, viewer_, ListIdOf(list), id);
}

int OrgLink::IsFavourite(int list, int32_t id) const
{
    // Looks only at the list held in memory; the host isn't asked, so ReadFavourites has to have
    // run for the answer to reflect what is stored.
    return IsListNumber(list) && favourites_.FindIn(ListIdOf(list), id) != -1 ? 1 : 0;
}

const std::vector<int32_t>& OrgLink::Favourites(int list) const
{
    // Static, so that the returned reference stays valid after the call.
    static const std::vector<int32_t> kNone;
    return IsListNumber(list) ? favourites_.Members(ListIdOf(list)) : kNone;
}

FavouriteMembers OrgLink::AllFavourites() const
{
    // Pointers to this object's lists, not copies, in list order as DropWholeLists indexes them.
    // They must not outlive the object.
    return {&Favourites(1), &Favourites(2), &Favourites(3)};
}

std::vector<int32_t> OrgLink::BuildStrip(int mode)
{
    // A mode that is neither 30 nor a list id falls through to the closed strip.
    if (IsListId(mode)) return {kStripOpen, mode};
    if (mode == kStripOpen) return {kStripOpen};
    return {kStripClosed};
}

std::vector<int32_t> OrgLink::BuildFavouriteEntries(int mode) const
{
    // An open list yields its members, while mode 30 yields the list ids themselves. MarkSelection
    // therefore has to tell the two kinds of row apart.
    if (IsListId(mode)) return favourites_.Members(mode);
    if (mode == kStripOpen) return {kFirstList, kFirstList + 1, kFirstList + 2};
    return {};
}

// The user list's rows are the shown section's own entries, so a selected row id is a selected
// entry whose parent is that section.
ChartMarks OrgLink::MarkSelection(const ChartRowIds& rows)
{
    ChartMarks marks;
    for (int32_t id : rows.strip) {
        // The strip's own row, 20 or 30, is no list id and so is never marked.
        marks.strip.push_back(IsListId(id) && FindListedId(id, nullptr) == 1 ? 1 : 0);
    }
    for (int32_t id : rows.favourites) {
        // A list is marked only when picked itself; a user or section also when a section above it
        // is picked.
        const bool marked =
            IsListId(id) ? FindListedId(id, nullptr) == 1 : FindSelectedAncestor(id) != 0;
        marks.favourites.push_back(marked ? 1 : 0);
    }
    marks.path.assign(rows.path.size(), 0);
    marks.users.assign(rows.users.size(), 0);
    for (size_t i = 0; i < rows.path.size(); ++i) {
        // Path rows run from the root down, so the first selected one covers all that follow and
        // the shown section's users. With root, A, B and only A selected, the path marks are 0, 1,
        // 1 and every user row is 1.
        if (FindListedId(rows.path[i], nullptr) == 1) {
            std::fill(marks.path.begin() + static_cast<std::ptrdiff_t>(i), marks.path.end(), 1);
            std::fill(marks.users.begin(), marks.users.end(), 1);
            return marks;
        }
    }
    for (size_t r = 0; r < rows.users.size(); ++r) {
        marks.users[r] = FindListedId(rows.users[r], nullptr) == 1 ? 1 : 0;
    }
    return marks;
}
