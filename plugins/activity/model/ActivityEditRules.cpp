/*
 * Decides without a window what the activity dialog accepts. The party checks compare user ids and
 * the free-text flags. The date check first passes stored times through the dialog's own text
 * form, so it judges the days the user would see.
 */
#include "plugins/activity/model/ActivityEditRules.h"

#include "plugins/activity/model/ActivityDate.h"

#include <algorithm>

namespace ActivityEditRules {

namespace {

// The day the dialog shows for a time value and takes back on OK; kNone when it takes none.
int64_t ShownDay(int64_t time, const ActivityClock& clock)
{
    // Tested before Format, which would turn a negative time into date text; 0 goes on and becomes
    // today.
    if (time < 0) return ActivityDate::kNone;
    return ActivityDate::Parse(ActivityDate::Format(time, clock), clock);
}

}  // namespace

bool MayPasteToDesktop(int completed, const ActivityParties& parties, int32_t user)
{
    if (completed) return false;
    return (!parties.requesterFreeText && parties.requester == user) ||
           (!parties.workerFreeText && parties.worker == user);
}

bool ActsAsParty(int32_t requester, int32_t worker, int32_t user,
                 const std::vector<int32_t>& actsFor)
{
    const auto counts = [&](int32_t party) {
        return party == user || std::find(actsFor.begin(), actsFor.end(), party) != actsFor.end();
    };
    return counts(requester) || counts(worker);
}

bool PassesPartyCheck(const ActivityParties& parties, int32_t user,
                      const std::vector<int32_t>& actsFor)
{
    // One free-text party is allowed, as the other can still tie the activity to the user.
    if (parties.requesterFreeText && parties.workerFreeText) return false;
    return ActsAsParty(parties.requester, parties.worker, user, actsFor);
}

bool PassesDateCheck(int64_t start, int64_t end, const ActivityClock& clock)
{
    const int64_t startDay = ShownDay(start, clock);
    if (startDay == ActivityDate::kNone) return false;
    if (end == ActivityDate::kNone) return true;
    const int64_t endDay = ShownDay(end, clock);
    // Both sides are midnights, so the time of day drops out: a start at 15:00 and an end at 09:00
    // on the same day pass.
    return endDay != ActivityDate::kNone && endDay >= startDay;
}

}  // namespace ActivityEditRules
