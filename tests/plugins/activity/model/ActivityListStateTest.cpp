// The activity list's geometry, cursor, scrolling, keys, row-height drag, clicks and popup menu
// as tables, without a window.
#include "plugins/activity/model/ActivityListState.h"

#include "plugins/activity/model/ActivityCommand.h"
#include "plugins/activity/model/ActivityRowMenu.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using State = ActivityListState;
namespace Command = ActivityCommand;

// 14 px font, 3 lines: rows of 50 px; 524 px high: 10 whole rows under the header.
State Made(int rows, int height = 524, int position = 1, int cursor = 0)
{
    State state;
    // The client size and row count go in before the position, which is limited by both: asking
    // for 99 with 30 rows in this height gives 22.
    state.SetClient(800, height);
    state.SetRows(rows);
    state.SetPosition(position);
    state.SetCursor(cursor);
    return state;
}

TEST(ActivityListState, Geometry)
{
    // The expected numbers follow from a 24 px header and a row height of font times lines plus 8:
    // 14 * 3 + 8 = 50, and (524 - 24) / 50 gives a page of 10. One empty row follows the items, so
    // 10 items already need the bar while 9 don't. The last position is rows - page + 2, with a
    // page of 0 counted as 1 and never below 1: 30 - 10 + 2 = 22. The bar takes 16 px from the
    // right edge.
    struct Case {
        int font, lines, height, rows;
        int rowHeight, page;
        bool bar;
        int lastPosition, right;
    };
    const Case cases[] = {
        {14, 3, 524, 30, 50, 10, true, 22, 784},
        {14, 3, 524, 10, 50, 10, true, 2, 784},
        {14, 3, 524, 9, 50, 10, false, 1, 800},
        {14, 3, 524, 0, 50, 10, false, 1, 800},
        {14, 3, 524, 1, 50, 10, false, 1, 800},
        // A window lower than the header, or than one row: no whole row.
        {11, 1, 0, 5, 19, 0, true, 6, 784},
        {11, 1, 23, 5, 19, 0, true, 6, 784},
        {14, 3, 73, 5, 50, 0, true, 6, 784},
        {18, 5, 1024, 5000, 98, 10, true, 4992, 784},
    };
    for (const Case& c : cases) {
        State state = Made(c.rows, c.height);
        // Font and lines change after the client size and rows are set, so the page and last
        // position must follow the new row height.
        state.SetFontHeight(c.font);
        state.SetLines(c.lines);
        EXPECT_EQ(c.rowHeight, state.RowHeight()) << c.height << " " << c.rows;
        EXPECT_EQ(c.page, state.Page()) << c.height << " " << c.rows;
        EXPECT_EQ(c.bar, state.BarShown()) << c.height << " " << c.rows;
        EXPECT_EQ(c.lastPosition, state.LastPosition()) << c.height << " " << c.rows;
        EXPECT_EQ(c.right, state.ListRight()) << c.height << " " << c.rows;
    }
    State state = Made(30);
    // Line counts outside 1 to 5 must not get through; a count of 0 or less could make the row
    // height too small to divide by sensibly.
    for (int lines : {0, 6, -1}) {
        state.SetLines(lines);
        EXPECT_GE(state.Lines(), 1);
        EXPECT_LE(state.Lines(), 5);
    }
    // The header covers y 0 to 23, and row 0 starts at 24 whatever the row height.
    EXPECT_EQ(-1, state.ViewRowAt(23));
    EXPECT_EQ(0, state.ViewRowAt(24));
    // A new state is used because the loop above changed the line count. At 50 px, row 0 covers 24
    // to 73, so 74 is the first pixel of row 1.
    EXPECT_EQ(1, Made(30).ViewRowAt(74));
    state.SetPosition(99);
    EXPECT_EQ(22, Made(30, 524, 99).Position());
}

TEST(ActivityListState, TheCursorStaysOnTheRowsThatShow)
{
    struct Case {
        int rows, height, position, cursor;
        int clamped;
    };
    // The cursor is a row of the view counted from 0, while the position counts from 1, so the
    // item under it is position - 1 + cursor. The cursor may not pass the last whole row or the
    // empty row: with 3 items 7 becomes 3, and with 30 items 10 becomes 9. At position 22, row 9
    // is item 30, the empty row, and is allowed. Without a whole row the cursor is 0.
    const Case cases[] = {
        {30, 524, 1, 4, 4},  {30, 524, 1, 10, 9}, {30, 524, 1, 15, 9},
        {30, 524, 1, -1, 0}, {3, 524, 1, 7, 3},   {30, 524, 22, 9, 9},
        {30, 30, 5, 5, 0},   {0, 524, 1, 4, 0},   {5000, 524, 4992, 9, 9},
    };
    for (const Case& c : cases) {
        State state = Made(c.rows, c.height, c.position, c.cursor);
        state.ClampCursor();
        EXPECT_EQ(c.clamped, state.Cursor()) << c.rows << " " << c.position << " " << c.cursor;
    }
}

