#pragma once
// What the assistant window accepts from the assistant's own windows. These messages never
// leave the library: the host gives the same numbers other meanings.

namespace AssistantCommand {

// Sent (or posted where noted) to the assistant window: wParam a code below, lParam its
// argument.
constexpr unsigned int UM_ASSISTANT_COMMAND = 1024;
constexpr int AC_BALLOON_CLOSED = 1;    // balloon: 1 first-start talk ended, 2 introduction
constexpr int AC_HELP_LEVEL = 2;        // balloon: the level answered (1 or 2)
constexpr int AC_OPEN_BOARD = 3;        // signboard clicked
constexpr int AC_OPEN_PAGE = 4;         // posted: a page name (PageNameHandover), 0 to close
constexpr int AC_CHARACTER = 5;         // character choice: 0 to 2, -1 closed without one
constexpr int AC_MENU_ITEM = 6;         // picture menu: item 0 to 5
constexpr int AC_MENU_CLOSED = 7;       // picture menu closed by a click elsewhere
constexpr int AC_FIRST_START_DONE = 8;  // posted by the first-start window: level 1 or 2

// Posted by the help page frame: wParam a code below, lParam 0.
constexpr unsigned int UM_ASSISTANT_POPUP = 1025;
constexpr int AP_OPEN_BOARD = 3;   // its button "相談に戻る"
constexpr int AP_CLOSE_PAGES = 4;  // its close box

// Posted by the assistant window to itself: run the version window once the message that asked
// for it has returned.
constexpr unsigned int UM_ASSISTANT_RUN_VERSION = 1026;

}  // namespace AssistantCommand
