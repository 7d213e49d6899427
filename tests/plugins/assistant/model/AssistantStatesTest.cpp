// The assistant's transition table: every row of this table run as one script of
// {state, input, facts -> state, actions}, and inputs without a row changing nothing.
#include "plugins/assistant/model/AssistantStates.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace AssistantState;
using In = AssistantInput;
using Do = AssistantAction;

// Turns an action into the word that the expected column uses; a word changed here must change in
// the tables too. The switch has no default, so a compiler that warns about unhandled enumerators
// points here when an action is added.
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
    case Do::kShowSignboard: return "show-signboard";
    case Do::kHideMenu: return "hide-menu";
    case Do::kOpenMenu: return "open-menu";
    case Do::kShowBoard: return "show-board";
    case Do::kFocusBoard: return "focus-board";
    case Do::kShowChoice: return "show-choice";
    case Do::kHideChoice: return "hide-choice";
    case Do::kStartIntroduction: return "introduce";
    case Do::kAskLevel: return "ask-level";
    case Do::kResetTalk: return "reset-talk";
    case Do::kToggleSpeak: return "toggle-speak";
    case Do::kReportToggle: return "toggle";
    case Do::kReportPaneShow: return "pane-show";
    case Do::kEraseRepaint: return "erase";
    case Do::kSwitchLevel: return "switch";
    case Do::kSwitchFirstLevel: return "switch-first";
    case Do::kBoardAvailable: return "board-on";
    case Do::kBoardUnavailable: return "board-off";
    case Do::kTakeLevel: return "take-level";
    case Do::kTakeOtherLevel: return "take-other";
    case Do::kBalloonOtherLevel: return "balloon-other";
    case Do::kNoticeOtherLevel: return "notice-other";
    case Do::kNoticeNoBoard: return "notice-board";
    case Do::kStageCharacter: return "stage";
    case Do::kCommitCharacter: return "commit";
    case Do::kNoticeNoCharacter: return "notice-character";
    case Do::kEndFirstStart: return "end-first";
    case Do::kShowVersion: return "version";
    case Do::kCloseVersion: return "close-version";
    case Do::kNoticeNoVersion: return "notice-version";
    }
    // Reached by a value without a case. No expected text contains "?", so such an action makes
    // its row fail instead of passing unseen.
    return "?";
}

std::string Describe(const AssistantStates::Outcome& outcome)
{
    // The prefix depends on found alone. A row that matches but does nothing reads "14:", and an
    // input without a row reads "(no row) 14:"; the tables keep the two apart.
    std::string text = (outcome.found ? "" : "(no row) ") + std::to_string(outcome.state) + ":";
    // The actions are written in the order of the outcome, so a table row fixes their sequence and
    // not just which ones occur. An outcome without a row can still carry actions: a tick on the
    // open board gives "(no row) 12: paint".
    for (int i = 0; i < outcome.count; ++i) text += " " + Name(outcome.actions[i]);
    return text;
}

