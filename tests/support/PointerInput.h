#pragma once
// The display's pointer for tests that work windows with it (they run under fw_pointer_tests):
// the thread's messages pumped for a while, the buttons pressed through SendInput, and a drag
// worked from a thread of its own.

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

// A button of the pointer pressed or let go (MOUSEEVENTF_LEFTDOWN and the like).
inline void Button(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// Presses the left button at from (screen), moves the pointer to to in steps and lets go. The
// pointer is worked from a thread of its own, since the system's move and size loops run
// modally in this one; this thread pumps meanwhile.
inline void DragPointer(POINT from, POINT to)
{
    std::thread pointer([from, to] {
        SetCursorPos(from.x, from.y);
        Sleep(150);
        Button(MOUSEEVENTF_LEFTDOWN);
        Sleep(150);
        for (int step = 1; step <= 5; ++step) {
            SetCursorPos(from.x + (to.x - from.x) * step / 5, from.y + (to.y - from.y) * step / 5);
            Sleep(80);
        }
        Button(MOUSEEVENTF_LEFTUP);
    });
    Pump(1200);
    pointer.join();
    Pump(300);
}
