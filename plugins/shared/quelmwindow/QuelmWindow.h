#pragma once

#include <windows.h>

#include "foundation/SlotWindow.h"

// The messages plug-in's window objects: the foundation's SlotWindow with its 15 slots. Only
// the selector's buttons and panes are built on it, in the messages plug-in and wherever
// another plug-in carries them; the message window has a window procedure of its own. A
// message without a slot, UM_SELECT_ENTRIES and the keys among them, goes to DefWindowProcA.
class QuelmWindow : public SlotWindow {
public:
    static const WindowSlotTable& SlotTable();

protected:
    const WindowSlotTable& Slots() const override { return SlotTable(); }
    LRESULT CallSlot(int slot, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    virtual LRESULT OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);            // 0
    virtual LRESULT OnCaptureChanged(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);     // 1
    virtual LRESULT OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);               // 2
    virtual LRESULT OnGetSelectionCount(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // 3
    virtual LRESULT OnCopySelection(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);      // 4
    virtual LRESULT OnMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);               // 5
    virtual LRESULT OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);             // 6
    virtual LRESULT OnPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);              // 7
    virtual LRESULT OnLButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);          // 8
    virtual LRESULT OnLButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);        // 9
    virtual LRESULT OnRButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);        // 10
    virtual LRESULT OnMouseMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);          // 11
    virtual LRESULT OnShowWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);         // 12
    virtual LRESULT OnVScroll(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);            // 13
    // WM_DESTROY and WM_CLOSE both.
    virtual LRESULT OnClose(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // 14
};
