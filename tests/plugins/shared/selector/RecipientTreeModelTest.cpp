// The recipient selector's model over the host's real organisation dispatcher on the
// organisation of RecipientOrganisation.h (and a hand table where the organisation must be
// damaged): the rules by which clicks pick recipients, with the marks they leave; the path and
// list order; the panes' layout and scroll bars; the walks that must end on a looping parent
// chain.
#include "plugins/shared/selector/RecipientTreeModel.h"

#include "plugins/shared/orgselect/CommandItem.h"
#include "RecipientOrganisation.h"
#include "plugins/shared/orgselect/FakeOrganisation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ids = std::vector<int32_t>;

// Any nonzero mark becomes '1' and a zero '0', one character per row in row order, so {1, 0, 1}
// reads "101" and a pane without rows gives an empty string.
std::string Marks(const std::vector<char>& marks)
{
    std::string text;
    for (char mark : marks) text += mark ? '1' : '0';
    return text;
}

class RecipientModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The organisation goes into files_ before Init, because data_ is built over that same set
        // of files. A failed ASSERT in SetUp also keeps gtest from running the test body on a
        // model without data.
        PutRecipientOrganisation(files_);
        ASSERT_EQ(1, data_.Init("data", 1));
        model_.SetFavourites(RecipientFavourites());
    }

    // The view the marks are read in: the three lists open, the organisation at 100.
    void ShowListsAndSales()
    {
        // The path and the rows of a half are set by separate calls, so each half needs both.
        model_.SetFavouritesPath(30);
        model_.FillFavouritesList(30);
        model_.BuildSectionPath(100);
        model_.FillOrgList(100);
    }

    // "lists|path|organisation" for the rows of that view.
    std::string ShownMarks()
    {
        // MarkRows judges the rows it is handed, so the panes must have been filled by
        // ShowListsAndSales before. The favourites path is handed over too, but its marks are left
        // out of the string.
        RecipientRows rows;
        rows.favouritesPath = model_.FavouritesPath();
        rows.favouritesList = model_.FavouritesRows();
        rows.sectionPath = model_.Path();
        rows.orgList = model_.Entries();
        const RecipientMarks marks = model_.MarkRows(rows);
        return Marks(marks.favouritesList) + "|" + Marks(marks.sectionPath) + "|" +
               Marks(marks.orgList);
    }

    void Start(const Ids& selection, const Ids& marked)
    {
        // The cases of a table share one model, so the picks of the last case are emptied first;
        // its list marks go with them, as nothing covers those lists any more.
        model_.ApplySelection(0, nullptr);
        for (int32_t list : marked) model_.SelectList(list);
        // The exact picks go in last because ApplySelection replaces the whole selection, whatever
        // marking the lists did to it. It keeps the order of the case, which matters since the
        // expected vectors are compared element by element.
        model_.ApplySelection(static_cast<int>(selection.size()), selection.data());
        // Marks survive only where the selection covers them: the cases start from such.
        ASSERT_EQ(marked, model_.MarkedLists());
    }

    // Each member is built over the one declared before it. C++ constructs members in this order
    // and destroys them in reverse, so the order must stay: otherwise a constructor would be given
    // an object that does not exist yet.
    OrgMemoryFiles files_;
    OrgData data_{files_};
    DispatchingSender sender_{data_};
    RecipientTreeModel model_{sender_};
};

