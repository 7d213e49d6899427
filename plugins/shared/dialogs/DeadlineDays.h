#pragma once

// The twelve choices of a deadline list, as the days after the day itself they allow: today,
// one to seven days, two and three weeks, a month (30 days), and none last. The activity
// list's deadline dialog and the message dialogs' deadline and display period lists offer
// them; each stores its own code for a choice.
namespace DeadlineDays {

constexpr int kCount = 12;
constexpr int kNone = 11;  // no deadline
constexpr int kDays[kCount] = {0, 1, 2, 3, 4, 5, 6, 7, 14, 21, 30, -1};

}  // namespace DeadlineDays
