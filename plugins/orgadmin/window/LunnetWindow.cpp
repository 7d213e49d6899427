#include "plugins/orgadmin/window/LunnetWindow.h"

#include "foundation/protocol/OrgLibraryMessages.h"

namespace {

using namespace OrgLibraryMessage;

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

const WindowSlotTable kSlots(kSlotRows, 18);

// Each notice's code on slot 13.
WPARAM NoticeCode(UINT msg)
{
    switch (msg) {
    case UM_ADMIN_MODE: return HOST_NOTICE_ADMIN_MODE;
    case UM_RELOGON: return HOST_NOTICE_RELOGON;
    default: return HOST_NOTICE_LINKS_CHANGED;
    }
}

typedef LRESULT (LunnetWindow::*Handler)(HWND, UINT, WPARAM, LPARAM);

}  // namespace

const WindowSlotTable& LunnetWindow::SlotTable()
{
    return kSlots;
}

LRESULT LunnetWindow::CallSlot(int slot, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // In slot order; each entry calls the derived class's override.
    static const Handler kHandlers[] = {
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
    static_assert(sizeof kHandlers / sizeof kHandlers[0] == 18, "one handler per slot");
    if (slot == kNoticeSlot) {
        return OnHostNotice(hwnd, WM_SYSCOMMAND, NoticeCode(msg), 0);
    }
    return (this->*kHandlers[slot])(hwnd, msg, wParam, lParam);
}

#define FW_DEFAULT_SLOT(name)                                                     \
    LRESULT LunnetWindow::name(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) \
    {                                                                             \
        return DefWindowProcA(hwnd, msg, wParam, lParam);                         \
    }

FW_DEFAULT_SLOT(OnCommand)
FW_DEFAULT_SLOT(OnCaptureChanged)
FW_DEFAULT_SLOT(OnSize)
FW_DEFAULT_SLOT(OnSelectEntries)
FW_DEFAULT_SLOT(OnGetSelectionCount)
FW_DEFAULT_SLOT(OnCopySelection)
FW_DEFAULT_SLOT(OnGetMinMaxInfo)
FW_DEFAULT_SLOT(OnCreate)
FW_DEFAULT_SLOT(OnPaint)
FW_DEFAULT_SLOT(OnKeyDown)
FW_DEFAULT_SLOT(OnLButtonUp)
FW_DEFAULT_SLOT(OnLButtonDown)
FW_DEFAULT_SLOT(OnRButtonDown)
FW_DEFAULT_SLOT(OnHostNotice)
FW_DEFAULT_SLOT(OnMouseMove)
FW_DEFAULT_SLOT(OnShowWindow)
FW_DEFAULT_SLOT(OnVScroll)
FW_DEFAULT_SLOT(OnClose)

#undef FW_DEFAULT_SLOT
