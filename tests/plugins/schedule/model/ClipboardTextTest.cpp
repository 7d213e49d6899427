// The clipboard text of an appointment, the host's date pattern and the time scale.
#include "plugins/schedule/model/ClipboardText.h"
#include "plugins/schedule/model/DatePattern.h"
#include "foundation/LocalTime.h"
#include "plugins/schedule/model/TimeScale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

AppointmentRecord Item(const std::string& text, uint32_t colour)
{
    AppointmentRecord record = {};
    record.start = LocalTime::Make(2026, 12, 14, 9, 30, 0);
    record.end = LocalTime::Make(2026, 12, 14, 11, 0, 0);
    record.colour = colour;
    std::memcpy(record.text, text.data(), text.size());
    return record;
}

std::string TextOf(const std::vector<char>& block)
{
    return std::string(block.data() + 1);
}

TEST(ClipboardText, AnAppointmentIsWrittenInTheSchedulesLayoutAndReadBack)
{
    const std::vector<char> block = ClipboardText::Build(Item("打ち合わせ", 255));
    const std::string text = "2026/12/14 09:30-2026/12/14 11:00-00000255-打ち合わせ";
    EXPECT_EQ('\0', block[0]);
    EXPECT_EQ(text, TextOf(block));
    EXPECT_EQ(text.size() + 4, block.size());

    ClipboardText::Pasted pasted;
    ASSERT_EQ(1, ClipboardText::Parse(block.data(), block.size(), &pasted));
    EXPECT_EQ(Item("", 0).start, pasted.start);
    EXPECT_EQ(Item("", 0).end, pasted.end);
    EXPECT_EQ(255u, pasted.colour);
    EXPECT_STREQ("打ち合わせ", pasted.text);

    // White is copied as green.
    EXPECT_NE(std::string::npos,
              TextOf(ClipboardText::Build(Item("w", 0xFFFFFF))).find("-00065280-"));
}

TEST(ClipboardText, APrivateItemIsCopiedWithTabsAndPastedPrivateAgain)
{
    std::string text(8, '\0');
    text[1] = '\t';
    const uint32_t colour = 0x3366;
    std::memcpy(&text[4], &colour, 4);
    text += "secret";
    const std::vector<char> block = ClipboardText::Build(Item(text, 0xFFFFFF));
    EXPECT_EQ("2026/12/14 09:30-2026/12/14 11:00-00013158-\t\t\t\t\t\t\t\tsecret", TextOf(block));

    ClipboardText::Pasted pasted;
    ASSERT_EQ(1, ClipboardText::Parse(block.data(), block.size(), &pasted));
    EXPECT_EQ('\0', pasted.text[0]);
    EXPECT_TRUE(HasPrivateHeader(pasted.text));
    uint32_t kept = 0;
    std::memcpy(&kept, pasted.text + 4, 4);
    EXPECT_EQ(colour, kept);
    EXPECT_STREQ("secret", pasted.text + 8);
}

// Only a text that starts with the private header (byte 0, then TAB) is private: a public
// text whose second byte is TAB is copied as it is, with its own colour. A colour always
// takes its 8 digits, even from a damaged header.
TEST(ClipboardText, APublicTextWithTabAsItsSecondByteIsCopiedAsItIs)
{
    const std::string text = "a\tb1234567 next";
    const std::vector<char> block = ClipboardText::Build(Item(text, 0x0000FF));
    EXPECT_EQ("2026/12/14 09:30-2026/12/14 11:00-00000255-" + text, TextOf(block));
    ClipboardText::Pasted pasted;
    ASSERT_EQ(1, ClipboardText::Parse(block.data(), block.size(), &pasted));
    EXPECT_EQ(0x0000FFu, pasted.colour);
    EXPECT_EQ(text, pasted.text);

    std::string damaged(8, '\xFF');
    damaged[0] = '\0';
    damaged[1] = '\t';
    const std::string header = TextOf(ClipboardText::Build(Item(damaged + "x", 0xFFFFFF)));
    EXPECT_EQ("2026/12/14 09:30-2026/12/14 11:00-00065280-", header.substr(0, 43));
}