TEST(ActivityListState, ScrollRequests)
{
    struct Case {
        int rows, height, position, request, thumb;
        int newPosition, cursor;
    };
    // The cursor starts at 3 and stays with its item while that is on the page, otherwise it stops
    // at the nearest edge. Page up from 5 to 1 moves it to 3 + 4 = 7; from 15 to 5 it would be 13
    // and stops at 9; page down from 5 to 15 would be -7 and gives 0. A request that moves nothing
    // leaves the cursor alone, even where no whole row shows.
    const Case cases[] = {
        {30, 524, 1, State::kLineUp, 0, 1, 3},
        {30, 524, 5, State::kLineUp, 0, 4, 4},
        {30, 524, 21, State::kLineDown, 0, 22, 2},
        {30, 524, 22, State::kLineDown, 0, 22, 3},
        {30, 524, 5, State::kPageUp, 0, 1, 7},
        {30, 524, 15, State::kPageUp, 0, 5, 9},
        {30, 524, 5, State::kPageDown, 0, 15, 0},
        {30, 524, 20, State::kPageDown, 0, 22, 1},
        {30, 524, 5, State::kThumbPosition, 17, 17, 0},
        {30, 524, 5, State::kThumbPosition, 40, 22, 0},
        {30, 524, 5, 8, 0, 5, 3},  // SB_ENDSCROLL and the like change nothing
        // No whole row: a page is one row.
        {30, 30, 5, State::kPageUp, 0, 4, 0},
        {30, 30, 5, State::kPageDown, 0, 6, 0},
        {30, 30, 31, State::kPageDown, 0, 31, 3},
        {3, 524, 1, State::kPageDown, 0, 1, 3},
    };
    for (const Case& c : cases) {
        State state = Made(c.rows, c.height, c.position, 3);
        const State::Effect effect = state.Scroll(c.request, c.thumb);
        EXPECT_EQ(c.newPosition, state.Position()) << c.position << " " << c.request;
        // The effect counts the rows the contents move, positive downwards: going from position 5
        // to 15 gives -10.
        EXPECT_EQ(c.position - c.newPosition, effect.scrolled) << c.position << " " << c.request;
        EXPECT_EQ(c.cursor, state.Cursor()) << c.position << " " << c.request;
    }
}

