#pragma once
// The organisation chart's access object: every fact it shows comes through here, asked of the
// host by organisation command (OrgQueryProxy) and, for the viewer's three favourites lists,
// by data message (DataServiceLink). It holds what the chart decides from those facts: the
// viewer's rights over users and sections, the selection with its favourites-list
// bookkeeping, the section path and the user list of the shown section, the depth rule that
// keeps the section tree at most eight levels deep, and the favourites lists with the strip
// and favourites pane entries of each mode.
//
// Walks through the tree never trust the organisation's shape: a walk up through parents or
// down through child sections ends after kMaxWalk levels or at an id it passed before, as a
// failed lookup would.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/RefString.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "plugins/shared/orgselect/OrgTreeModel.h"
#include "plugins/shared/orgselect/SelectionList.h"
#include "plugins/shared/favourites/FavouriteLists.h"

class DataServiceLink;
class OrgCommandSender;

// The ids bound to the rows of the chart's four panes, in row order, and the selected mark of
// each of those rows.
struct ChartRowIds {
    std::vector<int32_t> strip;
    std::vector<int32_t> favourites;
    std::vector<int32_t> path;
    std::vector<int32_t> users;  // the user list's rows in view
};
struct ChartMarks {
    std::vector<char> strip;
    std::vector<char> favourites;
    std::vector<char> path;
    std::vector<char> users;
};

// The members of favourites lists 1 to 3 as the chart keeps them; a null list is empty.
using FavouriteMembers = std::array<const std::vector<int32_t>*, 3>;

class OrgLink {
public:
    static const int kMaxWalk = 64;
    static const int kMaxDepth = 8;
    // Rights: 0 may not see (grey, not pickable), 1 read, other values more; 3 is also the
    // rights over a user one serves as secretary. Subtree rights: 3 everything below is
    // permitted, 1 nothing, 2 a mix.
    static const int kNoRights = 0;
    static const int kRead = 1;
    static const int kMixed = 2;
    static const int kFull = 3;
    // The strip's own row: the favourites closed and open.
    static const int32_t kStripClosed = 20;
    static const int32_t kStripOpen = ORG_FAVOURITES_ROOT;

    // The root or 100-9999; one of the favourites lists 31-33.
    static bool IsSectionId(int32_t id)
    {
        return id == ORG_ROOT_SECTION || (id >= ORG_FIRST_SECTION && id <= ORG_LAST_SECTION);
    }
    static bool IsListId(int32_t id) { return FavouriteLists::IsList(id); }

    // data: where the favourites lists are read and written; without one they stay empty and
    // every read and write gives 0.
    OrgLink(OrgCommandSender& sender, int32_t viewer, DataServiceLink* data = nullptr);

    OrgQueryProxy& Query() { return tree_.Query(); }
    int32_t Viewer() const { return viewer_; }

    // The viewer's level (kept when it cannot be read; 5 until first read) and the authority
    // matrix (kept when the host does not answer; zero until read). 1 when both were read.
    int ReadViewer();
    int ViewerLevel() const { return viewerLevel_; }
    const uint8_t* Matrix() const { return matrix_; }

    // Handed to every row while the rows are laid out: 1 normal, 2 edit mode.
    int EditFlag() const { return editFlag_; }
    void SetEditFlag(int flag) { editFlag_ = flag; }

    // While one is open (nested ones share it), the viewer's level, the users he serves, his
    // secretaries and each user's rights are asked once and kept: a layout or a pick asks the
    // host once per user instead of four times, and gives the same rights.
    class RightsScope {
    public:
        explicit RightsScope(OrgLink& link);
        ~RightsScope();
        RightsScope(const RightsScope&) = delete;
        RightsScope& operator=(const RightsScope&) = delete;

    private:
        OrgLink& link_;
    };

    // The viewer's rights over a user: 3 when he serves the user as secretary; else the matrix
    // byte of the two levels, or 0 when either level is not 1-5 (the user not placed).
    int GetPermission(int32_t user);
    // Over a section: 0 when a user below it may not be seen, else 1 when one may only be
    // read, else 3 (also for a section without users).
    int GetSectionRights(int32_t section);
    // For a pick: a user gives 3 when it may be seen, else 1. A section combines its users,
    // then its child sections, adding each member that gives 3 to the selection; when the
    // section gives 3 those additions and every other selected entry below it are taken out
    // again, so that the caller adds the section alone. Each member is visited once; for a
    // viewer who may see every level none is, as every section gives 3.
    int GetSubtreeRights(int32_t id);
    // 1 when the id is one of the viewer's secretaries.
    int IsLinkedTo(int32_t id);
    // The number of the viewer's secretaries; negative when the host's count is.
    int32_t SecretaryCount();

    // Parent: -1 for the root or an id the host does not know.
    int32_t GetParent(int32_t id);
    RefString GetName(int32_t id);
    int IsSection(int32_t id) { return Query().IsSection(id); }
    int CanMove(int32_t id, int kind) { return Query().CanMove(id, kind); }
    int Move(int32_t id, int kind) { return Query().Move(id, kind); }

    // The path from the root to the section, and the section's users then child sections by
    // display order. A section whose record cannot be read stands for the root.
    void BuildPath(int32_t section);
    void BuildUserList(int32_t section);
    const std::vector<int32_t>& Path() const { return tree_.Path(); }
    const std::vector<int32_t>& UserList() const { return tree_.Entries(); }
    int32_t ShownSection() const { return tree_.ShownSection(); }

