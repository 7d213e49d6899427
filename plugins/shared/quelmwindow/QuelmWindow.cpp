#include "plugins/shared/quelmwindow/QuelmWindow.h"

#include "foundation/protocol/OrgLibraryMessages.h"

namespace {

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

const WindowSlotTable kSlots(kSlotRows, 15);

typedef LRESULT (QuelmWindow::*Handler)(HWND, UINT, WPARAM, LPARAM);

}  // namespace

const WindowSlotTable& QuelmWindow::SlotTable()
{
    return kSlots;
}

LRESULT QuelmWindow::CallSlot(int slot, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // In slot order; each entry calls the derived class's override.
    static const Handler kHandlers[] = {
        &QuelmWindow::OnCommand,       &QuelmWindow::OnCaptureChanged,
        &QuelmWindow::OnSize,          &QuelmWindow::OnGetSelectionCount,
        &QuelmWindow::OnCopySelection, &QuelmWindow::OnMove,
        &QuelmWindow::OnCreate,        &QuelmWindow::OnPaint,
        &QuelmWindow::OnLButtonUp,     &QuelmWindow::OnLButtonDown,
        &QuelmWindow::OnRButtonDown,   &QuelmWindow::OnMouseMove,
        &QuelmWindow::OnShowWindow,    &QuelmWindow::OnVScroll,
        &QuelmWindow::OnClose,
    };
    static_assert(sizeof kHandlers / sizeof kHandlers[0] == 15, "one handler per slot");
    return (this->*kHandlers[slot])(hwnd, msg, wParam, lParam);
}

#define FW_DEFAULT_SLOT(name)                                                    \
    LRESULT QuelmWindow::name(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) \
    {                                                                            \
        return DefWindowProcA(hwnd, msg, wParam, lParam);                        \
    }

FW_DEFAULT_SLOT(OnCommand)
FW_DEFAULT_SLOT(OnCaptureChanged)
FW_DEFAULT_SLOT(OnSize)
FW_DEFAULT_SLOT(OnGetSelectionCount)
FW_DEFAULT_SLOT(OnCopySelection)
FW_DEFAULT_SLOT(OnMove)
FW_DEFAULT_SLOT(OnCreate)
FW_DEFAULT_SLOT(OnPaint)
FW_DEFAULT_SLOT(OnLButtonUp)
FW_DEFAULT_SLOT(OnLButtonDown)
FW_DEFAULT_SLOT(OnRButtonDown)
FW_DEFAULT_SLOT(OnMouseMove)
FW_DEFAULT_SLOT(OnShowWindow)
FW_DEFAULT_SLOT(OnVScroll)
FW_DEFAULT_SLOT(OnClose)

#undef FW_DEFAULT_SLOT
