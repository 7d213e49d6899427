/*
 * Handles the mouse and the painting of one row, all from item_: its id tells tab, entry and empty
 * row (-1) apart, and pressed picks the frame. A press on an entry captures the mouse and sets
 * pressed; the release clears both and sends the click if it falls inside the row.
 */
#include "plugins/shared/selector/BookWndButton.h"

#include "foundation/PaintScope.h"
#include "plugins/shared/selector/QuelmArrowButton.h"

LRESULT BookWndButton::OnLButtonDown(HWND hwnd, UINT, WPARAM, LPARAM)
{
    if (item_.id < kFirstEntry) {
        return 0;
    }
    // The capture brings the release here even after the cursor has left the row; otherwise
    // pressed could stay set.
    SetCapture(hwnd);
    item_.pressed = 1;
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT BookWndButton::OnLButtonUp(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    ReleaseCapture();
    item_.pressed = 0;
    InvalidateRect(hwnd, nullptr, TRUE);
    // Dragging off the row before letting go cancels the click, and an empty row sends none.
    if (item_.id != -1 && WndButtonAction::IsInside(hwnd, lParam)) {
        WndButtonAction::SendClick(hwnd, item_);
    }
    return 0;
}

LRESULT BookWndButton::OnRButtonDown(HWND hwnd, UINT, WPARAM, LPARAM)
{
    SendRightClick(hwnd, static_cast<WPARAM>(item_.id));
    return 1;
}

// Path rows (the tabs of the path) bold; a tab's picture for tabs, an entry's for entries.
LRESULT BookWndButton::OnPaint(HWND hwnd, UINT, WPARAM, LPARAM)
{
    if (item_.id == -1) {
        PaintScope scope(hwnd, FALSE);
        return 0;
    }
    PaintScope scope(hwnd, TRUE);
    RECT client;
    GetClientRect(hwnd, &client);
    const bool path = item_.command == kSectionRowCommand;
    // Outside the path the id alone picks the picture: 11 still gets the section's, 12 the user's.
    // Bold depends on the path only.
    const bool tab = path || item_.id < kFirstEntry;
    DrawSelectorBitmap(scope.GetDC(), instance_, pictures_.pane,
                       tab ? pictures_.section : pictures_.user,
                       tab ? pictures_.ids.section : pictures_.ids.user, 2, 2, 16, 16);
    DrawRowName(scope.GetDC(), client, item_.name, path ? 1 : 0,
                WndButtonAction::NameColour(path ? 1 : 0, Enabled()));
    DrawButtonFrame(scope.GetDC(), client, item_.pressed);
    return 0;
}