// Keys one after another on 30 rows, 10 of which show.
TEST(ActivityListState, Keys)
{
    struct Step {
        const char* what;
        int key;
        bool shift, control, up;
        int position, cursor, lines, command;
    };
    // Each row starts from the state the row before it left, so inserting or moving a step changes
    // the expected values after it. End reaches position 22, cursor 9, which is the empty row.
    // With one line a row is 22 px and the page is 22, so the last position falls to 10 and pulls
    // 11 down with it. With four lines only 7 rows of 64 px fit, so the cursor drops from 9 to 6.
    // Enter acts on its key-up only after a key-down, while Space needs none.
    const Step steps[] = {
        {"down", State::kDownKey, false, false, false, 1, 1, 3, 0},
        {"end: the last page", State::kEndKey, false, false, false, 22, 9, 3, 0},
        {"end again", State::kEndKey, false, false, false, 22, 9, 3, 0},
        {"down on the empty row", State::kDownKey, false, false, false, 22, 9, 3, 0},
        {"up", State::kUpKey, false, false, false, 22, 8, 3, 0},
        {"home", State::kHomeKey, false, false, false, 1, 0, 3, 0},
        {"up on the first row", State::kUpKey, false, false, false, 1, 0, 3, 0},
        {"page down", State::kPageDownKey, false, false, false, 11, 0, 3, 0},
        {"up scrolls a line", State::kUpKey, false, false, false, 10, 0, 3, 0},
        {"page down", State::kPageDownKey, false, false, false, 20, 0, 3, 0},
        {"page up", State::kPageUpKey, false, false, false, 10, 9, 3, 0},
        {"down from the last whole row", State::kDownKey, false, false, false, 11, 9, 3, 0},
        // The page follows the row height: the position and the cursor stay where they may.
        {"shift up", State::kUpKey, true, false, false, 11, 9, 2, 0},
        {"shift up", State::kUpKey, true, false, false, 10, 9, 1, 0},
        {"shift up at 1", State::kUpKey, true, false, false, 10, 9, 1, 0},
        {"shift down", State::kDownKey, true, false, false, 10, 9, 2, 0},
        {"shift down", State::kDownKey, true, false, false, 10, 9, 3, 0},
        {"shift down", State::kDownKey, true, false, false, 10, 6, 4, 0},
        {"shift down", State::kDownKey, true, false, false, 10, 5, 5, 0},
        {"shift down at 5", State::kDownKey, true, false, false, 10, 5, 5, 0},
        {"delete", State::kDeleteKey, false, false, false, 10, 5, 5, Command::kDelete},
        {"ctrl c", 'C', false, true, false, 10, 5, 5, Command::kCopy},
        {"ctrl v", 'V', false, true, false, 10, 5, 5, Command::kPaste},
        {"ctrl x", 'X', false, true, false, 10, 5, 5, Command::kCut},
        {"a letter", 'Q', false, false, false, 10, 5, 5, 0},
        {"enter up alone", State::kEnterKey, false, false, true, 10, 5, 5, 0},
        {"enter down", State::kEnterKey, false, false, false, 10, 5, 5, 0},
        {"enter up", State::kEnterKey, false, false, true, 10, 5, 5, Command::kChange},
        {"space up", State::kSpaceKey, false, false, true, 10, 5, 5, Command::kChange},
        {"space down", State::kSpaceKey, false, false, false, 10, 5, 5, 0},
    };
    State state = Made(30);
    for (const Step& step : steps) {
        const State::Effect effect = step.up
                                         ? state.KeyUp(step.key)
                                         : state.KeyDown(step.key, step.shift, step.control, false);
        // The expected cursors are those after this clamp, which matters when taller rows leave
        // fewer of them on the page.
        state.ClampCursor();
        EXPECT_EQ(step.position, state.Position()) << step.what;
        EXPECT_EQ(step.cursor, state.Cursor()) << step.what;
        EXPECT_EQ(step.lines, state.Lines()) << step.what;
        EXPECT_EQ(step.command, effect.command) << step.what;
    }
    // Without the scroll bar: End goes to the empty row, the page keys do nothing, and Enter
    // or Space there creates.
    State few = Made(3, 524, 1, 1);
    // Three items and the empty row need 4 of the 10 whole rows.
    EXPECT_FALSE(few.BarShown());
    few.KeyDown(State::kPageDownKey, false, false, false);
    EXPECT_EQ(1, few.Position());
    State::Effect effect = few.KeyDown(State::kEndKey, false, false, false);
    EXPECT_EQ(3, few.Cursor());
    // The two redraw entries are the row the cursor left and the row it reached, both counted in
    // the view.
    EXPECT_EQ(1, effect.redraw[0]);
    EXPECT_EQ(3, effect.redraw[1]);
    EXPECT_TRUE(few.CursorOnEmptyRow());
    // The key-down alone has to come first, since the command is given when Enter is released.
    few.KeyDown(State::kEnterKey, false, false, false);
    EXPECT_EQ(Command::kCreate, few.KeyUp(State::kEnterKey).command);
    EXPECT_EQ(Command::kCreate, few.KeyUp(State::kSpaceKey).command);
    // An empty list: the cursor is on the empty row and stays there.
    State empty = Made(0);
    // The only row is the empty one, so neither arrow key has anywhere to go.
    empty.KeyDown(State::kDownKey, false, false, false);
    empty.KeyDown(State::kUpKey, false, false, false);
    EXPECT_EQ(0, empty.Cursor());
    EXPECT_TRUE(empty.CursorOnEmptyRow());
    // A held Enter repeats its key-down, and creates once.
    State held = Made(0);
    held.KeyDown(State::kEnterKey, false, false, false);
    // The last argument marks an automatic repeat. It must neither cancel the press nor count as
    // another one.
    held.KeyDown(State::kEnterKey, false, false, true);
    EXPECT_EQ(Command::kCreate, held.KeyUp(State::kEnterKey).command);
    // The first release used up the press, so a second release without a new key-down gives no
    // command.
    EXPECT_EQ(0, held.KeyUp(State::kEnterKey).command);
}

