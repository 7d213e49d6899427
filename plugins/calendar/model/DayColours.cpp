/*
 * Maps day types to COLORREF values and fills an array for consecutive days, each date's type
 * coming from HolidayTable.
 */
#include "plugins/calendar/model/DayColours.h"

#include "plugins/calendar/model/HolidayTable.h"
#include "plugins/calendar/model/LocalDate.h"

namespace DayColours {

int32_t ColourOf(int type)
{
    switch (type) {
    case kDayHoliday: return 0x0000FF;
    case kDayOther: return 0xFF0000;
    default: return 0;
    }
}

int Fill(const HolidayTable& table, int64_t first, int32_t count, int32_t* colours)
{
    if (!colours || count < 0 || count > kMaxDays) return 0;
    LocalDate::Date day;
    if (!LocalDate::FromTime(first, &day)) return 0;
    for (int32_t i = 0; i < count; ++i) {
        // Stepping by calendar date rather than by seconds keeps days of 23 or 25 hours from
        // shifting the sequence.
        colours[i] = ColourOf(table.DayTypeOf(LocalDate::AddDays(day, i)));
    }
    return 1;
}

}  // namespace DayColours
