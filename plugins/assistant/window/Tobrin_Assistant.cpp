/*
 * Runs an animated helper at the lower left of a host window, with its balloon, signboard, menu,
 * help board and version dialog. Messages from the mouse, the host and the parts become inputs;
 * AssistantStates looks each up with the current state and a snapshot from Facts, and Run takes
 * the new state and performs the listed actions. Some actions feed a follow-up input back, so Run
 * can nest. StartTobrin calls Create, Init, CreateWindows and Start in that order, each using what
 * came before. Afterwards the object belongs to itself and ends in Destroy, when the host says it
 * is closing.
 */
#include "plugins/assistant/window/Tobrin_Assistant.h"

#include <string>

#include "foundation/DialogContextOf.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/AssistantMessages.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/assistant/model/AssistantCommands.h"
#include "plugins/assistant/model/AssistantLog.h"
#include "plugins/assistant/model/AssistantRecord.h"
#include "plugins/assistant/window/AssistantResources.h"
#include "plugins/assistant/window/CDib.h"
#include "plugins/assistant/window/CentredPlacement.h"
#include "plugins/assistant/window/ContentsWindow.h"
#include "plugins/assistant/window/PageNameHandover.h"
#include "plugins/assistant/window/PicturePalette.h"
#include "plugins/assistant/window/StaffRoll.h"
#include "plugins/assistant/model/Tobrin_AnmBitmap.h"
#include "plugins/assistant/window/FirstHelpLevel.h"
#include "plugins/assistant/window/Tobrin_Fukidashi.h"
#include "plugins/assistant/window/WindowUserData.h"
#include "plugins/assistant/pages/Wendle_Window.h"
#include "foundation/ResourceText.h"

namespace {

const char kModule[] = "Tobrin_Assistant";
const size_t kMaxPath = 260;

using Do = AssistantAction;

int IsShown(HWND window)
{
    return window != nullptr && IsWindowVisible(window);
}

template <class Part>
HWND WindowOf(const std::unique_ptr<Part>& part)
{
    return part != nullptr ? part->GetWindow() : nullptr;
}

// With edges nonzero the border counts as inside, right and bottom included, unlike PtInRect. For
// a box from 0 to 100, x = 100 is inside with edges 1 and outside with edges 0.
int Inside(const RECT& box, POINT point, int edges)
{
    if (edges) {
        return box.left <= point.x && point.x <= box.right && box.top <= point.y &&
               point.y <= box.bottom;
    }
    return box.left < point.x && point.x < box.right && box.top < point.y && point.y < box.bottom;
}

const int kVersionDialog = 101;
const int kVersionButtonWidth = 80;
const int kVersionButtonHeight = 25;
const int kVersionButtonMargin = 8;  // above and below the OK button, under the picture

}  // namespace

Tobrin_Assistant::Tobrin_Assistant(HINSTANCE module, HWND host, int userId, IdleChoice& idleChoice)
    : module_(module),
      host_(host),
      userId_(userId),
      idleChoice_(idleChoice),
      sender_(host),
      link_(sender_)
{
}

Tobrin_Assistant::~Tobrin_Assistant()
{
    // The parts go while window_ still exists, as it was handed to them when their windows were
    // created. Settings are saved only once Start has worked, so a failed start writes nothing.
    DeleteParts();
    if (started_) {
        AssistantRecord::Save(link_, userId_,
                              AssistantSettings{helpLevel_, character_, speakMode_});
    }
    if (window_ != nullptr) {
        // The class would delete its background brush again when it goes.
        SetClassLongPtrA(window_, GCLP_HBRBACKGROUND, 0);
        // Clearing the pointer first keeps the messages that DestroyWindow sends from reaching an
        // object half torn down.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
        window_ = nullptr;
    }
    // Classes outlive a library that is unloaded; none may keep a procedure of this one.
    if (registered_) {
        // Windows refuses to unregister a class that still has a window, so this comes after the
        // parts and window_ are gone.
        for (const char* name :
             {kClassName, Tobrin_Fukidashi::kClassName, ContentsWindow::kClassName,
              Wendle_Window::kClassName, Blackboard::kClassName, Tobrin_Kanban::kClassName,
              DetailOmakeKanban::kClassName, CharaSelect::kClassName, FirstAssistant::kClassName,
              FirstHelpLevel::kClassName, StaffRoll::kClassName}) {
            UnregisterClassA(name, module_);
        }
    }
}

COLORREF Tobrin_Assistant::CharacterColour(int character)
{
    return character == 0 ? 0x00FFFF00 : 0x00ADD6FF;
}

// Picks the settings and the first state, and makes no window. Without a stored record startMode
// has no say and the first start runs; with one, 0 begins hidden and anything else idle.
int Tobrin_Assistant::Create(int startMode)
{
    if (host_ == nullptr) {
        LogTobrin(kModule, 1);
        return 0;
    }
    AssistantSettings settings = {};
    const int stored = AssistantRecord::Load(link_, userId_, &settings);
    helpLevel_ = static_cast<AssistantHelpLevel>(settings.helpLevel);
    character_ = settings.character;
    speakMode_ = static_cast<AssistantSpeakMode>(settings.speakMode);
    if (!stored) {
        state_ = AssistantState::kFirstStart;
    } else {
        state_ = startMode == 0 ? AssistantState::kHidden : AssistantState::kIdle;
    }
    return 1;
}

