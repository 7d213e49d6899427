/*
 * Decides what the assistant does next from one table, whose rows join a set of states, an input,
 * a guard, a next state and a list of actions. Apply takes the first row that fits and returns the
 * new state with its actions in order; Tick runs Apply in steps for one timer tick and joins the
 * results. Nothing is remembered between calls and no action is carried out here. Work whose
 * result matters takes two inputs: one row asks for a level switch, and a second input brings the
 * result that chooses the next row.
 */
#include "plugins/assistant/model/AssistantStates.h"

namespace {

using namespace AssistantState;
using In = AssistantInput;
using If = AssistantGuard;
using Do = AssistantAction;

// Gives a state number its own bit, so that a row can name several states in one mask. Apply and
// Tick test the range before they call this with a state they were given.
constexpr unsigned Bit(int state)
{
    return 1u << state;
}

// This is 2^15 - 2, so bit 0 stays clear. A state added after 14 needs its bit here and a higher
// bound in the range tests of Apply and Tick, or no row would apply to it.
const unsigned kEveryState = 0x7FFEu;  // 1 to 14
const unsigned kQuiet = Bit(kIdle) | Bit(kChatter);
// Every state after the first start.
const unsigned kAfterFirstStart = kEveryState & ~Bit(kFirstStart);
// States that a page request takes back to idle. The chatter also closes its balloon; the
// other states keep what they have open (the request was posted before the user moved on),
// and the hidden and first-start states must not start an animation that no timer drives.
const unsigned kToIdleOnPage = Bit(kIdle) | Bit(kToBeginner) | Bit(kToExpert) | Bit(kBoard);
// Taken as the rest of kEveryState, so each state has exactly one kOpenPage row and one
// kCloseBoard row: through this set, kToIdleOnPage, the chatter or the first start.
const unsigned kKeepOnPage = kEveryState & ~(kToIdleOnPage | Bit(kChatter) | Bit(kFirstStart));
// Where a right click opens the picture menu, and where the board opens.
const unsigned kMenuStates = Bit(kIdle) | Bit(kSignboard) | Bit(kMenu);
// The balloon talks that a balloon's end closes.
const unsigned kTalking = Bit(kChatter) | Bit(kIntroduction) | Bit(kLevelQuestion);
// States in which the help frame's "相談に戻る" needs nothing closed first.
const unsigned kNothingOpen = Bit(kIdle) | Bit(kToBeginner) | Bit(kToExpert);

// The table reads as one row a line; clang-format would take each row apart.
// clang-format off
const int kStay = AssistantStates::kKeep;

// The first row that fits wins, so for one state and input the narrow guards stand above kAlways,
// which would hide them if it came first. In the level question with help level 1, an argument of
// 1 only closes the balloon, 2 asks for the switch, and 0 falls through to the kAlways row. A row
// that keeps its state gets no added rewind, so it lists kRewind itself where one is wanted, as
// kStart in idle does. A state and input without a row change nothing.
const AssistantStates::Row kRows[] = {
    {Bit(kIdle), In::kStart, If::kAlways, kStay,
     {Do::kRewind, Do::kStartTimer, Do::kRealizePalette, Do::kReportShown}},
    {Bit(kHidden), In::kStart, If::kAlways, kStay, {Do::kRealizePalette, Do::kReportHidden}},

    {Bit(kHidden), In::kShow, If::kAlways, kIdle,
     {Do::kStartTimer, Do::kRealizePalette, Do::kReportShown}},

    // Hiding closes what the state has open; the first start goes on until its choice.
    {Bit(kIdle) | Bit(kToBeginner) | Bit(kToExpert) | Bit(kHidden), In::kHide, If::kAlways,
     kHidden, {Do::kStopTimer}},
    {Bit(kChatter), In::kHide, If::kAlways, kHidden, {Do::kHideBalloon, Do::kStopTimer}},
    {Bit(kIntroduction) | Bit(kLevelQuestion), In::kHide, If::kAlways, kHidden,
     {Do::kResetTalk, Do::kHideBalloon, Do::kStopTimer}},
    {Bit(kVersion), In::kHide, If::kAlways, kHidden, {Do::kCloseVersion, Do::kStopTimer}},
    {Bit(kCharacterChoice), In::kHide, If::kAlways, kHidden, {Do::kHideChoice, Do::kStopTimer}},
    {Bit(kSignboard), In::kHide, If::kAlways, kHidden, {Do::kHideSignboard, Do::kStopTimer}},
    {Bit(kBoard), In::kHide, If::kAlways, kHidden, {Do::kHideBoard, Do::kStopTimer}},
    {Bit(kMenu), In::kHide, If::kAlways, kHidden, {Do::kHideMenu, Do::kStopTimer}},

    // Ticks. Idle and chatter: the gate, the cursor in the balloon, the end of a pattern, the
    // cursor on the character; the other states one step each.
    {kQuiet, In::kTickGate, If::kNoBalloonWindow, kStay, {Do::kEndTick}},
    {kQuiet, In::kTickGate, If::kHostMinimised, kStay, {Do::kHideSignboard, Do::kEndTick}},
    {kQuiet, In::kTickGate, If::kAlways, kStay, {Do::kHideSignboard}},
    {Bit(kChatter), In::kTickBalloon, If::kCursorInBalloon, kIdle, {Do::kHideBalloon}},
    {Bit(kIdle), In::kTickPatternEnd, If::kPatternEndedChattering, kChatter, {Do::kShowBalloon}},
    {Bit(kChatter), In::kTickPatternEnd, If::kPatternEnded, kIdle, {Do::kHideBalloon}},
    {kQuiet, In::kTickHover, If::kHover, kSignboard, {Do::kHideBalloon, Do::kShowSignboard}},
    {Bit(kToBeginner) | Bit(kToExpert), In::kTickGate, If::kFrameZero, kIdle, {}},
    {Bit(kSignboard), In::kTickGate, If::kOffSignboard, kIdle, {Do::kHideSignboard}},
    {Bit(kMenu), In::kTickGate, If::kMenuShownCursorOut, kIdle, {Do::kHideMenu}},
    {Bit(kMenu), In::kTickGate, If::kMenuHiddenCursorOut, kIdle, {}},

    // The mouse on the character.
    {Bit(kMenu), In::kLeftDown, If::kBoardUnavailable, kIdle, {Do::kHideMenu}},
    {Bit(kMenu), In::kLeftDown, If::kAlways, kSignboard, {Do::kHideMenu, Do::kShowSignboard}},
    {Bit(kSignboard), In::kLeftDown, If::kBoardAvailable, kBoard,
     {Do::kHideSignboard, Do::kShowBoard}},
    {kEveryState, In::kRightDown, If::kMenuVisible, kStay, {Do::kHideMenu}},
    {kMenuStates, In::kRightUp, If::kMenuVisible, kSignboard,
     {Do::kHideMenu, Do::kShowSignboard}},
    {kMenuStates, In::kRightUp, If::kCursorInWindow, kMenu, {Do::kHideSignboard, Do::kOpenMenu}},

    // The board opens from idle, the signboard and the menu.
    {Bit(kIdle), In::kOpenBoard, If::kBoardAvailable, kBoard, {Do::kShowBoard}},
    {Bit(kSignboard), In::kOpenBoard, If::kBoardAvailable, kBoard,
     {Do::kHideSignboard, Do::kShowBoard}},
    {Bit(kMenu), In::kOpenBoard, If::kBoardAvailable, kBoard, {Do::kHideMenu, Do::kShowBoard}},

    // The balloon's talks.
    {kTalking, In::kBalloonClosed, If::kArgumentTwo, kIdle, {Do::kHideBalloon}},
    {Bit(kLevelQuestion), In::kHelpLevel, If::kLevelSame, kIdle, {Do::kHideBalloon}},
    {Bit(kLevelQuestion), In::kHelpLevel, If::kLevelOther, kStay,
     {Do::kHideBalloon, Do::kSwitchLevel}},
    {Bit(kLevelQuestion), In::kHelpLevel, If::kAlways, kIdle, {Do::kHideBalloon}},
    {Bit(kLevelQuestion), In::kLevelSwitched, If::kSwitchedBeginner, kToBeginner,
     {Do::kBoardAvailable, Do::kTakeLevel}},
    {Bit(kLevelQuestion), In::kLevelSwitched, If::kSwitchedExpert, kToExpert,
     {Do::kBoardAvailable, Do::kTakeLevel}},
    {Bit(kLevelQuestion), In::kLevelSwitched, If::kSwitchedOther, kIdle,
     {Do::kBoardAvailable, Do::kNoticeOtherLevel, Do::kBalloonOtherLevel}},
    {Bit(kLevelQuestion), In::kLevelSwitched, If::kSwitchedNone, kIdle,
     {Do::kBoardUnavailable, Do::kNoticeNoBoard, Do::kTakeLevel, Do::kHideSignboard}},

    // The character choice.
    {Bit(kCharacterChoice), In::kCharacter, If::kCharacterOther, kStay, {Do::kStageCharacter}},
    {Bit(kCharacterChoice), In::kCharacter, If::kAlways, kIdle,
     {Do::kEraseRepaint, Do::kHideChoice}},
    {Bit(kCharacterChoice), In::kCharacterStaged, If::kStaged, kIdle,
     {Do::kCommitCharacter, Do::kEraseRepaint, Do::kHideChoice}},
    {Bit(kCharacterChoice), In::kCharacterStaged, If::kAlways, kIdle,
     {Do::kNoticeNoCharacter, Do::kEraseRepaint, Do::kHideChoice}},
    {kEveryState & ~Bit(kCharacterChoice), In::kCharacter, If::kAlways, kStay, {Do::kHideChoice}},

    // The picture menu's items; an item it does not have closes it.
    {Bit(kMenu), In::kMenuItem, If::kItem0, kIntroduction,
     {Do::kHideMenu, Do::kEraseRepaint, Do::kStartIntroduction}},
    {Bit(kMenu), In::kMenuItem, If::kItem1, kLevelQuestion,
     {Do::kHideMenu, Do::kEraseRepaint, Do::kAskLevel}},
    {Bit(kMenu), In::kMenuItem, If::kItem2, kCharacterChoice,
     {Do::kHideMenu, Do::kEraseRepaint, Do::kShowChoice}},
    {Bit(kMenu), In::kMenuItem, If::kItem3, kIdle,
     {Do::kHideMenu, Do::kEraseRepaint, Do::kToggleSpeak}},
    {Bit(kMenu), In::kMenuItem, If::kItem4, kHidden,
     {Do::kHideMenu, Do::kEraseRepaint, Do::kStopTimer, Do::kReportToggle}},
    {Bit(kMenu), In::kMenuItem, If::kItem5, kVersion,
     {Do::kHideMenu, Do::kEraseRepaint, Do::kShowVersion}},
    {Bit(kMenu), In::kMenuItem, If::kAlways, kIdle, {Do::kHideMenu, Do::kEraseRepaint}},
    // The menu's speak toggle undoes itself when its other picture is missing.
    {Bit(kIdle), In::kMenuItem, If::kItem3, kStay, {Do::kToggleSpeak}},
    {Bit(kMenu), In::kMenuClosed, If::kAlways, kIdle, {Do::kHideMenu}},
    {kEveryState & ~Bit(kMenu), In::kMenuClosed, If::kAlways, kStay, {Do::kHideMenu}},

    // The end of a first start.
    {Bit(kFirstStart), In::kFirstStartDone, If::kLevelValid, kStay, {Do::kSwitchFirstLevel}},
    {Bit(kFirstStart), In::kFirstLevelSwitched, If::kSwitchedBeginner, kIdle,
     {Do::kBoardAvailable, Do::kTakeLevel, Do::kEndFirstStart, Do::kStartTimer,
      Do::kRealizePalette, Do::kReportShown}},
    {Bit(kFirstStart), In::kFirstLevelSwitched, If::kSwitchedExpert, kIdle,
     {Do::kBoardAvailable, Do::kTakeLevel, Do::kEndFirstStart, Do::kStartTimer,
      Do::kRealizePalette, Do::kReportShown}},
    {Bit(kFirstStart), In::kFirstLevelSwitched, If::kSwitchedOther, kIdle,
     {Do::kBoardAvailable, Do::kNoticeOtherLevel, Do::kTakeOtherLevel, Do::kEndFirstStart,
      Do::kStartTimer, Do::kRealizePalette, Do::kReportShown}},
    {Bit(kFirstStart), In::kFirstLevelSwitched, If::kSwitchedNone, kIdle,
     {Do::kBoardUnavailable, Do::kNoticeNoBoard, Do::kTakeLevel, Do::kHideSignboard,
      Do::kEndFirstStart, Do::kStartTimer, Do::kRealizePalette, Do::kReportShown}},

    // The help frame's "相談に戻る": whatever is open closes, and the board opens.
    {kEveryState & ~Bit(kFirstStart), In::kPopupOpenBoard, If::kHostMinimised, kStay, {}},
    {Bit(kChatter), In::kPopupOpenBoard, If::kBalloonVisible, kBoard,
     {Do::kHideBalloon, Do::kShowBoard}},
    {kTalking, In::kPopupOpenBoard, If::kAlways, kBoard,
     {Do::kHideBalloon, Do::kResetTalk, Do::kShowBoard}},
    {Bit(kVersion), In::kPopupOpenBoard, If::kAlways, kBoard,
     {Do::kCloseVersion, Do::kReportPaneShow, Do::kShowBoard}},
    {Bit(kCharacterChoice), In::kPopupOpenBoard, If::kAlways, kBoard,
     {Do::kHideChoice, Do::kShowBoard}},
    {Bit(kSignboard), In::kPopupOpenBoard, If::kAlways, kBoard,
     {Do::kHideSignboard, Do::kShowBoard}},
    {Bit(kBoard), In::kPopupOpenBoard, If::kAlways, kStay, {Do::kFocusBoard}},
    {Bit(kMenu), In::kPopupOpenBoard, If::kAlways, kBoard, {Do::kHideMenu, Do::kShowBoard}},
    {Bit(kHidden), In::kPopupOpenBoard, If::kAlways, kBoard,
     {Do::kReportPaneShow, Do::kStartTimer, Do::kShowBoard}},
    {kNothingOpen, In::kPopupOpenBoard, If::kAlways, kBoard, {Do::kShowBoard}},

    // The version window.
    {Bit(kVersion), In::kVersionMissing, If::kAlways, kIdle,
     {Do::kNoticeNoVersion, Do::kActivateHost}},
    {Bit(kVersion), In::kVersionClosed, If::kAlways, kIdle, {Do::kCloseVersion}},

    // The host reports a change of the user's activity once: in whatever state it comes, the
    // chatter follows it, or it would chatter while the user works until the user next rests.
    // (The first start has no chatter; its record keeps the speak mode it began with.)
    {kQuiet, In::kUserActive, If::kChatterOn, kIdle,
     {Do::kHoldChatter, Do::kHideBalloon, Do::kRewind}},
    {kAfterFirstStart, In::kUserActive, If::kChatterOn, kStay, {Do::kHoldChatter}},
    {kAfterFirstStart, In::kUserIdle, If::kChatterHeld, kStay, {Do::kResumeChatter}},

    {kToIdleOnPage, In::kOpenPage, If::kAlways, kIdle,
     {Do::kOpenPage, Do::kHideBoard, Do::kRewind}},
    {Bit(kChatter), In::kOpenPage, If::kAlways, kIdle,
     {Do::kHideBalloon, Do::kOpenPage, Do::kHideBoard, Do::kRewind}},
    {kKeepOnPage, In::kOpenPage, If::kAlways, kStay, {Do::kOpenPage, Do::kHideBoard}},
    {Bit(kFirstStart), In::kOpenPage, If::kAlways, kStay, {Do::kOpenPage}},
    {kToIdleOnPage, In::kCloseBoard, If::kAlways, kIdle,
     {Do::kActivateHost, Do::kHideBoard, Do::kRewind}},
    {Bit(kChatter), In::kCloseBoard, If::kAlways, kIdle,
     {Do::kHideBalloon, Do::kActivateHost, Do::kHideBoard, Do::kRewind}},
    {kKeepOnPage, In::kCloseBoard, If::kAlways, kStay, {Do::kActivateHost, Do::kHideBoard}},
    {Bit(kFirstStart), In::kCloseBoard, If::kAlways, kStay, {Do::kActivateHost}},

    {kEveryState, In::kClosePages, If::kAlways, kStay, {Do::kClosePages}},
    {kEveryState, In::kPaneSide, If::kAlways, kStay, {Do::kFlipSides}},
};
// clang-format on

int IsLevel(int level)
{
    return level == 1 || level == 2;
}

// The order counts: the gate may end the tick before anything else is tested, a balloon under the
// cursor closes before the pattern end is looked at, and the hover comes last so that it can
// replace a chatter begun in the same tick.
const In kTickSteps[] = {In::kTickGate, In::kTickBalloon, In::kTickPatternEnd, In::kTickHover};

}  // namespace

