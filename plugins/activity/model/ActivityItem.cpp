/*
 * Stores an activity's values, with names cut to their fixed buffers, and derives its due state
 * from the clock's local days. The state is held until UpdateDueState runs again.
 */
#include "plugins/activity/model/ActivityItem.h"

#include "plugins/activity/model/ActivityClock.h"
#include "foundation/ShiftJisCut.h"

#include <cstring>

namespace {

void CopyName(char* out, const char* name)
{
    const char* text = name != nullptr ? name : "";
    // The limit of 20 leaves room for the NUL, and a double-byte character that would straddle it
    // is dropped whole, leaving 19 bytes.
    const size_t kept = ShiftJisCut::WholeLength(text, strnlen(text, ActivityParty::kNameSize),
                                                 ActivityParty::kNameSize - 1);
    std::memcpy(out, text, kept);
    std::memset(out + kept, 0, ActivityParty::kNameSize - kept);
}

}  // namespace

void ActivityParty::SetNames(const char* section, const char* user)
{
    CopyName(sectionName, section);
    CopyName(userName, user);
}

void ActivityItem::Set(const ActivityKey* key, const Values& values, int64_t now)
{
    if (key != nullptr) key_ = *key;
    values_ = values;
    if (values_.lastUpdate == 0) values_.lastUpdate = static_cast<int32_t>(now);
}

int ActivityItem::UpdateDueState(const ActivityClock& clock)
{
    const int64_t today = clock.Today();
    // The order matters: completion overrides the dates, and an end day of today or earlier wins
    // over a start that has also been reached.
    if (IsCompleted()) {
        dueState_ = kNone;
    } else if (values_.end != -1 && clock.LocalDay(values_.end) <= today) {
        dueState_ = kDue;
    } else if (clock.LocalDay(values_.start) <= today) {
        dueState_ = kRunning;
    } else {
        dueState_ = kNone;
    }
    return dueState_;
}
