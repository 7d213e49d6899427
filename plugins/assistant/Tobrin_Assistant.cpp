/*
 * Runs the assistant as a child window of the host, with a balloon, an animation, a help frame and
 * optional further parts. StartTobrin calls Create, Init, CreateWindows and Start in that order,
 * each relying on the one before. Afterwards Handle turns window messages into inputs,
 * AssistantStates picks the new state and the actions, and Run stores the state and performs the
 * actions. The timer drives ticks, and the result of each paint tells the next tick whether a
 * pattern has ended. The object lives until the host announces its closing, and then deletes
 * itself.
 */
#include "plugins/assistant/Tobrin_Assistant.h"

#include <string>

#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/AssistantMessages.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/assistant/AssistantCommands.h"
#include "plugins/assistant/AssistantLog.h"
#include "plugins/assistant/AssistantRecord.h"
#include "plugins/assistant/AssistantResources.h"
#include "plugins/assistant/CDib.h"
#include "plugins/assistant/ContentsWindow.h"
#include "plugins/assistant/PageNameHandover.h"
#include "plugins/assistant/Tobrin_AnmBitmap.h"
#include "plugins/assistant/Tobrin_Fukidashi.h"
#include "plugins/assistant/WindowUserData.h"
#include "plugins/assistant/pages/Wendle_Window.h"

namespace {

const char kModule[] = "Tobrin_Assistant";
const size_t kMaxPath = 260;

using Do = AssistantAction;

int IsShown(HWND window)
{
    return window != nullptr && IsWindowVisible(window);
}

HWND WindowOf(const AssistantPicture* part)
{
    return part != nullptr ? part->GetWindow() : nullptr;
}

// Emptying the buffer first leaves a valid empty string when the resource has no such string.
void LoadText(HINSTANCE module, int id, char* text, int size)
{
    text[0] = '\0';
    LoadStringA(module, id, text, size);
}

}  // namespace

// link_ is built on sender_, so sender_ must be declared before it in the class: members are
// initialised in the order of declaration, not of this list.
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
    // After Destroy this is a second call and finds the parts already null.
    DeleteParts();
    AssistantRecord::Save(link_, userId_, AssistantSettings{helpLevel_, character_, speakMode_});
    if (window_ != nullptr) {
        // The class would delete its background brush again when it goes.
        SetClassLongPtrA(window_, GCLP_HBRBACKGROUND, 0);
        // With the link to the object cut, messages sent while the window is being destroyed no
        // longer reach it.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
        window_ = nullptr;
    }
    // Only now, since neither the class nor a window refers to the brush any more.
    if (brush_ != nullptr) DeleteObject(brush_);
    if (palette_ != nullptr) DeleteObject(palette_);
    // Classes outlive a library that is unloaded; none may keep a procedure of this one.
    if (registered_) {
        for (const char* name : {kClassName, Tobrin_Fukidashi::kClassName,
                                 ContentsWindow::kClassName, Wendle_Window::kClassName}) {
            UnregisterClassA(name, module_);
        }
    }
}

// In 0x00BBGGRR order character 0 gets cyan (blue and green full, no red); the other characters
// share a light orange (red FF, green D6, blue AD).
COLORREF Tobrin_Assistant::CharacterColour(int character)
{
    return character == 0 ? 0x00FFFF00 : 0x00ADD6FF;
}

// Loads the settings and chooses the first state; no window is made yet. Without a stored record
// startMode is not looked at; with one, 0 starts hidden and any other value idle.
int Tobrin_Assistant::Create(int startMode)
{
    if (host_ == nullptr) {
        LogTobrin(kModule, 1);
        return 0;
    }
    AssistantSettings settings = {};
    const int stored = AssistantRecord::Load(link_, userId_, &settings);
    helpLevel_ = settings.helpLevel;
    character_ = settings.character;
    speakMode_ = settings.speakMode;
    if (!stored) {
        state_ = AssistantState::kFirstStart;
    } else {
        state_ = startMode == 0 ? AssistantState::kHidden : AssistantState::kIdle;
    }
    return 1;
}

