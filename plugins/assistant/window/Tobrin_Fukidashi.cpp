/*
 * Runs a speech balloon: a popup window, its shape and text, and two subclassed buttons. Init must
 * succeed before Create, which makes the window and its drawing objects, fits the geometry, then
 * shapes the window and adds the buttons. Button commands and the calls that start or reset a talk
 * go to talk_, and Apply turns the Effect it returns into captions, button visibility, focus, a
 * message to the owner and a repaint. Keys pressed on a button pass through HandleButton, which
 * posts the ones the balloon acts on to the balloon's own window. Placing, shaping and painting
 * share side_ and geometry_, so outline and region agree.
 */
#include "plugins/assistant/window/Tobrin_Fukidashi.h"

#include "foundation/MessageBoxSeam.h"
#include "plugins/assistant/model/AssistantCommands.h"
#include "plugins/assistant/model/AssistantLog.h"
#include "plugins/assistant/window/AssistantResources.h"
#include "plugins/assistant/window/WindowUserData.h"

namespace {

const char kModule[] = "Tobrin_Fukidashi";
// Not the id of a button: HandleButton posts it for Escape and Alt+F4, and OnCommand treats it
// like the end button.
const int kEscapeCommand = 1003;
// A COLORREF holds blue, green, red from the high byte down, so this is red 255, green 255, blue
// 170: a pale yellow.
const COLORREF kBalloonColour = 0x00AAFFFF;

}  // namespace

Tobrin_Fukidashi::Tobrin_Fukidashi(HINSTANCE module) : module_(module) {}

Tobrin_Fukidashi::~Tobrin_Fukidashi()
{
    // The buttons get their own procedures back before they go, so that they end as buttons.
    if (nextButton_ != nullptr && nextProc_ != nullptr) {
        SetWindowLongPtrA(nextButton_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(nextProc_));
    }
    if (endButton_ != nullptr && endProc_ != nullptr) {
        SetWindowLongPtrA(endButton_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(endProc_));
    }
    if (window_ != nullptr) {
        // DestroyWindow sends messages before it returns; with the user data cleared first, they
        // find no half-destroyed object behind the window.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

int Tobrin_Fukidashi::Init()
{
    if (!RegisterAssistantClass(module_, kClassName, WndProc)) {
        LogTobrin(kModule, 1);
        return 0;
    }
    initialised_ = 1;
    return 1;
}

// On a failure after the window exists, nothing is undone here: the handles stay in the members
// and the destructor releases them.
int Tobrin_Fukidashi::Create(HWND owner, int side)
{
    if (!initialised_ || owner == nullptr || (side != 0 && side != 1)) {
        LogTobrin(kModule, 10);
        return 0;
    }
    owner_ = owner;
    // Made without WS_VISIBLE and at 0,0: it stays hidden until Show, and Place gives it its
    // position beside the owner.
    window_ = CreateWindowExA(0, kClassName, "", WS_POPUP, 0, 0, geometry_.Width(),
                              geometry_.Height(), owner, nullptr, module_, this);
    if (window_ == nullptr) {
        LogTobrin(kModule, 11);
        return 0;
    }
    // The class is shared by both balloons; each paints its own background with its own brush,
    // so that neither ever paints with a brush the other deleted.
    background_.Reset(CreateSolidBrush(kBalloonColour));
    font_.Reset(CreateFontA(15, 7, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0,
                            0, "ＭＳ ゴシック"));
    frame_.Reset(CreateSolidBrush(RGB(0, 0, 0)));
    if (background_ == nullptr || font_ == nullptr || frame_ == nullptr) {
        LogTobrin(kModule, 12);
        return 0;
    }
    // The first font of a new device context: sixteen of its widest characters must fit.
    FitCharacters();
    side_ = side;
    ApplyRegion();
    if (!CreateButtons()) {
        LogTobrin(kModule, 13);
        return 0;
    }
    return 1;
}

// Runs before ApplyRegion and CreateButtons because both read geometry_, which this may widen. The
// measure comes from the font the device context starts with, as font_ is not selected into it. If
// the metrics can't be read, the geometry keeps its size.
void Tobrin_Fukidashi::FitCharacters()
{
    const WindowDC dc(window_);
    TEXTMETRICA metrics = {};
    if (dc == nullptr || !GetTextMetricsA(dc, &metrics)) return;
    const int width = geometry_.Width();
    geometry_.FitCharacters(metrics.tmMaxCharWidth);
    if (geometry_.Width() != width) Place();
}

// The buttons start hidden, without WS_VISIBLE, and appear when an Effect shows them. Their ids
// travel in the menu parameter, as for any child window, and come back in WM_COMMAND.
int Tobrin_Fukidashi::CreateButtons()
{
    const FukidashiGeometry::Point next = geometry_.NextButton();
    const FukidashiGeometry::Point end = geometry_.EndButton();
    const DWORD style = WS_CHILD | BS_DEFPUSHBUTTON;
    nextButton_ =
        CreateWindowExA(0, "BUTTON", "", style, next.x, next.y, FukidashiGeometry::kButtonWidth,
                        FukidashiGeometry::kButtonHeight, window_,
                        reinterpret_cast<HMENU>(FukidashiTalk::kNextButton), module_, nullptr);
    endButton_ =
        CreateWindowExA(0, "BUTTON", "", style, end.x, end.y, FukidashiGeometry::kButtonWidth,
                        FukidashiGeometry::kButtonHeight, window_,
                        reinterpret_cast<HMENU>(FukidashiTalk::kEndButton), module_, nullptr);
    if (nextButton_ == nullptr || endButton_ == nullptr) {
        return 0;
    }
    for (HWND button : {nextButton_, endButton_}) {
        SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    }
    // The returned procedure must be kept: HandleButton passes messages on to it and the
    // destructor puts it back. A null one counts as a failed creation.
    nextProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(nextButton_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc)));
    endProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(endButton_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc)));
    return nextProc_ != nullptr && endProc_ != nullptr;
}

