// The date pattern and font height that the host's messages set.
#include "plugins/activity/model/ListAppearance.h"

#include "plugins/activity/model/ActivityClock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ListAppearance, PatternsAreCutToWholeCharactersAndSizesToTheirHeights)
{
    ListAppearance appearance;
    EXPECT_STREQ("%Y/%m/%d", appearance.DatePattern());
    // 38 bytes, a double-byte character across byte 39, and more: 100 bytes in all.
    const std::string across = std::string(38, 'Y') + "\x94\x4E" + std::string(60, 'm');
    const std::string fits = std::string(37, 'Y') + "\x94\x4E" + std::string(61, 'm');
    const struct {
        std::string pattern;
        std::string kept;
    } patterns[] = {{across, std::string(38, 'Y')},
                    {fits, fits.substr(0, 39)},
                    {"%y年%m月%d日", "%y年%m月%d日"}};
    for (const auto& c : patterns) {
        appearance.SetDateFormat(1988, c.pattern.c_str());
        EXPECT_EQ(c.kept, appearance.DatePattern());
        EXPECT_EQ(1988, appearance.EraBase());
    }
    appearance.SetDateFormat(0, nullptr);
    EXPECT_EQ("%y年%m月%d日", std::string(appearance.DatePattern()));
    EXPECT_EQ(0, appearance.EraBase());

    const struct {
        int level, height;
    } sizes[] = {{1, 11}, {2, 12}, {0, 12}, {6, 12}, {-1, 12}, {3, 14}, {4, 16}, {5, 18}, {9, 18}};
    for (const auto& c : sizes) EXPECT_EQ(c.height, appearance.SetFontLevel(c.level)) << c.level;
}

// Date cells: the local date of a time value, in the host's pattern; with the era pattern the
// year 1998 is written as 10.
TEST(ListAppearance, DatesAreWrittenByTheLocalDayInThePattern)
{
    const FixedActivityClock clock(0, 9 * 3600);
    const int64_t juneFifteenth = (ActivityClock::DayNumber(1998, 6, 15) * 86400) - 9 * 3600;
    ListAppearance appearance;
    char out[ListAppearance::kPatternSize] = {};
    const struct {
        int32_t era;
        const char* pattern;
        int64_t time;
        const char* text;
    } cases[] = {
        {0, "%Y/%m/%d", juneFifteenth, "1998/06/15"},
        {0, "%Y/%m/%d", juneFifteenth - 1, "1998/06/14"},
        {1988, "平成%y年%m月%d日", juneFifteenth, "平成10年06月15日"},
        {0, "%Y/%m/%d", (ActivityClock::DayNumber(2029, 12, 31) * 86400), "2029/12/31"},
    };
    for (const auto& c : cases) {
        appearance.SetDateFormat(c.era, c.pattern);
        EXPECT_LT(0, appearance.FormatDate(clock, c.time, out, sizeof out));
        EXPECT_STREQ(c.text, out);
    }
    // Every day number turns back into its date.
    for (int64_t day = -800000; day <= 800000; day += 997) {
        int64_t year = 0;
        int month = 0, date = 0;
        ActivityClock::CivilDate(day, &year, &month, &date);
        ASSERT_EQ(day, ActivityClock::DayNumber(year, month, date)) << day;
    }
}

}  // namespace
