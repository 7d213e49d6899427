// The hot spots of the picture windows: which rectangle the mouse is over, the change each
// move raises for the next paint, and the rings of the hover frame.
#include "plugins/assistant/model/HotSpotList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Moves and what each gives: "-" nothing to invalidate, "r<l,t,r,b>" one rectangle, "all";
// then the pending change and the current spot. "paint" ends the pending change.
struct Step {
    const char* what;  // "move" or "paint"
    int x, y;
    const char* invalidate;
    int change;
    int current;
};

std::string Invalidated(HotSpotList::Invalidate kind, const HotRect& rect)
{
    switch (kind) {
    case HotSpotList::kInvalidateNone: return "-";
    case HotSpotList::kInvalidateAll: return "all";
    default:
        return "r" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
               std::to_string(rect.right) + "," + std::to_string(rect.bottom);
    }
}

void RunMoves(HotSpotList& list, const std::vector<Step>& steps, const char* name)
{
    int n = 0;
    for (const Step& step : steps) {
        ++n;
        if (std::string(step.what) == "paint") {
            list.EndChange();
        } else {
            HotRect rect = {};
            EXPECT_EQ(step.invalidate, Invalidated(list.OnMouseMove(step.x, step.y, &rect), rect))
                << name << " step " << n;
        }
        EXPECT_EQ(step.change, list.GetPendingChange()) << name << " step " << n;
        EXPECT_EQ(step.current, list.GetCurrent()) << name << " step " << n;
    }
}

TEST(HotSpotList, MovesRaiseOneChangePerPaint)
{
    // Two overlapping spots and one apart.
    HotSpotList list;
    list.AddRect(10, 10, 50, 30);
    list.AddRect(40, 20, 80, 60);
    list.AddRect(100, 100, 120, 120);
    RunMoves(list,
             {
                 {"move", 20, 20, "-", -1, -1},  // the first move after creation is not tested
                 {"move", 20, 20, "r10,10,50,30", 0, 0},
                 {"paint", 0, 0, "", -1, 0},
                 {"move", 45, 25, "-", -1, 0},   // in both: the one added first
                 {"move", 50, 30, "-", -1, 0},   // right and bottom edges are inside
                 {"move", 51, 31, "all", 2, 1},  // straight to another spot
                 {"move", 110, 110, "-", 2, 1},  // ignored until painted
                 {"paint", 0, 0, "", -1, 1},
                 {"move", 110, 110, "all", 2, 2},
                 {"paint", 0, 0, "", -1, 2},
                 {"move", 0, 0, "r100,100,120,120", 1, -1},  // left
                 {"paint", 0, 0, "", -1, -1},
                 {"move", 5, 5, "-", -1, -1},
             },
             "moves");
}

TEST(HotSpotList, ExcludedSpotsNeverRaiseAChangeOfTheirOwn)
{
    HotSpotList list;
    list.AddRect(0, 0, 10, 10);
    list.AddRect(20, 0, 30, 10);
    EXPECT_EQ(1, list.ExcludeIndex(1));
    EXPECT_EQ(0, list.ExcludeIndex(2));
    EXPECT_EQ(0, list.ExcludeIndex(-1));
    RunMoves(list,
             {
                 {"move", 50, 50, "-", -1, -1},
                 {"move", 25, 5, "-", -1, 1},    // entering the excluded one: nothing
                 {"move", 50, 50, "-", -1, -1},  // leaving it for nothing: nothing
                 {"move", 5, 5, "r0,0,10,10", 0, 0},
                 {"paint", 0, 0, "", -1, 0},
                 {"move", 25, 5, "r0,0,10,10", 1, 1},  // from a spot into the excluded one: left
                 {"paint", 0, 0, "", -1, 1},
                 {"move", 5, 5, "r0,0,10,10", 0, 0},  // from the excluded one into a spot: entered
             },
             "excluded");
    HotRect rect = {};
    EXPECT_EQ(1, list.GetHighlightRect(0, &rect));
    EXPECT_EQ(1, list.GetExcludedCount());
    EXPECT_EQ(1, list.GetExcluded(0));
    EXPECT_EQ(-1, list.GetExcluded(1));
    EXPECT_EQ(0, list.RemoveExcluded(1));
    EXPECT_EQ(1, list.RemoveExcluded(0));
    EXPECT_EQ(0, list.GetExcludedCount());
}