// Returns null if either shape can't be made. The window has no border or caption, so window and
// client coordinates coincide and the same region serves both SetWindowRgn and the outline drawn
// in OnPaint.
HRGN Tobrin_Fukidashi::MakeRegion(int side) const
{
    const FukidashiGeometry::Box body = geometry_.Body();
    GdiRegion region(CreateRoundRectRgn(body.left, body.top, body.right, body.bottom,
                                        FukidashiGeometry::kCornerSide,
                                        FukidashiGeometry::kCornerSide));
    FukidashiGeometry::Point corners[3];
    geometry_.Tail(side, corners);
    const POINT tail[3] = {
        {corners[0].x, corners[0].y}, {corners[1].x, corners[1].y}, {corners[2].x, corners[2].y}};
    const GdiRegion pointer(CreatePolygonRgn(tail, 3, ALTERNATE));
    if (region == nullptr || pointer == nullptr) {
        return nullptr;
    }
    // The body is both source and destination, so the tail is merged into it and pointer can be
    // deleted on return.
    CombineRgn(region, region, pointer, RGN_OR);
    return region.Release();
}

void Tobrin_Fukidashi::ApplyRegion()
{
    GdiRegion region(MakeRegion(side_));
    // Ownership passes to the system only when SetWindowRgn succeeds; deleting the region after
    // that would break the window's shape, while after a failure the local owner still has to
    // delete it.
    if (region != nullptr && SetWindowRgn(window_, region, TRUE)) {
        region.Release();
    }
}

