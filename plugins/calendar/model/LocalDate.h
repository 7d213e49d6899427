#pragma once

#include <cstdint>

// Calendar dates of the calendar plug-in: the proleptic Gregorian calendar worked out by
// arithmetic (weekdays, month lengths, day steps), and the conversions between a date and
// a time value (seconds since 1970, as the messages of the plug-ins carry them) in local
// time, which the C library does.
namespace LocalDate {

struct Date {
    int year;   // full year
    int month;  // 1 to 12
    int day;    // 1 to 31
};

// 0 Sunday to 6 Saturday.
int Weekday(const Date& date);
int DaysInMonth(int year, int month);
// The date days after (or before, when negative) the given one.
Date AddDays(const Date& date, int days);
bool SameDay(const Date& a, const Date& b);

// The local date of a time value; false when the C library cannot take it apart (a
// negative value on some platforms).
bool FromTime(int64_t time, Date* date);
// The time value of a local date and time of day; -1 when the C library cannot make one.
int64_t ToTime(const Date& date, int hour, int minute, int second);

}  // namespace LocalDate
