#include "foundation/WindowObject.h"

namespace {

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

const WindowSlotTable kSlots(kSlotRows, 17);

typedef LRESULT (WindowObject::*Handler)(HWND, UINT, WPARAM, LPARAM);

}  // namespace

const WindowSlotTable& WindowObject::SlotTable()
{
    return kSlots;
}

LRESULT WindowObject::CallSlot(int slot, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // In slot order; each entry calls the derived class's override.
    static const Handler kHandlers[] = {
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
    static_assert(sizeof kHandlers / sizeof kHandlers[0] == 17, "one handler per slot");
    return (this->*kHandlers[slot])(hwnd, msg, wParam, lParam);
}

#define FW_DEFAULT_SLOT(name)                                                     \
    LRESULT WindowObject::name(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) \
    {                                                                             \
        return DefWindowProcA(hwnd, msg, wParam, lParam);                         \
    }

FW_DEFAULT_SLOT(OnCommand)
FW_DEFAULT_SLOT(OnCaptureChanged)
FW_DEFAULT_SLOT(OnSize)
FW_DEFAULT_SLOT(OnGetMinMaxInfo)
FW_DEFAULT_SLOT(OnSelectEntries)
FW_DEFAULT_SLOT(OnGetSelectionCount)
FW_DEFAULT_SLOT(OnCopySelection)
FW_DEFAULT_SLOT(OnMove)
FW_DEFAULT_SLOT(OnCreate)
FW_DEFAULT_SLOT(OnPaint)
FW_DEFAULT_SLOT(OnKeyDown)
FW_DEFAULT_SLOT(OnLButtonUp)
FW_DEFAULT_SLOT(OnLButtonDown)
FW_DEFAULT_SLOT(OnMouseMove)
FW_DEFAULT_SLOT(OnShowWindow)
FW_DEFAULT_SLOT(OnVScroll)
FW_DEFAULT_SLOT(OnClose)

#undef FW_DEFAULT_SLOT
