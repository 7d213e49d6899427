#pragma once

#include <cstddef>

// The assistant's states. The numbers are shared with the animation, which plays a pattern
// for each; no transition leads to 2.
namespace AssistantState {
constexpr int kFirstStart = 1;  // the first-start window runs; the assistant is not shown
constexpr int kIdle = 3;
constexpr int kChatter = 4;        // a chatter text in the balloon
constexpr int kIntroduction = 5;   // the balloon with "次へ" and "終わる"
constexpr int kLevelQuestion = 6;  // the balloon with "はい" and "いいえ"
constexpr int kToBeginner = 7;     // the level switch plays once
constexpr int kToExpert = 8;
constexpr int kVersion = 9;  // the version dialog
constexpr int kCharacterChoice = 10;
constexpr int kSignboard = 11;
constexpr int kBoard = 12;   // the consultation board
constexpr int kMenu = 13;    // the picture menu
constexpr int kHidden = 14;  // the pane is hidden; no timer runs
}  // namespace AssistantState

// What moves the assistant, one row key each. A tick of the animation timer is taken in
// steps, each looked up with the state the step before left.
enum class AssistantInput {
    kStart,               // the start, after the windows were made
    kShow,                // UM_ASSISTANT_SHOW
    kHide,                // UM_ASSISTANT_HIDE
    kTickGate,            // a tick, first: may end it without a repaint
    kTickBalloon,         // a tick: the cursor in the balloon
    kTickPatternEnd,      // a tick: the pattern just ended
    kTickHover,           // a tick: the cursor on the character
    kUserActive,          // UM_USER_ACTIVE 1
    kUserIdle,            // UM_USER_ACTIVE 0
    kOpenPage,            // AC_OPEN_PAGE with a page name
    kCloseBoard,          // AC_OPEN_PAGE without one ("終わる")
    kClosePages,          // AP_CLOSE_PAGES
    kPaneSide,            // UM_PANE_SIDE
    kLeftDown,            // the left button pressed on the character
    kRightDown,           // the right button pressed on it
    kRightUp,             // the right button let go on it
    kOpenBoard,           // AC_OPEN_BOARD, UM_ASSISTANT_HELP (F1)
    kBalloonClosed,       // AC_BALLOON_CLOSED, argument as sent
    kHelpLevel,           // AC_HELP_LEVEL, argument the level answered
    kLevelSwitched,       // after the board switched to that level: its result
    kCharacter,           // AC_CHARACTER, argument the character or -1
    kCharacterStaged,     // after the character was staged: whether it loaded
    kMenuItem,            // AC_MENU_ITEM, argument the item
    kMenuClosed,          // AC_MENU_CLOSED
    kFirstStartDone,      // AC_FIRST_START_DONE, argument the level chosen
    kFirstLevelSwitched,  // after the board switched to the level chosen: its result
    kPopupOpenBoard,      // AP_OPEN_BOARD ("相談に戻る")
    kVersionMissing,      // the version picture could not be loaded
    kVersionClosed,       // the version window's own OK, Esc or close box
};

// When a row applies, over the facts the window gathered before the input.
enum class AssistantGuard {
    kAlways,
    kNoBalloonWindow,
    kHostMinimised,
    kCursorInBalloon,
    kPatternEndedChattering,  // pattern ended, cursor outside the balloon, on screen, chatter on
    kPatternEnded,            // pattern ended, cursor outside the balloon, on screen
    kChatterOn,               // speak mode 1
    kChatterHeld,             // speak mode 2
    kFrameZero,               // the last paint's pattern just played its last frame
    kHover,                   // board available, no capture held, cursor strictly inside
    kOffSignboard,            // cursor outside the character and 40 pixels above it
    kMenuShownCursorOut,      // menu visible, cursor outside the menu and the character
    kMenuHiddenCursorOut,     // menu not visible, cursor outside the character
    kBoardAvailable,
    kBoardUnavailable,
    kMenuVisible,
    kCursorInWindow,  // edges included
    kBalloonVisible,
    kArgumentTwo,       // the balloon's introduction ended
    kLevelSame,         // the level answered is the current one
    kLevelOther,        // the other valid level
    kLevelValid,        // 1 or 2
    kSwitchedBeginner,  // the requested level 1 was read
    kSwitchedExpert,    // the requested level 2 was read
    kSwitchedOther,     // only the other level's file was read
    kSwitchedNone,      // no board file was read
    kCharacterOther,    // a character other than the current one (not -1)
    kStaged,            // the staged character loaded
    kItem0,             // the menu item of the argument
    kItem1,
    kItem2,
    kItem3,
    kItem4,
    kItem5,
};

