/*
 * Computes a centred position from plain integers, without touching any window.
 */
#include "plugins/shared/dialogs/CentredPlace.h"

namespace CentredPlace {

Box Centre(const Box& window, const Box& reference, const Box& area)
{
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // For a reference from 100 to 500 and a window 200 wide, left is 100 + 200 - 100 = 200.
    int left = reference.left + (reference.right - reference.left) / 2 - width / 2;
    int top = reference.top + (reference.bottom - reference.top) / 2 - height / 2;
    if (top < area.top) top = area.top;
    if (left < area.left) left = area.left;
    if (top + height > area.bottom) top = area.bottom - height;
    if (left + width > area.right) left = area.right - width;
    return {left, top, left + width, top + height};
}

}  // namespace CentredPlace
