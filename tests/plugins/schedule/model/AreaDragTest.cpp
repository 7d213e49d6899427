// The appointment area's mouse rules: edges, cursors, the start of a drag, the dragged frame
// snapped to the ruler's step, the drop and the popup menus' states.
#include "plugins/schedule/model/AreaDrag.h"
#include "plugins/schedule/model/AreaMenu.h"

#include "foundation/LocalTime.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace AreaDrag;

// Selections by their telling traits: a plain appointment at a right, a frozen one, the
// viewer's own private one, another user's private one, and results of them.
Selection Plain(int level, int isAppointment = 1)
{
    // With isAppointment 0 the selection is the result's box instead of the appointment's. The
    // fields not set here keep their defaults, and the helpers below build on that.
    Selection selection;
    selection.selected = 1;
    selection.isAppointment = isAppointment;
    selection.level = level;
    return selection;
}

Selection Frozen(int level, int isAppointment = 1)
{
    Selection selection = Plain(level, isAppointment);
    selection.marked = 1;
    return selection;
}

Selection OwnPrivate(int isAppointment = 1)
{
    // Stays marked like a frozen item; it is the private text together with the own column that
    // gives back the rights a frozen item lacks.
    Selection selection = Frozen(4, isAppointment);
    selection.privateText = selection.ownColumn = 1;
    return selection;
}

Selection OthersPrivate(int level)
{
    // Differs from OwnPrivate in leaving ownColumn unset, and that alone turns most of the rights
    // off.
    Selection selection = Frozen(level);
    selection.privateText = 1;
    return selection;
}

// Takes the selection by value, so it can wrap any of the helpers above.
Selection WithResult(Selection selection)
{
    selection.hasResult = 1;
    return selection;
}

TEST(AreaDrag, TheEdgeOfAPointOverTheSelectedBox)
{
    // The top edge takes y 35 to 40, five pixels above the box and its first line; the bottom edge
    // takes 80 to 84, starting at the first line below the box. Everything from 41 to 79 moves it.
    // Sideways the box is half open: x 0 belongs to it, x 100 does not.
    const BoxRect box = {0, 40, 100, 80};
    struct Case {
        int x, y, edge;
    };
    const Case cases[] = {
        {50, 34, kOutside},  {50, 35, kTopEdge},    {50, 40, kTopEdge},    {50, 41, kMove},
        {50, 79, kMove},     {50, 80, kBottomEdge}, {50, 84, kBottomEdge}, {50, 85, kOutside},
        {100, 50, kOutside},  // the right edge is not the box's
        {0, 50, kMove},      {-1, 50, kOutside},
    };
    for (const Case& c : cases) EXPECT_EQ(c.edge, EdgeAt(box, c.x, c.y)) << c.x << "," << c.y;
    // A box of no height is moved wherever it is grabbed.
    EXPECT_EQ(kMove, EdgeAt({0, 40, 100, 40}, 50, 37));
    // An empty box has no edges and no inside, even at its own corner; this has to be told apart
    // from the box of no height above, which has a width.
    EXPECT_EQ(kOutside, EdgeAt({}, 0, 0));
}

