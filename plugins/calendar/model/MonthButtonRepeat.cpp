#include "plugins/calendar/model/MonthButtonRepeat.h"

int MonthButtonRepeat::ButtonDown()
{
    pressed_ = true;
    repeated_ = false;
    releasedLook_ = false;
    return kStartFirstDelay | kRedraw;
}

int MonthButtonRepeat::ButtonUp()
{
    pressed_ = false;
    releasedLook_ = false;
    return kStopTimer | kRedraw;
}

int MonthButtonRepeat::MouseMove(bool overButton)
{
    if (!pressed_) return kNothing;
    if (overButton) {
        // Only a cursor that comes back restarts the repeat; moves on the button keep the
        // running delay, so the first step still waits its full delay.
        if (!releasedLook_) return kNothing;
        releasedLook_ = false;
        return kStartRepeat | kRedraw;
    }
    if (releasedLook_) return kNothing;
    releasedLook_ = true;
    return kStopTimer | kRedraw;
}

int MonthButtonRepeat::Timer(bool overButton)
{
    if (!pressed_ || !overButton) return kStopTimer;
    repeated_ = true;
    return kStartRepeat | kStep;
}

int MonthButtonRepeat::Hidden()
{
    pressed_ = false;
    return kStopTimer;
}
