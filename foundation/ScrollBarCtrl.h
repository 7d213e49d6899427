#pragma once

#include <windows.h>

// A scroll-bar control made as a child window. Every call addresses the control itself
// (SB_CTL). The control is destroyed with its parent window, not by this object.
class ScrollBarCtrl {
public:
    explicit ScrollBarCtrl(HINSTANCE instance);
    ~ScrollBarCtrl() = default;

    ScrollBarCtrl(const ScrollBarCtrl&) = delete;
    ScrollBarCtrl& operator=(const ScrollBarCtrl&) = delete;

    // 1 when the control was created, else 0.
    int Create(DWORD style, const RECT* rect, HWND parent, HMENU id);
    HWND GetHwnd() const { return control_; }

    int GetPos() const;
    int SetPos(int position, BOOL redraw);
    // Sets the position and draws the bar again only when its thumb lands on other pixels: in
    // a long list a step moves the thumb by less than a pixel, and a drawing of the bar costs
    // more than the step itself.
    void MoveThumb(int position);
    BOOL GetRange(int* min, int* max) const;
    BOOL SetRange(int min, int max, BOOL redraw);
    BOOL Show(BOOL show);
    BOOL Enable(UINT arrowFlags);
    int SetInfo(const SCROLLINFO* info, BOOL redraw);
    BOOL GetInfo(SCROLLINFO* out, UINT mask) const;
    // The largest position the thumb can take.
    int GetMaxPos() const;

private:
    // The thumb's span along the bar; false when the bar cannot tell.
    bool ThumbSpan(RECT* span) const;

    HINSTANCE instance_;      // the module the control is made in
    HWND control_ = nullptr;  // the control; null before Create
};
