/*
 * Turns mouse moves over a picture's hot spots into repaints, a coloured frame and a mouse
 * capture. OnMouseMove only invalidates; the frame and the capture follow in the window's next
 * paint, through PaintChange. The capture is taken for a hovered spot and given back once the spot
 * is left, so savedCapture_ and captureWindow_ belong together.
 */
#include "plugins/assistant/window/DrawFrame.h"

#include "foundation/GdiOwners.h"

DrawFrame::~DrawFrame()
{
    GiveCaptureBack();
}

int DrawFrame::AddRect(int left, int top, int right, int bottom)
{
    return spots_.AddRect(left, top, right, bottom);
}

void DrawFrame::SetFrameStyle(COLORREF colour, int width)
{
    colour_ = colour;
    width_ = width;
}

void DrawFrame::OnMouseMove(HWND window, int x, int y)
{
    if (window == nullptr) {
        return;
    }
    HotRect changed = {};
    // Nothing is erased: the window draws its whole picture again, which wipes the old frame
    // without a flicker.
    switch (spots_.OnMouseMove(x, y, &changed)) {
    case HotSpotList::kInvalidateRect: {
        const RECT rect = {changed.left, changed.top, changed.right, changed.bottom};
        InvalidateRect(window, &rect, FALSE);
        break;
    }
    case HotSpotList::kInvalidateAll: InvalidateRect(window, nullptr, FALSE); break;
    default: break;
    }
}

int DrawFrame::GetChange(int* kind, int* current, int* previous) const
{
    return spots_.GetChange(kind, current, previous);
}

void DrawFrame::DrawFrameAround(HDC dc, const HotRect& rect) const
{
    const GdiBrush brush(CreateSolidBrush(colour_));
    if (brush == nullptr) {
        return;
    }
    // FrameRect draws a border one unit thick, so a thicker frame is made of several rings.
    for (const HotRect& ring : HotSpotList::FrameRings(rect, width_)) {
        const RECT frame = {ring.left, ring.top, ring.right, ring.bottom};
        FrameRect(dc, &frame, brush);
    }
}

void DrawFrame::DrawHighlight(HDC dc, int offset) const
{
    HotRect rect = {};
    if (dc != nullptr && spots_.GetHighlightRect(offset, &rect)) {
        DrawFrameAround(dc, rect);
    }
}

int DrawFrame::CaptureAndDraw(HWND window, HDC dc, int offset)
{
    HotRect rect = {};
    // The hovered spot is tested before the sum: with offset 2 and nothing hovered (-1), rectangle
    // 1 would be looked up and framed.
    if (window == nullptr || spots_.GetCurrent() < 0 ||
        !spots_.GetRect(offset + spots_.GetCurrent(), &rect)) {
        return 0;
    }
    if (!HoldsCapture()) {
        savedCapture_ = SetCapture(window);
        captureWindow_ = window;
    }
    DrawHighlight(dc, offset);
    return 1;
}

int DrawFrame::HoldsCapture() const
{
    // Without the null test, no capture taken and no capture held anywhere would compare as equal
    // and count as held.
    return captureWindow_ != nullptr && GetCapture() == captureWindow_;
}

void DrawFrame::GiveCaptureBack()
{
    if (HoldsCapture()) {
        if (savedCapture_ != nullptr && IsWindow(savedCapture_)) {
            SetCapture(savedCapture_);
        } else {
            ReleaseCapture();
        }
    }
    // Forgotten even when another window has the capture by now, so a later call cannot release
    // what that window took.
    savedCapture_ = nullptr;
    captureWindow_ = nullptr;
}

void DrawFrame::EndChange()
{
    if (spots_.EndChange()) {
        GiveCaptureBack();
    }
}

void DrawFrame::Reset()
{
    GiveCaptureBack();
    spots_.Reset();
}

int DrawFrame::GetPreviousRect(RECT* rect) const
{
    HotRect previous = {};
    if (rect == nullptr || !spots_.GetPreviousRect(&previous)) {
        return 0;
    }
    *rect = RECT{previous.left, previous.top, previous.right, previous.bottom};
    return 1;
}

void DrawFrame::PaintChange(HWND window, HDC dc, int offset)
{
    int kind = HotSpotList::kNothing;
    int current = -1;
    int previous = -1;
    GetChange(&kind, &current, &previous);
    // A repaint without a change, as when the window is uncovered, falls to the last branch and
    // redraws the frame without touching the capture.
    if ((kind == HotSpotList::kEntered || kind == HotSpotList::kMoved) && current >= 0) {
        CaptureAndDraw(window, dc, offset);
        EndChange();
    } else if (kind == HotSpotList::kLeft) {
        EndChange();
    } else {
        DrawHighlight(dc, offset);
    }
}
