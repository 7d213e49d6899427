/*
 * Turns dates into day counts from 1970-01-01 and back, so that weekdays and day steps become
 * plain integer arithmetic. Only the conversions to and from time values go through LocalTime and
 * so follow the local time zone.
 */
#include "plugins/calendar/model/LocalDate.h"

#include "foundation/LocalTime.h"

#include <ctime>

namespace LocalDate {

namespace {

// Days from 1970-01-01 to the date (negative before it).
int64_t DaysFromEpoch(const Date& date)
{
    // Years run from March here, so the leap day comes last: 1970-01-01 lies in year 1969, era 4,
    // day 306 of the year. That adds up to 719468, which the final subtraction brings to 0.
    const int64_t year = date.month <= 2 ? date.year - 1 : date.year;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear =
        (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

Date DateFromEpoch(int64_t days)
{
    days += 719468;
    // Division truncates towards zero, so a negative count is shifted first to make the era round
    // down.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return Date{year, month, day};
}

}  // namespace

int Weekday(const Date& date)
{
    // 1970-01-01 was a Thursday.
    const int64_t weekday = (DaysFromEpoch(date) + 4) % 7;
    // The remainder is negative for some earlier dates: 1969-12-27 is day -5, which gives -1 and
    // so 6, Saturday.
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

int DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

Date AddDays(const Date& date, int days)
{
    return DateFromEpoch(DaysFromEpoch(date) + days);
}

bool SameDay(const Date& a, const Date& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool FromTime(int64_t time, Date* date)
{
    const std::time_t value = static_cast<std::time_t>(time);
    // A time_t too narrow for the value is refused; on both failures *date keeps what it held.
    if (static_cast<int64_t>(value) != time) return false;
    std::tm local = {};
    if (!LocalTime::Split(time, &local)) return false;
    *date = Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    return true;
}

int64_t ToTime(const Date& date, int hour, int minute, int second)
{
    return LocalTime::Join(date.year, date.month, date.day, hour, minute, second);
}

}  // namespace LocalDate