// What the window does, in the order a row lists.
enum class AssistantAction {
    kNone,
    kRewind,
    kStartTimer,
    kStopTimer,
    kRealizePalette,
    kReportShown,    // UM_ASSISTANT_SHOWN (0, 1) to the host
    kReportHidden,   // UM_ASSISTANT_SHOWN (0, 0)
    kShowBalloon,    // with the current chatter text
    kHideBalloon,    // when it is visible
    kHideSignboard,  // when it is visible
    kHoldChatter,    // speak mode 2
    kResumeChatter,  // speak mode 1
    kOpenPage,       // the page in the help frame, brought up
    kActivateHost,   // the host window active, with the focus
    kHideBoard,
    kClosePages,  // the help frame hidden, its history dropped
    kFlipSides,   // the side flag toggled; the balloon and the board flip
    kEndTick,     // the tick ends here, without a repaint
    kRepaint,     // the next frame painted at once
    kShowSignboard,
    kHideMenu,    // when it is visible
    kOpenMenu,    // placed at the cursor, by the side and the cursor's height, and shown
    kShowBoard,   // shown without activation, the focus to its first list
    kFocusBoard,  // the focus to its first list
    kShowChoice,  // the character choice centred over the host and shown
    kHideChoice,
    kStartIntroduction,  // the balloon's introduction, shown
    kAskLevel,           // the balloon's level question, shown
    kResetTalk,          // the balloon back to chatter
    kToggleSpeak,        // speak mode 1 or 2 becomes 0, 0 becomes 2
    kReportToggle,       // UM_ASSISTANT_TOGGLE to the host
    kReportPaneShow,     // UM_ASSISTANT_PANE_SHOW to the host
    kEraseRepaint,       // the window invalidated with erasing and updated
    kSwitchLevel,        // the board to the argument's level; kLevelSwitched follows
    kSwitchFirstLevel,   // the same; kFirstLevelSwitched follows
    kBoardAvailable,
    kBoardUnavailable,
    kTakeLevel,          // help level and balloon level the argument
    kTakeOtherLevel,     // help level and balloon level the other than the argument
    kBalloonOtherLevel,  // the balloon's level the other than the argument
    kNoticeOtherLevel,   // string 21 (argument 1) or 22
    kNoticeNoBoard,      // string 24
    kStageCharacter,     // the argument's character staged; kCharacterStaged follows
    kCommitCharacter,    // timer stopped, staged set committed, timer, palette and brush
    kNoticeNoCharacter,  // string 27
    kEndFirstStart,      // the first-start windows deleted
    kShowVersion,        // the version window, run once the current message returns
    kCloseVersion,       // the version window closed as its OK does
    kNoticeNoVersion,    // string 29
};

// What the window knows when an input comes.
struct AssistantFacts {
    int speakMode = 1;
    int balloonHasWindow = 1;
    int hostMinimised = 0;
    int cursorInBalloon = 0;  // edges included
    int windowOnScreen = 1;   // left below the screen's width, top below its height
    int lastFrameZero = 0;    // the last paint's pattern just played its last frame
    int argument = 0;         // the command's argument
    int helpLevel = 1;
    int character = 0;
    int boardAvailable = 1;
    int captureHeld = 0;          // some window holds the mouse capture
    int cursorInWindow = 0;       // edges included
    int cursorInsideWindow = 0;   // edges excluded
    int cursorNearSignboard = 0;  // strictly inside the window extended 40 pixels upward
    int menuVisible = 0;
    int cursorInMenuBox = 0;  // the box over the menu and the character, edges included
    int balloonVisible = 0;
    int chatterTexts = 1;  // the speech file has chatter
    int switchResult = 0;  // the board's level switch: 1, 2 or 3
    int staged = 0;        // the staged character loaded
};

// The assistant's states and inputs as one table, (state, input, guard) -> (state, actions):
// the first row for the state and input whose guard holds applies; an input without a row
// changes nothing. Every change of state rewinds the animation, so the new state's pattern
// starts at its first frame.
class AssistantStates {
public:
    static const int kMaxActions = 9;
    static const int kKeep = 0;

    struct Row {
        unsigned states;  // bit n for state n
        AssistantInput input;
        AssistantGuard guard;
        int next;  // kKeep leaves the state
        AssistantAction actions[kMaxActions];
    };

    struct Outcome {
        int found = 0;  // a row applied
        int state = 0;
        int count = 0;
        AssistantAction actions[kMaxActions * 4 + 2];

        void Add(AssistantAction action);
        int Has(AssistantAction action) const;
    };

    // One input in one state.
    static Outcome Apply(int state, AssistantInput input, const AssistantFacts& facts);
    // A tick: its steps in order, then a repaint unless a step ended it.
    static Outcome Tick(int state, const AssistantFacts& facts);

    static const Row* Rows(size_t* count);
    static int Holds(AssistantGuard guard, const AssistantFacts& facts);
};