// Facts by name: "speak0", "speak2", "no-balloon", "minimised", "in-balloon", "off-screen",
// "ended" (the last frame index was 0), "no-board", "captured", "on" (the cursor strictly inside
// the character), "edge" (on its edge), "near" (within 40 pixels above it), "menu" (visible),
// "in-menu" (in the box over menu and character), "balloon" (visible), "level2", "char1",
// "staged", "no-chatter" (the speech file has no chatter), "result1" to "result3" (the board's
// switch), "arg<n>" (the command's argument).
AssistantFacts Facts(const std::string& names)
{
    // In a set neither the order nor the repetition of words matters. A word that nothing below
    // asks for is dropped without a failure, so a misspelt fact acts as if it were not there.
    std::set<std::string> tokens;
    std::istringstream words(names);
    for (std::string word; words >> word;) tokens.insert(word);
    const auto has = [&tokens](const std::string& name) { return tokens.count(name) != 0; };
    // Speak mode, help level, character, switch result and argument are set below only when they
    // are named. Otherwise they keep the values that AssistantFacts starts with, and the rows with
    // empty facts rely on those.
    AssistantFacts facts;
    if (has("speak0")) facts.speakMode = 0;
    if (has("speak2")) facts.speakMode = 2;
    // From here on the yes-or-no facts are assigned whether they are named or not. The words with
    // "no-" and "off-" name the exception, so an empty string means a balloon with a window, a
    // pane on the screen, a board that can be opened and a speech file with chatter.
    facts.balloonHasWindow = !has("no-balloon");
    facts.hostMinimised = has("minimised");
    facts.cursorInBalloon = has("in-balloon");
    facts.windowOnScreen = !has("off-screen");
    facts.lastFrameZero = has("ended");
    facts.boardAvailable = !has("no-board");
    facts.captureHeld = has("captured");
    facts.cursorInsideWindow = has("on");
    // "on" sets all three cursor facts, while "edge" sets only cursorInWindow and "near" only
    // cursorNearSignboard. The tables need them apart: with the signboard shown, a tick with
    // "near" stays in state 11, but one with "edge" goes back to 3.
    facts.cursorInWindow = has("on") || has("edge");
    facts.cursorNearSignboard = has("on") || has("near");
    facts.menuVisible = has("menu");
    // Separate from "menu", because a visible menu stays open only while the cursor is in the box:
    // in state 13 a tick with "menu in-menu" changes nothing, and one with "menu" alone hides the
    // menu.
    facts.cursorInMenuBox = has("in-menu");
    facts.balloonVisible = has("balloon");
    facts.chatterTexts = !has("no-chatter");
    if (has("level2")) facts.helpLevel = 2;
    if (has("char1")) facts.character = 1;
    facts.staged = has("staged");
    for (int result = 1; result <= 3; ++result) {
        if (has("result" + std::to_string(result))) facts.switchResult = result;
    }
    for (const std::string& token : tokens) {
        // rfind from position 0 can match only at the start, so this is a test for the prefix.
        // "arg-1" leaves "-1" and gives -1. "arg" without a number would make std::stoi throw.
        if (token.rfind("arg", 0) == 0) facts.argument = std::stoi(token.substr(3));
    }
    return facts;
}

// One line of a script: a single input given to a state under some facts, and the text that
// Describe must return for the outcome. No state is carried from one row to the next, so rows can
// be added or moved freely.
struct Row {
    // A plain number, so that a row can also hold 0 or 15, which lie outside the states.
    int state;
    const char* input;  // an input's name, or "tick"
    const char* facts;
    const char* expected;
};

// Looks up the tests' own short names. "staged" is both an input and a fact, which does no harm
// because the two are looked up apart. "tick" is not known here: callers must send it to
// AssistantStates::Tick first.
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
    if (name == "side") return In::kPaneSide;
    const std::pair<const char*, In> more[] = {
        {"left", In::kLeftDown},
        {"right-down", In::kRightDown},
        {"right-up", In::kRightUp},
        {"board", In::kOpenBoard},
        {"balloon-closed", In::kBalloonClosed},
        {"level", In::kHelpLevel},
        {"switched", In::kLevelSwitched},
        {"character", In::kCharacter},
        {"staged", In::kCharacterStaged},
        {"item", In::kMenuItem},
        {"menu-closed", In::kMenuClosed},
        {"first-done", In::kFirstStartDone},
        {"first-switched", In::kFirstLevelSwitched},
        {"popup-board", In::kPopupOpenBoard},
        {"version-missing", In::kVersionMissing},
        {"version-closed", In::kVersionClosed},
    };
    for (const auto& entry : more) {
        if (name == entry.first) return entry.second;
    }
    // A misspelt input fails the test at this point. The value returned after it only lets the run
    // go on, so the comparison that follows says nothing about the table.
    ADD_FAILURE() << "no input " << name;
    return In::kPaneSide;
}

std::string RunRow(const Row& row)
{
    const AssistantFacts facts = Facts(row.facts);
    const std::string input = row.input;
    // Ticks have an entry of their own in AssistantStates and do not go through Apply. Handing
    // "tick" to InputNamed would report a failure.
    return Describe(input == "tick" ? AssistantStates::Tick(row.state, facts)
                                    : AssistantStates::Apply(row.state, InputNamed(input), facts));
}

