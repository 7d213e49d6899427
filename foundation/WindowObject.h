#pragma once

#include <windows.h>

#include "foundation/SlotWindow.h"
#include "foundation/protocol/OrgLibraryMessages.h"

// Base of the main program's window classes, and of the selector windows wherever they are
// linked: the 17-slot variant of the window objects. Every handler of the base returns
// DefWindowProcA; a derived class overrides single slots.
class WindowObject : public SlotWindow {
public:
    // The 17 slots: which message reaches which handler.
    static const WindowSlotTable& SlotTable();

protected:
    const WindowSlotTable& Slots() const override { return SlotTable(); }
    LRESULT CallSlot(int slot, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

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
    virtual LRESULT OnClose(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // 16
};
