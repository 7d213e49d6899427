#pragma once
// What a selector row button carries and sends as lParam of its WM_COMMAND.

#include <cstdint>

#include "foundation/RefString.h"

// Row commands: the WM_COMMAND wParam of each kind of button.
enum SelectorRowCommand {
    kSectionRowCommand = 1,
    kSectionArrowCommand = 2,
    kUserRowCommand = 3,
    kUserArrowCommand = 4,
};

struct CommandItem {
    int32_t id = -1;  // -1: not bound to an entry
    RefString name;
    int command = 0;
    int pressed = 0;  // 1 while drawn sunken
    int current = 0;  // 1 on the section pane's row of the shown section
};
