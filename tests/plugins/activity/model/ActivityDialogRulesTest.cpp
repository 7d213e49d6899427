// The activity dialogs' rules without their windows: the typed dates, the desktop-paste box,
// the party check and the display deadline's choices.
#include "plugins/activity/model/ActivityClock.h"
#include "plugins/activity/model/ActivityDate.h"
#include "plugins/activity/model/ActivityEditRules.h"
#include "plugins/activity/model/ActivityDeadlineChoices.h"
#include "plugins/shared/dialogs/DateTimeFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const int32_t kJst = 9 * 3600;

// The day number times 86400 is midnight UTC. UTC+9 reaches the same date's midnight nine hours
// sooner, so the offset comes off: local midnight of 5 March is 15:00 UTC on 4 March.
int64_t JstMidnight(int year, int month, int day)
{
    return ActivityClock::DayNumber(year, month, day) * 86400 - kJst;
}

TEST(ActivityDate, TypedDatesReadAsTheLocalMidnightOfTheirDay)
{
    // Today is 10 March 2026, 23:30 in the zone of the test (UTC+9).
    const FixedActivityClock clock(JstMidnight(2026, 3, 10) + 23 * 3600 + 1800, kJst);
    // Parts left out come from the clock: "3/5" and "0305" take 2026, "15" takes March 2026 too.
    // Six digits read as yymmdd, with 99 as 1999 and 10 as 2010. Years run from 1990 to 2029, so
    // 2029/12/31 passes and 2030/01/01 is refused. February 29 passes in 2012 but not in 2011, and
    // three digits or an empty part are refused.
    const struct {
        const char* text;
        int year, month, day;  // year 0: refused
    } cases[] = {
        {"3/5", 2026, 3, 5},     {"2010-3-5", 2010, 3, 5},
        {"100305", 2010, 3, 5},  {"20100305", 2010, 3, 5},
        {"990305", 1999, 3, 5},  {"15", 2026, 3, 15},
        {"0305", 2026, 3, 5},    {" 3/5 ", 2026, 3, 5},
        {"3.5", 2026, 3, 5},     {"2012/2/29", 2012, 2, 29},
        {"00/1/1", 2000, 1, 1},  {"2029/12/31", 2029, 12, 31},
        {"2010/02/30", 0, 0, 0}, {"2030/01/01", 0, 0, 0},
        {"1989/12/31", 0, 0, 0}, {"2010/13/01", 0, 0, 0},
        {"/3/5", 0, 0, 0},       {"3/5/", 0, 0, 0},
        {"2010/3/5/1", 0, 0, 0}, {"2011/2/29", 0, 0, 0},
        {"1/32", 0, 0, 0},       {"", 0, 0, 0},
        {"   ", 0, 0, 0},        {"123", 0, 0, 0},
        {"2010/3", 0, 0, 0},     {"３／５", 0, 0, 0},
        {"3/5x", 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The expected value is an exact instant, so a result that falls on the right day but not
        // at its local midnight also fails.
        const int64_t expected =
            c.year == 0 ? ActivityDate::kNone : JstMidnight(c.year, c.month, c.day);
        EXPECT_EQ(expected, ActivityDate::Parse(c.text, clock)) << c.text;
    }
    // Typed into the dialog, full-width digits and slashes become single-byte ones first.
    char typed[16] = {};
    // Parse refuses the full-width text itself, as the table shows, so the filter has to run
    // first. The result must then read the same as a plain "3/5".
    DateTimeFields::FilterDateTimeInput("３／５", typed);
    EXPECT_EQ(JstMidnight(2026, 3, 5), ActivityDate::Parse(typed, clock));
    // A NUL inside the text ends it.
    EXPECT_EQ(JstMidnight(2026, 3, 5), ActivityDate::Parse(std::string("3/5\0 9", 6), clock));
}

TEST(ActivityDate, DatesShowAsTheirLocalDayAndZeroAsToday)
{
    const FixedActivityClock clock(JstMidnight(2026, 3, 10) + 23 * 3600 + 1800, kJst);
    EXPECT_EQ("2026/03/10", ActivityDate::Format(0, clock));
    // This instant is still 4 March in UTC, so formatting without the zone offset would show the
    // day before.
    EXPECT_EQ("2010/03/05", ActivityDate::Format(JstMidnight(2010, 3, 5), clock));
    // 23:59 local is still that day, however the UTC date reads.
    EXPECT_EQ("2010/03/05", ActivityDate::Format(JstMidnight(2010, 3, 6) - 60, clock));
    // Format's output has to be text that Parse accepts: "100305" becomes "2010/03/05", which must
    // read back as the same instant.
    const int64_t typed = ActivityDate::Parse("100305", clock);
    EXPECT_EQ(typed, ActivityDate::Parse(ActivityDate::Format(typed, clock), clock));
}

TEST(ActivityEditRules, TheDesktopBoxNeedsTheUserAsAPartyPickedFromTheChart)
{
    const int32_t user = 10002;
    // Completion refuses the box even when the user is picked on both sides. Otherwise one side
    // must hold the user with its free-text flag at 0. The flag on the other side doesn't matter:
    // {10003, 1, user, 0} is allowed while {10003, 0, user, 1} is not.
    const struct {
        int completed;
        ActivityParties parties;
        bool allowed;
    } cases[] = {
        {0, {user, 0, 10003, 0}, true},   {0, {10003, 0, user, 0}, true},
        {0, {10003, 0, 10004, 0}, false}, {0, {user, 1, 10003, 0}, false},
        {0, {10003, 1, user, 0}, true},   {0, {user, 0, 10003, 1}, true},
        {0, {10003, 0, user, 1}, false},  {0, {user, 1, user, 1}, false},
        {1, {user, 0, user, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.allowed, ActivityEditRules::MayPasteToDesktop(c.completed, c.parties, user))
            << c.completed << " " << c.parties.requester << "/" << c.parties.requesterFreeText
            << " " << c.parties.worker << "/" << c.parties.workerFreeText;
    }
}

TEST(ActivityEditRules, ThePartyCheckTakesTheUserOrOneHeActsFor)
{
    const int32_t user = 10001;
    const std::vector<int32_t> actsFor = {10000};
    // Unlike the desktop box, the user's id with the free-text flag set still passes here when the
    // other party is a picked one. With both sides as free text it is refused. The second row
    // passes through 10000, whom the user acts for, and two strangers fail.
    const struct {
        ActivityParties parties;
        bool passes;
    } cases[] = {
        {{user, 0, 10003, 0}, true}, {{10003, 0, 10000, 0}, true}, {{10003, 0, 10004, 0}, false},
        {{user, 1, 10003, 0}, true}, {{user, 1, user, 1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.passes, ActivityEditRules::PassesPartyCheck(c.parties, user, actsFor))
            << c.parties.requester << " " << c.parties.worker;
}

// Stored dates as the dialog's OK takes them back: what a paste is checked with.
TEST(ActivityEditRules, TheDateCheckTakesTheDaysTheDialogTakes)
{
    // It is 01:00 local on 10 March, while the UTC date is still the 9th.
    const FixedActivityClock clock(JstMidnight(2026, 3, 10) + 3600, kJst);
    const int64_t day = JstMidnight(2010, 3, 5);
    // An end of exactly -1 means no end, so -2 is refused like a negative start. Zero stands for
    // today on either side. The 32-bit limits are refused because they fall outside the years the
    // dialog takes: INT32_MAX is in 2038, after 2029.
    const struct {
        const char* what;
        int64_t start, end;
        bool passes;
    } cases[] = {
        {"a day, no end", day, -1, true},
        {"the same day as the end, later in it", day, day + 3600, true},
        {"an end before the start", day, day - 86400, false},
        {"zero shows as today", 0, -1, true},
        {"an end of zero, today, after the start", day, 0, true},
        {"a negative start", -86400, -1, false},
        {"a negative end", day, -2, false},
        {"the 32-bit end of time, 2038", INT32_MAX, -1, false},
        {"the 32-bit start of time", INT32_MIN, -1, false},
        {"an end at the 32-bit end of time", day, INT32_MAX, false},
        {"a day before 1990", JstMidnight(1989, 12, 31), -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.passes, ActivityEditRules::PassesDateCheck(c.start, c.end, clock)) << c.what;
}

TEST(ActivityDeadlineChoices, EachDeadlineOpensOnItsChoiceAndAnUnknownOneOnTwoWeeks)
{
    // The stored number is the day count plus one: today is 1, three days is 4, two weeks is 15
    // and 30 days is 31. No deadline is -1. Rows stand in the order of the choices, because the
    // loop compares them by index.
    const struct {
        const char* text;
        int32_t deadline;
    } table[] = {
        {"今日中", 1},       {"明日まで", 2},     {"明後日まで", 3},         {"3日後まで", 4},
        {"4日後まで", 5},    {"5日後まで", 6},    {"6日後まで", 7},          {"1週間後まで", 8},
        {"2週間後まで", 15}, {"3週間後まで", 22}, {"1ヶ月(30日)後まで", 31}, {"なし", -1},
    };
    for (int i = 0; i < ActivityDeadlineChoices::kCount; ++i) {
        EXPECT_STREQ(table[i].text, ActivityDeadlineChoices::At(i).text) << i;
        EXPECT_EQ(table[i].deadline, ActivityDeadlineChoices::At(i).deadline) << i;
        // For listed deadlines the two lookups undo each other. The fallback 99 is in no row, so a
        // valid index that wrongly returned the fallback would show up.
        EXPECT_EQ(i, ActivityDeadlineChoices::IndexOf(table[i].deadline)) << i;
        EXPECT_EQ(table[i].deadline, ActivityDeadlineChoices::DeadlineAt(i, 99)) << i;
    }
    // Index 8 is the two-week row. Zero and other negatives go there too; of the negative numbers,
    // only -1 finds the last row.
    for (int32_t stored : {10, -7, 0, INT32_MIN})
        EXPECT_EQ(8, ActivityDeadlineChoices::IndexOf(stored));
    // Opening a stored 10 and confirming the preselected row changes it to 15. The fallback 10 is
    // not used, since index 8 is a real choice.
    EXPECT_EQ(15, ActivityDeadlineChoices::DeadlineAt(ActivityDeadlineChoices::IndexOf(10), 10));
    // No entry selected: the deadline stays.
    EXPECT_EQ(10, ActivityDeadlineChoices::DeadlineAt(-1, 10));
    // The table's indices run from 0 to 11, so 12 is just past the end and counts as no selection.
    EXPECT_EQ(10, ActivityDeadlineChoices::DeadlineAt(12, 10));
}

}  // namespace
