#include "plugins/activity/model/ActivityClock.h"

#include "foundation/LocalTime.h"

#include <ctime>

namespace {

int64_t FloorDiv(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

}  // namespace

// Days from civil: the year taken from March, so that the leap day ends it.
int64_t ActivityClock::DayNumber(int64_t year, int month, int day)
{
    const int64_t y = month <= 2 ? year - 1 : year;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yearOfEra = y - era * 400;
    const int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;
    const int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Civil from days, the inverse of DayNumber.
void ActivityClock::CivilDate(int64_t dayNumber, int64_t* year, int* month, int* day)
{
    const int64_t shifted = dayNumber + 719468;
    const int64_t era = FloorDiv(shifted, 146097);
    const int64_t dayOfEra = shifted - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    *day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    *month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    *year = yearOfEra + era * 400 + (*month <= 2 ? 1 : 0);
}

int64_t SystemActivityClock::Now() const
{
    return static_cast<int64_t>(std::time(nullptr));
}

int64_t SystemActivityClock::LocalDay(int64_t time) const
{
    std::tm local = {};
    // A time the C library cannot take apart counts by its UTC day.
    if (!LocalTime::Split(time, &local)) return FloorDiv(time, 86400);
    return DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int64_t SystemActivityClock::LocalMidnight(int64_t day) const
{
    int64_t year = 0;
    int month = 0, dayOfMonth = 0;
    CivilDate(day, &year, &month, &dayOfMonth);
    // year - 1900 is taken in 64 bits: the year of a far day does not fit an int.
    std::tm local = {};
    local.tm_year = static_cast<int>(year - 1900);
    local.tm_mon = month - 1;
    local.tm_mday = dayOfMonth;
    return LocalTime::Join(local);
}

int64_t FixedActivityClock::LocalDay(int64_t time) const
{
    return FloorDiv(time + offset_, 86400);
}
