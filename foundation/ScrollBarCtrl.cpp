#include "foundation/ScrollBarCtrl.h"

#include <uxtheme.h>

ScrollBarCtrl::ScrollBarCtrl(HINSTANCE instance) : instance_(instance) {}

int ScrollBarCtrl::Create(DWORD style, const RECT* rect, HWND parent, HMENU id)
{
    if (rect == nullptr) {
        return 0;
    }
    control_ =
        CreateWindowExA(0, "SCROLLBAR", "", style, rect->left, rect->top, rect->right - rect->left,
                        rect->bottom - rect->top, parent, id, instance_, nullptr);
    if (control_ == nullptr) return 0;
    // The plain bar, as the program's other controls: a visual style draws the bar from
    // pictures in many calls, and a move of the thumb then costs more than a page of the list
    // it scrolls. A blank names no style class; an empty name is not taken everywhere.
    SetWindowTheme(control_, L" ", L" ");
    return 1;
}

int ScrollBarCtrl::GetPos() const
{
    return GetScrollPos(control_, SB_CTL);
}

int ScrollBarCtrl::SetPos(int position, BOOL redraw)
{
    return SetScrollPos(control_, SB_CTL, position, redraw);
}

void ScrollBarCtrl::MoveThumb(int position)
{
    RECT before = {};
    RECT after = {};
    const bool known = ThumbSpan(&before);
    SetScrollPos(control_, SB_CTL, position, FALSE);
    if (known && ThumbSpan(&after) && EqualRect(&before, &after)) return;
    RedrawWindow(control_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

bool ScrollBarCtrl::ThumbSpan(RECT* span) const
{
    SCROLLBARINFO info = {};
    info.cbSize = sizeof info;
    if (!GetScrollBarInfo(control_, OBJID_CLIENT, &info)) return false;
    *span = RECT{0, info.xyThumbTop, 0, info.xyThumbBottom};
    return true;
}

BOOL ScrollBarCtrl::GetRange(int* min, int* max) const
{
    return GetScrollRange(control_, SB_CTL, min, max);
}

BOOL ScrollBarCtrl::SetRange(int min, int max, BOOL redraw)
{
    return SetScrollRange(control_, SB_CTL, min, max, redraw);
}

BOOL ScrollBarCtrl::Show(BOOL show)
{
    return ShowScrollBar(control_, SB_CTL, show);
}

BOOL ScrollBarCtrl::Enable(UINT arrowFlags)
{
    return EnableScrollBar(control_, SB_CTL, arrowFlags);
}

int ScrollBarCtrl::SetInfo(const SCROLLINFO* info, BOOL redraw)
{
    SetScrollInfo(control_, SB_CTL, info, redraw);
    return 1;
}

BOOL ScrollBarCtrl::GetInfo(SCROLLINFO* out, UINT mask) const
{
    out->cbSize = sizeof *out;
    out->fMask = mask;
    return GetScrollInfo(control_, SB_CTL, out);
}

int ScrollBarCtrl::GetMaxPos() const
{
    SCROLLINFO info = {};
    if (!GetInfo(&info, SIF_RANGE | SIF_PAGE | SIF_POS)) {
        return 0;
    }
    // Without a page the thumb reaches nMax itself.
    if (info.nPage == 0) {
        return info.nMax;
    }
    return info.nMax - static_cast<int>(info.nPage) + 1;
}