int Tobrin_Assistant::HelpFolderExists()
{
    // The name is relative, so the folder is looked for in the current directory, as OpenPage does
    // for its pages. A plain file called help is found too, hence the test of the directory
    // attribute.
    WIN32_FIND_DATAA found = {};
    HANDLE search = FindFirstFileA("help", &found);
    if (search == INVALID_HANDLE_VALUE) {
        return 0;
    }
    FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Makes the parts and prepares them before any window exists. Each failing step logs its own
// number and ends the start; what was made until then is left to the destructor. Optional parts
// that are null are passed over.
int Tobrin_Assistant::Init()
{
    if (!HelpFolderExists()) {
        LogTobrin(kModule, 10);
        return 0;
    }
    parts_ = MakeAssistantParts(module_, state_ == AssistantState::kFirstStart);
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
    if (parts_.signboard != nullptr && !parts_.signboard->Init()) {
        LogTobrin(kModule, 13);
        return 0;
    }
    if (parts_.menu != nullptr) {
        // Both 1 and 2 are success. With 2, speak mode 0 becomes 1, while 1 and 2 become 0.
        const int menu = parts_.menu->Init();
        if (menu == 0) {
            LogTobrin(kModule, 14);
            return 0;
        }
        // The menu shows its other picture: the speak mode follows the picture.
        if (menu == 2) speakMode_ = speakMode_ == 0 ? 1 : 0;
    }
    if (parts_.board != nullptr && !parts_.board->Init()) {
        LogTobrin(kModule, 15);
        return 0;
    }
    if (parts_.characterChoice != nullptr && !parts_.characterChoice->Init()) {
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
    // Tells the destructor that there are classes to unregister.
    registered_ = 1;
    return 1;
}

// Tries the chosen character first and then the other two in a circle: from 2 the order is 2, 0,
// 1. A character is usable only if both its patterns and its balloon data load, so animation and
// balloon end up with the same one.
int Tobrin_Assistant::LoadCharacter()
{
    int usable = -1;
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
    // The user is told of the replacement, and since character_ takes it over, the destructor
    // saves it as the new choice.
    if (usable != character_) {
        ShowNotice(IDS_ASSISTANT_CHARACTER_REPLACED);
        character_ = usable;
    }
    if (palette_ != nullptr) DeleteObject(palette_);
    // The palette comes from the loaded patterns, so it has to be made again after each load.
    palette_ = CDib::MakePaletteOf(*animation_->GetPaletteStrip());
    animation_->Rewind();
    return 1;
}

// The class gets the new brush before the old one is deleted, so it never holds a deleted brush.
// If no brush can be made, the old one stays in use.
void Tobrin_Assistant::SetBrush()
{
    HBRUSH brush = CreateSolidBrush(CharacterColour(character_));
    if (brush == nullptr) {
        return;
    }
    SetClassLongPtrA(window_, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush));
    if (brush_ != nullptr) DeleteObject(brush_);
    brush_ = brush;
}

// Needs Init to have made the parts. The assistant's own window comes first because it is handed
// to all the others as their owner. On failure the caller deletes the object, which also clears
// away the windows made so far.
int Tobrin_Assistant::CreateWindows(int sideFlag, const char* callerName, HWND firstStartOwner)
{
    if (callerName == nullptr || (sideFlag != 0 && sideFlag != 1) || host_ == nullptr ||
        module_ == nullptr) {
        LogTobrin(kModule, 30);
        return 0;
    }
    side_ = sideFlag;
    RECT client = {};
    GetClientRect(host_, &client);
    // Sits in the lower left corner of the host: in a client area 600 high the top is 600 less
    // kWindowSide. The object goes along as the creation parameter.
    window_ =
        CreateWindowExA(0, kClassName, "", WS_CHILD | WS_BORDER, 0, client.bottom - kWindowSide,
                        kWindowSide, kWindowSide, host_, nullptr, module_, this);
    if (window_ == nullptr) {
        LogTobrin(kModule, 31);
        return 0;
    }
    SetBrush();
    if (state_ == AssistantState::kFirstStart && parts_.firstStart != nullptr &&
        !parts_.firstStart->Create(window_, firstStartOwner)) {
        LogTobrin(kModule, 32);
        return 0;
    }
    if (!balloon_->Create(window_, side_)) {
        LogTobrin(kModule, 33);
        return 0;
    }
    balloon_->Place();
    for (AssistantPicture* part : {parts_.signboard.get(), parts_.menu.get()}) {
        if (part != nullptr && !part->Create(window_)) {
            LogTobrin(kModule, 34);
            return 0;
        }
    }
    if (parts_.board == nullptr) {
        boardUnavailable_ = 1;
    } else {
        // Results 1 and 2 both give a board that can be placed; 3 lets the start go on but marks
        // the board as unavailable, and anything else ends it.
        const int board = parts_.board->Create(window_, callerName, side_, helpLevel_);
        if (board < 1 || board > 3) {
            LogTobrin(kModule, 35);
            return 0;
        }
        if (board == 3) boardUnavailable_ = 1;
        if (board != 3) parts_.board->Place();
    }
    if (parts_.characterChoice != nullptr && !parts_.characterChoice->Create(window_)) {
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

// Performs the actions for the starting state, such as starting the timer when idle. A state
// without a row for kStart counts as a failure.
int Tobrin_Assistant::Start()
{
    const AssistantStates::Outcome outcome =
        AssistantStates::Apply(state_, AssistantInput::kStart, Facts());
    if (!outcome.found) {
        LogTobrin(kModule, 40);
        return 0;
    }
    Run(outcome);
    return 1;
}

// The timer stops first, so that no new tick is raised for parts that are going. Since the
// pointers become null, a second call does no harm, and Ready answers 0 from here on.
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
}

// Needs an object made with new, and nothing may touch a member after the call.
void Tobrin_Assistant::Destroy()
{
    DeleteParts();
    delete this;
}

// Input and OnTimer check this before Run, since Perform uses these four without testing them.
int Tobrin_Assistant::Ready() const
{
    return window_ != nullptr && host_ != nullptr && balloon_ != nullptr && animation_ != nullptr;
}

// Takes one snapshot of the cursor, the windows and the last paint, which then serves for a whole
// input or tick.
AssistantFacts Tobrin_Assistant::Facts() const
{
    AssistantFacts facts;
    facts.speakMode = speakMode_;
    facts.lastFrameZero = lastFrame_ == 0;
    const HWND balloon = balloon_ != nullptr ? balloon_->GetWindow() : nullptr;
    facts.balloonHasWindow = balloon != nullptr;
    facts.hostMinimised = host_ != nullptr && IsIconic(host_);
    POINT cursor = {};
    GetCursorPos(&cursor);
    RECT box = {};
    if (balloon != nullptr && GetWindowRect(balloon, &box)) {
        // Both edges count: with left 100 and right 300, a cursor at x 300 is inside. The
        // rectangle is also valid for a hidden balloon, so a new chatter text does not open under
        // the cursor.
        facts.cursorInBalloon = box.left <= cursor.x && cursor.x <= box.right &&
                                box.top <= cursor.y && cursor.y <= box.bottom;
    }
    RECT own = {};
    if (window_ != nullptr && GetWindowRect(window_, &own)) {
        facts.windowOnScreen =
            own.left < GetSystemMetrics(SM_CXSCREEN) && own.top < GetSystemMetrics(SM_CYSCREEN);
    }
    return facts;
}

void Tobrin_Assistant::Input(AssistantInput input)
{
    if (!Ready()) {
        return;
    }
    Run(AssistantStates::Apply(state_, input, Facts()));
}

// The state is stored before the actions run, because painting and RealizePalette, called from
// them, read state_.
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
        // lParam carries the difference between the two reports: 1 for shown, 0 for hidden.
        SendMessageA(host_, MainWindowMessage::UM_ASSISTANT_SHOWN, 0,
                     action == Do::kReportShown ? 1 : 0);
        break;
    case Do::kShowBalloon: balloon_->Show(1); break;
    case Do::kHideBalloon:
        if (balloon_->IsVisible()) balloon_->Show(0);
        break;
    case Do::kHideSignboard:
        if (IsShown(WindowOf(parts_.signboard.get()))) parts_.signboard->Show(0);
        break;
    case Do::kHoldChatter: speakMode_ = 2; break;
    case Do::kResumeChatter: speakMode_ = 1; break;
    // The name is only set while OnCommand is handling the page request.
    case Do::kOpenPage: OpenPage(pendingPage_); break;
    case Do::kActivateHost:
        SetActiveWindow(host_);
        SetFocus(host_);
        break;
    case Do::kHideBoard:
        if (parts_.board != nullptr) parts_.board->Show(0);
        break;
    case Do::kClosePages: contents_->ShowMode(0); break;
    case Do::kFlipSides:
        // The balloon and the board each turn their own side over, so all must have started from
        // the same value, which CreateWindows passes to them.
        side_ = side_ == 0 ? 1 : 0;
        balloon_->FlipSide();
        if (parts_.board != nullptr) parts_.board->FlipSide();
        break;
    case Do::kRepaint:
        // UpdateWindow has WM_PAINT handled at once instead of when the queue is empty; FALSE
        // leaves the background unerased between frames.
        InvalidateRect(window_, nullptr, FALSE);
        UpdateWindow(window_);
        break;
    case Do::kNone:
    // kEndTick has already done its work inside AssistantStates::Tick.
    case Do::kEndTick: break;
    }
}

