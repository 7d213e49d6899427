/*
 * Chooses a reference point (the pointer, or the centre of the owner or desktop), puts the popup
 * above it, centred across, and then fits each axis into the work area separately.
 */
#include "plugins/messages/view/PopupPlacement.h"

#include <cstdlib>

namespace PopupPlacement {

namespace {

bool Inside(int x, int y, const RowGeometry::Box& box)
{
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

// A value below the near edge goes onto it; one whose reference point plus half the size
// passes the far edge ends at the far edge.
int Fit(int value, int reference, int size, int nearEdge, int farEdge)
{
    // In a work area 0..1000, a popup 400 wide about x 900 starts at 700; 900 + 200 passes 1000,
    // so it moves to 600. The near edge is tested first and wins when both apply.
    if (value < nearEdge) return nearEdge;
    if (reference + size / 2 > farEdge) return farEdge - size;
    return value;
}

}  // namespace

int FirstWidth(int fontHeight)
{
    return std::abs(fontHeight) * 13 + 164;
}

Result Place(int where, int pointerX, int pointerY, const RowGeometry::Box& owner,
             const RowGeometry::Box& desktop, const RowGeometry::Box& workArea, int width,
             int height)
{
    int referenceX = 0;
    int referenceY = 0;
    Result result = {0, 0, true};
    if (where == kAtPointer && Inside(pointerX, pointerY, owner)) {
        referenceX = pointerX;
        referenceY = pointerY;
        result.x = pointerX - width / 2;
        result.y = pointerY - height - 10;
    } else {
        // A pointer outside the owner ends up here too, and the popup is then centred on the owner
        // and still owned.
        const RowGeometry::Box& about =
            where == kAtPointer || where == kOverOwner ? owner : desktop;
        result.owned = where == kAtPointer || where == kOverOwner;
        referenceX = (about.left + about.right) / 2;
        referenceY = (about.top + about.bottom) / 2;
        result.x = referenceX - width / 2;
        result.y = referenceY - height;
    }
    result.x = Fit(result.x, referenceX, width, workArea.left, workArea.right);
    result.y = Fit(result.y, referenceY, height, workArea.top, workArea.bottom);
    return result;
}

}  // namespace PopupPlacement