// A tick without a balloon window stops at once with "end", and one with the host minimised hides
// the signboard first. The other ticks finish with "paint", even in states without a row. Rows
// that share a state and an input differ in their facts, so together they show which fact decides.
TEST(AssistantStates, TheRowsOfTheTable)
{
    // The expected text gives the new state as a number: 1 is kFirstStart, 3 kIdle, 4 kChatter, 12
    // kBoard and 14 kHidden. In idle a tick with "ended" leads to 4 with the balloon shown, and in
    // chatter the same facts lead back to 3 with it hidden. Adding "speak0", "speak2",
    // "no-chatter", "off-screen" or "in-balloon" keeps idle in 3. Chatter also ends without
    // "ended" once the cursor is in the balloon.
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
        {kIdle, "tick", "ended no-chatter", "3: hide-signboard paint"},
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
        // The other states hold and resume the chatter too: the host reports a change once.
        {kSignboard, "active", "", "11: hold-chatter"},
        {kMenu, "active", "", "13: hold-chatter"},
        {kHidden, "active", "", "14: hold-chatter"},
        {kFirstStart, "active", "", "(no row) 1:"},
        {kBoard, "active", "speak0", "(no row) 12:"},
        {kIdle, "idle", "speak2", "3: resume-chatter"},
        {kChatter, "idle", "speak2", "4: resume-chatter"},
        {kIdle, "idle", "", "(no row) 3:"},
        {kHidden, "idle", "speak2", "14: resume-chatter"},
        {kLevelQuestion, "idle", "speak2", "6: resume-chatter"},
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
        // EXPECT lets the other rows run after a mismatch. The rows have no names, so state, input
        // and facts are printed to find the one meant.
        EXPECT_EQ(row.expected, RunRow(row))
            << "state " << row.state << " " << row.input << " [" << row.facts << "]";
    }
}

