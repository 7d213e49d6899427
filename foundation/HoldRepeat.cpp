/*
 * Turns a press's moves, timer ticks and end into orders for the button's timer, keeping the flags
 * that tell whether the release still clicks.
 */
#include "foundation/HoldRepeat.h"

int HoldRepeat::Press()
{
    pressed_ = true;
    repeated_ = false;
    outside_ = false;
    return kFirstDelay;
}

int HoldRepeat::Move(bool inside)
{
    lookChanged_ = false;
    if (!pressed_) return 0;
    const bool wasOutside = outside_;
    outside_ = !inside;
    lookChanged_ = wasOutside != outside_;
    if (!inside) return lookChanged_ || policy_ == kRestartOnEveryMove ? -1 : 0;
    return wasOutside || policy_ == kRestartOnEveryMove ? kRepeatDelay : 0;
}

int HoldRepeat::Tick(bool inside)
{
    stepped_ = pressed_ && inside;
    if (!stepped_) return -1;
    repeated_ = true;
    return kRepeatDelay;
}

int HoldRepeat::Release()
{
    // repeated_ stays as it is, so ClickActs still answers after Release.
    pressed_ = false;
    outside_ = false;
    return -1;
}
