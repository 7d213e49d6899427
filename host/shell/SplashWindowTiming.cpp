/*
 * Computes the splash's remaining hold: 1999 ms elapsed gives 501, 2000 gives 0.
 */
#include "host/shell/SplashWindowTiming.h"

namespace SplashTiming {

uint32_t HoldMs(uint32_t shownAtTick, uint32_t nowTick)
{
    const uint32_t elapsed = nowTick - shownAtTick;
    return elapsed < kMinimumShownMs ? kHeldUntilMs - elapsed : 0;
}

}  // namespace SplashTiming
