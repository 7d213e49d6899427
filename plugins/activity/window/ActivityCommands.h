#pragma once

#include <windows.h>

#include "plugins/activity/model/ActivityStoreCycle.h"
#include "plugins/activity/window/ActivityList.h"
#include "plugins/activity/window/ActivityParts.h"

class ActivityClock;
class ActivitySession;

// What the activity window does on the organisation pane's picks, after a re-logon and on its
// commands: picks and reloads go to the data side; delete, complete and un-complete (from the
// menu, the keys or the check cell) are asked, refused or stored through the store cycle; the
// dialogs' commands go to the dialogs. Every store and every box holds the data side, so that
// no tick runs under them.
class ActivityCommands : public ActivityListOwner {
public:
    // None of the arguments is owned. host: the host's main window.
    ActivityCommands(HINSTANCE instance, HWND host, ActivitySession& session, ActivityList& list,
                     ActivityFeedback& feedback, ActivityDialogs& dialogs,
                     const ActivityClock& clock);

    void SetWindow(HWND window) { window_ = window; }
    void SelectionChanged(WPARAM add, LPARAM id);
    void Reload();
    void Command(int command, LPARAM lParam);

    void ListCommand(int command) override;
    void CheckClicked(int row) override;
    bool MayEdit(const ActivityItem& item) override;
    bool CanPaste() override { return dialogs_.CanPaste(); }

private:
    void Delete();
    void Complete(ActivityStoreCycle::Completion completion);
    void Store(ActivityStoreCycle::Kind kind, ActivityStoreCycle::Completion completion,
               ActivityItem* item);
    // A copy of the item to store as a change: changed now by the user.
    ActivityItem ChangedCopy(const ActivityItem& item) const;
    void View(const ActivityItem& item);

    HINSTANCE instance_;
    HWND host_;
    HWND window_ = nullptr;
    ActivitySession& session_;
    ActivityList& list_;
    ActivityFeedback& feedback_;
    ActivityDialogs& dialogs_;
    const ActivityClock& clock_;
    ActivityStoreCycle cycle_;
};
