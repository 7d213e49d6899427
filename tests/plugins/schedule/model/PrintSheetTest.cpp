// The printed schedule's item count and text list pages, without a printer.
#include "plugins/schedule/model/PrintSheet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

PrintColumn ColumnWith(const char* name, int appointments, int results)
{
    PrintColumn column;
    column.name = name;
    for (int i = 0; i < appointments + results; ++i) {
        PrintBox box;
        box.isResult = i >= appointments;
        box.label = "会議";
        column.boxes.push_back(box);
    }
    return column;
}

TEST(PrintSheetTest, ResultsCountOnlyWhenShown)
{
    const std::vector<PrintColumn> columns = {ColumnWith("a", 2, 1), ColumnWith("b", 0, 2)};
    EXPECT_EQ(2, CountPrintItems(columns, 0));
    EXPECT_EQ(5, CountPrintItems(columns, 1));
    EXPECT_EQ(0, CountPrintItems({}, 1));
    // Name, two items and the empty line; name and the empty line.
    EXPECT_EQ(6u, TextListLines(columns, 0).size());
}

TEST(PrintSheetTest, TextListGoesOnToEveryPage)
{
    // 25 appointments of one user at 10 lines a page: name + 25 + empty line = 27 lines.
    const std::vector<TextListLine> lines = TextListLines({ColumnWith("a", 25, 0)}, 0);
    const std::vector<int> starts = PaginateLines(std::vector<int>(lines.size(), 10), 100);
    EXPECT_EQ((std::vector<int>{0, 10, 20}), starts);
    EXPECT_TRUE(PaginateLines({}, 100).empty());
    EXPECT_EQ((std::vector<int>{0, 1}), PaginateLines({150, 10}, 100));
}

// A box prints at its place across its own screen column, scaled to the page column: the
// third of four 190-pixel columns (a 40-pixel ruler beside them on the screen) holds its boxes
// in the third page column, whatever the window's width.
TEST(PrintSheetTest, ABoxKeepsItsPlaceInItsOwnColumn)
{
    const struct {
        BoxRect box, column;
        int pageLeft, pageWidth;
        int left, right;
    } cases[] = {
        {{380, 0, 570, 10}, {380, 0, 570, 240}, 1000, 400, 1000, 1400},  // the whole column
        {{380, 0, 475, 10}, {380, 0, 570, 240}, 1000, 400, 1000, 1200},  // the left lane
        {{475, 0, 570, 10}, {380, 0, 570, 240}, 1000, 400, 1200, 1400},  // the right lane
        {{0, 0, 190, 10}, {0, 0, 190, 240}, 10, 380, 10, 390},           // the first column
        {{370, 0, 600, 10}, {380, 0, 570, 240}, 1000, 400, 1000, 1400},  // never past its edges
        {{380, 0, 570, 10}, {380, 0, 380, 240}, 1000, 400, 0, 0},        // a column of no width
    };
    for (const auto& c : cases) {
        const BoxSpan span = PageBoxSpan(c.box, c.column, c.pageLeft, c.pageWidth);
        EXPECT_EQ(c.left, span.left) << c.box.left << " in " << c.column.left;
        EXPECT_EQ(c.right, span.right) << c.box.right << " in " << c.column.left;
    }
}

}  // namespace
