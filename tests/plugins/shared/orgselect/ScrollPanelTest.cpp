// The user pane's scroll bar as it paints itself: a step that moves the thumb paints it at
// its new place, however many steps before it left the thumb where it was. A second bar, set
// anew to the same position, shows what the stepped bar must look like. The pixels are drawn
// into bitmaps of the test's own, never read from the display.
#include "plugins/shared/orgselect/ScrollPanel.h"
#include "support/DcPixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

HWND MakePane(HWND parent, int x)
{
    return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, 0, 40, 220, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// The bar as it draws itself now, into a bitmap of the test's own: the screen's pixels could
// be those of another test's window over it.
std::vector<DWORD> DrawnBar(HWND bar, WNDPROC procedure)
{
    RECT client = {};
    GetClientRect(bar, &client);
    return DrawnPixels(client.right, client.bottom, [&](HDC dc) {
        // The bar paints into the device context that its paint message carries.
        CallWindowProcA(procedure, bar, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    });
}

// The stepped bar's last paint, drawn again into a bitmap at the moment it paints: a step that
// does not paint the bar leaves the picture that the screen would keep.
WNDPROC g_steppedProc = nullptr;
std::vector<DWORD> g_lastPaint;

LRESULT CALLBACK RecordPaint(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT && wParam == 0) g_lastPaint = DrawnBar(bar, g_steppedProc);
    return CallWindowProcA(g_steppedProc, bar, message, wParam, lParam);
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
        window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 220, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, window_);
        ASSERT_EQ(1, stepped_.Create(MakePane(window_, 0)));
        ASSERT_EQ(1, reference_.Create(MakePane(window_, 50)));
        g_steppedProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            stepped_.GetHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordPaint)));
    }

    void TearDown() override
    {
        DestroyWindow(window_);
        g_lastPaint.clear();
    }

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

    // The stepped bar as its last paint left it, and the reference bar as it draws itself.
    static std::vector<DWORD> Shown() { return g_lastPaint; }
    std::vector<DWORD> Expected() const
    {
        const HWND bar = reference_.GetHwnd();
        return DrawnBar(bar, reinterpret_cast<WNDPROC>(GetWindowLongPtrA(bar, GWLP_WNDPROC)));
    }

    HWND window_ = nullptr;
    ScrollPanel stepped_{GetModuleHandleA(nullptr)};
    ScrollPanel reference_{GetModuleHandleA(nullptr)};
};

TEST_F(ScrollPanelTest, AStepOverFewEntriesPaintsTheThumbAtItsNewPlace)
{
    Show(14);
    const std::vector<DWORD> top = Shown();
    ASSERT_FALSE(top.empty());
    const int thumbTop = ThumbOf(stepped_.GetHwnd()).xyThumbTop;
    ASSERT_EQ(top, Expected());

    Step(kScrollLineDown);
    EXPECT_EQ(1, stepped_.State().position);
    EXPECT_GE(ThumbOf(stepped_.GetHwnd()).xyThumbTop, thumbTop + 5);
    EXPECT_NE(top, Shown());
    EXPECT_EQ(Expected(), Shown());
}

// Many entries: most steps leave the thumb on its pixel and the bar unpainted; the step that
// moves it, and a drag to the end, paint it where the position says.
TEST_F(ScrollPanelTest, ManyEntriesPaintTheThumbOnceItMovesAndAtTheEnd)
{
    Show(2000);
    const std::vector<DWORD> top = Shown();
    const int thumbTop = ThumbOf(stepped_.GetHwnd()).xyThumbTop;
    int steps = 0;
    while (steps < 200 && ThumbOf(stepped_.GetHwnd()).xyThumbTop == thumbTop) {
        Step(kScrollLineDown);
        ++steps;
        ASSERT_EQ(Expected(), Shown()) << steps;
    }
    EXPECT_GT(steps, 1);
    EXPECT_EQ(steps, stepped_.State().position);

    Step(kScrollThumbTrack, 1990);
    EXPECT_EQ(1990, stepped_.State().position);
    const SCROLLBARINFO end = ThumbOf(stepped_.GetHwnd());
    // The thumb ends where the down arrow begins.
    EXPECT_EQ(end.rcScrollBar.bottom - end.rcScrollBar.top - GetSystemMetrics(SM_CYVSCROLL),
              end.xyThumbBottom);
    EXPECT_NE(top, Shown());
    EXPECT_EQ(Expected(), Shown());
}

}  // namespace
