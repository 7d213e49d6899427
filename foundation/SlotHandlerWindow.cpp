/*
 * Carries a message from its slot number to a virtual handler, and gives each handler a default
 * body. SlotWindow::Dispatch looks up the slot in the variant's table and passes it to CallSlot,
 * which takes the handler from the array at that index.
 */
#include "foundation/SlotHandlerWindow.h"

LRESULT SlotHandlerWindow::CallSlot(int slot, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The call through a member pointer is still virtual, so an array of base handlers reaches a
    // derived class's overrides. slot is used unchecked: the table may name only slots that the
    // array holds.
    return (this->*handlers_[slot])(hwnd, msg, wParam, lParam);
}

#define FW_DEFAULT_SLOT(name)                                                          \
    LRESULT SlotHandlerWindow::name(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) \
    {                                                                                  \
        return DefWindowProcA(hwnd, msg, wParam, lParam);                              \
    }

FW_DEFAULT_SLOT(OnCommand)
FW_DEFAULT_SLOT(OnCaptureChanged)
FW_DEFAULT_SLOT(OnSize)
FW_DEFAULT_SLOT(OnMove)
FW_DEFAULT_SLOT(OnGetMinMaxInfo)
FW_DEFAULT_SLOT(OnCreate)
FW_DEFAULT_SLOT(OnPaint)
FW_DEFAULT_SLOT(OnKeyDown)
FW_DEFAULT_SLOT(OnKeyUp)
FW_DEFAULT_SLOT(OnLButtonUp)
FW_DEFAULT_SLOT(OnLButtonDown)
FW_DEFAULT_SLOT(OnLButtonDblClk)
FW_DEFAULT_SLOT(OnRButtonUp)
FW_DEFAULT_SLOT(OnRButtonDown)
FW_DEFAULT_SLOT(OnMouseMove)
FW_DEFAULT_SLOT(OnShowWindow)
FW_DEFAULT_SLOT(OnTimer)
FW_DEFAULT_SLOT(OnActivate)
FW_DEFAULT_SLOT(OnVScroll)
FW_DEFAULT_SLOT(OnHScroll)
FW_DEFAULT_SLOT(OnPaletteChanged)
FW_DEFAULT_SLOT(OnQueryNewPalette)
FW_DEFAULT_SLOT(OnSelectEntries)
FW_DEFAULT_SLOT(OnGetSelectionCount)
FW_DEFAULT_SLOT(OnCopySelection)
FW_DEFAULT_SLOT(OnUserMessage)
FW_DEFAULT_SLOT(OnHostNotice)
FW_DEFAULT_SLOT(OnClose)

#undef FW_DEFAULT_SLOT
