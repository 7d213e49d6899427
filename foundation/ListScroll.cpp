/*
 * Works out scroll positions in whole rows: one function answers a scroll request, the others
 * build the state it reads from counts and pixel heights.
 */
#include "foundation/ListScroll.h"

#include <algorithm>

int ScrollTarget(const ScrollState& state, int request, int thumbPosition, EmptyPage emptyPage)
{
    const int position = state.position;
    const int page = state.page <= 0 && emptyPage == kEmptyPageMovesALine ? 1 : state.page;
    switch (request) {
    case kScrollLineUp: return position > state.minimum ? position - 1 : position;
    case kScrollLineDown:
        // Stops once the last entry is in view.
        return position + state.page - 1 < state.maximum ? position + 1 : position;
    case kScrollPageUp: return std::max(position - page, state.minimum);
    case kScrollPageDown:
        // With maximum 9 and page 4 the last start is 6; minimum wins when the list is shorter
        // than a page.
        return std::max(std::min(position + page, state.maximum - page + 1), state.minimum);
    case kScrollThumbTrack: return thumbPosition;
    default: return position;
    }
}

ScrollState ListScroll(int count, int roomHeight, int rowHeight, int position)
{
    ScrollState state;
    state.maximum = count - 1;
    // rowHeight must not be 0; a partly visible row is not counted.
    state.page = std::max(roomHeight, 0) / rowHeight;
    state.position = position;
    return state;
}

ScrollState KeepLastPageFull(const ScrollState& current, int count, int paneHeight, int rowHeight)
{
    ScrollState state = current;
    state.maximum = count - 1;
    state.page = std::max(paneHeight, 0) / rowHeight;
    // Position 8, page 4 and count 10 give 6.
    if (state.position + state.page > count) {
        state.position = std::max(count - state.page, 0);
    }
    return state;
}
