#pragma once
// Real input through the display for the tests that drive a program as a person would: the
// pointer moved to a point of the screen, its buttons, keys and drags, each through SendInput,
// and the thread's messages pumped meanwhile. Such tests share the display's one pointer and
// take turns (fw_pointer_tests).

#include "support/TestWindow.h"

#include <windows.h>

#include <string>
#include <thread>

// The centre of a window on the screen.
inline POINT CentreOf(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The window top above every other on the display, and the point of the screen showing target
// (top or a window in it): other tests' programs come and go on the same display meanwhile. A
// window shown later lies above it on the display though it is the topmost, so it is sent to
// the bottom and brought back to the top, which lays it above them all on the display too.
// Whether the point shows target within a few seconds; activate makes top the foreground
// window too, which it checks as well.
inline bool RaiseUntilShown(HWND top, POINT point, HWND target, bool activate)
{
    for (int attempt = 0; attempt < 40; ++attempt) {
        const UINT keep = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
        SetWindowPos(top, HWND_BOTTOM, 0, 0, 0, 0, keep);
        SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, keep);
        if (activate) SetForegroundWindow(top);
        Pump(100);
        const HWND shown = WindowFromPoint(point);
        if ((shown == target || IsChild(target, shown)) &&
            (!activate || GetForegroundWindow() == top))
            return true;
        Pump(100);
    }
    return false;
}

// The same for a window that keys are to reach: top the foreground window, laid above the other
// tests' windows, within a few seconds; whether it is. Another test's program may take the
// foreground meanwhile, and a loaded machine hands it over late.
inline bool TakeForeground(HWND top)
{
    for (int attempt = 0; attempt < 40; ++attempt) {
        const UINT keep = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
        SetWindowPos(top, HWND_BOTTOM, 0, 0, 0, 0, keep);
        SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, keep);
        SetForegroundWindow(top);
        if (PumpUntil([top] { return GetForegroundWindow() == top; }, 200)) return true;
    }
    return false;
}

// Whether window comes to the front from what bring does (a click on it, as a user brings it),
// done again while it does not within two seconds, for up to twenty: another test's program may
// take the foreground first, and a loaded machine hands it over late.
template <class Bring>
bool BroughtInFront(HWND window, Bring bring)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        bring();
        if (PumpUntil([window] { return GetForegroundWindow() == window; }, 2000)) return true;
    }
    return false;
}

// The same for a window the pointer is to reach: top in the foreground.
inline bool BringUnderPointer(HWND top, POINT point, HWND target)
{
    return RaiseUntilShown(top, point, target, true);
}

// Puts the pointer at a point of the screen for a program that reads it (GetCursorPos), and
// waits until the system reports it there; whether it did within a few seconds. Wine answers
// from its own copy of the position for 100 ms after a change and asks the display after
// that: a program of another test with a window under an earlier point takes that move late
// on a busy machine and leaves an older position in the copy, and a move the display did not
// take leaves the display's. So the position must read right past that time, and is set
// again (from a pixel aside, which the copy always takes as a move) until it does. A point
// off the screen leaves the pointer at the screen's edge.
inline bool PointerAt(POINT point)
{
    const auto within = [](LONG value, LONG end) {
        return value < 0 ? 0 : value >= end ? end - 1 : value;
    };
    const POINT reached = {within(point.x, GetSystemMetrics(SM_CXSCREEN)),
                           within(point.y, GetSystemMetrics(SM_CYSCREEN))};
    for (int attempt = 0; attempt < 20; ++attempt) {
        SetCursorPos(reached.x > 0 ? reached.x - 1 : 1, reached.y);
        SetCursorPos(reached.x, reached.y);
        const DWORD set = GetTickCount();
        for (DWORD now = set; now - set < 1000; now = GetTickCount()) {
            POINT read = {};
            const bool there = GetCursorPos(&read) && read.x == reached.x && read.y == reached.y;
            if (!there) break;
            if (now - set > 150) return true;
            Sleep(10);
        }
    }
    return false;
}

