/*
 * Runs a popup menu drawn as a picture, with hot spots for items, in a silent and a speaking
 * version. Init loads the picture, Create makes the window, and Show(1) captures the mouse so that
 * moves and clicks outside the menu arrive here too and can be handed to the window under the
 * pointer. HotSpotList records what changed under the pointer, and OnPaint repaints only that. A
 * chosen item goes to the owner by SendMessage, and the speak item then also swaps the picture.
 */
#include "plugins/assistant/window/DetailOmakeKanban.h"

#include "plugins/assistant/model/AssistantCommands.h"
#include "plugins/assistant/model/AssistantLog.h"
#include "plugins/assistant/window/PicturePalette.h"
#include "plugins/assistant/window/PictureWindowInit.h"
#include "plugins/assistant/window/WindowUserData.h"

namespace {

const char kModule[] = "Tobrin_DetailOmakeKanban";
const char kSpeakPicture[] = "help\\bitmap\\DetailSpeak.bmp";
const char kSilentPicture[] = "help\\bitmap\\DetailSilent.bmp";
const COLORREF kFrameColour = 0x00FF0000;
const int kItemWidth = 92;
const int kItemHeight = 22;

const char* PictureOf(int mode)
{
    return mode == 0 ? kSilentPicture : kSpeakPicture;
}

}  // namespace

DetailOmakeKanban::DetailOmakeKanban(HINSTANCE module, int mode) : module_(module), mode_(mode) {}

DetailOmakeKanban::~DetailOmakeKanban()
{
    spots_.Reset();
    DestroyPictureWindow(window_);
}

int DetailOmakeKanban::Init()
{
    int result = 1;
    if (!Picture().Load(PictureOf(mode_))) {
        // Falls back on the other picture. mode_ is flipped with it, so it names the picture
        // really loaded, and the result 2 tells the caller that the mode is not the one asked for.
        mode_ = mode_ == 0 ? 1 : 0;
        if (!Picture().Load(PictureOf(mode_))) {
            LogTobrin(kModule, 1);
            return 0;
        }
        result = 2;
    }
    for (int item = 0; item < kItems; ++item) {
        // Rows are 26 apart and 22 high, leaving a gap of 4: item 0 covers 14 to 36 and item 1
        // covers 40 to 62.
        const int top = 14 + 26 * item;
        spots_.AddRect(14, top, 14 + kItemWidth, top + kItemHeight);
    }
    spots_.SetFrameStyle(kFrameColour, 2);
    if (!RegisterAssistantClass(module_, kClassName, ObjectWindowProc<DetailOmakeKanban>)) {
        LogTobrin(kModule, 2);
        return 0;
    }
    initialised_ = 1;
    return result;
}

int DetailOmakeKanban::Create(HWND owner)
{
    window_ =
        CreatePictureWindow(initialised_, owner, {kClassName, "", WS_POPUP, 0, 0, kWidth, kHeight},
                            module_, this, kModule);
    if (window_ == nullptr) return 0;
    owner_ = owner;
    Picture().CreatePalette();
    return 1;
}

void DetailOmakeKanban::Place(int x, int y, int side, int down)
{
    if (window_ == nullptr || owner_ == nullptr) return;
    RECT owner = {};
    GetWindowRect(owner_, &owner);
    // side 0 puts the menu's left edge at x within the owner, any other value its right edge. In
    // the same way down puts the top edge at y, and 0 the bottom edge, so the menu opens upwards.
    const int left = side == 0 ? owner.left + x : owner.left + x - kWidth;
    const int top = down ? owner.top + y : owner.top + y - kHeight;
    MoveWindow(window_, left, top, kWidth, kHeight, TRUE);
}

void DetailOmakeKanban::Show(int flag)
{
    if (window_ == nullptr) return;
    if (flag == 1) {
        ShowWindow(window_, SW_SHOWNOACTIVATE);
        UpdateWindow(window_);
        // The keyboard's focus, so that Escape reaches the menu.
        SetFocus(window_);
        // Capture is taken only when no window of this thread has it, so a drag in progress is not
        // broken.
        if (GetCapture() == nullptr) SetCapture(window_);
        return;
    }
    spots_.Reset();
    // Released only if this window holds it, as another window may have taken the capture since.
    if (HoldsCapture()) ReleaseCapture();
    ShowWindow(window_, SW_HIDE);
}

void DetailOmakeKanban::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    if (dc == nullptr) return;
    PicturePalette::Realize(dc, Picture().GetPalette());
    int kind = HotSpotList::kNothing;
    int current = -1;
    int previous = -1;
    // Tells what the pointer did since the last paint. EndChange follows the drawing in each case
    // that uses it, so the change is still there while it is being drawn.
    spots_.GetChange(&kind, &current, &previous);
    RECT left = {};
    const int hasPrevious = spots_.GetPreviousRect(&left);
    switch (kind) {
    case HotSpotList::kEntered:
        spots_.CaptureAndDraw(window_, dc, 0);
        spots_.EndChange();
        break;
    case HotSpotList::kLeft:
        if (hasPrevious) Picture().DrawPart(dc, left.left, left.top, kItemWidth, kItemHeight);
        spots_.EndChange();
        break;
    case HotSpotList::kMoved:
        // The item left behind is restored from the picture before the new one is highlighted.
        if (hasPrevious) Picture().DrawPart(dc, left.left, left.top, kItemWidth, kItemHeight);
        spots_.CaptureAndDraw(window_, dc, 0);
        spots_.EndChange();
        break;
    default:
        // No change is pending, so the window itself needs painting, for example after being
        // uncovered: the whole picture, then the highlight over it.
        Picture().Draw(dc, 0, 0);
        spots_.DrawHighlight(dc, 0);
        break;
    }
    EndPaint(window_, &paint);
}

