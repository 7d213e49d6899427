/*
 * Compares the whole laid-out tree of three small pages with a text written out in advance, so a
 * shift of one pixel anywhere shows. Each case is parsed, laid out at its own width and dumped by
 * DumpTree; FakeMeasurer keeps the numbers free of the machine's fonts.
 */
#include <gtest/gtest.h>

#include <string>

#include "PageTestSupport.h"
#include "plugins/assistant/pages/Wendle_Html.h"

namespace {

// Whole laid-out trees of small pages: kind, position, size, and the character or font code.
struct DumpCase {
    const char* name;
    const char* markup;
    int width;
    // Must match DumpTree byte for byte, with the two-blank indent and the line end after the last
    // item.
    const char* tree;
};

class PageTreeDump : public testing::TestWithParam<DumpCase> {};

TEST_P(PageTreeDump, MatchesTheGoldenTree)
{
    ParsedPage page(GetParam().markup);
    // Layout sets the positions and sizes, so it has to come before the dump.
    page.LayoutAt(GetParam().width);
    EXPECT_EQ(GetParam().tree, DumpTree(page.page->GetRoot())) << GetParam().name;
}

// The numbers can be worked out by hand. In the table, columns of 8 + 4 and 16 + 4 pixels make the
// header 32 wide, and its 16-pixel character is centred at 1 + (32 - 16) / 2 = 9; the place that
// COLSPAN covers stays as a cell of width 0. In the last page the list is 76 wide in a view of
// 120, so it starts at (120 - 76) / 2 = 22.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageTreeDump,
    testing::Values(DumpCase{"heading, paragraph and bold", "<BODY><H2>題</H2>本<B>文</B>。<P>x",
                             100,
                             "11 0,0 50x69\n"
                             "  23 1,26 0x0\n"
                             "  52 1,26 0x0 font 000000\n"
                             "  1 1,1 25x25 題\n"
                             "  24 1,42 0x0\n"
                             "  -1 1,42 0x0 font 000000\n"
                             "  1 1,26 16x16 本\n"
                             "  47 17,42 0x0 font 000000\n"
                             "  1 17,26 16x16 文\n"
                             "  -1 33,42 0x0 font 000000\n"
                             "  1 33,26 16x16 。\n"
                             "  18 0,0 0x0\n"
                             "  1 1,52 8x16 x\n"},
                    DumpCase{"table with a spanning header",
                             "<TABLE><TR><TH COLSPAN=2>表<TR><TD>a<TD>bc</TABLE>", 200,
                             "11 0,0 34x52\n"
                             "  3 1,1 32x40\n"
                             "    0 1,1 32x20\n"
                             "      16 1,1 32x20\n"
                             "        47 9,19 0x0 font 000000\n"
                             "        1 9,3 16x16 表\n"
                             "        -1 25,19 0x0 font 000000\n"
                             "      15 13,1 0x20\n"
                             "    0 1,21 32x20\n"
                             "      15 1,21 12x20\n"
                             "        1 3,23 8x16 a\n"
                             "      15 13,21 20x20\n"
                             "        1 15,23 8x16 b\n"
                             "        1 23,23 8x16 c\n"},
                    DumpCase{"list in a centred block", "<CENTER><UL><LI>い<LI>ろ</UL></CENTER>",
                             120,
                             "11 0,0 78x62\n"
                             "  49 60,11 0x0\n"
                             "  4 22,11 76x40\n"
                             "    0 22,11 76x20\n"
                             "      1 62,13 16x16 い\n"
                             "    0 22,31 76x20\n"
                             "      1 62,33 16x16 ろ\n"
                             "  50 1,61 0x0\n"}));

}  // namespace
