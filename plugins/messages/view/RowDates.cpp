/*
 * Turns times into the date texts of the header lines and notices a change of the local day. Both
 * formatting functions go through DatePart, which splits the time into local fields and runs the
 * pattern; Format then adds the clock from the same fields. When DatePart fails, both return an
 * empty string. DayTracker works on its own, comparing the local fields of a stored time with
 * those of now.
 */
#include "plugins/messages/view/RowDates.h"

#include "foundation/DateText.h"
#include "foundation/LocalTime.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace RowDates {

namespace {

const char kFullWidthColon[] = "\x81\x46";  // ：

// The pattern's text of the time's date; false when it cannot be made.
bool DatePart(int32_t time, const char* pattern, int eraBase, std::string* text, std::tm* fields)
{
    if (pattern == nullptr || !LocalTime::Split(time, fields)) return false;
    const DateText::DateTime date = {fields->tm_year + 1900, fields->tm_mon + 1, fields->tm_mday,
                                     fields->tm_hour,        fields->tm_min,     fields->tm_sec};
    // With base 0 no era year is asked for, so dates before the first era still get their text.
    if (eraBase != 0 && DateText::EraOf(date).year < 1) return false;
    // A conversion writes at most four bytes for its two; an era name as many as it replaces.
    text->assign(2 * std::strlen(pattern) + 8, '\0');
    const int length = DateText::Format(pattern, date, eraBase, &(*text)[0], text->size());
    if (length < 0) return false;
    text->resize(static_cast<size_t>(length));
    return true;
}

}  // namespace

std::string FormatDate(int32_t time, const char* pattern, int eraBase)
{
    std::string text;
    std::tm fields = {};
    return DatePart(time, pattern, eraBase, &text, &fields) ? text : std::string();
}

std::string Format(int32_t time, const char* pattern, int eraBase)
{
    std::string text;
    std::tm fields = {};
    if (!DatePart(time, pattern, eraBase, &text, &fields)) return std::string();
    char clock[16];
    // Seven bytes come out: a blank, two for the hour, two for the colon, two for the minute. 9:05
    // gives two blanks, 9, the colon and 05.
    std::snprintf(clock, sizeof clock, " %s%d%s%s%d", fields.tm_hour < 10 ? " " : "",
                  fields.tm_hour, kFullWidthColon, fields.tm_min < 10 ? "0" : "", fields.tm_min);
    return text + clock;
}

}  // namespace RowDates

namespace {

int32_t SystemNow()
{
    return static_cast<int32_t>(std::time(nullptr));
}

}  // namespace

// clock_ must stay declared before snapshot_: members are initialised in that order, and snapshot_
// calls clock_.
DayTracker::DayTracker(Clock clock) : clock_(clock ? clock : SystemNow), snapshot_(clock_()) {}

int DayTracker::DayChanged()
{
    const int32_t now = clock_();
    std::tm today = {};
    if (!LocalTime::Split(now, &today)) return 0;
    std::tm before = {};
    const bool known = LocalTime::Split(snapshot_, &before) != 0;
    // Month and year count too, so 5 June after 5 May is another day.
    if (known && before.tm_mday == today.tm_mday && before.tm_mon == today.tm_mon &&
        before.tm_year == today.tm_year)
        return 0;
    snapshot_ = now;
    return 1;
}
