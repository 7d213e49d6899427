/*
 * Holds the fixed table behind the deadline list and maps between list index and stored deadline
 * in both directions.
 */
#include "plugins/activity/model/ActivityDeadlineChoices.h"

#include "plugins/shared/dialogs/DeadlineDays.h"

namespace ActivityDeadlineChoices {

namespace {

static_assert(kCount == DeadlineDays::kCount, "the deadline list has the shared choices");

// An activity's deadline counts the day itself: the days after it plus one, -1 for none.
constexpr int32_t DeadlineOf(int index)
{
    return index == DeadlineDays::kNone ? -1 : DeadlineDays::kDays[index] + 1;
}

// Row i must pass i to DeadlineOf, since the same index picks the text here and the day count in
// the shared table.
const Choice kChoices[kCount] = {
    {"今日中", DeadlineOf(0)},
    {"明日まで", DeadlineOf(1)},
    {"明後日まで", DeadlineOf(2)},
    {"3日後まで", DeadlineOf(3)},
    {"4日後まで", DeadlineOf(4)},
    {"5日後まで", DeadlineOf(5)},
    {"6日後まで", DeadlineOf(6)},
    {"1週間後まで", DeadlineOf(7)},
    {"2週間後まで", DeadlineOf(8)},
    {"3週間後まで", DeadlineOf(9)},
    {"1ヶ月(30日)後まで", DeadlineOf(10)},
    {"なし", DeadlineOf(11)},
};

}  // namespace

const Choice& At(int index)
{
    // A bad index gives the fallback entry here, whereas DeadlineAt keeps the caller's current
    // value.
    return kChoices[index >= 0 && index < kCount ? index : kFallback];
}

int IndexOf(int32_t deadline)
{
    for (int i = 0; i < kCount; ++i) {
        if (kChoices[i].deadline == deadline) return i;
    }
    return kFallback;
}

int32_t DeadlineAt(int index, int32_t current)
{
    return index >= 0 && index < kCount ? kChoices[index].deadline : current;
}

}  // namespace ActivityDeadlineChoices
