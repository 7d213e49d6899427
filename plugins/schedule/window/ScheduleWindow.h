#pragma once

#include <windows.h>

#include "foundation/SlotHandlerWindow.h"

// The schedule's window objects: the foundation's SlotHandlerWindow with the schedule's 22 slots
// (ScheduleWindow.cpp lists them). Every window built this way is a child window; WM_DESTROY and
// WM_CLOSE have no slot, and a message from WM_USER to 0x7FFF without a slot of its own reaches
// slot 19.
class ScheduleWindow : public SlotHandlerWindow {
public:
    ScheduleWindow();

    static const WindowSlotTable& SlotTable();

    // Registers className (a default class: CS_DBLCLKS, arrow cursor, white brush, when cls
    // is null) and creates the window with WS_CHILD added to style; 1 when created.
    int Create(const char* className, const char* windowName, DWORD style, int x, int y, int width,
               int height, HWND parent, HMENU menu, HINSTANCE instance, void* createParam,
               const WNDCLASSA* cls);
    // A visible child at place in parent, of a class of its own registered with classStyle, the
    // cursor (null: the window sets its cursor itself) and the brush; id is its control id.
    // 1 when created.
    int CreateChild(const char* className, UINT classStyle, HCURSOR cursor, HBRUSH brush,
                    HINSTANCE instance, HWND parent, const RECT& place, int id = 0);

private:
    // The handler of each slot, in slot order.
    static const Handler kHandlers[];
};
