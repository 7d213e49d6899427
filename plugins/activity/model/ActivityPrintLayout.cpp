/*
 * Fits the activity list onto printed pages: the paging of rows comes from the RowPages arithmetic
 * with this list's own row padding, and the column widths are scaled from screen to paper.
 */
#include "plugins/activity/model/ActivityPrintLayout.h"

#include <algorithm>
#include <cstdint>

ActivityPrintLayout ActivityPrintLayout::Compute(int textHeight, int linesPerRow,
                                                 const PrintArea& area, int itemCount)
{
    ActivityPrintLayout layout;
    static_cast<RowPages&>(layout) =
        RowPages::Compute(textHeight, linesPerRow, kRowPadding, area, itemCount);
    return layout;
}

int ActivityPrintLayout::TableBottom(int top) const
{
    return top + headerHeight + rowsPerPage * rowHeight;
}

std::vector<int> PrintColumnWidths(int areaWidth, const std::vector<int>& screenWidths)
{
    int64_t total = 0;
    for (int width : screenWidths) total += std::max(width, 0);
    std::vector<int> widths;
    for (int width : screenWidths) {
        // Multiplied in 64 bits before the division, which rounds down: an area of 1000 with
        // screen widths 100, 200 and -5 gives 333, 666 and 0, so the sum can fall short of the
        // area.
        widths.push_back(
            total > 0 ? static_cast<int>(int64_t{areaWidth} * std::max(width, 0) / total) : 0);
    }
    return widths;
}