// Each case: the picks and marked lists before, a click (command, the row's id, its mark
// before), the picks and marked lists after, and the marks of the lists, the organisation path
// [10, 100] and the list of 100 [10002, 10003, 10001, 110, 120] after it.
TEST_F(RecipientModel, ClicksPickByTheRulesAndMarkWhatTheyCover)
{
    const int org = kUserRowCommand;
    const int fav = kFavouritesRowCommand;
    const struct {
        const char* rule;
        // May hold a pick that another one already covers: in {10, 10041} the root 10 lies above
        // 10041, and ApplySelection still keeps both.
        Ids before;
        Ids markedBefore;
        int command;
        int32_t id;
        // Tells Click whether to pick (0) or to drop (1). A row can be marked without being picked
        // itself: with 100 picked, user 10002 below it has mark 1, and dropping him splits 100
        // into its other members.
        int wasMarked;
        // The order is part of the rule. A new pick goes to the end after the picks below it are
        // taken out: {10002, 10011, 10041} plus section 100 gives {10041, 100}. A split lists the
        // deepest level first: dropping 10011 out of 100 gives 10012 from section 110, then 10001,
        // 10002, 10003 and 120.
        Ids after;
        // A list stays marked while the picks cover its members that the organisation knows.
        // Dropping 10002 leaves list 32 marked, as 10011 and 10021 are still picked; dropping
        // 10011 out of 110 unmarks list 33.
        Ids markedAfter;
        // Marks show cover, not only picks. With 100 picked the path reads "01", since 10 lies
        // above the pick, and all five rows below read '1'. A section with only some of its
        // members picked stays '0': after 10011 is dropped, 10012 alone does not mark 110.
        const char* marks;
    } cases[] = {
        {"1 a user", {}, {}, org, 10002, 0, {10002}, {}, "000|00|10000"},
        {"1 a section drops its picks below",
         {10002, 10011, 10041},
         {},
         org,
         100,
         0,
         {10041, 100},
         {},
         "000|01|11111"},
        {"1 the root row empties first",
         {100, 10041},
         {},
         kSectionRowCommand,
         10,
         0,
         {10},
         {},
         "000|11|11111"},
        {"1 an id the organisation lost", {}, {}, fav, 55555, 0, {}, {}, "000|00|00000"},
        {"2 a section with its picks below",
         {10002, 110, 10011},
         {},
         kSectionRowCommand,
         110,
         1,
         {10002},
         {},
         "000|00|10000"},
        {"3 a user of a picked section",
         {100},
         {},
         org,
         10002,
         1,
         {10001, 10003, 110, 120},
         {},
         "000|00|01111"},
        {"3 two levels below",
         {100},
         {},
         org,
         10011,
         1,
         {10012, 10001, 10002, 10003, 120},
         {},
         "000|00|11101"},
        {"4 the root drops all",
         {10, 10041},
         {31},
         kSectionRowCommand,
         10,
         1,
         {},
         {},
         "000|00|00000"},
        {"4 a member of a marked list",
         {100},
         {31},
         org,
         10001,
         1,
         {10002, 10003, 110, 120},
         {},
         "000|00|11011"},
        {"4 a list no longer covered",
         {110, 10041},
         {33},
         org,
         10011,
         1,
         {10041, 10012},
         {},
         "000|00|00000"},
        {"4 a list still covered stays",
         {10011, 10021, 10002},
         {32},
         org,
         10002,
         1,
         {10011, 10021},
         {32},
         "010|00|00000"},
        {"5 a member in the favourites",
         {100},
         {31},
         fav,
         10001,
         1,
         {10002, 10003, 110, 120},
         {},
         "000|00|11011"},
        {"6 a list with a section and its user",
         {10002},
         {},
         fav,
         31,
         0,
         {100},
         {31},
         "100|01|11111"},
        {"6 members the organisation lost",
         {},
         {},
         fav,
         32,
         0,
         {10011, 10021},
         {32},
         "010|00|00000"},
        {"7 a list", {110, 10041, 10002}, {33}, fav, 33, 1, {10002}, {}, "000|00|10000"},
        {"7 a list sharing a member",
         {110, 10041, 10021},
         {33, 32},
         fav,
         33,
         1,
         {10021},
         {},
         "000|00|00000"},
        {"8 the favourites root", {10002}, {}, fav, 30, 0, {10002}, {}, "000|00|10000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        Start(c.before, c.markedBefore);
        // Click works from the command, the id and the mark alone. In the first case no pane has
        // been filled yet.
        model_.Click(c.command, c.id, c.wasMarked);
        EXPECT_EQ(c.after, model_.Selection());
        EXPECT_EQ(c.markedAfter, model_.MarkedLists());
        // Opening the view after the click gives every case the same 3, 2 and 5 rows, whatever the
        // click did to the panes.
        ShowListsAndSales();
        EXPECT_EQ(c.marks, ShownMarks());
    }
}

TEST_F(RecipientModel, AnOpenListMarksItsPathRowAndTheMembersTheSelectionCovers)
{
    // List 31 holds section 100 and user 10001, who lies below 100. The pick is therefore 100
    // alone, yet both member rows are marked, because 100 covers them.
    model_.Click(kFavouritesRowCommand, 31, 0);
    model_.Click(kUserArrowCommand, 31, 0);
    EXPECT_EQ(Ids({30, 31}), model_.FavouritesPath());
    EXPECT_EQ(Ids({100, 10001}), model_.FavouritesRows());
    // This copy of the rows is used again after the next click, so a difference between the two
    // results comes from the selection and not from rebuilt panes.
    RecipientRows rows;
    rows.favouritesPath = model_.FavouritesPath();
    rows.favouritesList = model_.FavouritesRows();
    RecipientMarks marks = model_.MarkRows(rows);
    EXPECT_EQ("01", Marks(marks.favouritesPath));
    EXPECT_EQ("11", Marks(marks.favouritesList));
    // Starts at -1, so that the 0 expected below proves IsMarked wrote the position.
    int index = -1;
    EXPECT_EQ(1, model_.IsMarked(31, &index));
    EXPECT_EQ(0, index);
    EXPECT_EQ(1, model_.IsMarked(100, &index));

    // Dropping 10001 splits 100 into its other members. Now neither 100 nor 10001 is covered, so
    // both rows lose their marks and list 31 loses its own with them.
    model_.Click(kFavouritesRowCommand, 10001, 1);
    marks = model_.MarkRows(rows);
    EXPECT_EQ("00", Marks(marks.favouritesPath));
    EXPECT_EQ("00", Marks(marks.favouritesList));
    // The position is optional: a caller who only wants the answer passes null.
    EXPECT_EQ(0, model_.IsMarked(31, nullptr));
}

TEST_F(RecipientModel, ArrowsAndTheRootRowOpenListsAndSectionsWithoutPicking)
{
    // The steps run on one model in this order, and each expects the state the earlier ones left.
    // Moving or removing a step changes what the later ones must show.
    const struct {
        int command;
        // The sign tells the state of the favourites root: -30 is the closed root and a click on
        // it opens the lists, 30 is the open one and a click closes it and empties the rows. For
        // the arrows the id decides which half is rebuilt: 32 the favourites, 110 the
        // organisation.
        int32_t id;
        // A set of flags joined with |, telling the caller which half to rebuild and whether marks
        // must be drawn again. The unknown command 77 gives 0 and changes nothing.
        int effect;
        Ids favouritesPath;
        // An open list shows its stored members, also those the organisation lost: list 32 has a
        // row for 99999, although picking the list leaves that id out.
        Ids favouritesRows;
        Ids sectionPath;
    } steps[] = {
        {kFavouritesPathRowCommand,
         -30,
         kRecipientFavouritesRebuilt | kRecipientMarksChanged,
         {30},
         {31, 32, 33},
         {10}},
        {kUserArrowCommand,
         32,
         kRecipientFavouritesRebuilt | kRecipientMarksChanged,
         {30, 32},
         {10011, 10021, 99999},
         {10}},
        {kSectionArrowCommand,
         32,
         kRecipientFavouritesRebuilt | kRecipientMarksChanged,
         {30},
         {31, 32, 33},
         {10}},
        {kUserArrowCommand,
         110,
         kRecipientOrganisationRebuilt | kRecipientMarksChanged,
         {30},
         {31, 32, 33},
         {10, 100, 110}},
        {kSectionArrowCommand,
         10,
         kRecipientOrganisationRebuilt | kRecipientMarksChanged,
         {30},
         {31, 32, 33},
         {10}},
        {kFavouritesPathRowCommand,
         30,
         kRecipientFavouritesRebuilt | kRecipientMarksChanged,
         {-30},
         {},
         {10}},
        {77, 10002, 0, {-30}, {}, {10}},
    };
    // Gives the organisation path a known start of {10}, so the favourites steps can show that
    // they leave it alone.
    model_.BuildSectionPath(10);
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.command << " on " << s.id);
        EXPECT_EQ(s.effect, model_.Click(s.command, s.id, 0));
        EXPECT_EQ(s.favouritesPath, model_.FavouritesPath());
        EXPECT_EQ(s.favouritesRows, model_.FavouritesRows());
        EXPECT_EQ(s.sectionPath, model_.Path());
        EXPECT_TRUE(model_.Selection().empty());
    }
}

