/*
 * Runs a top-level frame with three buttons above a page view and moves through a history of
 * opened pages. Register makes the view object and the window class, and Create needs both before
 * it builds the frame, buttons, palette and page window. A page change goes through the history,
 * which says whether to load and which button gets the focus; then the buttons are enabled to
 * match. The focus normally sits on a button, so ButtonProc copies key messages to the frame,
 * where scrolling, Tab and Enter are handled. Closing and the board are left to the owner through
 * posted messages.
 */
#include "plugins/assistant/window/ContentsWindow.h"

#include "foundation/RefString.h"
#include "plugins/assistant/model/AssistantCommands.h"
#include "plugins/assistant/model/AssistantLog.h"
#include "plugins/assistant/window/AssistantResources.h"
#include "plugins/assistant/window/CDib.h"
#include "plugins/assistant/window/PicturePalette.h"
#include "plugins/assistant/window/WindowUserData.h"
#include "plugins/assistant/pages/Wendle_Window.h"

namespace {

const char kModule[] = "Tobrin_ContentsWindow";
const int kButtonWidth = 70;
const int kButtonHeight = 20;
const int kButtonTop = 5;
// Enter released this soon after a move or resize ended belongs to it.
const DWORD kEnterAfterMoveMs = 100;

// One button of the bar. The position in kButtons is also the index into buttons_ and
// buttonProcs_; on screen the order differs, as x puts back at 10, forward at 100 and board at
// 190.
struct ButtonInfo {
    int id;
    int x;
    int caption;
};
const ButtonInfo kButtons[3] = {
    {ContentsWindow::kForwardButton, 100, IDS_ASSISTANT_FORWARD},
    {ContentsWindow::kBackButton, 10, IDS_ASSISTANT_BACK},
    {ContentsWindow::kBoardButton, 190, IDS_ASSISTANT_TO_BOARD},
};

// Pairs a virtual key with the view method it runs, so a new scrolling key needs only a new row in
// the table below.
struct KeyAction {
    WPARAM key;
    void (Wendle_Window::*action)();
};
const KeyAction kKeyActions[] = {
    {VK_PRIOR, &Wendle_Window::PageUp},    {VK_NEXT, &Wendle_Window::PageDown},
    {VK_END, &Wendle_Window::ScrollEnd},   {VK_HOME, &Wendle_Window::ScrollHome},
    {VK_LEFT, &Wendle_Window::LineLeft},   {VK_UP, &Wendle_Window::LineUp},
    {VK_RIGHT, &Wendle_Window::LineRight}, {VK_DOWN, &Wendle_Window::LineDown},
};

}  // namespace

ContentsWindow::ContentsWindow(HINSTANCE instance) : instance_(instance) {}

ContentsWindow::~ContentsWindow()
{
    // The windows go before the palette and the font, which the page window and the buttons
    // use until they are destroyed.
    for (int i = 0; i < 3; ++i) {
        if (buttons_[i] != nullptr && buttonProcs_[i] != nullptr) {
            // The button's own procedure goes back in first, so ButtonProc no longer runs while
            // the window is being destroyed.
            SetWindowLongPtrA(buttons_[i], GWLP_WNDPROC,
                              reinterpret_cast<LONG_PTR>(buttonProcs_[i]));
        }
    }
    if (frame_ != nullptr) {
        // Clears the link from window to object, so messages sent during DestroyWindow do not find
        // an object that is half gone. Destroying the frame destroys its child windows too.
        SetWindowLongPtrA(frame_, GWLP_USERDATA, 0);
        DestroyWindow(frame_);
        frame_ = nullptr;
    }
    delete view_;
}

void ContentsWindow::LogError(int step) const
{
    LogTobrin(kModule, step);
}

int ContentsWindow::Register()
{
    if (instance_ == nullptr) {
        LogError(92);
        return 0;
    }
    // Made before the class is registered, and kept if that fails; the destructor deletes it.
    view_ = new Wendle_Window;
    const HICON icon = LoadIconA(instance_, MAKEINTRESOURCEA(IDI_ASSISTANT_CONTENTS));
    if (!RegisterAssistantClass(instance_, kClassName, WndProc, icon,
                                reinterpret_cast<HBRUSH>(COLOR_MENU + 1))) {
        LogError(93);
        return 0;
    }
    return 1;
}

RECT ContentsWindow::CentredRect() const
{
    // On a 1920 x 1080 screen this gives left 960 - 260 = 700 and top 540 - 300 = 240.
    const int left = GetSystemMetrics(SM_CXSCREEN) / 2 - kWidth / 2;
    const int top = GetSystemMetrics(SM_CYSCREEN) / 2 - kHeight / 2;
    return RECT{left, top, left + kWidth, top + kHeight};
}

