#include "plugins/activity/model/ActivityDeadlineChoices.h"

namespace ActivityDeadlineChoices {

namespace {

const Choice kChoices[kCount] = {
    {"今日中", 1},       {"明日まで", 2},     {"明後日まで", 3},         {"3日後まで", 4},
    {"4日後まで", 5},    {"5日後まで", 6},    {"6日後まで", 7},          {"1週間後まで", 8},
    {"2週間後まで", 15}, {"3週間後まで", 22}, {"1ヶ月(30日)後まで", 31}, {"なし", -1},
};

}  // namespace

const Choice& At(int index)
{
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