TEST_F(RecipientModel, OrganisationRowsPickOnlyInTheAdditiveModeButAlwaysNotify)
{
    EXPECT_EQ(kRecipientMarksChanged | kRecipientNotifyOwner,
              model_.Click(kUserRowCommand, 10002, 0));
    // From here a click on an organisation row returns the notify flag alone: 10003 is not added
    // and the marked 10002 is not dropped.
    model_.SetSelectionMode(-1);
    EXPECT_EQ(kRecipientNotifyOwner, model_.Click(kUserRowCommand, 10003, 0));
    EXPECT_EQ(kRecipientNotifyOwner, model_.Click(kUserRowCommand, 10002, 1));
    EXPECT_EQ(Ids({10002}), model_.Selection());
    // Favourites rows pick in any mode.
    EXPECT_EQ(kRecipientMarksChanged | kRecipientNotifyOwner,
              model_.Click(kFavouritesRowCommand, 10021, 0));
    EXPECT_EQ(Ids({10002, 10021}), model_.Selection());
}

TEST_F(RecipientModel, TheOwnersSelectionKeepsKnownIdsOnceAndUnmarksWhatItNoLongerCovers)
{
    model_.Click(kFavouritesRowCommand, 32, 0);
    // 55555 is unknown and the second 10021 a repeat, so both go; the others keep the order of
    // their first appearance. 10011 stays although 100 covers it, as the owner's list is not
    // reduced.
    const int32_t ids[] = {10021, 55555, 10021, 100, 10011};
    model_.ApplySelection(5, ids);
    EXPECT_EQ(Ids({10021, 100, 10011}), model_.Selection());
    EXPECT_EQ(Ids({32}), model_.MarkedLists());
    // Only the first id, 10021, is applied now. List 32 also needs 10011, which neither a pick nor
    // a section above it covers any more, so its mark goes.
    model_.ApplySelection(1, ids);
    EXPECT_TRUE(model_.MarkedLists().empty());
    model_.ApplySelection(0, nullptr);
    EXPECT_TRUE(model_.Selection().empty());
}