void Tobrin_Fukidashi::Place()
{
    if (window_ == nullptr || owner_ == nullptr) {
        return;
    }
    RECT owner = {};
    GetWindowRect(owner_, &owner);
    const FukidashiGeometry::Point place = geometry_.Place(
        FukidashiGeometry::Box{owner.left, owner.top, owner.right, owner.bottom}, side_);
    RECT now = {};
    GetWindowRect(window_, &now);
    // The move is skipped when position and size already match, but the repaint below happens
    // either way, so callers can also use Place to refresh the text.
    if (now.left != place.x || now.top != place.y || now.right - now.left != geometry_.Width() ||
        now.bottom - now.top != geometry_.Height()) {
        MoveWindow(window_, place.x, place.y, geometry_.Width(), geometry_.Height(), TRUE);
    }
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
}

// Any flag other than 1 hides. talk_ hears of the hiding even if the balloon was hidden already.
void Tobrin_Fukidashi::Show(int flag)
{
    if (window_ == nullptr) {
        return;
    }
    if (flag == 1) {
        ShowWindow(window_, SW_SHOWNOACTIVATE);
        return;
    }
    talk_.OnHide();
    ShowWindow(window_, SW_HIDE);
}

// Only the character is checked here; set goes to lists_ as given. Nothing is repainted, so a text
// on screen stays until the next paint.
int Tobrin_Fukidashi::LoadCharacter(int character, int set)
{
    if (character < 0 || character > 2) {
        return 0;
    }
    return lists_.Load(character, set);
}

void Tobrin_Fukidashi::FlipSide()
{
    Place();
    // The region is rebuilt after the switch because ApplyRegion reads side_. From side 1, the
    // window is placed left, then side_ becomes 0 and the tail is shaped for the right.
    side_ = side_ == 1 ? 0 : 1;
    if (window_ != nullptr) ApplyRegion();
}

void Tobrin_Fukidashi::ResetTalk()
{
    Apply(talk_.ResetTalk());
}

// IsWindow is false for null and for a destroyed handle, so this also covers buttons that were
// never made or are already gone.
int Tobrin_Fukidashi::Ready() const
{
    return window_ != nullptr && owner_ != nullptr && IsWindow(nextButton_) &&
           IsWindow(endButton_) && module_ != nullptr;
}

void Tobrin_Fukidashi::ShowError(int stringId)
{
    // Both buffers start empty, so a string missing from the resources gives an empty text; a
    // longer one is cut to fit.
    char text[256] = "";
    char caption[64] = "";
    LoadStringA(module_, stringId, text, sizeof text);
    LoadStringA(module_, IDS_ASSISTANT_CAPTION, caption, sizeof caption);
    ShowMessageBox(owner_, text, caption, MB_ICONERROR);
}

void Tobrin_Fukidashi::StartIntroduction()
{
    if (!Ready()) {
        LogTobrin(kModule, 30);
        ShowError(IDS_ASSISTANT_NO_INTRODUCTION);
        // The talk is still told of the failure, and its Effect can be applied without a complete
        // balloon because Apply checks the handles it uses.
        Apply(talk_.CannotIntroduce());
        return;
    }
    Apply(talk_.StartIntroduction());
}

void Tobrin_Fukidashi::AskLevel()
{
    if (!Ready()) {
        LogTobrin(kModule, 31);
        ShowError(IDS_ASSISTANT_NO_LEVEL_CHANGE);
        Apply(talk_.CannotAsk());
        return;
    }
    Apply(talk_.AskLevel());
}

void Tobrin_Fukidashi::SetCaption(HWND button, int stringId)
{
    char caption[64] = "";
    LoadStringA(module_, stringId, caption, sizeof caption);
    SetWindowTextA(button, caption);
}

