/*
 * Checks the small shell helpers that need no window: bounded Shift_JIS copies, the reuse of a
 * passed slot check, the stored window place and state, and the entry checks. Most tests run a
 * table of inputs against expected results, and clock values are passed in as arguments, so
 * nothing waits. The tests share no state and can run in any order.
 */
#include "host/shell/EntryChecks.h"
#include "host/shell/SjisText.h"
#include "host/shell/SlotCheckReuse.h"
#include "host/shell/WindowPlace.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The size includes the terminator: "abcd" into 4 bytes leaves "abc" and answers 0, as text was
// lost.
TEST(SjisText, CopyBoundedKeepsWholeCharacters)
{
    struct Case {
        const char* source;
        size_t size;
        int result;
        const char* expected;
    } cases[] = {
        {"abc", 4, 1, "abc"},
        {"abcd", 4, 0, "abc"},
        {"a\x95\x5C", 3, 0, "a"},  // the lead byte alone would fit
        {"a\x95\x5C", 4, 1, "a\x95\x5C"},
        {"\x82\xa0\x82\xa2", 4, 0, "\x82\xa0"},
        {"x\x81", 3, 1, "x\x81"},  // a lead byte at the end stands alone
        {"", 1, 1, ""},
    };
    for (const Case& c : cases) {
        char dest[16];
        // Filled with a non-zero byte, so a copy that forgot its terminator would fail the string
        // comparison.
        std::memset(dest, '#', sizeof dest);
        EXPECT_EQ(c.result, SjisText::CopyBounded(dest, c.size, c.source)) << c.source;
        EXPECT_STREQ(c.expected, dest) << c.source;
    }
    // With size 0 there is no room even for a terminator, so the buffer must stay untouched.
    char none[1] = {'#'};
    EXPECT_EQ(0, SjisText::CopyBounded(none, 0, "a"));
    EXPECT_EQ('#', none[0]);
}

