#include "plugins/activity/model/ActivityEditRules.h"

#include <algorithm>

namespace ActivityEditRules {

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
    if (parties.requesterFreeText && parties.workerFreeText) return false;
    return ActsAsParty(parties.requester, parties.worker, user, actsFor);
}

}  // namespace ActivityEditRules
