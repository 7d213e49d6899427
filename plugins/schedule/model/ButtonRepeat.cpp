#include "plugins/schedule/model/ButtonRepeat.h"

ButtonRepeat::Actions ButtonRepeat::Press()
{
    Actions actions;
    if (inert_) return actions;
    repeated_ = 0;
    actions.pressed = 1;
    actions.capture = 1;
    actions.timer = kFirstDelay;
    return actions;
}

ButtonRepeat::Actions ButtonRepeat::Tick(bool inside)
{
    Actions actions;
    if (inert_ || !inside) return actions;
    repeated_ = 1;
    actions.command = 1;
    actions.timer = kRepeatDelay;
    return actions;
}

ButtonRepeat::Actions ButtonRepeat::Move(bool inside, bool captured)
{
    Actions actions;
    if (inert_ || !captured) return actions;
    actions.pressed = inside ? 1 : 0;
    actions.timer = inside ? kRepeatDelay : -1;
    return actions;
}

ButtonRepeat::Actions ButtonRepeat::Release(bool inside, bool captured)
{
    Actions actions;
    actions.timer = -1;
    if (inert_) return actions;
    actions.pressed = 0;
    if (!captured) return actions;
    actions.capture = -1;
    actions.command = inside && !repeated_ ? 1 : 0;
    return actions;
}