int ContentsWindow::Create(HWND owner)
{
    // view_ is null until Register has run, so this also enforces the order of the two calls.
    if (owner == nullptr || instance_ == nullptr || view_ == nullptr) {
        LogError(133);
        return 0;
    }
    owner_ = owner;
    char title[101] = "";
    LoadStringA(instance_, IDS_ASSISTANT_CONTENTS_TITLE, title, sizeof title);
    const RECT place = CentredRect();
    // The frame has no parent or owner window: owner only receives its messages. this travels as
    // the creation parameter so that the window can be tied to the object. Without WS_VISIBLE it
    // stays hidden until ShowMode.
    frame_ = CreateWindowExA(0, kClassName, title, WS_OVERLAPPEDWINDOW, place.left, place.top,
                             kWidth, kHeight, nullptr, nullptr, instance_, this);
    if (frame_ == nullptr) {
        LogError(160);
        return 0;
    }
    // From here on a failure returns 0 but leaves what was already made in the members, for the
    // destructor to take down.
    if (!CreateButtons()) {
        LogError(172);
        return 0;
    }
    // Loaded only for its colours. MakePalette returns a separate palette that palette_ then owns,
    // so it outlives this local picture.
    CDib speak;
    if (!speak.Load("help\\bitmap\\DetailSpeak.bmp")) {
        LogError(190);
        return 0;
    }
    palette_.Reset(speak.MakePalette());
    if (palette_ == nullptr) {
        LogError(198);
        return 0;
    }
    if (view_->Create(frame_, instance_, palette_) == nullptr) {
        LogError(207);
        return 0;
    }
    return 1;
}

int ContentsWindow::CreateButtons()
{
    buttonFont_.Reset(CreateFontA(12, 6, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0,
                                  0, 0, 0x40, "ＭＳ ゴシック"));
    if (buttonFont_ == nullptr) {
        LogError(445);
        return 0;
    }
    for (int i = 0; i < 3; ++i) {
        char caption[64] = "";
        LoadStringA(instance_, kButtons[i].caption, caption, sizeof caption);
        // For a child window the menu argument carries the control's id, which comes back in the
        // low word of wParam with WM_COMMAND.
        buttons_[i] =
            CreateWindowExA(0, "BUTTON", caption, WS_CHILD | BS_DEFPUSHBUTTON, kButtons[i].x,
                            kButtonTop, kButtonWidth, kButtonHeight, frame_,
                            reinterpret_cast<HMENU>(kButtons[i].id), instance_, nullptr);
        if (buttons_[i] == nullptr) {
            LogError(491);
            return 0;
        }
        // The button only refers to the font and does not own it, so buttonFont_ has to live as
        // long as the buttons.
        SendMessageA(buttons_[i], WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont_.Get()), FALSE);
    }
    UpdateButtons();
    for (int i = 0; i < 3; ++i) {
        ShowWindow(buttons_[i], SW_SHOWNOACTIVATE);
        // ButtonProc takes over the button, and the procedure it replaces is kept so that it can
        // still do the button's normal work.
        buttonProcs_[i] = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(buttons_[i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc)));
    }
    return 1;
}

// Finds a button by id; null for an unknown id or a button not made yet.
HWND ContentsWindow::Button(int id) const
{
    for (int i = 0; i < 3; ++i) {
        if (kButtons[i].id == id) return buttons_[i];
    }
    return nullptr;
}

void ContentsWindow::UpdateButtons()
{
    // The board button is left out on purpose of this switch: it stays enabled, which lets other
    // code fall back on it for the focus.
    EnableWindow(Button(kBackButton), history_.CanGoBack());
    EnableWindow(Button(kForwardButton), history_.CanGoForward());
}

void ContentsWindow::Focus(int focus)
{
    // The history's focus codes are button ids. Callers run UpdateButtons first, because a button
    // that is still disabled cannot take the focus.
    if (focus != PageHistory::kFocusNone && Button(focus) != nullptr) SetFocus(Button(focus));
}

void ContentsWindow::Load()
{
    if (view_ != nullptr && history_.Current() != nullptr) {
        view_->LoadPage(RefString(history_.Current()));
    }
}

void ContentsWindow::OpenPage(const char* path)
{
    int focus = PageHistory::kFocusNone;
    // Open returns 0 when there is nothing to load, but the buttons and the focus are brought up
    // to date either way.
    if (history_.Open(path, &focus)) {
        Load();
    }
    UpdateButtons();
    Focus(focus);
}

