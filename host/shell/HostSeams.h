#pragma once

#include <windows.h>

#include <cstdint>

#include "host/data/RequestSeam.h"

// Where the host's later services plug in. Each is an interface that the main window and the
// application talk to; what stands behind it now is the minimal form named with it.

// The desktop's channel to the plug-ins (the desktop layout serves it).
class DesktopSeam {
public:
    enum SendMode { kCurrent = 0, kAll = 1, kEach = 2 };
    enum FixedTarget { kOrganisation = 0, kCalendar = 1, kAssistant = 2 };

    virtual ~DesktopSeam() = default;

    virtual void SetPlugins(HWND mainWindow, int count) = 0;
    virtual void SetPlugin(int index, HWND window, HICON largeIcon, HICON smallIcon,
                           const char* displayName) = 0;
    virtual void SetFixed(int target, HWND window, HICON largeIcon, HICON smallIcon) = 0;

    virtual LRESULT SendToPlugins(UINT message, WPARAM wParam, LPARAM lParam, int mode) = 0;
    virtual LRESULT SendToFixed(UINT message, WPARAM wParam, LPARAM lParam, int target) = 0;

    virtual int GetCurrent() const = 0;
    virtual void SetCurrent(int index) = 0;
    virtual void Next() = 0;
    virtual void Previous() = 0;
    virtual HWND GetCurrentWindow() const = 0;

    // A click at screenPoint in a pane of the split main area makes that pane's plug-in
    // current; 1 when it did.
    virtual int FocusPaneAt(POINT screenPoint) = 0;
    // Keyboard or mouse activity (1) or idleness (0) of the user.
    virtual void SetUserActive(int active) = 0;

    // 1 = side panes on the right, 0 = on the left.
    virtual int GetSide() const = 0;
    virtual int IsAssistantShown() const = 0;
    // 1 to 5.
    virtual int GetFontSize() const = 0;
};

// The logged-on session (LogonInfo: the logon dialog and the logon slot file).
class SessionSeam {
public:
    virtual ~SessionSeam() = default;

    // Runs the logon; 1 when a user is logged on, 0 when start-up must end.
    virtual int Logon(HWND mainWindow) = 0;
    // Ends the session in the close sequence.
    virtual void End() = 0;

    virtual int GetUserId() const = 0;
    virtual int GetSectionId() const = 0;
    virtual const char* GetUserName() const = 0;
    virtual const char* GetSectionName() const = 0;
    virtual int IsAdminMode() const = 0;
    // The own logon slot (folder mode) or the server session id; 0 none.
    virtual int32_t GetSlot() const = 0;
};
