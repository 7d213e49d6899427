#pragma once

// What the main window "Ferrowyn_Vantor_Main" receives: the private messages that plug-ins
// and the host's own windows send it, and its command and system-command ids. Several
// numbers mean something else to a plug-in window; those are in PluginProtocol.h.
namespace MainWindowMessage {

const unsigned int UM_SET_TIMER = 1026;
const unsigned int UM_REGISTER_TIMER = 1028;
const unsigned int UM_CALENDAR_DAY_COLOURS = 1033;
// Passed to the calendar unchanged; it has no name.
const unsigned int UM_CALENDAR_1034 = 1034;
const unsigned int UM_SELECT_ENTRIES = 1044;
const unsigned int UM_COPY_SELECTION = 1045;
const unsigned int UM_SELECTION_CHANGED = 1046;
const unsigned int UM_PANE_CLOSED = 1047;
const unsigned int UM_GET_SELECTION_COUNT = 1049;
const unsigned int UM_ORG_COMMAND = 1054;
const unsigned int UM_ASSISTANT_SHOWN = 1070;
const unsigned int UM_ASSISTANT_TOGGLE = 1071;
const unsigned int UM_ASSISTANT_PANE_SHOW = 1072;
const unsigned int UM_DATA_QUERY = 1074;
const unsigned int UM_DATA_STORE = 1075;
const unsigned int UM_DATA_READ_FILE = 1076;
const unsigned int UM_DATA_WRITE_FILE = 1077;
const unsigned int UM_DATA_FREE = 1078;
const unsigned int UM_DATA_RELEASE = 1080;
const unsigned int UM_DATA_DELETE_FILE = 1081;
const unsigned int UM_DATA_RELEASE_ALL = 1082;
const unsigned int UM_FORCED_END = 1083;
const unsigned int UM_TIMERS_ENABLE = 1084;
const unsigned int UM_FETCH_UPDATES = 1124;
const unsigned int UM_FIRE_TIMERS = 1125;
const unsigned int UM_ORG_COMPARE_ORDER = 1126;
const unsigned int UM_RELOGON_REQUEST = 2024;

// Code that the message loop passes to CallMsgFilter with every message.
const int kLoopFilterCode = 1124;

// Host timers of the main window.
const unsigned int kTimerMultiplexer = 1;
const unsigned int kTimerInitRetry = 2;
const unsigned int kTimerLoadPlugin = 4;
const unsigned int kTimerSaveCache = 5;
const unsigned int kTimerUserIdle = 7;

// WM_COMMAND ids.
const unsigned int kCommandFirstPlugin = 200;
const unsigned int kCommandLastPlugin = 219;
const unsigned int kCommandOrganisationPane = 220;
const unsigned int kCommandCalendarPane = 221;
const unsigned int kCommandAssistantPane = 222;
const unsigned int kCommandFontSize = 223;
const unsigned int kCommandFetchUpdates = 224;
const unsigned int kCommandButtonSize = 225;
const unsigned int kCommandFirstPluginCommand = 241;
const unsigned int kCommandLastPluginCommand = 250;
const unsigned int kCommandSplitMode = 999;
const unsigned int kCommandScrollUp = 1000;
const unsigned int kCommandScrollDown = 1001;
const unsigned int kCommandUpdateCheck = 1002;
const unsigned int kCommandUpdateCheckMenu = 1003;
const unsigned int kCommandDateFormat = 1004;
const unsigned int kCommandCalendarRightClick = 1221;
const unsigned int kCommandUpdateRightClick = 1224;
const unsigned int kCommandUpdateCheckKey = 40001;

// lParam of the launcher bar's right-click commands 1221 and 1224: the host fills in the
// command to offer and its text.
struct RightClickOffer {
    int id;
    char text[256];
};

// WM_SYSCOMMAND ids.
const unsigned int kSysFirstPlugin = 101;
const unsigned int kSysLastPlugin = 120;
const unsigned int kSysPanesLeft = 124;
const unsigned int kSysPanesRight = 125;
const unsigned int kSysLockDesktop = 127;
const unsigned int kSysUpdateCheck = 128;
const unsigned int kSysDateFormat = 129;
const unsigned int kSysPermissions = 133;
const unsigned int kSysDataCleanUp = 134;
const unsigned int kSysAdminLogon = 135;
const unsigned int kSysLoggedOnUsers = 136;
const unsigned int kSysComplaintMail = 140;

}  // namespace MainWindowMessage
