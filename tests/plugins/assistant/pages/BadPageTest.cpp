/*
 * Pushes malformed or oversized markup and damaged pictures through parsing, layout and drawing,
 * and checks what is left on the page. Each markup case pairs a function that builds the text with
 * a check that receives the parsed page and its size at width 640. One test body runs the same
 * steps for each case, so a new case needs only its markup and its check. The picture test writes
 * its files to a folder first, then loads them through pages whose path lies in that folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PageTestSupport.h"
#include "plugins/assistant/pages/Wendle_Html.h"
#include "plugins/assistant/pages/Wendle_Img.h"

namespace {

std::string Repeat(const std::string& text, int count)
{
    std::string out;
    // Reserving the full size first avoids repeated copying: a million "<B>" tags come to 3 MB.
    out.reserve(text.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

// Deepest chain of containers below the root.
int Depth(const PageItem* item)
{
    // A container adds one, the item passed in included, and anything else adds none, so an empty
    // container is 1 deep. The recursion goes as deep as the tree, so it relies on the parser
    // limiting the nesting.
    const PageContainer* container = dynamic_cast<const PageContainer*>(item);
    if (container == nullptr) {
        return 0;
    }
    int deepest = 0;
    for (int i = 0; i < container->GetChildCount(); ++i) {
        int depth = Depth(container->GetChild(i));
        deepest = depth > deepest ? depth : deepest;
    }
    return deepest + 1;
}

// Counts the item passed in as well as those below it, at whatever depth, so text inside table
// cells is found from the root.
int CountKind(const PageItem* item, int kind)
{
    int count = item->kind == kind ? 1 : 0;
    if (const PageContainer* container = dynamic_cast<const PageContainer*>(item)) {
        for (int i = 0; i < container->GetChildCount(); ++i) {
            count += CountKind(container->GetChild(i), kind);
        }
    }
    return count;
}

struct BadPage {
    const char* name;
    // A function and not a string, so that a text of a megabyte or more is built only when its own
    // case runs.
    std::function<std::string()> markup;
    // What the page must still show.
    std::function<void(const ParsedPage&, int, int)> check;
};

class BadMarkup : public testing::TestWithParam<BadPage> {};

TEST_P(BadMarkup, ShowsSomethingSensibleWithoutACrash)
{
    std::string markup = GetParam().markup();
    ParsedPage page(markup);
    int width = 0;
    int height = 0;
    page.LayoutAt(640, &width, &height);
    RecordingCanvas canvas;
    page.page->Draw(canvas);
    PageRect band = {0, 0, 640, 480};
    // Draws again from the middle of the page through a 640 x 480 band, so that scrolled drawing
    // meets the same damaged content as the full drawing above.
    page.page->DrawScrolled(canvas, 0, height / 2, band);
    GetParam().check(page, width, height);
}

// Must stay above Wendle_Html::kMaxNesting, or the nested tables would not reach the limit whose
// exact count is expected below.
const int kNestings = 10000;

INSTANTIATE_TEST_SUITE_P(
    Pages, BadMarkup,
    testing::Values(
        BadPage{"tag over 100 bytes", [] { return "<" + std::string(5000, 'A') + " x>y"; },
                [](const ParsedPage& p, int, int) {
                    // Room for the "y" alone: the tag of 5000 letters may add no item of its own.
                    EXPECT_EQ(1, p.page->GetRoot()->GetChildCount());
                }},
        BadPage{"unclosed tag", [] { return std::string("ab<TABLE WIDTH=5"); },
                [](const ParsedPage& p, int, int) {
                    // The two characters, an item each; the unfinished tag makes no table.
                    EXPECT_EQ(2, p.page->GetRoot()->GetChildCount());
                }},
        BadPage{"unclosed comment", [] { return std::string("a<!-- never closed"); },
                [](const ParsedPage& p, int, int) {
                    EXPECT_EQ(1, p.page->GetRoot()->GetChildCount());
                }},
        BadPage{
            "BODY and /BODY inside a cell",
            [] {
                return std::string("<B>x<TABLE><TR><TD><FONT SIZE=7><BODY>y</FONT></B></BODY>z");
            },
            // BODY drops what the root held ("x"); the table is not in the root yet, so "y" stays.
            [](const ParsedPage& p, int, int) {
                EXPECT_EQ(1, CountKind(p.page->GetRoot(), kKindChar));
            }},
        BadPage{"10,000 nested tables", [] { return Repeat("<TABLE><TR><TD>", kNestings) + "x"; },
                [](const ParsedPage& p, int, int) {
                    // Tables past the limit are not created, yet the text inside the innermost tag
                    // must survive, as the next check shows.
                    EXPECT_EQ(Wendle_Html::kMaxNesting, CountKind(p.page->GetRoot(), kKindTable));
                    EXPECT_EQ(1, CountKind(p.page->GetRoot(), kKindChar));
                }},
        BadPage{"10,000 nested lists and PRE blocks",
                [] { return Repeat("<UL><LI>", kNestings) + Repeat("<PRE>", kNestings) + "x"; },
                [](const ParsedPage& p, int, int) {
                    // Only an upper bound: UL, LI and PRE may each add up to kMaxNesting levels.
                    EXPECT_GE(3 * Wendle_Html::kMaxNesting, Depth(p.page->GetRoot()));
                }},
        BadPage{"spans of 0, -1 and 100000 in every cell",
                [] {
                    return "<TABLE>" +
                           Repeat(
                               "<TR><TD COLSPAN=100000 ROWSPAN=100000>a<TD COLSPAN=0 ROWSPAN=-1>b",
                               200);
                },
                [](const ParsedPage& p, int, int) {
                    EXPECT_GE(200, CountKind(p.page->GetRoot(), kKindListItem));
                }},
        BadPage{"a page of one 1 MB line", [] { return Repeat("あ", 500000); },
                [](const ParsedPage&, int width, int height) {
                    EXPECT_GE(640, width);
                    // Of the 640 pixels 638 lie between the margins, which hold 39 characters of
                    // 16. 500000 / 39 is 12820 with 20 characters over, so there are 12821 lines
                    // and the height is 205138.
                    EXPECT_EQ(2 + 16 * (500000 / 39 + 1), height);
                }},
        // PRE lines break only past a million pixels: 124999 characters of 8 and the margins.
        BadPage{"a PRE line longer than a million pixels",
                [] { return "<PRE>" + std::string(200000, 'a'); },
                [](const ParsedPage&, int width, int) { EXPECT_EQ(8 * 124999 + 4, width); }},
        BadPage{
            "tables with no rows",
            [] { return std::string("<TABLE></TABLE><TABLE HEIGHT=50%><TR></TR></TABLE><TABLE>"); },
            [](const ParsedPage& p, int, int) {
                // A table without rows counts, and so does the last one, which is still open when
                // the text ends.
                EXPECT_EQ(3, CountKind(p.page->GetRoot(), kKindTable));
            }},
        BadPage{"a million open fonts",
                [] { return Repeat("<B>", 1000000) + "x" + Repeat("</FONT>", 1000); },
                [](const ParsedPage& p, int, int) {
                    EXPECT_EQ(1, CountKind(p.page->GetRoot(), kKindChar));
                }},
        BadPage{"sizes beyond any page",
                [] {
                    // 99999999999 does not fit in 32 bits, and 1e300 is far beyond any integer
                    // type. The check asks only that the width stays positive, which a wrapped sum
                    // could break.
                    return std::string(
                        "<TABLE WIDTH=99999999999 HEIGHT=1e300%><TR><TD "
                        "COLSPAN=3>a<TR><TD>b<TD>c<TD>d</TABLE>"
                        "<TABLE WIDTH=-5 CELLPADDING=-9><TR><TD>e</TABLE><P "
                        "style=\"margin-left:-99999999999px\">f");
                },
                [](const ParsedPage&, int width, int) { EXPECT_LT(0, width); }}));

TEST(BadPictures, EachGivesThePlaceholder)
{
    std::filesystem::create_directories("BAD");
    // A negative height marks a top-down bitmap.
    std::vector<unsigned char> negative = MakeBmp(40, -40, 8);
    std::vector<unsigned char> deep = MakeBmp(40, 40, 32);
    std::vector<unsigned char> table = MakeBmp(40, 40, 24);
    // Bytes 46 and 47 are the low half of the header's count of colours used, low byte first:
    // 0x012C is 300, more than the 256 a table may have.
    table[46] = 0x2C;  // 300 colours
    table[47] = 0x01;
    std::vector<unsigned char> truncated = MakeBmp(40, 40, 8);
    truncated.resize(truncated.size() / 2);
    std::vector<unsigned char> overrun = MakePcf(40, 40, 8);
    // Each pair is a value and a run length, so these add 50 runs of 255 pixels after the
    // picture's own data.
    for (int i = 0; i < 50; ++i) {
        overrun.push_back(0xAB);
        overrun.push_back(0xFF);
    }
    // The size field at offset 2 must cover the added runs. Only its two low bytes are rewritten,
    // which is enough while the file stays below 65536 bytes.
    overrun[2] = static_cast<unsigned char>(overrun.size());
    overrun[3] = static_cast<unsigned char>(overrun.size() >> 8);
    WriteFile("BAD/NEGATIVE.BMP", negative);
    WriteFile("BAD/DEEP.BMP", deep);
    WriteFile("BAD/TABLE.BMP", table);
    WriteFile("BAD/TRUNCATED.BMP", truncated);
    WriteFile("BAD/OVERRUN.PCF", overrun);
    struct {
        const char* source;
        bool shown;
    } pictures[] = {{"negative.bmp", false},
                    {"deep.bmp", true},
                    {"table.bmp", false},
                    {"truncated.bmp", false},
                    {"overrun.pcf", true}};
    for (const auto& picture : pictures) {
        // The source is looked up in the folder of the page path. The files have upper-case names
        // and the sources lower-case ones, so the two shown pictures also need a lookup that
        // ignores case.
        ParsedPage page(std::string("<IMG SRC=") + picture.source + ">", "BAD\\PAGE.HTML");
        page.LayoutAt(400);
        const Wendle_Img* image = dynamic_cast<const Wendle_Img*>(page.At({0}));
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(picture.shown, image->HasImage()) << picture.source;
        // The pictures are 40 wide and the placeholder 32, so the width tells which of them was
        // laid out.
        EXPECT_EQ(picture.shown ? 40 : 32, image->width) << picture.source;
    }
}

}  // namespace