inline bool PointerAt(int x, int y)
{
    return PointerAt(POINT{x, y});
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

// The wheel turned by notches (WHEEL_DELTA each): positive away from the user, negative
// towards him.
inline void Wheel(int notches)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    input.mi.mouseData = static_cast<DWORD>(notches * WHEEL_DELTA);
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

// A key held with another: Alt+F4, Ctrl+V.
inline void KeyWith(WORD modifier, WORD key)
{
    INPUT inputs[4] = {};
    for (INPUT& input : inputs) input.type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[3].ki.wVk = modifier;
    inputs[1].ki.wVk = inputs[2].ki.wVk = key;
    inputs[2].ki.dwFlags = inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, inputs, sizeof inputs[0]);
}

// Does act (a key or a click meant for window; false: it could not be done) until done holds,
// and whether it did. A window that another test's program shows or activates meanwhile takes
// the input instead, or ends a press that window took. Acting again on a mere wait could reach
// the program's next window, once window took the first input late. But its thread takes the
// input waiting for it before it paints, and what the input does is done by then: so window
// still shown and repainted after act, with done still false, proves that the input went
// elsewhere or was given up, and only then is act done again.
template <class Act, class Done>
bool ActedOn(HWND window, Act act, Done done)
{
    const auto painting = [window] {
        return IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE);
    };
    for (int attempt = 0; attempt < 5 && !done(); ++attempt) {
        if (!act()) return false;
        InvalidateRect(window, nullptr, FALSE);
        for (int i = 0; i < 400 && !done() && painting(); ++i) Sleep(50);
        if (!done() && painting()) return false;
    }
    for (int i = 0; i < 400 && !done(); ++i) Sleep(50);
    return done();
}

// Presses a key that hides the window (Escape on a menu, Enter or Esc on a box) with the window
// in front, and whether the window hid (ActedOn).
inline bool KeyHiding(HWND window, WORD key)
{
    const auto press = [window, key] {
        for (int i = 0; i < 100 && GetForegroundWindow() != window; ++i, Sleep(50))
            SetForegroundWindow(window);
        if (GetForegroundWindow() != window) return false;
        Key(key);
        return true;
    };
    return ActedOn(window, press, [window] { return !IsWindowVisible(window); });
}

// The same for a key that closes the window (a box): whether the window is gone.
inline bool KeyClosing(HWND window, WORD key)
{
    if (!KeyHiding(window, key)) return false;
    for (int i = 0; i < 400 && IsWindow(window); ++i) Sleep(50);
    return !IsWindow(window);
}

// Types the text as the keyboard would, each character as its own key (Japanese as well), in
// the window that has the focus.
inline void TypeText(const wchar_t* text)
{
    for (; *text; ++text) {
        INPUT inputs[2] = {};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        inputs[0].ki.wScan = inputs[1].ki.wScan = *text;
        inputs[0].ki.dwFlags = KEYEVENTF_UNICODE;
        inputs[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, inputs, sizeof inputs[0]);
    }
}

// Handles this thread's messages as a dialog's loop does, until none is left: what a
// DialogDriver's fill sent with the keys is taken in before the fill goes on.
inline void PumpDialog(HWND dialog)
{
    for (int idle = 0; idle < 3;) {
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ++idle;
            Sleep(10);
            continue;
        }
        idle = 0;
        if (IsDialogMessageW(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Brings the dialog to the front with the focus on its control, types the text there and
// lets the dialog take it; the control's text (code page 932) after it.
inline std::string TypeIntoControl(HWND dialog, int id, const wchar_t* text)
{
    for (int i = 0; i < 100 && GetForegroundWindow() != dialog; ++i, Sleep(20))
        SetForegroundWindow(dialog);
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
    SendDlgItemMessageA(dialog, id, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);  // the caret at the end
    TypeText(text);
    PumpDialog(dialog);
    char typed[4096] = "";
    GetDlgItemTextA(dialog, id, typed, sizeof typed);
    return typed;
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
