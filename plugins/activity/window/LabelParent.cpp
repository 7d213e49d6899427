/*
 * Creates one off-screen window and passes label commands on from it to the activity window.
 * Create hands the object over as the creation parameter, Proc looks it up again for a message,
 * and Handle acts on the message or leaves it to the default procedure. The custom colours live in
 * the object and are lent out by address, so it must outlive the dialogs that use them.
 */
#include "plugins/activity/window/LabelParent.h"

#include "foundation/protocol/LabelMessages.h"
#include "foundation/WindowContextOf.h"
#include "plugins/activity/model/ActivityCommand.h"
#include "plugins/activity/window/MirrelResources.h"

#include <cstring>

namespace {

const char kClassName[] = "Mirrel_LabelParentClass";
const char kWindowName[] = "LabelWnd";
const int kFarOff = -10000;

}  // namespace

LabelParent::LabelParent(HINSTANCE instance) : instance_(instance)
{
    // Each entry becomes 0xFFFFFFFF, white in its low three bytes.
    std::memset(custom_, 0xFF, sizeof custom_);
}

LabelParent::~LabelParent()
{
    // The class can be unregistered only once no window of it is left.
    if (window_ != nullptr) DestroyWindow(window_);
    UnregisterClassA(kClassName, instance_);
}

HWND LabelParent::Create(HWND activityWindow)
{
    activity_ = activityWindow;
    WNDCLASSA cls = {};
    cls.lpfnWndProc = Proc;
    cls.hInstance = instance_;
    cls.hIcon = LoadIconA(instance_, MAKEINTRESOURCEA(IDI_MIRREL));
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    cls.lpszClassName = kClassName;
    RegisterClassA(&cls);
    window_ =
        CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, kClassName, kWindowName, WS_VISIBLE,
                        kFarOff, kFarOff, 0, 0, nullptr, nullptr, instance_, this);
    return window_;
}

LRESULT CALLBACK LabelParent::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* parent = WindowContextOf<LabelParent>(hwnd, msg, lParam);
    if (parent == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
    return parent->Handle(hwnd, msg, wParam, lParam);
}

LRESULT LabelParent::Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        if (LOWORD(wParam) == ActivityCommand::kLabelClosed ||
            LOWORD(wParam) == ActivityCommand::kLabelEdit)
            SendMessageA(activity_, WM_COMMAND, LOWORD(wParam), lParam);
        return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits itself, so they are masked off: 0xF063 counts as
        // SC_CLOSE (0xF060).
        if ((wParam & 0xFFF0) == SC_CLOSE) return 0;
        break;
    case LabelParentMessage::UM_LABEL_CUSTOM_COLORS: return reinterpret_cast<LRESULT>(custom_);
    case WM_NCDESTROY:
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        // The handle is dead after this message; a null window_ keeps the destructor from
        // destroying it again.
        window_ = nullptr;
        break;
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
