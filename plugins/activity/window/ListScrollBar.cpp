/*
 * Wraps a scroll bar control whose range, page and position are set, and whose visibility is
 * decided, in a single call.
 */
#include "plugins/activity/window/ListScrollBar.h"

HWND ListScrollBar::Create(DWORD style, const RECT& rect, HWND parent)
{
    if (control_.Create(style, &rect, parent, nullptr) != 1) return nullptr;
    SetInfo(1, 1, 1, TRUE);
    control_.Enable(ESB_ENABLE_BOTH);
    return control_.GetHwnd();
}

void ListScrollBar::SetInfo(int maximum, int page, int position, BOOL redraw)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 1;
    info.nMax = maximum;
    info.nPage = static_cast<UINT>(page);
    info.nPos = position;
    control_.SetInfo(&info, redraw);
    // Page 5 with maximum 6 shows the bar; the 1 and 1 from Create hide it.
    control_.Show(page < maximum);
}
