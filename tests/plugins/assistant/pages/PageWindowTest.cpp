/*
 * Tests the scrolling page view in real windows, with real fonts and page files written to the
 * current folder. The fixture makes a parent window and the view inside it, and each test loads a
 * page, moves the view by method or by message, and reads back the position, the scroll bars, the
 * update area or the pixels. Expected values are worked out from the client size, since that
 * depends on the system's borders and bars. The last test has no view and compares two ways of
 * making fonts.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "PageTestSupport.h"
#include "plugins/assistant/pages/GdiTextMeasurer.h"
#include "plugins/assistant/pages/PageFile.h"
#include "plugins/assistant/pages/Wendle_Html.h"
#include "plugins/assistant/pages/Wendle_Window.h"
#include "support/TestWindow.h"

namespace {

const char kParentClass[] = "PagesTestParent";

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The parent does nothing of its own on WM_SIZE, so a test that resizes it has to call
    // OnParentSize on the view itself.
    return DefWindowProcA(window, message, wParam, lParam);
}

std::string FullPath(const char* name)
{
    char full[MAX_PATH];
    // Resolves the name against the current folder, the same one that WritePage writes to with its
    // plain name.
    GetFullPathNameA(name, sizeof(full), full, nullptr);
    return full;
}

void WritePage(const char* name, const std::string& markup)
{
    WriteFile(name, std::vector<unsigned char>(markup.begin(), markup.end()));
}

std::string Lines(int count)
{
    // The 300 characters in PRE stay on one line, which makes the page wider than the window and
    // gives horizontal scrolling something to do.
    std::string markup = "<PRE>" + std::string(300, 'w') + "</PRE>";
    for (int i = 0; i < count; ++i) {
        markup += "行<BR>";
    }
    return markup;
}

class PageWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // The class must be registered before a window of it can be created.
        RegisterTestClass(kParentClass, ParentProc);
        parent_ = CreateWindowExA(0, kParentClass, "pages", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  420, 400, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, parent_);
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on both
        // windows.
        ASSERT_NE(nullptr, view_.Create(parent_, GetModuleHandleA(nullptr), nullptr));
        WritePage("long.html", Lines(100));
        WritePage("short.html", "短いページ");
    }

    void TearDown() override { DestroyWindow(parent_); }

    SCROLLINFO Bar(int bar)
    {
        SCROLLINFO info = {};
        // GetScrollInfo fails unless cbSize is set first.
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        GetScrollInfo(view_.GetWindow(), bar, &info);
        return info;
    }

    // The last position the thumb reaches.
    int Last(int bar)
    {
        SCROLLINFO info = Bar(bar);
        // Windows stops the thumb so that the last page just fits: with nMax 999 and a page of 300
        // the last position is 700.
        return info.nMax - static_cast<int>(info.nPage) + 1;
    }

    RECT Client()
    {
        RECT client;
        GetClientRect(view_.GetWindow(), &client);
        return client;
    }

    HWND parent_ = nullptr;
    Wendle_Window view_;
};

TEST_F(PageWindow, ShortPageShowsTwoDisabledBarsAtZero)
{
    view_.LoadPage(FullPath("short.html").c_str());
    ASSERT_NE(nullptr, view_.GetCurrentPage());
    EXPECT_EQ(1, view_.GetCurrentPage()->IsOpen());
    RECT client = Client();
    SCROLLINFO vertical = Bar(SB_VERT);
    // nMax is the last pixel, not a count, so a range as large as the view ends at its height less
    // one and leaves nothing to scroll.
    EXPECT_EQ(client.bottom - 1, vertical.nMax);
    EXPECT_EQ(0, vertical.nPos);
    SCROLLINFO horizontal = Bar(SB_HORZ);
    EXPECT_EQ(client.right - 1, horizontal.nMax);
    EXPECT_EQ(0, horizontal.nPos);
    EXPECT_EQ(1, view_.HasOffscreenCopy());
}

TEST_F(PageWindow, TheShownPageIsNotReadAgainButStartsAtTheTop)
{
    std::string path = FullPath("long.html");
    view_.LoadPage(path.c_str());
    view_.LineDown();
    view_.LineRight();
    ASSERT_EQ(16, view_.GetScrollY());
    Wendle_Html* page = view_.GetCurrentPage();
    // With the file gone a second read would fail, so a page that is still open afterwards shows
    // that it was kept. The pointer alone would not prove it.
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    view_.LoadPage(path.c_str());
    EXPECT_EQ(page, view_.GetCurrentPage());
    EXPECT_EQ(1, view_.GetCurrentPage()->IsOpen());
    EXPECT_EQ(0, view_.GetScrollY());
    EXPECT_EQ(0, view_.GetScrollX());
    EXPECT_EQ(0, Bar(SB_VERT).nPos);
}

struct Step {
    const char* name;
    void (Wendle_Window::*operation)();
};

TEST_F(PageWindow, KeyboardOperationsMoveAsTheTableSays)
{
    view_.LoadPage(FullPath("long.html").c_str());
    int page = Client().bottom;
    int width = Client().right;
    int lastY = Last(SB_VERT);
    int lastX = Last(SB_HORZ);
    // The steps below need this much room; on a shorter page they would stop at the end and the
    // expected sums would be wrong.
    ASSERT_GT(lastY, 3 * page);
    ASSERT_GT(lastX, 2 * width);
    // {operation, expected x, expected y}; E + 1 = last.
    struct {
        void (Wendle_Window::*operation)();
        int x;
        int y;
    } steps[] = {
        {&Wendle_Window::LineDown, 0, 16},
        {&Wendle_Window::PageDown, 0, 16 + page},
        {&Wendle_Window::LineUp, 0, page},
        {&Wendle_Window::PageUp, 0, 0},
        {&Wendle_Window::LineUp, 0, 0},
        {&Wendle_Window::LineRight, 32, 0},
        {&Wendle_Window::PageRight, 32 + width, 0},
        {&Wendle_Window::LineLeft, width, 0},
        {&Wendle_Window::PageLeft, 0, 0},
        {&Wendle_Window::PageRight, width, 0},
        {&Wendle_Window::ScrollEnd, 0, lastY},
        {&Wendle_Window::LineDown, 0, lastY},
        {&Wendle_Window::PageDown, 0, lastY},
        {&Wendle_Window::PageUp, 0, lastY - page},
        {&Wendle_Window::ScrollHome, 0, 0},
    };
    int index = 0;
    // Each step starts where the one before it stopped, so the order matters: 16 down, a page down
    // and 16 up leave y at exactly one page. ScrollEnd is called with x at one width and also
    // brings x back to 0.
    for (const auto& step : steps) {
        (view_.*step.operation)();
        EXPECT_EQ(step.x, view_.GetScrollX()) << "step " << index;
        EXPECT_EQ(step.y, view_.GetScrollY()) << "step " << index;
        EXPECT_EQ(step.y, Bar(SB_VERT).nPos) << "step " << index;
        ++index;
    }
    // PageRight stops one pixel before the last position, from where LineRight does not move;
    // from further left LineRight reaches it. PageDown reaches the last vertical position.
    for (int i = 0; i < 50; ++i) {
        // Fifty rounds are more than the page needs; the surplus calls show that the position
        // stays put at the end.
        view_.PageRight();
        view_.PageDown();
    }
    EXPECT_EQ(lastX - 1, view_.GetScrollX());
    EXPECT_EQ(lastY, view_.GetScrollY());
    view_.LineRight();
    EXPECT_EQ(lastX - 1, view_.GetScrollX());
    view_.LineLeft();
    view_.LineRight();
    EXPECT_EQ(lastX, view_.GetScrollX());
}

TEST_F(PageWindow, ScrollBarMessagesMoveTheView)
{
    view_.LoadPage(FullPath("long.html").c_str());
    HWND window = view_.GetWindow();
    SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(16, view_.GetScrollY());
    // The low word is the scroll code and the high word the thumb position, which is taken as it
    // is and not added to the 16 from before.
    SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
    EXPECT_EQ(100, view_.GetScrollY());
    // Windows uses the same codes for both bars, so SB_PAGEDOWN on the horizontal one means a page
    // to the right.
    SendMessageA(window, WM_HSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(Client().right, view_.GetScrollX());
    SendMessageA(window, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), 0);
    EXPECT_EQ(7, view_.GetScrollX());
}

TEST_F(PageWindow, ATallerViewPullsTheBottomBack)
{
    view_.LoadPage(FullPath("long.html").c_str());
    view_.ScrollEnd();
    int before = view_.GetScrollY();
    RECT frame;
    GetWindowRect(parent_, &frame);
    // The frame keeps its width and grows by 100, so the client area gets 100 rows more.
    MoveWindow(parent_, 0, 0, frame.right - frame.left, frame.bottom - frame.top + 100, TRUE);
    RECT parentClient;
    GetClientRect(parent_, &parentClient);
    view_.OnParentSize(SIZE_RESTORED, MAKELPARAM(parentClient.right, parentClient.bottom));
    // The view was at the end, and 100 more visible rows move the last position up by 100; the
    // view has to follow or it would show space below the page.
    EXPECT_EQ(before - 100, view_.GetScrollY());
    EXPECT_EQ(Last(SB_VERT), view_.GetScrollY());
}

TEST_F(PageWindow, OnlyTheUncoveredStripIsRepaintedUnlessTheStepIsLarger)
{
    view_.LoadPage(FullPath("long.html").c_str());
    HWND window = view_.GetWindow();
    UpdateWindow(window);
    // Clears what is still waiting to be painted, so that the update area read next comes from
    // SetVertPos alone.
    ValidateRect(window, nullptr);
    view_.SetVertPos(5);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    RECT client = Client();
    // Moving down by 5 shifts the picture up and uncovers five rows at the bottom: in a view 360
    // high, rows 355 to 360.
    EXPECT_EQ(client.bottom - 5, update.top);
    EXPECT_EQ(client.bottom, update.bottom);
    ValidateRect(window, nullptr);
    // The step is ten pixels more than the view is high, so no row can be reused and the whole
    // client area is due.
    view_.SetVertPos(5 + client.bottom + 10);
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_TRUE(EqualRect(&update, &client));
}

TEST_F(PageWindow, PagesBeyondTheBitmapCapAreDrawnBandByBand)
{
    // At 16 pixels a line, 3000 lines make a page of about 48,000 pixels.
    WritePage("longer.html", Lines(3000));
    view_.LoadPage(FullPath("longer.html").c_str());
    EXPECT_EQ(0, view_.HasOffscreenCopy());
    view_.ScrollEnd();
    InvalidateRect(view_.GetWindow(), nullptr, TRUE);
    // UpdateWindow has the window painted at once, before the next line runs.
    UpdateWindow(view_.GetWindow());
    Pump();
    EXPECT_EQ(Last(SB_VERT), view_.GetScrollY());
}

// A page too tall for the off-screen picture is painted in bands straight to the window:
// the end of a 300-line red page in the largest font still shows red and large, with the
// font and colour that its top chose.
TEST_F(PageWindow, ABandFarDownATallPageKeepsTheStylesChosenAboveIt)
{
    // The font is set once, at the very top, far above the part that is painted at the end.
    std::string markup = "<FONT SIZE=7 COLOR=#FF0000>";
    for (int i = 0; i < 300; ++i) markup += "赤い行<BR>";
    WritePage("tall.html", markup + "</FONT>");
    view_.LoadPage(FullPath("tall.html").c_str());
    // Makes sure that the page really is painted in bands; with an off-screen copy the test would
    // prove nothing.
    ASSERT_EQ(0, view_.HasOffscreenCopy());
    view_.ScrollEnd();
    ASSERT_GT(view_.GetScrollY(), 0);
    const HWND window = view_.GetWindow();
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    Pump();
    const RECT client = Client();
    const WindowDC dc(window);
    int red = 0;
    int black = 0;
    int run = 0;  // rows in a row that hold red: the height of a line's characters
    int tallest = 0;
    for (int y = 0; y < client.bottom; ++y) {
        bool redRow = false;
        for (int x = 0; x < client.right; ++x) {
            const COLORREF pixel = GetPixel(dc, x, y);
            if (pixel == RGB(255, 0, 0)) {
                ++red;
                redRow = true;
            }
            if (pixel == RGB(0, 0, 0)) ++black;
        }
        // One red pixel is enough for a row to count, and a row without any starts the count
        // again, so tallest ends as the height of the tallest unbroken block.
        run = redRow ? run + 1 : 0;
        tallest = std::max(tallest, run);
    }
    EXPECT_GT(red, 200);
    // Black is the text colour when no font sets one, so a single black pixel would mean that the
    // colour from the top was lost.
    EXPECT_EQ(0, black);
    // Characters of the largest font stand taller than the default font's 16 pixels.
    EXPECT_GT(tallest, 20);
}

TEST_F(PageWindow, MissingPageLeavesAnUnopenedPage)
{
    view_.LoadPage("C:\\nowhere\\missing.html");
    ASSERT_NE(nullptr, view_.GetCurrentPage());
    // A page object exists even when its file could not be read; IsOpen tells the difference. The
    // paint after it checks that such a page can be drawn.
    EXPECT_EQ(0, view_.GetCurrentPage()->IsOpen());
    UpdateWindow(view_.GetWindow());
}

// Fonts made once and kept give the very sizes that a font made per character gives.
TEST(GdiTextMeasurer, CachedFontsMeasureAsFreshOnes)
{
    std::string folder = FEATURE_PAGES;
    const WindowDC dc(nullptr);
    std::string dumps[2];
    int fonts[2] = {0, 0};
    for (int cache = 0; cache < 2; ++cache) {
        for (const char* name : {"02-headings.html", "05-table-spans.html", "03-center-pre.html"}) {
            // Each page gets a new measurer, so no font is carried over from one page to the next.
            // It is declared before the page and so outlives it.
            GdiTextMeasurer measurer(dc, cache);
            Wendle_Html page((folder + "\\" + name).c_str(), &measurer);
            ASSERT_EQ(1, page.Load()) << name;
            int width = 460;
            int height = 340;
            page.GetPageSize(&width, &height);
            dumps[cache] += DumpTree(page.GetRoot());
            // Read after GetPageSize, so that fonts made during layout are counted too.
            fonts[cache] += measurer.GetFontsMade();
        }
    }
    // The dumps hold the position and size of each item, so a single character measured
    // differently would show.
    EXPECT_EQ(dumps[0], dumps[1]);
    // The cache must save more than four fonts in five: 10 against 51 passes, 10 against 50 does
    // not.
    EXPECT_LT(fonts[1] * 5, fonts[0]);
}

}  // namespace
