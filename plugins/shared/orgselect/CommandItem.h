#pragma once
// What a selector row button carries and sends as lParam of its WM_COMMAND.

#include <cstdint>
#include <cstring>

#include "foundation/RefString.h"

// Row commands: the WM_COMMAND wParam of each kind of button.
enum SelectorRowCommand {
    kSectionRowCommand = 1,
    kSectionArrowCommand = 2,
    kUserRowCommand = 3,
    kUserArrowCommand = 4,
    // The recipient selector's favourites panes: the path ("いつもの" and an open list) and
    // the three lists or an open list's members.
    kFavouritesPathRowCommand = 5,
    kFavouritesRowCommand = 6,
};

struct CommandItem {
    int32_t id = -1;  // -1: not bound to an entry
    RefString name;
    int command = 0;
    int pressed = 0;  // 1 while drawn sunken; in the recipient selector the row's selected mark
    int current = 0;  // 1 on the path pane's last row, the shown section
};

// 1 when two rows draw alike: the same entry, name, kind and marks.
inline int SameRowLook(const CommandItem& a, const CommandItem& b)
{
    return a.id == b.id && a.command == b.command && a.pressed == b.pressed &&
                   a.current == b.current && a.name.GetLength() == b.name.GetLength() &&
                   std::memcmp(static_cast<const char*>(a.name), static_cast<const char*>(b.name),
                               static_cast<size_t>(a.name.GetLength())) == 0
               ? 1
               : 0;
}