int Tobrin_Assistant::HelpFolderExists()
{
    WIN32_FIND_DATAA found = {};
    HANDLE search = FindFirstFileA("help", &found);
    if (search == INVALID_HANDLE_VALUE) {
        return 0;
    }
    FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Makes the parts and readies them before any window of theirs is created, using state_ and
// speakMode_ from Create. A failure returns at once and leaves the parts made so far to the
// destructor; the logged step tells which one failed.
int Tobrin_Assistant::Init()
{
    if (!HelpFolderExists()) {
        LogTobrin(kModule, 10);
        return 0;
    }
    parts_ =
        MakeAssistantParts(module_, state_ == AssistantState::kFirstStart, speakMode_, idleChoice_);
    balloon_.reset(new Tobrin_Fukidashi(module_));
    animation_.reset(new Tobrin_AnmBitmap(idleChoice_));
    contents_.reset(new ContentsWindow(module_));
    if (parts_.firstStart != nullptr && !parts_.firstStart->Init()) {
        LogTobrin(kModule, 11);
        return 0;
    }
    if (!balloon_->Init()) {
        LogTobrin(kModule, 12);
        return 0;
    }
    if (!parts_.signboard->Init()) {
        LogTobrin(kModule, 13);
        return 0;
    }
    const int menu = parts_.menu->Init();
    if (menu == 0) {
        LogTobrin(kModule, 14);
        return 0;
    }
    // The menu shows its other picture: the speak mode follows the picture.
    if (menu == 2) speakMode_ = parts_.menu->GetMode() == 0 ? kSpeakSilent : kSpeakChatter;
    if (!parts_.board->Init()) {
        LogTobrin(kModule, 15);
        return 0;
    }
    if (!parts_.characterChoice->Init()) {
        LogTobrin(kModule, 16);
        return 0;
    }
    if (!contents_->Register()) {
        LogTobrin(kModule, 17);
        return 0;
    }
    if (!RegisterWindowClass()) {
        LogTobrin(kModule, 18);
        return 0;
    }
    return LoadCharacter();
}

int Tobrin_Assistant::RegisterWindowClass()
{
    if (!RegisterAssistantClass(module_, kClassName, WndProc)) {
        return 0;
    }
    registered_ = 1;
    return 1;
}

int Tobrin_Assistant::LoadCharacter()
{
    int usable = -1;
    // The chosen character is tried first, then the others in turn: a character_ of 2 tries 2, 0,
    // 1. Figure and balloon must both load for one to count, and the loop ends at the first that
    // works.
    for (int i = 0; i < 3 && usable < 0; ++i) {
        const int character = (character_ + i) % 3;
        if (animation_->LoadPatterns(character, Tobrin_AnmBitmap::kLive) &&
            balloon_->LoadCharacter(character, Tobrin_List::kLive)) {
            usable = character;
        }
    }
    if (usable < 0) {
        LogTobrin(kModule, 20);
        return 0;
    }
    // The replacement becomes character_, so it is also what the destructor saves.
    if (usable != character_) {
        ShowNotice(IDS_ASSISTANT_CHARACTER_REPLACED);
        character_ = usable;
    }
    palette_.Reset(CDib::MakePaletteOf(*animation_->GetPaletteStrip()));
    animation_->Rewind();
    return 1;
}

void Tobrin_Assistant::SetBrush()
{
    // If no brush can be made, the old one stays in use. Otherwise the class takes the new brush
    // before brush_ gives up the old one, so the class does not point at a deleted brush in
    // between.
    HBRUSH brush = CreateSolidBrush(CharacterColour(character_));
    if (brush == nullptr) {
        return;
    }
    SetClassLongPtrA(window_, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush));
    brush_.Reset(brush);
}

// Makes the windows, starting with window_, which the parts' Create calls need. sideFlag must be 0
// or 1, as it is cast to Side. On failure the windows made so far are left in place; StartTobrin
// deletes the object and with it the rest.
int Tobrin_Assistant::CreateWindows(int sideFlag, const char* callerName, HWND firstStartOwner)
{
    if (callerName == nullptr || (sideFlag != 0 && sideFlag != 1) || host_ == nullptr ||
        module_ == nullptr) {
        LogTobrin(kModule, 30);
        return 0;
    }
    side_ = static_cast<Side>(sideFlag);
    RECT client = {};
    GetClientRect(host_, &client);
    // Without WS_VISIBLE the window begins hidden. Its lower edge meets the foot of the host's
    // client area: with a client height of 600 its top is at 600 - kWindowSide.
    window_ =
        CreateWindowExA(0, kClassName, "", WS_CHILD | WS_BORDER, 0, client.bottom - kWindowSide,
                        kWindowSide, kWindowSide, host_, nullptr, module_, this);
    if (window_ == nullptr) {
        LogTobrin(kModule, 31);
        return 0;
    }
    SetBrush();
    if (state_ == AssistantState::kFirstStart &&
        (parts_.firstStart == nullptr || !parts_.firstStart->Create(window_, firstStartOwner))) {
        LogTobrin(kModule, 32);
        return 0;
    }
    if (!balloon_->Create(window_, side_)) {
        LogTobrin(kModule, 33);
        return 0;
    }
    balloon_->Place();
    if (!parts_.signboard->Create(window_) || !parts_.menu->Create(window_)) {
        LogTobrin(kModule, 34);
        return 0;
    }
    parts_.signboard->Place();
    if (!TakeBoardResult(parts_.board->Create(window_, callerName, side_, helpLevel_))) {
        LogTobrin(kModule, 35);
        return 0;
    }
    if (!parts_.characterChoice->Create(window_)) {
        LogTobrin(kModule, 36);
        return 0;
    }
    if (!contents_->Create(window_)) {
        LogTobrin(kModule, 37);
        return 0;
    }
    if (state_ != AssistantState::kFirstStart) balloon_->SetLevel(helpLevel_);
    return 1;
}

