#pragma once

#include <vector>

// The popup menu of the activity list: its entries by command (ActivityCommand.h, kNone for a
// separator), which depend on whether the cursor is on an activity (whether the user may
// change it, whether it is completed) or on the empty row (whether the clipboard holds an
// activity that may be pasted there).
struct ActivityMenuEntry {
    int command;
    bool greyed;
};

std::vector<ActivityMenuEntry> ActivityRowMenu(bool onItem, bool mayEdit, bool completed,
                                               bool canPaste);
