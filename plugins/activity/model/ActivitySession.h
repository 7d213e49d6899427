#pragma once

#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "plugins/activity/model/ActivityCollection.h"
#include "plugins/activity/model/ActivityRights.h"
#include "plugins/activity/model/ActivitySettings.h"
#include "plugins/activity/model/ActivityStoreLink.h"

#include <cstdint>
#include <memory>

class ActivityClock;
class ActivityFeedback;
class DataServiceLink;
class HostMessageSender;
class OrgCommandSender;
class UserSettings;

// What the activity window holds of its data from its creation to its end, and the order of
// work on it: the collection, the store link, the rights rule and the settings item. The
// window (or a test, or a benchmark) gives it the ways to the host and its views.
class ActivitySession {
public:
    // None of the arguments is owned; all outlive the session. hostVersion: major in the high
    // 16 bits, minor in the low (HostVersion::Read).
    ActivitySession(DataServiceLink& data, HostMessageSender& host, OrgCommandSender& org,
                    const ActivityClock& clock, uint32_t hostVersion, int32_t user,
                    int32_t section);
    // Writes the settings item when it was read and not yet written.
    ~ActivitySession();

    ActivitySession(const ActivitySession&) = delete;
    ActivitySession& operator=(const ActivitySession&) = delete;

    // The list, the rows' order, the labels and the header's settings; any may be null.
    void SetViews(ActivityListView* list, ActivityRowOrder* order, LabelWindows* labels,
                  HeaderSettings* header);

    // The window's start: the user's level, his own activities (for his labels), the settings
    // and the saved selection, whose entries are selected and loaded when the user is placed
    // in a section and the rights rule allows them, and the rows sorted.
    void Start();
    // A host timer tick: today checked, and the changes of every selected user read (the
    // user's own too when he is not selected). 1 when anything changed. Nothing happens while
    // the session is held.
    int Tick();
    // While a dialog, a box or a store of the window runs, the ticks change nothing: a tick
    // could merge changes and free the item being worked on. Holds nest.
    void Hold() { ++held_; }
    void Unhold() { --held_; }
    bool Held() const { return held_ > 0; }

    // A pick in the organisation pane (UM_SELECTION_CHANGED): a section (add non-zero, or
    // 0 to drop its users), a user (added with add 1 only) or a favourites list (the pane's
    // whole selection taken anew). The users the rights rule refuses are left out; those
    // selected already have their changes read; the others all their activities. Then the
    // rows are sorted and the host's selection kept. feedback (or null) shows the progress.
    int SelectionChanged(uintptr_t add, int32_t id, ActivityFeedback* feedback);
    // After a re-logon (UM_RELOGON): the user's level, section, linked users and names read
    // again, and the pane's selection taken anew. 0, as the message answers.
    int Reload();
    // When the local date changed since the last check, the rows are filtered anew; 1 then.
    int CheckDate();
    // The list's entries written into the settings item, and the item written to the host.
    void SaveSettings();
    // The saved selection told to the host's organisation pane.
    void ReportSelection() { storeLink_.ShowSelection(); }

    ActivityCollection& Collection() { return collection_; }
    ActivityStoreLink& StoreLink() { return storeLink_; }
    ActivityRights& Rights() { return rights_; }
    OrgQueryProxy& Org() { return proxy_; }
    int32_t GetUser() const { return user_; }
    int32_t GetSection() const { return section_; }
    int32_t GetLines() const { return lines_; }
    void SetLines(int32_t lines) { lines_ = lines; }
    // The settings item while the window lives; null before Start and after SaveSettings.
    UserSettings* Settings() { return settings_.get(); }

private:
    void LoadSettings(std::vector<SelectedPair>* saved);
    void SelectSaved(const std::vector<SelectedPair>& saved);
    int LoadAll(int32_t user);
    void AddSection(int32_t section, ActivityFeedback* feedback);
    void DropSection(int32_t section);
    void PickUser(uintptr_t add, int32_t user, ActivityFeedback* feedback);
    void TakeHostSelection(ActivityFeedback* feedback);
    void DropPair(const SelectedPair& pair);
    std::vector<int32_t> SubtreeUsers(int32_t section);

    DataServiceLink& data_;                   // the data service: the items and the settings item
    const ActivityClock& clock_;              // today, for the day's change
    uint32_t hostVersion_;                    // part of the stored items' names
    int32_t user_;                            // the logged-on user
    int32_t section_;                         // his primary section
    OrgQueryProxy proxy_;                     // the organisation, asked through the host
    ActivityRights rights_;                   // whose activities the user may select
    ActivityCollection collection_;           // the items, the rows and the labels
    ActivityStoreLink storeLink_;             // loads and stores the items of the picked entries
    std::unique_ptr<UserSettings> settings_;  // the settings item; null until read
    HeaderSettings* header_ = nullptr;        // the column header's part of the settings
    int32_t lines_ = ActivitySettings::kDefaultLines;  // text lines per row
    int64_t today_ = 0;  // the day the last tick saw: a new day rebuilds the rows
    int held_ = 0;       // Hold's nesting: ticks change nothing while above 0
};