// Within 2 px of a row boundary a drag may start; each font height down adds a line, up takes
// one, within 1 to 5; Escape brings the drag's start back.
TEST(ActivityListState, RowHeightDrag)
{
    State state = Made(30, 524, 5, 4);
    // With 50 px rows the boundaries lie at 74, 124 and so on.
    EXPECT_TRUE(state.Hover(74));
    EXPECT_EQ(State::kOverBoundary, state.MouseMode());
    EXPECT_EQ(74, state.DragY());
    EXPECT_TRUE(state.Hover(126));
    // The drag line snaps to the boundary itself: 126 is 2 px away and gives 124, while 77 is 3 px
    // from 74 and no longer counts.
    EXPECT_EQ(124, state.DragY());
    EXPECT_FALSE(state.Hover(77));
    EXPECT_EQ(State::kNormal, state.MouseMode());
    EXPECT_FALSE(state.Hover(30));
    // The drag's reference y moves by one font height, 14 px, for each line actually changed, so
    // leftover pixels count towards the next move. From 74, y 87 is one pixel short and 88 adds a
    // line. At 120 two steps would fit, but the limit of 5 lets in one, so the reference stops at
    // 88 + 14 = 102. Going up to 60 is three steps from there, giving 2 lines.
    const struct {
        int y;
        bool changed;
        int lines, dragY;
    } moves[] = {{87, false, 3, 74},   {88, true, 4, 88}, {120, true, 5, 102},
                 {200, false, 5, 102}, {60, true, 2, 60}, {-1000, true, 1, 46}};
    state.Hover(74);
    state.BeginDrag(74);
    EXPECT_TRUE(state.Dragging());
    for (const auto& move : moves) {
        EXPECT_EQ(move.changed, state.DragTo(move.y)) << move.y;
        EXPECT_EQ(move.lines, state.Lines()) << move.y;
        EXPECT_EQ(move.dragY, state.DragY()) << move.y;
    }
    // Cursor and position are moved away in mid-drag, so that the cancel has to bring back the
    // values of the drag's start and not just the line count.
    state.SetCursor(0);
    state.SetPosition(1);
    EXPECT_TRUE(state.CancelDrag());
    EXPECT_EQ(3, state.Lines());
    EXPECT_EQ(4, state.Cursor());
    EXPECT_EQ(5, state.Position());
    // The first cancel ended the drag, so there is nothing left to restore.
    EXPECT_FALSE(state.CancelDrag());
    // A drag that changed nothing is left alone; a finished one keeps its lines.
    state.BeginDrag(74);
    // False here doesn't end the drag: the next move still measures from 74, and 100 - 74 = 26 px
    // adds one line.
    EXPECT_FALSE(state.CancelDrag());
    state.DragTo(100);
    state.EndDrag();
    // Ending the drag drops the saved start, so a later cancel can't undo the 4 lines.
    EXPECT_FALSE(state.CancelDrag());
    EXPECT_EQ(4, state.Lines());
    // Escape cancels a drag too.
    state.BeginDrag(100);
    state.DragTo(150);
    // The move to 150 had raised the lines to 5. Escape must report a refresh as well as restore
    // 4, because the row height changes under the list.
    EXPECT_TRUE(state.KeyDown(State::kEscapeKey, false, false, false).refresh);
    EXPECT_EQ(4, state.Lines());
}

TEST(ActivityListState, Clicks)
{
    // On an item row: the cursor moves there; a second click finds it there.
    State state = Made(30);
    // (129 - 24) / 50 gives view row 2, which is also item 2 at position 1.
    State::Effect effect = state.Click(129);
    EXPECT_EQ(2, effect.item);
    EXPECT_FALSE(effect.wasCursor);
    EXPECT_EQ(2, state.Cursor());
    EXPECT_EQ(0, effect.redraw[0]);
    EXPECT_EQ(2, effect.redraw[1]);
    // y 140 is still in row 2, and wasCursor tells this second click from the one that moved the
    // cursor.
    EXPECT_TRUE(state.Click(140).wasCursor);
    // The partly shown last row: the list moves a line and the cursor stays on its item.
    State partly = Made(30, 550);
    // Ten whole rows end at y 524, so y 540 hits row 10, of which 26 px show. Scrolling one line
    // makes it the last whole row: position 2, cursor 9, still item 10.
    effect = partly.Click(540);
    EXPECT_EQ(10, effect.item);
    EXPECT_EQ(-1, effect.scrolled);
    EXPECT_EQ(2, partly.Position());
    EXPECT_EQ(9, partly.Cursor());
    EXPECT_EQ(10, partly.CursorItem());
    // Below the rows: the cursor goes to the empty row, and a click there creates.
    State few = Made(3);
    // Row 5 is past the three items and the empty row. The first click only moves the cursor to
    // the empty row, so a stray click creates nothing.
    effect = few.Click(300);
    EXPECT_EQ(-1, effect.item);
    EXPECT_TRUE(effect.refresh);
    EXPECT_TRUE(few.CursorOnEmptyRow());
    EXPECT_EQ(ActivityCommand::kCreate, few.Click(300).command);
    // y 180 is inside the empty row itself, view row 3, and acts like the blank space below it.
    EXPECT_EQ(ActivityCommand::kCreate, few.Click(180).command);
    EXPECT_EQ(-1, few.Click(10).item);  // on the header
    // The right button moves the cursor too.
    EXPECT_EQ(1, few.RightClick(80));
    EXPECT_EQ(1, few.Cursor());
    EXPECT_EQ(-1, few.RightClick(400));
    EXPECT_TRUE(few.CursorOnEmptyRow());
}

