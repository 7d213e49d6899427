// The activity list on paper with made-up printer metrics: the room the area leaves, the rows
// of each page and the columns' widths.
#include "plugins/activity/model/ActivityPrintLayout.h"

#include "plugins/shared/printsetup/PrintSummary.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(ActivityPrintLayout, TheAreaAndTheTextGiveRowsAndPages)
{
    const PrintArea a4{0, 0, 2000, 3000};
    const struct {
        int textHeight, lines;
        PrintArea area;
        int items;
        int error, rowsPerPage, pages;
    } cases[] = {
        // Header 54, rows 154: (3000 - 54) / 154 = 19 a page.
        {50, 3, a4, 25, 0, 19, 2},
        {50, 3, a4, 19, 0, 19, 1},
        {50, 3, a4, 20, 0, 19, 2},
        {50, 1, a4, 1000, 0, 54, 19},
        {50, 5, a4, 7, 0, 11, 1},
        {50, 3, a4, 0, PrintSummary::kNothingToPrint, 19, 0},
        {50, 3, a4, -1, PrintSummary::kNothingToPrint, 19, 0},
        // No room for a row below the header, or none at all.
        {50, 3, PrintArea{0, 0, 2000, 200}, 25, PrintSummary::kAreaTooSmall, 0, 0},
        {50, 3, PrintArea{0, 100, 2000, 100}, 25, PrintSummary::kAreaTooSmall, 0, 0},
        {50, 3, PrintArea{500, 0, 400, 3000}, 25, PrintSummary::kAreaTooSmall, 0, 0},
        {0, 3, a4, 25, PrintSummary::kAreaTooSmall, 0, 0},
        {-4, 3, a4, 25, PrintSummary::kAreaTooSmall, 0, 0},
        {INT_MAX, 5, a4, 25, PrintSummary::kAreaTooSmall, 0, 0},
        // An area as high as 32 bits reach: (2^32 - 1 - 5) / 5 rows a page.
        {1, 1, PrintArea{0, INT_MIN, 10, INT_MAX}, INT_MAX, 0, 858993458, 3},
    };
    for (const auto& c : cases) {
        const ActivityPrintLayout layout =
            ActivityPrintLayout::Compute(c.textHeight, c.lines, c.area, c.items);
        EXPECT_EQ(c.error, layout.error) << c.textHeight << " " << c.lines << " " << c.items;
        EXPECT_EQ(c.rowsPerPage, layout.rowsPerPage) << c.textHeight << " " << c.items;
        EXPECT_EQ(c.pages, layout.pageCount) << c.textHeight << " " << c.items;
    }
    const ActivityPrintLayout layout = ActivityPrintLayout::Compute(50, 3, a4, 25);
    EXPECT_EQ(54, layout.headerHeight);
    EXPECT_EQ(154, layout.rowHeight);
    EXPECT_EQ(100 + 54 + 19 * 154, layout.TableBottom(100));
}

// 25 rows at 10 a page: 10, 10 and 5, each page's grid of 10 rows.
TEST(ActivityPrintLayout, RowsFallOntoPagesInDisplayOrder)
{
    // Header 24, rows 64 (20 x 3 + 4): (664 - 24) / 64 = 10 a page.
    const ActivityPrintLayout layout =
        ActivityPrintLayout::Compute(20, 3, PrintArea{0, 0, 800, 664}, 25);
    ASSERT_EQ(10, layout.rowsPerPage);
    ASSERT_EQ(3, layout.pageCount);
    const int first[] = {0, 0, 10, 20, 0};
    const int rows[] = {0, 10, 10, 5, 0};
    for (int page = 0; page <= 4; ++page) {
        EXPECT_EQ(rows[page], layout.RowsOn(page)) << page;
        if (rows[page] > 0) {
            EXPECT_EQ(first[page], layout.FirstRow(page)) << page;
        }
    }
    EXPECT_EQ(24 + 10 * 64, layout.TableBottom(0));
}

TEST(ActivityPrintLayout, ColumnsKeepTheScreensProportionsAcrossTheArea)
{
    EXPECT_EQ((std::vector<int>{200, 400, 1200}), PrintColumnWidths(1800, {50, 100, 300}));
    EXPECT_EQ((std::vector<int>{333, 333, 333}), PrintColumnWidths(1000, {10, 10, 10}));
    EXPECT_EQ((std::vector<int>{0, 1000}), PrintColumnWidths(1000, {-5, 10}));
    EXPECT_EQ((std::vector<int>{0, 0}), PrintColumnWidths(1000, {0, 0}));
    EXPECT_TRUE(PrintColumnWidths(1000, {}).empty());
}

}  // namespace
