#pragma once

#include <windows.h>

#include "foundation/SlotWindow.h"

// The handlers of every window-object variant, for the variants to share: a variant (the
// host's WindowObject, the schedule's ScheduleWindow, the chart's LunnetWindow, the messages
// plug-in's QuelmWindow) is its slot table and the handler each of its slots calls, in slot
// order. Every handler returns DefWindowProcA; a derived class overrides those it needs. A
// handler that the variant gives no slot is never called.
class SlotHandlerWindow : public SlotWindow {
public:
    typedef LRESULT (SlotHandlerWindow::*Handler)(HWND hwnd, UINT msg, WPARAM wParam,
                                                  LPARAM lParam);

protected:
    // handlers holds one entry per slot of table; both outlive the object.
    SlotHandlerWindow(const WindowSlotTable& table, const Handler* handlers)
        : table_(table), handlers_(handlers)
    {
    }

    const WindowSlotTable& Slots() const override { return table_; }
    LRESULT CallSlot(int slot, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    virtual LRESULT OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCaptureChanged(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnGetMinMaxInfo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnKeyDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnKeyUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnLButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnLButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnLButtonDblClk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnRButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnRButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMouseMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnShowWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnTimer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnActivate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnVScroll(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnHScroll(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnPaletteChanged(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnQueryNewPalette(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The organisation library's requests (OrgLibraryMessages.h).
    virtual LRESULT OnSelectEntries(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnGetSelectionCount(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCopySelection(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // A variant's range of private messages.
    virtual LRESULT OnUserMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The host's notices, as a variant hands them on.
    virtual LRESULT OnHostNotice(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // WM_DESTROY and WM_CLOSE both, in the variants that give them a slot.
    virtual LRESULT OnClose(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    const WindowSlotTable& table_;  // the variant's messages by slot
    const Handler* handlers_;       // the handler of each slot, in slot order
};