TEST(ClipboardText, TextsThatAreNotOursAreRefused)
{
    const std::string good = std::string(1, '\0') + "2026/12/14 09:30-2026/12/14 11:00-00000255-x";
    struct Case {
        const char* what;
        std::string data;
        int parsed;
    };
    const Case cases[] = {
        {"ours", good, 1},
        {"no text after the header", good.substr(0, 44), 1},
        {"first byte not 0", "x" + good.substr(1), 0},
        {"42 characters", good.substr(0, 43), 0},
        {"a value missing", std::string(1, '\0') + "2026/12/14 09:30-2026/12/14 11:00-x0000255-x",
         0},
        {"no such day", std::string(1, '\0') + "2026/02/30 09:30-2026/12/14 11:00-00000255-x", 0},
        {"no such hour", std::string(1, '\0') + "2026/12/14 25:30-2026/12/14 11:00-00000255-x", 0},
        {"a negative minute", std::string(1, '\0') + "2026/12/14 09:-5-2026/12/14 11:00-00000255-x",
         0},
        {"a short minute", std::string(1, '\0') + "2026/12/14 09:5-2026/12/14 11:00-00000255-xy",
         0},
        {"a blank for a digit",
         std::string(1, '\0') + "2026/12/14 09:30-2026/12/14 11:00- 0000255-x", 0},
        {"a colour past white",
         std::string(1, '\0') + "2026/12/14 09:30-2026/12/14 11:00-16777216-x", 0},
        {"the end before the start",
         std::string(1, '\0') + "2026/12/14 09:30-2026/12/14 09:00-00000255-x", 0},
        {"empty", std::string(), 0},
    };
    for (const Case& c : cases) {
        ClipboardText::Pasted pasted;
        EXPECT_EQ(c.parsed, ClipboardText::Parse(c.data.data(), c.data.size(), &pasted)) << c.what;
    }
    // Without a NUL anywhere: the block's end bounds the text, which is cut to 128 bytes.
    std::string unterminated = good + std::string(300, 'y');
    ClipboardText::Pasted pasted;
    ASSERT_EQ(1, ClipboardText::Parse(unterminated.data(), unterminated.size(), &pasted));
    EXPECT_EQ(128u, std::strlen(pasted.text));
    // A cut never keeps half a character: 126 bytes and two characters of two bytes each.
    const std::string doubleBytes = good + std::string(125, 'y') + "会議";
    ASSERT_EQ(1, ClipboardText::Parse(doubleBytes.data(), doubleBytes.size(), &pasted));
    EXPECT_EQ("x" + std::string(125, 'y') + "会", std::string(pasted.text));
    // White means frozen: a pasted white item is green, as a copy drag makes it.
    const std::string white = std::string(1, '\0') + "2026/12/14 09:30-2026/12/14 11:00-16777215-x";
    ASSERT_EQ(1, ClipboardText::Parse(white.data(), white.size(), &pasted));
    EXPECT_EQ(65280u, pasted.colour);
}

TEST(ClipboardText, APastedPeriodMustStayInTheSupportedYears)
{
    ClipboardText::Pasted pasted = {};
    pasted.start = LocalTime::Make(2026, 12, 14, 9, 0, 0);
    pasted.end = pasted.start + 7200;
    int32_t start = 0;
    int32_t end = 0;
    const int32_t lateAt = LocalTime::Make(2029, 12, 31, 22, 0, 0);
    EXPECT_EQ(0, ClipboardText::Place(pasted, lateAt, &start, &end));
    EXPECT_EQ(1, ClipboardText::Place(pasted, lateAt - 3600, &start, &end));
    EXPECT_EQ(LocalTime::Make(2029, 12, 31, 23, 0, 0), end);
}

TEST(DatePattern, PatternsOfUpTo100CharactersAreKeptWhole)
{
    char out[DatePattern::kSize] = "%m/%d";
    EXPECT_EQ(0, DatePattern::Copy(std::string(101, 'x').c_str(), out));
    EXPECT_STREQ("%m/%d", out);
    EXPECT_EQ(1, DatePattern::Copy(std::string(100, 'x').c_str(), out));
    EXPECT_EQ(100u, std::strlen(out));
    // 99 bytes, then a lead byte whose second byte would be the 101st: cut before it.
    const std::string split = std::string(99, 'y') + "\x94";
    EXPECT_EQ(1, DatePattern::Copy(split.c_str(), out));
    EXPECT_EQ(std::string(99, 'y'), out);
    EXPECT_EQ(1, DatePattern::Copy("平成%y年", out));
    EXPECT_STREQ("平成%y年", out);
    EXPECT_EQ(0, DatePattern::Copy(nullptr, out));
}

TEST(TimeScale, TimesAndRowsConvertUnderTheScale)
{
    TimeScale scale;
    scale.top = LocalTime::Make(2026, 12, 14, 9, 0, 0);
    EXPECT_EQ(10, scale.Step());  // row height 40 over font height 15
    EXPECT_EQ(20, scale.TimeToY(scale.top + 30 * 60, 1));
    EXPECT_EQ(LocalTime::Make(2026, 12, 14, 9, 30, 0), scale.YToTime(20, 1, 0));
    // Far below and far above stay inside the supported years.
    EXPECT_EQ(LocalTime::Make(2029, 12, 31, 23, 59, 0), scale.YToTime(2000000000, 1, 0));
    scale.top = LocalTime::Make(1990, 1, 1, 2, 0, 0);
    EXPECT_EQ(LocalTime::Make(1990, 1, 1, 0, 0, 0), scale.YToTime(-400, 1, 0));

    // Paging a 400-pixel area (10 rows) back from early 1990 stops at its first second.
    int32_t top = 0;
    EXPECT_EQ(1, scale.PageTop(-1, 400, &top));
    EXPECT_EQ(LocalTime::Make(1990, 1, 1, 0, 0, 0), top);
    EXPECT_EQ(1, scale.PageTop(1, 400, &top));
    EXPECT_EQ(LocalTime::Make(1990, 1, 1, 12, 0, 0), top);
    // Down from late 2029: the bottom stops at the last minute, the page would leave 2029.
    scale.top = LocalTime::Make(2029, 12, 31, 23, 0, 0);
    EXPECT_EQ(0, scale.PageTop(1, 400, &top));
    EXPECT_EQ(0, scale.RowTop(1, &top));
    EXPECT_EQ(1, scale.RowTop(-1, &top));
    EXPECT_EQ(LocalTime::Make(2029, 12, 31, 22, 0, 0), top);

    scale.scale = TimeScale::kMonthScale;
    scale.top = LocalTime::Make(2026, 1, 31, 9, 0, 0);
    EXPECT_EQ(1, scale.RowTop(1, &top));
    EXPECT_EQ(LocalTime::Make(2026, 3, 3, 9, 0, 0), top);  // one calendar month on
}

}  // namespace
