/*
 * Pairs BeginPaint with EndPaint through the object's lifetime, even on early return.
 */
#include "foundation/PaintScope.h"

PaintScope::PaintScope(HWND window, BOOL erase) : window_(window), paint_()
{
    InvalidateRect(window_, nullptr, erase);
    dc_ = BeginPaint(window_, &paint_);
}

PaintScope::~PaintScope()
{
    EndPaint(window_, &paint_);
}