// Turns the board's answer into 1 to go on or 0 to give up. A missing level is no failure, nor is
// a missing board: boardUnavailable_ then reports that through Facts. Notices appear only in
// kIdle, so a hidden assistant stays quiet.
int Tobrin_Assistant::TakeBoardResult(int result)
{
    const int animating = state_ == AssistantState::kIdle;
    switch (result) {
    case BoardModel::kRequestedLevel: break;
    case BoardModel::kOtherLevel:
        if (animating) {
            // The notice names the level that is missing, so it must come before helpLevel_
            // changes: with kHelpBeginner asked for, the beginner text is shown and then
            // helpLevel_ becomes kHelpExpert.
            ShowNotice(helpLevel_ == kHelpBeginner ? IDS_ASSISTANT_BEGINNER_MISSING
                                                   : IDS_ASSISTANT_EXPERT_MISSING);
            helpLevel_ = helpLevel_ == kHelpBeginner ? kHelpExpert : kHelpBeginner;
        }
        break;
    case BoardModel::kNoLevel:
        if (animating) ShowNotice(IDS_ASSISTANT_NO_BOARD);
        boardUnavailable_ = 1;
        return 1;
    default: return 0;
    }
    parts_.board->Place();
    return 1;
}

int Tobrin_Assistant::Start()
{
    // The first start runs on its own; the assistant shows itself when it is done.
    if (state_ == AssistantState::kFirstStart) {
        if (parts_.firstStart == nullptr || !parts_.firstStart->Start()) {
            LogTobrin(kModule, 41);
            return 0;
        }
        started_ = 1;
        return 1;
    }
    const AssistantStates::Outcome outcome =
        AssistantStates::Apply(state_, AssistantInput::kStart, Facts());
    if (!outcome.found) {
        LogTobrin(kModule, 40);
        return 0;
    }
    started_ = 1;
    Run(outcome);
    return 1;
}

// Stops the ticks, then deletes the parts and leaves their pointers null. Ready and PartsReady
// then answer 0, so Input does nothing, and a second call finds nothing to delete; Destroy
// followed by the destructor makes such a second call.
void Tobrin_Assistant::DeleteParts()
{
    if (window_ != nullptr) KillTimer(window_, kTimerId);
    parts_.firstStart.reset();
    animation_.reset();
    contents_.reset();
    parts_.characterChoice.reset();
    parts_.board.reset();
    parts_.menu.reset();
    parts_.signboard.reset();
    balloon_.reset();
    staffRoll_.reset();
}

// Ends the object from inside its own message. Nothing may touch a member after this call, which
// is why Handle returns a constant straight after it.
void Tobrin_Assistant::Destroy()
{
    if (window_ != nullptr) KillTimer(window_, kTimerId);
    // CloseVersion only asks the dialog's loop to end; RunVersion is still on the stack below and
    // learns from the flag that its object is gone.
    if (versionDialog_ != nullptr) CloseVersion();
    // The version window's loop returns into an object that is gone: it must not touch it.
    if (destroyed_ != nullptr) *destroyed_ = true;
    DeleteParts();
    delete this;
}

int Tobrin_Assistant::Ready() const
{
    return window_ != nullptr && host_ != nullptr && balloon_ != nullptr && animation_ != nullptr;
}

int Tobrin_Assistant::PartsReady() const
{
    return Ready() && parts_.board != nullptr && parts_.characterChoice != nullptr &&
           parts_.signboard != nullptr && parts_.menu != nullptr;
}

