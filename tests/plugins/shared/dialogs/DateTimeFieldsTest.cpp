/*
 * Runs tables of inputs through the date and time parsers, the input filter and the window
 * centring, and compares each result with the expected one. In the parser tables a null result
 * means that the input is refused, which the parsers report as 0, while accepted text gives 1 and
 * a normalised string in the output buffer. Incomplete dates are filled in from a fixed day, so
 * the results do not depend on the clock.
 */
#include "plugins/shared/dialogs/CentredPlace.h"
#include "plugins/shared/dialogs/DateTimeFields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace DateTimeFields;

// Supplies the parts a date leaves out: "05" takes year and month from here, "12/5" only the year.
const Today kDecember1998 = {1998, 12, 20};

TEST(DateTimeFields, DatesAreNormalisedOrRefused)
{
    struct Case {
        const char* input;
        const char* date;  // null: refused
    };
    // Without separators, two digits are a day, four a month and day, eight a full date. Accepted
    // years run from 1990 to 2029, and short years are placed in that range: 98 becomes 1998 and 8
    // becomes 2008, but 69 is refused because neither 1969 nor 2069 fits.
    const Case cases[] = {
        {"05", "1998/12/05"},    {"5", nullptr},           {"1224", "1998/12/24"},
        {"12/5", "1998/12/05"},  {"98.1.2", "1998/01/02"}, {"8-1-2", "2008/01/02"},
        {"69 1 2", nullptr},     {"2000/2/30", nullptr},   {"1989/12/31", nullptr},
        {"2030/01/01", nullptr}, {"1/2/3/4", nullptr},     {"/1/2", nullptr},
        {"12/", nullptr},        {"123/1", nullptr},       {"  20290101 ", "2029/01/01"},
        {"", nullptr},           {"   ", nullptr},         {"2000/2/29", "2000/02/29"},
        {"1999/13/01", nullptr}, {"12a4", nullptr},        {"1990-1-1", "1990/01/01"},
    };
    for (const Case& c : cases) {
        // The parser takes a non-const pointer, so it gets a writable copy rather than the
        // literal. For an empty string, &text[0] points at the terminator.
        std::string text = c.input;
        char out[kDateSize] = {};
        const int parsed = ParseDateField(&text[0], out, kDecember1998);
        EXPECT_EQ(c.date != nullptr ? 1 : 0, parsed) << c.input;
        if (c.date != nullptr) {
            EXPECT_STREQ(c.date, out) << c.input;
        }
    }
    char out[kDateSize];
    EXPECT_EQ(0, ParseDateField(nullptr, out, kDecember1998));
}

TEST(DateTimeFields, TimesAreNormalisedOrRefused)
{
    struct Case {
        const char* input;
        int flag;
        const char* time;
    };
    // The flag decides about 24:00 alone in this table: 1 refuses it, 0 accepts it. Without a
    // separator all four digits are needed, so "0930" passes and "930" does not.
    const Case cases[] = {
        {"9:5", 1, "09:05"},   {"930", 1, nullptr},  {"24:00", 1, nullptr},  {"24:00", 0, "24:00"},
        {"12:60", 1, nullptr}, {"0930", 1, "09:30"}, {" 7 45 ", 1, "07:45"}, {"1:2:3", 1, nullptr},
        {"123:4", 1, nullptr}, {"", 1, nullptr},     {"1:", 1, nullptr},
    };
    for (const Case& c : cases) {
        std::string text = c.input;
        char out[kTimeSize] = {};
        EXPECT_EQ(c.time != nullptr ? 1 : 0, ParseTimeField(&text[0], out, c.flag)) << c.input;
        if (c.time != nullptr) {
            EXPECT_STREQ(c.time, out) << c.input;
        }
    }
}

TEST(DateTimeFields, FullWidthInputBecomesSingleByteAndTheRestVanishes)
{
    struct Case {
        std::string input;
        std::string output;
    };
    // Each full-width character takes two bytes, so the first input shrinks from eight bytes to
    // four. The literals are split because a hex escape would otherwise swallow the digits that
    // follow it.
    const Case cases[] = {
        {"\x82\x50\x82\x52\x81\x46\x82\x54", "13:5"},  // full-width digits and colon
        {"\x82\xa0"
         "12\xb1/3abcZ",
         "12/3"},  // kana, half-width kana and letters go
        {"\x82\x60\x81\x40"
         "1",
         " 1"},                            // a full-width letter goes, its blank stays
        {std::string("12\x82", 3), "12"},  // a last lead byte is no pair
        {"", ""},
    };
    for (const Case& c : cases) {
        char out[64] = {};
        FilterDateTimeInput(c.input.c_str(), out);
        EXPECT_EQ(c.output, out);
    }
    EXPECT_EQ(1, IsDigitString("0123"));
    EXPECT_EQ(0, IsDigitString(""));
    EXPECT_EQ(0, IsDigitString("12 "));
    EXPECT_EQ(0, IsDigitString(nullptr));
}

TEST(CentredPlace, AWindowIsCentredAndKeptInTheArea)
{
    using CentredPlace::Box;
    const Box area = {0, 0, 800, 600};
    struct Case {
        Box window, reference, placed;
    };
    // First case: the reference's centre is (200, 200), so a 100 by 50 window starts at (150,
    // 175). In the last case the right and bottom limits win over the left and top ones: 800 -
    // 1000 = -200 and 600 - 700 = -100.
    const Case cases[] = {
        {{0, 0, 100, 50}, {100, 100, 300, 300}, {150, 175, 250, 225}},
        {{0, 0, 100, 50}, {-200, -200, 0, 0}, {0, 0, 100, 50}},
        {{0, 0, 100, 50}, {700, 500, 900, 700}, {700, 550, 800, 600}},
        // Larger than the area: its bottom-right corner on the area's.
        {{0, 0, 1000, 700}, {0, 0, 800, 600}, {-200, -100, 800, 600}},
    };
    for (const Case& c : cases) {
        const Box placed = CentredPlace::Centre(c.window, c.reference, area);
        EXPECT_EQ(c.placed.left, placed.left);
        EXPECT_EQ(c.placed.top, placed.top);
        EXPECT_EQ(c.placed.right, placed.right);
        EXPECT_EQ(c.placed.bottom, placed.bottom);
    }
}

}  // namespace
