#pragma once
// What the calendar library's window accepts, and the block of UM_CALENDAR_DAY_COLOURS.

#include <cstddef>
#include <cstdint>

namespace CalendarMessage {

constexpr unsigned int UM_DATE_FORMAT = 1029;
constexpr unsigned int UM_FONT_SIZE = 1030;
constexpr unsigned int UM_CALENDAR_DAY_COLOURS = 1033;  // WM_USER + 9, lParam DayColoursBlock
constexpr unsigned int UM_ADMIN_MODE = 1050;
constexpr unsigned int UM_RELOGON = 1051;
constexpr unsigned int UM_CALENDAR_ATTACH = 1072;  // lParam the current plug-in's window

}  // namespace CalendarMessage

// lParam of UM_CALENDAR_DAY_COLOURS: for count days from the day of first (a local time),
// the calendar writes each day's colour into colours.
struct DayColoursBlock {
    int32_t first;
    int32_t count;
    int32_t* colours;
};

static_assert(offsetof(DayColoursBlock, colours) == 8, "DayColoursBlock layout");
static_assert(sizeof(DayColoursBlock) == 8 + sizeof(void*), "DayColoursBlock layout");