// Appends in call order. kNone is passed over, so Apply can hand over every place of a row's
// action list.
void AssistantStates::Outcome::Add(AssistantAction action)
{
    // Actions past the end of the array are dropped. Tick joins the lists of several steps in one
    // outcome, so the array has to hold their sum and the repaint.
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
    // Shared by both pattern end guards. A cursor in the balloon blocks it, so a tick that closes
    // the chatter for that cursor cannot open it again one step later.
    const int patternEnded = facts.lastFrameZero && !facts.cursorInBalloon && facts.windowOnScreen;
    switch (guard) {
    case If::kAlways: return 1;
    case If::kNoBalloonWindow: return !facts.balloonHasWindow;
    case If::kHostMinimised: return facts.hostMinimised;
    case If::kCursorInBalloon: return facts.cursorInBalloon;
    case If::kPatternEndedChattering:
        return patternEnded && facts.speakMode == 1 && facts.chatterTexts;
    case If::kPatternEnded: return patternEnded;
    // Mode 0 meets neither this guard nor the next, so the user's activity leaves a silent
    // character alone.
    case If::kChatterOn: return facts.speakMode == 1;
    case If::kChatterHeld: return facts.speakMode == 2;
    case If::kFrameZero: return facts.lastFrameZero;
    case If::kHover: return facts.boardAvailable && !facts.captureHeld && facts.cursorInsideWindow;
    case If::kOffSignboard: return !facts.cursorNearSignboard;
    // This guard and the next split on menuVisible, so at most one holds: a shown menu stays while
    // the cursor is in its box, a hidden one while the cursor is in the window.
    case If::kMenuShownCursorOut: return facts.menuVisible && !facts.cursorInMenuBox;
    case If::kMenuHiddenCursorOut: return !facts.menuVisible && !facts.cursorInWindow;
    case If::kBoardAvailable: return facts.boardAvailable;
    case If::kBoardUnavailable: return !facts.boardAvailable;
    case If::kMenuVisible: return facts.menuVisible;
    case If::kCursorInWindow: return facts.cursorInWindow;
    case If::kBalloonVisible: return facts.balloonVisible;
    case If::kArgumentTwo: return facts.argument == 2;
    case If::kLevelSame: return facts.argument == facts.helpLevel;
    case If::kLevelOther: return IsLevel(facts.argument) && facts.argument != facts.helpLevel;
    case If::kLevelValid: return IsLevel(facts.argument);
    // argument must still hold the level asked for when the result comes in. With 1 asked, result
    // 1 leads to kToBeginner, while result 2 means the other level was loaded and meets
    // kSwitchedOther. The results have the numbers of BoardModel's kRequestedLevel, kOtherLevel
    // and kNoLevel.
    case If::kSwitchedBeginner: return facts.switchResult == 1 && facts.argument == 1;
    case If::kSwitchedExpert: return facts.switchResult == 1 && facts.argument == 2;
    case If::kSwitchedOther: return facts.switchResult == 2;
    case If::kSwitchedNone: return facts.switchResult == 3;
    // A choice closed without a pick (-1) and the character already in use both miss this guard
    // and take the kAlways row, which closes the choice without staging anything.
    case If::kCharacterOther: return facts.argument != -1 && facts.argument != facts.character;
    case If::kStaged: return facts.staged;
    case If::kItem0:
    case If::kItem1:
    case If::kItem2:
    case If::kItem3:
    case If::kItem4:
    case If::kItem5:
        // This works only while kItem0 to kItem5 have consecutive numbers in that order: kItem3
        // less kItem0 is 3 and meets argument 3. An argument of 6 or -1 meets none of them and is
        // left to the menu's kAlways row.
        return facts.argument == static_cast<int>(guard) - static_cast<int>(If::kItem0);
    }
    return 0;
}

