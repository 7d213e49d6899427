/*
 * Checks how much longer the splash window must stay up, from two tick values alone.
 */
#include "host/shell/SplashWindowTiming.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Under 2000 ms the hold is 2500 minus the elapsed time, so 1999 gives 501; across the wrap 356 ms
// gives 2144.
TEST(SplashTiming, HeldToTwoAndAHalfSecondsOnlyWhenUpForLessThanTwo)
{
    const struct {
        uint32_t shownAt;
        uint32_t now;
        uint32_t hold;
    } cases[] = {
        {1000, 1000, 2500},
        {1000, 1300, 2200},
        {1000, 2999, 501},
        {1000, 3000, 0},
        {1000, 3100, 0},
        {1000, 900000, 0},
        // The tick counter wrapped between the showing and now.
        {0xFFFFFF00u, 0x00000064u, 2144},
        {0xFFFFFF00u, 0x00001000u, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hold, SplashTiming::HoldMs(c.shownAt, c.now))
            << "shown at " << c.shownAt << ", now " << c.now;
    }
}

}  // namespace
