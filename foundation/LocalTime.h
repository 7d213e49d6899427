#pragma once

#include <cstdint>
#include <ctime>

// The program keeps its times as 32-bit time_t values; these turn them into local calendar
// fields, checked, and back. The supported years are 1990 to 2029.
namespace LocalTime {

const int kFirstYear = 1990;
const int kLastYear = 2029;

// 1 and the local calendar fields of time, or 0 when the platform cannot convert it.
int Split(int64_t time, std::tm* out);
// 1 and the universal calendar fields of time, or 0 when the platform cannot convert it.
int SplitUniversal(int64_t time, std::tm* out);
// The time of local calendar fields (normalised as mktime does), or -1 when they cannot be
// converted. daylightSaving is mktime's flag: -1 lets the library decide.
int32_t Join(std::tm fields, int daylightSaving = -1);
// The same for year, month (1-12), day, hour, minute and second.
int32_t Join(int year, int month, int day, int hour, int minute, int second,
             int daylightSaving = -1);
// The local time of year, month (1-12), day, hour, minute and second; -1 when it does not
// exist (30 February) or cannot be converted.
int32_t Make(int year, int month, int day, int hour, int minute, int second);
// The local midnight of time's day, or -1.
int32_t Midnight(int32_t time);
// year since 1900 x 10000 + month index (0-11) x 100 + day of month; -1 when not convertible.
int32_t DayNumber(int32_t time);
// 1 when time lies from 1990-01-01 00:00:00 to 2029-12-31 23:59:59 local time.
int InSupportedYears(int32_t time);

}  // namespace LocalTime
