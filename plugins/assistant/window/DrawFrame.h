#pragma once

#include <windows.h>

#include "plugins/assistant/model/HotSpotList.h"

// The hot spots of a picture window with their hover frame: the window passes every mouse move
// and, when it paints, asks what changed. While the mouse is over a spot the window holds the
// mouse capture, so that it sees the mouse leave and can wipe the frame. A capture that another
// window took meanwhile is that window's: it is neither released nor taken back.
class DrawFrame {
public:
    DrawFrame() = default;
    ~DrawFrame();

    DrawFrame(const DrawFrame&) = delete;
    DrawFrame& operator=(const DrawFrame&) = delete;

    int AddRect(int left, int top, int right, int bottom);
    void SetFrameStyle(COLORREF colour, int width);
    // A mouse move in client coordinates; invalidates what changed, without erasing.
    void OnMouseMove(HWND window, int x, int y);
    int GetChange(int* kind, int* current, int* previous) const;
    // The frame around rectangle [offset + current], when a spot that gets one is hovered.
    void DrawHighlight(HDC dc, int offset) const;
    // Takes the mouse capture for the window (once), then draws as DrawHighlight; 0 for a null
    // window or a missing rectangle.
    int CaptureAndDraw(HWND window, HDC dc, int offset);
    // At the end of a paint: a spot that was left gives the capture back.
    void EndChange();
    // A picture window's paint after it drew its whole picture: a spot entered or moved to gets
    // its frame (taking the capture), a spot left ends the change, and without a change the
    // current spot keeps its frame.
    void PaintChange(HWND window, HDC dc, int offset);
    // The click rule of HotSpotList.
    void Press() { spots_.Press(); }
    int Release() { return spots_.Release(); }
    // Nothing hovered or pending, the capture given back; for a window that hides.
    void Reset();

    int GetCurrent() const { return spots_.GetCurrent(); }
    int GetPreviousRect(RECT* rect) const;
    int ExcludeIndex(int index) { return spots_.ExcludeIndex(index); }
    int GetExcludedCount() const { return spots_.GetExcludedCount(); }
    int GetExcluded(int position) const { return spots_.GetExcluded(position); }
    int RemoveExcluded(int position) { return spots_.RemoveExcluded(position); }
    // Whether the capture taken for a spot is still the window's.
    int HoldsCapture() const;

private:
    void DrawFrameAround(HDC dc, const HotRect& rect) const;
    void GiveCaptureBack();

    HotSpotList spots_;
    COLORREF colour_ = 0;
    int width_ = 0;
    HWND savedCapture_ = nullptr;   // the window that held the capture before
    HWND captureWindow_ = nullptr;  // the window the capture was taken for
};