AssistantStates::Outcome AssistantStates::Apply(int state, AssistantInput input,
                                                const AssistantFacts& facts)
{
    Outcome outcome;
    outcome.state = state;
    // Bit must not shift by a number outside this range; such a state comes back as it was, with
    // no actions.
    if (state < 1 || state > 14) {
        return outcome;
    }
    for (const Row& row : kRows) {
        if ((row.states & Bit(state)) == 0 || row.input != input || !Holds(row.guard, facts)) {
            continue;
        }
        // Set even for a row without actions that keeps its state, such as kPopupOpenBoard with
        // the host minimised, so that a handled input differs from one without a row.
        outcome.found = 1;
        for (AssistantAction action : row.actions) {
            outcome.Add(action);
        }
        if (row.next != kKeep && row.next != state) {
            outcome.state = row.next;
            // A change of state rewinds once. A hover in idle lists none, so kRewind follows
            // kShowSignboard; kOpenPage from the board lists its own, which keeps its place.
            if (!outcome.Has(Do::kRewind)) {
                outcome.Add(Do::kRewind);
            }
        }
        // Later rows may fit as well: a chatter with a visible balloon fits two kPopupOpenBoard
        // rows, and going on would ask for the board twice.
        break;
    }
    return outcome;
}

// Tests all steps against the same facts, but each against the state the step before left. An idle
// character whose pattern has ended can so start its chatter and, with the cursor on it, go on to
// the signboard within one tick.
AssistantStates::Outcome AssistantStates::Tick(int state, const AssistantFacts& facts)
{
    Outcome outcome;
    outcome.state = state;
    // Whether the loop goes on depends on the state the tick began with. A kToBeginner that turns
    // idle at frame zero stops after the gate, and idle's own steps wait for the next tick.
    for (In step : kTickSteps) {
        const Outcome part = Apply(outcome.state, step, facts);
        outcome.found |= part.found;
        outcome.state = part.state;
        for (int i = 0; i < part.count; ++i) {
            outcome.Add(part.actions[i]);
        }
        // The gate ends idle and chatter ticks this way when there is no balloon window or the
        // host is minimised: no later step runs and no repaint is added. kEndTick itself stays
        // among the actions.
        if (part.Has(Do::kEndTick)) {
            return outcome;
        }
        // Only idle and chatter go on past the first step.
        if (state < 1 || state > 14 || (kQuiet & Bit(state)) == 0) break;
    }
    // Added to every tick that was not ended early, even when no row applied, and placed after the
    // actions that may change what is drawn.
    outcome.Add(Do::kRepaint);
    return outcome;
}
