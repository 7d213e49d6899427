#pragma once

#include <cstdint>

class HolidayTable;

// The day colours that other plug-ins ask the calendar for (UM_CALENDAR_DAY_COLOURS): for
// count days from the local day of first, each day's colour by its type (registered, else its
// weekday's): normal black 0, holiday red 0x0000FF, other blue 0xFF0000 (COLORREF values).
namespace DayColours {

// The most days one request may ask for: the 42 days of a month's six weeks.
const int32_t kMaxDays = 42;

// 1 filled; 0 refused with nothing written: no colours, a count below 0 or above kMaxDays,
// or a first day that the local calendar cannot take apart.
int Fill(const HolidayTable& table, int64_t first, int32_t count, int32_t* colours);

// The colour of a day type.
int32_t ColourOf(int type);

}  // namespace DayColours
