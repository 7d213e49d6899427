/*
 * Checks the arithmetic and text behind a print setup: margins in millimetres turned into a pixel
 * area, a device profile split into its parts, paper sizes matched to list entries, a settings
 * summary, and a font height scaled from screen to printer. The functions are called directly with
 * hand-built values, so no printer is needed. Fractional pixel results are expected to be
 * truncated, not rounded. The tests share nothing but the constant kPage.
 */
#include "plugins/shared/printsetup/PaperChoice.h"
#include "plugins/shared/printsetup/PrintGeometry.h"
#include "plugins/shared/printsetup/PrintSummary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 600 dpi A4 page with a 100-pixel unprintable strip on every side.
const PrinterMetrics kPage = {600, 600, 100, 100, 4960, 7016, 4760, 6816};

TEST(PrintGeometryTest, MarginsBecomeThePrintArea)
{
    // Default margins are 25 mm at top and bottom and 20 mm at the sides. The left edge is 20 x
    // 600 / 25.4 = 472.44 less the 100-pixel strip, so 372; the right edge is 4760 - 372.44, so
    // 4387.
    const PrintArea area = ComputePrintArea(kPage, PrintMargins());
    EXPECT_EQ(490, area.top);  // 25 mm x 600 / 25.4 - 100, truncated
    EXPECT_EQ(372, area.left);
    EXPECT_EQ(6325, area.bottom);  // 6816 - (590.55 - 100), truncated
    EXPECT_EQ(4387, area.right);

    // 1 mm is 23.6 pixels, less than the 100-pixel strip, so the subtraction alone would go
    // negative. The area is held to the printable part, whose last row and column are 6815 and
    // 4759.
    PrintMargins narrow;
    narrow.top = narrow.bottom = narrow.left = narrow.right = 1;  // inside the strip
    const PrintArea edge = ComputePrintArea(kPage, narrow);
    EXPECT_EQ(0, edge.top);
    EXPECT_EQ(0, edge.left);
    EXPECT_EQ(6816 - 1, edge.bottom);
    EXPECT_EQ(4760 - 1, edge.right);
}

TEST(PrintGeometryTest, MarginsOutsideTheRangeAreRefused)
{
    for (int margin : {-1, 51, 100}) EXPECT_FALSE(PrintMargins::IsValid(margin)) << margin;
    for (int margin : {0, 25, 50}) EXPECT_TRUE(PrintMargins::IsValid(margin)) << margin;
}

TEST(PrintGeometryTest, DeviceProfileNamesTheDeviceAndPort)
{
    struct Case {
        const char* profile;
        int ok;
        const char* device;
        const char* port;
    } cases[] = {
        {"PDF,winspool,CUPS:PDF", 1, "PDF", "CUPS:PDF"},
        {"PDF,winspool,LPT1:,more", 1, "PDF", "LPT1:"},
        {"PDF,winspool", 0, "", ""},
        {"PDF", 0, "", ""},
        {",winspool,LPT1:", 0, "", ""},
        {"PDF,,LPT1:", 0, "", ""},
        {"PDF,winspool,", 0, "", ""},
        {"", 0, "", ""},
    };
    for (const Case& c : cases) {
        char device[8] = "", port[16] = "";
        EXPECT_EQ(c.ok, ParseDeviceProfile(c.profile, device, sizeof device, port, sizeof port))
            << c.profile;
        // The buffers are compared only after a successful parse; nothing is expected of their
        // contents when a profile is refused.
        if (c.ok) {
            EXPECT_STREQ(c.device, device);
            EXPECT_STREQ(c.port, port);
        }
    }
}

TEST(PaperChoiceTest, ListOffersTheKnownSizesAndOtherwiseOther)
{
    int selected = -1;
    // Letter (1), A4 (9), B5 (13): A4 and B5 offered, A4 selected.
    std::vector<PaperChoice> list = PaperListFor({1, 9, 13}, 9, &selected);
    ASSERT_EQ(2u, list.size());
    // itemData is neither the printer's paper id nor the list position: A4 is paper 9, item 2,
    // position 0.
    EXPECT_EQ(2, list[0].itemData);
    EXPECT_EQ(5, list[1].itemData);
    EXPECT_EQ(0, selected);
    // A printer without A4 or B5, and a current size it does not offer.
    list = PaperListFor({1, 5}, 9, &selected);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(PaperChoice::kOther, list[0].itemData);
    EXPECT_EQ(0, selected);
    EXPECT_FALSE(PrinterOffers({1, 5}, 9));
    EXPECT_STREQ("A4", PaperChoiceOf(9).name);
    EXPECT_EQ(nullptr, PaperChoiceByItem(7));
}

TEST(PrintSummaryTest, ErrorLineThenSettingsThenCount)
{
    PrintSummary summary;
    summary.error = PrintSummary::kNothingToPrint;
    summary.paperName = "A4";
    summary.itemCount = 3;
    EXPECT_EQ(std::string("印刷するものがありません\n\n印刷ページ数\t:0ページ\n用紙サイズ\t:A4\n"
                          "用紙方向\t:縦\n上余白\t\t:25mm\n下余白\t\t:25mm\n左余白\t\t:20mm\n"
                          "右余白\t\t:20mm\n印刷件数\t:3\n"),
              summary.Text());
    // Without an error the first line is empty, but its newline stays.
    summary.error = PrintSummary::kNone;
    summary.orientation = 2;
    // A count of -1 leaves the count line out altogether.
    summary.itemCount = -1;
    const std::string text = summary.Text();
    EXPECT_EQ('\n', text[0]);
    EXPECT_NE(std::string::npos, text.find("用紙方向\t:横\n"));
    EXPECT_EQ(std::string::npos, text.find("印刷件数"));
}

// The list's font on paper: the screen's size at the printer's resolution; the LOGFONT's
// sign is kept.
TEST(ListPrintHeightTest, TheScreensSizeOnThePrinter)
{
    const struct {
        int screenHeight, screenDpi, printerDpi, expected;
    } cases[] = {
        {14, 96, 300, 43},                      // 14 x 300 / 96
        {-14, 96, 300, -43},                    // a character height stays one
        {12, 96, 600, 75},   {14, 0, 300, 14},  // no resolution known: the screen's pixels
        {1, 300, 96, 1},                        // never below a pixel
        {0, 96, 300, 0},     {2000000000, 1, 300, 2147483647},
    };
    // Results are cut towards zero: 43.75 gives 43 and -43.75 gives -43. A product past an int's
    // range ends at the largest int.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ListPrintHeight(c.screenHeight, c.screenDpi, c.printerDpi))
            << c.screenHeight << " at " << c.screenDpi << " / " << c.printerDpi;
}

}  // namespace
