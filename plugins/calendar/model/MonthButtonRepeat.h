#pragma once

// The auto-repeat of the previous-month and next-month buttons: a plain click steps once, at
// the release; a press held on the button steps after kFirstDelayMs and then every
// kRepeatMs while the cursor stays on it, and the release that ends such a press adds no
// step. Each event returns what the button must do (Action bits); the button's timer and
// looks are the window's.
class MonthButtonRepeat {
public:
    static const unsigned kFirstDelayMs = 1300;
    static const unsigned kRepeatMs = 200;

    enum Action {
        kNothing = 0,
        kStartFirstDelay = 1,  // (re)start the timer with kFirstDelayMs
        kStartRepeat = 2,      // (re)start the timer with kRepeatMs
        kStopTimer = 4,
        kStep = 8,     // step one month now (a repeat step)
        kRedraw = 16,  // the look changed
    };

    int ButtonDown();
    int ButtonUp();
    // A cursor move during the press, over the button or not.
    int MouseMove(bool overButton);
    // The timer fired; overButton tells where the cursor is.
    int Timer(bool overButton);
    int Hidden();

    // The button's click, which comes at the release: it steps unless the press repeated.
    bool ClickSteps() const { return !repeated_; }
    // The look: pushed while pressed with the cursor on the button.
    bool LooksPushed() const { return pressed_ && !releasedLook_; }

private:
    bool repeated_ = false;
    bool pressed_ = false;
    bool releasedLook_ = false;
};