TEST(AreaDrag, CursorsAndTheStartOfADragFollowTheRights)
{
    // The two cursors are those before and during mouse capture. A drag can start and be forbidden
    // at once: at right 2 an appointment may not move within its column but may be copied to
    // another, so the drag has to begin. Where it may not start because of the rights, release is
    // 1 as well.
    struct Case {
        const char* what;
        Selection selection;
        int edge;
        int cursor, capturedCursor;
        int starts, forbidden, release;
    };
    const Case cases[] = {
        {"plain, right 3, move", Plain(3), kMove, kMoveCursor, kMovingCursor, 1, 0, 0},
        {"plain, right 3, top edge", Plain(3), kTopEdge, kEdgeCursor, kEdgeDragCursor, 1, 0, 0},
        {"plain, right 2, move: a copy only", Plain(2), kMove, kMoveCursor, kMovingCursor, 1, 1, 0},
        {"plain, right 2, bottom edge", Plain(2), kBottomEdge, kForbidden, kForbidden, 0, 1, 1},
        {"result, right 2", Plain(2, 0), kMove, kForbidden, kForbidden, 0, 1, 1},
        {"result, right 3", Plain(3, 0), kMove, kMoveCursor, kMovingCursor, 1, 0, 0},
        {"frozen, right 4, move: a copy", Frozen(4), kMove, kMoveCursor, kMovingCursor, 1, 0, 0},
        {"frozen, right 2, move", Frozen(2), kMove, kMoveCursor, kMovingCursor, 1, 1, 0},
        {"frozen, right 4, top edge", Frozen(4), kTopEdge, kForbidden, kForbidden, 0, 1, 1},
        {"frozen result, right 4", Frozen(4, 0), kMove, kForbidden, kForbidden, 0, 1, 1},
        {"own private, bottom edge", OwnPrivate(), kBottomEdge, kEdgeCursor, kEdgeDragCursor, 1, 0,
         0},
        {"own private result", OwnPrivate(0), kMove, kMoveCursor, kMovingCursor, 1, 0, 0},
        {"others' private, right 3, move", OthersPrivate(3), kMove, kMoveCursor, kMovingCursor, 1,
         0, 0},
        {"others' private, right 3, top edge", OthersPrivate(3), kTopEdge, kForbidden, kForbidden,
         0, 1, 1},
        {"outside the box", Plain(4), kOutside, kArrow, kArrow, 0, 0, 0},
        {"nothing selected", Selection(), kMove, kArrow, kArrow, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.cursor, CursorFor(c.selection, c.edge, 0));
        EXPECT_EQ(c.capturedCursor, CursorFor(c.selection, c.edge, 1));
        const Start start = StartOf(c.selection, c.edge);
        EXPECT_EQ(c.starts, start.starts);
        EXPECT_EQ(c.forbidden, start.forbidden);
        EXPECT_EQ(c.release, start.release);
    }
}

// Three columns of 100 pixels at the hour scale, 40 pixels an hour from 09:00 with a step of
// 10 minutes; the viewer's rights over them are 4, 3 and 1. The selected box is 10:00-11:00
// in the first column, grabbed at y 60.
class AreaDragStep : public ::testing::Test {
protected:
    // At 40 pixels an hour a pixel is 1.5 minutes, so a step of 10 minutes is not a whole number
    // of pixels and the frames below are rounded.
    AreaDragStep()
    {
        scale_.scale = 60;
        scale_.pitch = 40;
        scale_.fontHeight = 15;
        scale_.top = At(9, 0);
        geometry_.scale = &scale_;
        // Wider than the three columns, which leaves 100 empty pixels on the right for drops past
        // the last column.
        geometry_.clientWidth = 400;
        geometry_.clientHeight = 400;
        geometry_.columnWidth = 100;
        // An index, not a count: 2 means three columns are shown, and levels needs an entry for
        // each.
        geometry_.lastShown = 2;
        geometry_.levels = {4, 3, 1};
        press_.edge = kMove;
        press_.downY = 60;
        // The box and the two times describe the same hour and have to agree: 40 pixels below
        // 09:00 is 10:00 and 80 pixels is 11:00. A test that moves one must move the other.
        press_.box = {0, 40, 100, 80};
        press_.downStart = At(10, 0);
        press_.downEnd = At(11, 0);
    }
    static int32_t At(int hour, int minute)
    {
        return LocalTime::Make(2026, 12, 14, hour, minute, 0);
    }
    TimeScale scale_;
    Geometry geometry_;
    Press press_;
};

