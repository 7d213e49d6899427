#pragma once

#include <windows.h>

#include "foundation/ScrollBarCtrl.h"

// The activity list's vertical scroll bar: a plain "SCROLLBAR" control at the window's right
// edge, 16 px wide, its range 1 to rows + 1, its page the whole rows that fit and its position
// the first row shown. It shows exactly while its page is below its maximum.
class ListScrollBar {
public:
    explicit ListScrollBar(HINSTANCE instance) : control_(instance) {}

    // The control with range 1..1, page 1, position 1 and both arrows on; null when it cannot
    // be made.
    HWND Create(DWORD style, const RECT& rect, HWND parent);
    HWND GetHwnd() const { return control_.GetHwnd(); }
    // Range 1..maximum, page and position at once; shown while page < maximum.
    void SetInfo(int maximum, int page, int position, BOOL redraw);
    void SetPosition(int position, BOOL redraw) { control_.SetPos(position, redraw); }

private:
    ScrollBarCtrl control_;
};