// A snapshot for one lookup: each Apply or Tick gets a fresh one, so a follow-up input sees what
// the actions before it changed. Facts that cannot be read stay at the defaults of AssistantFacts.
AssistantFacts Tobrin_Assistant::Facts() const
{
    AssistantFacts facts;
    facts.speakMode = speakMode_;
    facts.lastFrameZero = lastFrame_ == 0;
    facts.argument = argument_;
    facts.helpLevel = helpLevel_;
    facts.character = character_;
    facts.boardAvailable = !boardUnavailable_;
    facts.switchResult = switchResult_;
    facts.staged = staged_;
    facts.captureHeld = GetCapture() != nullptr;
    const HWND balloon = balloon_ != nullptr ? balloon_->GetWindow() : nullptr;
    facts.balloonHasWindow = balloon != nullptr;
    facts.balloonVisible = IsShown(balloon);
    facts.chatterTexts = balloon_ != nullptr && balloon_->HasChatter();
    facts.hostMinimised = host_ != nullptr && IsIconic(host_);
    POINT cursor = {};
    GetCursorPos(&cursor);
    RECT box = {};
    if (balloon != nullptr && GetWindowRect(balloon, &box)) {
        facts.cursorInBalloon = Inside(box, cursor, 1);
    }
    RECT own = {};
    if (window_ == nullptr || !GetWindowRect(window_, &own)) {
        return facts;
    }
    facts.windowOnScreen =
        own.left < GetSystemMetrics(SM_CXSCREEN) && own.top < GetSystemMetrics(SM_CYSCREEN);
    facts.cursorInWindow = Inside(own, cursor, 1);
    facts.cursorInsideWindow = Inside(own, cursor, 0);
    // The area reaches 40 pixels above the window and leaves out its own border: with own.top at
    // 500, y = 461 counts and y = 460 does not.
    RECT raised = own;
    raised.top -= 40;
    facts.cursorNearSignboard = Inside(raised, cursor, 0);
    const HWND menu = WindowOf(parts_.menu);
    RECT menuBox = {};
    facts.menuVisible = IsShown(menu);
    if (menu != nullptr && GetWindowRect(menu, &menuBox)) {
        // One box around the window, the menu and the gap between them, so crossing from one to
        // the other does not leave it. With side_ at kPaneLeft, a window at x 0 to 100, y 500 to
        // 600 and a menu at x 40 to 180, y 420 to 560 give x 0 to 180, y 420 to 600.
        RECT hover = {};
        hover.left = side_ == kPaneLeft ? own.left : menuBox.left;
        hover.right = side_ == kPaneLeft ? menuBox.right : own.right;
        hover.top = menuBox.top < own.top ? menuBox.top : own.top;
        hover.bottom = menuBox.top < own.top ? own.bottom : menuBox.bottom;
        facts.cursorInMenuBox = Inside(hover, cursor, 1);
    }
    return facts;
}

// Returns whether the state table had an entry for the input; Handle uses this to pass an unused
// left click on to Windows. argument_ stays set while the actions run, as several of them read it,
// and a nested Input replaces it.
int Tobrin_Assistant::Input(AssistantInput input, int argument)
{
    if (!Ready()) {
        return 0;
    }
    argument_ = argument;
    const AssistantStates::Outcome outcome = AssistantStates::Apply(state_, input, Facts());
    Run(outcome);
    return outcome.found;
}

// The state changes before the actions run, so messages they send and follow-up inputs they raise
// meet the new state. An action may itself change state_; the rest of the list still runs, so the
// order of the actions matters.
void Tobrin_Assistant::Run(const AssistantStates::Outcome& outcome)
{
    state_ = outcome.state;
    for (int i = 0; i < outcome.count; ++i) Perform(outcome.actions[i]);
}

