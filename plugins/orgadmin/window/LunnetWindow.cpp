/*
 * Maps window messages to the handlers of the chart's windows. kSlotRows gives a message its slot
 * and kHandlers gives the slot its handler, so the numbers in the one must match the order of the
 * other. CallSlot steps in for the notice slot alone and leaves the others to the base.
 */
#include "plugins/orgadmin/window/LunnetWindow.h"

#include "foundation/protocol/OrgLibraryMessages.h"

namespace {

using namespace OrgLibraryMessage;

const int kSlotCount = 18;

// Several messages may share a slot: three notices use 13, and WM_DESTROY and WM_CLOSE both use
// 17. An override of OnClose therefore runs for both and must suit either.
const WindowSlotRow kSlotRows[] = {
    {WM_COMMAND, WM_COMMAND, 0},
    {WM_CAPTURECHANGED, WM_CAPTURECHANGED, 1},
    {WM_SIZE, WM_SIZE, 2},
    {UM_SELECT_ENTRIES, UM_SELECT_ENTRIES, 3},
    {UM_GET_SELECTION_COUNT, UM_GET_SELECTION_COUNT, 4},
    {UM_COPY_SELECTION, UM_COPY_SELECTION, 5},
    {WM_GETMINMAXINFO, WM_GETMINMAXINFO, 6},
    {WM_CREATE, WM_CREATE, 7},
    {WM_PAINT, WM_PAINT, 8},
    {WM_KEYDOWN, WM_KEYDOWN, 9},
    {WM_LBUTTONUP, WM_LBUTTONUP, 10},
    {WM_LBUTTONDOWN, WM_LBUTTONDOWN, 11},
    {WM_RBUTTONDOWN, WM_RBUTTONDOWN, 12},
    {UM_ADMIN_MODE, UM_ADMIN_MODE, LunnetWindow::kNoticeSlot},
    {UM_RELOGON, UM_RELOGON, LunnetWindow::kNoticeSlot},
    {UM_ORG_LINKS_CHANGED, UM_ORG_LINKS_CHANGED, LunnetWindow::kNoticeSlot},
    {WM_MOUSEMOVE, WM_MOUSEMOVE, 14},
    {WM_SHOWWINDOW, WM_SHOWWINDOW, 15},
    {WM_VSCROLL, WM_VSCROLL, 16},
    {WM_DESTROY, WM_DESTROY, 17},
    {WM_CLOSE, WM_CLOSE, 17},
};

const WindowSlotTable kSlots(kSlotRows, kSlotCount);

// Each notice's code on slot 13.
WPARAM NoticeCode(UINT msg)
{
    switch (msg) {
    case UM_ADMIN_MODE: return HOST_NOTICE_ADMIN_MODE;
    case UM_RELOGON: return HOST_NOTICE_RELOGON;
    // UM_ORG_LINKS_CHANGED lands here as the one other message on the slot; a fourth would need
    // its own case.
    default: return HOST_NOTICE_LINKS_CHANGED;
    }
}

}  // namespace

const SlotHandlerWindow::Handler LunnetWindow::kHandlers[] = {
    &LunnetWindow::OnCommand,
    &LunnetWindow::OnCaptureChanged,
    &LunnetWindow::OnSize,
    &LunnetWindow::OnSelectEntries,
    &LunnetWindow::OnGetSelectionCount,
    &LunnetWindow::OnCopySelection,
    &LunnetWindow::OnGetMinMaxInfo,
    &LunnetWindow::OnCreate,
    &LunnetWindow::OnPaint,
    &LunnetWindow::OnKeyDown,
    &LunnetWindow::OnLButtonUp,
    &LunnetWindow::OnLButtonDown,
    &LunnetWindow::OnRButtonDown,
    &LunnetWindow::OnHostNotice,
    &LunnetWindow::OnMouseMove,
    &LunnetWindow::OnShowWindow,
    &LunnetWindow::OnVScroll,
    &LunnetWindow::OnClose,
};

LunnetWindow::LunnetWindow() : SlotHandlerWindow(kSlots, kHandlers)
{
    // This catches a missing or extra handler, but not two in the wrong order.
    static_assert(sizeof kHandlers / sizeof kHandlers[0] == kSlotCount, "one handler per slot");
}

const WindowSlotTable& LunnetWindow::SlotTable()
{
    return kSlots;
}

LRESULT LunnetWindow::CallSlot(int slot, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The message's own wParam and lParam are dropped: UM_RELOGON reaches OnHostNotice as
    // (WM_SYSCOMMAND, 128, 0).
    if (slot == kNoticeSlot) {
        return OnHostNotice(hwnd, WM_SYSCOMMAND, NoticeCode(msg), 0);
    }
    return SlotHandlerWindow::CallSlot(slot, hwnd, msg, wParam, lParam);
}
