#pragma once

#include "plugins/schedule/window/ScheduleWindow.h"

// A child of the schedule window that paints and takes clicks and drags through the main
// window, which holds its state: the time ruler.
class ScheduleChildHost {
public:
    enum Role { kRuler };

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