TEST_F(AreaDragStep, AMoveSnapsToTheStepAndFindsItsColumn)
{
    // For a forbidden target the times and the frame are left at zero here and are not compared.
    struct Case {
        const char* what;
        Selection selection;
        int resultView;
        int x, y;
        int column, resultPart, forbidden;
        int32_t start, end;
        BoxRect frame;
        Action drop;
    };
    // At y 67 the box would start 47 pixels down, 70.5 minutes after 09:00; cut to 70 this is
    // 10:10, and its frame is drawn from 46. At y 1000 the cursor is held at 399, so the box
    // starts 379 pixels down, 568.5 minutes, cut to 560: 18:20. With results shown, a column's
    // right 40 pixels are its result part, but only for the item's own column: x 190 still lands
    // in the appointment part of the second.
    const Case cases[] = {
        {"half an hour down",
         Plain(4),
         0,
         50,
         80,
         0,
         0,
         0,
         At(10, 30),
         At(11, 30),
         {0, 60, 100, 100},
         kChangeAppointment},
        {"7 pixels (10.5 minutes) down: cut to 10 minutes",
         Plain(4),
         0,
         50,
         67,
         0,
         0,
         0,
         At(10, 10),
         At(11, 10),
         {0, 46, 100, 86},
         kChangeAppointment},
        {"where it was",
         Plain(4),
         0,
         50,
         60,
         0,
         0,
         0,
         At(10, 0),
         At(11, 0),
         {0, 40, 100, 80},
         kNothing},
        {"into the second user's column: a copy",
         Plain(4),
         0,
         150,
         60,
         1,
         0,
         0,
         At(10, 0),
         At(11, 0),
         {100, 40, 200, 80},
         kCopyAppointment},
        {"into a column of right 1", Plain(4), 0, 250, 60, 2, 0, 1, 0, 0, {}, kNothing},
        {"left of the area: the first shown column",
         Plain(4),
         0,
         -30,
         80,
         0,
         0,
         0,
         At(10, 30),
         At(11, 30),
         {0, 60, 100, 100},
         kChangeAppointment},
        {"right of the last column: the last shown one",
         Plain(4),
         0,
         380,
         60,
         2,
         0,
         1,
         0,
         0,
         {},
         kNothing},
        {"far below the area: the cursor stays in it",
         Plain(4),
         0,
         50,
         1000,
         0,
         0,
         0,
         At(18, 20),
         At(19, 20),
         {0, 373, 100, 413},
         kChangeAppointment},
        {"into the own result part",
         Plain(4),
         1,
         80,
         60,
         0,
         1,
         0,
         At(10, 0),
         At(11, 0),
         {60, 40, 100, 80},
         kCreateResult},
        {"the appointment part of another column with results shown",
         Plain(4),
         1,
         190,
         60,
         1,
         0,
         0,
         At(10, 0),
         At(11, 0),
         {100, 40, 160, 80},
         kCopyAppointment},
        {"right 2: not within its own column", Plain(2), 0, 50, 80, 0, 0, 1, 0, 0, {}, kNothing},
        {"right 2: copied into a column of right 3",
         Plain(2),
         0,
         150,
         80,
         1,
         0,
         0,
         At(10, 30),
         At(11, 30),
         {100, 60, 200, 100},
         kCopyAppointment},
        {"frozen: not within its column", Frozen(4), 0, 50, 80, 0, 0, 1, 0, 0, {}, kNothing},
        {"frozen: copied into another column",
         Frozen(4),
         0,
         150,
         80,
         1,
         0,
         0,
         At(10, 30),
         At(11, 30),
         {100, 60, 200, 100},
         kCopyAppointment},
        {"frozen at right 4: into its result part",
         Frozen(4),
         1,
         80,
         60,
         0,
         1,
         0,
         At(10, 0),
         At(11, 0),
         {60, 40, 100, 80},
         kCreateResult},
        {"frozen with a result: not into its result part",
         WithResult(Frozen(4)),
         1,
         80,
         60,
         0,
         1,
         1,
         0,
         0,
         {},
         kNothing},
        {"another user's private item: not copied",
         OthersPrivate(4),
         0,
         150,
         60,
         1,
         0,
         1,
         0,
         0,
         {},
         kNothing},
        {"the own private item: within its column",
         OwnPrivate(),
         0,
         50,
         80,
         0,
         0,
         0,
         At(10, 30),
         At(11, 30),
         {0, 60, 100, 100},
         kChangeAppointment},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        geometry_.resultView = c.resultView;
        // The selected box lies in the first column, so the right over that column must be the one
        // the selection carries.
        geometry_.levels[0] = c.selection.level;
        const Target target = Step(c.selection, press_, geometry_, c.x, c.y);
        // Even a forbidden target keeps the drag alive, since the cursor may go on to a column
        // that takes the item.
        EXPECT_EQ(0, target.endDrag);
        EXPECT_EQ(c.column, target.column);
        EXPECT_EQ(c.resultPart, target.resultPart);
        EXPECT_EQ(c.forbidden, target.forbidden);
        if (!c.forbidden) {
            EXPECT_TRUE(target.valid);
            EXPECT_EQ(c.start, target.start);
            EXPECT_EQ(c.end, target.end);
            EXPECT_EQ(c.frame.left, target.frame.left);
            EXPECT_EQ(c.frame.top, target.frame.top);
            EXPECT_EQ(c.frame.right, target.frame.right);
            EXPECT_EQ(c.frame.bottom, target.frame.bottom);
        }
        // Checked for forbidden rows too, where the drop must do nothing. It does nothing either
        // when an allowed target equals the place the item came from.
        EXPECT_EQ(c.drop, DropOf(c.selection, press_, geometry_, target));
    }
}

