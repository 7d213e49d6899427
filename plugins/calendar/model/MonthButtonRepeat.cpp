#include "plugins/calendar/model/MonthButtonRepeat.h"

namespace {

int TimerAction(int timer)
{
    if (timer < 0) return MonthButtonRepeat::kStopTimer;
    if (timer == HoldRepeat::kFirstDelay) return MonthButtonRepeat::kStartFirstDelay;
    return timer > 0 ? MonthButtonRepeat::kStartRepeat : MonthButtonRepeat::kNothing;
}

}  // namespace

int MonthButtonRepeat::ButtonDown()
{
    return TimerAction(hold_.Press()) | kRedraw;
}

int MonthButtonRepeat::ButtonUp()
{
    return TimerAction(hold_.Release()) | kRedraw;
}

int MonthButtonRepeat::MouseMove(bool overButton)
{
    const int timer = TimerAction(hold_.Move(overButton));
    return hold_.LookChanged() ? timer | kRedraw : timer;
}

int MonthButtonRepeat::Timer(bool overButton)
{
    const int timer = TimerAction(hold_.Tick(overButton));
    return hold_.Stepped() ? timer | kStep : timer;
}

int MonthButtonRepeat::Hidden()
{
    return TimerAction(hold_.Release());
}
