#pragma once
// The twelve choices of the deadline list of the message dialogs and of the display period
// list: "今日中" to "１ヶ月(３０日)後まで", then "なし". A message's validity is -(days + 1),
// 0 for no deadline; the display period is days + 1, 0 for "なし".

#include "plugins/shared/dialogs/DeadlineDays.h"

#include <cstdint>

namespace DeadlineChoices {

const int kCount = DeadlineDays::kCount;
const int kNone = DeadlineDays::kNone;  // "なし"
const int kOwnDeadline = 12;            // the changed message's own deadline, kept as it was

// The string of the choice, or 0 outside 0..11.
unsigned StringId(int index);
// The validity stored for the choice; the record's own for any other index.
int32_t Validity(int index, int32_t own);
// The display period of the choice, and the choice of a period (11 for one not in the table).
int32_t DisplayPeriod(int index);
int DisplayPeriodIndex(int32_t period);
// The preset of the next new message after a dialog that chose index: "なし" and indexes
// outside the table keep the current one.
int NextDeleteTerm(int current, int chosen);
// The last day of a deadline: the write time plus |validity| - 1 local calendar days,
// normalised; -1 when the validity is none or the time cannot be taken apart.
int32_t DeadlineTime(int32_t writeTime, int32_t validity);

}  // namespace DeadlineChoices