// In an Effect, 0 means no change for the texts, the focus and the command, but for the buttons 0
// hides and a negative value means no change. So nextButton 1 with endButton -1 shows the first
// and leaves the second as it is.
void Tobrin_Fukidashi::Apply(const FukidashiTalk::Effect& effect)
{
    if (effect.nextText != 0 && nextButton_ != nullptr) SetCaption(nextButton_, effect.nextText);
    if (effect.endText != 0 && endButton_ != nullptr) SetCaption(endButton_, effect.endText);
    const HWND buttons[2] = {nextButton_, endButton_};
    const int changes[2] = {effect.nextButton, effect.endButton};
    for (int i = 0; i < 2; ++i) {
        if (changes[i] >= 0 && buttons[i] != nullptr) {
            ShowWindow(buttons[i], changes[i] ? SW_SHOWNOACTIVATE : SW_HIDE);
        }
    }
    // Comes after the buttons are shown or hidden, so that a button this Effect reveals is visible
    // when it gets the focus.
    if (effect.focus != 0 && window_ != nullptr) SetFocus(GetDlgItem(window_, effect.focus));
    if (effect.command != 0 && owner_ != nullptr) {
        // Sent, not posted: the owner has finished with the command before the repaint below,
        // which therefore shows whatever the owner changed in the balloon.
        SendMessageA(owner_, AssistantCommand::UM_ASSISTANT_COMMAND,
                     static_cast<WPARAM>(effect.command), effect.argument);
    }
    if (effect.repaint && window_ != nullptr) {
        InvalidateRect(window_, nullptr, TRUE);
        UpdateWindow(window_);
    }
}

void Tobrin_Fukidashi::OnPaint()
{
    PAINTSTRUCT paint;
    // BeginPaint sends WM_ERASEBKGND when the background needs erasing, so the colour is down
    // before the outline and text are drawn.
    HDC dc = BeginPaint(window_, &paint);
    if (dc == nullptr) {
        return;
    }
    const GdiRegion outline(MakeRegion(side_));
    if (outline != nullptr) {
        FrameRgn(dc, outline, frame_, 1, 1);
    }
    int status = 0;
    const char* text = lists_.GetText(&status);
    // Past the end of the list, or without a text, the balloon is painted with its outline alone.
    if (text != nullptr && status != Tobrin_List::kPastEnd) {
        const int saved = SaveDC(dc);
        SelectObject(dc, font_);
        SetBkMode(dc, TRANSPARENT);
        const FukidashiGeometry::Box box = geometry_.TextBox();
        RECT rect = {box.left, box.top, box.right, box.bottom};
        // DT_EDITCONTROL leaves out a last line that would be only partly visible. The cast is
        // harmless because DrawTextExA writes to the text only with DT_MODIFYSTRING.
        DrawTextExA(dc, const_cast<char*>(text), -1, &rect, DT_EDITCONTROL | DT_WORDBREAK, nullptr);
        // Takes font_ out of the device context again; a font still selected there could not be
        // deleted properly.
        RestoreDC(dc, saved);
    }
    EndPaint(window_, &paint);
}

void Tobrin_Fukidashi::OnCommand(int id)
{
    if (!Ready()) {
        return;
    }
    if (id == FukidashiTalk::kNextButton) {
        Apply(talk_.OnNext());
    } else if (id == FukidashiTalk::kEndButton || id == kEscapeCommand) {
        Apply(talk_.OnEnd());
    }
}

void Tobrin_Fukidashi::OnKeyUp(WPARAM key)
{
    const HWND focus = GetFocus();
    if (key == VK_TAB) {
        if (focus == nextButton_) {
            SetFocus(endButton_);
        } else if (focus == endButton_ && IsWindowVisible(nextButton_)) {
            SetFocus(nextButton_);
        }
    } else if (key == VK_RETURN) {
        // Enter with the focus anywhere but on the next button counts as the end button. The focus
        // is read when the posted key arrives, not when it was released.
        OnCommand(focus == nextButton_ ? FukidashiTalk::kNextButton : FukidashiTalk::kEndButton);
    }
}

