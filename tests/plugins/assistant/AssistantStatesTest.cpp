// The assistant's transition table: every row of this table run as one script of
// {state, input, facts -> state, actions}, and inputs without a row changing nothing.
#include "plugins/assistant/AssistantStates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace AssistantState;
using In = AssistantInput;
using Do = AssistantAction;

// Gives an action the word that the expected texts of the table use for it, so a whole outcome can
// be compared as one line. Changing a word here means changing it in those texts too.
std::string Name(Do action)
{
    switch (action) {
    case Do::kNone: return "none";
    case Do::kRewind: return "rewind";
    case Do::kStartTimer: return "start-timer";
    case Do::kStopTimer: return "stop-timer";
    case Do::kRealizePalette: return "palette";
    case Do::kReportShown: return "shown";
    case Do::kReportHidden: return "hidden";
    case Do::kShowBalloon: return "show-balloon";
    case Do::kHideBalloon: return "hide-balloon";
    case Do::kHideSignboard: return "hide-signboard";
    case Do::kHoldChatter: return "hold-chatter";
    case Do::kResumeChatter: return "resume-chatter";
    case Do::kOpenPage: return "open-page";
    case Do::kActivateHost: return "activate-host";
    case Do::kHideBoard: return "hide-board";
    case Do::kClosePages: return "close-pages";
    case Do::kFlipSides: return "flip";
    case Do::kEndTick: return "end";
    case Do::kRepaint: return "paint";
    }
    // Reached by an action with no case above. No expected text holds a "?", so a row that yields
    // such an action fails instead of passing unnoticed.
    return "?";
}

// Writes an outcome as the new state, a colon and the actions in the order they are given, so a
// changed order fails as surely as a missing action. State 4 with kHideSignboard and kRepaint
// becomes "4: hide-signboard paint".
std::string Describe(const AssistantStates::Outcome& outcome)
{
    // The state is written even when no row was found, which lets the table check that it stayed
    // as it was.
    std::string text = (outcome.found ? "" : "(no row) ") + std::to_string(outcome.state) + ":";
    // Only the first count entries are read; what the array holds after them plays no part in the
    // comparison.
    for (int i = 0; i < outcome.count; ++i) text += " " + Name(outcome.actions[i]);
    return text;
}

// Facts by name: "speak0", "speak2", "no-balloon", "minimised", "in-balloon", "off-screen",
// "ended" (the last frame index was 0).
AssistantFacts Facts(const std::string& names)
{
    // Facts not named keep the defaults of AssistantFacts, so an empty string means the defaults
    // alone. Names are looked for as substrings: a misspelt one is ignored without a failure, and
    // a new name must not be contained in another, or it would set both facts.
    AssistantFacts facts;
    if (names.find("speak0") != std::string::npos) facts.speakMode = 0;
    if (names.find("speak2") != std::string::npos) facts.speakMode = 2;
    if (names.find("no-balloon") != std::string::npos) facts.balloonHasWindow = 0;
    if (names.find("minimised") != std::string::npos) facts.hostMinimised = 1;
    if (names.find("in-balloon") != std::string::npos) facts.cursorInBalloon = 1;
    if (names.find("off-screen") != std::string::npos) facts.windowOnScreen = 0;
    if (names.find("ended") != std::string::npos) facts.lastFrameZero = 1;
    return facts;
}

// One step of the script. It carries its own starting state, so no row depends on the one before
// it and rows can be added or moved freely.
struct Row {
    int state;
    const char* input;  // an input's name, or "tick"
    const char* facts;
    // The text Describe must give, compared character for character, spaces included.
    const char* expected;
};

// Finds the input for a name in the table. Every name not listed, "side" among them, gives
// kPaneSide, so a misspelt input would be tested as a change of side. "tick" has no input here and
// must be sorted out by the caller.
In InputNamed(const std::string& name)
{
    if (name == "start") return In::kStart;
    if (name == "show") return In::kShow;
    if (name == "hide") return In::kHide;
    if (name == "active") return In::kUserActive;
    if (name == "idle") return In::kUserIdle;
    if (name == "page") return In::kOpenPage;
    if (name == "close-board") return In::kCloseBoard;
    if (name == "close-pages") return In::kClosePages;
    return In::kPaneSide;
}

