/*
 * Checks how a list is cut into printed pages: row height, rows per page, page count and the rows
 * left for the last page, with the error reported when nothing fits or there is nothing to print.
 * Area builds the rectangle, RowPages::Compute does the division, and its result is then asked
 * about single pages. Pages count from 1 and rows from 0.
 */
#include "plugins/shared/printsetup/PrintSummary.h"
#include "plugins/shared/printsetup/RowPages.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The corner is off the origin, so using right or bottom alone as a size would give wrong results.
// A negative height puts the bottom above the top.
PrintArea Area(int width, int height)
{
    PrintArea area;
    area.left = 100;
    area.top = 200;
    area.right = area.left + width;
    area.bottom = area.top + height;
    return area;
}

TEST(RowPagesTest, RowsFillThePagesBelowTheHeader)
{
    struct Case {
        int textHeight, lines, padding, width, height, items;
        int error, rowHeight, rowsPerPage, pages, lastRows;
    };
    // Rows of 50 x 3 + 3 below a header of 54: 10 rows in 1584 pixels.
    const Case cases[] = {
        {50, 3, 3, 1000, 1584, 25, PrintSummary::kNone, 153, 10, 3, 5},
        {50, 3, 3, 1000, 1584, 1, PrintSummary::kNone, 153, 10, 1, 1},
        {50, 3, 3, 1000, 1584, 30, PrintSummary::kNone, 153, 10, 3, 10},
        {50, 3, 3, 1000, 1583, 25, PrintSummary::kNone, 153, 9, 3, 7},
        {50, 0, 3, 1000, 1584, 25, PrintSummary::kNone, 3, 510, 1, 25},
        {50, 3, 4, 1000, 1584, 25, PrintSummary::kNone, 154, 9, 3, 7},
        // Nothing to print, once the area has room.
        {50, 3, 3, 1000, 1584, 0, PrintSummary::kNothingToPrint, 153, 10, 0, 0},
        {50, 3, 3, 1000, 1584, -1, PrintSummary::kNothingToPrint, 153, 10, 0, 0},
        {50, 3, 3, 0, 0, 0, PrintSummary::kAreaTooSmall, 153, 0, 0, 0},
        // No room for one row, no width, no text height, no area.
        {50, 3, 3, 1000, 200, 25, PrintSummary::kAreaTooSmall, 153, 0, 0, 0},
        {50, 3, 3, 0, 1584, 25, PrintSummary::kAreaTooSmall, 153, 0, 0, 0},
        {0, 3, 3, 1000, 1584, 25, PrintSummary::kAreaTooSmall, 3, 0, 0, 0},
        {50, 3, 3, 1000, -5, 25, PrintSummary::kAreaTooSmall, 153, 0, 0, 0},
        // Metrics past an int's range count as too tall a row.
        {INT_MAX, 3, 3, 1000, 1584, 25, PrintSummary::kAreaTooSmall, INT_MAX, 0, 0, 0},
    };
    // One pixel can cost a row: (1584 - 54) / 153 is exactly 10, while 1583 leaves 1529 and only 9
    // whole rows. 25 items still take 3 pages, but the last then holds 25 - 18 = 7.
    for (const Case& c : cases) {
        const RowPages pages =
            RowPages::Compute(c.textHeight, c.lines, c.padding, Area(c.width, c.height), c.items);
        EXPECT_EQ(c.error, pages.error) << c.height << " " << c.items;
        EXPECT_EQ(c.rowHeight, pages.rowHeight) << c.height << " " << c.items;
        EXPECT_EQ(c.rowsPerPage, pages.rowsPerPage) << c.height << " " << c.items;
        EXPECT_EQ(c.pages, pages.pageCount) << c.height << " " << c.items;
        // When there are no pages this asks for page 0, which must give 0 rows.
        EXPECT_EQ(c.lastRows, pages.RowsOn(pages.pageCount)) << c.height << " " << c.items;
    }
    const RowPages pages = RowPages::Compute(50, 3, 3, Area(1000, 1584), 25);
    EXPECT_EQ(54, pages.headerHeight);
    EXPECT_EQ(20, pages.FirstRow(3));
    EXPECT_EQ(0, pages.RowsOn(0));
    EXPECT_EQ(0, pages.RowsOn(4));
}

}  // namespace
