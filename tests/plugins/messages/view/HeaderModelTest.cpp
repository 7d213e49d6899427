#include "plugins/messages/view/HeaderModel.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<int> Widths(const HeaderModel& header)
{
    std::vector<int> widths;
    for (int c = 0; c < header.ColumnCount(); ++c) widths.push_back(header.Width(c));
    return widths;
}

HeaderModel Header(const std::vector<int>& weights, int width, int minimum = 10)
{
    HeaderModel header(minimum);
    for (int weight : weights) header.AddColumn(weight, true, width);
    header.Distribute(width);
    return header;
}

TEST(HeaderModel, DistributesTheStripByWeightsAboveTheMinimum)
{
    const struct {
        std::vector<int> weights;
        int width;
        std::vector<int> expected;
    } cases[] = {
        {{1, 1, 1, 1}, 403, {100, 100, 100, 103}},
        {{1, 2, 1, 4}, 800, {100, 200, 100, 400}},
        {{1, 1, 1, 100}, 403, {10, 10, 10, 373}},  // three pinned to the minimum
        {{1, 1, 100, 1}, 50, {10, 10, 20, 10}},    // the remainder moves left
        {{1, 1, 1, 1}, 40, {10, 10, 10, 10}},
        // Narrower than four minimums: shared evenly, the last column takes the rest.
        {{1, 1, 1, 1}, 30, {7, 7, 7, 9}},
        {{5, 1, 1, 1}, 3, {0, 0, 0, 3}},
        {{1, 1, 1, 1}, -5, {0, 0, 0, 0}},
    };
    for (const auto& test : cases) {
        const HeaderModel header = Header(test.weights, test.width);
        EXPECT_EQ(test.expected, Widths(header)) << test.width;
    }
}

TEST(HeaderModel, AddingAColumnSharesTheStripAndRefusesAWeightBelowOne)
{
    HeaderModel header(10);
    EXPECT_TRUE(header.AddColumn(1, true, 300));
    EXPECT_EQ(std::vector<int>{300}, Widths(header));
    EXPECT_TRUE(header.AddColumn(2, false, 300));
    EXPECT_EQ((std::vector<int>{100, 200}), Widths(header));
    EXPECT_FALSE(header.AddColumn(0, true, 300));
    EXPECT_EQ(2, header.ColumnCount());
    EXPECT_EQ(1, header.Weight(7));  // out of range: the first weight
}

// A drag: the pointer goes onto a boundary at (column, x), the left button goes down on that
// column's button, which captures the pointer, the pointer moves to each x of the strip, and
// the button comes up.
struct Drag {
    int column, x;
    std::vector<int> moves;
    std::vector<int> expected;
};

TEST(HeaderModel, DraggingABoundaryKeepsTheSumAndTheMinimum)
{
    const Drag drags[] = {
        {1, 1, {131}, {130, 70, 100, 103}},           // the left edge of column 1
        {0, 99, {79}, {80, 120, 100, 103}},           // the right edge of column 0
        {1, 1, {600}, {190, 10, 100, 103}},           // the right neighbour stays 10 wide
        {2, 0, {-100}, {100, 10, 190, 103}},          // the left neighbour too
        {1, 2, {120, 100, 80}, {80, 120, 100, 103}},  // each move from where the last left it
        {3, 0, {210}, {100, 100, 10, 193}},           // the last column's left edge
    };
    for (const Drag& drag : drags) {
        HeaderModel header = Header({1, 1, 1, 1}, 403);
        header.MouseMove(drag.column, drag.x, false);
        header.LeftDown(drag.column);
        for (int x : drag.moves) {
            // The capturing button gets the pointer in its own coordinates, 16 bits wide.
            header.MouseMove(drag.column, (x - header.Left(drag.column)) & 0xFFFF, false);
        }
        const HeaderModel::Reply up = header.LeftUp(drag.column, true);
        const std::vector<int> widths = Widths(header);
        EXPECT_EQ(drag.expected, widths) << drag.column << " " << drag.x;
        EXPECT_EQ(403, std::accumulate(widths.begin(), widths.end(), 0));
        // The widths after the drag are the new weights.
        for (int c = 0; c < 4; ++c) EXPECT_EQ(widths[c], header.Weight(c));
        EXPECT_TRUE(up.resized);
    }
}

TEST(HeaderModel, TheOuterEdgesAreNoBoundaries)
{
    HeaderModel header = Header({1, 1, 1, 1}, 403);
    EXPECT_EQ(HeaderModel::kDefaultCursor, header.MouseMove(0, 1, false).cursor);
    EXPECT_EQ(HeaderModel::kPlain, header.MouseModeNow());
    EXPECT_EQ(HeaderModel::kDefaultCursor, header.MouseMove(3, 102, false).cursor);
    EXPECT_EQ(HeaderModel::kBoundaryCursor, header.MouseMove(3, 2, false).cursor);
    EXPECT_EQ(HeaderModel::kResize, header.MouseModeNow());
    // A pushed button offers no boundary.
    EXPECT_EQ(HeaderModel::kDefaultCursor, header.MouseMove(3, 2, true).cursor);
}

