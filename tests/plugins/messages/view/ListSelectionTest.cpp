// Where the message list's selection and position go when a tick's reload changes the rows,
// what its scroll bar is set to, and what lies under a point.
#include "plugins/messages/view/ListHitTest.h"
#include "plugins/messages/view/ListSelection.h"

#include <gtest/gtest.h>

namespace {

using ListSelection::View;

// A selected value equal to rows stands for the empty row below the last entry, as in Make(3, 5,
// 0, 3), so it is a valid selection and not an overrun.
View Make(int rows, int visible, int position, int selected)
{
    View view;
    view.rows = rows;
    view.visible = visible;
    view.position = position;
    view.selected = selected;
    return view;
}

// The position moves by as much as the selection does. An entry going from row 4 to row 6 takes
// position 2 to 4; if the entry is gone, the change in the row count is the shift, so 10 rows
// becoming 8 takes position 3 and selection 4 to 1 and 2. The last page counts the empty row too:
// 20 rows with five visible end at 20 + 1 - 5 = 16.
TEST(ListSelection, AReloadKeepsTheSelectedEntry)
{
    const struct {
        const char* what;
        View before;
        // The entry's row after the reload, kGone if the selected entry is no longer there, or
        // kNone if the empty row was selected before.
        int rows, entryRow;
        int position, selected;
    } cases[] = {
        {"selection below the new rows: empty row, last page", Make(10, 5, 5, 9), 4,
         ListSelection::kGone, 0, 4},
        {"outside, long list: the last page", Make(30, 5, 3, 25), 20, ListSelection::kGone, 16, 20},
        {"empty list", Make(3, 5, 0, 1), 0, ListSelection::kGone, 0, 0},
        {"entry moved down", Make(10, 5, 2, 4), 12, 6, 4, 6},
        {"entry moved down, position held at the last page", Make(10, 5, 5, 6), 10, 9, 6, 9},
        {"entry moved up", Make(10, 5, 5, 7), 8, 3, 1, 3},
        {"entry gone: shifted by the change of the rows", Make(10, 5, 3, 4), 8,
         ListSelection::kGone, 1, 2},
        {"gone, shift never below 0", Make(10, 5, 1, 2), 6, ListSelection::kGone, 0, 0},
        {"empty row selected, rows added", Make(3, 5, 0, 3), 5, ListSelection::kNone, 2, 5},
        {"rows into an empty list: shown and selected from the first", Make(0, 8, 0, 0), 12,
         ListSelection::kNone, 0, 0},
    };
    for (const auto& c : cases) {
        const View after = ListSelection::AfterReload(c.before, c.rows, c.entryRow);
        EXPECT_EQ(c.rows, after.rows) << c.what;
        EXPECT_EQ(c.position, after.position) << c.what;
        EXPECT_EQ(c.selected, after.selected) << c.what;
        // Equal is allowed, because the empty row's index is the row count.
        EXPECT_LE(after.selected, after.rows) << c.what;
    }
}

// With keep 1 the position stays and the page shrinks to the rows left, the empty one included: 10
// + 1 - 8 = 3. With keep 0 the position follows the selection: empty row 10 with five visible
// gives 6, so rows 6 to 10 show.
TEST(ListSelection, TheScrollBarRefreshKeepsThePositionOrTheSelectionInView)
{
    const struct {
        const char* what;
        View view;
        int keep;
        int max, page, position;
    } cases[] = {
        {"keep: the page shortened to what is left", Make(10, 5, 8, 9), 1, 10, 3, 8},
        {"keep at the top: a full page", Make(10, 5, 0, 9), 1, 10, 5, 0},
        {"keep, rows beyond the page", Make(20, 5, 3, 4), 1, 20, 5, 3},
        {"selection below the page", Make(10, 5, 0, 7), 0, 10, 5, 4},
        {"the empty row selected", Make(10, 5, 0, 10), 0, 10, 5, 6},
        {"one row a page", Make(10, 1, 0, 7), 0, 10, 1, 7},
        {"selection on the first page", Make(10, 5, 4, 3), 0, 10, 5, 0},
        {"everything fits", Make(3, 5, 0, 3), 0, 3, 5, 0},
        {"no rows fit", Make(4, 0, 0, 2), 0, 4, 1, 4},
    };
    for (const auto& c : cases) {
        const ListSelection::Bar bar = ListSelection::Refresh(c.view, c.keep);
        EXPECT_EQ(c.max, bar.max) << c.what;
        EXPECT_EQ(c.page, bar.page) << c.what;
        EXPECT_EQ(c.position, bar.position) << c.what;
    }
}

// A selection above the shown rows moves to the first of them, one below moves to the last, 5 + 4
// - 1 = 8. With no visible row there is no last one to move to, and the selection stays.
TEST(ListSelection, PagingKeepsTheSelectionInsideTheShownRows)
{
    EXPECT_EQ(5, ListSelection::KeepInView(Make(20, 4, 5, 2)));
    EXPECT_EQ(8, ListSelection::KeepInView(Make(20, 4, 5, 12)));
    EXPECT_EQ(6, ListSelection::KeepInView(Make(20, 4, 5, 6)));
    EXPECT_EQ(9, ListSelection::KeepInView(Make(20, 0, 5, 9))) << "no row fits";
}

TEST(ListHitTest, RowsSidesAndBoundariesUnderThePointer)
{
    // Rows of 30 pixels below a header of 24, the fourth row first.
    EXPECT_EQ(5, ListHitTest::RowAt(24 + 2 * 30 + 5, 24, 30, 3, 10));
    EXPECT_EQ(3, ListHitTest::RowAt(24, 24, 30, 3, 10));
    EXPECT_EQ(10, ListHitTest::RowAt(24 + 9 * 30, 24, 30, 3, 10)) << "at most the empty row";
    EXPECT_EQ(3, ListHitTest::RowAt(5, 24, 30, 3, 10)) << "above the list";
    EXPECT_EQ(0, ListHitTest::RowAt(100, 24, 0, 0, 10)) << "no row height";

    // A boundary is caught from two pixels on either side, so 52 to 56 give 54. The header's lower
    // edge at 24 is none, hence -1 for 26, and neither is 204, which lies below the bottom of 200.
    const struct {
        int y, boundary;
    } boundaries[] = {{54, 54}, {52, 54}, {56, 54},  {57, -1}, {51, -1},
                      {26, -1}, {84, 84}, {199, -1}, {204, -1}};
    for (const auto& b : boundaries)
        EXPECT_EQ(b.boundary, ListHitTest::BoundaryAt(b.y, 24, 30, 200)) << b.y;
    EXPECT_EQ(-1, ListHitTest::BoundaryAt(54, 24, 0, 200));

    EXPECT_EQ(0, ListHitTest::SideAt(199, 200));
    EXPECT_EQ(1, ListHitTest::SideAt(200, 200));
}

// The drag's start moves to the pointer only when the line count changes. At 113 the 13 pixels are
// kept because dragY stays 100, so slow moves still add up to a line. At six lines downwards and
// two lines upwards neither value changes.
TEST(ListHitTest, ARowBoundaryDragChangesOneLinePer14Pixels)
{
    const struct {
        int lines, dragY, y;
        int newLines, newDragY;
    } drags[] = {
        {3, 100, 114, 4, 114}, {3, 100, 113, 3, 100}, {6, 100, 200, 6, 100},
        {3, 100, 86, 2, 86},   {2, 100, 0, 2, 100},   {3, 100, 87, 3, 100},
    };
    for (const auto& d : drags) {
        int dragY = d.dragY;
        EXPECT_EQ(d.newLines, ListHitTest::DraggedLines(d.lines, d.y, &dragY)) << d.y;
        EXPECT_EQ(d.newDragY, dragY) << d.y;
    }
}

}  // namespace