TEST(HotSpotList, ChangesReportWhatThePaintNeedsAndEndOnce)
{
    HotSpotList list;
    list.AddRect(0, 0, 10, 10);
    list.AddRect(20, 0, 30, 10);
    // Frames three places after the hit areas, as the character choice keeps them.
    list.AddRect(100, 0, 110, 10);
    list.AddRect(120, 0, 130, 10);
    HotRect rect = {};
    list.OnMouseMove(0, 0, &rect);
    int kind = 9, current = 9, previous = 9;
    EXPECT_EQ(1, list.GetChange(&kind, &current, &previous));
    EXPECT_EQ(9, kind);  // nothing pending: nothing written
    list.OnMouseMove(25, 5, &rect);
    EXPECT_EQ(1, list.GetChange(&kind, &current, &previous));
    EXPECT_EQ(0, kind);
    EXPECT_EQ(1, current);
    EXPECT_EQ(9, previous);
    EXPECT_EQ(1, list.GetHighlightRect(2, &rect));
    EXPECT_EQ(120, rect.left);
    EXPECT_EQ(0, list.GetHighlightRect(5, &rect));
    EXPECT_EQ(0, list.EndChange());
    list.OnMouseMove(5, 5, &rect);
    EXPECT_EQ(1, list.GetChange(&kind, &current, &previous));
    EXPECT_EQ(2, kind);
    EXPECT_EQ(0, current);
    EXPECT_EQ(1, previous);
    EXPECT_EQ(1, list.GetPreviousRect(&rect));
    EXPECT_EQ(20, rect.left);
    EXPECT_EQ(0, list.EndChange());
    list.OnMouseMove(50, 50, &rect);
    EXPECT_EQ(1, list.EndChange());  // "left": the capture goes back
    EXPECT_EQ(0, list.GetChange(nullptr, &current, &previous));
    list.Reset();
    EXPECT_EQ(-1, list.GetCurrent());
    EXPECT_EQ(0, list.GetPreviousRect(&rect));
    EXPECT_EQ(0, list.GetHighlightRect(0, &rect));
}

TEST(HotSpotList, AFrameFillsTheOuterRingsOfItsRectangle)
{
    const std::vector<HotRect> rings = HotSpotList::FrameRings(HotRect{24, 242, 106, 263}, 3);
    ASSERT_EQ(3u, rings.size());
    const HotRect expected[3] = {{26, 244, 104, 261}, {25, 243, 105, 262}, {24, 242, 106, 263}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(expected[i].left, rings[i].left) << i;
        EXPECT_EQ(expected[i].top, rings[i].top) << i;
        EXPECT_EQ(expected[i].right, rings[i].right) << i;
        EXPECT_EQ(expected[i].bottom, rings[i].bottom) << i;
    }
    EXPECT_TRUE(HotSpotList::FrameRings(HotRect{0, 0, 10, 10}, 0).empty());
}

// The click rule: a release acts on the spot pressed only when that spot is still hovered and
// is not excluded; a release forgets the press.
TEST(HotSpotList, PressAndReleaseOnTheSameSpot)
{
    struct Case {
        const char* name;
        int pressX, pressY;      // where the press was, (-1, -1) no press
        int releaseX, releaseY;  // where the release was
        int excluded;            // an excluded spot, or -1
        int chosen;
    };
    const Case cases[] = {
        {"same spot", 15, 15, 20, 20, -1, 0},
        {"second spot", 115, 15, 115, 15, -1, 1},
        {"pressed on one, let go on the other", 15, 15, 115, 15, -1, -1},
        {"pressed outside, let go on a spot", 300, 300, 15, 15, -1, -1},
        {"let go outside", 15, 15, 300, 300, -1, -1},
        {"no press", -1, -1, 15, 15, -1, -1},
        {"excluded spot", 115, 15, 115, 15, 1, -1},
    };
    for (const Case& c : cases) {
        HotSpotList list;
        list.AddRect(10, 10, 50, 50);
        list.AddRect(110, 10, 150, 50);
        if (c.excluded >= 0) list.ExcludeIndex(c.excluded);
        list.EndChange();  // the window's first paint
        HotRect rect = {};
        if (c.pressX >= 0) {
            list.OnMouseMove(c.pressX, c.pressY, &rect);
            list.EndChange();
            list.Press();
        }
        list.OnMouseMove(c.releaseX, c.releaseY, &rect);
        list.EndChange();
        EXPECT_EQ(c.chosen, list.Release()) << c.name;
        EXPECT_EQ(-1, list.Release()) << c.name << ": a second release";
    }
}

}  // namespace
