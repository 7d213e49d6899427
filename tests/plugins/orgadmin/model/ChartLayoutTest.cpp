// The chart's four panes: their places and scroll ranges as one table of window heights and
// entry counts, and the rows each pane shows over the fixture organisation.
#include "host/data/OrgFixture.h"
#include "host/orgselect/FakeOrganisation.h"
#include "plugins/orgadmin/model/ChartLayout.h"
#include "plugins/orgadmin/model/OrgLink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ids = std::vector<int32_t>;

TEST(ChartLayout, PaneSizesAndScrollRanges)
{
    const struct {
        int height;
        ChartEntryCounts counts;
        int favouritesHeight;
        int pathY;
        int usersY;
        int usersHeight;
        int userRowButtons;
        int favouritesPage;
        int usersPage;
        int resizedFrom;  // the user list's position before a resize
        int resizedTo;
    } cases[] = {
        {0, {1, 0, 1, 10}, 0, 20, 40, 0, 0, 0, 0, 4, 4},
        {19, {1, 3, 1, 4}, 0, 80, 100, 0, 0, 0, 0, 3, 3},
        {50, {1, 5, 0, 0}, 20, 120, 120, 0, 0, 1, 0, 0, 0},
        {400, {2, 3, 3, 30}, 60, 100, 160, 240, 12, 18, 12, 25, 18},
        {400, {1, 0, 2, 5}, 0, 20, 60, 100, 5, 19, 17, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        const ChartArea area{0, 0, 180, c.height};
        const ChartPlaces places = ChartLayout::PlacePanes(area, c.counts);
        EXPECT_EQ(20 * c.counts.strip, places.strip.height);
        EXPECT_EQ(20 * c.counts.strip, places.favourites.y);
        EXPECT_EQ(c.favouritesHeight, places.favourites.height);
        EXPECT_EQ(c.pathY, places.path.y);
        EXPECT_EQ(20 * c.counts.path, places.path.height);
        EXPECT_EQ(c.usersY, places.users.y);
        EXPECT_EQ(c.usersHeight, places.users.height);
        EXPECT_EQ(c.userRowButtons, places.users.rowButtons);
        EXPECT_EQ(180, places.users.width);

        const ScrollState favourites = ChartLayout::RebuildScroll(
            c.counts.favourites, ChartLayout::FavouritesRoom(area, c.counts));
        EXPECT_EQ(c.counts.favourites - 1, favourites.maximum);
        EXPECT_EQ(c.favouritesPage, favourites.page);
        EXPECT_EQ(0, favourites.position);
        const int room = ChartLayout::UserListRoom(area, c.counts);
        EXPECT_EQ(c.usersPage, ChartLayout::RebuildScroll(c.counts.users, room).page);
        const ScrollState resized = ChartLayout::ResizeScroll(c.counts.users, room, c.resizedFrom);
        EXPECT_EQ(c.counts.users - 1, resized.maximum);
        EXPECT_EQ(c.resizedTo, resized.position);
    }
}

class ChartRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        PutOrganisation(files_);
        ASSERT_EQ(1, data_.Init("data", 1));
        ASSERT_EQ(1, link_.ReadViewer());
    }
    OrgMemoryFiles files_;
    OrgData data_{files_};
    DispatchingSender sender_{data_};
    OrgLink link_{sender_, 10000};  // level 5, 10001 his secretary
    ChartRowLayout layout_{link_, "いつもの"};
};

TEST_F(ChartRows, StripRowsOpenTheLists)
{
    ChartPaneRows strip = layout_.Strip({20}, 180);
    ASSERT_EQ(1u, strip.rows.size());
    EXPECT_STREQ("いつもの", strip.rows[0].name);
    EXPECT_EQ(0, strip.rows[0].current);
    EXPECT_EQ(180, strip.rows[0].buttonWidth);
    EXPECT_EQ(0, strip.rows[0].arrowShown);
    EXPECT_EQ(1, layout_.Strip({30}, 180).rows[0].current);

    strip = layout_.Strip({30, 32}, 180);
    ASSERT_EQ(2u, strip.rows.size());
    EXPECT_EQ(0, strip.rows[0].current);
    EXPECT_STREQ("いつもの2", strip.rows[1].name);
    EXPECT_EQ(20, strip.rows[1].y);
    EXPECT_EQ(1, strip.rows[1].current);
    EXPECT_EQ(164, strip.rows[1].buttonWidth);
    EXPECT_EQ(1, strip.rows[1].arrowShown);
    EXPECT_EQ(164, strip.rows[1].arrowX);
    EXPECT_EQ(0, layout_.Strip({}, 180).shown);
}