void Tobrin_Assistant::Perform(AssistantAction action)
{
    switch (action) {
    case Do::kRewind: animation_->Rewind(); break;
    case Do::kStartTimer: SetTimer(window_, kTimerId, kTimerPeriodMs, nullptr); break;
    case Do::kStopTimer: KillTimer(window_, kTimerId); break;
    case Do::kRealizePalette: RealizePalette(); break;
    case Do::kReportShown:
    case Do::kReportHidden:
        SendMessageA(host_, MainWindowMessage::UM_ASSISTANT_SHOWN, 0,
                     action == Do::kReportShown ? 1 : 0);
        break;
    case Do::kShowBalloon: balloon_->Show(1); break;
    case Do::kHideBalloon:
        if (balloon_->IsVisible()) balloon_->Show(0);
        break;
    case Do::kHideSignboard:
        if (IsShown(WindowOf(parts_.signboard))) parts_.signboard->Show(0);
        break;
    case Do::kHoldChatter: speakMode_ = kSpeakChatterHeld; break;
    case Do::kResumeChatter: speakMode_ = kSpeakChatter; break;
    case Do::kOpenPage: OpenPage(pendingPage_); break;
    case Do::kActivateHost:
        // A help frame left open is the window in front: it takes the activation, so that
        // Alt+F4 closes it and not the program.
        if (contents_ != nullptr && contents_->Activate()) break;
        SetActiveWindow(host_);
        SetFocus(host_);
        break;
    case Do::kHideBoard:
        if (parts_.board != nullptr) parts_.board->Show(0);
        break;
    case Do::kClosePages: contents_->ShowMode(0); break;
    case Do::kFlipSides:
        // The balloon and the board are told to flip too, since they were given the side only at
        // creation; the menu gets side_ each time it opens.
        side_ = side_ == kPaneLeft ? kPaneRight : kPaneLeft;
        balloon_->FlipSide();
        if (parts_.board != nullptr) parts_.board->FlipSide();
        break;
    case Do::kRepaint:
        InvalidateRect(window_, nullptr, FALSE);
        UpdateWindow(window_);
        break;
    case Do::kShowSignboard: parts_.signboard->Show(1); break;
    case Do::kHideMenu:
        if (IsShown(WindowOf(parts_.menu))) parts_.menu->Show(0);
        break;
    case Do::kOpenMenu: OpenMenu(); break;
    case Do::kShowBoard:
        parts_.board->Show(1);
        parts_.board->FocusFirst();
        break;
    case Do::kFocusBoard: parts_.board->FocusFirst(); break;
    case Do::kShowChoice:
        parts_.characterChoice->Place(host_);
        parts_.characterChoice->Show(1);
        break;
    case Do::kHideChoice: parts_.characterChoice->Show(0); break;
    case Do::kStartIntroduction:
        balloon_->StartIntroduction();
        // A talk that could not start came back as its end: the state says which.
        if (state_ == AssistantState::kIntroduction) balloon_->Show(1);
        break;
    case Do::kAskLevel:
        balloon_->AskLevel();
        if (state_ == AssistantState::kLevelQuestion) balloon_->Show(1);
        break;
    case Do::kResetTalk: balloon_->ResetTalk(); break;
    case Do::kToggleSpeak:
        // Leaving silence leads to held chatter, not to chatter at once; kResumeChatter lifts the
        // hold.
        speakMode_ = speakMode_ == kSpeakSilent ? kSpeakChatterHeld : kSpeakSilent;
        break;
    case Do::kReportToggle:
        SendMessageA(host_, MainWindowMessage::UM_ASSISTANT_TOGGLE, 0, 0);
        break;
    case Do::kReportPaneShow:
        SendMessageA(host_, MainWindowMessage::UM_ASSISTANT_PANE_SHOW, 0, 0);
        break;
    case Do::kEraseRepaint:
        InvalidateRect(window_, nullptr, TRUE);
        UpdateWindow(window_);
        break;
    case Do::kSwitchLevel: SwitchBoard(AssistantInput::kLevelSwitched); break;
    case Do::kSwitchFirstLevel: SwitchBoard(AssistantInput::kFirstLevelSwitched); break;
    case Do::kBoardAvailable: boardUnavailable_ = 0; break;
    case Do::kBoardUnavailable: boardUnavailable_ = 1; break;
    case Do::kTakeLevel:
        helpLevel_ = static_cast<AssistantHelpLevel>(argument_);
        balloon_->SetLevel(argument_);
        break;
    case Do::kTakeOtherLevel:
        helpLevel_ = argument_ == kHelpBeginner ? kHelpExpert : kHelpBeginner;
        balloon_->SetLevel(helpLevel_);
        break;
    case Do::kBalloonOtherLevel:
        balloon_->SetLevel(argument_ == kHelpBeginner ? kHelpExpert : kHelpBeginner);
        break;
    case Do::kNoticeOtherLevel:
        ShowNotice(argument_ == kHelpBeginner ? IDS_ASSISTANT_BEGINNER_MISSING
                                              : IDS_ASSISTANT_EXPERT_MISSING);
        break;
    case Do::kNoticeNoBoard: ShowNotice(IDS_ASSISTANT_NO_BOARD); break;
    case Do::kStageCharacter: StageCharacter(); break;
    case Do::kCommitCharacter: CommitCharacter(); break;
    case Do::kNoticeNoCharacter: ShowNotice(IDS_ASSISTANT_NO_CHARACTER); break;
    case Do::kEndFirstStart: parts_.firstStart.reset(); break;
    case Do::kShowVersion:
        // The dialog runs its own loop: from the assistant's own message, not from inside the
        // menu's click that asked for it.
        PostMessageA(window_, AssistantCommand::UM_ASSISTANT_RUN_VERSION, 0, 0);
        break;
    case Do::kCloseVersion: CloseVersion(); break;
    case Do::kNoticeNoVersion:
        ShowNotice(IDS_ASSISTANT_NO_VERSION_PICTURE, IDS_ASSISTANT_VERSION_CAPTION);
        break;
    case Do::kNone:
    case Do::kEndTick: break;
    }
}

// The result goes into switchResult_ because Facts is the way it reaches the table. The nested Run
// uses the same argument_, so the actions it brings can still read the level asked for.
void Tobrin_Assistant::SwitchBoard(AssistantInput next)
{
    switchResult_ = parts_.board->SwitchLevel(argument_);
    Run(AssistantStates::Apply(state_, next, Facts()));
}

// Loads the new character into the staged slot, so the live one stays in use whether or not this
// works. The order of the tests means that a number outside 0 to 2 loads nothing. The follow-up
// input lets the table act on staged_.
void Tobrin_Assistant::StageCharacter()
{
    const int character = argument_;
    staged_ = character >= 0 && character <= 2 &&
              animation_->LoadPatterns(character, Tobrin_AnmBitmap::kStaged) &&
              balloon_->LoadCharacter(character, Tobrin_List::kStaged);
    Run(AssistantStates::Apply(state_, AssistantInput::kCharacterStaged, Facts()));
}

// Needs a successful StageCharacter, with argument_ unchanged since, as it becomes character_. The
// timer is off while figure and balloon change over, and setting it again begins a full new
// period.
void Tobrin_Assistant::CommitCharacter()
{
    KillTimer(window_, kTimerId);
    animation_->CommitStaged();
    balloon_->CommitCharacter();
    SetTimer(window_, kTimerId, kTimerPeriodMs, nullptr);
    character_ = argument_;
    HPALETTE palette = CDib::MakePaletteOf(*animation_->GetPaletteStrip());
    if (palette != nullptr) palette_.Reset(palette);
    SetBrush();
}

void Tobrin_Assistant::OpenMenu()
{
    POINT cursor = {};
    GetCursorPos(&cursor);
    RECT own = {};
    GetWindowRect(window_, &own);
    // The place is relative to the window's corner: a cursor at x 130 over a window at x 100 gives
    // 30. The last argument tells the menu that the cursor lies in the top 180 pixels of the
    // screen.
    parts_.menu->Place(cursor.x - own.left, cursor.y - own.top, side_, cursor.y < 180);
    parts_.menu->Show(1);
}

