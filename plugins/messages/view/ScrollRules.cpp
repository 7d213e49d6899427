/*
 * Computes the scroll bar's moves in whole rows, without touching a window. A caller gets the page
 * size from RowsPerPage and passes it to the other functions, which keep no state.
 */
#include "plugins/messages/view/ScrollRules.h"

#include <algorithm>
#include <cstdlib>

namespace ScrollRules {

int RowsPerPage(int listHeight, int rowHeight)
{
    // Rounds down, unlike Layout::VisibleRows(): a row cut off at the bottom is not part of a
    // page.
    return rowHeight > 0 ? std::max(listHeight, 0) / rowHeight : 0;
}

int NewPosition(const Bar& bar, int code, int rowsPerPage, int thumb)
{
    // The position that puts the last row at the bottom: max 9 and page 4 give 6.
    const int lastPosition = bar.max - std::max(bar.page, 1) + 1;
    int position = bar.position;
    switch (code) {
    case kLineUp:
        if (position > bar.min) --position;
        break;
    case kLineDown:
        if (position + rowsPerPage - 1 < bar.max) ++position;
        break;
    case kPageUp: position -= rowsPerPage; break;
    case kPageDown: position = std::min(position + rowsPerPage, bar.max - rowsPerPage + 1); break;
    case kTop: position = 0; break;
    case kBottom: position = lastPosition; break;
    case kThumb: position = thumb; break;
    default: break;
    }
    // The control keeps its position inside the range: so do the list's rows.
    return std::max(bar.min, std::min(position, std::max(lastPosition, bar.min)));
}

int IsShown(const Bar& bar, int rowsPerPage)
{
    // max is a row index, so with rows 0 to 9 a page of 10 hides the bar and a page of 9 shows it.
    return bar.max >= rowsPerPage || bar.position != 0 ? 1 : 0;
}

int RepaintsAll(int rows, int rowsPerPage)
{
    return std::abs(rows) > rowsPerPage + 1 ? 1 : 0;
}

}  // namespace ScrollRules
