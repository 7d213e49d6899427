#pragma once

// The main window's command and system-command ids, its timers and its loop's filter code.
// The messages it accepts from the plug-ins are in the protocol library.
#include "foundation/protocol/MainWindowMessages.h"

// The main window's own numbers beside the messages it accepts from other modules.
namespace MainWindowMessage {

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
