/*
 * Asks for the help level with two hot spots on a picture and reports the answer to the owner.
 * HotSpotPicture gets each message first and answers painting, hovering and clicks; Handle adds
 * the keyboard, which acts on the spot under the pointer. Both ways end in Choose, and a press of
 * one kind cancels a pending press of the other.
 */
#include "plugins/assistant/window/FirstHelpLevel.h"

#include "plugins/assistant/model/AssistantCommands.h"
#include "plugins/assistant/model/AssistantLog.h"
#include "plugins/assistant/window/AssistantResources.h"
#include "plugins/assistant/window/PictureWindowInit.h"
#include "plugins/assistant/window/WindowUserData.h"

namespace {

const char kModule[] = "Tobrin_FirstHelpLevel";
const COLORREF kFrameColour = 0x00FF0000;

int IsChoiceKey(WPARAM key)
{
    return key == VK_SPACE || key == VK_RETURN;
}

}  // namespace

FirstHelpLevel::FirstHelpLevel(HINSTANCE module) : module_(module) {}

FirstHelpLevel::~FirstHelpLevel()
{
    // Gives the capture back while the window still exists; the destructor of picture_ runs only
    // after the window is destroyed.
    picture_.Spots().Reset();
    DestroyPictureWindow(window_);
}

int FirstHelpLevel::Init()
{
    if (!LoadPictureAndRegister(picture_.Picture(), "help\\bitmap\\FirstHelpLevel.bmp", module_,
                                kClassName, ObjectWindowProc<FirstHelpLevel>, kModule)) {
        return 0;
    }
    // The order matters: the rectangles get the indices 0 and 1, which are kExpertSpot and
    // kBeginnerSpot.
    picture_.Spots().AddRect(33, 218, 129, 258);
    picture_.Spots().AddRect(33, 163, 129, 203);
    picture_.Spots().SetFrameStyle(kFrameColour, 4);
    initialised_ = 1;
    return 1;
}

int FirstHelpLevel::Create(HWND owner)
{
    char caption[64] = "";
    LoadStringA(module_, IDS_ASSISTANT_LEVEL_CHOICE, caption, sizeof caption);
    const SIZE size = picture_.WindowSize();
    const SIZE picture = picture_.PictureSize();
    window_ =
        CreatePictureWindow(initialised_, owner,
                            {kClassName, caption, WS_OVERLAPPED | WS_CAPTION | WS_BORDER,
                             GetSystemMetrics(SM_CXSCREEN) / 2 - picture.cx / 2,
                             GetSystemMetrics(SM_CYSCREEN) / 2 - picture.cy / 2, size.cx, size.cy},
                            module_, this, kModule);
    if (window_ == nullptr) return 0;
    owner_ = owner;
    return 1;
}

void FirstHelpLevel::Show(int flag)
{
    if (window_ == nullptr) return;
    if (flag == 1) {
        ShowWindow(window_, SW_SHOW);
        UpdateWindow(window_);
        SetFocus(window_);
        return;
    }
    picture_.Hide(window_);
}

void FirstHelpLevel::Choose(int spot)
{
    if (spot != kExpertSpot && spot != kBeginnerSpot) return;
    // The level sent is 2 for expert and 1 for beginner. SendMessage returns only after the owner
    // has handled it, and by then FirstAssistant has hidden this window.
    SendMessageA(owner_, AssistantCommand::UM_ASSISTANT_COMMAND,
                 AssistantCommand::AC_FIRST_START_DONE, spot == kExpertSpot ? 2 : 1);
}

LRESULT FirstHelpLevel::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int hovered = picture_.Spots().GetCurrent();
    // keyState_ is kNoKey without a pending key, 0 or 1 for the spot the key went down on, and -1
    // for a key that will choose nothing. A button press turns a pending key into -1.
    if (message == WM_LBUTTONDOWN && keyState_ != kNoKey) keyState_ = -1;
    int chosen = -1;
    LRESULT result = 0;
    if (picture_.Handle(window_, message, wParam, lParam, 0, &chosen, &result)) {
        if (message == WM_LBUTTONUP) {
            keyState_ = kNoKey;
            Choose(chosen);
        }
        return result;
    }
    switch (message) {
    case WM_KEYDOWN:
        // A held key repeats its key-down message. While one is pending the repeats are ignored,
        // so the spot of the first press stays.
        if (IsChoiceKey(wParam) && keyState_ == kNoKey) {
            keyState_ = hovered == kExpertSpot || hovered == kBeginnerSpot ? hovered : -1;
            picture_.Spots().Release();  // a key press cancels a pressed button
        }
        return 0;
    case WM_KEYUP:
        if (IsChoiceKey(wParam)) {
            const int pressed = keyState_;
            keyState_ = kNoKey;
            // A key pressed on spot 1 and let go over spot 0 chooses nothing. A key-up without a
            // pending key gives 2, which matches neither spot.
            if (pressed >= 0 && pressed == hovered) Choose(pressed);
        } else if (wParam == VK_TAB) {
            // The points are the centres of the rectangles, as (33 + 129) / 2 = 81 and (218 + 258)
            // / 2 = 238. With nothing hovered the pointer goes to the beginner choice.
            POINT point = hovered == kBeginnerSpot ? POINT{81, 238} : POINT{81, 183};
            ClientToScreen(window_, &point);
            SetCursorPos(point.x, point.y);
        }
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) return 0;
        break;
    default: break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}
