/*
 * Parses short pages, lays them out at a chosen width and checks where items land: line breaking,
 * margins, alignment, tabs and text beside pictures. The flow cases are a table of markup, width
 * and expected spots, run by one test body. Items are found by their path of child indexes from
 * the root, and tags such as P and BR take an index too, so changing the markup shifts the numbers
 * in the checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PageTestSupport.h"
#include "plugins/assistant/pages/TextItem.h"
#include "plugins/assistant/pages/Wendle_Html.h"

namespace {

struct Spot {
    int child;
    int x;
    int y;
};

// Only the children that matter to a case are listed; the others go unchecked.
struct FlowCase {
    const char* name;
    std::string markup;
    int width;
    std::vector<Spot> spots;
};

class LineBreak : public testing::TestWithParam<FlowCase> {};

// The body's margins are 1, so at width 82 five 16-pixel characters fill a line exactly.
TEST_P(LineBreak, PutsItemsHere)
{
    const FlowCase& flow = GetParam();
    ParsedPage page(flow.markup);
    page.LayoutAt(flow.width);
    for (const Spot& spot : flow.spots) {
        const PageItem* item = page.At({spot.child});
        ASSERT_NE(nullptr, item) << flow.name;
        EXPECT_EQ(spot.x, item->x) << flow.name << " child " << spot.child;
        EXPECT_EQ(spot.y, item->y) << flow.name << " child " << spot.child;
    }
}

// In the first case the five characters stand at 1, 17, 33, 49 and 65 and fill the line to 81. The
// full stop still goes at 81, past the end, and the next character opens the line at 17. In "BR
// BR" the first line is 16 high and the second 5, so "b" stands at 1 + 16 + 5 = 22.
INSTANTIATE_TEST_SUITE_P(
    Flow, LineBreak,
    testing::Values(
        FlowCase{"full stop stays past the line end",
                 "あいうえお。か",
                 82,
                 {{4, 65, 1}, {5, 81, 1}, {6, 1, 17}}},
        FlowCase{"comma stays past the line end", "あいうえお、か", 82, {{5, 81, 1}, {6, 1, 17}}},
        FlowCase{
            "closing bracket starts the line", "あいうえお」か", 82, {{5, 1, 17}, {6, 17, 17}}},
        FlowCase{"half-width period starts the line", "あいうえお.", 82, {{5, 1, 17}}},
        FlowCase{"item wider than the line stays", "あい", 10, {{0, 1, 1}, {1, 1, 17}}},
        FlowCase{"P at the start leaves one empty line", "<P>a", 200, {{1, 1, 11}}},
        FlowCase{"P in mid-line closes it and adds one", "a<P>b", 200, {{0, 1, 1}, {2, 1, 27}}},
        // A line that holds only a BR is as high as the BR (5).
        FlowCase{"BR BR", "a<BR><BR>b", 200, {{0, 1, 1}, {3, 1, 22}}},
        FlowCase{"text after a table is below an empty line",
                 "<TABLE><TR><TD>a</TABLE>b",
                 200,
                 {{0, 1, 1}, {1, 1, 31}}},
        FlowCase{"PRE never wraps", "<PRE>" + std::string(40, 'a') + "</PRE>", 50, {{0, 1, 11}}},
        FlowCase{
            "centred lines", "<CENTER>ab</CENTER>c", 102, {{1, 43, 1}, {2, 51, 1}, {4, 1, 17}}},
        FlowCase{"headings stand on lines of their own",
                 "a<H1>b</H1>c",
                 200,
                 {{0, 1, 1}, {3, 1, 17}, {6, 1, 50}}},
        FlowCase{"P margin in the body moves both margins until /P",
                 "<P style=\"margin-left:30px\">あいうえ</P>お",
                 110,
                 {{1, 30, 11}, {4, 30, 27}, {6, 46, 27}}}));

TEST(LineBreak, ParagraphMarginIsIgnoredInATableCell)
{
    ParsedPage page("<TABLE><TR><TD><P style=\"margin-left:30px\">a</TABLE>");
    page.LayoutAt(300);
    // Table, row, cell, then the second item of the cell, as the P itself is the first.
    const PageItem* text = page.At({0, 0, 0, 1});
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(1 + 2, text->x);
}

TEST(LineBreak, TabsAdvanceToTheNextStopOfFourWidthsOfA)
{
    struct {
        // A stop comes every 4 * 8 = 32 pixels: from 31 one pixel is left, from 32 a whole stop,
        // from 40 the 24 up to 64. At -1 the tab keeps its own width of 8.
        int lineOffset;
        int width;
    } stops[] = {{0, 32}, {31, 1}, {32, 32}, {40, 24}, {-1, 8}};
    for (const auto& stop : stops) {
        TextItem tab(kKindTab);
        tab.tabUnit = 8;
        tab.width = 8;
        int w = 0;
        int h = 0;
        int index = 0;
        tab.Layout(100, 100, &w, &h, stop.lineOffset, &index, nullptr, 0, 0);
        EXPECT_EQ(stop.width, w) << stop.lineOffset;
    }
    // The line end counts as one item, so the second line's tab is child 5 and "d" child 6.
    ParsedPage page("<PRE>ab\tc\r\n\td</PRE>");
    page.LayoutAt(300);
    EXPECT_EQ(2 + 32, page.At({0, 3})->x);  // "c" at the first stop after "ab"
    EXPECT_EQ(2 + 32, page.At({0, 6})->x);  // a tab at the line start is a whole stop
}

TEST(LineBreak, CellAlignmentMovesLinesWithinThePadding)
{
    // A width of 100 less the padding of 2 on each side leaves 96 for the text, so flush right is
    // 96 - 8 = 88.
    ParsedPage page(
        "<TABLE WIDTH=100><TR><TH>a</TABLE><TABLE WIDTH=100><TR><TD ALIGN=RIGHT>a</TABLE>");
    page.LayoutAt(300);
    EXPECT_EQ(1 + 2 + 44, page.At({0, 0, 0, 1})->x);  // TH centred: (96 - 8) / 2
    EXPECT_EQ(1 + 2 + 88, page.At({1, 0, 0, 0})->x);  // flush right inside the padding
}

TEST(LineBreak, PictureLinesPutTextOnTheBottomOrTheMiddle)
{
    std::filesystem::create_directories("HELP");
    WriteFile("HELP/P40.BMP", MakeBmp(40, 40, 8));
    ParsedPage bottom("<IMG SRC=p40.bmp>a", "HELP\\PAGE.HTML");
    bottom.LayoutAt(300);
    // Stops here if the picture did not load: the placeholder is 32 high and would move the text.
    ASSERT_EQ(40, bottom.At({0})->height);
    // The picture is 40 high and the text 16, so the text drops by 24 to the bottom, or by half of
    // that for the middle.
    EXPECT_EQ(1 + 24, bottom.At({1})->y);
    ParsedPage middle("<IMG SRC=p40.bmp ALIGN=MIDDLE>a", "HELP\\PAGE.HTML");
    middle.LayoutAt(300);
    EXPECT_EQ(1 + 12, middle.At({1})->y);
}

}  // namespace
