/*
 * Runs scripted presses, moves and releases through ButtonRepeat and compares the times at which
 * commands come out. Each step first plays the ticks that fall due, then passes the event on. The
 * returned actions update the simulated timer and capture, which feed later calls. Steps must be
 * in time order, since the clock is set to each step's time.
 */
#include "plugins/schedule/model/ButtonRepeat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A button under the test's own clock: the timer fires (periodically, as a window timer does)
// whenever its due time passes, and the commands are kept with the time they were sent.
class ClockedButton {
public:
    explicit ClockedButton(int inert) : repeat_(inert) {}
    enum Event { kPress, kMove, kRelease };

    void At(int time, Event event, bool inside)
    {
        // Ticks due up to and including this time still see the previous pointer position, so this
        // comes before inside_ changes.
        RunUntil(time);
        inside_ = inside;
        switch (event) {
        case kPress: Apply(repeat_.Press()); break;
        case kMove: Apply(repeat_.Move(inside, captured_)); break;
        case kRelease: Apply(repeat_.Release(inside, captured_)); break;
        }
    }
    std::vector<int> commands;

private:
    void RunUntil(int time)
    {
        while (due_ != -1 && due_ <= time) {
            now_ = due_;
            // Rearmed before Tick, so that a stop or a new period returned by Tick overrides it.
            due_ = now_ + period_;
            Apply(repeat_.Tick(inside_));
        }
        now_ = time;
    }
    void Apply(const ButtonRepeat::Actions& actions)
    {
        // Zero leaves the timer running as it was; a positive value restarts the wait from now_.
        if (actions.timer > 0) {
            period_ = actions.timer;
            due_ = now_ + period_;
        } else if (actions.timer < 0) {
            due_ = -1;
        }
        if (actions.command) commands.push_back(now_);
        if (actions.capture) captured_ = actions.capture > 0;
    }

    ButtonRepeat repeat_;
    int now_ = 0, due_ = -1, period_ = 0;
    bool inside_ = true, captured_ = false;
};

TEST(ButtonRepeat, ClicksAndHeldPressesSendTheirCommandsOnTime)
{
    struct Step {
        int time;
        ClockedButton::Event event;
        bool inside;
    };
    struct Case {
        const char* name;
        int inert;
        std::vector<Step> steps;
        std::vector<int> commands;
    };
    using B = ClockedButton;
    // In "moved inside", the move at 500 brings commands at 700 and 900; the release at 1000 adds
    // none.
    const Case cases[] = {
        {"click", 0, {{0, B::kPress, true}, {100, B::kRelease, true}}, {100}},
        {"held", 0, {{0, B::kPress, true}, {2000, B::kRelease, true}}, {1300, 1500, 1700, 1900}},
        {"moved inside",
         0,
         {{0, B::kPress, true}, {500, B::kMove, true}, {1000, B::kRelease, true}},
         {700, 900}},
        {"released outside",
         0,
         {{0, B::kPress, true}, {300, B::kMove, false}, {400, B::kRelease, false}},
         {}},
        {"out and back",
         0,
         {{0, B::kPress, true},
          {300, B::kMove, false},
          {2000, B::kMove, true},
          {2500, B::kRelease, true}},
         {2200, 2400}},
        {"inert", 1, {{0, B::kPress, true}, {2000, B::kRelease, true}}, {}},
    };
    for (const Case& c : cases) {
        ClockedButton button(c.inert);
        for (const Step& step : c.steps) button.At(step.time, step.event, step.inside);
        EXPECT_EQ(c.commands, button.commands) << c.name;
    }
}

}  // namespace
