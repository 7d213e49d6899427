#pragma once

#include <windows.h>

#include "foundation/SlotHandlerWindow.h"

// The host's notices as the organisation chart's windows take them: slot 13 gets them as
// WM_SYSCOMMAND with one of these codes in wParam and lParam 0.
enum HostNoticeCode {
    HOST_NOTICE_ADMIN_MODE = 127,     // UM_ADMIN_MODE: an administrator logged on
    HOST_NOTICE_RELOGON = 128,        // UM_RELOGON: a normal user logged on again
    HOST_NOTICE_LINKS_CHANGED = 130,  // UM_ORG_LINKS_CHANGED: secretary links changed
};

// The organisation chart's window objects: the foundation's SlotHandlerWindow with its 18 slots
// (LunnetWindow.cpp lists them). The selector widgets of plugins/shared/orgselect have a slot here
// for every message they handle, as in the messages plug-in's 15-slot table, so that they behave
// alike in both. A real WM_SYSCOMMAND has no slot: it goes to DefWindowProcA as every message
// without one does.
class LunnetWindow : public SlotHandlerWindow {
public:
    LunnetWindow();

    static const WindowSlotTable& SlotTable();
    static const int kNoticeSlot = 13;

protected:
    // Hands the notices of slot 13 on as (WM_SYSCOMMAND, a HostNoticeCode, 0) to OnHostNotice.
    LRESULT CallSlot(int slot, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // The handler of each slot, in slot order.
    static const Handler kHandlers[];
};