TEST_F(ChartRows, FavouritesRowsCarryRightsSecretariesAndListArrows)
{
    // A window 50 high under one strip row: one row of five and a scroll bar of one row.
    ScrollState scroll = ChartLayout::RebuildScroll(5, 30);
    ChartPaneRows pane = layout_.Favourites({10000, 10001, 10002, 10003, 10004}, scroll, 180, 30);
    ASSERT_EQ(1u, pane.rows.size());
    EXPECT_EQ(1, pane.scrollShown);
    EXPECT_EQ(20, pane.scrollHeight);
    EXPECT_EQ(164, pane.scrollX);
    EXPECT_EQ(164, pane.rows[0].buttonWidth);

    pane = layout_.Favourites({31, 32, 33}, ChartLayout::RebuildScroll(3, 200), 180, 200);
    ASSERT_EQ(3u, pane.rows.size());
    EXPECT_EQ(0, pane.scrollShown);
    EXPECT_STREQ("いつもの3", pane.rows[2].name);
    EXPECT_EQ(1, pane.rows[2].arrowShown);
    EXPECT_EQ(164, pane.rows[2].buttonWidth);

    const Ids members = {10000, 10001, 10003, 101, 100};
    pane = layout_.Favourites(members, ChartLayout::RebuildScroll(5, 200), 180, 200);
    ASSERT_EQ(members.size(), pane.rows.size());
    const struct {
        int rights;
        int secretary;
    } expected[] = {{3, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0}};
    for (size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i], pane.rows[i].id);
        EXPECT_EQ(expected[i].rights, pane.rows[i].rights) << members[i];
        EXPECT_EQ(expected[i].secretary, pane.rows[i].secretary) << members[i];
        EXPECT_EQ(0, pane.rows[i].arrowShown) << members[i];
        EXPECT_EQ(180, pane.rows[i].buttonWidth) << members[i];
    }
    EXPECT_EQ(0, layout_.Favourites(members, scroll, 180, 19).shown);
}

TEST_F(ChartRows, PathAndUserList)
{
    link_.BuildPath(103);
    ChartPaneRows path = layout_.Path(180, 100);
    ASSERT_EQ(3u, path.rows.size());
    EXPECT_STREQ("開発部", path.rows[1].name);
    EXPECT_EQ(1, path.rows[1].arrowShown);
    EXPECT_EQ(164, path.rows[1].buttonWidth);
    EXPECT_EQ(1, path.rows[2].current);
    EXPECT_EQ(0, path.rows[2].arrowShown);
    EXPECT_EQ(180, path.rows[2].buttonWidth);
    EXPECT_EQ(1, path.rows[2].rights);  // 10004 has level 4: the viewer may only read
    EXPECT_EQ(0, path.rows[0].rights);
    EXPECT_EQ(0, layout_.Path(180, 0).shown);

    link_.BuildUserList(10);
    ChartPaneRows users = layout_.UserList(ChartLayout::RebuildScroll(2, 100), 180, 100);
    ASSERT_EQ(2u, users.rows.size());
    EXPECT_EQ(1, users.rows[0].arrowShown);
    EXPECT_EQ(164, users.rows[0].arrowX);

    link_.BuildUserList(100);
    ScrollState scroll = ChartLayout::RebuildScroll(3, 40);
    scroll.position = ScrollTarget(scroll, kScrollPageDown, 0);
    users = layout_.UserList(scroll, 180, 40);
    ASSERT_EQ(2u, users.rows.size());
    EXPECT_EQ(10001, users.rows[0].id);
    EXPECT_EQ(10002, users.rows[1].id);
    EXPECT_EQ(1, users.scrollShown);
    EXPECT_EQ(0, users.rows[1].arrowShown);
    EXPECT_EQ(164, users.rows[1].buttonWidth);
}

}  // namespace