void Tobrin_Assistant::OnTimer()
{
    if (!PartsReady()) {
        return;
    }
    // A tick sets no argument_, so its actions see the value of the last Input.
    Run(AssistantStates::Tick(state_, Facts()));
}

void Tobrin_Assistant::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    if (dc == nullptr) {
        return;
    }
    DibCanvas canvas(dc, palette_);
    lastFrame_ = animation_ != nullptr ? animation_->DrawNext(&canvas, state_) : 0;
    EndPaint(window_, &paint);
}

void Tobrin_Assistant::OpenPage(const char* name)
{
    if (name == nullptr || contents_ == nullptr) {
        return;
    }
    char folder[MAX_PATH + 1] = "";
    // If the buffer is too small, GetCurrentDirectoryA returns the size it needs, so a length of
    // sizeof folder or more means that folder holds no usable path.
    const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
    const std::string path =
        std::string(folder, length < sizeof folder ? length : 0) + "\\help\\" + name + ".html";
    // For a folder of 6 characters and a name of 5 the path has 6 + 6 + 5 + 5 = 22 characters;
    // more than kMaxPath is refused.
    if (length == 0 || length >= sizeof folder || path.size() > kMaxPath) {
        LogTobrin(kModule, 50);
        return;
    }
    contents_->OpenPage(path.c_str());
    const int mode = contents_->ModeToBringUp();
    if (mode > 0) {
        contents_->ShowMode(mode);
    } else {
        contents_->Activate();
    }
}

// Turns the notes of the parts into inputs. A page name is freed here whether or not the object
// was ready to use it; a null name closes the board instead.
void Tobrin_Assistant::OnCommand(WPARAM code, LPARAM argument)
{
    namespace Command = AssistantCommand;
    if (code == Command::AC_OPEN_PAGE) {
        if (Ready()) {
            pendingPage_ = reinterpret_cast<const char*>(argument);
            Input(argument != 0 ? AssistantInput::kOpenPage : AssistantInput::kCloseBoard);
            // Cleared before the name is freed, so that no pointer to freed memory remains.
            pendingPage_ = nullptr;
        }
        PageNameHandover::Free(argument);
        return;
    }
    if (!PartsReady()) {
        return;
    }
    // Arguments are small numbers; anything wider is out of every range.
    const int value = argument >= -1 && argument <= 1000 ? static_cast<int>(argument) : 1000;
    // So 2 and -1 pass unchanged, while -5 and 70000 both become 1000. Testing before the cast
    // keeps a wide LPARAM from being cut down to a valid small number.
    switch (code) {
    case Command::AC_BALLOON_CLOSED: Input(AssistantInput::kBalloonClosed, value); break;
    case Command::AC_HELP_LEVEL: Input(AssistantInput::kHelpLevel, value); break;
    case Command::AC_OPEN_BOARD: Input(AssistantInput::kOpenBoard); break;
    case Command::AC_CHARACTER: Input(AssistantInput::kCharacter, value); break;
    case Command::AC_MENU_ITEM: Input(AssistantInput::kMenuItem, value); break;
    case Command::AC_MENU_CLOSED: Input(AssistantInput::kMenuClosed); break;
    case Command::AC_FIRST_START_DONE: Input(AssistantInput::kFirstStartDone, value); break;
    default: break;
    }
}

void Tobrin_Assistant::OnPopup(WPARAM code)
{
    if (code == AssistantCommand::AP_CLOSE_PAGES && contents_ != nullptr) {
        Input(AssistantInput::kClosePages);
    }
    if (code == AssistantCommand::AP_OPEN_BOARD && parts_.board != nullptr) {
        Input(AssistantInput::kPopupOpenBoard);
    }
}

int Tobrin_Assistant::PlaceParts()
{
    if (balloon_ != nullptr) balloon_->Place();
    if (parts_.signboard != nullptr) parts_.signboard->Place();
    if (parts_.board != nullptr) parts_.board->Place();
    return balloon_ != nullptr && parts_.signboard != nullptr && parts_.board != nullptr;
}

void Tobrin_Assistant::ShowNotice(int stringId, int captionId)
{
    const UINT caption = static_cast<UINT>(captionId != 0 ? captionId : IDS_ASSISTANT_CAPTION);
    ShowMessageBox(host_, LoadText(module_, static_cast<UINT>(stringId)).c_str(),
                   LoadText(module_, caption).c_str(), MB_ICONINFORMATION);
}

// Realizes the palette through the host window, then redraws the visible windows of the assistant,
// whose colours may have moved. The result is the answer to WM_QUERYNEWPALETTE: 1 if realizing
// changed anything.
int Tobrin_Assistant::RealizePalette()
{
    if (host_ == nullptr || palette_ == nullptr) {
        return 0;
    }
    const UINT changed = PicturePalette::RealizeIn(host_, palette_);
    if (changed != 0 &&
        (state_ == AssistantState::kSignboard || state_ == AssistantState::kBoard)) {
        InvalidateRect(window_, nullptr, TRUE);
    }
    const HWND frame = contents_ != nullptr ? contents_->GetWindow() : nullptr;
    for (HWND window : {WindowOf(parts_.characterChoice), WindowOf(parts_.signboard),
                        WindowOf(parts_.menu), WindowOf(parts_.board), versionDialog_, frame}) {
        if (IsShown(window)) {
            InvalidateRect(window, nullptr, TRUE);
            UpdateWindow(window);
        }
    }
    return changed != 0;
}

