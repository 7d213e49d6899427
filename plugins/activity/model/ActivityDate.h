#pragma once

#include <cstdint>
#include <string>

class ActivityClock;

// The dates typed into the activity dialog. A date is read by the dialogs' shared rule
// (DateTimeFields::ParseDate: "d", "mmdd", "yymmdd", "yyyymmdd", "m/d" or "y/m/d" with ". /-"
// as separators, a day of 1990-2029 that exists), today's year and month taken from the clock,
// and answered as the time value of that day's local midnight.
namespace ActivityDate {

const int64_t kNone = -1;

// The time value, or kNone for an empty or blank text, one that is no such date, or a day
// without a local midnight.
int64_t Parse(const std::string& text, const ActivityClock& clock);
// The local date of a time value as the dialogs show it, "%Y/%m/%d"; today for 0.
std::string Format(int64_t time, const ActivityClock& clock);

}  // namespace ActivityDate
