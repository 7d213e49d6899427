#pragma once

#include "plugins/activity/model/ActivityFeedback.h"

#include <cstdint>

class ActivityItem;
class ActivitySession;
struct LabelRecord;

// Every new, changed, deleted, completed or un-completed activity is stored through here: the
// store link's answer is checked, a failed store offers Retry and Cancel, a record changed or
// deleted elsewhere meanwhile is told, the host is asked to fetch at once, the selected users'
// changes are read, and the row the stored activity ends up on is found. The session is held
// while it runs, so that a tick inside one of its boxes cannot free the item being stored.
class ActivityStoreCycle {
public:
    enum Kind { kCreate, kChange, kDelete };
    enum Completion { kNoCompletion, kComplete, kUncomplete };
    // The final store result (0 stored, 10 or 20 changed elsewhere, negative failed), and the
    // displayed row that now shows the activity (-1 for a deletion, an activity nobody
    // selected shows, or a failure).
    struct Outcome {
        intptr_t result;
        int row;
    };

    // Neither is owned.
    ActivityStoreCycle(ActivitySession& session, ActivityFeedback& feedback)
        : session_(session), feedback_(feedback)
    {
    }

    // item: the activity as it is to be stored (a change or deletion carries its key); old:
    // the activity before a change, or null. A change that gives the activity another
    // requester or worker moves it: the old record is deleted and the new one added; when the
    // add is cancelled the old one is stored back as it was. toDesktop: the activity's desktop
    // label is kept (or made) when it is the user's, else dropped.
    Outcome StoreItem(Kind kind, Completion completion, bool toDesktop, ActivityItem* item,
                      const ActivityItem* old);

private:
    intptr_t StoreWithRetry(ActivityItem* item, ActivityFeedback::Text failure);
    intptr_t Move(ActivityItem* item, const ActivityItem& old);
    void Tell(ActivityFeedback::Text text, ActivityFeedback::Text caption, unsigned icon);
    void ReadChanges(const ActivityItem& item, Kind kind, bool toDesktop);
    void FollowLabel(const ActivityItem& item, bool toDesktop, const LabelRecord* layout);
    bool IsShown(const ActivityItem& item);

    ActivitySession& session_;
    ActivityFeedback& feedback_;
};
