// The month buttons' auto-repeat on a timeline of the test's own: presses, cursor moves and
// releases at given milliseconds, the button's timer fired when it falls due.
#include "plugins/calendar/model/MonthButtonRepeat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the mouse does to the button; the timer is not an event, as Steps works out when it fires.
enum Event { kDown, kUp, kLeave, kEnter };

// The entries of a script must be in order of time, since Steps waits for one before it looks at
// the next.
struct At {
    int ms;
    Event event;
};

// The times (ms) at which the month steps.
std::vector<int> Steps(const std::vector<At>& script)
{
    MonthButtonRepeat button;
    std::vector<int> steps;
    // The time at which the timer fires, or -1 while it is stopped.
    int due = -1;
    bool over = true;
    size_t next = 0;
    auto apply = [&](int actions, int now) {
        // Stopping comes first, so an answer that holds both a stop and a start leaves the timer
        // running.
        if (actions & MonthButtonRepeat::kStopTimer) due = -1;
        if (actions & MonthButtonRepeat::kStartFirstDelay)
            due = now + MonthButtonRepeat::kFirstDelayMs;
        if (actions & MonthButtonRepeat::kStartRepeat) due = now + MonthButtonRepeat::kRepeatMs;
        if (actions & MonthButtonRepeat::kStep) steps.push_back(now);
    };
    // Goes through the time one millisecond at a time. Events come before a timer due in the same
    // millisecond, so a release can still stop it.
    for (int now = 0; now <= 5000; ++now) {
        for (; next < script.size() && script[next].ms == now; ++next) {
            switch (script[next].event) {
            case kDown: apply(button.ButtonDown(), now); break;
            case kLeave:
                over = false;
                apply(button.MouseMove(false), now);
                break;
            case kEnter:
                over = true;
                apply(button.MouseMove(true), now);
                break;
            case kUp:
                apply(button.ButtonUp(), now);
                // The button's click comes with a release on the button.
                if (over && button.ClickSteps()) steps.push_back(now);
                break;
            }
        }
        // Each setting fires once: unless the answer starts the timer again, the due time falls
        // behind.
        if (due == now) apply(button.Timer(over), now);
    }
    // A plain click adds its step at the release; after a repeat ClickSteps is false, so the
    // release adds none.
    return steps;
}

TEST(MonthButtonRepeatTest, Timelines)
{
    // A held press steps first at 1300 ms and then every 200 ms. Coming back at 2500 waits only
    // the short time, so the next step is at 2700. In the third case a delay begun anew by the
    // move at 900 would give no step before the release at 1400.
    const struct {
        const char* what;
        std::vector<At> script;
        std::vector<int> steps;
    } cases[] = {
        {"a plain click steps at the release", {{0, kDown}, {120, kUp}}, {120}},
        {"a held press repeats and its release adds nothing",
         {{0, kDown}, {2000, kUp}},
         {1300, 1500, 1700, 1900}},
        {"moves on the button keep the first delay",
         {{0, kDown}, {100, kEnter}, {900, kEnter}, {1400, kUp}},
         {1300}},
        {"leaving stops the repeat, coming back restarts it",
         {{0, kDown}, {1400, kLeave}, {2500, kEnter}, {3000, kUp}},
         {1300, 2700, 2900}},
        {"a release beside the button steps nothing", {{0, kDown}, {100, kLeave}, {200, kUp}}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.steps, Steps(c.script)) << c.what;
}

// The button looks pushed only while it is held with the cursor on it. Hiding it stops the timer
// and ends the press.
TEST(MonthButtonRepeatTest, LooksFollowThePress)
{
    MonthButtonRepeat button;
    EXPECT_FALSE(button.LooksPushed());
    button.ButtonDown();
    EXPECT_TRUE(button.LooksPushed());
    button.MouseMove(false);
    EXPECT_FALSE(button.LooksPushed());
    button.MouseMove(true);
    EXPECT_TRUE(button.LooksPushed());
    EXPECT_EQ(MonthButtonRepeat::kStopTimer, button.Hidden());
    EXPECT_FALSE(button.LooksPushed());
}

}  // namespace
