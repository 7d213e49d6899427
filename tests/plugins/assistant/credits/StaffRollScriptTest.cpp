// The credits script: the sample read into its texts, picture and end; scripts refused with
// the rule and line; the variants a script may take; where the roll stops and how it gets there.
#include "plugins/assistant/credits/StaffRollScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the CR LF pairs as the parser will meet them. A sample that does not open
// gives an empty string, which parses as a valid empty script, so the failure shows in the values
// and not in the parse.
std::string ReadSample(const char* name)
{
    std::ifstream file(std::string(FW_SAMPLES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The string may be a temporary that ends with the call, as with the sample, so texts and paths
// read afterwards cannot lean on it.
int Parse(StaffRollScript& script, const std::string& text)
{
    return script.Parse(text.data(), text.size());
}

TEST(StaffRollScriptTest, ReadsTheSampleScript)
{
    StaffRollScript script;
    ASSERT_EQ(Parse(script, ReadSample("StaffRoll.txt")), 1);
    EXPECT_EQ(script.GetX(), 10);
    EXPECT_EQ(script.GetY(), 20);
    EXPECT_EQ(script.GetWidth(), 200);
    EXPECT_EQ(script.GetHeight(), 100);
    EXPECT_EQ(script.GetInterval(), 40);
    EXPECT_EQ(script.GetStep(), 3);
    ASSERT_EQ(script.HasPicture(), 1);
    EXPECT_EQ(script.GetPictureHeight(), 100 + 1000 + 66);
    EXPECT_EQ(script.GetPictureBytes(), 200u * 1166 * 4);
    const std::vector<StaffRollText>& texts = script.GetTexts();
    // An assertion, not an expectation, because the lines below index the texts.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "FERROWYN ヘルプアシスタント");
    EXPECT_EQ(texts[0].x, 40);
    EXPECT_EQ(texts[0].y, 110);
    EXPECT_EQ(texts[2].y, 1000);
    // Colours 0, 1 and 5: yellow, rose and pale grey-blue.
    EXPECT_EQ(texts[0].colour, 0x0000FFFFu);
    // Colours are packed as 0x00BBGGRR: this one is red FF, green 00, blue 73.
    EXPECT_EQ(texts[1].colour, 0x007300FFu);
    EXPECT_EQ(texts[2].colour, 0x00CECEADu);
    EXPECT_EQ(script.GetPicturePathStatus(), StaffRollScript::kUsablePath);
    EXPECT_EQ(script.GetPicturePath(), "\\help\\bitmap\\staffend.bmp");
    EXPECT_EQ(script.GetPictureTop(), 1000);
    // A 60-row end picture stands 20 rows below the window's top when the roll stops.
    EXPECT_EQ(script.GetEndPosition(60), 980);
    // Minus one stands for no end picture. The roll then stops by another rule, 14 rows earlier
    // here than with the 60-row picture.
    EXPECT_EQ(script.GetEndPosition(-1), 966);
}

struct RefusedCase {
    const char* name;
    const char* text;
    int failure;
    int line;
};

// Each text must be refused with the first rule it breaks and the line, counted from 1, on which
// it does so.
TEST(StaffRollScriptTest, RefusesAScriptThatBreaksARule)
{
    const RefusedCase cases[] = {
        {"a negative place", "!-1,0\r\n", StaffRollScript::kNegative, 1},
        {"a negative width", "#-200,100\r\n", StaffRollScript::kNegative, 1},
        {"a negative text position", "#200,100\r\n%10\r\n5,-1,a,0\r\n", StaffRollScript::kNegative,
         3},
        {"colour -1", "#200,100\r\n%10\r\n5,5,a,-1\r\n", StaffRollScript::kNegative, 3},
        {"no '#' before '%'", "%10\r\n", StaffRollScript::kSizeMissing, 1},
        {"'%' before '#'", "!0,0\r\n%10\r\n#200,100\r\n", StaffRollScript::kSizeMissing, 2},
        {"'#' after '%'", "#200,100\r\n%10\r\n#300,100\r\n", StaffRollScript::kSizeAfterPicture, 3},
        {"two '%' lines", "#200,100\r\n%10\r\n%20\r\n", StaffRollScript::kSecondPicture, 3},
        {"'%' of 2^31 - 1", "#200,100\r\n%2147483647\r\n", StaffRollScript::kTooLarge, 2},
        {"'%' of 2^31 - 1 on a width of 0", "#0,100\r\n%2147483647\r\n", StaffRollScript::kTooLarge,
         2},
        {"'%' past 2^31 - 1", "#200,100\r\n%2147483648\r\n", StaffRollScript::kBadField, 2},
        {"'%' 0", "#200,100\r\n%0\r\n", StaffRollScript::kNotPositive, 2},
        {"'&' 0", "&0\r\n", StaffRollScript::kNotPositive, 1},
        {"'?' 0", "?0\r\n", StaffRollScript::kNotPositive, 1},
        {"a text line with one comma", "10,20\r\n", StaffRollScript::kBadField, 1},
        {"a text line with two commas", "10,20,text\r\n30,40,next,0\r\n",
         StaffRollScript::kBadField, 1},
        {"a place without its y", "!5\r\n", StaffRollScript::kBadField, 1},
        {"a '%' without digits", "#200,100\r\n%\r\n", StaffRollScript::kBadField, 2},
        {"letters for a number", "&4O\r\n", StaffRollScript::kBadField, 1},
        {"an empty line", "&40\r\n\r\n?2\r\n", StaffRollScript::kBadField, 2},
        {"a text past 2^31 - 1", "#0,100\r\n0,2147483600,a,0\r\n", StaffRollScript::kTextTooLow, 2},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new script for each case, so the empty results below cannot come from an earlier
        // refusal.
        StaffRollScript script;
        EXPECT_EQ(Parse(script, c.text), 0);
        EXPECT_EQ(script.GetFailure(), c.failure);
        EXPECT_EQ(script.GetFailureLine(), c.line);
        EXPECT_EQ(script.HasPicture(), 0);
        EXPECT_TRUE(script.GetTexts().empty());
    }
}

struct AcceptedCase {
    const char* name;
    std::string text;
    int picture;  // HasPicture
    size_t texts;
    int pathStatus;
    // Half the window height plus 16 rows past the last text's y, or past 0 without a text: 16 for
    // an empty script, 0 + 50 + 16 = 66 for a window of 100 rows.
    int endWithoutPicture;  // GetEndPosition(-1)
};

TEST(StaffRollScriptTest, ReadsTheVariantsAScriptMayTake)
{
    // A backslash, 255 letters and ".bmp" make 260 characters, one more than the longest path
    // taken. The row with 254 letters makes 259, and also shows that ".BMP" passes and that the
    // last line needs no line end.
    const std::string longPath = "$\\" + std::string(255, 'a') + ".bmp\r\n";
    // The last text line places the end, not the lowest text: after y 900, 30 and 700 the end is
    // 700 + 50 + 16 = 766. The '/' line with 999 counts for nothing. An unusable path does not
    // refuse the script; it only sets the path status.
    const std::vector<AcceptedCase> cases = {
        {"an empty script", "", 0, 0, StaffRollScript::kNoPath, 16},
        {"no '%' line: a blank window", "#200,100\r\n$\\a.bmp\r\n5,900,a,0\r\n", 0, 0,
         StaffRollScript::kUsablePath, 966},
        {"no text line", "#200,100\r\n%10\r\n", 1, 0, StaffRollScript::kNoPath, 66},
        {"no '$' line", "#200,100\r\n%10\r\n5,900,a,0\r\n", 1, 1, StaffRollScript::kNoPath, 966},
        {"texts before '%' are not drawn but place the end",
         "#200,100\r\n5,900,a,0\r\n%10\r\n5,30,b,0\r\n5,700,c,2\r\n/5,999,d,0\r\n", 1, 2,
         StaffRollScript::kNoPath, 766},
        {"a path without '\\'", "$help\\a.bmp\r\n", 0, 0, StaffRollScript::kBadPath, 16},
        {"a path that is no .bmp", "$\\help\\a.txt\r\n", 0, 0, StaffRollScript::kBadPath, 16},
        {"a path out of the folder", "$\\..\\a.bmp\r\n", 0, 0, StaffRollScript::kBadPath, 16},
        {"a path with a drive", "$\\C:\\a.bmp\r\n", 0, 0, StaffRollScript::kBadPath, 16},
        {"an empty path", "$\r\n", 0, 0, StaffRollScript::kBadPath, 16},
        {"a path of 259 characters", "$\\" + std::string(254, 'a') + ".BMP", 0, 0,
         StaffRollScript::kUsablePath, 16},
        {"a path of 260 characters", longPath, 0, 0, StaffRollScript::kLongPath, 16},
        {"the last '$' counts", "$\\a.bmp\r\n" + longPath, 0, 0, StaffRollScript::kLongPath, 16},
        {"a text with no characters", "#0,0\r\n%1\r\n0,0,,0\r\n", 1, 1, StaffRollScript::kNoPath,
         16},
    };
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(c.name);
        StaffRollScript script;
        ASSERT_EQ(Parse(script, c.text), 1);
        EXPECT_EQ(script.HasPicture(), c.picture);
        EXPECT_EQ(script.GetTexts().size(), c.texts);
        EXPECT_EQ(script.GetPicturePathStatus(), c.pathStatus);
        // The path is handed out only when usable; for the other statuses it is empty, so a caller
        // cannot open a refused one.
        EXPECT_EQ(script.GetPicturePath().empty(), c.pathStatus != StaffRollScript::kUsablePath);
        EXPECT_EQ(script.GetEndPosition(-1), c.endWithoutPicture);
    }
}

// The picture may take 64 MB at four bytes a pixel and not a row more.
TEST(StaffRollScriptTest, CapsThePicture)
{
    // The limit of 67108864 bytes is 16384 rows of 1024 pixels at four bytes. With a window height
    // of 0 the picture gets 16 rows more than its '%' value, so 16368 fits exactly and 16369 is
    // one row over.
    StaffRollScript script;
    ASSERT_EQ(Parse(script, "#1024,0\r\n%16368\r\n"), 1);
    EXPECT_EQ(script.GetPictureBytes(), StaffRollScript::kMaxPictureBytes);
    EXPECT_EQ(Parse(script, "#1024,0\r\n%16369\r\n"), 0);
    EXPECT_EQ(script.GetFailure(), StaffRollScript::kTooLarge);
}

TEST(StaffRollScriptTest, StopsWhereTheEndPictureStandsCentred)
{
    struct Case {
        int windowHeight;
        int lastY;
        int pictureHeight;  // -1: none
        int end;
    };
    // With a picture the end is the last y plus the window height, less half of what the picture
    // leaves free: 900 + 100 - (100 - 60) / 2 = 980. The halves are cut to whole rows, so a window
    // of 101 gives 1001 - 20 = 981. A picture taller than the window makes the free part negative
    // and moves the end down: 1000 + 100 = 1100.
    const Case cases[] = {
        {100, 900, 60, 980},
        {100, 900, -1, 966},
        {101, 900, 60, 981},
        {100, 900, 300, 1100},
        {100, 0, -1, 66},
        {0, 0, 0, 0},
        {0, 0, -1, 16},
        {2147483647, 0, -1, 1073741839},
        {2147483647, 0, 0, 1073741824},
        {1000, 2147482000, 2147483647, 2147483647},  // past an int: the largest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.windowHeight << " " << c.lastY << " " << c.pictureHeight);
        StaffRollScript script;
        // The text comes without a '%' line, so it is not drawn, yet it still places the end.
        ASSERT_EQ(Parse(script, "#10," + std::to_string(c.windowHeight) + "\r\n0," +
                                    std::to_string(c.lastY) + ",a,0"),
                  1);
        EXPECT_EQ(script.GetEndPosition(c.pictureHeight), c.end);
    }
}

TEST(StaffRollScriptTest, AdvancesByItsStepAndStopsAtTheEnd)
{
    StaffRollScript script;
    ASSERT_EQ(Parse(script, "?3\r\n"), 1);
    int position = 0;
    std::vector<int> positions;
    // The bound ends the loop even if Advance did not settle, so a broken step fails the
    // comparison instead of hanging the test.
    while (positions.size() < 10) {
        const int next = script.Advance(position, 10);
        // Advance giving back the position it was given is the sign that the roll has ended.
        if (next == position) break;
        positions.push_back(position = next);
    }
    // From 9 a full step of 3 would reach 12; it is cut to the end, 10.
    EXPECT_EQ(positions, (std::vector<int>{3, 6, 9, 10}));
    ASSERT_EQ(Parse(script, ""), 1);  // no step: 1 a tick
    EXPECT_EQ(script.Advance(5, 10), 6);
    // One step below the largest int: adding the step must reach the end without overflowing.
    EXPECT_EQ(script.Advance(2147483646, 2147483647), 2147483647);
    // A position already past the end stays there and is not pulled back.
    EXPECT_EQ(script.Advance(12, 10), 12);
}

}  // namespace
