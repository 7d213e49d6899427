#pragma once

#include <windows.h>

class CalendarView;

// The calendar's three modal dialogs, each over the calendar window.
// The holiday entry dialog for the pressed day (the model's range start): 1 registered or
// removed, 2 cancelled.
INT_PTR OpenHolidayEntryDialog(CalendarView& view);
// The weekday types dialog: 1 stored, 2 cancelled.
INT_PTR OpenWeekdayTypeDialog(CalendarView& view);
// The month jump dialog: 1 jumped, 0 cancelled, -1 when it could not be shown.
INT_PTR OpenMonthJumpDialog(CalendarView& view);

// Centres the dialog over the window, kept inside (0, 0) to the full screen's size.
void CentreDialogOnWindow(HWND dialog, HWND window);
