/*
 * Converts between time values and calendar fields through the C library, hiding how the Windows
 * and POSIX calls differ in argument order and result. Split and Join are the two directions for
 * local time. Make, Midnight, DayNumber and InSupportedYears build on them and turn a failed
 * conversion into -1 or 0.
 */
#include "foundation/LocalTime.h"

namespace LocalTime {

int Split(int64_t time, std::tm* out)
{
    const std::time_t value = static_cast<std::time_t>(time);
#ifdef _WIN32
    return localtime_s(out, &value) == 0 ? 1 : 0;
#else
    return localtime_r(&value, out) != nullptr ? 1 : 0;
#endif
}

int SplitUniversal(int64_t time, std::tm* out)
{
    const std::time_t value = static_cast<std::time_t>(time);
#ifdef _WIN32
    return gmtime_s(out, &value) == 0 ? 1 : 0;
#else
    return gmtime_r(&value, out) != nullptr ? 1 : 0;
#endif
}

int32_t Join(std::tm fields, int daylightSaving)
{
    fields.tm_isdst = daylightSaving;
    const std::time_t value = std::mktime(&fields);
    // Failure, times before 1970 and times past INT32_MAX all become -1, so callers test one
    // value.
    if (value == static_cast<std::time_t>(-1) || value < 0 || value > INT32_MAX) return -1;
    return static_cast<int32_t>(value);
}

int32_t Join(int year, int month, int day, int hour, int minute, int second, int daylightSaving)
{
    std::tm fields = {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return Join(fields, daylightSaving);
}

int32_t Make(int year, int month, int day, int hour, int minute, int second)
{
    const int32_t time = Join(year, month, day, hour, minute, second);
    std::tm back = {};
    if (time < 0 || !Split(time, &back)) return -1;
    // mktime turns 30 February into a day in March, which this comparison rejects. Minutes are not
    // compared: 10:60 is accepted as 11:00.
    if (back.tm_year != year - 1900 || back.tm_mon != month - 1 || back.tm_mday != day) return -1;
    return time;
}

int32_t Midnight(int32_t time)
{
    std::tm fields = {};
    if (!Split(time, &fields)) return -1;
    fields.tm_hour = 0;
    fields.tm_min = 0;
    fields.tm_sec = 0;
    // The daylight flag is left open, since midnight may lie before a clock change that time lies
    // after.
    return Join(fields);
}

int32_t DayNumber(int32_t time)
{
    std::tm fields = {};
    if (!Split(time, &fields)) return -1;
    // 15 March 2024 gives 124 * 10000 + 2 * 100 + 15 = 1240215.
    return fields.tm_year * 10000 + fields.tm_mon * 100 + fields.tm_mday;
}

int InSupportedYears(int32_t time)
{
    std::tm fields = {};
    if (!Split(time, &fields)) return 0;
    const int year = fields.tm_year + 1900;
    return year >= kFirstYear && year <= kLastYear ? 1 : 0;
}

}  // namespace LocalTime
