#pragma once

#include <cstdint>
#include <vector>

class ActivityClock;

// The rules of the activity dialog that need no window, over the two parties as the dialog
// holds them: each a user id and whether it was typed in by hand (free text) rather than
// picked from the organisation.
struct ActivityParties {
    int32_t requester = 0;
    int requesterFreeText = 0;
    int32_t worker = 0;
    int workerFreeText = 0;
};

namespace ActivityEditRules {

// Whether "paste to the desktop" may be ticked: never for a completed activity, and only when
// a party picked from the organisation (not typed in) is the user.
bool MayPasteToDesktop(int completed, const ActivityParties& parties, int32_t user);
// Whether the user may be a party of an activity with these two users: he is one of them, or
// one of them is a user he acts for (whom he serves as secretary).
bool ActsAsParty(int32_t requester, int32_t worker, int32_t user,
                 const std::vector<int32_t>& actsFor);
// The check of the dialog's OK: not both parties typed in, and ActsAsParty.
bool PassesPartyCheck(const ActivityParties& parties, int32_t user,
                      const std::vector<int32_t>& actsFor);
// The date check of the dialog's OK over stored time values, as the dialog shows them (0 as
// today): the start a day the dialog takes, the end none (-1) or such a day not before the
// start's. A negative time is no day.
bool PassesDateCheck(int64_t start, int64_t end, const ActivityClock& clock);

}  // namespace ActivityEditRules
