// A desktop label's rules without its window: the stored record read without trusting it, the
// work area beside a taskbar at each edge, the fit into it, the dividing line, the parts shown
// and the colours.
#include "plugins/activity/model/LabelRules.h"

#include "plugins/activity/model/ActivityItem.h"
#include "plugins/activity/model/LabelRecord.h"

#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <cstring>
#include <vector>

namespace LabelRules {

// Both operators stand in the namespace of Box so that argument-dependent lookup finds them from
// inside the gtest templates; in the unnamed namespace below they would not be found.
bool operator==(const Box& a, const Box& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << "{" << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom
               << "}";
}

}  // namespace LabelRules

namespace {

using Box = LabelRules::Box;

TEST(LabelRecord, AStoredRecordIsReadWithoutTrust)
{
    LabelRecord written;
    written.key = ActivityKey::FromWords(20260301, 2, 7);
    written.left = 300;
    written.top = 200;
    // Reading has to swap the sides in both directions: 300 and 100 come back as 100 and 300, 200
    // and 50 as 50 and 200.
    written.right = 100;  // inverted both ways
    written.bottom = 50;
    std::memset(written.font, 'A', sizeof written.font);  // a face name without a NUL
    written.background = 0x123456;
    written.text = -1;
    // A split from 0 to 1000 and a state from 1 to 3 are kept; anything else becomes 400 and 3.
    // The fields are judged separately: with 999 and INT_MAX the split survives and the state
    // alone is replaced.
    const struct {
        int32_t split, state, readSplit, readState;
    } cases[] = {
        {0, 1, 0, 1},      {1000, 2, 1000, 2},    {400, 3, 400, 3},       {-1, 0, 400, 3},
        {1001, 4, 400, 3}, {INT_MIN, -1, 400, 3}, {999, INT_MAX, 999, 3},
    };
    for (const auto& c : cases) {
        written.split = c.split;
        written.state = c.state;
        uint8_t bytes[LabelRecord::kSize];
        written.Write(bytes);
        const LabelRecord read = LabelRecord::Read(bytes);
        EXPECT_EQ(c.readSplit, read.split) << c.split;
        EXPECT_EQ(c.readState, read.state) << c.state;
        EXPECT_EQ(0, read.key.Compare(written.key));
        EXPECT_EQ((Box{100, 50, 300, 200}), (Box{read.left, read.top, read.right, read.bottom}));
        // The last byte is given up for the terminating NUL and the one before it keeps its
        // letter, so a name that fills the field loses a single byte.
        EXPECT_EQ(0, read.font[LabelRecord::kFontSize - 1]);
        EXPECT_EQ('A', read.font[LabelRecord::kFontSize - 2]);
        EXPECT_EQ(0x123456, read.background);
        EXPECT_EQ(-1, read.text);
    }
}

// The 1280 x 1024 screen with a 40-pixel taskbar at each edge, and without one.
TEST(LabelRules, TheWorkAreaLeavesOutTheTaskbarsSide)
{
    const Box desktop{0, 0, 1280, 1024};
    const struct {
        const char* edge;
        Box taskbar;
        Box area;
        // A new label is 200 x 100, set 10 px in from the top and right of the screen. It is then
        // moved just as far as the area demands: a taskbar on top pushes it down to 40, one on the
        // right pulls its right edge back to 1220.
        Box newLabel;
    } cases[] = {
        {"bottom", {0, 984, 1280, 1024}, {0, 0, 1280, 984}, {1070, 10, 1270, 110}},
        {"top", {0, 0, 1280, 40}, {0, 40, 1280, 1024}, {1070, 40, 1270, 140}},
        {"left", {0, 0, 60, 1024}, {60, 0, 1280, 1024}, {1070, 10, 1270, 110}},
        {"right", {1220, 0, 1280, 1024}, {0, 0, 1220, 1024}, {1020, 10, 1220, 110}},
    };
    for (const auto& c : cases) {
        // The edge is not passed in; it has to follow from where the taskbar's box lies on the
        // desktop.
        const Box area = LabelRules::WorkArea(desktop, &c.taskbar);
        EXPECT_EQ(c.area, area) << c.edge;
        EXPECT_EQ(c.newLabel, LabelRules::FitIntoArea(LabelRules::NewLabelBox(1280), area))
            << c.edge;
    }
    EXPECT_EQ(desktop, LabelRules::WorkArea(desktop, nullptr));
    EXPECT_EQ((Box{1070, 10, 1270, 110}), LabelRules::NewLabelBox(1280));
}

TEST(LabelRules, ABoxIsFittedIntoTheArea)
{
    // A box that fits is moved without changing its size, a larger one is cut to the area, and a
    // smaller one first grows to 100 x 50. The last two cases go to the limits of int: the width
    // from INT_MIN to INT_MAX is 2^32 - 1, and INT_MAX - 5 plus 100 is past the maximum, so
    // neither sum fits 32 bits.
    const Box area{0, 40, 1280, 1024};
    const struct {
        Box box;
        Box fitted;
    } cases[] = {
        {{500, 500, 700, 600}, {500, 500, 700, 600}},         // inside: kept
        {{-300, -50, -100, 50}, {0, 40, 200, 140}},           // off the top left
        {{5000, 9000, 5200, 9100}, {1080, 924, 1280, 1024}},  // far off the bottom right
        {{100, 200, 3000, 3000}, {0, 40, 1280, 1024}},        // larger than the area
        {{600, 600, 600, 600}, {600, 600, 700, 650}},         // empty: the smallest label
        {{1250, 1000, 1250, 1000}, {1180, 974, 1280, 1024}},  // empty at the edge
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 40, 1280, 1024}},
        {{INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX}, {1180, 974, 1280, 1024}},  // at the limit
    };
    for (const auto& c : cases) EXPECT_EQ(c.fitted, LabelRules::FitIntoArea(c.box, area)) << c.box;
}

