#pragma once
// The probe window of the data fixture plug-in (tests/fixtures/DataFixturePlugin.cpp), its
// class and the messages a test posts or sends to it while the host runs. The fixture and
// the tests both include this header, so the numbers stand once.

#include <windows.h>

namespace FixtureProbe {

const char kClassName[] = "DataFixtureProbe";
// Posted to itself once the host runs, when the folder holds "forced_end.txt".
const UINT kForcedEnd = WM_USER + 500;
// wParam the first record number, lParam how many, each retried while another PC holds the
// record log; logs "batch <first> <count>" at the end.
const UINT kStoreBatch = WM_USER + 501;
// wParam the query mode, answered after a fetch of the updates.
const UINT kFetchQuery = WM_USER + 502;

// To the calendar fixture's window (fixture_calendar): wParam a time value of the first day,
// lParam how many days; it asks the host for their day colours and logs
// "colours <answer> <colour>,<colour>...".
const UINT kAskDayColours = WM_USER + 503;

}  // namespace FixtureProbe
