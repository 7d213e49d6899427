#pragma once
// The model of the messages plug-in's recipient selector: the organisation tree of
// OrgTreeModel in the recipient form (the path, the shown section's entries and the selection
// in picking order), with the user's favourites above it: the root row "いつもの" (30 open,
// -30 closed), its three lists (31 to 33) and an open list's members. A click picks or drops
// recipients by fixed rules: a picked section stands for everything below it, a picked list
// for its members; the marks say which rows the picks cover. The four panes' places and rows
// are laid out here too; the selector window only applies them.
//
// Every organisation fact is asked through the sender, so the model runs natively against an
// organisation in memory. Only ids the organisation knows are ever picked, and a favourites
// list stays marked only while each of its members the organisation knows is covered (picked
// itself, or below a picked section), so a marked list always agrees with its members' marks.

#include <cstdint>
#include <vector>

#include "plugins/shared/orgselect/OrgTreeModel.h"
#include "plugins/shared/favourites/FavouriteLists.h"

class OrgCommandSender;

// What a click asks of the selector window besides the model's own change.
enum RecipientEffect {
    kRecipientMarksChanged = 1,         // mark the rows again and repaint the panes
    kRecipientFavouritesRebuilt = 2,    // lay all panes out again, both lists from the top
    kRecipientOrganisationRebuilt = 4,  // lay the organisation panes out, the list from the top
    kRecipientNotifyOwner = 8,          // tell the owner of the pick (UM_SELECTION_CHANGED)
};

// A pane's place in the selector's client area and the rows it must have.
struct RecipientPane {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int rows = 0;
};

// The four panes stacked from the top. The y positions count every row of the panes above,
// so panes below an overflowing list lie past the bottom.
struct RecipientLayout {
    RecipientPane favouritesPath;
    RecipientPane favouritesList;
    RecipientPane sectionPath;
    RecipientPane orgList;
    int favouritesOverflow = 0;  // the favourites list does not fit: its scroll bar rules
    int orgOverflow = 0;         // the organisation list does not fit
};

// The ids bound to the rows each pane has, in row order, and the marks computed for them.
struct RecipientRows {
    std::vector<int32_t> favouritesPath;
    std::vector<int32_t> favouritesList;
    std::vector<int32_t> sectionPath;
    std::vector<int32_t> orgList;
};
struct RecipientMarks {
    std::vector<char> favouritesPath;
    std::vector<char> favouritesList;
    std::vector<char> sectionPath;
    std::vector<char> orgList;
};

class RecipientTreeModel : public OrgTreeModel {
public:
    static const int32_t kRootOpen = ORG_FAVOURITES_ROOT;
    static const int32_t kRootClosed = -ORG_FAVOURITES_ROOT;
    static const int kSelectAdditive = 2;

    explicit RecipientTreeModel(OrgCommandSender& sender);

    // The lists read at the selector's opening; the marks of lists no longer there go.
    void SetFavourites(FavouriteLists lists);
    const FavouriteLists& Favourites() const { return favourites_; }

    // x = 31 to 33: [30, x]; 30: [30]; -30: [-30].
    void SetFavouritesPath(int32_t x);
    // x = 30: the three lists; 31 to 33: that list's members; -30: none.
    void FillFavouritesList(int32_t x);
    const std::vector<int32_t>& FavouritesPath() const { return favouritesPath_; }
    const std::vector<int32_t>& FavouritesRows() const { return favouritesRows_; }
    const std::vector<int32_t>& MarkedLists() const { return markedLists_; }

    // Organisation rows change the selection only in mode 2 (additive); favourites rows always.
    void SetSelectionMode(int mode) { selectionMode_ = mode; }
    int SelectionMode() const { return selectionMode_; }

    // The owner's selection (UM_SELECT_ENTRIES): the ids the organisation knows, each once, in
    // the given order; lists no longer covered lose their marks.
    void ApplySelection(int count, const int32_t* ids);

    // The rules, by the clicked row's id.
    // 1. Picks e; from an organisation row the root empties the selection first, else a
    //    section first drops what was picked below it; lists the selection no longer covers
    //    lose their marks.
    void SelectEntry(int32_t e, bool organisationRow);
    // 2. Drops e and everything picked below it.
    void Deselect(int32_t e);
    // 3. When a section above e is picked (the first such in picking order), it gives way to
    //    everything below it but e: its other users and child sections, level by level.
    void SplitAncestorSelection(int32_t e);
    // 4. An organisation row's pick dropped; the root drops everything.
    void DeselectOrgRow(int32_t e);
    // 5. A favourites member's pick dropped; the lists holding it lose their marks.
    void DeselectListMember(int32_t e);
    // 6. A list picked: marked, and each member not below another member of it picked.
    void SelectList(int32_t g);
    // 7. A list dropped: its mark and every member's pick.
    void DeselectList(int32_t g);

    // A list id is marked when it is in the marked lists, any other id when it is selected;
    // the index of the first match when asked for.
    int IsMarked(int32_t id, int* index) const;
    // 1 when a section above id (its parent, and so on up to the root) is selected.
    int HasSelectedAncestor(int32_t id);

    // A click on a button: its command, its item's id and its mark before the click (1: the
    // click drops the pick). The favourites root row never picks anything; arrows open a list
    // or a section. Returns RecipientEffect bits.
    int Click(int command, int32_t id, int selectedBefore);

    // The marks of the rows the panes have.
    RecipientMarks MarkRows(const RecipientRows& rows);

    // Where the four panes go in a client area.
    RecipientLayout LayoutPanes(int width, int height) const;
    // Each list's scroll bar at a position: the page is the room below the panes above it.
    ScrollState FavouritesScroll(const RecipientLayout& layout, int clientHeight,
                                 int position) const;
    ScrollState OrgScroll(const RecipientLayout& layout, int clientHeight, int position) const;
    // The rows of each pane. Favourites rows carry no name: the window names them from its
    // strings (FavouritesName).
    std::vector<RowPlacement> FavouritesPathRows(int width) const;
    UserPanePlacement FavouritesListRows(const ScrollState& scroll, int width, int height,
                                         const RecipientLayout& layout);
    UserPanePlacement SectionPathRows(int width, int height, const RecipientLayout& layout);
    UserPanePlacement OrgListRows(const ScrollState& scroll, int width, int height,
                                  const RecipientLayout& layout);

protected:
    // A name cut at a character boundary, never keeping a lead byte without its trail.
    RefString EntryName(int32_t id, int isSection) override;

private:
    // Rule 1 without the marks: true when picks were dropped on the way.
    bool Pick(int32_t e, bool organisationRow);
    bool IsKnown(int32_t id);
    bool IsCovered(int32_t id);
    void UnmarkListsHolding(int32_t id);
    // Drops the mark of every list with a member the organisation knows that is not covered.
    void DropUncoveredLists();
    std::vector<int32_t> SubtreeOf(int32_t section);
    void AppendChildrenBut(int32_t section, int32_t except);

    FavouriteLists favourites_;
    std::vector<int32_t> favouritesPath_{kRootClosed};
    std::vector<int32_t> favouritesRows_;
    std::vector<int32_t> markedLists_;
    int selectionMode_ = kSelectAdditive;
};
