/*
 * Checks how tables in page markup are laid out: column widths, row heights, spans, the filling of
 * short rows, vertical alignment and nesting. A test parses markup into a ParsedPage, lets
 * LaidOutTable lay it out and fetch the table, and compares sizes, positions and filler kinds of
 * cells with numbers worked out by hand. The width cases share one parameterised test, which reads
 * the first row through RowWidths. The expected pixels rest on fixed character sizes, so changing
 * those sizes means working the numbers out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageTestSupport.h"
#include "plugins/assistant/pages/Wendle_Html.h"
#include "plugins/assistant/pages/Wendle_Table.h"

namespace {

// The layout has to run before the table is read, since the sizes and positions come from it. The
// cast gives null when the first item of the page is not a table, which is why callers assert on
// the result before using it. The tests keep the page alive while they use the pointer and do not
// delete it.
const Wendle_Table* LaidOutTable(ParsedPage& page, int pageWidth)
{
    page.LayoutAt(pageWidth);
    return dynamic_cast<const Wendle_Table*>(page.At({0}));
}

std::vector<int> RowWidths(const Wendle_Table* table, int row)
{
    std::vector<int> widths;
    // A table without rows gives an empty list here instead of a read past its end; the "no rows"
    // case relies on this.
    if (row >= table->GetRowCount()) {
        return widths;
    }
    // The cell count includes fillers, so a column covered by a span appears with its own entry:
    // the COLSPAN case reads 88 and then 0.
    for (int j = 0; j < table->GetRow(row)->GetCellCount(); ++j) {
        widths.push_back(table->GetCell(row, j)->width);
    }
    return widths;
}

// Takes a string and not a char because a full-width character is several bytes long; a count of 0
// gives an empty string.
std::string Repeat(const char* text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

struct WidthCase {
    const char* name;
    std::string markup;
    int tableWidth;
    // The widths expected in row 0 only, fillers included; later rows matter only through their
    // effect on the columns.
    std::vector<int> cellWidths;
};

class TableWidth : public testing::TestWithParam<WidthCase> {};

// Pages 202 wide leave 200 for the table; a half-width character is 8, a full-width one 16,
// and the default padding adds 4 to every cell.
TEST_P(TableWidth, SizesColumns)
{
    ParsedPage page(GetParam().markup);
    const Wendle_Table* table = LaidOutTable(page, 202);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(GetParam().tableWidth, table->width) << GetParam().name;
    EXPECT_EQ(GetParam().cellWidths, RowWidths(table, 0)) << GetParam().name;
}

// Natural widths come first: "ab" is 16 + 4 = 20 and "c" is 8 + 4 = 12, together 32. Stretched to
// 200, the first column gets 20 * 200 / 32 = 125 and the last the remaining 75. Shrinking rounds
// each column down with no remainder handed out: 60 and 68 make 128, 28 over the wanted 100, and
// become 46 and 53, so the table is 99. In the widest-item case the large character needs 54 + 4 =
// 58, and the second column is left with 142.
INSTANTIATE_TEST_SUITE_P(
    Widths, TableWidth,
    testing::Values(
        WidthCase{"narrow content without WIDTH", "<TABLE><TR><TD>ab<TD>c</TABLE>", 32, {20, 12}},
        WidthCase{"WIDTH 100% stretches, the last column takes the rest",
                  "<TABLE WIDTH=100%><TR><TD>ab<TD>c</TABLE>",
                  200,
                  {125, 75}},
        WidthCase{
            "25 pixels too wide is shrunk",
            "<TABLE WIDTH=100><TR><TD>" + Repeat("a", 7) + "<TD>" + Repeat("a", 8) + "</TABLE>",
            99,
            {46, 53}},
        WidthCase{
            "20 pixels too wide is left",
            "<TABLE WIDTH=100><TR><TD>" + Repeat("a", 7) + "<TD>" + Repeat("a", 7) + "</TABLE>",
            120,
            {60, 60}},
        WidthCase{
            "a column stops at its widest item plus padding",
            "<TABLE WIDTH=200><TR><TD><FONT SIZE=7>あ</FONT><TD>" + Repeat("あ", 20) + "</TABLE>",
            200,
            {58, 142}},
        WidthCase{"CELLPADDING 5 adds 10", "<TABLE CELLPADDING=5><TR><TD>a</TABLE>", 18, {18}},
        WidthCase{"CELLSPACING and BORDER change nothing",
                  "<TABLE CELLSPACING=9 BORDER=3><TR><TD>a</TABLE>",
                  12,
                  {12}},
        WidthCase{"COLSPAN 2 is as wide as its two columns",
                  "<TABLE><TR><TD COLSPAN=2>" + Repeat("a", 10) + "<TR><TD>a<TD>b</TABLE>",
                  88,
                  {88, 0}},
        WidthCase{"no rows", "<TABLE WIDTH=50></TABLE>", 50, {}},
        WidthCase{"no WIDTH and no content",
                  "<TABLE CELLPADDING=0 WIDTH=100% HEIGHT=40><TR><TD></TD></TABLE>",
                  200,
                  {200}}));

// The ten characters take 80 pixels, 40 for each spanned column, and padding brings each to 44.
// The second row has real cells in both columns, so its second cell shows where the split falls;
// the leading 1 is the table's own offset in the page.
TEST(TableLayout, SpannedColumnPutsTheNextCellAfterBoth)
{
    ParsedPage page("<TABLE><TR><TD COLSPAN=2>" + Repeat("a", 10) + "<TR><TD>a<TD>b</TABLE>");
    const Wendle_Table* table = LaidOutTable(page, 202);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(1 + 44, table->GetCell(1, 1)->x);
    EXPECT_EQ(TableCell::kColumnFiller, table->GetCell(0, 1)->filler);
}

// The rows have two, three and one cells of their own, so the middle one sets the count of 3 and
// the others are filled up to it.
TEST(TableLayout, ShortRowsArePaddedInTheirRowColour)
{
    ParsedPage page(
        "<TABLE><TR BGCOLOR=#000011><TD>a<TD>b<TR><TD>a<TD>b<TD>c<TR "
        "BGCOLOR=#000022><TD>a</TABLE>");
    const Wendle_Table* table = LaidOutTable(page, 202);
    ASSERT_NE(nullptr, table);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(3, table->GetRow(i)->GetCellCount());
    }
    EXPECT_EQ(TableCell::kPaddingCell, table->GetCell(0, 2)->filler);
    // The markup writes red, green, blue, while the stored value has blue in its highest colour
    // byte, so #000011 becomes 0x110000.
    EXPECT_EQ(0x110000u, table->GetCell(0, 2)->background);
    EXPECT_EQ(0x220000u, table->GetCell(2, 1)->background);
}

// The span starts in the second of three rows, so 5 is cut to 2. The filler takes column 0 of the
// last row and pushes "d" to column 1. The spanning cell carries the height of both rows, 20 + 20,
// and the filler has none.
TEST(TableLayout, RowSpanIsClampedToTheRowsThere)
{
    ParsedPage page("<TABLE><TR><TD>a<TR><TD ROWSPAN=5>b<TD>c<TR><TD>d</TABLE>");
    const Wendle_Table* table = LaidOutTable(page, 202);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(2, table->GetCell(1, 0)->rowspan);
    EXPECT_EQ(TableCell::kRowFiller, table->GetCell(2, 0)->filler);
    EXPECT_EQ(40, table->GetCell(1, 0)->height);  // both rows
    EXPECT_EQ(0, table->GetCell(2, 0)->height);
}

// A row-span filler that falls past the end of a shorter row: the row is padded up to the
// column first, so no place of the grid is ever empty.
TEST(TableLayout, RowSpanPastAShortRowPadsItFirst)
{
    ParsedPage page("<TABLE><TR><TD>a<TD>b<TD ROWSPAN=2>c<TR><TD>d</TABLE>");
    const Wendle_Table* table = LaidOutTable(page, 202);
    ASSERT_NE(nullptr, table);
    // Asserted, not just expected, because the checks below index up to column 2.
    ASSERT_EQ(3, table->GetRow(1)->GetCellCount());
    EXPECT_EQ(TableCell::kRealCell, table->GetCell(1, 0)->filler);
    EXPECT_EQ(TableCell::kPaddingCell, table->GetCell(1, 1)->filler);
    EXPECT_EQ(TableCell::kRowFiller, table->GetCell(1, 2)->filler);
}

// Neither the cells, the rows nor the table are closed here. The first row counts 2 + 1 = 3
// columns, and the second, with one cell, must still be filled to 3.
TEST(TableLayout, ATableCutOffByTheEndOfTheFileIsStillEven)
{
    ParsedPage page("<TABLE><TR><TD COLSPAN=2>a<TD>b<TR><TD>c");
    const Wendle_Table* table = LaidOutTable(page, 202);
    ASSERT_NE(nullptr, table);
    ASSERT_EQ(2, table->GetRowCount());
    EXPECT_EQ(3, table->GetRow(0)->GetCellCount());
    EXPECT_EQ(3, table->GetRow(1)->GetCellCount());
}

// Zero and negative spans are stored as -1. The huge column span fills the first row just up to
// kMaxColumns, and the second row is brought to the same count; the huge row span ends at the two
// rows there are.
TEST(TableLayout, SpansOfZeroNegativeOrHugeAreBounded)
{
    ParsedPage page(
        "<TABLE><TR><TD COLSPAN=0 ROWSPAN=0>a<TD COLSPAN=-1 ROWSPAN=-1>b"
        "<TD COLSPAN=100000 ROWSPAN=100000>c<TR><TD>d</TABLE>");
    const Wendle_Table* table = LaidOutTable(page, 202);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(-1, table->GetCell(0, 0)->colspan);
    EXPECT_EQ(-1, table->GetCell(0, 1)->rowspan);
    EXPECT_EQ(Wendle_Table::kMaxColumns, table->GetRow(0)->GetCellCount());
    EXPECT_EQ(Wendle_Table::kMaxColumns, table->GetRow(1)->GetCellCount());
    EXPECT_EQ(2, table->GetCell(0, 2)->rowspan);
}

// A width of 0 or below counts as none, as spans of 0 or below do: the table takes the width
// of its content, not one character a line.
TEST(TableLayout, AWidthOfZeroOrBelowCountsAsNone)
{
    // The same content without WIDTH serves as the reference, so the loop needs no pixel numbers.
    // Comparing the height as well would show text broken into more lines by a table that came out
    // too narrow.
    ParsedPage plain("<TABLE><TR><TD>abc def</TABLE>");
    const Wendle_Table* expected = LaidOutTable(plain, 202);
    ASSERT_NE(nullptr, expected);
    for (const char* width : {"0", "-5", "-5%", "0%"}) {
        ParsedPage page(std::string("<TABLE WIDTH=") + width + "><TR><TD>abc def</TABLE>");
        const Wendle_Table* table = LaidOutTable(page, 202);
        ASSERT_NE(nullptr, table) << width;
        EXPECT_EQ(-1, table->widthMode) << width;
        EXPECT_EQ(expected->width, table->width) << width;
        EXPECT_EQ(expected->height, table->height) << width;
    }
}

// The large character makes the row 58 high and leaves room to move in the other cells, whose own
// height is 16 + 4 = 20. In each expected y the 1 is the table's offset and the 2 the upper
// padding.
TEST(TableLayout, ContentIsCentredUnlessValignSaysOtherwise)
{
    ParsedPage page(
        "<TABLE><TR><TD><FONT SIZE=7>あ</FONT><TD>a<TD VALIGN=TOP>b<TD VALIGN=BOTTOM>c</TABLE>");
    const Wendle_Table* table = LaidOutTable(page, 400);
    ASSERT_NE(nullptr, table);
    ASSERT_EQ(58, table->height);                                 // 54 + 2 x 2
    EXPECT_EQ(1 + 2 + 19, table->GetCell(0, 1)->GetChild(0)->y);  // (58 - 20) / 2
    EXPECT_EQ(1 + 2, table->GetCell(0, 2)->GetChild(0)->y);
    // BOTTOM shifts by height - lines - padding from where the padding put the content.
    EXPECT_EQ(1 + 2 + (58 - 16 - 2), table->GetCell(0, 3)->GetChild(0)->y);
}

// Three rows of 20 make 60, so each is due 20 * 100 / 60 = 33 after rounding down; the last takes
// 100 - 66 = 34, which keeps the total exact.
TEST(TableLayout, HeightStretchesRowsTheLastTakingTheRest)
{
    ParsedPage page("<TABLE HEIGHT=100><TR><TD>a<TR><TD>b<TR><TD>c</TABLE>");
    const Wendle_Table* table = LaidOutTable(page, 202);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(100, table->height);
    EXPECT_EQ(33, table->GetRow(0)->height);
    EXPECT_EQ(33, table->GetRow(1)->height);
    EXPECT_EQ(34, table->GetRow(2)->height);
    EXPECT_EQ(1 + 66, table->GetCell(2, 0)->y);
}

// The inner 100% has to be measured against the cell after the outer table was stretched to 200,
// not against its natural width. The inner table is as wide as the whole cell, yet starts 2 pixels
// in, at the cell's padding.
TEST(TableLayout, NestedTableTakesTheCellsFinalWidth)
{
    ParsedPage page("<TABLE WIDTH=100%><TR><TD><TABLE WIDTH=100%><TR><TD>a</TABLE><TD>b</TABLE>");
    const Wendle_Table* table = LaidOutTable(page, 202);
    ASSERT_NE(nullptr, table);
    const TableCell* outer = table->GetCell(0, 0);
    const Wendle_Table* inner = dynamic_cast<const Wendle_Table*>(outer->GetChild(0));
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ(outer->width, inner->width);
    EXPECT_EQ(outer->x + 2, inner->x);
}

}  // namespace
