#pragma once

#include <cstdint>

// The choices of the display deadline dialog, in list order: the text (code page 932) and
// the deadline it sets, the days after a completed activity's last update plus one during
// which it stays listed (-1: always listed).
namespace ActivityDeadlineChoices {

struct Choice {
    const char* text;
    int32_t deadline;
};

const int kCount = 12;
// The choice a deadline that no entry has opens on: "2週間後まで".
const int kFallback = 8;

const Choice& At(int index);
// The index of the choice of that deadline, or kFallback.
int IndexOf(int32_t deadline);
// The deadline of the choice at index; current when no choice is there.
int32_t DeadlineAt(int index, int32_t current);

}  // namespace ActivityDeadlineChoices
