/*
 * Decides, without touching a window, what the assistant does next: a state, an input and a set of
 * facts go in, a new state and an ordered list of actions come out. Apply looks one input up in
 * kRows, and Tick chains several such lookups into one outcome. Nothing is remembered between
 * calls, so the caller has to store the returned state and carry out the actions in their order.
 */
#include "plugins/assistant/AssistantStates.h"

namespace {

using namespace AssistantState;
using In = AssistantInput;
using If = AssistantGuard;
using Do = AssistantAction;

constexpr unsigned Bit(int state)
{
    // The state must lie below the width of unsigned; Apply checks for 1 to 14 before it shifts.
    return 1u << state;
}

const unsigned kEveryState = 0x7FFEu;  // 1 to 14
const unsigned kQuiet = Bit(kIdle) | Bit(kChatter);
// States that a page request takes back to idle; the chatter also closes its balloon, hidden
// and first-start states keep theirs (a page opened then must not start an animation that
// no timer drives).
const unsigned kToIdleOnPage = kEveryState & ~(Bit(kFirstStart) | Bit(kChatter) | Bit(kHidden));

// The table reads as one row a line; clang-format would take each row apart.
// clang-format off
const int kStay = AssistantStates::kKeep;

// The order of rows counts where several share a state and an input, as with kTickGate: the
// kAlways row must stand last, or the two guarded rows above it would never be reached. Places
// left out of an action list are zero, which is kNone.
const AssistantStates::Row kRows[] = {
    {Bit(kIdle), In::kStart, If::kAlways, kStay,
     {Do::kRewind, Do::kStartTimer, Do::kRealizePalette, Do::kReportShown}},
    {Bit(kHidden), In::kStart, If::kAlways, kStay, {Do::kRealizePalette, Do::kReportHidden}},

    {Bit(kHidden), In::kShow, If::kAlways, kIdle,
     {Do::kStartTimer, Do::kRealizePalette, Do::kReportShown}},

    {Bit(kIdle), In::kHide, If::kAlways, kHidden, {Do::kStopTimer}},
    {Bit(kChatter), In::kHide, If::kAlways, kHidden, {Do::kHideBalloon, Do::kStopTimer}},
    {Bit(kHidden), In::kHide, If::kAlways, kStay, {Do::kStopTimer}},

    {kQuiet, In::kTickGate, If::kNoBalloonWindow, kStay, {Do::kEndTick}},
    {kQuiet, In::kTickGate, If::kHostMinimised, kStay, {Do::kHideSignboard, Do::kEndTick}},
    {kQuiet, In::kTickGate, If::kAlways, kStay, {Do::kHideSignboard}},
    {Bit(kChatter), In::kTickBalloon, If::kCursorInBalloon, kIdle, {Do::kHideBalloon}},
    {Bit(kIdle), In::kTickPatternEnd, If::kPatternEndedChattering, kChatter, {Do::kShowBalloon}},
    {Bit(kChatter), In::kTickPatternEnd, If::kPatternEnded, kIdle, {Do::kHideBalloon}},

    {kQuiet, In::kUserActive, If::kChatterOn, kIdle,
     {Do::kHoldChatter, Do::kHideBalloon, Do::kRewind}},
    {kQuiet, In::kUserIdle, If::kChatterHeld, kStay, {Do::kResumeChatter}},

    {kToIdleOnPage, In::kOpenPage, If::kAlways, kIdle,
     {Do::kOpenPage, Do::kHideBoard, Do::kRewind}},
    {Bit(kChatter), In::kOpenPage, If::kAlways, kIdle,
     {Do::kHideBalloon, Do::kOpenPage, Do::kHideBoard, Do::kRewind}},
    {Bit(kHidden), In::kOpenPage, If::kAlways, kStay, {Do::kOpenPage, Do::kHideBoard}},
    {Bit(kFirstStart), In::kOpenPage, If::kAlways, kStay, {Do::kOpenPage}},
    {kToIdleOnPage, In::kCloseBoard, If::kAlways, kIdle,
     {Do::kActivateHost, Do::kHideBoard, Do::kRewind}},
    {Bit(kChatter), In::kCloseBoard, If::kAlways, kIdle,
     {Do::kHideBalloon, Do::kActivateHost, Do::kHideBoard, Do::kRewind}},
    {Bit(kHidden), In::kCloseBoard, If::kAlways, kStay, {Do::kActivateHost, Do::kHideBoard}},
    {Bit(kFirstStart), In::kCloseBoard, If::kAlways, kStay, {Do::kActivateHost}},

    {kEveryState, In::kClosePages, If::kAlways, kStay, {Do::kClosePages}},
    {kEveryState, In::kPaneSide, If::kAlways, kStay, {Do::kFlipSides}},
};
// clang-format on

const In kTickSteps[] = {In::kTickGate, In::kTickBalloon, In::kTickPatternEnd, In::kTickHover};

}  // namespace

