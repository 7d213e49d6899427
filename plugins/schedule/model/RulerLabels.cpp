/*
 * Formats ruler labels from split time fields, with line breaks inside the string to stack the
 * parts. Unit and Group choose the layout by the scale in minutes and get weekday names through
 * Weekday. A scale without a case of its own gets the hour in Unit and the year in Group.
 */
#include "plugins/schedule/model/RulerLabels.h"

#include "plugins/schedule/model/TimeScale.h"

#include <cstdio>

namespace RulerLabels {

std::string Weekday(const std::string& weekdays, int day)
{
    // Each name takes two bytes, so day 3 reads bytes 6 and 7; a list that ends earlier gives an
    // empty name.
    const size_t at = static_cast<size_t>(day) * 2;
    return day >= 0 && at + 2 <= weekdays.size() ? weekdays.substr(at, 2) : std::string();
}

std::string Unit(const std::tm& fields, int scale, const std::string& weekdays)
{
    char label[32] = {};
    if (scale == 720) {
        std::snprintf(label, sizeof label, "%s", fields.tm_hour == 0 ? "am" : "pm");
    } else if (scale == TimeScale::kDayScale) {
        std::snprintf(label, sizeof label, "%02d\n%s", fields.tm_mday,
                      Weekday(weekdays, fields.tm_wday).c_str());
    } else if (scale == TimeScale::kMonthScale) {
        std::snprintf(label, sizeof label, "%02d\n月", fields.tm_mon + 1);
    } else {
        std::snprintf(label, sizeof label, "%02d", fields.tm_hour);
    }
    return label;
}

std::string Group(const std::tm& fields, int scale, int eraBase, const std::string& weekdays,
                  int last)
{
    char text[64] = {};
    const std::string weekday = Weekday(weekdays, fields.tm_wday);
    const int year = fields.tm_year + 1900;
    // With an era base of 1988 the year 2005 becomes 17; without one it is cut to its last two
    // digits, 05.
    const int shortYear = eraBase != 0 ? year - eraBase : year % 100;
    const char* era = eraBase != 0 ? "平\n成\n" : "";
    switch (scale) {
    case 60:
        if (last) {
            std::snprintf(text, sizeof text, "%02d\n月\n%02d\n日", fields.tm_mon + 1,
                          fields.tm_mday);
        } else {
            std::snprintf(text, sizeof text, "%02d\n月\n%02d\n日\n∧\n%s\n∨\n", fields.tm_mon + 1,
                          fields.tm_mday, weekday.c_str());
        }
        break;
    case 120:
    case 180:
        std::snprintf(text, sizeof text, "%02d\n／\n%02d\n\n%s", fields.tm_mon + 1, fields.tm_mday,
                      weekday.c_str());
        break;
    case 360:
        // The shorter format leaves the weekday argument unused, which printf allows; besides 60,
        // this is the only scale where last matters.
        std::snprintf(text, sizeof text, last ? "%02d\n／" : "%02d\n／\n%s", fields.tm_mday,
                      weekday.c_str());
        break;
    case 720: std::snprintf(text, sizeof text, "%02d\n%s", fields.tm_mday, weekday.c_str()); break;
    case TimeScale::kDayScale:
        std::snprintf(text, sizeof text, "%s%02d\n年\n%02d\n月\n", era, shortYear,
                      fields.tm_mon + 1);
        break;
    default: std::snprintf(text, sizeof text, "%s%02d\n年\n", era, shortYear); break;
    }
    return text;
}

}  // namespace RulerLabels
