/*
 * Ties window messages to member functions in two steps: kSlotRows gives a message its slot
 * number, and kHandlers gives the slot its function. The constructor hands both to the base class.
 * A new message with its own handler therefore needs a row, a higher kSlotCount and a handler at
 * the matching place.
 */
#include "plugins/shared/quelmwindow/QuelmWindow.h"

#include "foundation/protocol/OrgLibraryMessages.h"

namespace {

const int kSlotCount = 15;

// Sixteen rows share fifteen slots: WM_DESTROY and WM_CLOSE both have slot 14, so OnClose must
// cope with either.
const WindowSlotRow kSlotRows[] = {
    {WM_COMMAND, WM_COMMAND, 0},
    {WM_CAPTURECHANGED, WM_CAPTURECHANGED, 1},
    {WM_SIZE, WM_SIZE, 2},
    {OrgLibraryMessage::UM_GET_SELECTION_COUNT, OrgLibraryMessage::UM_GET_SELECTION_COUNT, 3},
    {OrgLibraryMessage::UM_COPY_SELECTION, OrgLibraryMessage::UM_COPY_SELECTION, 4},
    {WM_MOVE, WM_MOVE, 5},
    {WM_CREATE, WM_CREATE, 6},
    {WM_PAINT, WM_PAINT, 7},
    {WM_LBUTTONUP, WM_LBUTTONUP, 8},
    {WM_LBUTTONDOWN, WM_LBUTTONDOWN, 9},
    {WM_RBUTTONDOWN, WM_RBUTTONDOWN, 10},
    {WM_MOUSEMOVE, WM_MOUSEMOVE, 11},
    {WM_SHOWWINDOW, WM_SHOWWINDOW, 12},
    {WM_VSCROLL, WM_VSCROLL, 13},
    {WM_DESTROY, WM_DESTROY, 14},
    {WM_CLOSE, WM_CLOSE, 14},
};

const WindowSlotTable kSlots(kSlotRows, kSlotCount);

}  // namespace

// The position is the slot number: WM_PAINT has slot 7, so OnPaint stands eighth.
const SlotHandlerWindow::Handler QuelmWindow::kHandlers[] = {
    &QuelmWindow::OnCommand,       &QuelmWindow::OnCaptureChanged,
    &QuelmWindow::OnSize,          &QuelmWindow::OnGetSelectionCount,
    &QuelmWindow::OnCopySelection, &QuelmWindow::OnMove,
    &QuelmWindow::OnCreate,        &QuelmWindow::OnPaint,
    &QuelmWindow::OnLButtonUp,     &QuelmWindow::OnLButtonDown,
    &QuelmWindow::OnRButtonDown,   &QuelmWindow::OnMouseMove,
    &QuelmWindow::OnShowWindow,    &QuelmWindow::OnVScroll,
    &QuelmWindow::OnClose,
};

QuelmWindow::QuelmWindow() : SlotHandlerWindow(kSlots, kHandlers)
{
    // Catches a missing or surplus handler, but not two in the wrong order.
    static_assert(sizeof kHandlers / sizeof kHandlers[0] == kSlotCount, "one handler per slot");
}

const WindowSlotTable& QuelmWindow::SlotTable()
{
    return kSlots;
}