void AssistantStates::Outcome::Add(AssistantAction action)
{
    // kNone only pads the rows and is skipped; an action that no longer fits in the array is
    // dropped.
    if (action != Do::kNone && count < static_cast<int>(sizeof actions / sizeof actions[0])) {
        actions[count++] = action;
    }
}

int AssistantStates::Outcome::Has(AssistantAction action) const
{
    for (int i = 0; i < count; ++i) {
        if (actions[i] == action) {
            return 1;
        }
    }
    return 0;
}

const AssistantStates::Row* AssistantStates::Rows(size_t* count)
{
    *count = sizeof kRows / sizeof kRows[0];
    return kRows;
}

int AssistantStates::Holds(AssistantGuard guard, const AssistantFacts& facts)
{
    // A cursor inside the balloon's rectangle holds the pattern end back, so a chatter text stays
    // closed or open until a later tick.
    const int patternEnded = facts.lastFrameZero && !facts.cursorInBalloon && facts.windowOnScreen;
    switch (guard) {
    case If::kAlways: return 1;
    case If::kNoBalloonWindow: return !facts.balloonHasWindow;
    case If::kHostMinimised: return facts.hostMinimised;
    case If::kCursorInBalloon: return facts.cursorInBalloon;
    case If::kPatternEndedChattering: return patternEnded && facts.speakMode == 1;
    case If::kPatternEnded: return patternEnded;
    case If::kChatterOn: return facts.speakMode == 1;
    case If::kChatterHeld: return facts.speakMode == 2;
    }
    return 0;
}

// Copies the actions of the first fitting row and works out the next state. Without a fitting row,
// or with a state outside 1 to 14, the outcome has found 0, the state it was given and no actions.
AssistantStates::Outcome AssistantStates::Apply(int state, AssistantInput input,
                                                const AssistantFacts& facts)
{
    Outcome outcome;
    outcome.state = state;
    if (state < 1 || state > 14) {
        return outcome;
    }
    for (const Row& row : kRows) {
        if ((row.states & Bit(state)) == 0 || row.input != input || !Holds(row.guard, facts)) {
            continue;
        }
        outcome.found = 1;
        for (AssistantAction action : row.actions) {
            outcome.Add(action);
        }
        // A row whose next is the current state is no change: kUserActive in idle rewinds only
        // because its row lists kRewind.
        if (row.next != kKeep && row.next != state) {
            outcome.state = row.next;
            // The rewind is added once at most: kShow in hidden (14) leads to idle (3) and gets it
            // as a fourth action after the three of its row.
            if (!outcome.Has(Do::kRewind)) {
                outcome.Add(Do::kRewind);
            }
        }
        break;
    }
    return outcome;
}

// The state moves on from step to step, but the facts stay those from before the tick. With the
// cursor in the balloon during chatter, the second step hides the balloon and goes to idle; the
// third then looks up idle, whose guard wants the cursor outside, so the balloon does not reopen
// in the same tick.
AssistantStates::Outcome AssistantStates::Tick(int state, const AssistantFacts& facts)
{
    Outcome outcome;
    outcome.state = state;
    for (In step : kTickSteps) {
        const Outcome part = Apply(outcome.state, step, facts);
        outcome.found |= part.found;
        outcome.state = part.state;
        for (int i = 0; i < part.count; ++i) {
            outcome.Add(part.actions[i]);
        }
        // What was collected so far still runs, such as hiding the signboard under a minimised
        // host; only the later steps and the repaint are left out.
        if (part.Has(Do::kEndTick)) {
            return outcome;
        }
    }
    // Last, so that a rewind from the steps above takes effect before the next frame is drawn.
    outcome.Add(Do::kRepaint);
    return outcome;
}
