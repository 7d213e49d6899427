/*
 * Passes a child's paint and mouse messages on to its host with the child's role, so the window
 * itself keeps no state. Press and double click share one call and differ in its last argument;
 * moves, releases and a lost capture share the other.
 */
#include "plugins/schedule/window/ScheduleChild.h"

#include <windowsx.h>

LRESULT ScheduleChild::OnPaint(HWND hwnd, UINT, WPARAM, LPARAM)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client = {};
    GetClientRect(hwnd, &client);
    host_.PaintChild(role_, dc, client);
    EndPaint(hwnd, &paint);
    return 0;
}

LRESULT ScheduleChild::OnLButtonDown(HWND, UINT, WPARAM, LPARAM lParam)
{
    host_.ClickChild(role_, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), 0);
    return 0;
}

LRESULT ScheduleChild::OnLButtonDblClk(HWND, UINT, WPARAM, LPARAM lParam)
{
    host_.ClickChild(role_, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), 1);
    return 0;
}

LRESULT ScheduleChild::OnLButtonUp(HWND, UINT msg, WPARAM, LPARAM lParam)
{
    host_.DragChild(role_, msg, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    return 0;
}

LRESULT ScheduleChild::OnMouseMove(HWND, UINT msg, WPARAM, LPARAM lParam)
{
    // Signed coordinates: under capture the pointer may be left of or above the client area.
    host_.DragChild(role_, msg, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    return 0;
}

LRESULT ScheduleChild::OnCaptureChanged(HWND, UINT msg, WPARAM, LPARAM)
{
    host_.DragChild(role_, msg, 0, 0);
    return 0;
}
