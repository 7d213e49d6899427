// The chart's four panes: their places and scroll ranges as one table of window heights and
// entry counts, and the rows each pane shows as another.
#include "ChartOrganisation.h"
#include "plugins/orgadmin/model/ChartLayout.h"
#include "plugins/orgadmin/model/OrgLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Ids = std::vector<int32_t>;

TEST(ChartLayout, PaneSizesAndScrollRanges)
{
    const struct {
        int height;
        // In the order strip, favourites, path, users; a row is 20 px high.
        ChartEntryCounts counts;
        // Whole rows only: 50 px less one strip row leaves 30 px, which hold one of the five
        // favourites, so 20.
        int favouritesHeight;
        // Reckoned from the number of favourites, not from the height shown: with five of them it
        // is 20 + 5 * 20 = 120, below the end of a 50 px window.
        int pathY;
        int usersY;
        int usersHeight;
        // Rows really filled: 30 users in 400 - 160 = 240 px give 12, and 5 users in 340 px give
        // 5.
        int userRowButtons;
        // Rows that would fit, not entries: 400 px less two strip rows leaves 360 px, hence 18 for
        // a list of three.
        int favouritesPage;
        int usersPage;
        int resizedFrom;  // the user list's position before a resize
        // With 30 users and a page of 12 the last position is 30 - 12 = 18, so 25 falls back to
        // it; five users in a page of 17 fall back to 0. With a page of 0 the positions 3 and 4
        // stay as they are.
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

        // The room is what lies below the strip; path and users are not taken off. The maximum is
        // the last index, so an empty list gives -1.
        const ScrollState favourites = ChartLayout::RebuildScroll(
            c.counts.favourites, ChartLayout::FavouritesRoom(area, c.counts));
        EXPECT_EQ(c.counts.favourites - 1, favourites.maximum);
        EXPECT_EQ(c.favouritesPage, favourites.page);
        EXPECT_EQ(0, favourites.position);
        const int room = ChartLayout::UserListRoom(area, c.counts);
        EXPECT_EQ(c.usersPage, ChartLayout::RebuildScroll(c.counts.users, room).page);
        // Unlike the rebuilt scroll, which starts at 0, the resized one carries the old position
        // over as far as the new page allows.
        const ScrollState resized = ChartLayout::ResizeScroll(c.counts.users, room, c.resizedFrom);
        EXPECT_EQ(c.counts.users - 1, resized.maximum);
        EXPECT_EQ(c.resizedTo, resized.position);
    }
}

// What a row shows: its id and text, its place and width, its open mark and arrow (at the
// button's right end), the rights colour and the secretary mark.
struct Row {
    int32_t id;
    const char* text;
    int y;
    int open;
    // 16 px less than the pane when an arrow or the scroll bar takes the right end.
    int width;
    int arrow;
    // 3 where the viewer may change, 1 where he may only read, 0 where neither. A section follows
    // its members: 100 is 0 although the viewer himself is in it, 103 is 1 through its level 4
    // user, and the empty 104 is 3.
    int rights;
    int secretary;
};

struct RowsCase {
    const char* what;
    // The path and the user list are laid out from what the link holds, so those cases build it
    // first; the strip and the favourites take their ids as arguments.
    std::function<ChartPaneRows(OrgLink&, ChartRowLayout&)> layOut;
    std::vector<Row> rows;  // none: the pane is hidden
    int scrollHeight;       // 0: no scroll bar
};