void Tobrin_Assistant::OnTimer()
{
    if (!Ready()) {
        return;
    }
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
    // The result is kept for Facts: 0 becomes lastFrameZero, by which the next tick sees that the
    // pattern has ended.
    lastFrame_ = animation_ != nullptr ? animation_->DrawNext(&canvas, state_) : 0;
    EndPaint(window_, &paint);
}

// Builds the full path from the current directory: in C:\App the name intro gives
// C:\App\help\intro.html. A path over 260 characters is logged and not opened.
void Tobrin_Assistant::OpenPage(const char* name)
{
    if (name == nullptr || contents_ == nullptr) {
        return;
    }
    char folder[MAX_PATH + 1] = "";
    const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
    const std::string path =
        std::string(folder, length < sizeof folder ? length : 0) + "\\help\\" + name + ".html";
    // GetCurrentDirectoryA returns 0 on failure and the size it needs when the buffer is too
    // small, so both cases have to be ruled out.
    if (length == 0 || length >= sizeof folder || path.size() > kMaxPath) {
        LogTobrin(kModule, 50);
        return;
    }
    contents_->OpenPage(path.c_str());
    const int mode = contents_->ModeToBringUp();
    if (mode > 0) contents_->ShowMode(mode);
}

// Takes over the page name in argument and frees it even when the assistant is not ready.
// pendingPage_ lends it to Perform for the length of the Input call and is cleared before the
// memory goes. A zero argument means closing the board.
void Tobrin_Assistant::OnCommand(WPARAM code, LPARAM argument)
{
    if (code == AssistantCommand::AC_OPEN_PAGE) {
        if (Ready()) {
            pendingPage_ = reinterpret_cast<const char*>(argument);
            Input(argument != 0 ? AssistantInput::kOpenPage : AssistantInput::kCloseBoard);
            pendingPage_ = nullptr;
        }
        PageNameHandover::Free(argument);
    }
}

