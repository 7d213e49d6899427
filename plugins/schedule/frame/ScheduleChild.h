#pragma once

#include "plugins/schedule/frame/ScheduleWindow.h"

// The children of the schedule window that later work fills in (time ruler, appointment
// area) stand here with their classes and places; they paint and take clicks through the
// main window.
class ScheduleChildHost {
public:
    enum Role { kRuler, kArea };

    virtual ~ScheduleChildHost() = default;
    virtual void PaintChild(int role, HDC dc, const RECT& client) = 0;
    virtual void ClickChild(int role, int x, int y, int doubleClick) = 0;
    // Mouse moves, button releases and a lost capture (msg WM_MOUSEMOVE, WM_LBUTTONUP,
    // WM_CAPTURECHANGED), for the children that drag.
    virtual void DragChild(int role, UINT msg, int x, int y) = 0;
};

class ScheduleChild : public ScheduleWindow {
public:
    ScheduleChild(ScheduleChildHost& host, int role) : host_(host), role_(role) {}

    // The child's window of className with the brush, at its place in parent; a class with
    // ownCursor has no cursor, since the child sets its cursor itself.
    int CreateChild(const char* className, HBRUSH brush, HWND parent, HINSTANCE instance,
                    const RECT& place, int id, bool ownCursor = false);

protected:
    LRESULT OnPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonDblClk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMouseMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCaptureChanged(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    ScheduleChildHost& host_;
    int role_;
};