void ContentsWindow::Forward()
{
    int focus = PageHistory::kFocusNone;
    if (history_.Forward(&focus)) Load();
    UpdateButtons();
    Focus(focus);
}

void ContentsWindow::Back()
{
    int focus = PageHistory::kFocusNone;
    if (history_.Back(&focus)) Load();
    UpdateButtons();
    Focus(focus);
}

int ContentsWindow::ModeToBringUp() const
{
    if (frame_ == nullptr) {
        return -1;
    }
    const int visible = IsWindowVisible(frame_);
    // The combined tests come first: a hidden window can be minimised or maximised as well, and a
    // plain test for hidden would answer 1 and lose that. Hidden and minimised gives 3, visible
    // and minimised 2, hidden and normal 1.
    if (!visible && IsIconic(frame_)) return 3;
    if (!visible && IsZoomed(frame_)) return 4;
    if (IsIconic(frame_)) return 2;
    if (!visible) return 1;
    return -1;
}

void ContentsWindow::ShowMode(int mode)
{
    if (frame_ == nullptr) {
        return;
    }
    const RECT place = CentredRect();
    switch (mode) {
    case 1:
        MoveWindow(frame_, place.left, place.top, kWidth, kHeight, TRUE);
        ShowWindow(frame_, SW_SHOW);
        break;
    case 2: ShowWindow(frame_, SW_RESTORE); break;
    case 3:
    case 4: {
        WINDOWPLACEMENT placement = {};
        // GetWindowPlacement needs length filled in beforehand. The normal rectangle is then
        // replaced while the frame is still hidden, so the restore below goes straight to the
        // centred place.
        placement.length = sizeof placement;
        GetWindowPlacement(frame_, &placement);
        placement.rcNormalPosition = place;
        placement.showCmd = SW_HIDE;
        SetWindowPlacement(frame_, &placement);
        ShowWindow(frame_, SW_RESTORE);
        break;
    }
    default:
        ShowWindow(frame_, SW_HIDE);
        // The next page opened after hiding starts a new history, and the buttons must show that
        // nothing is left to go to.
        history_.Clear();
        UpdateButtons();
        break;
    }
}

int ContentsWindow::Activate()
{
    if (frame_ == nullptr || !IsWindowVisible(frame_) || IsIconic(frame_)) return 0;
    SetActiveWindow(frame_);
    // SetActiveWindow can fail, so the result is read back instead of assumed.
    return GetActiveWindow() == frame_;
}

void ContentsWindow::PostToOwner(int code)
{
    // Posted, so the handler that asks has returned before the owner hides or changes this window.
    PostMessageA(owner_, AssistantCommand::UM_ASSISTANT_POPUP, static_cast<WPARAM>(code), 0);
}

int ContentsWindow::OnCommand(int id)
{
    switch (id) {
    case kForwardButton: Forward(); return 1;
    case kBackButton: Back(); return 1;
    case kBoardButton: PostToOwner(AssistantCommand::AP_OPEN_BOARD); return 1;
    default: return 0;
    }
}

int ContentsWindow::OnKeyUp(WPARAM key)
{
    if (key == VK_TAB) {
        static const int kOrder[3] = {kForwardButton, kBackButton, kBoardButton};
        // A negative value means Shift is down. With three buttons, two steps forward is one step
        // back: from index 0, Shift+Tab tries 2 and then 1. Plain Tab from index 2 tries 0 and
        // then 1.
        const int step = GetAsyncKeyState(VK_SHIFT) < 0 ? 2 : 1;
        // Stays 0 when no button has the focus, so Tab then moves on as if from the forward
        // button.
        int at = 0;
        for (int i = 0; i < 3; ++i) {
            if (Button(kOrder[i]) == GetFocus()) at = i;
        }
        // A disabled button cannot take the focus: the one after it is tried.
        for (int tries = 1; tries <= 2; ++tries) {
            const HWND next = Button(kOrder[(at + step * tries) % 3]);
            if (IsWindowEnabled(next)) {
                SetFocus(next);
                break;
            }
        }
        return 1;
    }
    // Unsigned subtraction stays right when the tick count wraps round. A move that ended at 5000
    // and an Enter released at 5060 are 60 ms apart, so that Enter is ignored.
    const int sinceMove = moveEnded_ && GetTickCount() - moveEndTick_ < kEnterAfterMoveMs;
    // The mark counts for one key: whatever key is released first after the move, other than Tab,
    // uses it up.
    moveEnded_ = 0;
    moveEndTick_ = 0;
    if (key != VK_RETURN || sinceMove) {
        return 0;
    }
    const HWND focus = GetFocus();
    for (int id : {kForwardButton, kBackButton, kBoardButton}) {
        // Enter does here what a click on the focused button would do. With the focus elsewhere it
        // is consumed without effect.
        if (Button(id) == focus) return OnCommand(id);
    }
    return 1;
}