void Tobrin_Assistant::OnPaletteChanged(HWND changer)
{
    // Realizing in answer to a change that came from one of these windows would set off another
    // such message, and so on without end.
    for (HWND own : {host_, window_, WindowOf(parts_.signboard), WindowOf(parts_.menu),
                     WindowOf(parts_.board), WindowOf(parts_.characterChoice), versionDialog_}) {
        if (own != nullptr && own == changer) return;
    }
    if (window_ == nullptr) {
        return;
    }
    PicturePalette::OnPaletteChanged(window_, changer, palette_);
}

void Tobrin_Assistant::RunVersion()
{
    // The version item was chosen, and nothing closed it before its turn came.
    if (state_ != AssistantState::kVersion || versionDialog_ != nullptr || !PartsReady()) {
        return;
    }
    versionPicture_.reset(new CDib());
    HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(kVersionDialog),
                                reinterpret_cast<LPCSTR>(RT_DIALOG));
    HGLOBAL loaded = found != nullptr ? LoadResource(module_, found) : nullptr;
    const void* dialog = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (!versionPicture_->Load("help\\bitmap\\version.bmp") || dialog == nullptr) {
        versionPicture_.reset();
        Input(AssistantInput::kVersionMissing);
        return;
    }
    versionPicture_->CreatePalette();
    // The flag lives on this stack frame, not in the object, so it can still be read after Destroy
    // has deleted the object. destroyed_ is set back to null once the loop ends, before the flag
    // goes out of scope.
    bool destroyed = false;
    destroyed_ = &destroyed;
    DialogBoxIndirectParamA(module_, static_cast<LPCDLGTEMPLATEA>(dialog), window_, VersionProc,
                            reinterpret_cast<LPARAM>(this));
    if (destroyed) return;
    destroyed_ = nullptr;
    // A loop that ended on its own (its window destroyed from outside) leaves nothing behind.
    if (versionDialog_ != nullptr) CloseVersion();
}

// Closes the dialog and frees what it used; it also copes with no dialog open. The roll goes
// first, while the dialog that is its parent still exists.
void Tobrin_Assistant::CloseVersion()
{
    staffRoll_.reset();
    if (versionDialog_ != nullptr) {
        SetWindowLongPtrA(versionDialog_, DWLP_USER, 0);
        // EndDialog only marks the loop to end, so messages can still arrive; with versionDialog_
        // null, VersionProc turns them away.
        EndDialog(versionDialog_, IDOK);
        versionDialog_ = nullptr;
    }
    versionPicture_.reset();
    if (animation_ != nullptr) animation_->Rewind();
}

// Sets versionDialog_ first, because VersionProc drops messages until it is set, and the moves and
// ShowWindow below already send some.
void Tobrin_Assistant::InitVersion(HWND dialog)
{
    versionDialog_ = dialog;
    staffRoll_.reset(new StaffRoll(module_));
    if (!staffRoll_->RegisterClass() || !staffRoll_->Create(dialog)) {
        LogTobrin(kModule, 60);
    }
    int width = 0;
    int height = 0;
    // A picture of 400 by 300 puts the button at x (400 - 80) / 2 = 160 and y 300 + 8 = 308.
    versionPicture_->GetSize(&width, &height);
    // The button goes below the picture, which the client area shows whole.
    MoveWindow(GetDlgItem(dialog, IDOK), (width - kVersionButtonWidth) / 2,
               height + kVersionButtonMargin, kVersionButtonWidth, kVersionButtonHeight, FALSE);
    // The frame as the window has it (without a window manager there may be none).
    RECT outer = {};
    RECT client = {};
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &client);
    // Outer size minus client size is the frame. With the same picture, an outer size of 300 by
    // 200 and a client area of 290 by 170, the dialog becomes 400 + 10 = 410 wide and 300 + 25 +
    // 16 + 30 = 371 high.
    const SIZE size = {width + (outer.right - outer.left) - client.right,
                       height + kVersionButtonHeight + 2 * kVersionButtonMargin +
                           (outer.bottom - outer.top) - client.bottom};
    const RECT place = CentredOverWindow(host_, size);
    MoveWindow(dialog, place.left, place.top, place.right - place.left, place.bottom - place.top,
               FALSE);
    ShowWindow(dialog, SW_SHOW);
}

