#pragma once

#include <windows.h>

#include "foundation/SlotWindow.h"

// The schedule's window objects: the foundation's SlotWindow with the schedule's 22 slots.
// Every window built this way is a child window; WM_DESTROY and WM_CLOSE have no slot, and
// a message from WM_USER to 0x7FFF without a slot of its own reaches slot 19.
class ScheduleWindow : public SlotWindow {
public:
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

protected:
    const WindowSlotTable& Slots() const override { return SlotTable(); }
    LRESULT CallSlot(int slot, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    virtual LRESULT OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);          // 0
    virtual LRESULT OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);             // 1
    virtual LRESULT OnMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);             // 2
    virtual LRESULT OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);           // 3
    virtual LRESULT OnPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);            // 4
    virtual LRESULT OnKeyDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);          // 5
    virtual LRESULT OnKeyUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);            // 6
    virtual LRESULT OnLButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);        // 7
    virtual LRESULT OnLButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);      // 8
    virtual LRESULT OnLButtonDblClk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);    // 9
    virtual LRESULT OnRButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);        // 10
    virtual LRESULT OnRButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);      // 11
    virtual LRESULT OnMouseMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);        // 12
    virtual LRESULT OnShowWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);       // 13
    virtual LRESULT OnTimer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);            // 14
    virtual LRESULT OnActivate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);         // 15
    virtual LRESULT OnCaptureChanged(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);   // 16
    virtual LRESULT OnVScroll(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);          // 17
    virtual LRESULT OnHScroll(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);          // 18
    virtual LRESULT OnUserMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);      // 19
    virtual LRESULT OnPaletteChanged(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);   // 20
    virtual LRESULT OnQueryNewPalette(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // 21
};