TEST_F(AreaDragStep, EdgesAndResultsKeepTheirPlaceAndAtLeastOneStep)
{
    // The bottom edge 20 pixels down ends at 11:30; up to the top it would end before the
    // start and draws nothing.
    press_.edge = kBottomEdge;
    // The press point moves with the edge under test, so that the distance dragged is counted from
    // the line that was grabbed.
    press_.downY = 80;
    // x 500 lies outside the area, yet the frame keeps the first column's sides: dragging an edge
    // changes a time and ignores the cursor's x.
    Target target = Step(Plain(3), press_, geometry_, 500, 100);
    EXPECT_TRUE(target.valid);
    EXPECT_EQ(At(10, 0), target.start);
    EXPECT_EQ(At(11, 30), target.end);
    EXPECT_EQ(0, target.frame.left);
    EXPECT_EQ(100, target.frame.right);
    EXPECT_EQ(kChangeAppointment, DropOf(Plain(3), press_, geometry_, target));
    // y 45 is 67.5 minutes after 09:00, which is cut to 60, so the end falls on the start at 10:00
    // and no step is left between them.
    target = Step(Plain(3), press_, geometry_, 50, 45);
    EXPECT_FALSE(target.valid);
    EXPECT_EQ(kNothing, DropOf(Plain(3), press_, geometry_, target));
    // The top edge pulled to the bottom leaves less than a step.
    press_.edge = kTopEdge;
    press_.downY = 40;
    EXPECT_FALSE(Step(Plain(3), press_, geometry_, 50, 80).valid);
    // y 79 is 118.5 minutes after 09:00, cut to 110: exactly one step remains, the shortest length
    // still drawn. One pixel further, at y 80 above, nothing remains.
    EXPECT_TRUE(Step(Plain(3), press_, geometry_, 50, 79).valid);  // 10:50-11:00

    // An edge below right 3 and a frozen result end the drag; a frozen edge is ignored.
    EXPECT_EQ(1, Step(Plain(2), press_, geometry_, 50, 50).endDrag);
    // Unlike endDrag, ignore is the answer for an edge of a frozen appointment; the two are
    // separate flags of the target and a caller has to look at both.
    EXPECT_EQ(1, Step(Frozen(4), press_, geometry_, 50, 50).ignore);
    press_.edge = kMove;
    EXPECT_EQ(1, Step(Frozen(4, 0), press_, geometry_, 50, 50).endDrag);

    // A result keeps its box's width wherever the cursor goes.
    geometry_.resultView = 1;
    // The box is now the result part of the first column, its right 40 pixels.
    press_.box = {60, 40, 100, 80};
    press_.downY = 60;
    // x 250 is over the third column, where the viewer has only right 1, but a result cannot leave
    // its column, so that right does not matter. The 20 pixels down still move it by half an hour.
    target = Step(Plain(3, 0), press_, geometry_, 250, 80);
    EXPECT_TRUE(target.valid);
    EXPECT_EQ(0, target.column);
    EXPECT_EQ(1, target.resultPart);
    EXPECT_EQ(60, target.frame.left);
    EXPECT_EQ(100, target.frame.right);
    EXPECT_EQ(At(10, 30), target.start);
    EXPECT_EQ(kChangeResult, DropOf(Plain(3, 0), press_, geometry_, target));
}

