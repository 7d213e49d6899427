#pragma once

// The press-and-hold repeat of a push button, as times: a click acts once, at the release; a
// held press acts after kFirstDelay ms, then every kRepeatDelay ms while the pointer stays
// on the button, and the release that ends such a press acts no more. A move of the pointer
// off the button stops the timer and a move back restarts it with kRepeatDelay. The buttons
// differ in a move on the button that was on it already: the policy says whether it restarts
// the repeat delay too or keeps the delay that runs.
// Each call returns what to do with the button's timer: > 0 (re)start it with that many ms,
// -1 stop it, 0 leave it.
class HoldRepeat {
public:
    static const int kFirstDelay = 1300;
    static const int kRepeatDelay = 200;

    enum MovePolicy { kRestartOnEveryMove, kKeepRunningDelay };

    explicit HoldRepeat(MovePolicy policy) : policy_(policy) {}

    int Press();
    // The pointer moved during the press, onto the button or off it.
    int Move(bool inside);
    // The timer fired with the pointer inside or not; Stepped() tells whether it acted.
    int Tick(bool inside);
    // The press ended (a release, or the button went away).
    int Release();

    bool Stepped() const { return stepped_; }
    // The release's click acts only when no repeat acted during the press.
    bool ClickActs() const { return !repeated_; }
    bool Pressed() const { return pressed_; }
    // Pressed with the pointer on the button: the pushed look.
    bool LooksPushed() const { return pressed_ && !outside_; }
    // Whether the last Move changed LooksPushed.
    bool LookChanged() const { return lookChanged_; }

private:
    MovePolicy policy_;
    bool pressed_ = false;
    bool repeated_ = false;
    bool outside_ = false;
    bool stepped_ = false;
    bool lookChanged_ = false;
};
