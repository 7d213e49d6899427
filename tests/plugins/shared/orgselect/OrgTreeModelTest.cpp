/*
 * Checks the organisation queries and the selector's tree model over three kinds of host: the real
 * dispatcher on a fixture, hand tables with loops and gaps, and one that never answers. The model
 * works in steps: BuildSectionPath sets the path rows, FillOrgList loads the entries of a section,
 * ResetScroll turns the number of entries and the heights into a scroll state, and LayoutUserRows
 * places the rows from that state. The selection lives in the same model, and ComputeMarks reads
 * it together with the path and the entries. Expected pixels rest on rows 20 high and on arrows
 * and scroll bars 16 wide.
 */
#include "FakeOrganisation.h"
#include "host/data/OrgFixture.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "plugins/shared/orgselect/OrgTreeModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ids = std::vector<int32_t>;

class DispatchedOrganisation : public ::testing::Test {
protected:
    void SetUp() override
    {
        PutOrganisation(files_);
        // A fatal failure here keeps the test body from running, so no query meets an OrgData that
        // did not load.
        ASSERT_EQ(1, data_.Init("data", 1));
    }
    OrgMemoryFiles files_;
    OrgData data_{files_};
    DispatchingSender sender_{data_};
};

// The host always writes a full 32-byte name field: a shorter buffer would overflow.
TEST_F(DispatchedOrganisation, ProxyAnswersFromTheDispatcher)
{
    OrgQueryProxy proxy(sender_);
    EXPECT_STREQ("開発部", proxy.GetName(101, 1));
    EXPECT_STREQ("佐藤花子", proxy.GetName(10001, 0));
    // A deleted section, an unknown section and an unknown user all read as an empty string, never
    // as null, so the text alone cannot tell them apart.
    EXPECT_STREQ("", proxy.GetName(ORG_DELETED_SECTION, 1));
    EXPECT_STREQ("", proxy.GetName(4242, 1));
    EXPECT_STREQ("", proxy.GetName(54321, 0));

    int count = -1;
    EXPECT_EQ(1, proxy.GetSectionUserCount(100, &count));
    EXPECT_EQ(3, count);
    // The buffer is sized from the count asked just before, because GetSectionUsers is given no
    // length.
    Ids users(3);
    EXPECT_EQ(1, proxy.GetSectionUsers(100, users.data()));
    EXPECT_EQ(Ids({10000, 10001, 10002}), users);
    EXPECT_EQ(0, proxy.GetSectionUsers(100, nullptr));
    // Section 101 has no users of its own, so the answer is 0 with a count of 0; the subtree query
    // below finds the two in its sections 102 and 103.
    EXPECT_EQ(0, proxy.GetSectionUserCount(101, &count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(1, proxy.GetSubtreeUserCount(101, &count));
    EXPECT_EQ(2, count);

    int32_t parent = 0;
    EXPECT_EQ(1, proxy.GetParent(103, &parent));
    EXPECT_EQ(101, parent);
    EXPECT_EQ(0, proxy.GetParent(777, &parent));
    // The 101 from the query before must not survive a failed one.
    EXPECT_EQ(-1, parent);
    EXPECT_EQ(1, proxy.IsSection(ORG_ROOT_SECTION));
    EXPECT_EQ(0, proxy.IsSection(10003));

    SectionInfo section{};
    // The record carries the question too: its id must be set before the call, and the answer
    // fills the same record.
    section.sectionId = 101;
    EXPECT_EQ(1, proxy.GetSectionInfo(&section));
    EXPECT_EQ(11u, section.displayOrder);
    section.sectionId = 4242;
    EXPECT_EQ(0, proxy.GetSectionInfo(&section));
    UserInfo user{};
    user.userId = 10002;
    EXPECT_EQ(1, proxy.GetUserInfo(&user));
    EXPECT_EQ(12u, user.displayOrder);
    user.userId = 54321;
    EXPECT_EQ(0, proxy.GetUserInfo(&user));
}

// A window that does not answer writes nothing into the block.
class SilentSender : public OrgCommandSender {
public:
    intptr_t Send(int, OrgCommandBlock*) override { return 0; }
};

TEST(OrgQueryProxy, UnansweredQueriesReadAsNothing)
{
    SilentSender silent;
    OrgQueryProxy proxy(silent);
    EXPECT_STREQ("", proxy.GetName(101, 1));
    // Starts at 7, as the parent does below, to show that the proxy writes its own value for
    // nothing when the host wrote none.
    int count = 7;
    EXPECT_EQ(0, proxy.GetChildSectionCount(101, &count));
    EXPECT_EQ(0, count);
    int32_t parent = 7;
    EXPECT_EQ(0, proxy.GetParent(103, &parent));
    EXPECT_EQ(-1, parent);
    SectionInfo section{};
    EXPECT_EQ(0, proxy.GetSectionInfo(&section));
    UserInfo user{};
    EXPECT_EQ(0, proxy.GetUserInfo(&user));

    OrgTreeModel model(silent);
    model.BuildSectionPath(103);
    // The first parent query fails, which ends the walk with the asked section as the only row.
    EXPECT_EQ(Ids({103}), model.Path());
    model.FillOrgList(103);
    EXPECT_TRUE(model.Entries().empty());
}

TEST_F(DispatchedOrganisation, ModelWalksAndListsTheTree)
{
    OrgTreeModel model(sender_);
    model.BuildSectionPath(ORG_ROOT_SECTION);
    EXPECT_EQ(Ids({10}), model.Path());
    // A second build replaces the path instead of adding to it; the root comes first and the shown
    // section last.
    model.BuildSectionPath(103);
    EXPECT_EQ(Ids({10, 101, 103}), model.Path());

    // The entries do not depend on the path, which still leads to 103 here.
    model.FillOrgList(100);
    EXPECT_EQ(Ids({10000, 10001, 10002}), model.Entries());
    model.FillOrgList(ORG_ROOT_SECTION);
    // Direct members only: the users of 100 are not listed for the root.
    EXPECT_EQ(Ids({100, 101}), model.Entries());
    model.FillOrgList(103);
    EXPECT_EQ(Ids({10004}), model.Entries());
}

// A damaged organisation can chain parents into a cycle; the walk must still end.
TEST(OrgTreeModel, PathWalkStopsAtUnknownParentsAndCycles)
{
    TableSender org;
    // 500 and 501 are each other's parent, 600 is its own, and 700 and 800 have none.
    org.parents = {{300, 200}, {200, 10}, {500, 501}, {501, 500}, {600, 600}, {710, 700}};
    OrgTreeModel model(org);
    const struct {
        int32_t section;
        Ids path;
    } cases[] = {
        {300, {10, 200, 300}}, {710, {700, 710}},  // 700 has no parent: the path starts there
        {800, {800}},          {500, {501, 500}}, {600, {600}},
    };
    for (const auto& c : cases) {
        // The walk climbs from the section and the path reads top down. From 500 it reaches 501,
        // whose parent 500 is already passed, so it stops with {501, 500}; 600 stops at once.
        model.BuildSectionPath(c.section);
        EXPECT_EQ(c.path, model.Path()) << c.section;
    }
}

TEST(OrgTreeModel, EntriesAreUsersThenSectionsEachByOrderKeepingTiesInHostOrder)
{
    TableSender org;
    org.users[200] = {10005, 10001, 10002, 10003, 10004};
    org.sections[200] = {230, 210, 220};
    // By order the users run 10004 (1), 10002 (3), then 10001 and 10003, both 5 and so left as the
    // table has them. Sections 210 and 220 tie at 2 in the same way, and 230 with 9 moves from
    // first to last.
    org.orders = {{10001, 5}, {10002, 3}, {10003, 5}, {10004, 1}, {210, 2}, {220, 2}, {230, 9}};
    OrgTreeModel model(org);
    model.FillOrgList(200);
    // 10005 has no record: it goes after the users that have one.
    EXPECT_EQ(Ids({10004, 10002, 10001, 10003, 10005, 210, 220, 230}), model.Entries());
    // A section the host knows nothing of empties the list: the entries of 200 must not stay.
    model.FillOrgList(999);
    EXPECT_TRUE(model.Entries().empty());
}

TEST(OrgTreeModel, SelectionKeepsOrderAndIndex)
{
    TableSender org;
    OrgTreeModel model(org);
    const int32_t ids[] = {10003, 200, 10001};
    model.SetSelection(3, ids);
    model.AddSelection(10009);
    int index = -1;
    EXPECT_EQ(1, model.IsSelected(10001, &index));
    // The index counts from 0 in the order picked, not by id.
    EXPECT_EQ(2, index);
    EXPECT_EQ(0, model.IsSelected(10002, &index));
    EXPECT_EQ(Ids({10003, 200, 10001, 10009}), model.Selection());
    // A null list empties the selection, whatever the count says.
    model.SetSelection(2, nullptr);
    EXPECT_TRUE(model.Selection().empty());
}

// The section picker's multiple pick over the fixture organisation (101 holds 102 with 10003
// and 103 with 10004), and the ranged removals the organisation chart's picks use.
TEST_F(DispatchedOrganisation, PickerDeselectsSubtreesAndInsideSelectedSections)
{
    // Taking 10003 out of a picked 10 goes down level by level: 10 gives way to 100 beside 101,
    // 101 to 103 beside 102, and 102 held nobody else, which leaves {100, 103}. With both 10 and
    // 101 picked only the nearer 101 is broken up and 10 stays. The replacements go to the end, as
    // 10000 and 10002 do after 10004.
    const struct {
        const char* what;
        Ids selected;
        int32_t id;
        bool inside;
        Ids left;
    } cases[] = {
        {"a subtree", {10000, 102, 10003, 101, 10004, 103}, 101, false, {10000}},
        {"a user alone", {10003, 10004}, 10003, false, {10004}},
        {"one level", {100, 10004}, 10001, true, {10004, 10000, 10002}},
        {"two levels", {10}, 10003, true, {100, 103}},
        {"the nearest section", {10, 101}, 10004, true, {10, 102}},
        {"nothing above", {10000}, 10003, true, {10000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model for each case, so no selection is carried over.
        OrgTreeModel model(sender_, SelectorForm::kSectionPicker);
        model.SetSelection(static_cast<int>(c.selected.size()), c.selected.data());
        if (c.inside) {
            model.DeselectInside(c.id);
        } else {
            model.DeselectSubtree(c.id);
        }
        EXPECT_EQ(c.left, model.Selection());
    }

    SelectionList list;
    for (int32_t id : {1, 2, 3, 2, 4, 2}) list.Append(id);
    // Takes out 2, 3 and 2 at indexes 1 to 3; the last 2, at index 5, matches as well but lies
    // outside the range and stays.
    list.RemoveIfWithin(1, 4, [](int32_t id) { return id == 2 || id == 3; });
    EXPECT_EQ(Ids({1, 4, 2}), list.Ids());
    // The removal closes the gap, so that 2 has moved from index 5 to 2.
    EXPECT_EQ(2, list.IndexOf(2));
    list.Truncate(1);
    EXPECT_EQ(Ids({1}), list.Ids());
    EXPECT_FALSE(list.Contains(2));
    // A negative length empties the list.
    list.Truncate(-1);
    EXPECT_EQ(0, list.Count());
}

// A looping parent chain ends the walk up as a missing parent would.
TEST(OrgTreeModel, DeselectInsideEndsOnALoopingChain)
{
    TableSender org;
    org.parents = {{10001, 500}, {500, 501}, {501, 500}};
    org.users[500] = {10001, 10002};
    OrgTreeModel model(org, SelectorForm::kSectionPicker);
    const int32_t selected[] = {500};
    model.SetSelection(1, selected);
    model.DeselectInside(10001);
    // The picked 500 is replaced by its one other user; the table gives it no child sections that
    // would join him.
    EXPECT_EQ(Ids({10002}), model.Selection());
}

// Section 200 below the root holds three users and two sections: five entries without display
// orders, so they keep the order of the table.
class ModelLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        org_.parents = {{200, 10}, {210, 200}, {10001, 200}, {10002, 200}, {10003, 200}};
        org_.users[200] = {10001, 10002, 10003};
        org_.sections[200] = {210, 220};
        model_.BuildSectionPath(200);
        model_.FillOrgList(200);
    }
    // Must come before model_, which is built from it.
    TableSender org_;
    OrgTreeModel model_{org_};
};

TEST_F(ModelLayout, SectionRowsCarryArrowsExceptTheShownOne)
{
    // A row with an arrow gives 16 of its 200 pixels to it, so the button is 184 wide and the
    // arrow starts at x 184. The shown section has no arrow and keeps all 200.
    const std::vector<RowPlacement> rows = model_.LayoutSectionRows(200);
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(10, rows[0].id);
    EXPECT_EQ(0, rows[0].current);
    EXPECT_EQ(184, rows[0].buttonWidth);
    EXPECT_EQ(1, rows[0].arrowShown);
    EXPECT_EQ(184, rows[0].arrowX);
    EXPECT_EQ(200, rows[1].id);
    EXPECT_EQ(1, rows[1].current);
    EXPECT_EQ(20, rows[1].y);
    EXPECT_EQ(200, rows[1].buttonWidth);
    EXPECT_EQ(0, rows[1].arrowShown);
}

TEST_F(ModelLayout, UserRowsNarrowForTheScrollBarWhenEntriesDoNotFit)
{
    // Client 200 x 100 under a 40-pixel path: three rows fit, five entries.
    const ScrollState scroll = model_.ResetScroll(0, 100, 40);
    // The maximum is the index of the last entry, 5 - 1 = 4, and the page is the rows that fit,
    // (100 - 40) / 20 = 3.
    EXPECT_EQ(4, scroll.maximum);
    EXPECT_EQ(3, scroll.page);
    EXPECT_EQ(60, model_.UserPaneHeight(40, 100));
    UserPanePlacement pane = model_.LayoutUserRows(scroll, 200, 100, 40);
    ASSERT_EQ(1, pane.shown);
    ASSERT_EQ(3u, pane.rows.size());
    EXPECT_EQ(1, pane.scrollShown);
    EXPECT_EQ(184, pane.scrollX);
    EXPECT_EQ(60, pane.scrollHeight);
    // 200 less 16 for the scroll bar.
    EXPECT_EQ(184, pane.rows[0].buttonWidth);  // a user row
    EXPECT_EQ(0, pane.rows[0].arrowShown);

    ScrollState bottom = scroll;
    // The last position that still fills the pane: 5 entries less 3 rows. The rows then show
    // entries 2 to 4.
    bottom.position = 2;
    pane = model_.LayoutUserRows(bottom, 200, 100, 40);
    ASSERT_EQ(3u, pane.rows.size());
    EXPECT_EQ(10003, pane.rows[0].id);
    EXPECT_EQ(210, pane.rows[1].id);
    // Both the scroll bar and the arrow take 16: 200 - 32 = 168.
    EXPECT_EQ(168, pane.rows[1].buttonWidth);  // a section row with its arrow
    EXPECT_EQ(1, pane.rows[1].arrowShown);
    EXPECT_EQ(168, pane.rows[1].arrowX);

    // All fit: full width, no scroll bar.
    pane = model_.LayoutUserRows(model_.ResetScroll(0, 400, 40), 200, 400, 40);
    // 360 pixels under the path hold 18 rows, more than the five entries. Without the bar only a
    // section row is narrowed, by its arrow.
    EXPECT_EQ(0, pane.scrollShown);
    EXPECT_EQ(5u, pane.rows.size());
    EXPECT_EQ(200, pane.rows[0].buttonWidth);
    EXPECT_EQ(184, pane.rows[3].buttonWidth);
    // The path fills the window: the user pane is hidden.
    EXPECT_EQ(0, model_.LayoutUserRows(scroll, 200, 40, 40).shown);
}

TEST_F(ModelLayout, ClampKeepsTheLastEntryAtTheBottom)
{
    ScrollState scroll = model_.ResetScroll(3, 100, 40);
    // The second argument is the height of the pane, not of the window: 60 pixels hold three rows,
    // so position 3 falls back to 5 - 3 = 2. At 200 pixels ten rows fit and only position 0 is
    // left.
    scroll = model_.ClampScroll(scroll, 60);
    EXPECT_EQ(2, scroll.position);
    scroll = model_.ClampScroll(scroll, 200);
    EXPECT_EQ(0, scroll.position);
}

TEST_F(ModelLayout, MarksFollowTheSelection)
{
    const Ids rows = {10001, 10002, 10003, 210, 220};
    // 10099 has no row here and must change no mark; the order of the picks does not matter
    // either.
    const int32_t users[] = {10003, 10001, 10099};
    model_.SetSelection(3, users);
    RowMarks marks = model_.ComputeMarks(rows);
    EXPECT_EQ(std::vector<char>({0, 0}), marks.sectionRows);
    EXPECT_EQ(std::vector<char>({1, 0, 1, 0, 0}), marks.userRows);

    // 200 is the shown section, so its pick marks its own path row and each row listed under it,
    // 10001 included, which is not picked itself.
    const int32_t shown[] = {10002, 200};
    model_.SetSelection(2, shown);
    marks = model_.ComputeMarks(rows);
    EXPECT_EQ(std::vector<char>({0, 1}), marks.sectionRows);
    EXPECT_EQ(std::vector<char>({1, 1, 1, 1, 1}), marks.userRows);

    // Only as many user rows as there are entries.
    EXPECT_EQ(5u, model_.ComputeMarks(Ids(8, 10001)).userRows.size());
}

// The section picker's form: child sections only, an arrow only on a section that has child
// sections of its own, no row pressed for the selection.
TEST_F(ModelLayout, SectionPickerListsSectionsWithArrowsOnlyWhereTheyLead)
{
    // Only 210 gets a child section, which is what earns it an arrow below. The orders put 220
    // first, against the table, and the three users of 200 do not appear.
    org_.sections[210] = {211};
    org_.orders = {{210, 2}, {220, 1}};
    // The form is given when the model is built, so the test needs a model of its own over the
    // same table.
    OrgTreeModel picker(org_, SelectorForm::kSectionPicker);
    picker.BuildSectionPath(200);
    picker.FillOrgList(200);
    EXPECT_EQ(Ids({220, 210}), picker.Entries());

    UserPanePlacement pane = picker.LayoutUserRows(picker.ResetScroll(0, 400, 40), 200, 400, 40);
    ASSERT_EQ(2u, pane.rows.size());
    EXPECT_EQ(0, pane.rows[0].arrowShown);  // 220 leads nowhere: the row spans the pane
    EXPECT_EQ(200, pane.rows[0].buttonWidth);
    EXPECT_EQ(1, pane.rows[1].arrowShown);
    EXPECT_EQ(184, pane.rows[1].buttonWidth);
    // One row fits: the scroll bar takes 16 pixels from the row without an arrow too.
    pane = picker.LayoutUserRows(picker.ResetScroll(0, 60, 40), 200, 60, 40);
    ASSERT_EQ(1u, pane.rows.size());
    // 20 pixels are left for two entries, so the bar is shown and 200 - 16 = 184 remain.
    EXPECT_EQ(184, pane.rows[0].buttonWidth);

    const int32_t selected[] = {200, 220};
    picker.SetSelection(2, selected);
    const RowMarks marks = picker.ComputeMarks(Ids({220, 210}));
    // The lists are empty, not filled with zeros, though 200 and 220 are both picked: a caller
    // must check the size before it reads a mark by row.
    EXPECT_TRUE(marks.sectionRows.empty());
    EXPECT_TRUE(marks.userRows.empty());
}

TEST(OrgTreeModel, DepthCountsTheRootAsOneAndFailsOnABrokenWalk)
{
    TableSender org;
    org.parents = {{200, 10}, {210, 200}, {700, 701}, {500, 501}, {501, 500}};
    OrgTreeModel model(org, SelectorForm::kSectionPicker);
    // The walk must reach the root to count: 210, 200, 10 makes 3. From 700 it gets to 701, which
    // has no parent, and from 500 it comes round again; both give -1 instead of the steps taken so
    // far.
    const struct {
        int32_t section;
        int depth;
    } cases[] = {{10, 1}, {200, 2}, {210, 3}, {700, -1}, {800, -1}, {500, -1}};
    for (const auto& c : cases) EXPECT_EQ(c.depth, model.GetDepth(c.section)) << c.section;
}

// The dialog control's form over a hand-made organisation whose sections 400 and 401 are each
// other's parent: the root lists its users, then its sections, each by display order; a
// section two levels down shows three path rows; a long list scrolls by pages of the rows
// that fit and never past its last entry; the walk up from the cycle ends.
TEST(OrgTreeModel, DialogControlFormListsWalksAndScrolls)
{
    TableSender org;
    org.parents = {{200, 10}, {300, 10}, {210, 200}, {400, 401}, {401, 400}};
    org.users[10] = {10003, 10001, 10002};
    org.sections[10] = {300, 200};
    org.orders = {{10001, 1}, {10002, 2}, {10003, 3}, {200, 1}, {300, 2}};
    // These users have no display order and so stay in the order of the table, which makes 20029
    // the last entry.
    for (int32_t user = 20000; user < 20030; ++user) org.users[210].push_back(user);
    OrgTreeModel model(org, SelectorForm::kDialogControl);

    model.BuildSectionPath(ORG_ROOT_SECTION);
    model.FillOrgList(ORG_ROOT_SECTION);
    EXPECT_EQ(Ids({10001, 10002, 10003, 200, 300}), model.Entries());
    UserPanePlacement pane = model.LayoutUserRows(model.ResetScroll(0, 400, 20), 200, 400, 20);
    ASSERT_EQ(5u, pane.rows.size());
    EXPECT_EQ(0, pane.scrollShown);
    // Section 300 holds nothing in the table and still gets an arrow: unlike the section picker,
    // this form does not depend on child sections for it.
    const int arrows[] = {0, 0, 0, 1, 1};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(arrows[r], pane.rows[r].arrowShown) << r;

    model.BuildSectionPath(210);
    EXPECT_EQ(Ids({10, 200, 210}), model.Path());
    const std::vector<RowPlacement> path = model.LayoutSectionRows(200);
    ASSERT_EQ(3u, path.size());
    EXPECT_EQ(1, path[0].arrowShown);
    EXPECT_EQ(1, path[1].arrowShown);
    EXPECT_EQ(0, path[2].arrowShown);
    EXPECT_EQ(1, path[2].current);
    EXPECT_EQ(200, path[2].buttonWidth);

    // 30 users under a 60-pixel path in a 300-pixel control: 12 rows fit.
    model.FillOrgList(210);
    ScrollState scroll = model.ResetScroll(0, 300, 60);
    // 30 users end at index 29, and (300 - 60) / 20 = 12 rows fit, so the last allowed position is
    // 30 - 12 = 18.
    EXPECT_EQ(29, scroll.maximum);
    EXPECT_EQ(12, scroll.page);
    // A page moves by the 12 rows that fit: from 12 it would reach 24 and is held at 18, and up
    // from 5 it would reach -7 and is held at 0.
    const struct {
        int request;
        int from;
        int to;
    } steps[] = {
        {kScrollLineDown, 17, 18}, {kScrollLineDown, 18, 18}, {kScrollPageDown, 0, 12},
        {kScrollPageDown, 12, 18}, {kScrollPageUp, 5, 0},     {kScrollLineUp, 0, 0},
    };
    for (const auto& step : steps) {
        scroll.position = step.from;
        EXPECT_EQ(step.to, ScrollTarget(scroll, step.request, 0))
            << step.request << " " << step.from;
    }
    // At the last position the twelve rows show entries 18 to 29, so the pane ends exactly on the
    // last user.
    scroll.position = 18;
    pane = model.LayoutUserRows(scroll, 200, 300, 60);
    ASSERT_EQ(12u, pane.rows.size());
    EXPECT_EQ(20029, pane.rows.back().id);
    EXPECT_EQ(1, pane.scrollShown);
    EXPECT_EQ(184, pane.rows[0].buttonWidth);

    model.BuildSectionPath(400);
    // The parent of 400 is 401, whose parent is 400 again: each section is listed once and the
    // walk ends.
    EXPECT_EQ(Ids({401, 400}), model.Path());
}

}  // namespace