// What the user does: the mouse on the character, the board, the menu and its items, the
// character choice, the level question, the first start's end, the help frame's "相談に戻る"
// and the version window.
TEST(AssistantStates, TheUsersRows)
{
    // One tick can pass through two states. From idle, "on ended" goes to 4 with show-balloon and
    // rewind, then on to 11 with hide-balloon, show-signboard and a second rewind, and paints
    // once. Work that needs an answer takes two inputs: "level" with arg2 asks for the switch and
    // stays in 6, then "switched" leads to 8 for result1, or to 3 with a notice for result2 and
    // result3. "character" and "staged" work alike in state 10, where the choice is committed when
    // the fact "staged" is set.
    const Row rows[] = {
        // Resting on the character shows the signboard, moving away hides it.
        {kIdle, "tick", "on", "11: hide-signboard hide-balloon show-signboard rewind paint"},
        {kChatter, "tick", "on balloon",
         "11: hide-signboard hide-balloon show-signboard rewind paint"},
        {kIdle, "tick", "edge", "3: hide-signboard paint"},
        {kIdle, "tick", "on captured", "3: hide-signboard paint"},
        {kIdle, "tick", "on no-board", "3: hide-signboard paint"},
        {kIdle, "tick", "on ended",
         "11: hide-signboard show-balloon rewind hide-balloon show-signboard rewind paint"},
        {kSignboard, "tick", "near", "(no row) 11: paint"},
        {kSignboard, "tick", "on", "(no row) 11: paint"},
        {kSignboard, "tick", "edge", "3: hide-signboard rewind paint"},
        {kSignboard, "tick", "ended", "3: hide-signboard rewind paint"},
        // The level switch plays once; the menu closes when the cursor leaves it.
        {kToBeginner, "tick", "", "(no row) 7: paint"},
        {kToBeginner, "tick", "ended on", "3: rewind paint"},
        {kToExpert, "tick", "ended", "3: rewind paint"},
        {kMenu, "tick", "menu in-menu", "(no row) 13: paint"},
        {kMenu, "tick", "menu", "3: hide-menu rewind paint"},
        {kMenu, "tick", "edge", "(no row) 13: paint"},
        {kMenu, "tick", "", "3: rewind paint"},
        {kBoard, "tick", "on ended", "(no row) 12: paint"},
        {kVersion, "tick", "on ended", "(no row) 9: paint"},
        // The buttons on the character.
        {kSignboard, "left", "on", "12: hide-signboard show-board rewind"},
        {kSignboard, "left", "on no-board", "(no row) 11:"},
        {kMenu, "left", "on menu", "11: hide-menu show-signboard rewind"},
        {kMenu, "left", "on no-board", "3: hide-menu rewind"},
        {kIdle, "left", "on", "(no row) 3:"},
        {kIdle, "right-down", "menu", "3: hide-menu"},
        {kBoard, "right-down", "", "(no row) 12:"},
        {kIdle, "right-up", "on", "13: hide-signboard open-menu rewind"},
        {kSignboard, "right-up", "edge", "13: hide-signboard open-menu rewind"},
        {kMenu, "right-up", "on", "13: hide-signboard open-menu"},
        {kMenu, "right-up", "on menu", "11: hide-menu show-signboard rewind"},
        {kIdle, "right-up", "", "(no row) 3:"},
        {kBoard, "right-up", "on", "(no row) 12:"},
        {kChatter, "right-up", "on", "(no row) 4:"},
        // The board opens from idle, the signboard and the menu; F1 likewise.
        {kIdle, "board", "", "12: show-board rewind"},
        {kSignboard, "board", "", "12: hide-signboard show-board rewind"},
        {kMenu, "board", "", "12: hide-menu show-board rewind"},
        {kIdle, "board", "no-board", "(no row) 3:"},
        {kHidden, "board", "", "(no row) 14:"},
        {kChatter, "board", "", "(no row) 4:"},
        {kFirstStart, "board", "", "(no row) 1:"},
        // The balloon's talks.
        {kIntroduction, "balloon-closed", "arg2", "3: hide-balloon rewind"},
        {kIntroduction, "balloon-closed", "arg1", "(no row) 5:"},
        {kHidden, "balloon-closed", "arg2", "(no row) 14:"},
        {kLevelQuestion, "level", "arg1", "3: hide-balloon rewind"},
        {kLevelQuestion, "level", "arg2", "6: hide-balloon switch"},
        {kLevelQuestion, "level", "arg7", "3: hide-balloon rewind"},
        {kIdle, "level", "arg2", "(no row) 3:"},
        {kLevelQuestion, "switched", "arg2 result1", "8: board-on take-level rewind"},
        {kLevelQuestion, "switched", "arg1 result1 level2", "7: board-on take-level rewind"},
        {kLevelQuestion, "switched", "arg2 result2",
         "3: board-on notice-other balloon-other rewind"},
        {kLevelQuestion, "switched", "arg2 result3",
         "3: board-off notice-board take-level hide-signboard rewind"},
        // The character choice.
        {kCharacterChoice, "character", "arg1", "10: stage"},
        {kCharacterChoice, "character", "arg0", "3: erase hide-choice rewind"},
        {kCharacterChoice, "character", "arg-1", "3: erase hide-choice rewind"},
        {kCharacterChoice, "character", "arg9", "10: stage"},
        {kCharacterChoice, "staged", "arg1 staged", "3: commit erase hide-choice rewind"},
        {kCharacterChoice, "staged", "arg9", "3: notice-character erase hide-choice rewind"},
        {kIdle, "character", "arg1", "3: hide-choice"},
        // The picture menu's items.
        {kMenu, "item", "arg0", "5: hide-menu erase introduce rewind"},
        {kMenu, "item", "arg1", "6: hide-menu erase ask-level rewind"},
        {kMenu, "item", "arg2", "10: hide-menu erase show-choice rewind"},
        {kMenu, "item", "arg3", "3: hide-menu erase toggle-speak rewind"},
        {kMenu, "item", "arg4", "14: hide-menu erase stop-timer toggle rewind"},
        {kMenu, "item", "arg5", "9: hide-menu erase version rewind"},
        {kMenu, "item", "arg6", "3: hide-menu erase rewind"},
        {kMenu, "item", "arg-1", "3: hide-menu erase rewind"},
        {kIdle, "item", "arg3", "3: toggle-speak"},
        {kIdle, "item", "arg0", "(no row) 3:"},
        {kMenu, "menu-closed", "", "3: hide-menu rewind"},
        {kHidden, "menu-closed", "", "14: hide-menu"},
        // The end of a first start.
        {kFirstStart, "first-done", "arg1", "1: switch-first"},
        {kFirstStart, "first-done", "arg0", "(no row) 1:"},
        {kIdle, "first-done", "arg1", "(no row) 3:"},
        {kFirstStart, "first-switched", "arg2 result1",
         "3: board-on take-level end-first start-timer palette shown rewind"},
        {kFirstStart, "first-switched", "arg1 result2",
         "3: board-on notice-other take-other end-first start-timer palette shown rewind"},
        {kFirstStart, "first-switched", "arg1 result3",
         "3: board-off notice-board take-level hide-signboard end-first start-timer palette "
         "shown rewind"},
        // "相談に戻る" closes what is open and opens the board.
        {kIdle, "popup-board", "", "12: show-board rewind"},
        {kChatter, "popup-board", "balloon", "12: hide-balloon show-board rewind"},
        {kChatter, "popup-board", "", "12: hide-balloon reset-talk show-board rewind"},
        {kIntroduction, "popup-board", "", "12: hide-balloon reset-talk show-board rewind"},
        {kVersion, "popup-board", "", "12: close-version pane-show show-board rewind"},
        {kCharacterChoice, "popup-board", "", "12: hide-choice show-board rewind"},
        {kSignboard, "popup-board", "", "12: hide-signboard show-board rewind"},
        {kBoard, "popup-board", "", "12: focus-board"},
        {kMenu, "popup-board", "", "12: hide-menu show-board rewind"},
        {kHidden, "popup-board", "", "12: pane-show start-timer show-board rewind"},
        {kHidden, "popup-board", "minimised", "14:"},
        {kFirstStart, "popup-board", "", "(no row) 1:"},
        // Hiding closes what is open.
        {kIntroduction, "hide", "", "14: reset-talk hide-balloon stop-timer rewind"},
        {kVersion, "hide", "", "14: close-version stop-timer rewind"},
        {kCharacterChoice, "hide", "", "14: hide-choice stop-timer rewind"},
        {kSignboard, "hide", "", "14: hide-signboard stop-timer rewind"},
        {kBoard, "hide", "", "14: hide-board stop-timer rewind"},
        {kMenu, "hide", "", "14: hide-menu stop-timer rewind"},
        {kToExpert, "hide", "", "14: stop-timer rewind"},
        {kFirstStart, "hide", "", "(no row) 1:"},
        // The version window.
        {kVersion, "version-missing", "", "3: notice-version activate-host rewind"},
        {kVersion, "version-closed", "", "3: close-version rewind"},
        {kIdle, "version-closed", "", "(no row) 3:"},
        // A page asked for while another window opened keeps that window.
        {kMenu, "page", "", "13: open-page hide-board"},
        {kCharacterChoice, "close-board", "", "10: activate-host hide-board"},
    };
    // Small differences in the table count here. "popup-board" on a hidden pane with the host
    // minimised has a row that does nothing, "14:", while the first start has no row at all. In
    // chatter it adds "reset-talk" only when the balloon is not visible. A page opened from the
    // board leads to idle, but one opened from the menu leaves state 13 as it is.
    for (const Row& row : rows) {
        EXPECT_EQ(row.expected, RunRow(row))
            << "state " << row.state << " " << row.input << " [" << row.facts << "]";
    }
}

