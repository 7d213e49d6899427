/*
 * Runs a user's first start as a sequence of windows. Init loads what is needed, Create makes the
 * windows and Start begins the talk, and they must be called in that order. From then on the timer
 * drives the animation and commands drive the rest: the closed balloon brings up the level choice,
 * whose answer is passed on to the assistant window.
 */
#include "plugins/assistant/window/FirstAssistant.h"

#include "plugins/assistant/model/AssistantCommands.h"
#include "plugins/assistant/model/AssistantLog.h"
#include "plugins/assistant/model/AssistantStates.h"
#include "plugins/assistant/window/CDib.h"
#include "plugins/assistant/window/FirstHelpLevel.h"
#include "plugins/assistant/model/Tobrin_AnmBitmap.h"
#include "plugins/assistant/window/Tobrin_Fukidashi.h"
#include "plugins/assistant/window/WindowUserData.h"

namespace {

const char kModule[] = "Tobrin_FirstAssistant";

}  // namespace

FirstAssistant::FirstAssistant(HINSTANCE module, IdleChoice& idleChoice)
    : module_(module),
      balloon_(new Tobrin_Fukidashi(module)),
      animation_(new Tobrin_AnmBitmap(idleChoice)),
      level_(new FirstHelpLevel(module))
{
}

// The level choice's window is owned by window_, and Windows destroys owned windows together with
// their owner. Its object therefore goes first, while its window handle is still valid.
FirstAssistant::~FirstAssistant()
{
    balloon_.reset();
    animation_.reset();
    level_.reset();
    if (window_ != nullptr) {
        KillTimer(window_, kTimerId);
        // Cuts the link to this object, so that the messages sent by DestroyWindow no longer reach
        // it.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

HWND FirstAssistant::GetLevelWindow() const
{
    return level_->GetWindow();
}

int FirstAssistant::Init()
{
    if (!balloon_->Init() || !balloon_->LoadCharacter(0, Tobrin_List::kLive)) {
        LogTobrin(kModule, 1);
        return 0;
    }
    if (!level_->Init()) {
        LogTobrin(kModule, 2);
        return 0;
    }
    if (!RegisterAssistantClass(module_, kClassName, WndProc)) {
        LogTobrin(kModule, 3);
        return 0;
    }
    if (!animation_->LoadPatterns(0, Tobrin_AnmBitmap::kLive)) {
        LogTobrin(kModule, 4);
        return 0;
    }
    // The palette is made from the loaded patterns, so this has to follow LoadPatterns; OnPaint
    // hands it to the canvas.
    palette_.Reset(CDib::MakePaletteOf(*animation_->GetPaletteStrip()));
    animation_->Rewind();
    // Set last, so that Create refuses an object whose Init stopped at an earlier step.
    initialised_ = 1;
    return 1;
}

int FirstAssistant::Create(HWND assistantWindow, HWND owner)
{
    if (!initialised_ || assistantWindow == nullptr || owner == nullptr) {
        LogTobrin(kModule, 10);
        return 0;
    }
    // Centred on the primary screen: at 1024 x 768 the corner is at 512 - 49 = 463 and 384 - 49 =
    // 335.
    window_ = CreateWindowExA(0, kClassName, "", WS_POPUP | WS_BORDER,
                              GetSystemMetrics(SM_CXSCREEN) / 2 - kWindowSide / 2,
                              GetSystemMetrics(SM_CYSCREEN) / 2 - kWindowSide / 2, kWindowSide,
                              kWindowSide, owner, nullptr, module_, this);
    if (window_ == nullptr) {
        LogTobrin(kModule, 11);
        return 0;
    }
    if (!balloon_->Create(window_, 1)) {
        LogTobrin(kModule, 12);
        return 0;
    }
    balloon_->Place();
    if (!level_->Create(window_)) {
        LogTobrin(kModule, 13);
        return 0;
    }
    assistant_ = assistantWindow;
    return 1;
}

int FirstAssistant::Start()
{
    if (window_ == nullptr) {
        LogTobrin(kModule, 20);
        return 0;
    }
    animation_->Rewind();
    SetTimer(window_, kTimerId, kTimerPeriodMs, nullptr);
    ShowWindow(window_, SW_SHOW);
    balloon_->Place();
    balloon_->Show(1);
    balloon_->StartIntroduction();
    return 1;
}

void FirstAssistant::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    if (dc == nullptr) return;
    DibCanvas canvas(dc, palette_);
    animation_->DrawNext(&canvas, AssistantState::kFirstStart);
    EndPaint(window_, &paint);
}

// A closed balloon counts only with argument 1; other values leave the windows as they are. For
// AC_FIRST_START_DONE the argument is the chosen level and is passed on unchanged.
void FirstAssistant::OnCommand(WPARAM code, LPARAM argument)
{
    if (code == AssistantCommand::AC_BALLOON_CLOSED && argument == 1) {
        balloon_->Show(0);
        ShowWindow(window_, SW_HIDE);
        level_->Show(1);
        return;
    }
    if (code == AssistantCommand::AC_FIRST_START_DONE) {
        level_->Show(0);
        // Posted, not sent: this runs inside the SendMessage of FirstHelpLevel::Choose, which can
        // return before the assistant window acts on the level.
        PostMessageA(assistant_, AssistantCommand::UM_ASSISTANT_COMMAND,
                     AssistantCommand::AC_FIRST_START_DONE, argument);
    }
}

LRESULT FirstAssistant::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kTimerId) {
            // UpdateWindow paints the frame at once; an invalidated window alone would wait until
            // the message queue has nothing more urgent.
            InvalidateRect(window_, nullptr, FALSE);
            UpdateWindow(window_);
        }
        return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ACTIVATE:
        // Activation is handed on to the balloon, once it has a window.
        if (LOWORD(wParam) != WA_INACTIVE && balloon_->GetWindow() != nullptr) {
            SetActiveWindow(balloon_->GetWindow());
        }
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself, so 0xF063 must still match
        // SC_CLOSE (0xF060). Swallowing it keeps Alt+F4 from ending the first start without a
        // level.
        if ((wParam & 0xFFF0) == SC_CLOSE) return 0;
        break;
    case AssistantCommand::UM_ASSISTANT_COMMAND: OnCommand(wParam, lParam); return 0;
    default: break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

LRESULT CALLBACK FirstAssistant::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchToObject<FirstAssistant>(window, message, wParam, lParam);
}
