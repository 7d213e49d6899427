/*
 * Drives a scroll bar wrapper against a real Win32 control. The fixture creates a popup parent and
 * then a vertical child bar with control ID 7, so each fixture test starts with a fresh pair. The
 * last test works without a control and pins what the wrapper answers then.
 */
#include <gtest/gtest.h>

#include "foundation/ScrollBarCtrl.h"
#include "support/TestWindow.h"

#include <uxtheme.h>

namespace {

class ScrollBarCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests may take both
        // windows for granted.
        ASSERT_NE(nullptr, parent_.Get());
        RECT rect = {0, 0, 16, 150};
        ASSERT_EQ(1, bar_.Create(WS_CHILD | SBS_VERT, &rect, parent_, reinterpret_cast<HMENU>(7)));
    }

    void SetPage(int min, int max, UINT page)
    {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = min;
        info.nMax = max;
        info.nPage = page;
        EXPECT_EQ(1, bar_.SetInfo(&info, FALSE));
    }

    // Declared before bar_, so it is destroyed after it: the bar goes while its parent window
    // still exists.
    const TestWindow parent_{"STATIC", WS_POPUP, {0, 0, 200, 200}};
    ScrollBarCtrl bar_{GetModuleHandleA(nullptr)};
};

TEST_F(ScrollBarCtrlTest, CreatesAChildScrollBar)
{
    char className[16] = {};
    GetClassNameA(bar_.GetHwnd(), className, sizeof className);
    EXPECT_STRCASEEQ("SCROLLBAR", className);
    EXPECT_EQ(parent_.Get(), GetParent(bar_.GetHwnd()));
    EXPECT_EQ(7, GetDlgCtrlID(bar_.GetHwnd()));
}

// Drawn plain even where a visual style is on: a styled bar costs a frame at each thumb move.
TEST_F(ScrollBarCtrlTest, DrawsWithoutAVisualStyle)
{
    EXPECT_EQ(nullptr, GetWindowTheme(bar_.GetHwnd()));
}

TEST_F(ScrollBarCtrlTest, MaxPosIsTheLastThumbPosition)
{
    // The last position is max - page + 1, here 99 - 10 + 1 = 90. A page of 0 leaves max itself,
    // and a page of 16 covers all of 5 to 20, so the thumb can stand at 5 alone.
    struct Case {
        int min, max;
        UINT page;
        int maxPos;
    } cases[] = {{0, 99, 10, 90}, {0, 99, 1, 99}, {0, 99, 0, 99}, {5, 20, 16, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        SetPage(c.min, c.max, c.page);
        EXPECT_EQ(c.maxPos, bar_.GetMaxPos());
    }
}

TEST_F(ScrollBarCtrlTest, PositionAndRange)
{
    EXPECT_TRUE(bar_.SetRange(0, 50, FALSE));
    int min = -1, max = -1;
    EXPECT_TRUE(bar_.GetRange(&min, &max));
    EXPECT_EQ(0, min);
    EXPECT_EQ(50, max);
    EXPECT_EQ(0, bar_.SetPos(30, FALSE));
    // SetPos answers the position before the call, here 30. The 70 lies past the range and is held
    // at its end, 50.
    EXPECT_EQ(30, bar_.SetPos(70, FALSE));
    EXPECT_EQ(50, bar_.GetPos());
}

TEST(ScrollBarCtrlWithoutControl, SetInfoAnswers1AndMaxPosIs0)
{
    ScrollBarCtrl bar(GetModuleHandleA(nullptr));
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    EXPECT_EQ(1, bar.SetInfo(&info, TRUE));
    EXPECT_EQ(0, bar.GetMaxPos());
}

}  // namespace