TEST(SjisText, CopyUntilStopsOnlyOutsideDoubleByteCharacters)
{
    char dest[33];
    EXPECT_EQ(1, SjisText::CopyUntil(dest, sizeof dest, "Dravik.DLL", '.'));
    EXPECT_STREQ("Dravik", dest);
    // 0x5C as a trail byte is not the stop character "\".
    EXPECT_EQ(1, SjisText::CopyUntil(dest, sizeof dest,
                                     "\x95\x5C"
                                     "a\\b",
                                     '\\'));
    // The literals are split because "a" is a hex digit and would be read as part of the \x5C
    // escape.
    EXPECT_STREQ(
        "\x95\x5C"
        "a",
        dest);
    // The name has 36 characters before the dot, so it is cut to the 32 that fit beside the
    // terminator and the answer is 0.
    const char longName[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.DLL";
    EXPECT_EQ(0, SjisText::CopyUntil(dest, sizeof dest, longName, '.'));
    EXPECT_EQ(32u, std::strlen(dest));
}

// The age is the unsigned difference of the ticks and must stay under 1000 ms. Across the wrap,
// 0xFFFFFE00 to 0x100 is 768 ms and holds, while 0x200 makes it 1024 ms and does not.
TEST(SlotCheckReuse, APassedCheckHoldsUnderASecondUntilForgotten)
{
    struct Case {
        uint32_t passedAt;
        uint32_t now;
        bool forgotten;
        bool holds;
    } cases[] = {
        {5000, 5000, false, true},          {5000, 5999, false, true}, {5000, 6000, false, false},
        {5000, 5001, true, false},          // the host's timer ticked, or a check failed
        {0xFFFFFE00u, 0x100, false, true},  // the tick count wrapped
        {0xFFFFFE00u, 0x200, false, false},
    };
    for (const Case& c : cases) {
        SlotCheckReuse reuse;
        // Before the first pass nothing may hold, whatever the tick.
        EXPECT_FALSE(reuse.Holds(c.passedAt));
        reuse.Passed(c.passedAt);
        if (c.forgotten) reuse.Forget();
        EXPECT_EQ(c.holds, reuse.Holds(c.now)) << c.passedAt << " " << c.now;
    }
}

// Values from -2048 to 2048 are kept, both ends included. Outside that range each value falls back
// alone: x and y to kUseDefault, width to 640, height to 480, so 2049 as a width gives 640 while
// its neighbours stay.
TEST(WindowPlace, DecodeFallsBackPerValue)
{
    const WindowPlace::State normal = WindowPlace::kNormal;
    struct Case {
        int32_t in[4];
        int32_t out[4];
    } cases[] = {
        {{10, 20, 800, 600}, {10, 20, 800, 600}},
        {{5000, 5000, 640, 480}, {WindowPlace::kUseDefault, WindowPlace::kUseDefault, 640, 480}},
        {{-2048, 2048, 2049, -2049}, {-2048, 2048, 640, 480}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        WindowPlace place;
        place.x = c.in[0];
        place.y = c.in[1];
        place.width = c.in[2];
        place.height = c.in[3];
        unsigned char record[WindowPlace::kRecordSize];
        place.Encode(record);
        const WindowPlace decoded = WindowPlace::Decode(record, sizeof record);
        EXPECT_EQ(c.out[0], decoded.x);
        EXPECT_EQ(c.out[1], decoded.y);
        EXPECT_EQ(c.out[2], decoded.width);
        EXPECT_EQ(c.out[3], decoded.height);
    }
    // The 8 bytes hold a valid x of 1 and y of 2, yet a short record is refused as a whole.
    const unsigned char shortRecord[8] = {1, 0, 0, 0, 2, 0, 0, 0};
    const WindowPlace fallback = WindowPlace::Decode(shortRecord, sizeof shortRecord);
    EXPECT_EQ(WindowPlace::kUseDefault, fallback.x);
    EXPECT_EQ(640, fallback.width);
    EXPECT_EQ(normal, WindowPlace::DecodeState(nullptr, 0));
}

// Pins the stored bytes, so records stay readable whatever the struct's layout: 640 is 0x0280 and
// is stored as 80 02 00 00.
TEST(WindowPlace, RecordIsLittleEndianFieldByField)
{
    WindowPlace place;
    place.x = -1;
    place.y = 0x0102;
    place.width = 640;
    place.height = 480;
    unsigned char record[WindowPlace::kRecordSize];
    place.Encode(record);
    const unsigned char expected[WindowPlace::kRecordSize] = {
        0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x01, 0, 0, 0x80, 0x02, 0, 0, 0xE0, 0x01, 0, 0};
    EXPECT_EQ(0, std::memcmp(expected, record, sizeof record));
}

TEST(WindowPlace, StateRoundTripsAndUnknownIsNormal)
{
    for (WindowPlace::State state :
         {WindowPlace::kNormal, WindowPlace::kMaximised, WindowPlace::kMinimised}) {
        unsigned char face[4];
        WindowPlace::EncodeState(state, face);
        EXPECT_EQ(state, WindowPlace::DecodeState(face, sizeof face));
    }
    const unsigned char odd[4] = {3, 0, 0, 0};
    EXPECT_EQ(WindowPlace::kNormal, WindowPlace::DecodeState(odd, sizeof odd));
    EXPECT_EQ(WindowPlace::kNormal, WindowPlace::DecodeState(odd, 3));
}

// A single blank already counts as a command line; the supported years run from 1990 to 2029
// inclusive.
TEST(EntryChecks, CommandLineAndYears)
{
    EXPECT_FALSE(EntryChecks::HasCommandLine(nullptr));
    EXPECT_FALSE(EntryChecks::HasCommandLine(""));
    EXPECT_TRUE(EntryChecks::HasCommandLine(" "));
    EXPECT_TRUE(EntryChecks::HasCommandLine("/x"));
    EXPECT_FALSE(EntryChecks::IsSupportedYear(1989));
    EXPECT_TRUE(EntryChecks::IsSupportedYear(1990));
    EXPECT_TRUE(EntryChecks::IsSupportedYear(2029));
    EXPECT_FALSE(EntryChecks::IsSupportedYear(2030));
}

}  // namespace
