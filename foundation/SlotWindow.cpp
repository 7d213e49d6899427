#include "foundation/SlotWindow.h"

#include <new>

#include "foundation/LinkedList.h"

namespace {

LinkedList g_registry;
SlotWindow* g_pending = nullptr;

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

// A class stays registered once the module has it; asking the window system again fails and,
// under Wine, costs a round trip to its server at every window (every row of a selector).
void RegisterOnce(const WNDCLASSA& cls)
{
    WNDCLASSA existing;
    if (GetClassInfoA(cls.hInstance, cls.lpszClassName, &existing)) {
        return;
    }
    RegisterClassA(&cls);
}

}  // namespace

SlotWindow::~SlotWindow()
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

int SlotWindow::Create(const char* className, const char* windowName, DWORD style, int x, int y,
                       int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                       void* createParam, const WNDCLASSA* cls, int registerFlag)
{
    if (registerFlag == 1) {
        WNDCLASSA windowClass =
            cls != nullptr ? *cls
                           : DefaultClass(className, instance,
                                          static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        if (windowClass.lpfnWndProc == nullptr) {
            windowClass.lpfnWndProc = WindowObjectProc;
        }
        // A class registered before stays in force.
        RegisterOnce(windowClass);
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

int SlotWindow::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                         int x, int y, int width, int height, HWND parent, HMENU menu,
                         HINSTANCE instance, void* createParam, const WNDCLASSA* cls)
{
    WNDCLASSA windowClass = cls != nullptr ? *cls : DefaultClass(className, instance, nullptr);
    RegisterOnce(windowClass);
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

void SlotWindow::Attach(HWND hwnd)
{
    WindowBinding* binding = new (std::nothrow) WindowBinding{this, hwnd};
    if (binding == nullptr) {
        return;
    }
    g_registry.AddTail(binding);
    window_ = hwnd;
}

const LinkedList& SlotWindow::Registry()
{
    return g_registry;
}

void SlotWindow::ForgetWindow(HWND hwnd)
{
    RemoveBindings([hwnd](const WindowBinding& binding) { return binding.window == hwnd; });
    if (window_ == hwnd) {
        window_ = nullptr;
    }
}

LRESULT SlotWindow::Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int slot = Slots().SlotOf(msg);
    if (slot < 0) {
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    return CallSlot(slot, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK WindowObjectProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // CreateWindowExA sends the new window its first messages before it returns: the first
    // one to arrive here belongs to the window of the pending object.
    if (g_pending != nullptr) {
        SlotWindow* pending = g_pending;
        g_pending = nullptr;
        pending->Attach(hwnd);
    }
    WindowBinding* binding = FindBinding(hwnd);
    if (binding == nullptr) {
        return 0;
    }
    SlotWindow* object = binding->object;
    LRESULT result = object->Dispatch(hwnd, msg, wParam, lParam);
    // The handle is free for reuse once the window is gone; its pair must not outlive it.
    if (msg == WM_NCDESTROY) {
        object->ForgetWindow(hwnd);
    }
    return result;
}
