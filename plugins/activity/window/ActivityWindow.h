#pragma once

#include <windows.h>

#include "foundation/GdiOwners.h"
#include "plugins/shared/orgselect/OrgWindowSender.h"
#include "plugins/activity/model/ActivityClock.h"
#include "plugins/activity/model/ActivitySession.h"
#include "plugins/activity/model/ListAppearance.h"
#include "plugins/activity/window/ActivityCommands.h"
#include "plugins/activity/window/ActivityDialogCommands.h"
#include "plugins/activity/window/ActivityList.h"
#include "plugins/activity/window/ActivityParts.h"
#include "plugins/activity/window/ActivityPrintJob.h"
#include "plugins/activity/window/DesktopLabels.h"
#include "plugins/activity/window/LabelDialogs.h"
#include "plugins/activity/window/ColumnHeader.h"
#include "plugins/activity/window/WindowFeedback.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/datalink/HostWindowMessenger.h"
#include "plugins/shared/datalink/HostWindowSender.h"

#include <memory>

// The activity plug-in's one window, "Mirrel_WINDOW", filling the host's plug-in pane: the
// list of the activities of the organisation entries that the user selected, with its column
// header at the top and its scroll bar at the right. It has a plain window procedure and is
// found through one process-wide pointer, so there is at most one at a time.
class ActivityWindow {
public:
    static const int kHeaderHeight = 24;
    static const int kScrollBarWidth = 16;

    // The current window object, or null.
    static ActivityWindow* Current();

    // Becomes the current object. Nothing is made yet.
    ActivityWindow(HINSTANCE instance, HWND host, int user, int section);
    // Saves the settings, destroys the window if it is still there, and is no longer current.
    ~ActivityWindow();

    ActivityWindow(const ActivityWindow&) = delete;
    ActivityWindow& operator=(const ActivityWindow&) = delete;

    // Registers the class (or takes the one this module registered before) and creates the
    // hidden window over the host's client area, which loads the data on WM_CREATE. 1, or 0
    // when the class or the window could not be made.
    int Create();
    // Registers with the host's timer; the key.
    void RegisterTimer();
    // Removes the timer registration.
    void UnregisterTimer();
    HWND GetHwnd() const { return window_; }
    ActivitySession& Session() { return *session_; }
    const ActivityList& List() const { return list_; }

    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT OnCreate(HWND hwnd);
    void OnPaint();
    void OnActivate(bool active);
    void OnTimer();
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    void OnFontSize(WPARAM wParam, LPARAM lParam);
    void MakeFont();

    HINSTANCE instance_;               // Mirrel.DLL: its texts, icons and dialogs
    HWND host_;                        // the host's main window: the data, organisation and timers
    HWND window_ = nullptr;            // this window; null until WM_CREATE
    HostWindowSender dataSender_;      // the data messages to the host
    DataServiceLink link_;             // the data service reached through them
    OrgWindowSender orgSender_;        // the organisation commands to the host
    HostWindowMessenger messenger_;    // the models' other messages to the host
    SystemActivityClock clock_;        // the local time of the list and its dialogs
    SystemLabelDialogs labelDialogs_;  // the colour and font dialogs of the desktop labels
    DesktopLabels labels_;             // the labels put on the desktop
    ListAppearance appearance_;        // the host's date format and font size
    ColumnHeader header_;              // the column header above the list
    // The shown users' activities, their loading and storing; made before the parts that
    // show them.
    std::unique_ptr<ActivitySession> session_;
    WindowFeedback feedback_;            // boxes, hourglass and progress of the data work
    ActivityList list_;                  // the list itself, below the header
    ActivityPrintSources printSources_;  // what the printed list is made of
    ActivityDialogCommands dialogs_;     // the commands that open dialogs
    ActivityCommands commands_;          // the menu's and keys' commands
    HWND headerWindow_ = nullptr;        // header_'s window
    GdiFont font_;                       // the list font at the host's size
    int lineHeight_ = ListAppearance::kDefaultFontHeight;  // font_'s line height
    HICON checkIcon_ = nullptr;  // the mark of a completed activity; shared, not destroyed
    int timerKey_ = -1;          // the key of the host timer that ticks the window; -1 none
    int adminMode_ = 0;          // 1 in administrator mode: a label's edit does nothing
};
