#include "plugins/messages/model/TimeValue.h"

#include <ctime>

TimeValue::TimeValue(int year, int month, int day, int hour, int minute, int second,
                     int daylightSaving)
{
    std::tm local = {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = daylightSaving;
    value = static_cast<int32_t>(std::mktime(&local));
}