TEST_F(RecipientModel, PathsRunFromTheRootAndListsByDisplayOrder)
{
    const struct {
        int32_t section;
        Ids path;
        Ids entries;
    } cases[] = {
        {10, {10}, {200, 100}},
        {100, {10, 100}, {10002, 10003, 10001, 110, 120}},
        {110, {10, 100, 110}, {10011, 10012}},  // equal orders keep the host's order
        {210, {10, 200, 210}, {10041, 10042}},
        {4242, {4242}, {}},
    };
    for (const auto& c : cases) {
        // The path climbs from the section to the root and is kept root first. An id without a
        // parent, such as the unknown 4242, is a path of its own and has no entries.
        model_.BuildSectionPath(c.section);
        model_.FillOrgList(c.section);
        EXPECT_EQ(c.path, model_.Path()) << c.section;
        EXPECT_EQ(c.entries, model_.Entries()) << c.section;
    }
}

// The three lists open and the organisation at 100 (path of 2, 5 entries) in a pane 200 wide:
// each pane's place, and the scroll bars with the rows they leave room for.
TEST_F(RecipientModel, PanesStackAndScrollWhereTheirRowsDoNotFit)
{
    ShowListsAndSales();
    // A row is 20 high. The favourites path takes 0 to 20, the three lists 20 to 80 and the
    // section path 80 to 120, which leaves the organisation list the height minus 120. A pane
    // without room keeps its place and gets height 0.
    const struct {
        int height;
        RecipientPane favouritesList;
        RecipientPane sectionPath;
        // Its last figure is the whole rows of the full height, not of the pane: 400 gives 20 and
        // 70 gives 3.
        RecipientPane orgList;
        int favouritesOverflow;
        // A list that exactly fills its room already counts as overflowing: at 220 the five
        // entries need 100 and have 100, and the flag is 1.
        int orgOverflow;
        int favouritesPage;
        // Whole rows between the top of the list and the bottom edge, never below 0: (200 - 120) /
        // 20 is 4, and at 70 the list starts below the edge.
        int orgPage;
    } cases[] = {
        {400, {0, 20, 200, 60, 3}, {0, 80, 200, 40, 2}, {0, 120, 200, 100, 20}, 0, 0, 19, 14},
        {220, {0, 20, 200, 60, 3}, {0, 80, 200, 40, 2}, {0, 120, 200, 100, 11}, 0, 1, 10, 5},
        {200, {0, 20, 200, 60, 3}, {0, 80, 200, 40, 2}, {0, 120, 200, 80, 10}, 0, 1, 9, 4},
        {70, {0, 20, 200, 40, 3}, {0, 80, 200, 0, 2}, {0, 120, 200, 0, 3}, 1, 1, 2, 0},
        {20, {0, 20, 200, 0, 1}, {0, 80, 200, 0, 2}, {0, 120, 200, 0, 1}, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        const RecipientLayout layout = model_.LayoutPanes(200, c.height);
        const auto same = [](const RecipientPane& a, const RecipientPane& b) {
            return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
                   a.rows == b.rows;
        };
        EXPECT_TRUE(same(RecipientPane{0, 0, 200, 20, 1}, layout.favouritesPath));
        EXPECT_TRUE(same(c.favouritesList, layout.favouritesList));
        EXPECT_TRUE(same(c.sectionPath, layout.sectionPath));
        EXPECT_TRUE(same(c.orgList, layout.orgList));
        EXPECT_EQ(c.favouritesOverflow, layout.favouritesOverflow);
        EXPECT_EQ(c.orgOverflow, layout.orgOverflow);
        EXPECT_EQ(c.favouritesPage, model_.FavouritesScroll(layout, c.height, 0).page);
        // The maximum is the last row's index, so it follows the count and not the height: 2 for
        // three lists, 4 for five entries.
        EXPECT_EQ(2, model_.FavouritesScroll(layout, c.height, 0).maximum);
        EXPECT_EQ(c.orgPage, model_.OrgScroll(layout, c.height, 0).page);
        EXPECT_EQ(4, model_.OrgScroll(layout, c.height, 0).maximum);
    }
}

TEST_F(RecipientModel, RowsNarrowForTheScrollBarAndOnlyListsOpenInTheFavourites)
{
    ShowListsAndSales();
    // 200 high: the organisation list has room for 4 of its 5 entries.
    RecipientLayout layout = model_.LayoutPanes(200, 200);
    // Position 1 skips 10002, so the four rows are 10003, 10001, 110 and 120. The scroll bar takes
    // 16 of the width and an arrow another 16: 184 for a user, 168 for a section.
    UserPanePlacement list = model_.OrgListRows(model_.OrgScroll(layout, 200, 1), 200, 200, layout);
    ASSERT_EQ(1, list.shown);
    EXPECT_EQ(1, list.scrollShown);
    EXPECT_EQ(80, list.scrollHeight);
    ASSERT_EQ(4u, list.rows.size());
    EXPECT_EQ(10003, list.rows[0].id);
    EXPECT_EQ(184, list.rows[0].buttonWidth);  // a user: no arrow
    EXPECT_EQ(110, list.rows[2].id);
    EXPECT_EQ(1, list.rows[2].arrowShown);
    EXPECT_EQ(168, list.rows[2].buttonWidth);
    EXPECT_STREQ("東京課", list.rows[2].name);

    std::vector<RowPlacement> path = model_.FavouritesPathRows(200);
    ASSERT_EQ(1u, path.size());
    EXPECT_EQ(200, path[0].buttonWidth);
    EXPECT_EQ(0, path[0].arrowShown);
    UserPanePlacement path2 = model_.SectionPathRows(200, 200, layout);
    ASSERT_EQ(2u, path2.rows.size());
    // The last row of the path is the open section itself: it has no arrow and keeps the full
    // width, while the row above gives 16 to its arrow.
    EXPECT_EQ(184, path2.rows[0].buttonWidth);
    EXPECT_EQ(200, path2.rows[1].buttonWidth);
    EXPECT_EQ(1, path2.rows[1].current);

    // 70 high: the lists scroll; a list row keeps its arrow, 32 narrower.
    layout = model_.LayoutPanes(200, 70);
    list = model_.FavouritesListRows(model_.FavouritesScroll(layout, 70, 0), 200, 70, layout);
    ASSERT_EQ(2u, list.rows.size());
    EXPECT_EQ(168, list.rows[0].buttonWidth);
    EXPECT_EQ(168, list.rows[0].arrowX);
    EXPECT_EQ(0, model_.OrgListRows(model_.OrgScroll(layout, 70, 0), 200, 70, layout).shown);

    // An open list: its members open nothing, sections included.
    model_.Click(kUserArrowCommand, 31, 0);
    // The panes stack by their number of rows, and list 31 has two members where three lists
    // stood, so the layout has to be made again after the click.
    layout = model_.LayoutPanes(200, 400);
    path = model_.FavouritesPathRows(200);
    ASSERT_EQ(2u, path.size());
    EXPECT_EQ(184, path[1].buttonWidth);
    EXPECT_EQ(1, path[1].arrowShown);
    list = model_.FavouritesListRows(model_.FavouritesScroll(layout, 400, 0), 200, 400, layout);
    ASSERT_EQ(2u, list.rows.size());
    EXPECT_EQ(100, list.rows[0].id);
    EXPECT_EQ(1, list.rows[0].section);
    EXPECT_EQ(0, list.rows[0].arrowShown);
    EXPECT_EQ(200, list.rows[0].buttonWidth);
    EXPECT_STREQ("営業部", list.rows[0].name);
}

TEST(SelectorScrollArithmetic, TheLastPageStaysFullAfterASizeChange)
{
    const struct {
        int count;
        int position;
        int paneHeight;
        int page;
        int kept;
    } cases[] = {{5, 3, 60, 3, 2}, {5, 1, 60, 3, 1}, {2, 1, 100, 5, 0}, {0, 0, 0, 0, 0}};
    // The page is the pane height over 20, and the last position that fills it is count minus
    // page, at least 0. For 5 rows and a page of 3, position 3 goes back to 2. An empty list has
    // maximum -1.
    for (const auto& c : cases) {
        ScrollState state;
        state.position = c.position;
        const ScrollState kept = KeepLastPageFull(state, c.count, c.paneHeight, 20);
        EXPECT_EQ(c.page, kept.page) << c.count << " at " << c.position;
        EXPECT_EQ(c.kept, kept.position) << c.count << " at " << c.position;
        EXPECT_EQ(c.count - 1, kept.maximum);
    }
}

// A damaged organisation: 500 and 501 are each other's parent. Every upward walk ends.
TEST(RecipientWalks, EndOnALoopingParentChain)
{
    TableSender org;
    org.parents = {{10001, 500}, {500, 501}, {501, 500}, {10002, 501}};
    org.users = {{500, {10001}}, {501, {10002}}};
    org.sections = {{501, {500}}, {500, {501}}};
    RecipientTreeModel model(org);
    const int32_t picked[] = {501};
    model.ApplySelection(1, picked);
    // The way up from 10001 is 500, then 501, so the pick is found before the loop closes.
    EXPECT_EQ(1, model.HasSelectedAncestor(10001));
    model.BuildSectionPath(10001);
    // The climb goes 10001, 500, 501 and ends where 500 would come a second time, so each id
    // stands in the path once.
    EXPECT_EQ(Ids({501, 500, 10001}), model.Path());
    // The picked 501 gives way to what lies below it but the way down to 10001.
    model.Click(kUserRowCommand, 10001, 1);
    EXPECT_EQ(Ids({10002}), model.Selection());
    // Nothing on the loop is picked now, so no find can end the walk early; it has to notice the
    // repeat by itself.
    EXPECT_EQ(0, model.HasSelectedAncestor(10001));
}

// The host fills a name field of 32 bytes; a name cut there at a lead byte loses that byte.
TEST(RecipientNames, RowsShowWholeCharactersOnly)
{
    TableSender org;
    std::string longName;
    for (int i = 0; i < 16; ++i) longName += "\x95\x94";  // 32 bytes, no room for the NUL
    org.names = {{300, longName}, {301, "\x95\x94\x95\x94"}};
    org.parents = {{300, 10}, {301, 300}};
    RecipientTreeModel model(org);
    model.BuildSectionPath(301);
    const std::vector<RowPlacement> rows = model.LayoutSectionRows(200);
    ASSERT_EQ(3u, rows.size());
    // The field holds 31 bytes and the NUL, which leaves 15 characters and half of the sixteenth.
    // Without that half 30 bytes remain. The path is 10, 300, 301, so row 1 has the long name.
    EXPECT_EQ(longName.substr(0, 30), std::string(rows[1].name));
    EXPECT_STREQ("\x95\x94\x95\x94", rows[2].name);
}

}  // namespace
