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
    kStart,           // the start, after the windows were made
    kShow,            // UM_ASSISTANT_SHOW
    kHide,            // UM_ASSISTANT_HIDE
    kTickGate,        // a tick, first: may end it without a repaint
    kTickBalloon,     // a tick: the cursor in the balloon
    kTickPatternEnd,  // a tick: the pattern just ended
    kTickHover,       // a tick: the cursor on the character
    kUserActive,      // UM_USER_ACTIVE 1
    kUserIdle,        // UM_USER_ACTIVE 0
    kOpenPage,        // AC_OPEN_PAGE with a page name
    kCloseBoard,      // AC_OPEN_PAGE without one ("終わる")
    kClosePages,      // AP_CLOSE_PAGES
    kPaneSide,        // UM_PANE_SIDE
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
};

// What the window knows when an input comes.
struct AssistantFacts {
    int speakMode = 1;
    int balloonHasWindow = 1;
    int hostMinimised = 0;
    int cursorInBalloon = 0;  // edges included
    int windowOnScreen = 1;   // left below the screen's width, top below its height
    int lastFrameZero = 0;    // the last paint's pattern just played its last frame
};

// The assistant's states and inputs as one table, (state, input, guard) -> (state, actions):
// the first row for the state and input whose guard holds applies; an input without a row
// changes nothing. Every change of state rewinds the animation, so the new state's pattern
// starts at its first frame.
class AssistantStates {
public:
    static const int kMaxActions = 6;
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
