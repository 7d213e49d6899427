/*
 * Turns scroll requests into row positions and moves the message list to match. A request's code
 * from CodeOf goes to Scroll, which takes the new position from ScrollRules, sets the thumb, shows
 * or hides the bar and then repaints the list area or shifts its pixels. Create has to succeed
 * first, since the other methods work on the bar's window.
 */
#include "plugins/messages/window/MessageScrollBar.h"

#include "foundation/GdiOwners.h"
#include "plugins/messages/view/ScrollRules.h"

// Only the low word holds the request. Dragging and releasing the thumb give the same code, so the
// list follows during the drag.
int MessageScrollBar::CodeOf(WPARAM request)
{
    switch (LOWORD(request)) {
    case SB_LINEUP: return ScrollRules::kLineUp;
    case SB_LINEDOWN: return ScrollRules::kLineDown;
    case SB_PAGEUP: return ScrollRules::kPageUp;
    case SB_PAGEDOWN: return ScrollRules::kPageDown;
    case SB_TOP: return ScrollRules::kTop;
    case SB_BOTTOM: return ScrollRules::kBottom;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return ScrollRules::kThumb;
    default: return -1;
    }
}

HWND MessageScrollBar::Create(HWND parent, LONG_PTR data, int left, int top, int right, int bottom)
{
    const RECT rect = {left, top, right, bottom};
    if (!ScrollBarCtrl::Create(WS_CHILD | WS_VISIBLE | SBS_VERT, &rect, parent, nullptr))
        return nullptr;
    data_ = data;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nPage = 1;
    SetInfo(&info, TRUE);
    Enable(ESB_ENABLE_BOTH);
    // Hidden until Scroll finds that the bar is needed.
    Show(FALSE);
    return GetHwnd();
}

void MessageScrollBar::Scroll(HWND list, int code, int thumb, int topOffset, int rowHeight)
{
    RECT client = {};
    GetClientRect(list, &client);
    SCROLLINFO info = {};
    GetInfo(&info, SIF_RANGE | SIF_PAGE | SIF_POS);
    ScrollRules::Bar bar;
    bar.min = info.nMin;
    bar.max = info.nMax;
    bar.page = static_cast<int>(info.nPage);
    bar.position = GetPos();
    const int oldPosition = bar.position;
    const int perPage = ScrollRules::RowsPerPage(client.bottom - topOffset, rowHeight);
    MoveThumb(ScrollRules::NewPosition(bar, code, perPage, thumb));
    // Read back from the bar, so that the list moves by what the thumb really did.
    bar.position = GetPos();
    const bool shown = ScrollRules::IsShown(bar, perPage) != 0;
    Show(shown);

    RECT area = {client.left, topOffset, client.right, client.bottom};
    if (!shown) InvalidateRect(list, &area, TRUE);
    // Negative when scrolling down: from row 3 to 5 gives -2, which moves the pixels up by two row
    // heights.
    const int rows = oldPosition - bar.position;
    if (rows == 0) return;
    if (ScrollRules::RepaintsAll(rows, perPage)) {
        if (shown) area.right -= GetWidth();
        InvalidateRect(list, &area, TRUE);
        return;
    }
    // The list's DC leaves out its child windows (the header, this bar), and the pixels move
    // only inside the list area below the header.
    // A part still waiting for its paint moves with them: its stale pixels are repainted where
    // they land.
    const GdiRegion uncovered(CreateRectRgn(0, 0, 0, 0));
    const GdiRegion pending(CreateRectRgn(0, 0, 0, 0));
    // Fetched before the uncovered part is invalidated, which would otherwise be counted as
    // pending and shifted too.
    const bool waiting = GetUpdateRgn(list, pending, FALSE) > NULLREGION;
    ScrollDC(WindowDC(list), 0, rows * rowHeight, &area, &area, uncovered, nullptr);
    InvalidateRgn(list, uncovered, TRUE);
    if (waiting) {
        OffsetRgn(pending, 0, rows * rowHeight);
        InvalidateRgn(list, pending, TRUE);
    }
}

int MessageScrollBar::GetTrackPos() const
{
    SCROLLINFO info = {};
    GetInfo(&info, SIF_TRACKPOS);
    return info.nTrackPos;
}

int MessageScrollBar::IsVisible() const
{
    // Also 0 while a parent window is hidden.
    return IsWindowVisible(GetHwnd()) ? 1 : 0;
}

int MessageScrollBar::HasCapture() const
{
    // Without the null test, a bar with no window would match when nothing has the capture.
    return GetCapture() == GetHwnd() && GetHwnd() != nullptr ? 1 : 0;
}

void MessageScrollBar::Redraw() const
{
    RedrawWindow(GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void MessageScrollBar::Place(int top, int right, int height) const
{
    MoveWindow(GetHwnd(), right - GetWidth(), top, GetWidth(), height, TRUE);
}

int MessageScrollBar::GetWidth() const
{
    RECT rect = {};
    GetWindowRect(GetHwnd(), &rect);
    return rect.right - rect.left;
}