TEST(LabelRules, TheLineKeepsItsMarginsAndAMinimisedLabelLeavesItAlone)
{
    // The split is in thousandths of the height, and the line keeps 12 px from both ends: 120 to
    // 880 at a height of 100, 240 to 760 at 50. At 24 px or less there is no room between the
    // margins, so the stored value stays and is still there when the label grows again.
    const struct {
        int32_t split, height, resized;
    } resizes[] = {
        {400, 100, 400}, {100, 100, 120}, {950, 100, 880}, {0, 50, 240},
        {1000, 50, 760}, {400, 24, 400},  {0, 0, 0},       {1000, -5, 1000},
    };
    for (const auto& c : resizes)
        EXPECT_EQ(c.resized, LabelRules::SplitAfterResize(c.split, c.height))
            << c.split << " at " << c.height;

    // The row becomes thousandths and is then held to the same margins: 99 of 100 is 990, cut to
    // 880. Where the height leaves no room, the earlier split, 400, is kept.
    const struct {
        int32_t y, height, split;
    } drags[] = {
        {50, 100, 500},  {0, 100, 120}, {-40, 100, 120}, {99, 100, 880},
        {500, 100, 880}, {10, 20, 400}, {10, 0, 400},
    };
    for (const auto& c : drags)
        EXPECT_EQ(c.split, LabelRules::SplitAtRow(400, c.y, c.height)) << c.y << " of " << c.height;

    EXPECT_EQ(40, LabelRules::SplitLine(100, 400));
    // The line is at row 40 and can be gripped up to 3 px away, 37 to 43. States 1 and 2 show a
    // single part, so they have no line to grip.
    const struct {
        int32_t state, y;
        bool grips;
    } presses[] = {
        {3, 40, true},  {3, 37, true},  {3, 43, true},  {3, 44, false},
        {3, 36, false}, {1, 40, false}, {2, 40, false},
    };
    for (const auto& c : presses)
        EXPECT_EQ(c.grips, LabelRules::GripsLine(c.state, 400, c.y, 100)) << c.state << c.y;
}

TEST(LabelRules, TogglingKeepsAPartShownAndAutomaticColoursFollowTheActivity)
{
    // State 1 shows the title, 2 the details and 3 both. Switching off the part shown alone brings
    // up the other instead of leaving an empty label: the title toggled in state 1 gives 2. Entry
    // 0 is a filler, since the loop starts at 1.
    const int32_t title[] = {0, 2, 3, 2};  // from states 1, 2, 3 (index = state)
    const int32_t details[] = {0, 3, 1, 1};
    for (int32_t state = 1; state <= 3; ++state) {
        EXPECT_EQ(title[state], LabelRules::ToggleTitle(state)) << state;
        EXPECT_EQ(details[state], LabelRules::ToggleDetails(state)) << state;
    }
    EXPECT_EQ(0x80FFFFu, LabelRules::Background(-1, true));
    EXPECT_EQ(0xFFFFFFu, LabelRules::Background(-1, false));
    // A stored colour wins over the automatic one; -1 alone asks for the choice by activity.
    EXPECT_EQ(0x123456u, LabelRules::Background(0x123456, true));
    EXPECT_EQ(0x0000FFu, LabelRules::TextColour(-1, ActivityItem::kDue));
    EXPECT_EQ(0x008000u, LabelRules::TextColour(-1, ActivityItem::kRunning));
    EXPECT_EQ(0x000000u, LabelRules::TextColour(-1, ActivityItem::kNone));
    EXPECT_EQ(0x00FF00u, LabelRules::TextColour(0x00FF00, ActivityItem::kDue));
}

}  // namespace
