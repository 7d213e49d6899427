#pragma once

#include <ctime>
#include <string>

// The time ruler's label texts, which the screen ruler and the printed page share. weekdays
// holds the seven double-byte weekday names, Sunday first; the labels stack their parts on
// lines of their own.
namespace RulerLabels {

// A row's label: the hour ("am"/"pm" at 720 minutes), the day and its weekday at 1440, the
// month at 43200.
std::string Unit(const std::tm& fields, int scale, const std::string& weekdays);
// A date strip span's label: the date at the hour scales, the month at 1440 and the year at
// 43200 (in the era when eraBase, the host's era base year, is not 0). last: the span that
// the ruler's bottom cuts, which the screen draws shorter.
std::string Group(const std::tm& fields, int scale, int eraBase, const std::string& weekdays,
                  int last);
// The weekday name of a tm_wday, or "" when weekdays holds none for it.
std::string Weekday(const std::string& weekdays, int day);

}  // namespace RulerLabels
