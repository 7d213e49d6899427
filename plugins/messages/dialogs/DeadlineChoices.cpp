/*
 * Converts between a position in the deadline list, the validity or display period stored for it,
 * and the calendar day a deadline falls on.
 */
#include "plugins/messages/dialogs/DeadlineChoices.h"

#include <ctime>

#include "foundation/LocalTime.h"

namespace DeadlineChoices {

namespace {

using DeadlineDays::kDays;

bool InTable(int index)
{
    return index >= 0 && index < kCount;
}

}  // namespace

unsigned StringId(int index)
{
    if (!InTable(index)) return 0;
    return index == kNone ? 32u : 33u + static_cast<unsigned>(index);
}

int32_t Validity(int index, int32_t own)
{
    if (!InTable(index)) return own;
    return index == kNone ? 0 : -(kDays[index] + 1);
}

int32_t DisplayPeriod(int index)
{
    if (!InTable(index) || index == kNone) return 0;
    return kDays[index] + 1;
}

// The search stops before kNone, so 0 and unknown periods both end there.
int DisplayPeriodIndex(int32_t period)
{
    for (int i = 0; i < kNone; ++i) {
        if (DisplayPeriod(i) == period) return i;
    }
    return kNone;
}

int NextDeleteTerm(int current, int chosen)
{
    return InTable(chosen) && chosen != kNone ? chosen : current;
}

// The writing day counts as the first: written on 30 April with validity -3, the day field becomes
// 30 + 3 - 1 = 32, which is 2 May. The 64-bit negation also holds for the lowest 32-bit value.
int32_t DeadlineTime(int32_t writeTime, int32_t validity)
{
    if (validity == 0) return -1;
    std::tm fields = {};
    if (!LocalTime::Split(writeTime, &fields)) return -1;
    const int64_t days = validity < 0 ? -static_cast<int64_t>(validity) : validity;
    // Beyond any deadline of the list; keeps the day field far from overflowing.
    fields.tm_mday += static_cast<int>(days > 3660 ? 3660 : days) - 1;
    return LocalTime::Join(fields);
}

}  // namespace DeadlineChoices
