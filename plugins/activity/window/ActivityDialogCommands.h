#pragma once

#include <windows.h>

#include "plugins/activity/model/ActivityStoreCycle.h"
#include "plugins/activity/window/ActivityDialog.h"
#include "plugins/activity/window/ActivityParts.h"

class ActivityClock;
class ActivityFeedback;
class ActivityList;
class ActivitySession;
struct ActivityPrintSources;

// The activity window's commands that open a dialog or use the clipboard or the printer:
// create and change (the edit dialog), the read-only view, the display deadline, cut, copy and
// paste, the change asked for by a desktop label, print and the print settings. Each dialog
// holds the data side and the host's timers while it is open.
class ActivityDialogCommands : public ActivityDialogs {
public:
    // None of the arguments is owned. host: the host's main window. print: what the printed
    // list is made of.
    ActivityDialogCommands(HINSTANCE instance, HWND host, ActivitySession& session,
                           ActivityList& list, ActivityFeedback& feedback,
                           const ActivityClock& clock, const ActivityPrintSources& print);

    void SetWindow(HWND window) { window_ = window; }

    void Command(int command, LPARAM lParam) override;
    void View(const ActivityItem& item) override;
    bool CanPaste() override;

private:
    void Cut();
    int Copy();
    void Create();
    void Change(const ActivityItem& row, bool labelled);
    void Paste();
    void Deadline();
    void Print();
    void PrintSettings();
    // The edit dialog over item; true after OK, with the next parties taken from it.
    bool Edit(ActivityItem* item, int mode, bool labelled, bool* toDesktop);
    // The clipboard's block when it may be pasted by the user: 1, or 0.
    int ReadPastable(ActivityItem::Values* values);
    void Store(ActivityStoreCycle::Kind kind, ActivityStoreCycle::Completion completion,
               bool toDesktop, ActivityItem* item, const ActivityItem* old);
    bool MayEdit(const ActivityItem& item);
    // After a dialog: the list anew and the focus back to the host.
    void AfterDialog();

    HINSTANCE instance_;
    HWND host_;
    HWND window_ = nullptr;
    ActivitySession& session_;
    ActivityList& list_;
    ActivityFeedback& feedback_;
    const ActivityClock& clock_;
    const ActivityPrintSources& print_;
    ActivityStoreCycle cycle_;
    ActivityDialog::Ids next_;
};