TEST_F(AreaDragStep, ADropRightOfTheOnlyColumnTakesItsResultPart)
{
    // Only the first column is shown, so x 300 is past its right side and the cursor is brought
    // back to it. With results shown that side is the result part, and the drop creates a result.
    geometry_.lastShown = 0;
    geometry_.resultView = 1;
    const Target target = Step(Plain(4), press_, geometry_, 300, 60);
    EXPECT_EQ(0, target.column);
    EXPECT_EQ(1, target.resultPart);
    EXPECT_EQ(kCreateResult, DropOf(Plain(4), press_, geometry_, target));
    // Without a result part the same drop falls on the appointment's own column at its own time,
    // so there is nothing to change.
    geometry_.resultView = 0;
    EXPECT_EQ(kNothing,
              DropOf(Plain(4), press_, geometry_, Step(Plain(4), press_, geometry_, 300, 60)));
}

TEST_F(AreaDragStep, ADragPastTheFirstSupportedDayPinsTheStartAndKeepsTheLength)
{
    // The day begins 20 pixels above the area's top. Dragging from y 60 to 0 is 90 minutes up and
    // would start the box at 23:30 of the day before.
    scale_.top = LocalTime::Make(1990, 1, 1, 0, 30, 0);
    press_.box = {0, 20, 100, 60};  // 01:00-02:00
    press_.downStart = LocalTime::Make(1990, 1, 1, 1, 0, 0);
    press_.downEnd = LocalTime::Make(1990, 1, 1, 2, 0, 0);
    const Target target = Step(Plain(4), press_, geometry_, 50, 0);
    EXPECT_TRUE(target.valid);
    EXPECT_EQ(RangeStart(), target.start);
    // The end follows the pinned start; pinning the start alone would have stretched the
    // appointment.
    EXPECT_EQ(RangeStart() + 3600, target.end);
    // At the other end the end is pinned to 2029-12-31 23:59.
    scale_.top = LocalTime::Make(2029, 12, 31, 22, 0, 0);
    press_.box = {0, 40, 100, 80};  // 23:00-24:00
    press_.downStart = LocalTime::Make(2029, 12, 31, 23, 0, 0);
    // Midnight after the last day, one minute past RangeEnd, so this box reaches over the limit
    // before it is moved.
    press_.downEnd = press_.downStart + 3600;
    const Target late = Step(Plain(4), press_, geometry_, 50, 399);
    EXPECT_EQ(RangeEnd(), late.end);
    // This gives 22:59, which is not on a 10 minute step: at the limit, keeping the length goes
    // before snapping.
    EXPECT_EQ(RangeEnd() - 3600, late.start);
}

TEST(AreaDrag, ACopyOfAWhiteItemIsGreenAndOnlyOwnPrivateTextsLeaveTheirColumn)
{
    AppointmentRecord record = {};
    // An appointment in the frozen colour must not pass it on, or its copy would be frozen as
    // well.
    record.colour = kFrozenColour;
    EXPECT_EQ(kCopiedWhiteColour, CopyColour(record));
    EXPECT_EQ(1, MayCopy(record, 0));
    record.colour = 0x0080FF;
    EXPECT_EQ(0x0080FFu, CopyColour(record));
    const char secret[9] = {0, '\t', 0, 0, 0x34, 0x12, 0, 0, 'x'};
    // The text contains zero bytes, the first at its very start, so a string copy would stop at
    // once.
    std::memcpy(record.text, secret, sizeof secret);
    record.colour = kFrozenColour;
    // For a private text the copy's colour comes out of the text and not from record.colour, which
    // is set to the frozen colour here to show the difference.
    EXPECT_EQ(0x1234u, CopyColour(record));
    // The same record is refused or allowed by the second argument alone, while the ordinary
    // record above may be copied even with 0.
    EXPECT_EQ(0, MayCopy(record, 0));
    EXPECT_EQ(1, MayCopy(record, 1));
}

