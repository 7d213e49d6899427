#pragma once

#include <windows.h>

class CalendarView;

// The calendar window "CALENDAR" of class "Calendar", a child of the host's main window,
// and the four small buttons on it.
LRESULT CALLBACK CalendarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Creates the window; null when the class cannot be registered (a second call).
HWND CreateCalendarWindow(HWND host, HINSTANCE module);
// The view of the process's calendar window; null before its WM_CREATE and after its
// WM_DESTROY.
CalendarView* CurrentCalendarView();
// Adds the calendar's press handling to one of its buttons; the button procedure still
// does the rest.
void SubclassCalendarButton(HWND button);