void Tobrin_Assistant::OnPopup(WPARAM code)
{
    if (code == AssistantCommand::AP_CLOSE_PAGES && contents_ != nullptr) {
        Input(AssistantInput::kClosePages);
    }
}

// The parts can be null here, as DeleteParts empties them while the window still exists.
void Tobrin_Assistant::PlaceParts()
{
    if (balloon_ != nullptr) balloon_->Place();
    if (parts_.board != nullptr) parts_.board->Place();
}

void Tobrin_Assistant::ShowNotice(int stringId)
{
    char text[512];
    char caption[64];
    LoadText(module_, stringId, text, sizeof text);
    LoadText(module_, IDS_ASSISTANT_CAPTION, caption, sizeof caption);
    ShowMessageBox(host_, text, caption, MB_ICONINFORMATION);
}

// Realizes the character's palette through the host's device context and then repaints the visible
// part windows, whether or not an entry changed. The result says whether one did, which is also
// the answer to WM_QUERYNEWPALETTE.
int Tobrin_Assistant::RealizePalette()
{
    if (host_ == nullptr || palette_ == nullptr) {
        return 0;
    }
    HDC dc = GetDC(host_);
    HPALETTE old = SelectPalette(dc, palette_, FALSE);
    const UINT changed = ::RealizePalette(dc);
    // The old palette goes back in before the device context is released, so that palette_ can be
    // deleted later.
    SelectPalette(dc, old, FALSE);
    ReleaseDC(host_, dc);
    if (changed != 0 &&
        (state_ == AssistantState::kSignboard || state_ == AssistantState::kBoard)) {
        InvalidateRect(window_, nullptr, TRUE);
    }
    const HWND board = parts_.board != nullptr ? parts_.board->GetWindow() : nullptr;
    const HWND frame = contents_ != nullptr ? contents_->GetWindow() : nullptr;
    for (HWND window : {WindowOf(parts_.characterChoice.get()), WindowOf(parts_.signboard.get()),
                        WindowOf(parts_.menu.get()), board, frame}) {
        if (IsShown(window)) {
            InvalidateRect(window, nullptr, TRUE);
            UpdateWindow(window);
        }
    }
    return changed != 0;
}

