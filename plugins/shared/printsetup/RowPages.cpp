/*
 * Divides a list into pages from the text height, the print area and the item count. Compute
 * settles the heights, then the rows a page, then the pages, and returns at the first error with
 * pageCount still 0. FirstRow and RowsOn only read those results.
 */
#include "plugins/shared/printsetup/RowPages.h"

#include "plugins/shared/printsetup/PrintSummary.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

const int kHeaderPadding = 4;

// Heights from any metrics stay within an int; larger ones count as too large a row.
int Clamped(int64_t value)
{
    return static_cast<int>(std::min<int64_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

RowPages RowPages::Compute(int textHeight, int linesPerRow, int rowPadding, const PrintArea& area,
                           int itemCount)
{
    RowPages pages;
    pages.itemCount = std::max(itemCount, 0);
    pages.textHeight = textHeight;
    pages.headerHeight = Clamped(int64_t{textHeight} + kHeaderPadding);
    // The sum is done in 64 bits, so a huge height is clamped instead of wrapping to a negative
    // one.
    pages.rowHeight = Clamped(int64_t{textHeight} * std::max(linesPerRow, 0) + rowPadding);
    const int64_t areaHeight = int64_t{area.bottom} - area.top;
    const int64_t areaWidth = int64_t{area.right} - area.left;
    if (textHeight <= 0 || pages.rowHeight <= 0 || areaWidth <= 0 ||
        areaHeight <= pages.headerHeight) {
        pages.error = PrintSummary::kAreaTooSmall;
        return pages;
    }
    // With a text height of 20, two lines a row and padding 6, an area 500 high gives (500 - 24) /
    // 46 = 10 rows.
    pages.rowsPerPage = Clamped((areaHeight - pages.headerHeight) / pages.rowHeight);
    if (pages.rowsPerPage <= 0) {
        pages.rowsPerPage = 0;
        pages.error = PrintSummary::kAreaTooSmall;
        return pages;
    }
    // Rounds up: 45 items at 20 a page give (45 + 19) / 20 = 3 pages, and no items give 19 / 20 =
    // 0.
    pages.pageCount =
        static_cast<int>((int64_t{pages.itemCount} + pages.rowsPerPage - 1) / pages.rowsPerPage);
    if (pages.pageCount == 0) pages.error = PrintSummary::kNothingToPrint;
    return pages;
}

int RowPages::FirstRow(int page) const
{
    return (page - 1) * rowsPerPage;
}

int RowPages::RowsOn(int page) const
{
    if (page < 1 || page > pageCount) return 0;
    // The last page takes what is left: page 3 of 45 items at 20 a page prints 45 - 40 = 5.
    return std::min(rowsPerPage, itemCount - FirstRow(page));
}
