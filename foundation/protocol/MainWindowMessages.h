#pragma once
// What the host's main window "Ferrowyn_Vantor_Main" accepts from the plug-ins, the fixed
// libraries and the host's own windows. Several numbers mean something else to another
// receiver (1028 is UM_REFRESH_NOW to a plug-in window); each receiver has its own header.
// Plain integers, so that platform-free code can name them too.

namespace MainWindowMessage {

constexpr unsigned int UM_SET_TIMER = 1026;             // wParam key, lParam 0 removes, else starts
constexpr unsigned int UM_REGISTER_TIMER = 1028;        // lParam the window; answers the key
constexpr unsigned int UM_CALENDAR_DAY_COLOURS = 1033;  // passed to the calendar
// Passed to the calendar unchanged; it has no name.
constexpr unsigned int UM_CALENDAR_1034 = 1034;
constexpr unsigned int UM_SELECT_ENTRIES = 1044;  // passed to the organisation library
constexpr unsigned int UM_COPY_SELECTION = 1045;
constexpr unsigned int UM_SELECTION_CHANGED = 1046;  // from the organisation library
constexpr unsigned int UM_PANE_CLOSED = 1047;        // lParam 0 organisation library, 1 calendar
constexpr unsigned int UM_GET_SELECTION_COUNT = 1049;
constexpr unsigned int UM_ORG_COMMAND = 1054;  // WM_USER + 30: wParam code, lParam OrgCommandBlock
constexpr unsigned int UM_ASSISTANT_SHOWN = 1070;
constexpr unsigned int UM_ASSISTANT_TOGGLE = 1071;
constexpr unsigned int UM_ASSISTANT_PANE_SHOW = 1072;
// The data messages: wParam a DataRequest.
constexpr unsigned int UM_DATA_QUERY = 1074;
constexpr unsigned int UM_DATA_STORE = 1075;
// The answers of UM_DATA_STORE.
constexpr int kStoreDone = 0;  // every block stored
// A change (kStoreChangeConflict) or deletion (kStoreDeletionConflict) of a record that a fetch
// showed deleted; the server's conflict statuses answer kStoreChangeConflict too.
constexpr int kStoreChangeConflict = 10;
constexpr int kStoreDeletionConflict = 20;
constexpr int kStoreNotRecord = -1;    // a block that is no storable record
constexpr int kStoreUnreachable = -2;  // the server did not take it
constexpr int kStoreRefused = -5;      // the session is refused or held
// The shared data folder could not be written (folder mode): no server failed, and a plug-in's
// box says so.
constexpr int kStoreFolderWriteFailed = -10;
constexpr int kStoreNoNumber = -20;    // the server's reply named no record
constexpr int kStoreNoRequest = -100;  // no request came
constexpr unsigned int UM_DATA_READ_FILE = 1076;
constexpr unsigned int UM_DATA_WRITE_FILE = 1077;
constexpr unsigned int UM_DATA_FREE = 1078;
constexpr unsigned int UM_DATA_RELEASE = 1080;
constexpr unsigned int UM_DATA_DELETE_FILE = 1081;
constexpr unsigned int UM_DATA_RELEASE_ALL = 1082;
constexpr unsigned int UM_FORCED_END = 1083;     // wParam reason, lParam code
constexpr unsigned int UM_TIMERS_ENABLE = 1084;  // lParam 0 holds, 1 resumes the host timers
// From the activity plug-in when an item of its user changes while due or running; lParam an
// ActivityChangeNotice (ActivityChangeNotice.h). The main window has no handler: it answers 0.
constexpr unsigned int UM_ACTIVITY_CHANGED = 1094;
constexpr unsigned int UM_FETCH_UPDATES = 1124;
constexpr unsigned int UM_FIRE_TIMERS = 1125;
constexpr unsigned int UM_ORG_COMPARE_ORDER = 1126;  // wParam and lParam two user ids
constexpr unsigned int UM_RELOGON_REQUEST = 2024;

}  // namespace MainWindowMessage
