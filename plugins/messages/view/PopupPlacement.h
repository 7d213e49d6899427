#pragma once

#include "plugins/messages/view/RowGeometry.h"

// Where a message's popup window opens and how wide the first one is.
namespace PopupPlacement {

// Placements: at the pointer when it lies over the owner (else centred on the owner),
// centred on the owner, or centred on the desktop without owner.
enum Where { kAtPointer = 0, kOverOwner = 1, kOnDesktop = 2 };

// The first popup's width from the height of the icon titles' font (a negative height, as
// the system gives it): |height| x 13 + 164, so 372 for -16 and 424 for -20.
int FirstWidth(int fontHeight);

struct Result {
    int x, y;
    bool owned;  // the popup has the owner window as its owner
};

// The popup of width x height: above the pointer or about the centre of the owner or of the
// desktop, then fitted into the work area.
Result Place(int where, int pointerX, int pointerY, const RowGeometry::Box& owner,
             const RowGeometry::Box& desktop, const RowGeometry::Box& workArea, int width,
             int height);

}  // namespace PopupPlacement