// A stored activity's row is brought into view: at the top from above, as the last whole row
// from below.
TEST(ActivityListState, TheStoredRowIsShown)
{
    struct Case {
        int rows, position, index;
        int newPosition, cursor;
    };
    // The index counts items from 0. An item above the view sets the position to index + 1 and the
    // cursor to 0: index 2 gives position 3. One below the view lands on row 9: index 20 gives
    // position 12, since 20 - 11 = 9. Items already on the page, such as 4, 8 and 13 at position
    // 5, move only the cursor.
    const Case cases[] = {
        {30, 5, 2, 3, 0},   {30, 5, 8, 5, 4}, {30, 5, 13, 5, 9}, {30, 5, 20, 12, 9},
        {30, 1, 29, 21, 9}, {3, 1, 2, 1, 2},  {30, 5, 4, 5, 0},
    };
    for (const Case& c : cases) {
        State state = Made(c.rows, 524, c.position, 3);
        state.ShowItem(c.index);
        EXPECT_EQ(c.newPosition, state.Position()) << c.index;
        EXPECT_EQ(c.cursor, state.Cursor()) << c.index;
        EXPECT_EQ(c.index, state.CursorItem()) << c.index;
        // A later clamp must not move the cursor off the item, so ShowItem has to leave it on a
        // whole row.
        state.ClampCursor();
        EXPECT_EQ(c.index, state.CursorItem()) << c.index << " after a refresh";
    }
}

TEST(ActivityListState, ThePopupMenu)
{
    using namespace ActivityCommand;
    // On an item, a missing edit right greys Cut, Copy, Change, Delete and Complete but leaves
    // Create and Deadline usable. A completed item offers Uncomplete in place of Complete. Paste
    // appears only off an item, so canPaste changes nothing in the item menus.
    struct Case {
        bool onItem, mayEdit, completed, canPaste;
        std::vector<ActivityMenuEntry> entries;
    };
    const ActivityMenuEntry separator = {kNone, false};
    const std::vector<ActivityMenuEntry> tail = {
        separator, {kPrintSettings, false}, {kPrint, false}};
    // Each menu ends with the same separator and two print entries, so the cases list only what
    // comes before them.
    const auto with = [&](std::vector<ActivityMenuEntry> head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // clang-format off
    const Case cases[] = {
        {true, true, false, false,
         with({{kCut, false}, {kCopy, false}, separator, {kCreate, false}, {kChange, false},
               {kDelete, false}, separator, {kDeadline, false}, separator, {kComplete, false}})},
        {true, true, true, true,
         with({{kCut, false}, {kCopy, false}, separator, {kCreate, false}, {kChange, false},
               {kDelete, false}, separator, {kDeadline, false}, separator,
               {kUncomplete, false}})},
        {true, false, false, true,
         with({{kCut, true}, {kCopy, true}, separator, {kCreate, false}, {kChange, true},
               {kDelete, true}, separator, {kDeadline, false}, separator, {kComplete, true}})},
        {false, true, false, true,
         with({{kPaste, false}, separator, {kCreate, false}, separator, {kDeadline, false}})},
        {false, false, false, false,
         with({{kPaste, true}, separator, {kCreate, false}, separator, {kDeadline, false}})},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::vector<ActivityMenuEntry> entries =
            ActivityRowMenu(c.onItem, c.mayEdit, c.completed, c.canPaste);
        // The sizes must match before the loop, which reads both vectors with one index and would
        // run past the end of a shorter expected list.
        ASSERT_EQ(c.entries.size(), entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(c.entries[i].command, entries[i].command) << i;
            EXPECT_EQ(c.entries[i].greyed, entries[i].greyed) << i;
        }
    }
}

}  // namespace
