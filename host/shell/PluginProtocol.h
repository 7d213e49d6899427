#pragma once

#include <windows.h>

// What the host sends to plug-in windows and to the three fixed libraries, and the entry
// points it binds by name. Numbers that the main window receives with another meaning are
// in MainWindowMessages.h.
namespace PluginMessage {

// To every plug-in window.
const UINT UM_REFRESH_NOW = 1028;
const UINT UM_DATE_FORMAT = 1029;     // wParam era base (1988 or 0), lParam date pattern
const UINT UM_FONT_SIZE = 1030;       // wParam 2, lParam size 1 to 5
const UINT UM_SELECTION_CHANGED = 1046;
const UINT UM_ACTIVATED = 1048;
const UINT UM_ADMIN_MODE = 1050;
const UINT UM_RELOGON = 1051;
const UINT UM_ORG_LINKS_CHANGED = 1055;
const UINT UM_HOST_CLOSING = 1065;
const UINT UM_COMPLAINT_MAIL = 1085;

// To the organisation library's window.
const UINT UM_SELECT_ENTRIES = 1044;
const UINT UM_COPY_SELECTION = 1045;
const UINT UM_GET_SELECTION_COUNT = 1049;

// To the calendar's window.
const UINT UM_CALENDAR_DAY_COLOURS = 1033;
const UINT UM_CALENDAR_ATTACH = 1072;

// To the assistant's window.
const UINT UM_ASSISTANT_SHOW = 1064;
const UINT UM_ACTIVE_PLUGIN = 1066;
const UINT UM_PANE_SIDE = 1067;
const UINT UM_ASSISTANT_HELP = 1068;
const UINT UM_ASSISTANT_HIDE = 1069;
const UINT UM_USER_ACTIVE = 1073;

}  // namespace PluginMessage

// Entry points, looked up with GetProcAddress under these names.
namespace PluginEntry {

const char* const kInitChildWindow = "InitChildWindow";
const char* const kInitChildWindow3 = "InitChildWindow3";
const char* const kInitChildWindow2 = "InitChildWindow2";
const char* const kStartAssistant = "StartAssistant";
const char* const kFinishChildWindow = "FinishChildWindow";

// InitChildWindow's first argument: the user's name, then the section name.
const size_t kBlockUserNameSize = 20;
const size_t kBlockSectionNameSize = 40;
const size_t kBlockSize = kBlockUserNameSize + kBlockSectionNameSize;

// The display-name buffer handed to the Init calls.
const size_t kDisplayNameBufferSize = 256;
// StartAssistant's name: a file base name of at most 32 characters.
const size_t kAssistantNameSize = 33;

typedef HWND(__cdecl* InitChildWindowProc)(char* block, HWND host, char* displayName);
typedef HWND(__cdecl* InitChildWindow3Proc)(HWND host, int userId, int sectionId,
                                            char* displayName);
typedef HWND(__cdecl* InitChildWindow2Proc)(HWND host, int userId, int sectionId);
typedef HWND(__cdecl* StartAssistantProc)(HWND host, char* name, int paneSide, int startMode,
                                          int userId, HWND splash);
typedef void(__cdecl* FinishChildWindowProc)(HWND handle);

}  // namespace PluginEntry