TEST(AssistantStates, TheRowsOfTheTable)
{
    // For example, {kIdle, "tick", "ended"} sets lastFrameZero to 1 and runs Tick from state 3;
    // the outcome must be state 4 with four actions, the balloon shown before the rewind and the
    // repaint last. With "speak0" added, the same tick has to stay in state 3 and show no balloon.
    const Row rows[] = {
        // Start: animating, hidden; any other state fails the start.
        {kIdle, "start", "", "3: rewind start-timer palette shown"},
        {kHidden, "start", "", "14: palette hidden"},
        {kFirstStart, "start", "", "(no row) 1:"},
        {kChatter, "start", "", "(no row) 4:"},
        // The host shows and hides the pane.
        {kHidden, "show", "", "3: start-timer palette shown rewind"},
        {kIdle, "show", "", "(no row) 3:"},
        {kChatter, "show", "", "(no row) 4:"},
        {kIdle, "hide", "", "14: stop-timer rewind"},
        {kChatter, "hide", "", "14: hide-balloon stop-timer rewind"},
        {kHidden, "hide", "", "14: stop-timer"},
        // Ticks: the gate, the cursor in the balloon, the end of a pattern.
        {kIdle, "tick", "", "3: hide-signboard paint"},
        {kIdle, "tick", "no-balloon", "3: end"},
        {kChatter, "tick", "no-balloon ended", "4: end"},
        {kIdle, "tick", "minimised ended", "3: hide-signboard end"},
        {kIdle, "tick", "ended", "4: hide-signboard show-balloon rewind paint"},
        {kIdle, "tick", "ended speak0", "3: hide-signboard paint"},
        {kIdle, "tick", "ended speak2", "3: hide-signboard paint"},
        {kIdle, "tick", "ended off-screen", "3: hide-signboard paint"},
        {kIdle, "tick", "ended in-balloon", "3: hide-signboard paint"},
        {kChatter, "tick", "", "4: hide-signboard paint"},
        {kChatter, "tick", "ended", "3: hide-signboard hide-balloon rewind paint"},
        {kChatter, "tick", "ended speak0", "3: hide-signboard hide-balloon rewind paint"},
        {kChatter, "tick", "in-balloon", "3: hide-signboard hide-balloon rewind paint"},
        {kChatter, "tick", "in-balloon ended", "3: hide-signboard hide-balloon rewind paint"},
        {kChatter, "tick", "ended off-screen", "4: hide-signboard paint"},
        {kHidden, "tick", "ended", "(no row) 14: paint"},
        {kBoard, "tick", "ended", "(no row) 12: paint"},
        // The host's idle watch.
        {kIdle, "active", "", "3: hold-chatter hide-balloon rewind"},
        {kChatter, "active", "", "3: hold-chatter hide-balloon rewind"},
        {kIdle, "active", "speak2", "(no row) 3:"},
        {kIdle, "active", "speak0", "(no row) 3:"},
        {kHidden, "active", "", "(no row) 14:"},
        {kIdle, "idle", "speak2", "3: resume-chatter"},
        {kChatter, "idle", "speak2", "4: resume-chatter"},
        {kIdle, "idle", "", "(no row) 3:"},
        {kHidden, "idle", "speak2", "(no row) 14:"},
        // Pages, the board's end, the frame's close box and the pane's side.
        {kIdle, "page", "", "3: open-page hide-board rewind"},
        {kBoard, "page", "", "3: open-page hide-board rewind"},
        {kChatter, "page", "", "3: hide-balloon open-page hide-board rewind"},
        {kHidden, "page", "", "14: open-page hide-board"},
        {kFirstStart, "page", "", "1: open-page"},
        {kBoard, "close-board", "", "3: activate-host hide-board rewind"},
        {kChatter, "close-board", "", "3: hide-balloon activate-host hide-board rewind"},
        {kHidden, "close-board", "", "14: activate-host hide-board"},
        {kFirstStart, "close-board", "", "1: activate-host"},
        {kIdle, "close-pages", "", "3: close-pages"},
        {kHidden, "close-pages", "", "14: close-pages"},
        {kChatter, "side", "", "4: flip"},
        {kHidden, "side", "", "14: flip"},
        // No state outside 1 to 14.
        {0, "side", "", "(no row) 0:"},
        {15, "show", "", "(no row) 15:"},
    };
    for (const Row& row : rows) {
        const AssistantFacts facts = Facts(row.facts);
        const std::string input = row.input;
        // A tick goes through its own entry point, which can give actions even where no row is
        // found: a tick in kHidden is expected as "(no row) 14: paint". The other inputs go to
        // Apply, where no row means no actions.
        const AssistantStates::Outcome outcome =
            input == "tick" ? AssistantStates::Tick(row.state, facts)
                            : AssistantStates::Apply(row.state, InputNamed(input), facts);
        // EXPECT rather than ASSERT, so one wrong row does not hide the results of the rows after
        // it.
        EXPECT_EQ(row.expected, Describe(outcome))
            << "state " << row.state << " " << row.input << " [" << row.facts << "]";
    }
}

// Walks the program's own table instead of the copy above, so a transition added there is checked
// for its rewind even if nobody adds a row to this test.
TEST(AssistantStates, EveryChangeOfStateRewinds)
{
    size_t count = 0;
    const AssistantStates::Row* rows = AssistantStates::Rows(&count);
    for (size_t i = 0; i < count; ++i) {
        for (int state = 1; state <= 14; ++state) {
            // The states of a row are a bit mask in which bit n stands for state n: state 4 is
            // tested with 1u << 4, which is 16. Bit 0 is never looked at, since states start at 1.
            if ((rows[i].states & (1u << state)) == 0) continue;
            AssistantFacts facts;
            // Facts under which the row's guard holds.
            facts.speakMode = rows[i].guard == AssistantGuard::kChatterHeld ? 2 : 1;
            // The comparisons give 0 or 1. Only the guard named on a line moves its fact away from
            // the ordinary case, so the balloon has a window for every row but those guarded by
            // kNoBalloonWindow.
            facts.balloonHasWindow = rows[i].guard != AssistantGuard::kNoBalloonWindow;
            facts.hostMinimised = rows[i].guard == AssistantGuard::kHostMinimised;
            facts.cursorInBalloon = rows[i].guard == AssistantGuard::kCursorInBalloon;
            facts.lastFrameZero = 1;
            // Stops the test if the facts above do not satisfy the guard. Without this, Apply
            // could pass over the row and the check below would say nothing about it; a new guard
            // may therefore need its own fact set above.
            ASSERT_TRUE(AssistantStates::Holds(rows[i].guard, facts)) << "row " << i;
            // Apply is given the state, input and facts but not the row's index, so the outcome is
            // that of whichever row it picks for them.
            const AssistantStates::Outcome outcome =
                AssistantStates::Apply(state, rows[i].input, facts);
            // A transition that stays in its state need not rewind: hiding from kIdle goes from 3
            // to 14 and rewinds, while hiding when already in 14 only stops the timer.
            if (outcome.state != state) {
                EXPECT_TRUE(outcome.Has(Do::kRewind)) << "row " << i;
            }
        }
    }
}

}  // namespace
