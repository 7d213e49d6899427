#pragma once
// Real input through the display for the tests that drive a program as a person would: the
// pointer moved to a point of the screen, its buttons, keys and drags, each through SendInput,
// and the thread's messages pumped meanwhile. Such tests share the display's one pointer and
// take turns (fw_pointer_tests).

#include <windows.h>

#include <thread>

// Dispatches this thread's messages for that many milliseconds.
inline void Pump(DWORD milliseconds)
{
    const DWORD end = GetTickCount() + milliseconds;
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(5);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

// The window top above every other on the display, and the point of the screen showing target
// (top or a window in it): other tests' programs come and go on the same display meanwhile. A
// window shown later lies above it on the display though it is the topmost, so it is sent to
// the bottom and brought back to the top, which lays it above them all on the display too.
// Whether the point shows target within a few seconds.
inline bool BringUnderPointer(HWND top, POINT point, HWND target)
{
    for (int attempt = 0; attempt < 40; ++attempt) {
        const UINT keep = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
        SetWindowPos(top, HWND_BOTTOM, 0, 0, 0, 0, keep);
        SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, keep);
        SetForegroundWindow(top);
        Pump(100);
        const HWND shown = WindowFromPoint(point);
        if (shown == target || IsChild(target, shown)) return true;
        Pump(100);
    }
    return false;
}

inline void MouseTo(POINT screen)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>(screen.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
    input.mi.dy = static_cast<LONG>(screen.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

// A button of the pointer pressed or let go (MOUSEEVENTF_LEFTDOWN and the like).
inline void Mouse(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

inline void Key(WORD key)
{
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof inputs[0]);
}

// A click of the left button (or the right) at a point of the screen, with a pause after each
// step so that the program sees the move before the press.
inline void ClickAt(POINT screen, bool right = false)
{
    MouseTo(screen);
    Sleep(60);
    Mouse(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    Sleep(60);
    Mouse(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
    Sleep(60);
}

// Presses the left button at from (screen), moves the pointer to to in steps and lets go. The
// pointer is worked from a thread of its own, since the system's move and size loops run
// modally in this one; this thread pumps meanwhile.
inline void DragPointer(POINT from, POINT to)
{
    std::thread pointer([from, to] {
        SetCursorPos(from.x, from.y);
        Sleep(150);
        Mouse(MOUSEEVENTF_LEFTDOWN);
        Sleep(150);
        for (int step = 1; step <= 5; ++step) {
            SetCursorPos(from.x + (to.x - from.x) * step / 5, from.y + (to.y - from.y) * step / 5);
            Sleep(80);
        }
        Mouse(MOUSEEVENTF_LEFTUP);
    });
    Pump(1200);
    pointer.join();
    Pump(300);
}
