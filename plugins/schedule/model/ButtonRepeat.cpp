/*
 * Translates the steps of the shared hold timing into timer, look, capture and command orders for
 * the window. An inert button gets no orders from it except the timer stop at a release.
 */
#include "plugins/schedule/model/ButtonRepeat.h"

ButtonRepeat::Actions ButtonRepeat::Press()
{
    Actions actions;
    if (inert_) return actions;
    actions.pressed = 1;
    actions.capture = 1;
    actions.timer = hold_.Press();
    return actions;
}

// A tick off the button leaves the timer running: the next move back restarts it anyway.
ButtonRepeat::Actions ButtonRepeat::Tick(bool inside)
{
    Actions actions;
    if (inert_) return actions;
    const int timer = hold_.Tick(inside);
    // A tick that made no step gives no orders at all, so the timer is left as it is.
    if (!hold_.Stepped()) return actions;
    actions.command = 1;
    actions.timer = timer;
    return actions;
}

ButtonRepeat::Actions ButtonRepeat::Move(bool inside, bool captured)
{
    Actions actions;
    if (inert_ || !captured) return actions;
    actions.pressed = inside ? 1 : 0;
    actions.timer = hold_.Move(inside);
    return actions;
}

ButtonRepeat::Actions ButtonRepeat::Release(bool inside, bool captured)
{
    Actions actions;
    actions.timer = -1;
    if (inert_) return actions;
    hold_.Release();
    actions.pressed = 0;
    // Without the capture the button is only raised and its timer stopped; no command goes out.
    if (!captured) return actions;
    actions.capture = -1;
    actions.command = inside && hold_.ClickActs() ? 1 : 0;
    return actions;
}
