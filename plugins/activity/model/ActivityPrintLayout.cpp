#include "plugins/activity/model/ActivityPrintLayout.h"

#include "plugins/shared/printsetup/PrintSummary.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

const int kHeaderPadding = 4;
const int kRowPadding = 4;

// Heights from any metrics stay within an int; larger ones count as too large a row.
int Clamped(int64_t value)
{
    return static_cast<int>(std::min<int64_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

ActivityPrintLayout ActivityPrintLayout::Compute(int textHeight, int linesPerRow,
                                                 const PrintArea& area, int itemCount)
{
    ActivityPrintLayout layout;
    layout.itemCount = std::max(itemCount, 0);
    layout.textHeight = textHeight;
    layout.headerHeight = Clamped(int64_t{textHeight} + kHeaderPadding);
    layout.rowHeight = Clamped(int64_t{textHeight} * linesPerRow + kRowPadding);
    const int64_t areaHeight = int64_t{area.bottom} - area.top;
    const int64_t areaWidth = int64_t{area.right} - area.left;
    if (layout.textHeight <= 0 || layout.headerHeight <= 0 || layout.rowHeight <= 0 ||
        areaHeight <= 0 || areaWidth <= 0) {
        layout.error = PrintSummary::kAreaTooSmall;
        return layout;
    }
    layout.rowsPerPage = Clamped((areaHeight - layout.headerHeight) / layout.rowHeight);
    if (layout.rowsPerPage <= 0) {
        layout.rowsPerPage = 0;
        layout.error = PrintSummary::kAreaTooSmall;
        return layout;
    }
    layout.pageCount =
        static_cast<int>((int64_t{layout.itemCount} + layout.rowsPerPage - 1) / layout.rowsPerPage);
    if (layout.itemCount == 0 || layout.pageCount == 0) layout.error = PrintSummary::kNothingToPrint;
    return layout;
}

int ActivityPrintLayout::FirstRow(int page) const
{
    return (page - 1) * rowsPerPage;
}

int ActivityPrintLayout::RowsOn(int page) const
{
    if (page < 1 || page > pageCount) return 0;
    return std::min(rowsPerPage, itemCount - FirstRow(page));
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
        widths.push_back(total > 0 ? static_cast<int>(int64_t{areaWidth} * std::max(width, 0) /
                                                      total)
                                   : 0);
    }
    return widths;
}
