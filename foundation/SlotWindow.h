#pragma once

#include <windows.h>

#include "foundation/WindowSlotTable.h"

class LinkedList;

// The part that every window-object variant shares: the object is bound to its window at the
// window's first message and found again from the handle through the module's registry;
// WindowObjectProc hands each message to the handler slot that the variant's table names,
// and a message without a slot goes to DefWindowProcA.
//
// The registry and the pending object are per module: Vantor.exe and every plug-in DLL link
// this library statically and so each has its own, which holds the window objects of every
// variant the module carries. They are set up before the module's first window
// (ModuleGlobals.h).
class SlotWindow {
public:
    SlotWindow() = default;
    virtual ~SlotWindow();

    SlotWindow(const SlotWindow&) = delete;
    SlotWindow& operator=(const SlotWindow&) = delete;

    HWND GetHwnd() const { return window_; }

    // registerFlag 1 registers the class (a default one when cls is null) with
    // WindowObjectProc and binds the new window to this object; any other value wraps a
    // window of an existing class, whose messages never reach the slots.
    // 1 when a window was created, else 0.
    int Create(const char* className, const char* windowName, DWORD style, int x, int y, int width,
               int height, HWND parent, HMENU menu, HINSTANCE instance, void* createParam,
               const WNDCLASSA* cls, int registerFlag);
    // Always registers: cls as given, or a default class without background brush.
    int CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x,
                 int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                 void* createParam, const WNDCLASSA* cls);

    LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Attach(HWND hwnd);
    // Lets a window go that was attached by hand: one whose own procedure, not
    // WindowObjectProc, hands its messages to the object (a control the dialog manager made).
    // Called at its WM_NCDESTROY.
    void Detach(HWND hwnd) { ForgetWindow(hwnd); }

    // The module's registry of bound objects, in binding order; its values are WindowBinding
    // pairs.
    static const LinkedList& Registry();

protected:
    // The variant's table, and the call of its handler in a slot of that table.
    virtual const WindowSlotTable& Slots() const = 0;
    virtual LRESULT CallSlot(int slot, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;

private:
    friend LRESULT CALLBACK WindowObjectProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // Drops the pairs of a window that no longer exists.
    void ForgetWindow(HWND hwnd);

    HWND window_ = nullptr;  // the bound window; null before Create and after WM_NCDESTROY
};

struct WindowBinding {
    SlotWindow* object;
    HWND window;
};

// The window procedure of every window-object class of the module.
LRESULT CALLBACK WindowObjectProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
