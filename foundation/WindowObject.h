#pragma once

#include <windows.h>

class LinkedList;

// Messages that the main program's window objects receive in slots 4 to 6.
const UINT UM_SELECT_ENTRIES = WM_USER + 20;       // 1044
const UINT UM_COPY_SELECTION = WM_USER + 21;       // 1045
const UINT UM_GET_SELECTION_COUNT = WM_USER + 25;  // 1049

// Base of the main program's window classes. The object is bound to its window at the
// window's first message and is found again from the handle through one process-wide
// registry; WindowObjectProc hands each message to the handler of its slot. Every handler
// of the base returns DefWindowProcA; a derived class overrides single slots.
class WindowObject {
public:
    WindowObject() = default;
    virtual ~WindowObject();

    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

    HWND GetHwnd() const { return window_; }

    // registerFlag 1 registers the class (a default one when cls is null) with
    // WindowObjectProc and binds the new window to this object; any other value wraps a
    // window of an existing class, whose messages never reach the slots.
    // 1 when a window was created, else 0.
    int Create(const char* className, const char* windowName, DWORD style, int x, int y,
               int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
               void* createParam, const WNDCLASSA* cls, int registerFlag);
    // Always registers: cls as given, or a default class without background brush.
    int CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                 int x, int y, int width, int height, HWND parent, HMENU menu,
                 HINSTANCE instance, void* createParam, const WNDCLASSA* cls);

    LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Attach(HWND hwnd);

    // The registry of bound objects, in binding order; its values are WindowBinding pairs.
    static const LinkedList& Registry();

protected:
    virtual LRESULT OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);            // 0
    virtual LRESULT OnCaptureChanged(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);     // 1
    virtual LRESULT OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);               // 2
    virtual LRESULT OnGetMinMaxInfo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);      // 3
    virtual LRESULT OnSelectEntries(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);      // 4
    virtual LRESULT OnGetSelectionCount(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // 5
    virtual LRESULT OnCopySelection(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);      // 6
    virtual LRESULT OnMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);               // 7
    virtual LRESULT OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);             // 8
    virtual LRESULT OnPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);              // 9
    virtual LRESULT OnKeyDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);            // 10
    virtual LRESULT OnLButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);          // 11
    virtual LRESULT OnLButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);        // 12
    virtual LRESULT OnMouseMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);          // 13
    virtual LRESULT OnShowWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);         // 14
    virtual LRESULT OnVScroll(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);            // 15
    // WM_DESTROY and WM_CLOSE both.
    virtual LRESULT OnClose(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);              // 16

private:
    friend LRESULT CALLBACK WindowObjectProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // Drops the pairs of a window that no longer exists.
    void ForgetWindow(HWND hwnd);

    HWND window_ = nullptr;
};

struct WindowBinding {
    WindowObject* object;
    HWND window;
};

// The window procedure of every window-object class.
LRESULT CALLBACK WindowObjectProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
