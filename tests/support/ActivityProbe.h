#pragma once
// The probe window of the activity fixture plug-in (tests/fixtures/ActivityFixturePlugin.cpp)
// and the messages a test posts to it while the host runs. Each logs to "fixture.log" as
// "activity_fixture <event>" once its work is done.

#include <windows.h>

namespace ActivityProbe {

const char kClassName[] = "ActivityFixtureProbe";
// wParam a serial, lParam the worker (0: a typed-in requester "外部 田中" with the user as
// worker): an activity "activity <serial>" from the user is stored as new and the host asked
// to fetch and tick at once. Logs "stored <serial> <store result>".
const UINT kStore = WM_USER + 520;
// wParam a serial: the listed activity's title gets " changed". Logs "changed <serial> <result>".
const UINT kChange = WM_USER + 521;
// wParam a serial: the listed activity is deleted. Logs "deleted <serial> <result>".
const UINT kDelete = WM_USER + 522;
// The host is asked to fetch the activities' changes and to tick every window; then logs
// "ticked rows: <title>/<requester section> <requester>/<worker section> <worker> | ...", in
// key order, a completed one followed by " done". (Every tick of the host logs "rows: ..." the same
// way.)
const UINT kTick = WM_USER + 523;
// wParam the display deadline the window keeps (saved with the settings). Logs "deadline <n>".
const UINT kDeadline = WM_USER + 524;

}  // namespace ActivityProbe
