/*
 * Lays out pages with pictures and lists at fixed widths, then compares item positions and the
 * calls a recording canvas took down as text. Layout has to come before drawing, since the
 * recorded coordinates are those it assigned. The picture tests share a fixture that writes the
 * same two 100 x 50 files, which the pages reach relative to their own path under HELP. The list
 * tests need no files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "PageTestSupport.h"
#include "plugins/assistant/pages/ListBlock.h"
#include "plugins/assistant/pages/Wendle_Html.h"
#include "plugins/assistant/pages/Wendle_Img.h"

namespace {

// Matches a whole recorded call, coordinates and colour included, but ignores its place in the
// drawing order.
bool Has(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class PictureFolder : public testing::Test {
protected:
    void SetUp() override
    {
        // Runs before each test of the fixture; a folder that already exists is no error, and the
        // files are simply written again.
        std::filesystem::create_directories("HELP/IMG");
        WriteFile("HELP/IMG/W100.BMP", MakeBmp(100, 50, 8));
        WriteFile("HELP/IMG/W100.PCF", MakePcf(100, 50, 4));
    }
};

TEST_F(PictureFolder, MissingOrUnreadablePictureIsAPlaceholderWithARedCross)
{
    // Starts like a run-length file but ends after five bytes, inside its header, so the file is
    // found and decoding fails.
    WriteFile("HELP/IMG/BROKEN.PCF", {'C', 'F', 1, 2, 3});
    for (const char* markup :
         {"<IMG SRC=missing.bmp>", "<IMG SRC=../IMG/x.gif>", "<IMG SRC=IMG/BROKEN.PCF>", "<IMG>"}) {
        ParsedPage page(markup, "HELP\\PAGE.HTML");
        page.LayoutAt(300);
        const Wendle_Img* image = dynamic_cast<const Wendle_Img*>(page.At({0}));
        ASSERT_NE(nullptr, image) << markup;
        EXPECT_FALSE(image->HasImage()) << markup;
        EXPECT_EQ(32, image->width) << markup;
        EXPECT_EQ(32, image->height) << markup;
        RecordingCanvas canvas;
        page.page->Draw(canvas);
        // Coordinates include the body's margin of 1, so the 32 x 32 box runs from 1 to 33.
        EXPECT_TRUE(Has(canvas.calls, "fill 1,1,33,33 000000")) << markup;
        EXPECT_TRUE(Has(canvas.calls, "fill 7,7,23,23 FFFFFF")) << markup;
        EXPECT_TRUE(Has(canvas.calls, "line 10,10-19,19 0000FF/3")) << markup;
        EXPECT_TRUE(Has(canvas.calls, "line 19,10-10,19 0000FF/3")) << markup;
    }
}

TEST_F(PictureFolder, PicturesDrawAtTheirOwnSizeAndFailingOnesTurnIntoThePlaceholder)
{
    ParsedPage page("<IMG SRC=IMG/W100.BMP WIDTH=10 HEIGHT=10><IMG SRC=IMG/W100.PCF>",
                    "HELP\\PAGE.HTML");
    page.LayoutAt(400);
    // The WIDTH and HEIGHT attributes of 10 have no effect; the next picture starts at 1 + 100.
    EXPECT_EQ(100, page.At({0})->width);
    EXPECT_EQ(101, page.At({1})->x);
    RecordingCanvas canvas;
    page.page->Draw(canvas);
    EXPECT_TRUE(Has(canvas.calls, "image 1,1 100x50"));
    EXPECT_TRUE(Has(canvas.calls, "image 101,1 100x50"));

    RecordingCanvas failing;
    // Makes drawing fail after a layout that succeeded. There is no new layout, so the placeholder
    // fills the picture's 100 x 50 area and not its usual 32 x 32, and the element gives up its
    // image.
    failing.failImages = 1;
    page.page->Draw(failing);
    EXPECT_TRUE(Has(failing.calls, "fill 1,1,101,51 000000"));
    EXPECT_FALSE(static_cast<Wendle_Img*>(page.At({0}))->HasImage());
}

// Pages 202 wide: the text area beside a 100-pixel picture is 100 wide and starts 5 pixels
// right of it, so it holds five 16-pixel characters a line; four lines reach 50 pixels.
TEST_F(PictureFolder, TextFlowsBesideALeftPictureUntilItsHeight)
{
    std::string text;
    // Four lines of five take children 1 to 20, child 0 being the picture, so children 21 to 24
    // are left for below.
    for (int i = 0; i < 24; ++i) {
        text += "あ";
    }
    ParsedPage page("<IMG SRC=IMG/W100.BMP ALIGN=LEFT>" + text, "HELP\\PAGE.HTML");
    page.LayoutAt(202);
    const Wendle_Img* image = dynamic_cast<const Wendle_Img*>(page.At({0}));
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(4, image->GetLineCount());
    // Three lines reach only 48 of the picture's 50 pixels, so a fourth is added and the element
    // grows to 4 * 16.
    EXPECT_EQ(64, image->height);
    EXPECT_EQ(106, page.At({1})->x);
    EXPECT_EQ(1, page.At({1})->y);
    EXPECT_EQ(106, page.At({6})->x);
    EXPECT_EQ(17, page.At({6})->y);
    EXPECT_EQ(1, page.At({21})->x);  // the rest goes on below under the normal flow
    EXPECT_EQ(65, page.At({21})->y);
}

TEST_F(PictureFolder, TextStandsLeftOfARightPicture)
{
    ParsedPage page("<IMG SRC=IMG/W100.BMP ALIGN=RIGHT>ab", "HELP\\PAGE.HTML");
    page.LayoutAt(202);
    EXPECT_EQ(1, page.At({1})->x);
    RecordingCanvas canvas;
    page.page->Draw(canvas);
    // The element is the picture plus the widest line (16 + 5): the picture stands after it.
    EXPECT_TRUE(Has(canvas.calls, "image 22,1 100x50"));
}

TEST_F(PictureFolder, ClearingBreakEndsTheFloatAtOnce)
{
    ParsedPage page("<IMG SRC=IMG/W100.BMP ALIGN=LEFT><BR CLEAR=ALL>a", "HELP\\PAGE.HTML");
    page.LayoutAt(400);
    const Wendle_Img* image = dynamic_cast<const Wendle_Img*>(page.At({0}));
    ASSERT_NE(nullptr, image);
    // With no line beside it the element keeps the picture's bare width, without the gap of 5.
    // Child 1 is the BR, and the text follows below at 1 + 50.
    EXPECT_EQ(0, image->GetLineCount());
    EXPECT_EQ(100, image->width);
    EXPECT_EQ(1, page.At({2})->x);
    EXPECT_EQ(51, page.At({2})->y);
}

TEST(Lists, OrderedMarkersStandInTheLeftMarginAndSkipUnmarkedContent)
{
    // The text before the first LI becomes item 0 without a marker or a number, so "one" is item 1
    // and is still numbered 1.
    ParsedPage page("<OL>intro<LI>one<LI>two<LI>three</OL>");
    page.LayoutAt(400);
    RecordingCanvas canvas;
    page.page->Draw(canvas);
    const ListBlock* list = dynamic_cast<const ListBlock*>(page.At({0}));
    ASSERT_NE(nullptr, list);
    // An empty line above the list; items are 2 + 16 + 2 high.
    EXPECT_TRUE(Has(canvas.texts, "21,31:1."));
    EXPECT_TRUE(Has(canvas.texts, "21,51:2."));
    EXPECT_TRUE(Has(canvas.texts, "21,71:3."));
    EXPECT_EQ(1 + 20, list->GetItem(0)->GetChild(0)->x);  // unmarked: margin 20
    EXPECT_EQ(1 + 40, list->GetItem(1)->GetChild(0)->x);
    EXPECT_EQ(40 + 5 * 8 + 20, list->width);  // the widest item ("three"), not the page
}

TEST(Lists, BulletsAndNumbersOfThreeOrMoreDigits)
{
    std::string markup = "<UL><LI>a</UL><OL>";
    for (int i = 0; i < 120; ++i) {
        markup += "<LI>x";
    }
    ParsedPage page(markup + "</OL>");
    page.LayoutAt(400);
    RecordingCanvas canvas;
    page.page->Draw(canvas);
    EXPECT_TRUE(Has(canvas.texts, "21,11:・"));
    EXPECT_EQ(41, page.At({0, 0, 0})->x);
    // The last text drawn is the final item's "x", so its number is the one before it.
    const std::string last = canvas.texts[canvas.texts.size() - 2];
    EXPECT_NE(std::string::npos, last.find(":120.")) << last;
    // The numbers take the room they need: "120." is 32 pixels wide from 20 in, and every
    // item's text starts 4 pixels past it, so that no number touches or covers its text.
    const ListBlock* ordered = dynamic_cast<const ListBlock*>(page.At({1}));
    ASSERT_NE(nullptr, ordered);
    // Items numbered 1, 10, 100 and 120: one for each count of digits and the last, all with the
    // same indent.
    for (int item : {0, 9, 99, 119})
        EXPECT_EQ(1 + 20 + 32 + 4, ordered->GetItem(item)->GetChild(0)->x) << item;
}

}  // namespace
