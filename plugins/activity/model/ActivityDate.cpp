/*
 * Turns typed text into the time value of a local midnight and a time value back into text, with
 * the clock deciding both the local day and the default year and month.
 */
#include "plugins/activity/model/ActivityDate.h"

#include "plugins/activity/model/ActivityClock.h"
#include "plugins/shared/dialogs/DateTimeFields.h"

#include <cstdio>
#include <vector>

namespace ActivityDate {

int64_t Parse(const std::string& text, const ActivityClock& clock)
{
    // The shared rule trims in place and reads up to the first NUL.
    std::vector<char> editable(text.begin(), text.end());
    // ParseDate edits its buffer in place, so it gets a NUL-terminated copy and the caller's text
    // stays unchanged.
    editable.push_back('\0');
    int64_t year = 0;
    DateTimeFields::Today today = {};
    ActivityClock::CivilDate(clock.Today(), &year, &today.month, &today.day);
    today.year = static_cast<int>(year);
    DateTimeFields::CalendarDate date = {};
    if (!DateTimeFields::ParseDate(editable.data(), today, &date)) return kNone;
    return clock.LocalMidnight(ActivityClock::DayNumber(date.year, date.month, date.day));
}

std::string Format(int64_t time, const ActivityClock& clock)
{
    int64_t year = 0;
    int month = 0, day = 0;
    // 0 stands for today here, so a new item's unset start shows the current date.
    ActivityClock::CivilDate(time == 0 ? clock.Today() : clock.LocalDay(time), &year, &month, &day);
    char text[32] = {};
    std::snprintf(text, sizeof text, "%04lld/%02d/%02d", static_cast<long long>(year), month, day);
    return text;
}

}  // namespace ActivityDate
