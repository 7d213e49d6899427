// Any bytes as a typed date: refused, or the local midnight of a day of 1990-2029.
#include "plugins/activity/model/ActivityClock.h"
#include "plugins/activity/model/ActivityDate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int32_t jst = 9 * 3600;
    const FixedActivityClock clock(ActivityClock::DayNumber(2026, 3, 10) * 86400, jst);
    const int64_t time =
        ActivityDate::Parse(std::string(reinterpret_cast<const char*>(data), size), clock);
    if (time == ActivityDate::kNone) return 0;
    const int64_t day = clock.LocalDay(time);
    if (clock.LocalMidnight(day) != time || day < ActivityClock::DayNumber(1990, 1, 1) ||
        day > ActivityClock::DayNumber(2029, 12, 31))
        std::abort();
    return 0;
}
