#include "plugins/messages/view/RowDates.h"

#include "foundation/LocalTime.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>

namespace {

TEST(RowDates, TheDateThenTheClockWithAFullWidthColon)
{
    const struct {
        int32_t time;
        const char* pattern;
        int eraBase;
        std::string expected;
    } cases[] = {
        {LocalTime::Make(2026, 3, 4, 9, 5, 0), "%m/%d", 0, "03/04  9：05"},
        {LocalTime::Make(2026, 3, 4, 13, 30, 0), "%Y/%m/%d", 0, "2026/03/04 13：30"},
        {LocalTime::Make(2026, 3, 4, 0, 0, 0), "%#m月%#d日", 0, "3月4日  0：00"},
        // The era base: the date's own era, 令和 from 2019-05-01, its first year "元".
        {LocalTime::Make(2019, 4, 30, 10, 0, 0), "平成%y年", 1988, "平成31年 10：00"},
        {LocalTime::Make(2019, 5, 1, 10, 0, 0), "平成%y年", 1988, "令和元年 10：00"},
        {LocalTime::Make(2026, 5, 1, 10, 0, 0), "平成%y年", 1988, "令和08年 10：00"},
        // Before the first era there are no era years: no date text.
        {LocalTime::Make(1988, 5, 1, 10, 0, 0), "平成%y年", 1988, ""},
        {LocalTime::Make(2026, 3, 4, 9, 5, 0), "", 0, "  9：05"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(test.expected, RowDates::Format(test.time, test.pattern, test.eraBase))
            << test.pattern;
    }
    EXPECT_EQ("", RowDates::Format(LocalTime::Make(2026, 3, 4, 9, 5, 0), nullptr, 0));
}

TEST(RowDates, TheEdgesOfTheStoredTimes)
{
    std::tm fields = {};
    for (int32_t time : {0, INT32_MAX, -1, INT32_MIN}) {
        const std::string text = RowDates::Format(time, RowDates::kDefaultPattern, 0);
        if (!LocalTime::Split(time, &fields)) {
            EXPECT_EQ("", text) << time;  // the platform cannot convert it
        } else {
            EXPECT_EQ(12u, text.size()) << time << " " << text;  // "MM/DD HH：MM"
        }
        // In era years, 1970 and 1901 lie before the first era.
        if (time <= 0) {
            EXPECT_EQ("", RowDates::Format(time, "平成%y", 1988)) << time;
        }
    }
}

TEST(DayTracker, ADayChangeIsToldOnceAtMidnight)
{
    int32_t now = LocalTime::Make(2026, 3, 4, 23, 59, 0);
    DayTracker tracker([&] { return now; });
    EXPECT_EQ(0, tracker.DayChanged());
    now += 59;
    EXPECT_EQ(0, tracker.DayChanged());
    now += 1;  // 00:00:00 of the next day
    EXPECT_EQ(1, tracker.DayChanged());
    EXPECT_EQ(0, tracker.DayChanged());
    now += 23 * 3600;
    EXPECT_EQ(0, tracker.DayChanged());
    now = LocalTime::Make(2027, 3, 5, 0, 30, 0);  // a year later, the same day of month
    EXPECT_EQ(1, tracker.DayChanged());
}

TEST(DayTracker, TimesThatCannotBeConvertedNeverCount)
{
    std::tm fields = {};
    if (LocalTime::Split(-1, &fields)) GTEST_SKIP() << "every time converts here";
    int32_t now = -1;
    DayTracker tracker([&] { return now; });
    EXPECT_EQ(0, tracker.DayChanged());  // now cannot be converted: the same day
    now = LocalTime::Make(2026, 3, 4, 9, 0, 0);
    EXPECT_EQ(1, tracker.DayChanged());  // from a snapshot that could not be converted
    EXPECT_EQ(0, tracker.DayChanged());
}

}  // namespace
