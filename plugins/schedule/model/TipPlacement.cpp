#include "plugins/schedule/model/TipPlacement.h"

TipPlacement TipPlacement::Place(int anchorX, int anchorY, int width, int height, int above,
                                 int left, int xLimit, int screenWidth, int screenHeight)
{
    TipPlacement place;
    place.width = width;
    place.height = height;
    place.above = above;
    place.left = left;
    place.y = above ? anchorY - height : anchorY + 1;
    place.x = left ? anchorX - width : anchorX + 1;
    if (place.y < 0) {
        place.above = 0;
        place.y = anchorY + 1;
    } else if (place.y + height > screenHeight) {
        place.above = 1;
        place.y = anchorY - height;
    }
    if (place.x < 0) {
        place.left = 0;
        place.x = anchorX + 1;
    } else if (place.x + width > screenWidth) {
        place.left = 1;
        place.x = (xLimit != -1 ? xLimit : anchorX) - width;
    }
    // The edge toward the anchor is the near one; the side at the anchor slants.
    const int nearY = place.above ? height - 1 : 1;
    const int farY = place.above ? 1 : height - 1;
    const int w = width;
    // Which corners stand on the right side, whose line the region has to take in.
    bool right[5] = {};
    if (place.left) {
        const Point outline[5] = {
            {0, nearY}, {w - 1, nearY}, {w - 29, farY}, {0, farY}, {0, nearY}};
        const bool onRight[5] = {false, true, true, false, false};
        for (int i = 0; i < 5; ++i) {
            place.outline[i] = outline[i];
            right[i] = onRight[i];
        }
    } else {
        const Point outline[5] = {
            {w - 1, nearY}, {1, nearY}, {31, farY}, {w - 1, farY}, {w - 1, nearY}};
        const bool onRight[5] = {true, false, false, true, true};
        for (int i = 0; i < 5; ++i) {
            place.outline[i] = outline[i];
            right[i] = onRight[i];
        }
    }
    // A polygon region leaves out the pixels of its right and bottom edges, where the frame
    // is drawn: the region's corners stand one pixel further out there.
    for (int i = 0; i < 5; ++i) {
        place.region[i] = place.outline[i];
        if (right[i]) ++place.region[i].x;
        if (place.outline[i].y == height - 1) ++place.region[i].y;
    }
    return place;
}
