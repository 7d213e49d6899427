#pragma once

#include <cstddef>

// Dates written with the date pattern the host sends to every plug-in and the calendar with
// UM_DATE_FORMAT: a strftime-like pattern, and an era base year (0 for western years, 1988
// for the Japanese era format). Every deliverable writes its dates through this one piece.
//
// In era mode the pattern names its era as "平成"; each such name is written as the date's
// own era, and every year conversion gives the year counted in it: 平成 up to 2019-04-30
// (year - 1988), 令和 from 2019-05-01 (year - 2018), the first year of an era written "元".
// The stored value and the era base 1988 stay as they are: only the writing follows the date.
namespace DateText {

struct DateTime {
    int year;   // 1990 to 2029
    int month;  // 1 to 12
    int day;    // 1 to 31
    int hour, minute, second;
};

struct Era {
    const char* name;  // Shift_JIS text of the era's name
    int year;          // the year counted in the era, 1 for its first
};

// The era of a date; dates before 平成 count as 平成 years below 1.
Era EraOf(const DateTime& date);

// Writes the date with the pattern into out (NUL-terminated). Conversions: %Y, %y, %m, %d,
// %H, %M, %S and %%; a '#' after '%' drops leading zeros; any other conversion is copied as
// it stands. Double-byte characters of the pattern are copied whole. Returns the length
// written, or -4 when out cannot hold it (out then holds an empty text).
int Format(const char* pattern, const DateTime& date, int eraBase, char* out, size_t outSize);

}  // namespace DateText