TEST(AreaMenu, TheItemsFollowTheSelectionAndTheRights)
{
    using AreaMenu::States;
    struct Case {
        const char* what;
        Selection selection;
        int columnLevel;
        // cut, copy, paste, delete, create, change, create/change/delete result
        States expected;
    };
    Selection none;
    // Paste goes by the right over the column, not by the selected item, so it stays on over
    // another user's private item; create does the same but is off over a result. A frozen item at
    // right 4 may be changed but not cut or deleted. Creating and changing a result are never
    // offered together, as an item has at most one.
    const Case cases[] = {
        {"nothing selected, right 4", none, 4, {0, 0, 1, 0, 1, 0, 0, 0, 0}},
        {"nothing selected, right 2", none, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"plain, right 2", Plain(2), 2, {0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"plain, right 3", Plain(3), 3, {1, 1, 1, 1, 1, 1, 1, 0, 0}},
        {"plain with a result, right 3", WithResult(Plain(3)), 3, {1, 1, 1, 1, 1, 1, 0, 1, 1}},
        {"frozen, right 3", Frozen(3), 3, {0, 1, 1, 0, 1, 0, 0, 0, 0}},
        {"frozen, right 4", Frozen(4), 4, {0, 1, 1, 0, 1, 1, 1, 0, 0}},
        {"frozen with a result, right 4", WithResult(Frozen(4)), 4, {0, 1, 1, 0, 1, 1, 0, 1, 0}},
        {"own private with a result", WithResult(OwnPrivate()), 4, {1, 1, 1, 1, 1, 1, 0, 1, 1}},
        {"others' private, right 4", WithResult(OthersPrivate(4)), 4, {0, 0, 1, 0, 1, 0, 0, 0, 0}},
        {"result, right 2", Plain(2, 0), 2, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"result, right 3", Plain(3, 0), 3, {0, 0, 1, 0, 0, 0, 0, 1, 1}},
        {"frozen result, right 4", Frozen(4, 0), 4, {0, 0, 1, 0, 0, 0, 0, 1, 0}},
        {"own private result", OwnPrivate(0), 4, {0, 0, 1, 0, 0, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last three arguments are whether there is a text to paste, whether results are shown
        // and whether the display limit is on. They stay fixed here so that the rows differ only
        // in selection and right.
        const States states = AreaMenu::StatesOf(c.selection, c.columnLevel, 1, 1, 0);
        EXPECT_EQ(c.expected.cut, states.cut);
        EXPECT_EQ(c.expected.copy, states.copy);
        EXPECT_EQ(c.expected.paste, states.paste);
        EXPECT_EQ(c.expected.deleteItem, states.deleteItem);
        EXPECT_EQ(c.expected.create, states.create);
        EXPECT_EQ(c.expected.change, states.change);
        EXPECT_EQ(c.expected.createResult, states.createResult);
        EXPECT_EQ(c.expected.changeResult, states.changeResult);
        EXPECT_EQ(c.expected.deleteResult, states.deleteResult);
        EXPECT_EQ(1, states.resultViewChecked);
        EXPECT_EQ(0, states.limitChecked);
    }
    // Paste needs a text the paste would take; the menu follows the part and the result view.
    EXPECT_EQ(0, AreaMenu::StatesOf(Plain(4), 4, 0, 0, 1).paste);
    EXPECT_EQ(1, AreaMenu::StatesOf(Plain(4), 4, 0, 0, 1).limitChecked);
    EXPECT_EQ(AreaMenu::kWithResults, AreaMenu::KindOf(Plain(4), 1));
    EXPECT_EQ(AreaMenu::kWithoutResults, AreaMenu::KindOf(Plain(4), 0));
    // Nothing is selected in it: an empty place in the result part still gets the result menu,
    // because the part decides and not the item.
    Selection resultSlot;
    resultSlot.isAppointment = 0;
    EXPECT_EQ(AreaMenu::kResultMenu, AreaMenu::KindOf(resultSlot, 1));
}

}  // namespace
