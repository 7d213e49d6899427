#include "foundation/WindowObject.h"

#include <new>

#include "foundation/LinkedList.h"

namespace {

LinkedList g_registry;
WindowObject* g_pending = nullptr;

WindowBinding* BindingAt(int index)
{
    return static_cast<WindowBinding*>(g_registry.GetAt(index));
}

WindowBinding* FindBinding(HWND hwnd)
{
    LinkedList::Node* position = g_registry.GetHead();
    for (int i = 0, count = g_registry.GetCount(); i < count; ++i) {
        WindowBinding* binding = static_cast<WindowBinding*>(g_registry.GetNext(position));
        if (binding->window == hwnd) {
            return binding;
        }
    }
    return nullptr;
}

template <typename Matches>
void RemoveBindings(Matches matches)
{
    for (int i = g_registry.GetCount() - 1; i >= 0; --i) {
        WindowBinding* binding = BindingAt(i);
        if (matches(*binding)) {
            delete binding;
            g_registry.RemoveAt(i);
        }
    }
}

WNDCLASSA DefaultClass(const char* className, HINSTANCE instance, HBRUSH background)
{
    WNDCLASSA cls = {};
    cls.lpfnWndProc = WindowObjectProc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.hbrBackground = background;
    cls.lpszClassName = className;
    return cls;
}

}  // namespace

WindowObject::~WindowObject()
{
    if (g_pending == this) {
        g_pending = nullptr;
    }
    // Every pair of this object goes, not just the first one for its window: a pair left
    // behind would send a later window's messages to a freed object.
    RemoveBindings([this](const WindowBinding& binding) { return binding.object == this; });
    DestroyWindow(window_);
    window_ = nullptr;
}

