/*
 * A table of patterns and dates is run through DateText::Format, comparing both the text and the
 * returned length; a separate test covers the calls that give no text. Most era cases share one
 * pattern and differ in date and era base, which places them on either side of the change of era.
 */
#include "foundation/DateText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// The expected texts are Shift_JIS, as the program writes them; spelled out so that every
// build (the fuzz build keeps its literals in UTF-8) compares the same bytes.
const std::string kHeisei = "\x95\xBD\x90\xAC";
const std::string kReiwa = "\x97\xDF\x98\x61";
// Stands in place of the number 1 in the first year of an era.
const std::string kFirst = "\x8C\xB3";
const std::string kNen = "\x94\x4E";    // 年
const std::string kTsuki = "\x8C\x8E";  // 月
const std::string kNichi = "\x93\xFA";  // 日
// The pattern names Heisei even where Reiwa is expected, so Format has to exchange the name
// itself. The # drops leading zeros.
const std::string kEraPattern = kHeisei + "%#Y" + kNen + "%#m" + kTsuki + "%#d" + kNichi;

// eraBase is what is taken from the year: 1998 with base 1988 gives 10, and base 0 leaves the
// western year.
struct Case {
    const char* name;
    std::string pattern;
    DateText::DateTime date;
    int eraBase;
    std::string expected;
};

class DateTextFormat : public ::testing::TestWithParam<Case> {};

TEST_P(DateTextFormat, WritesTheDateAsTheHostsPatternSays)
{
    const Case& test = GetParam();
    char out[64];
    const int length =
        DateText::Format(test.pattern.c_str(), test.date, test.eraBase, out, sizeof out);
    EXPECT_EQ(test.expected, std::string(out));
    // The returned length leaves out the NUL.
    EXPECT_EQ(static_cast<int>(test.expected.size()), length);
}

// With base 1988, 30 April 2019 is year 31, and the next day is year 1 under the new name. From
// there the years count from 2018: 2029 gives 11, and 2021 gives "03" with %y. With base 0 the
// name in the pattern stays as it is. An unknown conversion and a lone % at the end are copied
// unchanged, while %% gives one %.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTextFormat,
    ::testing::Values(
        Case{"western", "%Y/%m/%d", {2026, 3, 5, 0, 0, 0}, 0, "2026/03/05"},
        Case{"two-digit year", "%y.%m.%d", {2005, 11, 9, 0, 0, 0}, 0, "05.11.09"},
        Case{"no leading zeros", "%#m/%#d %H:%M", {2026, 3, 5, 7, 4, 0}, 0, "3/5 07:04"},
        Case{"heisei",
             kEraPattern,
             {1998, 7, 1, 0, 0, 0},
             1988,
             kHeisei + "10" + kNen + "7" + kTsuki + "1" + kNichi},
        Case{"last day of heisei",
             kEraPattern,
             {2019, 4, 30, 0, 0, 0},
             1988,
             kHeisei + "31" + kNen + "4" + kTsuki + "30" + kNichi},
        Case{"first day of reiwa",
             kEraPattern,
             {2019, 5, 1, 0, 0, 0},
             1988,
             kReiwa + kFirst + kNen + "5" + kTsuki + "1" + kNichi},
        Case{"reiwa",
             kEraPattern,
             {2029, 12, 31, 0, 0, 0},
             1988,
             kReiwa + "11" + kNen + "12" + kTsuki + "31" + kNichi},
        Case{"first year of heisei",
             kEraPattern,
             {1989, 6, 1, 0, 0, 0},
             1988,
             kHeisei + kFirst + kNen + "6" + kTsuki + "1" + kNichi},
        Case{"era pattern, western base",
             kEraPattern,
             {2020, 1, 2, 0, 0, 0},
             0,
             kHeisei + "2020" + kNen + "1" + kTsuki + "2" + kNichi},
        Case{"era two-digit year", "%y" + kNen, {2021, 1, 1, 0, 0, 0}, 1988, "03" + kNen},
        Case{"unknown conversion and percent", "%a %% %", {2026, 1, 1, 0, 0, 0}, 0, "%a % %"},
        // 表 is 0x95 0x5C: its trail byte is a backslash and must not split the character.
        Case{"double-byte pattern",
             "\x95\x5C%d",
             {2026, 1, 9, 0, 0, 0},
             0,
             "\x95\x5C"
             "09"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            // GoogleTest takes only letters, digits and underscores in these names, so "two-digit
            // year" becomes "two_digit_year". Case names must still differ after this.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST(DateText, TooSmallABufferGetsAnEmptyText)
{
    // The date needs ten characters and a NUL, so six bytes are too few. The x's show that the
    // buffer is emptied rather than left as it was.
    char out[6] = "xxxxx";
    EXPECT_EQ(-4, DateText::Format("%Y/%m/%d", {2026, 3, 5, 0, 0, 0}, 0, out, sizeof out));
    EXPECT_STREQ("", out);
    // The answer is -4 here too, though this text is shorter, so it is a fixed failure code and
    // not a needed size.
    EXPECT_EQ(-4, DateText::Format("%Y", {2026, 3, 5, 0, 0, 0}, 0, out, 0));
    // A null pattern gives 0, which tells it apart from a buffer that is too small.
    EXPECT_EQ(0, DateText::Format(nullptr, {2026, 3, 5, 0, 0, 0}, 0, out, sizeof out));
}

}  // namespace
