/*
 * Runs a small picture popup that stands on top of its owner window and turns a left click into a
 * command sent to that owner. Init loads the picture and registers the class, and Create hands its
 * success flag on when making the window. Place and Show then move and reveal the window, and do
 * nothing until it exists. Messages arrive through ObjectWindowProc, which finds the object in the
 * window's user data and calls Handle.
 */
#include "plugins/assistant/window/Tobrin_Kanban.h"

#include "foundation/GdiOwners.h"
#include "plugins/assistant/model/AssistantCommands.h"
#include "plugins/assistant/model/AssistantLog.h"
#include "plugins/assistant/window/PicturePalette.h"
#include "plugins/assistant/window/PictureWindowInit.h"
#include "plugins/assistant/window/WindowUserData.h"

namespace {

const char kModule[] = "Tobrin_Kanban";

}  // namespace

Tobrin_Kanban::Tobrin_Kanban(HINSTANCE module) : module_(module) {}

Tobrin_Kanban::~Tobrin_Kanban()
{
    // The region went to the window with SetWindowRgn: the system deletes it with the window.
    DestroyPictureWindow(window_);
}

int Tobrin_Kanban::Init()
{
    if (!LoadPictureAndRegister(picture_, "help\\bitmap\\kanban.bmp", module_, kClassName,
                                ObjectWindowProc<Tobrin_Kanban>, kModule)) {
        return 0;
    }
    initialised_ = 1;
    return 1;
}

int Tobrin_Kanban::Create(HWND owner)
{
    window_ =
        CreatePictureWindow(initialised_, owner, {kClassName, "", WS_POPUP, 0, 0, kWidth, kHeight},
                            module_, this, kModule);
    if (window_ == nullptr) return 0;
    owner_ = owner;
    // The window owns the region once it took it.
    GdiRegion region(CreateRectRgn(0, 0, kWidth, kHeight));
    // Without a region the window merely stays unshaped, so Create still reports 1.
    if (region != nullptr && SetWindowRgn(window_, region, FALSE)) region.Release();
    return 1;
}

void Tobrin_Kanban::Place()
{
    if (window_ == nullptr || owner_ == nullptr) return;
    RECT owner = {};
    GetWindowRect(owner_, &owner);
    // The popup's bottom edge meets the owner's top edge: an owner top of 300 gives a top of 260.
    MoveWindow(window_, owner.left, owner.top - kHeight, kWidth, kHeight, TRUE);
}

void Tobrin_Kanban::Show(int flag)
{
    if (window_ == nullptr) return;
    // Showing without activation leaves the keyboard focus where the user has it.
    ShowWindow(window_, flag == 1 ? SW_SHOWNOACTIVATE : SW_HIDE);
}

LRESULT Tobrin_Kanban::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (PicturePalette::Handle(window_, message, wParam, picture_.GetPalette(), &result)) {
        return result;
    }
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window_, &paint);
        if (dc == nullptr) return 0;
        PicturePalette::Realize(dc, picture_.GetPalette());
        picture_.Draw(dc, 0, 0);
        EndPaint(window_, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        SendMessageA(owner_, AssistantCommand::UM_ASSISTANT_COMMAND,
                     AssistantCommand::AC_OPEN_BOARD, 0);
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam itself, so they are masked off before
        // comparing. Swallowing the close command keeps Alt+F4 from destroying the window.
        if ((wParam & 0xFFF0) == SC_CLOSE) return 0;
        break;
    default: break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}
