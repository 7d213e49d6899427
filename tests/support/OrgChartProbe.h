#pragma once
// The probe messages of the organisation chart fixture (tests/fixtures/OrgChartFixturePlugin.cpp,
// the stand-in for SYS\Lunnet.DLL built from the chart's libraries) and of the selector fixture
// (tests/fixtures/SelectorFixturePlugin.cpp, a plug-in carrying the program's selector as the
// activity plug-in does). A test posts them to the fixture's window; each logs to "fixture.log"
// as "orgchart_fixture <event>" or "selector_fixture <event>". Rows are reported in screen
// co-ordinates, so that a test can move the display's pointer onto them.

#include <windows.h>

namespace OrgChartProbe {

// The chart fixture's window, the organisation pane's.
const char kChartClass[] = "FixtureOrgChart";
// Logs "row <pane> <id> <left> <top> <right> <bottom> <arrow>" for every shown row of the four
// panes (pane: strip, favourites, path, users; arrow 1 when the row's arrow is shown, its place
// the row's right 16 pixels), then "rows end".
const UINT kReportRows = WM_USER + 520;
// Opens the test dialog "部門変更" beside the chart. wParam: the section the dialog moves, whose
// new parent the chooser offers under the depth rule; 0 takes every section. Logs "dialog
// <left> <top> <right> <bottom>", the place of its chooser button.
const UINT kOpenDialog = WM_USER + 521;
// Logs "class <name> <window module> <class module> <procedure module> <global>" for every
// window of the selector widgets' classes in the process, then "classes end".
const UINT kReportClasses = WM_USER + 522;
// Logs "chooser <visible> <left> <top> <right> <bottom> <path ids, comma-separated>", then
// "row" lines of its shown rows (pane: path, list) and "rows end".
const UINT kReportChooser = WM_USER + 523;
// wParam the list 1-3, lParam the id: appended to that favourites list and stored. Logs
// "add <list> <id> <result>".
const UINT kAddFavourite = WM_USER + 524;
// Reads the three favourites lists again. Logs "favourites <ids>;<ids>;<ids>".
const UINT kReadFavourites = WM_USER + 525;
// wParam a user: deleted from the organisation and the user file saved. Logs
// "deleted <id> <result>".
const UINT kDeleteUser = WM_USER + 526;

}  // namespace OrgChartProbe

namespace SelectorProbe {

const char kClassName[] = "SelectorFixtureProbe";
// Opens the program's selector beside the probe window, at the section in wParam (0: the
// root). Logs "selector row <id> <left> <top> <right> <bottom>" for each shown row of its list,
// then "selector end". A pick is logged as "picked <id>" and hides the selector.
const UINT kOpenSelector = WM_USER + 530;

}  // namespace SelectorProbe
