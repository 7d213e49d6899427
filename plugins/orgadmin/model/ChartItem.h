#pragma once
// What a row of the organisation chart's panes and of its section chooser carries and sends as
// lParam of its WM_COMMAND: the selector's row record, whose `command` is the row's kind, whose
// `pressed` is its selected mark and whose `current` is its open mark, with what only the
// chart's rows use. Commands that read only the id and the name read it as a CommandItem.

#include "plugins/shared/orgselect/CommandItem.h"

// Row kinds (CommandItem::command): path rows 1, user-list rows 3, strip rows 5, favourites-pane
// rows 6; arrows 2 (path and strip) and 4 (user list and favourites pane).
struct ChartItem : CommandItem {
    int secretary = 0;  // 1: one of the viewer's secretaries
    int rights = 1;     // the viewer's rights over the entry (OrgLink)
};

// 1 when two chart rows draw alike: the selector's look and the viewer's rights and secretary
// mark, which colour the name.
inline int SameRowLook(const ChartItem& a, const ChartItem& b)
{
    return SameRowLook(static_cast<const CommandItem&>(a), static_cast<const CommandItem&>(b)) &&
                   a.secretary == b.secretary && a.rights == b.rights
               ? 1
               : 0;
}
