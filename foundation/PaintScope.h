#pragma once

#include <windows.h>

// Brackets the painting of one WM_PAINT. The whole client area is invalidated before
// BeginPaint, so every paint is a full repaint: nothing of the previous paint survives
// clipping, whatever part of the window was damaged.
class PaintScope {
public:
    PaintScope(HWND window, BOOL erase);
    ~PaintScope();

    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    HDC GetDC() const { return dc_; }
    const PAINTSTRUCT& GetPaint() const { return paint_; }

private:
    HWND window_;        // the window being painted, for EndPaint
    PAINTSTRUCT paint_;  // BeginPaint's, the whole client area
    HDC dc_;             // the paint's DC, valid for the scope
};
