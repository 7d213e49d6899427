#pragma once

#include <windows.h>

#include <memory>

#include "foundation/GdiOwners.h"
#include "plugins/assistant/model/AssistantRecord.h"
#include "plugins/assistant/model/AssistantStates.h"
#include "plugins/assistant/window/AssistantParts.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/datalink/HostWindowSender.h"

class CDib;
class ContentsWindow;
class IdleChoice;
class StaffRoll;
class Tobrin_AnmBitmap;
class Tobrin_Fukidashi;

// The assistant: a 98 x 98 child window of class "assistant" in the host's assistant pane,
// where the character plays, and the owner of every other window of the library (the balloon,
// the help frame, and the parts of AssistantParts.h). It keeps the user's three settings in
// the "Tobrin" record and talks to the host only by window messages. What it does for each
// input in each state is the table of AssistantStates; this class gathers the facts, looks
// the input up and performs the actions.
class Tobrin_Assistant {
public:
    static constexpr const char* kClassName = "assistant";
    static const UINT_PTR kTimerId = 111;
    static const UINT kTimerPeriodMs = 110;
    static const int kWindowSide = 98;
    // The side of the desktop the assistant's pane is on.
    enum Side : int { kPaneLeft = 0, kPaneRight = 1 };

    Tobrin_Assistant(HINSTANCE module, HWND host, int userId, IdleChoice& idleChoice);
    // Writes the settings record and destroys every window of the library.
    ~Tobrin_Assistant();

    Tobrin_Assistant(const Tobrin_Assistant&) = delete;
    Tobrin_Assistant& operator=(const Tobrin_Assistant&) = delete;

    // Reads the record (a user without one gets the first-start record written at once) and
    // sets the first state: 1 at a first start, else 14 for start mode 0 and 3 for any other.
    int Create(int startMode);
    // Checks the "help" folder, makes and initialises the parts, registers the class and
    // loads the character; 1 or 0.
    int Init();
    // The assistant window and every part's window; 1 or 0.
    int CreateWindows(int sideFlag, const char* callerName, HWND firstStartOwner);
    // The animation, or the hidden start; 0 in a state that cannot start.
    int Start();
    // The host closes: every part goes, then this object, whose destructor writes the record.
    void Destroy();

    HWND GetWindow() const { return window_; }
    int GetState() const { return state_; }
    int GetHelpLevel() const { return helpLevel_; }
    int GetCharacter() const { return character_; }
    int GetSpeakMode() const { return speakMode_; }
    int GetSide() const { return side_; }
    int IsBoardUnavailable() const { return boardUnavailable_; }
    int GetLastFrame() const { return lastFrame_; }
    HPALETTE GetPalette() const { return palette_; }
    Tobrin_Fukidashi* GetBalloon() const { return balloon_.get(); }
    ContentsWindow* GetContents() const { return contents_.get(); }
    Tobrin_AnmBitmap* GetAnimation() const { return animation_.get(); }
    const AssistantParts& GetParts() const { return parts_; }
    HWND GetVersionWindow() const { return versionDialog_; }
    StaffRoll* GetStaffRoll() const { return staffRoll_.get(); }

    // The background colour of a character's window.
    static COLORREF CharacterColour(int character);

private:
    template <class Object>
    friend LRESULT DispatchToObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    int RegisterWindowClass();
    int LoadCharacter();
    void SetBrush();
    void DeleteParts();
    int Ready() const;
    int PartsReady() const;
    AssistantFacts Facts() const;
    // 1 when a row of the table took the input.
    int Input(AssistantInput input, int argument = 0);
    void Run(const AssistantStates::Outcome& outcome);
    void Perform(AssistantAction action);
    void OnTimer();
    void OnPaint();
    void OnCommand(WPARAM code, LPARAM argument);
    void OnPopup(WPARAM code);
    void OpenPage(const char* name);
    int PlaceParts();
    int RealizePalette();
    void OnPaletteChanged(HWND changer);
    void ShowNotice(int stringId, int captionId = 0);
    int TakeBoardResult(int result);
    void SwitchBoard(AssistantInput next);
    void StageCharacter();
    void CommitCharacter();
    void OpenMenu();
    void RunVersion();
    void CloseVersion();
    static INT_PTR CALLBACK VersionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleVersion(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void InitVersion(HWND dialog);
    static int HelpFolderExists();

    HINSTANCE module_;       // this library: its resources and its window classes
    HWND host_;              // the host's main window, which the pane lies in
    HWND window_ = nullptr;  // the assistant's own window, where the character plays
    // What the user's record "Tobrin" holds (AssistantSettings), written back at the end of a
    // start that succeeded: the help level, the character and the speak mode.
    AssistantHelpLevel helpLevel_ = kHelpBeginner;
    int character_ = 0;                             // the character shown: 0, 1 or 2
    AssistantSpeakMode speakMode_ = kSpeakChatter;  // whether the character chatters unasked
    int state_ = AssistantState::kIdle;  // the state of the state table (AssistantStates)
    // The frame the last tick drew (0: the pattern's first, where a state change may cut in).
    int lastFrame_ = 0;
    // The side of the desktop the pane is on, which sets where the balloon opens.
    Side side_ = kPaneLeft;
    // The consultation board could not be read: its item and the signboard's click say so.
    int boardUnavailable_ = 0;
    int userId_;               // the logged-on user, owner of the record
    IdleChoice& idleChoice_;   // the process's choice of idle pattern, shared with the animation
    HostWindowSender sender_;  // the data messages to the host
    DataServiceLink link_;     // the data service behind them, which reads and writes the record
    AssistantParts parts_;     // the windows the user talks to the assistant through
    std::unique_ptr<Tobrin_Fukidashi> balloon_;    // the speech balloon
    std::unique_ptr<Tobrin_AnmBitmap> animation_;  // the character's patterns and their frames
    std::unique_ptr<ContentsWindow> contents_;     // the help frame with its pages
    GdiPalette palette_;                           // the character's, from its first strip
    GdiBrush brush_;                        // the class background, in the character's colour
    const char* pendingPage_ = nullptr;     // the page name of the input being handled
    int argument_ = 0;                      // the argument of the input being handled
    int switchResult_ = 0;                  // the board's last level switch
    int staged_ = 0;                        // the staged character loaded
    HWND versionDialog_ = nullptr;          // the version window while it is open
    std::unique_ptr<CDib> versionPicture_;  // its picture
    std::unique_ptr<StaffRoll> staffRoll_;  // its credits roll
    bool* destroyed_ = nullptr;  // set when the object goes while the version window runs
    // The window classes were registered: they are unregistered when the object goes.
    int registered_ = 0;
    // Only a start that succeeded writes the settings back: a failed one may have changed them
    // on its way (the menu's other picture turns chatter off).
    int started_ = 0;
};

// The assistant's start: makes the object, reads the record, initialises, creates the windows
// and starts. A failure before the start shows the box of string 1 over the host; every failure
// deletes what was made. The assistant window, or null.
HWND StartTobrin(HINSTANCE module, HWND host, const char* callerName, int sideFlag, int startMode,
                 int userId, HWND firstStartOwner, IdleChoice& idleChoice);
