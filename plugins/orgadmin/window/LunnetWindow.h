#pragma once

#include <windows.h>

#include "foundation/SlotWindow.h"

// The host's notices as the organisation chart's windows take them: slot 13 gets them as
// WM_SYSCOMMAND with one of these codes in wParam and lParam 0.
enum HostNoticeCode {
    HOST_NOTICE_ADMIN_MODE = 127,     // UM_ADMIN_MODE: an administrator logged on
    HOST_NOTICE_RELOGON = 128,        // UM_RELOGON: a normal user logged on again
    HOST_NOTICE_LINKS_CHANGED = 130,  // UM_ORG_LINKS_CHANGED: secretary links changed
};

// The organisation chart's window objects: the foundation's SlotWindow with its 18 slots. The
// selector widgets of host/orgselect have a slot here for every message they handle, as in the
// messages plug-in's 15-slot table, so that they behave alike in both. A real WM_SYSCOMMAND has
// no slot: it goes to DefWindowProcA as every message without one does.
class LunnetWindow : public SlotWindow {
public:
    static const WindowSlotTable& SlotTable();
    static const int kNoticeSlot = 13;

protected:
    const WindowSlotTable& Slots() const override { return SlotTable(); }
    LRESULT CallSlot(int slot, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    virtual LRESULT OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);            // 0
    virtual LRESULT OnCaptureChanged(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);     // 1
    virtual LRESULT OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);               // 2
    virtual LRESULT OnSelectEntries(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);      // 3
    virtual LRESULT OnGetSelectionCount(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // 4
    virtual LRESULT OnCopySelection(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);      // 5
    virtual LRESULT OnGetMinMaxInfo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);      // 6
    virtual LRESULT OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);             // 7
    virtual LRESULT OnPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);              // 8
    virtual LRESULT OnKeyDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);            // 9
    virtual LRESULT OnLButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);          // 10
    virtual LRESULT OnLButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);        // 11
    virtual LRESULT OnRButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);        // 12
    // (WM_SYSCOMMAND, a HostNoticeCode, 0).
    virtual LRESULT OnHostNotice(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // 13
    virtual LRESULT OnMouseMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);   // 14
    virtual LRESULT OnShowWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // 15
    virtual LRESULT OnVScroll(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);     // 16
    // WM_DESTROY and WM_CLOSE both.
    virtual LRESULT OnClose(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // 17
};
