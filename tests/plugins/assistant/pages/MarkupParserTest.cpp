/*
 * Checks how markup turns into a tree of page items and how a tag's attributes are read. Most
 * tests build a ParsedPage, which parses a string from memory with a fake measurer, then compare
 * the root's children or single items picked by child index. The attribute and path tests use a
 * Wendle_Html with a null measurer; the attribute lookups read whichever tag text was set last.
 * Only the last test loads a page or asks for its size, so widths and heights checked in the
 * others are those set while parsing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PageTestSupport.h"
#include "plugins/assistant/pages/ListBlock.h"
#include "plugins/assistant/pages/TextItem.h"
#include "plugins/assistant/pages/Wendle_Html.h"
#include "plugins/assistant/pages/Wendle_Table.h"

namespace {

// The children of a container in short: a character as itself, a blank as "_", a font switch
// as "f" and its code, anything else as its kind code.
std::string Kinds(const PageContainer* container)
{
    // Children are joined by single blanks, so a real blank has to show as "_"; "a b" means two
    // characters with nothing between them. Fonts are told by type, not by code, because their
    // codes vary: going back to no open font shows as "f-1". The container must not be null.
    std::string out;
    for (int i = 0; i < container->GetChildCount(); ++i) {
        const PageItem* item = container->GetChild(i);
        if (!out.empty()) {
            out += ' ';
        }
        if (item->kind == kKindChar) {
            out += static_cast<const TextItem*>(item)->GetText();
        } else if (item->kind == kKindBlank) {
            out += '_';
        } else if (dynamic_cast<const FontTextItem*>(item) != nullptr) {
            out += 'f' + std::to_string(item->kind);
        } else {
            out += std::to_string(item->kind);
        }
    }
    return out;
}

struct MarkupCase {
    const char* markup;
    const char* kinds;
};

class MarkupKinds : public testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupKinds, GivesTheseItems)
{
    ParsedPage page(GetParam().markup);
    // Kinds returns a std::string, so the contents are compared, not the pointers. The markup is
    // added to the failure text because the cases are told apart only by a number.
    EXPECT_EQ(GetParam().kinds, Kinds(page.page->GetRoot())) << GetParam().markup;
}

// A heading gives an opening code, a font of 50 plus its level and a closing code: H1 is 21, f51,
// 22. </FONT> takes a FONT out from under an open <B>, so the bold font on top is applied again as
// a second f47. Outside PRE a line end or tab gives no item, while <BR> gives 7. In the last case
// c is missing from the root because </BODY> ends the reading even inside a cell.
INSTANTIATE_TEST_SUITE_P(
    Tags, MarkupKinds,
    testing::Values(MarkupCase{"<br clear=all>a<BR>b", "17 a 7 b"},
                    MarkupCase{"<BR CLEAR=ALL>a<br>b", "17 a 7 b"}, MarkupCase{"a\r\nb", "a b"},
                    MarkupCase{"a\tb c", "a b _ c"}, MarkupCase{"x<P>y</P>", "x 18 y 20"},
                    MarkupCase{"<center>a</center>", "49 a 50"},
                    MarkupCase{"<H1>a</H1><h6>b</h6>", "21 f51 a 22 f-1 31 f56 b 32 f-1"},
                    // A FONT with a percentage SIZE has code 0, which no /FONT closes.
                    MarkupCase{"<FONT SIZE=5>a</FONT><FONT SIZE=50%>b</FONT><FONT>c",
                               "f41 a f-1 f0 b f0 f33 c"},
                    MarkupCase{"<FONT SIZE=1><FONT SIZE=9><B>a</FONT>b", "f34 f45 f47 a f47 b"},
                    MarkupCase{"<A HREF=x.html>a</A><!-- note -->b<UNKNOWN>", "a b"},
                    MarkupCase{"before<BODY>after", "a f t e r"},
                    MarkupCase{"<PRE>a</PRE><UL><LI>b</UL><TABLE><TR><TD>c</TABLE>", "6 4 3"},
                    // A bare CR is dropped and the byte after it read again, even a tag's "<".
                    MarkupCase{"a\rb\r<B>c", "a b f47 c"},
                    MarkupCase{"<TABLE><TR><TD>a</BODY>b</TD></TABLE>c", "3"}));

TEST(MarkupParser, PreKeepsLineEndsTabsAndWideBlanks)
{
    ParsedPage page("<PRE>a\r\n\tb\x81\x40</PRE>\x81\x40");
    const PageContainer* pre = static_cast<const PageContainer*>(page.At({0}));
    // At gives null when the path leads nowhere and static_cast passes that on, so this has to
    // come before Kinds uses the pointer.
    ASSERT_NE(nullptr, pre);
    // In PRE a line end gets the same code 7 as <BR>, a tab gets 10 and the full-width blank,
    // bytes 81 40, gets 13.
    EXPECT_EQ("a 7 10 b 13", Kinds(pre));
    const TextItem* tab = static_cast<const TextItem*>(pre->GetChild(2));
    EXPECT_EQ(8, tab->tabUnit);
    EXPECT_EQ(16, pre->GetChild(4)->width);  // full-width blank keeps its width in PRE
    EXPECT_EQ(8, page.At({1})->width);       // and is halved outside
    EXPECT_EQ(8, page.At({0, 0})->width);
}

TEST(MarkupParser, AttributesFollowTheSubstringRules)
{
    Wendle_Html page("C:\\W\\HELP\\X\\PAGE.HTML", nullptr);
    page.SetTagText("TD VALIGN=TOP ALIGN=CENTER");
    // The first "ALIGN" in this tag lies inside VALIGN, so the lookup gives -1 although
    // ALIGN=CENTER follows. With ALIGN written first, as in the next tag, both are found.
    EXPECT_EQ(-1, page.GetAlignAttribute("ALIGN"));
    EXPECT_EQ(4, page.GetAlignAttribute("VALIGN"));
    page.SetTagText("td align=center valign=bottom");
    EXPECT_EQ(1, page.GetAlignAttribute("ALIGN"));
    EXPECT_EQ(5, page.GetAlignAttribute("VALIGN"));

    int found = 0;
    page.SetTagText("FONT COLOR=#FF0000");
    // Markup writes red first, but a PageColour holds red in its lowest byte, so #FF0000 becomes
    // 0x0000FF.
    EXPECT_EQ(0x0000FFu, page.GetColourAttribute("COLOR", &found));
    EXPECT_EQ(1, found);
    page.SetTagText("FONT COLOR=\"#12aB56\"");
    EXPECT_EQ(0x56AB12u, page.GetColourAttribute("COLOR", &found));
    page.SetTagText("FONT COLOR=red");
    // A colour name is not understood and gives white, which is also a valid colour; only found
    // tells the two apart.
    EXPECT_EQ(0xFFFFFFu, page.GetColourAttribute("COLOR", &found));
    EXPECT_EQ(0, found);

    double value = 0;
    page.SetTagText("TABLE WIDTH=50%");
    // The result tells the form of the number: 2 for a percentage, given as a fraction, 1 for a
    // plain number and -1 for none. On the plain form, blanks around "=" and letters after the
    // digits do no harm.
    EXPECT_EQ(2, page.GetNumberAttribute("WIDTH", &value));
    EXPECT_DOUBLE_EQ(0.5, value);
    page.SetTagText("TABLE WIDTH = 120px");
    EXPECT_EQ(1, page.GetNumberAttribute("WIDTH", &value));
    EXPECT_DOUBLE_EQ(120, value);
    page.SetTagText("TABLE WIDTH=\"unclosed");
    EXPECT_EQ(-1, page.GetNumberAttribute("WIDTH", &value));
    page.SetTagText("TABLE WIDTH=99999999999999");
    // Only the result code is fixed for a number too long for an int; the value itself is not
    // checked.
    EXPECT_EQ(1, page.GetNumberAttribute("WIDTH", &value));

    page.SetTagText("P style=\"margin-left:20px\"");
    EXPECT_EQ(20, page.GetStyleValue("STYLE", "MARGIN-LEFT", &found));
    EXPECT_EQ(1, found);
    page.SetTagText("P style=\"margin-left: 20\"");
    // Without "px" there is no usable value, yet found is still 1 because the property is there.
    // Callers must therefore look at both.
    EXPECT_EQ(-1, page.GetStyleValue("STYLE", "MARGIN-LEFT", &found));
    EXPECT_EQ(1, found);
}

TEST(MarkupParser, ParagraphMarginIsKeptOnTheItem)
{
    ParsedPage page("<P style=\"margin-left:20px\"><P STYLE=\"MARGIN-LEFT:20\">");
    ASSERT_EQ(kKindParagraphMargin, page.At({0})->kind);
    EXPECT_EQ(20, static_cast<TextItem*>(page.At({0}))->extra);
    // The second margin has no "px", so the item keeps -1 instead of 20.
    EXPECT_EQ(-1, static_cast<TextItem*>(page.At({1}))->extra);
}

TEST(MarkupParser, ImagePathsClimbFromThePageFolder)
{
    Wendle_Html page("C:\\W\\HELP\\X\\PAGE.HTML", nullptr);
    // Each "../" takes one folder off the page's own path, the rest is put in upper case with its
    // slash kept, and .GIF becomes .BMP. A .PCF ending stays as it is.
    EXPECT_STREQ("C:\\W\\HELP\\IMG/A.BMP", page.ResolveImagePath("../IMG/A.GIF"));
    EXPECT_STREQ("C:\\W\\HELP\\X\\PIC.PCF", page.ResolveImagePath("  pic.pcf"));
    EXPECT_STREQ("C:\\W\\PIC.BMP", page.ResolveImagePath("../../pic.bmp"));
    Wendle_Html bare("PAGE.HTML", nullptr);
    // A page path without a folder leaves nothing to start from, so the result is empty.
    EXPECT_STREQ("", bare.ResolveImagePath("pic.bmp"));
}

TEST(MarkupParser, TagsKeepTheirFirstHundredBytes)
{
    // "TD " and the 100 bytes of padding come to 103, which puts the first ALIGN beyond the part
    // of the tag that is kept. The second cell shows that the limit counts afresh for each tag.
    std::string padding(100, 'x');
    ParsedPage page("<TABLE><TR><TD " + padding + " ALIGN=RIGHT>a<TD ALIGN=RIGHT>b</TABLE>");
    const Wendle_Table* table = static_cast<const Wendle_Table*>(page.At({0}));
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(-1, table->GetCell(0, 0)->align);
    EXPECT_EQ(3, table->GetCell(0, 1)->align);
}

TEST(MarkupParser, ClosingTagReappliesTheFontNowOnTop)
{
    ParsedPage page("<H1>a<B>b</H1>c</B>d");
    EXPECT_EQ("21 f51 a f47 b 22 f47 c f-1 d", Kinds(page.page->GetRoot()));
    // Child 2 is a, 7 is c and 9 is d. The character c comes after </H1> but keeps the heading's
    // 33 pixels until </B>.
    EXPECT_EQ(33, page.At({2})->height);
    EXPECT_EQ(33, page.At({7})->height);  // B re-applied on the heading font
    EXPECT_EQ(16, page.At({9})->height);
}

TEST(MarkupParser, BodyDropsWhatCameBeforeAndItsOpenFonts)
{
    ParsedPage page(
        "<B><FONT SIZE=7 COLOR=#00FF00>x<BODY BGCOLOR=#102030 TOPMARGIN=7 "
        "LEFTMARGIN=9>y</FONT>z</B>");
    // Both closing tags find no open font after BODY, yet each still adds an f-1.
    EXPECT_EQ("y f-1 z f-1", Kinds(page.page->GetRoot()));
    EXPECT_EQ(16, page.At({0})->height);
    EXPECT_EQ(0u, static_cast<FontTextItem*>(page.At({1}))->colour);
    EXPECT_EQ(0x302010u, page.page->GetRoot()->background);
    EXPECT_EQ(7, page.page->GetRoot()->topMargin);
    EXPECT_EQ(9, page.page->GetRoot()->leftMargin);
}

TEST(MarkupParser, TableCellsTakeTheirAttributes)
{
    ParsedPage page(
        "<TABLE BGCOLOR=#0000FF CELLPADDING=5 CELLSPACING=3 BORDER=1 WIDTH=80%>\r\n"
        "  <TR BGCOLOR=#00FF00>\r\n    <TH>h<TD BGCOLOR=#FF0000 COLSPAN=0 ROWSPAN=-1>d\r\n"
        "  <TR><TD COLSPAN=100000 ROWSPAN=2>e\r\n</TABLE>");
    const Wendle_Table* table = static_cast<const Wendle_Table*>(page.At({0}));
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(0xFF0000u, table->background);
    EXPECT_EQ(5, table->cellPadding);
    EXPECT_EQ(3, table->cellSpacing);
    EXPECT_EQ(1, table->border);
    // Mode 2 is the percentage form, the same code that GetNumberAttribute gives.
    EXPECT_EQ(2, table->widthMode);
    ASSERT_EQ(2, table->GetRowCount());
    const TableCell* th = table->GetCell(0, 0);
    EXPECT_EQ(kKindTh, th->kind);
    // The header cell opens the bold font itself and closes it when the next <TD> ends the cell,
    // without a </TH> in the markup.
    EXPECT_EQ("f47 h f-1", Kinds(th));
    // A cell without a BGCOLOR takes its row's colour; the next cell has its own, which wins.
    EXPECT_EQ(0x00FF00u, th->background);
    const TableCell* td = table->GetCell(0, 1);
    EXPECT_EQ(0x0000FFu, td->background);
    // Spans of 0 or below count as not given and are stored as -1.
    EXPECT_EQ(-1, td->colspan);
    EXPECT_EQ(-1, td->rowspan);
    const TableCell* wide = table->GetCell(1, 0);
    EXPECT_EQ(Wendle_Table::kMaxSpan, wide->colspan);
    EXPECT_EQ(1, wide->rowspan);  // clamped to the rows below it
    // The first row has only two cells in the markup but is filled up to the width that the second
    // row's span needs.
    EXPECT_EQ(Wendle_Table::kMaxSpan, table->GetRow(0)->GetCellCount());
}

TEST(MarkupParser, ListsNumberOnlyTheirMarkedItems)
{
    ParsedPage page("<OL>\r\n  intro<LI>one<LI> two\r\n<li>three</OL><UL><LI>x");
    const ListBlock* ordered = static_cast<const ListBlock*>(page.At({0}));
    ASSERT_NE(nullptr, ordered);
    ASSERT_EQ(4, ordered->GetChildCount());
    // Text before the first <LI> gets an item of its own, with no marker and no number, so "one"
    // is still number 1.
    EXPECT_EQ(0, ordered->GetItem(0)->marker);
    EXPECT_EQ("i n t r o", Kinds(ordered->GetItem(0)));
    EXPECT_EQ(-1, ordered->GetItem(0)->number);
    EXPECT_EQ(1, ordered->GetItem(1)->number);
    EXPECT_EQ("t w o", Kinds(ordered->GetItem(2)));  // leading blank dropped
    EXPECT_EQ(3, ordered->GetItem(3)->number);
    const ListBlock* bullets = static_cast<const ListBlock*>(page.At({1}));
    ASSERT_NE(nullptr, bullets);  // a list ended by the end of the file
    EXPECT_EQ(-1, bullets->GetItem(0)->number);
}

TEST(MarkupParser, MissingPageShowsTheUnableToOpenText)
{
    FakeMeasurer measurer;
    Wendle_Html page("no-such-page.html", &measurer);
    EXPECT_EQ(0, page.Load());
    int width = 640;
    int height = 480;
    // The view size goes in and the page size comes back in the same variables. FakeMeasurer
    // halves the font height in whole numbers, so a height of 21 gives 10 for a single byte.
    page.GetPageSize(&width, &height);
    // 34 single-byte characters at 10 pixels and two quotes at 21.
    EXPECT_EQ(34 * 10 + 2 * 21, width);
    EXPECT_EQ(21, height);
    RecordingCanvas canvas;
    page.Draw(canvas);
    ASSERT_FALSE(canvas.texts.empty());
    EXPECT_EQ("10,10:Unable to open ”no-such-page.html”!", canvas.texts[0]);
    // The fill covers the desktop size that RecordingCanvas reports, 1000 by 800.
    EXPECT_NE(std::find(canvas.calls.begin(), canvas.calls.end(), "fill 0,0,1000,800 C0C0C0"),
              canvas.calls.end());

    Wendle_Html unmeasured("no-such-page.html", nullptr);
    unmeasured.Load();
    unmeasured.GetPageSize(&width, &height);
    // Without a measurer the message has no size; the 382 and 21 left from above must be
    // overwritten with 0.
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
}

}  // namespace
