/*
 * Checks where a tip balloon lands and what shape it takes, by plain arithmetic with no window
 * made. One test compares position and final side for anchors in the middle of the screen and near
 * its corners; the other compares outline and region points for two opposite placements.
 */
#include "plugins/schedule/model/TipPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(TipPlacement, TheBalloonFlipsToStayOnTheScreen)
{
    struct Case {
        // Here above and left are the side asked for, placedAbove and placedLeft the side taken.
        // With xLimit -1 a flipped balloon ends at its anchor, 990 - 100 = 890; with 950 it ends
        // at the limit, 950 - 100 = 850.
        int anchorX, anchorY, above, left, xLimit;
        int x, y, placedAbove, placedLeft;
    };
    // A 100 x 50 balloon on a 1000 x 800 screen.
    const Case cases[] = {
        {500, 400, 0, 0, -1, 501, 401, 0, 0},  {500, 400, 1, 1, -1, 400, 350, 1, 1},
        {990, 790, 0, 0, -1, 890, 740, 1, 1},   // bottom-right corner: above and to the left
        {990, 790, 0, 0, 950, 850, 740, 1, 1},  // flipped left against the limit
        {10, 20, 1, 1, -1, 11, 21, 0, 0},       // top-left corner: below and to the right
    };
    for (const Case& c : cases) {
        const TipPlacement place = TipPlacement::Place(c.anchorX, c.anchorY, 100, 50, c.above,
                                                       c.left, c.xLimit, 1000, 800);
        SCOPED_TRACE(testing::Message() << c.anchorX << "," << c.anchorY);
        EXPECT_EQ(c.x, place.x);
        EXPECT_EQ(c.y, place.y);
        EXPECT_EQ(c.placedAbove, place.above);
        EXPECT_EQ(c.placedLeft, place.left);
    }
}

TEST(TipPlacement, TheSlantedEdgeFacesTheAnchor)
{
    // The slant runs from the tip at (1, 1), the corner nearest the anchor, to (31, 49). The fifth
    // point repeats the first to close the shape.
    const TipPlacement belowRight = TipPlacement::Place(500, 400, 100, 50, 0, 0, -1, 1000, 800);
    const TipPlacement::Point expectedBelowRight[5] = {
        {99, 1}, {1, 1}, {31, 49}, {99, 49}, {99, 1}};
    const TipPlacement aboveLeft = TipPlacement::Place(500, 400, 100, 50, 1, 1, -1, 1000, 800);
    const TipPlacement::Point expectedAboveLeft[5] = {{0, 49}, {99, 49}, {71, 1}, {0, 1}, {0, 49}};
    // The window's region takes in the frame's right and bottom lines, which a polygon
    // region leaves out.
    const TipPlacement::Point belowRightRegion[5] = {
        {100, 1}, {1, 1}, {31, 50}, {100, 50}, {100, 1}};
    // Only right and bottom points grow by one: (71, 1) becomes (72, 1), while the left edge stays
    // at 0.
    const TipPlacement::Point aboveLeftRegion[5] = {{0, 50}, {100, 50}, {72, 1}, {0, 1}, {0, 50}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(expectedBelowRight[i].x, belowRight.outline[i].x) << i;
        EXPECT_EQ(expectedBelowRight[i].y, belowRight.outline[i].y) << i;
        EXPECT_EQ(expectedAboveLeft[i].x, aboveLeft.outline[i].x) << i;
        EXPECT_EQ(expectedAboveLeft[i].y, aboveLeft.outline[i].y) << i;
        EXPECT_EQ(belowRightRegion[i].x, belowRight.region[i].x) << i;
        EXPECT_EQ(belowRightRegion[i].y, belowRight.region[i].y) << i;
        EXPECT_EQ(aboveLeftRegion[i].x, aboveLeft.region[i].x) << i;
        EXPECT_EQ(aboveLeftRegion[i].y, aboveLeft.region[i].y) << i;
    }
}

}  // namespace