// IsWindowVisible also needs the parent to be visible, so a hidden balloon has no shown button.
// With neither button shown, the keyboard goes to the owner's parent, as the balloon itself has
// nothing to operate.
void Tobrin_Fukidashi::OnActivate()
{
    const int nextShown = nextButton_ != nullptr && IsWindowVisible(nextButton_);
    const int endShown = endButton_ != nullptr && IsWindowVisible(endButton_);
    if (nextShown) {
        SetFocus(nextButton_);
    } else if (endShown) {
        SetFocus(endButton_);
    } else if (owner_ != nullptr && GetParent(owner_) != nullptr) {
        SetFocus(GetParent(owner_));
    }
}

// A click on the balloon's body would otherwise leave the keyboard without a button to act on.
void Tobrin_Fukidashi::OnLButtonDown()
{
    const HWND focus = GetFocus();
    if (focus == nextButton_ || focus == endButton_) {
        return;
    }
    SetFocus(IsWindowVisible(nextButton_) ? nextButton_ : endButton_);
}

LRESULT Tobrin_Fukidashi::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, background_);
        return 1;
    }
    case WM_PAINT: OnPaint(); return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam)); return 0;
    case WM_KEYUP: OnKeyUp(wParam); return 0;
    case WM_ACTIVATE:
        // WA_CLICKACTIVE is left out: a mouse click sets the focus through OnLButtonDown.
        // Returning 0 also keeps DefWindowProcA from giving the focus to the balloon window
        // itself.
        if (LOWORD(wParam) == WA_ACTIVE) OnActivate();
        return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(); return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command itself, hence the mask. Swallowing
        // SC_CLOSE keeps DefWindowProcA from destroying the window while the object still holds
        // its handle.
        if ((wParam & 0xFFF0) == SC_CLOSE) return 0;
        break;
    default: break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

LRESULT CALLBACK Tobrin_Fukidashi::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchToObject<Tobrin_Fukidashi>(window, message, wParam, lParam);
}

LRESULT Tobrin_Fukidashi::HandleButton(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC previous = button == nextButton_ ? nextProc_ : endProc_;
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        keyButton_ = button;
        pressedKey_ = wParam;
    } else if (message == WM_KEYUP || message == WM_SYSKEYUP) {
        // Only the latest press counts, and any release clears it. If A goes down, then B, the
        // release of A doesn't match and is dropped, and so is B's, as keyButton_ is null by then.
        // With Alt+F4, F4 is the latest press, so it must be released before Alt to take effect.
        const bool pressedHere = keyButton_ == button && pressedKey_ == wParam;
        keyButton_ = nullptr;
        if (!pressedHere) return 0;
    }
    // The press is swallowed so that the default handling doesn't turn it into a close request; it
    // was recorded above, so its release can still match.
    if (message == WM_SYSKEYDOWN && wParam == VK_F4) {
        return 0;
    }
    if (message == WM_SYSKEYUP && wParam == VK_F4) {
        PostMessageA(window_, WM_COMMAND, kEscapeCommand, 0);
        return 0;
    }
    if (message == WM_KEYUP && wParam == VK_ESCAPE) {
        // Posted, so that the button's own procedure finishes with this key before the talk
        // changes or hides the button.
        PostMessageA(window_, WM_COMMAND, kEscapeCommand, 0);
    } else if (message == WM_KEYUP && (wParam == VK_TAB || wParam == VK_RETURN)) {
        PostMessageA(window_, WM_KEYUP, wParam, lParam);
    }
    return CallWindowProcA(previous, button, message, wParam, lParam);
}

LRESULT CALLBACK Tobrin_Fukidashi::ButtonProc(HWND button, UINT message, WPARAM wParam,
                                              LPARAM lParam)
{
    // Both buttons share this procedure and carry no pointer of their own, so the object is found
    // through the parent's user data.
    Tobrin_Fukidashi* balloon = UserDataOf<Tobrin_Fukidashi>(GetParent(button));
    if (balloon == nullptr) {
        return DefWindowProcA(button, message, wParam, lParam);
    }
    return balloon->HandleButton(button, message, wParam, lParam);
}
