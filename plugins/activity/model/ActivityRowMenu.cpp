/*
 * Builds the popup menu's entries in display order: one of two bodies, for an activity or for the
 * empty row, then the print entries that both share.
 */
#include "plugins/activity/model/ActivityRowMenu.h"

#include "plugins/activity/model/ActivityCommand.h"

using namespace ActivityCommand;

std::vector<ActivityMenuEntry> ActivityRowMenu(bool onItem, bool mayEdit, bool completed,
                                               bool canPaste)
{
    const ActivityMenuEntry separator = {kNone, false};
    std::vector<ActivityMenuEntry> entries;
    if (onItem) {
        // What the user may not change is offered greyed: cut, copy, change, delete, completion.
        const bool refused = !mayEdit;
        entries = {{kCut, refused},    {kCopy, refused},
                   separator,          {kCreate, false},
                   {kChange, refused}, {kDelete, refused},
                   separator,          {kDeadline, false},
                   separator,          {completed ? kUncomplete : kComplete, refused}};
    } else {
        entries = {{kPaste, !canPaste}, separator, {kCreate, false}, separator, {kDeadline, false}};
    }
    // The leading separator divides the print entries from either body, so a body must not end
    // with one. The menu comes to 10 + 3 entries on an activity and 5 + 3 on the empty row.
    entries.insert(entries.end(), {separator, {kPrintSettings, false}, {kPrint, false}});
    return entries;
}