LRESULT ContentsWindow::OnQueryNewPalette()
{
    if (frame_ == nullptr) {
        return 0;
    }
    return PicturePalette::OnQueryNewPalette(frame_, palette_);
}

void ContentsWindow::OnPaletteChanged(HWND changer)
{
    PicturePalette::OnPaletteChanged(frame_, changer, palette_);
}

LRESULT ContentsWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        if (view_ != nullptr) view_->OnParentSize(static_cast<int>(wParam), lParam);
        return 0;
    case WM_ACTIVATE:
        // WA_ACTIVE is activation by something other than a click. A click arrives as
        // WA_CLICKACTIVE and has its focus settled under WM_MOUSEACTIVATE instead.
        if (LOWORD(wParam) == WA_ACTIVE) SetFocus(Button(kBoardButton));
        return 0;
    case WM_MOUSEACTIVATE: {
        const HWND focus = GetFocus();
        if (focus != buttons_[0] && focus != buttons_[1] && focus != buttons_[2]) {
            SetFocus(Button(kBoardButton));
            // Activates the frame and still lets the click through to what was clicked.
            return MA_ACTIVATE;
        }
        break;
    }
    case WM_HELP: PostToOwner(AssistantCommand::AP_OPEN_BOARD); return 1;
    case WM_KEYDOWN:
        // These keys often arrive as copies posted by ButtonProc, since a focused button receives
        // the keyboard itself.
        if (wParam == VK_ESCAPE) {
            PostToOwner(AssistantCommand::AP_CLOSE_PAGES);
            return 0;
        }
        for (const KeyAction& action : kKeyActions) {
            if (action.key == wParam && view_ != nullptr) {
                (view_->*action.action)();
                return 0;
            }
        }
        break;
    case WM_KEYUP:
        if (OnKeyUp(wParam)) return 0;
        break;
    case WM_COMMAND:
        if (OnCommand(LOWORD(wParam))) return 0;
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            PostToOwner(AssistantCommand::AP_CLOSE_PAGES);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: moveEnded_ = 0; return 0;
    // Sent when the move or resize loop ends. If Enter ended it, the release of that key is still
    // to come and is recognised by this time.
    case WM_EXITSIZEMOVE:
        moveEnded_ = 1;
        moveEndTick_ = GetTickCount();
        return 0;
    case WM_QUERYNEWPALETTE: return OnQueryNewPalette();
    case WM_PALETTECHANGED: OnPaletteChanged(reinterpret_cast<HWND>(wParam)); return 0;
    default: break;
    }
    return DefWindowProcA(frame_, message, wParam, lParam);
}

LRESULT CALLBACK ContentsWindow::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchToObject<ContentsWindow>(window, message, wParam, lParam);
}

LRESULT CALLBACK ContentsWindow::ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A button knows its ContentsWindow only through the frame's user data, which is null once the
    // destructor has cleared it.
    ContentsWindow* contents = UserDataOf<ContentsWindow>(GetParent(button));
    if (contents == nullptr) {
        return DefWindowProcA(button, message, wParam, lParam);
    }
    WNDPROC previous = nullptr;
    for (int i = 0; i < 3; ++i) {
        if (contents->buttons_[i] == button) previous = contents->buttonProcs_[i];
    }
    if (message == WM_KEYDOWN) {
        PostMessageA(contents->frame_, WM_KEYDOWN, wParam, lParam);
    } else if (message == WM_KEYUP) {
        // Only Tab and Enter mean something to the frame on release. Any other key just cancels
        // the mark left by a move, as OnKeyUp would have done.
        if (wParam == VK_TAB || wParam == VK_RETURN) {
            PostMessageA(contents->frame_, WM_KEYUP, wParam, lParam);
        } else {
            contents->moveEnded_ = 0;
        }
    }
    // The message goes on to the button's own procedure even when a copy was posted, so Space
    // still presses the button.
    return previous != nullptr ? CallWindowProcA(previous, button, message, wParam, lParam)
                               : DefWindowProcA(button, message, wParam, lParam);
}
