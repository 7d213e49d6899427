#pragma once

#include <windows.h>

#include "plugins/activity/model/ActivityCollection.h"
#include "plugins/activity/model/ActivitySettings.h"

// The column header as the activity window holds it: its control, its font, the rows' order
// and its settings entries (ColumnHeader).
class ActivityHeaderPart : public ActivityRowOrder, public HeaderSettings {
public:
    // The header control over rect; null when it cannot be made.
    virtual HWND Create(HWND parent, const RECT& rect) = 0;
    // The font size 1-5 of the host; the header's font height.
    virtual int SetFontLevel(int level) = 0;
};

// The work of the activity window that its dialogs, the clipboard and printing do
// (ActivityDialogCommands), apart from the list's own commands.
class ActivityDialogs {
public:
    virtual ~ActivityDialogs() = default;
    // A command of the edit and deadline dialogs, the clipboard, printing or a desktop label
    // (WM_COMMAND's id and lParam): cut, copy, create, change, paste, the deadline, print,
    // the print settings, and the change from a label.
    virtual void Command(int command, LPARAM lParam) = 0;
    // The read-only view of an activity the user may not change.
    virtual void View(const ActivityItem& item) = 0;
    // Whether the clipboard holds an activity that may be pasted on the empty row.
    virtual bool CanPaste() = 0;
};