// Every state against every input under facts that matter: the table never leads to state 2
// or outside 1 to 14, never leaves the first start but by its choice, always lets the user
// hide the assistant and go back to the board, and rewinds on every change of state.
TEST(AssistantStates, EveryStateAgainstEveryInput)
{
    // clang-format off
    const char* const inputs[] = {
        "start", "show", "hide", "active", "idle", "page", "close-board", "close-pages", "side",
        "left", "right-down", "right-up", "board", "balloon-closed", "level", "switched",
        "character", "staged", "item", "menu-closed", "first-done", "first-switched",
        "popup-board", "version-missing", "version-closed", "tick"};
    // clang-format on
    const char* const factSets[] = {"",        "on ended", "menu in-menu",  "edge no-board",
                                    "balloon", "staged",   "captured near", "minimised"};
    // 13 states, 26 inputs, 8 fact sets, 7 arguments and 3 results make 56784 outcomes. They are
    // checked for general rules only; the exact actions are left to the rows of the two tests
    // above.
    for (int state = 1; state <= 14; ++state) {
        // No outcome may lead to state 2, as checked below, so it is not tried as a starting point
        // either.
        if (state == 2) continue;
        for (const char* input : inputs) {
            for (const char* facts : factSets) {
                // The same number means something else to each input that reads it. From the menu,
                // "item" with arg2 opens the character choice and with arg5 the version window,
                // while "level" takes arg2 as the help level. -1 stands for a choice that picks
                // nothing.
                for (int argument : {-1, 0, 1, 2, 3, 5, 6}) {
                    for (int result = 1; result <= 3; ++result) {
                        // With the empty fact set the text begins with a blank, which the stream
                        // in Facts skips: " arg-1 result1" still gives two words.
                        const std::string names = std::string(facts) + " arg" +
                                                  std::to_string(argument) + " result" +
                                                  std::to_string(result);
                        const AssistantFacts all = Facts(names);
                        const AssistantStates::Outcome outcome =
                            std::string(input) == "tick"
                                ? AssistantStates::Tick(state, all)
                                : AssistantStates::Apply(state, InputNamed(input), all);
                        // Built before the checks, because an ASSERT ends the whole test and this
                        // text is then all that tells which of the combinations broke the rule.
                        const std::string where = std::to_string(state) + " " + input + " [" +
                                                  names + "] -> " + Describe(outcome);
                        ASSERT_TRUE(outcome.state >= 1 && outcome.state <= 14 && outcome.state != 2)
                            << where;
                        // Only a change of state must rewind. Rows that stay are free to do
                        // either: "active" in idle stays in 3 and rewinds, while "right-up" on the
                        // character in the menu state stays in 13 and does not.
                        if (outcome.state != state) {
                            ASSERT_TRUE(outcome.Has(Do::kRewind)) << where;
                        }
                        // "first-done" does not leave state 1 by itself: it asks for the level
                        // switch with "switch-first" and waits. The answer, "first-switched", then
                        // leads to 3 for each of the three results.
                        if (state == kFirstStart && outcome.state != kFirstStart) {
                            ASSERT_EQ("first-switched", std::string(input)) << where;
                        }
                        // "show" starts the timer when it leaves state 14, so each way into 14 has
                        // to stop it. A pane that is hidden already is left out: "start" in state
                        // 14 gives just "palette hidden".
                        if (outcome.state == kHidden && state != kHidden) {
                            ASSERT_TRUE(outcome.Has(Do::kStopTimer)) << where;
                        }
                    }
                }
            }
        }
        // The first start has no row for "hide" or "popup-board" and would stay in 1, so the two
        // promises below do not hold for it.
        if (state == kFirstStart) continue;
        // The facts are empty on purpose: with "minimised", a hidden pane would answer
        // "popup-board" by staying in 14. The target states are tried as well, since hiding a
        // hidden pane gives 14 and asking for the open board gives 12.
        EXPECT_EQ(kHidden, AssistantStates::Apply(state, In::kHide, Facts("")).state) << state;
        EXPECT_EQ(kBoard, AssistantStates::Apply(state, In::kPopupOpenBoard, Facts("")).state)
            << state;
    }
}