    // The root is at depth 1, each level below adds 1; a section without child sections has
    // height 0. -1 when a lookup fails or the walk runs into a loop or past kMaxWalk levels.
    int SectionDepth(int32_t section);
    int SubtreeHeight(int32_t section);
    // 1 when the section and its subtree fit under newParent within kMaxDepth levels; 0
    // when not, or when either figure is -1.
    int CanPlaceSection(int32_t section, int32_t newParent);
    // 1 when a new section fits under the parent.
    int CanAddSectionUnder(int32_t parent);

    // The selection: users, whole sections and favourites lists (31-33) in the order added.
    const std::vector<int32_t>& Selection() const { return selection_.Ids(); }
    // 1 and the index of its first place when the id is selected, else 0.
    int FindListedId(int32_t id, int* index) const;
    void AddToSelection(int32_t id);
    // Every place of the id.
    void RemoveFromSelection(int32_t id);
    void ClearSelection();
    // Replaces the selection by the ids: 31-33 as they are, other ids when their record can be
    // read, nothing above them is selected, and they pick as GetSubtreeRights says (a mixed
    // section leaves its permitted members selected instead). count <= 0 or null: empty.
    void SetSelection(int count, const int32_t* ids);
    // Takes every user and section below the section out of the selection; a user: nothing.
    void RemoveSubtreeFromSelection(int32_t section);
    // The id itself or the nearest section above it that is selected; 0 when none.
    int32_t FindSelectedAncestor(int32_t id);
    // 1 when a user or a section below the section is selected.
    int HasSelectedBelow(int32_t section);
    // Before id is deselected: the first selected entry (in picking order) among the sections
    // above it leaves the selection, and each level from id's parent up to that section is
    // selected by what the viewer may pick of it but for the branch that leads to id: its
    // users he may see, its child sections that give 3 (a mixed one adds its permitted
    // members). 1 when a section was split.
    int SplitSelectedAncestor(int32_t id);

    // 1 while favourites list 1-3 is selected as a whole.
    int WholeList(int list) const;
    void SetWholeList(int list, int flag);
    // After id was deselected: each list holding id, an ancestor of it or (for a section)
    // anything below it is no longer selected whole; its list id leaves the selection.
    void DropWholeLists(int32_t id, const FavouriteMembers& lists);

    // The viewer's favourites lists 1 to 3 ("Custom1" to "Custom3"). ReadFavourites replaces a
    // list by what the host holds, without the entries whose record is gone (and writes it back
    // without them); a list never written is written empty. 1 when the list was read; 0 for a
    // list number outside 1-3, without a data link, or for a list never written.
    int ReadFavourites(int list);
    // 1 when the list was stored.
    int WriteFavourites(int list);
    // The id appended and the list stored; taken out again when the store fails.
    int AddFavourite(int list, int32_t id);
    // The id taken out and the list stored; it stays out when the store fails.
    int RemoveFavourite(int list, int32_t id);
    int IsFavourite(int list, int32_t id) const;
    // The members of list 1-3 (an empty list for another number).
    const std::vector<int32_t>& Favourites(int list) const;
    FavouriteMembers AllFavourites() const;

    // The chart's modes: 20 the strip closed, 30 open, 31-33 one list open.
    // Strip entries: [20], [30] or [30, list]; favourites pane entries: none, the three lists,
    // or the open list's members.
    static std::vector<int32_t> BuildStrip(int mode);
    std::vector<int32_t> BuildFavouriteEntries(int mode) const;

    // The selected mark of each row: strip rows for a selected list; favourites rows for a
    // selected id or one inside a selected section; path rows from the first selected one
    // down, with every user-list row then; else user-list rows of selected ids.
    ChartMarks MarkSelection(const ChartRowIds& rows);

private:
    struct SubtreeWalk;

    int SectionSubtreeRights(int32_t section, SubtreeWalk& walk, int level);
    // What the viewer's row of the matrix says without a user's level: the rights every level
    // gives (-1 when the levels differ), and whether no level is hidden from him.
    int RightsOfEveryLevel();
    bool SeesEveryLevel();
    const uint8_t* ViewerRow();
    // The rights over a user the host lists in a section, and whether he may be seen.
    int ListedUserRights(int32_t user);
    bool SeesListedUser(int32_t user);
    int HeightBelow(int32_t section, std::unordered_set<int32_t>& passed, int level);
    int ViewerLevelNow();
    const std::unordered_set<int32_t>& Served();
    const std::unordered_set<int32_t>& Secretaries();
    // Takes the ids out of the selection where they stand at places from to to - 1.
    void RemoveIf(const std::unordered_set<int32_t>& ids, int from, int to);
    int32_t ReadableSection(int32_t section);

    OrgTreeModel tree_;
    int32_t viewer_;
    DataServiceLink* data_;
    FavouriteLists favourites_;
    int viewerLevel_ = OrgQueryProxy::kHighestLevel;
    uint8_t matrix_[OrgQueryProxy::kMatrixSize] = {};
    int editFlag_ = 0;
    int wholeLists_[3] = {};

    SelectionList selection_;

    // What an open RightsScope keeps; loaded on first use.
    int scopes_ = 0;
    int scopedLevel_ = 0;
    bool levelKept_ = false;
    bool servedKept_ = false;
    bool secretariesKept_ = false;
    std::unordered_set<int32_t> served_;
    std::unordered_set<int32_t> secretaries_;
    std::unordered_map<int32_t, int> rightsKept_;
};
