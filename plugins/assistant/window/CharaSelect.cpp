/*
 * Shows a picture of three figures in a captioned window and reports the one clicked to the owner.
 * Init has to succeed first, as it loads the picture, registers the class and lays out the hot
 * spots; Create then makes the window, and Place and Show do nothing until it exists. Messages go
 * to the HotSpotPicture first, and what it leaves is handled here. Every outcome, a character or
 * -1 for none, leaves through Send; the window does not close itself.
 */
#include "plugins/assistant/window/CharaSelect.h"

#include "foundation/GdiOwners.h"
#include "plugins/assistant/model/AssistantCommands.h"
#include "plugins/assistant/model/AssistantLog.h"
#include "plugins/assistant/window/AssistantResources.h"
#include "plugins/assistant/window/CentredPlacement.h"
#include "plugins/assistant/window/PictureWindowInit.h"
#include "plugins/assistant/window/WindowUserData.h"

namespace {

const char kModule[] = "Tobrin_CharaSelect";
// A COLORREF is 0x00BBGGRR, so this is pure blue, and the background below is half blue and half
// green with no red.
const COLORREF kFrameColour = 0x00FF0000;
const COLORREF kBackground = 0x00808000;
// The character of each figure, by hot spot.
const int kCharacterOf[3] = {0, 2, 1};

}  // namespace

CharaSelect::CharaSelect(HINSTANCE module) : module_(module) {}

CharaSelect::~CharaSelect()
{
    picture_.Spots().Reset();
    DestroyPictureWindow(window_);
}

int CharaSelect::Init()
{
    // The class keeps its brush and deletes it when it is unregistered.
    WNDCLASSA registered = {};
    GdiBrush background;
    // A brush is made only when the class is not registered yet; otherwise the existing class
    // already has its own and background stays null.
    if (!GetClassInfoA(module_, kClassName, &registered)) {
        background.Reset(CreateSolidBrush(kBackground));
    }
    HICON icon = LoadIconA(module_, MAKEINTRESOURCEA(IDI_ASSISTANT_CHARACTERS));
    if (!LoadPictureAndRegister(picture_.Picture(), "help\\bitmap\\CharaSelect.bmp", module_,
                                kClassName, ObjectWindowProc<CharaSelect>, kModule, icon,
                                background)) {
        return 0;
    }
    // The class uses the brush from here on, so the local owner must let go of it or its
    // destructor would delete a brush in use.
    background.Release();
    DrawFrame& spots = picture_.Spots();
    // Order matters: the first three rectangles are the figures, in the order of kCharacterOf. The
    // last three are the bottom 21 rows of the same figures, such as 71 to 92 of the first.
    spots.AddRect(124, 2, 226, 92);
    spots.AddRect(24, 46, 106, 263);
    spots.AddRect(244, 72, 326, 263);
    spots.AddRect(124, 71, 226, 92);
    spots.AddRect(24, 242, 106, 263);
    spots.AddRect(244, 242, 326, 263);
    spots.SetFrameStyle(kFrameColour, 3);
    initialised_ = 1;
    return 1;
}

int CharaSelect::Create(HWND owner)
{
    char caption[64] = "";
    LoadStringA(module_, IDS_ASSISTANT_CHARACTER_CHOICE, caption, sizeof caption);
    // Position and size are left to the system here; Place fits the window round the picture
    // later.
    window_ = CreatePictureWindow(initialised_, owner,
                                  {kClassName, caption, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT},
                                  module_, this, kModule);
    if (window_ == nullptr) return 0;
    owner_ = owner;
    return 1;
}

void CharaSelect::Place(HWND host)
{
    if (window_ == nullptr || host == nullptr) return;
    // For a host from 0 to 800 across and a picture 350 wide, the window starts at 225 and is 356
    // wide, borders included.
    const RECT place = CentredOverWindow(host, picture_.PictureSize());
    MoveWindow(window_, place.left, place.top, place.right - place.left, place.bottom - place.top,
               TRUE);
}

void CharaSelect::Show(int flag)
{
    if (window_ == nullptr) return;
    if (flag == 1) {
        ShowWindow(window_, SW_SHOW);
        UpdateWindow(window_);
        return;
    }
    picture_.Hide(window_);
}

HPALETTE CharaSelect::GetPalette() const
{
    // The cast is only there to reach Picture() from a const method; the palette handle is read
    // and nothing changes.
    return const_cast<HotSpotPicture&>(picture_).Picture().GetPalette();
}

void CharaSelect::Send(int character)
{
    // Sent, not posted, so the owner has dealt with the choice before this returns.
    SendMessageA(owner_, AssistantCommand::UM_ASSISTANT_COMMAND, AssistantCommand::AC_CHARACTER,
                 character);
}

LRESULT CharaSelect::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    int chosen = -1;
    LRESULT result = 0;
    if (picture_.Handle(window_, message, wParam, lParam, 3, &chosen, &result)) {
        // chosen stays -1 unless a spot was picked. Spot 1, for example, sends character 2.
        if (chosen >= 0 && chosen < 3) Send(kCharacterOf[chosen]);
        return result;
    }
    switch (message) {
    case WM_KEYUP:
        // Acting on the release means that holding Escape down does not send the message
        // repeatedly.
        if (wParam == VK_ESCAPE) Send(-1);
        return 0;
    case WM_CHAR: return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of wParam itself, so they are masked off before the
        // comparison. Returning 0 keeps DefWindowProc from going on to close and destroy the
        // window while window_ still refers to it.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            Send(-1);
            return 0;
        }
        break;
    default: break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}
