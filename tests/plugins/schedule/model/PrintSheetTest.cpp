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

}  // namespace
