#pragma once
// A test's own windows and its message pump: a class registered once per name, a window that
// goes with the object that made it, and the thread's messages dispatched for a time or until
// a state is reached. The test keeps its own window procedure (what it records).

#include <windows.h>

// Dispatches what is queued for this thread now, keys translated into characters as a
// program's loop does.
inline void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Dispatches this thread's messages for that many milliseconds, keys as they were sent: a
// test that presses a key checks what the window does with the key itself.
inline void Pump(DWORD milliseconds)
{
    const DWORD end = GetTickCount() + milliseconds;
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(5);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

// Dispatches this thread's messages until done() holds or bound milliseconds have passed;
// whether it held.
template <class Condition>
bool PumpUntil(Condition done, DWORD bound)
{
    const DWORD end = GetTickCount() + bound;
    while (!done()) {
        if (static_cast<LONG>(end - GetTickCount()) <= 0) return false;
        Pump(10);
    }
    return true;
}

// Registers the class of that name in this module unless it is there already (a test run
// twice in one process, or two tests of one class): the first registration holds.
inline void RegisterTestClass(const char* name, WNDPROC procedure, HBRUSH background = nullptr)
{
    WNDCLASSA windowClass = {};
    if (GetClassInfoA(GetModuleHandleA(nullptr), name, &windowClass)) return;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
}

// A window of a registered class, destroyed with this object unless it is gone already.
class TestWindow {
public:
    TestWindow(const char* className, DWORD style, RECT place, HWND parent = nullptr,
               DWORD exStyle = 0, const char* title = "")
        : hwnd_(CreateWindowExA(exStyle, className, title, style, place.left, place.top,
                                place.right - place.left, place.bottom - place.top, parent, nullptr,
                                GetModuleHandleA(nullptr), nullptr))
    {
    }
    ~TestWindow()
    {
        if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND Get() const { return hwnd_; }
    operator HWND() const { return hwnd_; }

private:
    HWND hwnd_;
};
