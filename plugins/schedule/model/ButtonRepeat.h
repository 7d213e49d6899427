#pragma once

#include "foundation/HoldRepeat.h"

// The press-and-hold rule of the icon push button: a click sends its command once at the
// release; a held press sends it after 1300 ms, then every 200 ms while the pointer stays
// inside (each move inside restarts the 200 ms), and the release then sends nothing more.
// The window feeds it its mouse and timer messages and carries out the actions.
// The timing is the shared HoldRepeat's; this maps it to the button's looks and capture.
class ButtonRepeat {
public:
    struct Actions {
        int timer = 0;     // > 0: (re)start the timer with that many ms; -1: stop it
        int command = 0;   // 1: send the command to the parent
        int pressed = -1;  // the look: 1 pressed, 0 raised, -1 unchanged
        int capture = 0;   // 1 take the mouse capture, -1 release it
    };

    // inert: a button of command -1, which only ever looks raised and sends nothing.
    explicit ButtonRepeat(int inert) : inert_(inert) {}

    Actions Press();
    Actions Tick(bool inside);
    // captured: the button holds the mouse capture.
    Actions Move(bool inside, bool captured);
    Actions Release(bool inside, bool captured);

private:
    int inert_;
    HoldRepeat hold_{HoldRepeat::kRestartOnEveryMove};
};