INT_PTR Tobrin_Assistant::HandleVersion(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    // Read afresh for each message. Input may delete the picture through CloseVersion, so the
    // cases below that call it return straight afterwards.
    const HPALETTE palette = versionPicture_ != nullptr ? versionPicture_->GetPalette() : nullptr;
    LRESULT result = 0;
    if (PicturePalette::Handle(dialog, message, wParam, palette, &result)) {
        return result;
    }
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(dialog, &paint);
        if (dc != nullptr && versionPicture_ != nullptr) {
            PicturePalette::Realize(dc, palette);
            versionPicture_->Draw(dc, 0, 0);
        }
        EndPaint(dialog, &paint);
        return TRUE;
    }
    case WM_LBUTTONDOWN:
        if (staffRoll_ != nullptr) staffRoll_->Start();
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return FALSE;
        Input(AssistantInput::kVersionClosed);
        return TRUE;
    case WM_CLOSE: Input(AssistantInput::kVersionClosed); return TRUE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK Tobrin_Assistant::VersionProc(HWND dialog, UINT message, WPARAM wParam,
                                               LPARAM lParam)
{
    Tobrin_Assistant* assistant = DialogContextOf<Tobrin_Assistant>(dialog, message, lParam);
    if (assistant == nullptr) return FALSE;
    if (message == WM_INITDIALOG) {
        assistant->InitVersion(dialog);
        return FALSE;
    }
    // This turns messages away before InitVersion and after CloseVersion, when HandleVersion has
    // no dialog state to work with.
    if (assistant->versionDialog_ != dialog) return FALSE;
    return assistant->HandleVersion(dialog, message, wParam, lParam);
}

LRESULT Tobrin_Assistant::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    namespace Host = AssistantMessage;
    switch (message) {
    case WM_MOVE:
    case WM_WINDOWPOSCHANGED:
        // Answering WM_WINDOWPOSCHANGED here keeps DefWindowProcA from sending WM_MOVE and WM_SIZE
        // for the same change, so the parts are placed once.
        if (PlaceParts()) return 0;
        break;
    case WM_LBUTTONDOWN:
        if (PartsReady() && Input(AssistantInput::kLeftDown)) return 0;
        break;
    case WM_RBUTTONDOWN:
        if (PartsReady()) Input(AssistantInput::kRightDown);
        return 0;
    case WM_RBUTTONUP:
        if (PartsReady()) Input(AssistantInput::kRightUp);
        return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam itself, so they are masked off before the
        // comparison. Swallowing SC_CLOSE keeps the user from closing this window on its own.
        if ((wParam & 0xFFF0) == SC_CLOSE) return 0;
        break;
    case WM_TIMER:
        if (wParam == kTimerId) OnTimer();
        return 0;
    case WM_QUERYNEWPALETTE: return RealizePalette();
    case WM_PALETTECHANGED: OnPaletteChanged(reinterpret_cast<HWND>(wParam)); return 0;
    case AssistantCommand::UM_ASSISTANT_COMMAND: OnCommand(wParam, lParam); return 0;
    case AssistantCommand::UM_ASSISTANT_POPUP: OnPopup(wParam); return 0;
    case AssistantCommand::UM_ASSISTANT_RUN_VERSION: RunVersion(); return 0;
    case Host::UM_ASSISTANT_SHOW: Input(AssistantInput::kShow); return 0;
    case Host::UM_HOST_CLOSING: Destroy(); return 0;
    case Host::UM_PANE_SIDE: Input(AssistantInput::kPaneSide); return 0;
    case Host::UM_ASSISTANT_HIDE: Input(AssistantInput::kHide); return 0;
    case Host::UM_USER_ACTIVE:
        Input(lParam ? AssistantInput::kUserActive : AssistantInput::kUserIdle);
        return 0;
    case Host::UM_ACTIVE_PLUGIN:
        if (parts_.board != nullptr && !boardUnavailable_) {
            parts_.board->SetTopic(reinterpret_cast<const char*>(lParam));
        }
        return 0;
    case Host::UM_ASSISTANT_HELP:
        if (PartsReady()) Input(AssistantInput::kOpenBoard);
        return 0;
    default: break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

LRESULT CALLBACK Tobrin_Assistant::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A page name posted to a window whose object is gone is still freed.
    if (message == AssistantCommand::UM_ASSISTANT_COMMAND &&
        wParam == AssistantCommand::AC_OPEN_PAGE &&
        UserDataOf<Tobrin_Assistant>(window) == nullptr) {
        // Freed here or in OnCommand, not in both: OnCommand runs only when there is an object.
        PageNameHandover::Free(lParam);
    }
    return DispatchToObject<Tobrin_Assistant>(window, message, wParam, lParam);
}

// Builds and starts the assistant. On success the caller gets only the window; the object lives on
// until the host sends UM_HOST_CLOSING. On failure the object is deleted and null comes back; a
// failure in the first three steps also shows a message box, while a failed Start shows none here.
HWND StartTobrin(HINSTANCE module, HWND host, const char* callerName, int sideFlag, int startMode,
                 int userId, HWND firstStartOwner, IdleChoice& idleChoice)
{
    if (host == nullptr) {
        return nullptr;
    }
    if (callerName == nullptr) {
        callerName = "Dravik";
    }
    Tobrin_Assistant* assistant = new Tobrin_Assistant(module, host, userId, idleChoice);
    if (!assistant->Create(startMode) || !assistant->Init() ||
        !assistant->CreateWindows(sideFlag, callerName, firstStartOwner)) {
        ShowMessageBox(host, LoadText(module, IDS_ASSISTANT_CANNOT_START).c_str(),
                       LoadText(module, IDS_ASSISTANT_CAPTION).c_str(), MB_ICONERROR);
        delete assistant;
        return nullptr;
    }
    if (!assistant->Start()) {
        delete assistant;
        return nullptr;
    }
    return assistant->GetWindow();
}
