#pragma once
// The user pane's vertical scroll bar: a "SCROLLBAR" control at the pane's right edge.

#include <windows.h>

#include "foundation/ScrollBarCtrl.h"
#include "foundation/ListScroll.h"

class ScrollPanel {
public:
    explicit ScrollPanel(HINSTANCE instance) : control_(instance) {}

    // 1 when the control was created.
    int Create(HWND pane);
    HWND GetHwnd() const { return control_.GetHwnd(); }

    ScrollState State() const;
    void Set(const ScrollState& state);
    // Moves the list for a WM_VSCROLL request; 1 when the position changed.
    int OnVScroll(WPARAM wParam);

private:
    ScrollBarCtrl control_;
};
