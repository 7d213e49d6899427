#pragma once

#include <windows.h>

#include "foundation/GdiOwners.h"
#include "host/orgselect/OrgWindowSender.h"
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

    HINSTANCE instance_;
    HWND host_;
    HWND window_ = nullptr;
    HostWindowSender dataSender_;
    DataServiceLink link_;
    OrgWindowSender orgSender_;
    HostWindowMessenger messenger_;
    SystemActivityClock clock_;
    SystemLabelDialogs labelDialogs_;
    DesktopLabels labels_;
    ListAppearance appearance_;
    ColumnHeader header_;
    std::unique_ptr<ActivitySession> session_;
    WindowFeedback feedback_;
    ActivityList list_;
    ActivityPrintSources printSources_;
    ActivityDialogCommands dialogs_;
    ActivityCommands commands_;
    HWND headerWindow_ = nullptr;
    GdiFont font_;
    int lineHeight_ = ListAppearance::kDefaultFontHeight;
    HICON checkIcon_ = nullptr;
    int timerKey_ = -1;
    int adminMode_ = 0;
};