void DetailOmakeKanban::OnMouseMove(int x, int y)
{
    spots_.OnMouseMove(window_, x, y);
    // While the mouse is captured, the window under the pointer gets no moves of its own, so they
    // are passed on below in its client coordinates.
    if (!HoldsCapture()) return;
    POINT screen = {x, y};
    ClientToScreen(window_, &screen);
    const HWND under = WindowFromPoint(screen);
    if (under == nullptr || under == window_ || under == owner_) return;
    POINT client = screen;
    ScreenToClient(under, &client);
    PostMessageA(under, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    // The system sends no WM_SETCURSOR during capture, so the other window's class cursor is set
    // by hand.
    const HCURSOR cursor = reinterpret_cast<HCURSOR>(GetClassLongPtrA(under, GCLP_HCURSOR));
    if (cursor != nullptr && cursor != GetCursor()) SetCursor(cursor);
}

int DetailOmakeKanban::Forward(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!HoldsCapture()) return 0;
    // The coordinates are signed: a point left of or above the menu is negative, and without the
    // cast 0xFFF6 would read as 65526 instead of -10.
    POINT screen = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(window_, &screen);
    const HWND under = WindowFromPoint(screen);
    if (under == nullptr || under == window_) return 0;
    // A click outside both the menu and its owner closes the menu. That message is sent, so the
    // closing is handled before the posted click reaches its target.
    if (under != owner_) {
        SendMessageA(owner_, AssistantCommand::UM_ASSISTANT_COMMAND,
                     AssistantCommand::AC_MENU_CLOSED, 0);
    }
    POINT client = screen;
    ScreenToClient(under, &client);
    PostMessageA(under, message, wParam, MAKELPARAM(client.x, client.y));
    return 1;
}

void DetailOmakeKanban::OnItem(int item)
{
    SendMessageA(owner_, AssistantCommand::UM_ASSISTANT_COMMAND, AssistantCommand::AC_MENU_ITEM,
                 item);
    // The owner has already switched its speak mode when the picture follows. SwapPicture relies
    // on that order, since it undoes the switch by sending the same item again.
    if (item == kSpeakItem) SwapPicture();
}

void DetailOmakeKanban::SwapPicture()
{
    const int next = mode_ == 0 ? 1 : 0;
    // The new picture is loaded into the slot not on show, so the current one stays usable if the
    // load fails.
    CDib& spare = pictures_[1 - shown_];
    if (!spare.Load(PictureOf(next))) {
        // The picture stays, and so must the assistant's speak mode: the toggle again.
        spare.Free();
        LogTobrin(kModule, 20);
        SendMessageA(owner_, AssistantCommand::UM_ASSISTANT_COMMAND, AssistantCommand::AC_MENU_ITEM,
                     kSpeakItem);
        return;
    }
    // The old picture goes only now that the new one is loaded. shown_ must flip before
    // CreatePalette, because Picture() then means the new slot.
    Picture().Free();
    shown_ = 1 - shown_;
    Picture().CreatePalette();
    mode_ = next;
    if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}

LRESULT DetailOmakeKanban::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // Palette messages are answered first, with the palette of the picture now on show.
    if (PicturePalette::Handle(window_, message, wParam, Picture().GetPalette(), &result)) {
        return result;
    }
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_LBUTTONDOWN:
        spots_.Press();
        // Does nothing while the pointer is over the menu itself, where Press has already noted
        // the click.
        Forward(message, wParam, lParam);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: Forward(message, wParam, lParam); return 0;
    case WM_LBUTTONUP: {
        const int item = spots_.Release();
        if (item >= 0) OnItem(item);
        return 0;
    }
    case WM_KEYDOWN:
        // Closed through the assistant, whose state follows the menu.
        if (wParam == VK_ESCAPE) {
            SendMessageA(owner_, AssistantCommand::UM_ASSISTANT_COMMAND,
                         AssistantCommand::AC_MENU_CLOSED, 0);
        }
        return 0;
    case WM_ACTIVATE:
        // The pointer may already rest on an item when the menu appears, with no move to report
        // it, so its position is checked here.
        if (LOWORD(wParam) != WA_INACTIVE) {
            POINT cursor = {};
            GetCursorPos(&cursor);
            ScreenToClient(window_, &cursor);
            spots_.OnMouseMove(window_, cursor.x, cursor.y);
        }
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            // Hides the menu and returns 0, so the window is kept for the next Show instead of
            // being destroyed.
            Show(0);
            return 0;
        }
        break;
    default: break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}
