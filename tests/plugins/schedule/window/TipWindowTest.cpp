// The appointment tip's balloon as a real window: where it stands and when it refuses to show.
#include "plugins/schedule/window/TipWindow.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a visible owner window. The tip is a local of the test body, so it is gone
// before TearDown destroys its owner.
class TipWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner_ = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, owner_);
    }
    void TearDown() override { DestroyWindow(owner_); }
    HWND owner_ = nullptr;
};

TEST_F(TipWindowTest, NearTheBottomRightCornerTheBalloonStandsAboveAndLeft)
{
    TipWindow tip(GetModuleHandleA(nullptr), owner_);
    ASSERT_NE(nullptr, tip.GetHwnd());
    tip.SetText("09:00-10:00\t定例会議");
    tip.SetTiming(0, -1);
    // The anchor lies 5 pixels inside the full-screen client area. SM_CYFULLSCREEN leaves out the
    // caption, so its height is added to reach the bottom edge. A balloon wider than 35 pixels
    // cannot fit into the 5 that remain, so its bottom-right corner lands on the anchor instead.
    const int right = GetSystemMetrics(SM_CXFULLSCREEN) - 5;
    const int bottom = GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION) - 5;
    tip.SetAnchor(right, bottom, -1);
    tip.Show(1, 0, 0);
    ASSERT_TRUE(IsWindowVisible(tip.GetHwnd()));
    RECT place = {};
    GetWindowRect(tip.GetHwnd(), &place);
    EXPECT_EQ(right, place.right);
    EXPECT_EQ(bottom, place.bottom);
    EXPECT_GT(place.right - place.left, 35);

    tip.Show(0, 0, 0);
    EXPECT_FALSE(IsWindowVisible(tip.GetHwnd()));
}

TEST_F(TipWindowTest, ShowingWhileAnotherWindowHoldsTheCaptureDoesNothing)
{
    const HWND other = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 400, 0, 50, 50, nullptr,
                                     nullptr, GetModuleHandleA(nullptr), nullptr);
    TipWindow tip(GetModuleHandleA(nullptr), owner_);
    tip.SetText("x");
    tip.SetAnchor(100, 100, -1);
    // The capture belongs to a window of this same thread, which is what GetCapture can see.
    SetCapture(other);
    tip.Show(1, 0, 0);
    EXPECT_FALSE(IsWindowVisible(tip.GetHwnd()));
    ReleaseCapture();
    // Text and anchor are not set again: the refused call left them usable, and only the capture
    // has changed.
    tip.Show(1, 0, 0);
    EXPECT_TRUE(IsWindowVisible(tip.GetHwnd()));
    DestroyWindow(other);
}

}  // namespace
