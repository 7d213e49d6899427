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
// wParam an owner: the full query of that owner's schedule item after a fetch of the updates,
// logged as "owner <answer>: <record numbers>".
const UINT kFetchQueryOwner = WM_USER + 527;

// wParam the first owner, lParam how many: to each owner's schedule item in turn one record is
// stored, then the item is queried, so the host watches it and its owner's stamp has moved;
// logs "watch <first> <count>" at the end.
const UINT kWatchOwners = WM_USER + 508;

// To the calendar fixture's window (fixture_calendar): wParam a time value of the first day,
// lParam how many days; it asks the host for their day colours and logs
// "colours <answer> <colour>,<colour>...".
const UINT kAskDayColours = WM_USER + 503;

// To the page-opener fixture's window (fixture_page_opener), which stands in for the
// assistant's consultation board: it posts AC_OPEN_PAGE to the assistant window with its own
// window text as the page name (none when the text is empty), handing the name over as the
// board does, and logs "page <name>".
const UINT kOpenAssistantPage = WM_USER + 504;
// To the same window: it logs "assistant timer 1" when the assistant's animation timer runs,
// else "assistant timer 0" (and "assistant none" without an assistant window).
const UINT kAskAssistantTimer = WM_USER + 505;

// To the organisation stand-in's window (fixture_org_watch as SYS\Lunnet.DLL), which keeps
// a selection as the organisation pane does: wParam 1 adds the id lParam (a user, a section or
// a favourites list) to it, 0 takes it out, and the pick is sent to the host as the pane sends
// it. A favourites list (ids 31 to 33) replaces the selection with the ids of the folder's
// "favourite<id>.txt"; a file that says "fail" makes the selection's count -1. The selection
// answers UM_GET_SELECTION_COUNT and UM_COPY_SELECTION, and a UM_SELECT_ENTRIES block replaces it.
const UINT kOrgPick = WM_USER + 506;

// To the organisation tree fixture's window (fixture_org_tree): it logs the organisation as
// the host answers it, a line "tree <section> sections=<ids> users=<ids>" for the root and
// for each section below it (ids comma-separated, in the host's order), then "tree end".
const UINT kLogOrgTree = WM_USER + 509;

// To the fault fixture's window (fixture_fault): ends the program as a fault would. wParam
// kFaultInTimer faults in the window's next WM_TIMER, kFaultInWorker on a worker thread of its
// own, kThrowInWorker throws a C++ exception nobody catches on one, kForeignQuit posts a quit
// as a careless library would.
const UINT kForceFault = WM_USER + 507;
enum { kFaultInTimer = 0, kFaultInWorker = 1, kThrowInWorker = 2, kForeignQuit = 3 };

}  // namespace FixtureProbe