// Viewer 10000 has level 5 (sees levels 4 and 5 only); 10001 is his secretary.
TEST(ChartRows, EachPaneShowsItsRows)
{
    const int32_t users[] = {10000, 10001, 10002, 10003, 10004};
    const RowsCase cases[] = {
        {"strip closed",
         [](OrgLink&, ChartRowLayout& layout) { return layout.Strip({20}, 180); },
         {{20, "いつもの", 0, 0, 180, 0, 1, 0}},
         0},
        {"strip open",
         [](OrgLink&, ChartRowLayout& layout) { return layout.Strip({30}, 180); },
         {{30, "いつもの", 0, 1, 180, 0, 1, 0}},
         0},
        {"strip of list 2",
         [](OrgLink&, ChartRowLayout& layout) {
             // The last id is the open row, so 30, which is open when it stands last, is closed
             // once 32 follows it.
             return layout.Strip({30, 32}, 180);
         },
         {{30, "いつもの", 0, 0, 180, 0, 1, 0}, {32, "いつもの2", 20, 1, 164, 1, 1, 0}},
         0},
        {"no strip", [](OrgLink&, ChartRowLayout& layout) { return layout.Strip({}, 180); }, {}, 0},
        {"50 px high under one strip row: one of five",
         [&](OrgLink&, ChartRowLayout& layout) {
             // The two pointers are taken as a range over the five users, not as two entries.
             return layout.Favourites({users, users + 5}, ChartLayout::RebuildScroll(5, 30), 180,
                                      30);
         },
         {{10000, "山田太郎", 0, 0, 164, 0, 3, 0}},
         20},
        {"the three lists",
         [](OrgLink&, ChartRowLayout& layout) {
             return layout.Favourites({31, 32, 33}, ChartLayout::RebuildScroll(3, 200), 180, 200);
         },
         {{31, "いつもの1", 0, 0, 164, 1, 1, 0},
          {32, "いつもの2", 20, 0, 164, 1, 1, 0},
          {33, "いつもの3", 40, 0, 164, 1, 1, 0}},
         0},
        {"a list's members",
         [](OrgLink&, ChartRowLayout& layout) {
             return layout.Favourites({10001, 10003, 101}, ChartLayout::RebuildScroll(3, 200), 180,
                                      200);
         },
         {{10001, "佐藤花子", 0, 0, 180, 0, 0, 1},
          {10003, "高橋次郎", 20, 0, 180, 0, 0, 0},
          {101, "開発部", 40, 0, 180, 0, 0, 0}},
         0},
        {"no room for a row",
         [](OrgLink&, ChartRowLayout& layout) {
             return layout.Favourites({31}, ChartLayout::RebuildScroll(1, 19), 180, 19);
         },
         {},
         0},
        {"path to 103",
         [](OrgLink& link, ChartRowLayout& layout) {
             link.BuildPath(103);
             return layout.Path(180, 100);
         },
         {{10, "本社", 0, 0, 164, 1, 0, 0},
          {101, "開発部", 20, 0, 164, 1, 0, 0},
          {103, "第二課", 40, 1, 180, 0, 1, 0}},
         0},
        {"no room for the path",
         [](OrgLink& link, ChartRowLayout& layout) {
             link.BuildPath(103);
             return layout.Path(180, 0);
         },
         {},
         0},
        {"the root's sections",
         [](OrgLink& link, ChartRowLayout& layout) {
             link.BuildUserList(10);
             return layout.UserList(ChartLayout::RebuildScroll(3, 100), 180, 100);
         },
         {{100, "営業部", 0, 0, 164, 1, 0, 0},
          {101, "開発部", 20, 0, 164, 1, 0, 0},
          {104, "空課", 40, 0, 164, 1, 3, 0}},
         0},
        {"a page down three users in two rows",
         [](OrgLink& link, ChartRowLayout& layout) {
             link.BuildUserList(100);
             ScrollState scroll = ChartLayout::RebuildScroll(3, 40);
             // Three users with a page of two can scroll to 3 - 2 = 1 at most, so the rows begin
             // with the second user, placed at y 0.
             scroll.position = ScrollTarget(scroll, kScrollPageDown, 0);
             return layout.UserList(scroll, 180, 40);
         },
         {{10001, "佐藤花子", 0, 0, 164, 0, 0, 1}, {10002, "鈴木一郎", 20, 0, 164, 0, 0, 0}},
         40},
    };
    ChartOrganisation org;
    ASSERT_EQ(1, org.loaded);
    OrgLink link(org.sender, 10000);
    ASSERT_EQ(1, link.ReadViewer());
    // The label is the strip's own text; a list's name is the label with the list's number behind
    // it.
    ChartRowLayout layout(link, "いつもの");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ChartPaneRows pane = c.layOut(link, layout);
        EXPECT_EQ(c.rows.empty() ? 0 : 1, pane.shown);
        ASSERT_EQ(c.rows.size(), pane.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const Row& want = c.rows[i];
            const ChartRow& row = pane.rows[i];
            EXPECT_EQ(want.id, row.id);
            EXPECT_STREQ(want.text, row.name);
            EXPECT_EQ(want.y, row.y);
            EXPECT_EQ(want.open, row.current);
            EXPECT_EQ(want.width, row.buttonWidth);
            EXPECT_EQ(want.arrow, row.arrowShown);
            // The arrow begins where the button ends; arrowX is compared only for rows that show
            // one.
            if (want.arrow) {
                EXPECT_EQ(want.width, row.arrowX);
            }
            EXPECT_EQ(want.rights, row.rights);
            EXPECT_EQ(want.secretary, row.secretary);
        }
        EXPECT_EQ(c.scrollHeight != 0 ? 1 : 0, pane.scrollShown);
        if (c.scrollHeight != 0) {
            EXPECT_EQ(c.scrollHeight, pane.scrollHeight);
            EXPECT_EQ(164, pane.scrollX);
        }
    }
}

}  // namespace
