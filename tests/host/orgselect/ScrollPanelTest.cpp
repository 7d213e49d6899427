// The user pane's scroll bar as the screen shows it: a step that moves the thumb paints it at
// its new place, however many steps before it left the thumb where it was. A second bar, set
// anew to the same position, shows what the stepped bar must look like.
#include "host/orgselect/ScrollPanel.h"
#include "support/DcPixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

HWND MakePane(HWND parent, int x)
{
    return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, 0, 40, 220, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// The bar's pixels as its window's drawing surface holds them.
std::vector<DWORD> BarPixels(HWND bar)
{
    RECT client = {};
    GetClientRect(bar, &client);
    const HDC dc = GetDC(bar);
    std::vector<DWORD> pixels = DcPixels(dc, client);
    ReleaseDC(bar, dc);
    return pixels;
}

SCROLLBARINFO ThumbOf(HWND bar)
{
    SCROLLBARINFO info = {};
    info.cbSize = sizeof(info);
    EXPECT_TRUE(GetScrollBarInfo(bar, OBJID_CLIENT, &info));
    return info;
}

// Lets queued painting happen, within a bound.
void Settle()
{
    MSG msg;
    for (int i = 0; i < 200 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        DispatchMessageA(&msg);
    }
}

class ScrollPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 100,
                                  220, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, window_);
        ASSERT_EQ(1, stepped_.Create(MakePane(window_, 0)));
        ASSERT_EQ(1, reference_.Create(MakePane(window_, 50)));
    }

    void TearDown() override { DestroyWindow(window_); }

    // Both bars over count entries with a page of ten, painted at the top.
    void Show(int count)
    {
        const ScrollState state = {0, count - 1, 10, 0};
        stepped_.Set(state);
        reference_.Set(state);
        RedrawWindow(window_, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Settle();
    }

    // Steps the panel; the reference bar is set to where it went.
    void Step(int request, int thumbPosition = 0)
    {
        stepped_.OnVScroll(MAKEWPARAM(request, thumbPosition));
        ScrollState state = stepped_.State();
        reference_.Set(state);
        UpdateWindow(reference_.GetHwnd());
        Settle();
    }

    HWND window_ = nullptr;
    ScrollPanel stepped_{GetModuleHandleA(nullptr)};
    ScrollPanel reference_{GetModuleHandleA(nullptr)};
};

TEST_F(ScrollPanelTest, AStepOverFewEntriesPaintsTheThumbAtItsNewPlace)
{
    Show(14);
    const std::vector<DWORD> top = BarPixels(stepped_.GetHwnd());
    const int thumbTop = ThumbOf(stepped_.GetHwnd()).xyThumbTop;
    ASSERT_EQ(top, BarPixels(reference_.GetHwnd()));

    Step(kScrollLineDown);
    EXPECT_EQ(1, stepped_.State().position);
    EXPECT_GE(ThumbOf(stepped_.GetHwnd()).xyThumbTop, thumbTop + 5);
    EXPECT_NE(top, BarPixels(stepped_.GetHwnd()));
    EXPECT_EQ(BarPixels(reference_.GetHwnd()), BarPixels(stepped_.GetHwnd()));
}

// Many entries: most steps leave the thumb on its pixel and the bar unpainted; the step that
// moves it, and a drag to the end, paint it where the position says.
TEST_F(ScrollPanelTest, ManyEntriesPaintTheThumbOnceItMovesAndAtTheEnd)
{
    Show(2000);
    const std::vector<DWORD> top = BarPixels(stepped_.GetHwnd());
    const int thumbTop = ThumbOf(stepped_.GetHwnd()).xyThumbTop;
    int steps = 0;
    while (steps < 200 && ThumbOf(stepped_.GetHwnd()).xyThumbTop == thumbTop) {
        Step(kScrollLineDown);
        ++steps;
        ASSERT_EQ(BarPixels(reference_.GetHwnd()), BarPixels(stepped_.GetHwnd())) << steps;
    }
    EXPECT_GT(steps, 1);
    EXPECT_EQ(steps, stepped_.State().position);

    Step(kScrollThumbTrack, 1990);
    EXPECT_EQ(1990, stepped_.State().position);
    const SCROLLBARINFO end = ThumbOf(stepped_.GetHwnd());
    // The thumb ends where the down arrow begins.
    EXPECT_EQ(end.rcScrollBar.bottom - end.rcScrollBar.top - GetSystemMetrics(SM_CYVSCROLL),
              end.xyThumbBottom);
    EXPECT_NE(top, BarPixels(stepped_.GetHwnd()));
    EXPECT_EQ(BarPixels(reference_.GetHwnd()), BarPixels(stepped_.GetHwnd()));
}

}  // namespace
