#pragma once

#include <cstdint>

// How long the splash window is held when the main window closes it: a splash that has been
// up for less than 2000 ms stays until 2500 ms have passed, so that it is seen at all.
namespace SplashTiming {

const uint32_t kMinimumShownMs = 2000;
const uint32_t kHeldUntilMs = 2500;

// Milliseconds still to wait, from the tick counts at the showing and now. The counter wraps
// after 49.7 days; the unsigned difference stays right across the wrap.
uint32_t HoldMs(uint32_t shownAtTick, uint32_t nowTick);

}  // namespace SplashTiming