TEST(AssistantStates, EveryChangeOfStateRewinds)
{
    // Facts under which each guard holds, found among these.
    // clang-format off
    const char* const candidates[] = {
        "",         "no-balloon",        "minimised",        "in-balloon ended",
        "ended",    "ended speak2",      "on",               "menu",
        "no-board", "edge",              "balloon",          "arg2",
        "arg1",     "arg2 result1",      "arg1 result1",     "arg1 result2",
        "arg1 result3", "arg1 staged",   "arg0",             "arg3",
        "arg4",     "arg5"};
    // clang-format on
    size_t count = 0;
    // The rows come from the table itself, so a row added there is checked without being listed
    // here. What has to be kept up by hand is the list of candidates.
    const AssistantStates::Row* rows = AssistantStates::Rows(&count);
    for (size_t i = 0; i < count; ++i) {
        AssistantFacts facts;
        int found = 0;
        for (const char* candidate : candidates) {
            facts = Facts(candidate);
            // The first candidate that satisfies the guard is taken, and facts keeps it after the
            // break for the calls of Apply below.
            if (AssistantStates::Holds(rows[i].guard, facts)) {
                found = 1;
                break;
            }
        }
        // A new guard that no candidate satisfies stops the test here. It then needs a candidate
        // of its own; going on would run the row under facts that do not select it.
        ASSERT_TRUE(found) << "row " << i;
        for (int state = 1; state <= 14; ++state) {
            // states is a set of bits, bit n for state n: a row for states 3 and 4 holds 8 + 16 =
            // 24. States whose bit is not set are passed over.
            if ((rows[i].states & (1u << state)) == 0) continue;
            // Apply is given the state, the input and the facts but not the row, so what is
            // checked is the outcome the table picks for them.
            const AssistantStates::Outcome outcome =
                AssistantStates::Apply(state, rows[i].input, facts);
            if (outcome.state != state) {
                EXPECT_TRUE(outcome.Has(Do::kRewind)) << "row " << i;
            }
        }
    }
}

}  // namespace
