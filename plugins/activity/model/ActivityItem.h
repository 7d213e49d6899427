#pragma once

#include "plugins/activity/model/ActivityKey.h"

#include <cstdint>
#include <string>

class ActivityClock;

// One side of an activity: the requester or the worker, with the names shown for it.
struct ActivityParty {
    static const int kNameSize = 21;  // at most 20 bytes and the NUL

    int32_t section = 0;
    char sectionName[kNameSize] = {};
    int32_t user = 0;
    char userName[kNameSize] = {};

    // Copies the names cut to 20 bytes of whole characters.
    void SetNames(const char* section, const char* user);
};

// A request or to-do item that passes from a requester to a worker, identified by its key.
// A new item is all zero, with empty names and no texts.
class ActivityItem {
public:
    enum State { kNew = 0, kChanged = 1, kDeleted = 2 };
    enum Due { kNone = 0, kDue = 1, kRunning = 2 };

    struct Values {
        int32_t state = kNew;    // from record field 9 when read
        int32_t lastUpdate = 0;  // time value; 0 given to Set means now
        int32_t updatedBy = 0;   // the user who created or last changed it
        int16_t completed = 0;   // 1 completed, 0 open
        int16_t important = 0;
        ActivityParty requester;
        ActivityParty worker;
        int32_t requesterFreeText = 0;  // 1: typed in by hand, not chosen from the organisation
        int32_t workerFreeText = 0;
        std::string title;    // at most 80 bytes
        std::string details;  // at most 600 bytes
        int32_t start = 0;    // time values of the start and end dates
        int32_t end = -1;     // -1: no end date
    };

    // All values at once; a null key leaves the key as it is.
    void Set(const ActivityKey* key, const Values& values, int64_t now);
    void SetKey(const ActivityKey& key) { key_ = key; }
    void SetState(int32_t state) { values_.state = state; }
    void SetRequester(const ActivityParty& party) { values_.requester = party; }
    void SetWorker(const ActivityParty& party) { values_.worker = party; }
    void ToggleCompleted() { values_.completed = static_cast<int16_t>(1 - values_.completed); }

    int CompareKey(const ActivityItem& other) const { return key_.Compare(other.key_); }
    // Recomputes the due state from the local calendar dates: none for a completed item, due
    // once the end date is reached, running once the start date is, else none.
    int UpdateDueState(const ActivityClock& clock);

    const ActivityKey& Key() const { return key_; }
    const Values& Data() const { return values_; }
    int DueState() const { return dueState_; }
    int32_t State() const { return values_.state; }
    bool IsDeleted() const { return values_.state == kDeleted; }
    bool IsCompleted() const { return values_.completed != 0; }
    // Whether the user is the requester or the worker.
    bool Involves(int32_t user) const
    {
        return values_.requester.user == user || values_.worker.user == user;
    }

private:
    ActivityKey key_;
    Values values_;
    int dueState_ = kNone;
};
