/*
 * Computes the balloon's width, tail and place; the buttons and text box follow the width, so
 * FitCharacters belongs before reading them.
 */
#include "plugins/assistant/model/FukidashiGeometry.h"

void FukidashiGeometry::FitCharacters(int maxCharWidth)
{
    // A 20-pixel character wants 330, so edge_ becomes 320; the width never shrinks.
    const long long wanted = static_cast<long long>(maxCharWidth) * 16 + 10;
    // A font wider than any screen would make a balloon no one could see.
    if (wanted > width_ && wanted <= 4096) {
        width_ = static_cast<int>(wanted);
        edge_ = width_ - 10;
    }
}

void FukidashiGeometry::Tail(int side, Point corners[3]) const
{
    if (side == 1) {
        corners[0] = Point{edge_ - 1, 31};
        corners[1] = Point{width_ - 1, 37};
        corners[2] = Point{edge_ - 1, 43};
        return;
    }
    corners[0] = Point{11, 31};
    corners[1] = Point{1, 37};
    corners[2] = Point{11, 43};
}

FukidashiGeometry::Point FukidashiGeometry::Place(const Box& owner, int side) const
{
    // Either side overlaps the owner by 8 pixels.
    const int x = side == 1 ? owner.left - width_ + 8 : owner.right - 8;
    return Point{x, owner.top + 35};
}