// A change caused by one of the windows listed here is ignored: realizing again in answer to it
// would raise the same message over and over.
void Tobrin_Assistant::OnPaletteChanged(HWND changer)
{
    const HWND board = parts_.board != nullptr ? parts_.board->GetWindow() : nullptr;
    for (HWND own : {host_, window_, WindowOf(parts_.signboard.get()), WindowOf(parts_.menu.get()),
                     board, WindowOf(parts_.characterChoice.get())}) {
        if (own != nullptr && own == changer) return;
    }
    if (window_ == nullptr || palette_ == nullptr) {
        return;
    }
    HDC dc = GetDC(window_);
    HPALETTE old = SelectPalette(dc, palette_, FALSE);
    // UpdateColors matches the pixels already on the screen to the new system palette, without a
    // full repaint.
    if (::RealizePalette(dc) != 0) UpdateColors(dc);
    SelectPalette(dc, old, FALSE);
    ReleaseDC(window_, dc);
}

LRESULT Tobrin_Assistant::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    namespace Host = AssistantMessage;
    switch (message) {
    case WM_MOVE:
    // Goes on to the default procedure, which derives WM_MOVE and WM_SIZE from
    // WM_WINDOWPOSCHANGED.
    case WM_WINDOWPOSCHANGED: PlaceParts(); break;
    case WM_PAINT: OnPaint(); return 0;
    case WM_SYSCOMMAND:
        // Swallows the close command; the low four bits belong to the system and are masked off.
        if ((wParam & 0xFFF0) == SC_CLOSE) return 0;
        break;
    case WM_TIMER:
        if (wParam == kTimerId) OnTimer();
        return 0;
    case WM_QUERYNEWPALETTE: return RealizePalette();
    case WM_PALETTECHANGED: OnPaletteChanged(reinterpret_cast<HWND>(wParam)); return 0;
    case AssistantCommand::UM_ASSISTANT_COMMAND: OnCommand(wParam, lParam); return 0;
    case AssistantCommand::UM_ASSISTANT_POPUP: OnPopup(wParam); return 0;
    case Host::UM_ASSISTANT_SHOW: Input(AssistantInput::kShow); return 0;
    // The object is gone after Destroy, so this returns at once without reading a member.
    case Host::UM_HOST_CLOSING: Destroy(); return 0;
    case Host::UM_PANE_SIDE: Input(AssistantInput::kPaneSide); return 0;
    case Host::UM_ASSISTANT_HIDE: Input(AssistantInput::kHide); return 0;
    case Host::UM_USER_ACTIVE:
        Input(lParam ? AssistantInput::kUserActive : AssistantInput::kUserIdle);
        return 0;
    case Host::UM_ACTIVE_PLUGIN:
    case Host::UM_ASSISTANT_HELP:
        // The board takes the topic and opens on F1; without a board neither does anything.
        return 0;
    default: break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

// Static entry point of the class: finds the object by its window and passes the message on to it.
LRESULT CALLBACK Tobrin_Assistant::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A page name posted to a window whose object is gone is still freed.
    if (message == AssistantCommand::UM_ASSISTANT_COMMAND &&
        wParam == AssistantCommand::AC_OPEN_PAGE &&
        UserDataOf<Tobrin_Assistant>(window) == nullptr) {
        PageNameHandover::Free(lParam);
    }
    return DispatchToObject<Tobrin_Assistant>(window, message, wParam, lParam);
}

// Returns the assistant's window, or null on failure. A failure in the first three steps shows an
// error box, one in Start only returns null; in both cases the object is deleted here. After
// success no pointer is kept, and the object belongs to its window until UM_HOST_CLOSING.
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
    // The || stops at the first step that fails, so a later step never runs on a half-prepared
    // object.
    if (!assistant->Create(startMode) || !assistant->Init() ||
        !assistant->CreateWindows(sideFlag, callerName, firstStartOwner)) {
        char text[512];
        char caption[64];
        LoadText(module, IDS_ASSISTANT_CANNOT_START, text, sizeof text);
        LoadText(module, IDS_ASSISTANT_CAPTION, caption, sizeof caption);
        ShowMessageBox(host, text, caption, MB_ICONERROR);
        delete assistant;
        return nullptr;
    }
    if (!assistant->Start()) {
        delete assistant;
        return nullptr;
    }
    return assistant->GetWindow();
}