TEST(HeaderModel, ADoubleClickOnABoundaryEvensItsColumns)
{
    HeaderModel header = Header({1, 3, 1, 1}, 601);
    EXPECT_EQ((std::vector<int>{100, 300, 100, 101}), Widths(header));
    header.MouseMove(1, 1, false);  // boundary 0
    const HeaderModel::Reply reply = header.DoubleClick(1);
    EXPECT_TRUE(reply.evened && reply.resized && reply.moved);
    EXPECT_EQ((std::vector<int>{200, 200, 100, 101}), Widths(header));
    header.MouseMove(2, 99, false);  // boundary 2: 201 pixels, the left takes the smaller half
    header.DoubleClick(2);
    EXPECT_EQ((std::vector<int>{200, 200, 100, 101}), Widths(header));
    header.MouseMove(1, 199, false);  // boundary 1
    header.DoubleClick(1);
    EXPECT_EQ((std::vector<int>{200, 150, 150, 101}), Widths(header));
    header.MouseMove(2, 50, false);  // off the boundaries: nothing evens
    EXPECT_FALSE(header.DoubleClick(2).evened);
}

TEST(HeaderModel, ClicksAndTheMenuCycleTheSortStates)
{
    HeaderModel header = Header({1, 1, 1, 1}, 403);
    header.SetSortColumn(0, HeaderModel::kAscending);
    auto click = [&](int column) {
        header.MouseMove(column, 50, false);
        header.LeftDown(column);
        return header.LeftUp(column, true);
    };
    // {what, column, expected states of the four columns, sorted notification}
    const struct {
        char what;  // 'c' click, 'm' menu ascending, 'n' menu descending
        int column;
        std::vector<int> states;
        bool sorted;
    } steps[] = {
        {'c', 0, {2, 0, 0, 0}, true},  // the sorted column reverses
        {'c', 0, {1, 0, 0, 0}, true},
        {'c', 1, {0, 1, 0, 0}, true},  // another column: ascending,
                                       // the old mark cleared
        {'c', 1, {0, 2, 0, 0}, true},
        {'n', 3, {0, 0, 0, 2}, true},
        {'m', 3, {0, 0, 0, 1}, true},
        {'c', 2, {0, 0, 1, 0}, true},
    };
    for (const auto& step : steps) {
        HeaderModel::Reply reply;
        if (step.what == 'c') reply = click(step.column);
        if (step.what == 'm') reply = header.MenuSort(step.column, HeaderModel::kAscending);
        if (step.what == 'n') reply = header.MenuSort(step.column, HeaderModel::kDescending);
        std::vector<int> states;
        for (int c = 0; c < 4; ++c) states.push_back(header.SortStateOf(c));
        EXPECT_EQ(step.states, states) << step.what << step.column;
        EXPECT_EQ(step.sorted, reply.sorted);
        EXPECT_EQ(step.column, header.SortedColumn());
        EXPECT_EQ(HeaderModel::SortCode(step.column, step.states[step.column]),
                  2 * step.column + step.states[step.column] - 1);
    }
    // Released without the capture (the pointer left the button): no sort.
    header.LeftDown(2);
    EXPECT_FALSE(header.LeftUp(2, false).sorted);
    EXPECT_EQ(1, header.SortStateOf(2));
}

TEST(HeaderModel, AColumnThatIsNotSortableIsNeverPushedNorSorted)
{
    HeaderModel header(10);
    header.AddColumn(1, true, 200);
    header.AddColumn(1, false, 200);
    header.MouseMove(1, 50, false);
    EXPECT_EQ(0, header.LeftDown(1).answer);
    EXPECT_FALSE(header.LeftUp(1, true).sorted);
    EXPECT_FALSE(header.MenuSort(1, HeaderModel::kDescending).sorted);
    EXPECT_EQ(0, header.SetSortColumn(-1, 1));
}

TEST(HeaderModel, SortCodesAndStatesGoBothWays)
{
    for (int code = 0; code < 8; ++code) {
        const int column = HeaderModel::ColumnOfCode(code);
        const int state = HeaderModel::StateOfCode(code);
        EXPECT_EQ(code / 2, column);
        EXPECT_EQ(code % 2 == 0 ? HeaderModel::kAscending : HeaderModel::kDescending, state);
        EXPECT_EQ(code, HeaderModel::SortCode(column, state));
    }
}

}  // namespace