int WindowObject::Create(const char* className, const char* windowName, DWORD style, int x,
                         int y, int width, int height, HWND parent, HMENU menu,
                         HINSTANCE instance, void* createParam, const WNDCLASSA* cls,
                         int registerFlag)
{
    if (registerFlag == 1) {
        WNDCLASSA windowClass = cls != nullptr
                                    ? *cls
                                    : DefaultClass(className, instance,
                                                   static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        if (windowClass.lpfnWndProc == nullptr) {
            windowClass.lpfnWndProc = WindowObjectProc;
        }
        // A class registered before stays in force; that failure is harmless.
        RegisterClassA(&windowClass);
        g_pending = this;
    }
    window_ = CreateWindowExA(0, className, windowName, style, x, y, width, height, parent, menu,
                              instance, createParam);
    // Also after a success: a class whose procedure is not ours never took the pending
    // object, and the next window must not be bound to it.
    g_pending = nullptr;
    if (window_ == nullptr) {
        RemoveBindings([this](const WindowBinding& binding) {
            return binding.object == this && !IsWindow(binding.window);
        });
        return 0;
    }
    return 1;
}

int WindowObject::CreateEx(DWORD exStyle, const char* className, const char* windowName,
                           DWORD style, int x, int y, int width, int height, HWND parent,
                           HMENU menu, HINSTANCE instance, void* createParam,
                           const WNDCLASSA* cls)
{
    WNDCLASSA windowClass = cls != nullptr ? *cls : DefaultClass(className, instance, nullptr);
    RegisterClassA(&windowClass);
    g_pending = this;
    HWND created = CreateWindowExA(exStyle, className, windowName, style, x, y, width, height,
                                   parent, menu, instance, createParam);
    g_pending = nullptr;
    if (created == nullptr) {
        RemoveBindings([this](const WindowBinding& binding) {
            return binding.object == this && !IsWindow(binding.window);
        });
        return 0;
    }
    return 1;
}

void WindowObject::Attach(HWND hwnd)
{
    WindowBinding* binding = new (std::nothrow) WindowBinding{this, hwnd};
    if (binding == nullptr) {
        return;
    }
    g_registry.AddTail(binding);
    window_ = hwnd;
}

const LinkedList& WindowObject::Registry()
{
    return g_registry;
}

void WindowObject::ForgetWindow(HWND hwnd)
{
    RemoveBindings([hwnd](const WindowBinding& binding) { return binding.window == hwnd; });
    if (window_ == hwnd) {
        window_ = nullptr;
    }
}

LRESULT WindowObject::Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND: return OnCommand(hwnd, msg, wParam, lParam);
    case WM_CAPTURECHANGED: return OnCaptureChanged(hwnd, msg, wParam, lParam);
    case WM_SIZE: return OnSize(hwnd, msg, wParam, lParam);
    case WM_GETMINMAXINFO: return OnGetMinMaxInfo(hwnd, msg, wParam, lParam);
    case OrgLibraryMessage::UM_SELECT_ENTRIES: return OnSelectEntries(hwnd, msg, wParam, lParam);
    case OrgLibraryMessage::UM_GET_SELECTION_COUNT: return OnGetSelectionCount(hwnd, msg, wParam, lParam);
    case OrgLibraryMessage::UM_COPY_SELECTION: return OnCopySelection(hwnd, msg, wParam, lParam);
    case WM_MOVE: return OnMove(hwnd, msg, wParam, lParam);
    case WM_CREATE: return OnCreate(hwnd, msg, wParam, lParam);
    case WM_PAINT: return OnPaint(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN: return OnKeyDown(hwnd, msg, wParam, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDOWN: return OnLButtonDown(hwnd, msg, wParam, lParam);
    case WM_MOUSEMOVE: return OnMouseMove(hwnd, msg, wParam, lParam);
    case WM_SHOWWINDOW: return OnShowWindow(hwnd, msg, wParam, lParam);
    case WM_VSCROLL: return OnVScroll(hwnd, msg, wParam, lParam);
    case WM_DESTROY:
    case WM_CLOSE: return OnClose(hwnd, msg, wParam, lParam);
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

#define FW_DEFAULT_SLOT(name)                                                         \
    LRESULT WindowObject::name(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)     \
    {                                                                                 \
        return DefWindowProcA(hwnd, msg, wParam, lParam);                             \
    }

FW_DEFAULT_SLOT(OnCommand)
FW_DEFAULT_SLOT(OnCaptureChanged)
FW_DEFAULT_SLOT(OnSize)
FW_DEFAULT_SLOT(OnGetMinMaxInfo)
FW_DEFAULT_SLOT(OnSelectEntries)
FW_DEFAULT_SLOT(OnGetSelectionCount)
FW_DEFAULT_SLOT(OnCopySelection)
FW_DEFAULT_SLOT(OnMove)
FW_DEFAULT_SLOT(OnCreate)
FW_DEFAULT_SLOT(OnPaint)
FW_DEFAULT_SLOT(OnKeyDown)
FW_DEFAULT_SLOT(OnLButtonUp)
FW_DEFAULT_SLOT(OnLButtonDown)
FW_DEFAULT_SLOT(OnMouseMove)
FW_DEFAULT_SLOT(OnShowWindow)
FW_DEFAULT_SLOT(OnVScroll)
FW_DEFAULT_SLOT(OnClose)

#undef FW_DEFAULT_SLOT

LRESULT CALLBACK WindowObjectProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // CreateWindowExA sends the new window its first messages before it returns: the first
    // one to arrive here belongs to the window of the pending object.
    if (g_pending != nullptr) {
        WindowObject* pending = g_pending;
        g_pending = nullptr;
        pending->Attach(hwnd);
    }
    WindowBinding* binding = FindBinding(hwnd);
    if (binding == nullptr) {
        return 0;
    }
    WindowObject* object = binding->object;
    LRESULT result = object->Dispatch(hwnd, msg, wParam, lParam);
    // The handle is free for reuse once the window is gone; its pair must not outlive it.
    if (msg == WM_NCDESTROY) {
        object->ForgetWindow(hwnd);
    }
    return result;
}
