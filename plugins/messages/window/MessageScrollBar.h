#pragma once

#include <windows.h>

#include "foundation/ScrollBarCtrl.h"

// The vertical scroll bar at the right edge of the message list. Positions are row indices;
// the message window sets range and page. The bar shows only while there is something to
// scroll, and a small move scrolls the list's pixels instead of repainting it (ScrollRules).
class MessageScrollBar : public ScrollBarCtrl {
public:
    explicit MessageScrollBar(HINSTANCE module) : ScrollBarCtrl(module) {}

    // The scroll code (ScrollRules::Code) of a WM_VSCROLL request; -1 for one that moves
    // nothing, such as SB_ENDSCROLL.
    static int CodeOf(WPARAM request);

    // A hidden bar in parent at the rectangle, with range 0..0, page 1 and position 0.
    HWND Create(HWND parent, LONG_PTR data, int left, int top, int right, int bottom);
    // Moves by a scroll code (ScrollRules::Code; 6: to the row thumb), shows or hides the bar,
    // and repaints or scrolls the list below topOffset.
    void Scroll(HWND list, int code, int thumb, int topOffset, int rowHeight);
    // The thumb's 32-bit position while it is dragged (WM_VSCROLL's word holds only 16 bits).
    int GetTrackPos() const;
    int IsVisible() const;
    int HasCapture() const;
    // Paints the bar at once (the host paints over the list's children).
    void Redraw() const;
    // Moves the bar so that its right edge lies at right, keeping its width.
    void Place(int top, int right, int height) const;
    int GetWidth() const;
    LONG_PTR GetData() const { return data_; }

private:
    LONG_PTR data_ = 0;
};
