/*
 * Computes where a scroll request moves a list, from numbers alone.
 */
#include "host/orgselect/SelectorScroll.h"

#include <algorithm>

int ScrollTarget(const ScrollState& state, int request, int thumbPosition)
{
    const int position = state.position;
    switch (request) {
    case kScrollLineUp: return position > state.minimum ? position - 1 : position;
    case kScrollLineDown:
        // Stops once the last entry is in view.
        return position + state.page - 1 < state.maximum ? position + 1 : position;
    case kScrollPageUp: return std::max(position - state.page, state.minimum);
    case kScrollPageDown:
        // With maximum 11, page 5 and position 5 the result is min(10, 7) = 7, showing 7 to 11; a
        // list shorter than the page stays at minimum.
        return std::max(std::min(position + state.page, state.maximum - state.page + 1),
                        state.minimum);
    case kScrollThumbTrack: return thumbPosition;
    default: return position;
    }
}
