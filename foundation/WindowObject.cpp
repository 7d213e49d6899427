/*
 * Defines the 17-slot variant in two steps: kSlotRows turns a message into a slot number, and
 * kHandlers turns that number into a handler. Dispatch uses the first and CallSlot the second, so
 * both must agree on the slot order. A message without a row goes to DefWindowProcA.
 */
#include "foundation/WindowObject.h"

#include "foundation/protocol/OrgLibraryMessages.h"

namespace {

const int kSlotCount = 17;

// The last number of a row is an index into kHandlers: WM_SIZE gives 2, the entry of OnSize.
// WM_DESTROY and WM_CLOSE share slot 16, so OnClose has to tell them apart by msg.
const WindowSlotRow kSlotRows[] = {
    {WM_COMMAND, WM_COMMAND, 0},
    {WM_CAPTURECHANGED, WM_CAPTURECHANGED, 1},
    {WM_SIZE, WM_SIZE, 2},
    {WM_GETMINMAXINFO, WM_GETMINMAXINFO, 3},
    {OrgLibraryMessage::UM_SELECT_ENTRIES, OrgLibraryMessage::UM_SELECT_ENTRIES, 4},
    {OrgLibraryMessage::UM_GET_SELECTION_COUNT, OrgLibraryMessage::UM_GET_SELECTION_COUNT, 5},
    {OrgLibraryMessage::UM_COPY_SELECTION, OrgLibraryMessage::UM_COPY_SELECTION, 6},
    {WM_MOVE, WM_MOVE, 7},
    {WM_CREATE, WM_CREATE, 8},
    {WM_PAINT, WM_PAINT, 9},
    {WM_KEYDOWN, WM_KEYDOWN, 10},
    {WM_LBUTTONUP, WM_LBUTTONUP, 11},
    {WM_LBUTTONDOWN, WM_LBUTTONDOWN, 12},
    {WM_MOUSEMOVE, WM_MOUSEMOVE, 13},
    {WM_SHOWWINDOW, WM_SHOWWINDOW, 14},
    {WM_VSCROLL, WM_VSCROLL, 15},
    {WM_DESTROY, WM_DESTROY, 16},
    {WM_CLOSE, WM_CLOSE, 16},
};

const WindowSlotTable kSlots(kSlotRows, kSlotCount);

}  // namespace

const SlotHandlerWindow::Handler WindowObject::kHandlers[] = {
    &WindowObject::OnCommand,       &WindowObject::OnCaptureChanged,
    &WindowObject::OnSize,          &WindowObject::OnGetMinMaxInfo,
    &WindowObject::OnSelectEntries, &WindowObject::OnGetSelectionCount,
    &WindowObject::OnCopySelection, &WindowObject::OnMove,
    &WindowObject::OnCreate,        &WindowObject::OnPaint,
    &WindowObject::OnKeyDown,       &WindowObject::OnLButtonUp,
    &WindowObject::OnLButtonDown,   &WindowObject::OnMouseMove,
    &WindowObject::OnShowWindow,    &WindowObject::OnVScroll,
    &WindowObject::OnClose,
};

WindowObject::WindowObject() : SlotHandlerWindow(kSlots, kHandlers)
{
    // This compares only the counts; two handlers in swapped places would still compile. It stands
    // in a member because kHandlers is private.
    static_assert(sizeof kHandlers / sizeof kHandlers[0] == kSlotCount, "one handler per slot");
}

const WindowSlotTable& WindowObject::SlotTable()
{
    return kSlots;
}
