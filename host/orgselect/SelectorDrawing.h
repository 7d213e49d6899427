#pragma once
// Drawing shared by the selector's buttons: the 3-D frame and the 16 x 16 bitmaps.

#include <windows.h>

// Bitmap resources of the main program.
namespace SelectorBitmap {
const int kUser = 165;
const int kArrow = 166;
const int kArrowPressed = 167;
const int kSection = 168;
const int kCurrentSection = 169;
}  // namespace SelectorBitmap

// The raised or sunken frame over a rectangle.
void DrawFrame3d(HDC dc, const RECT& rect, int sunken);

// Copies the bitmap to (x, y), or the resource `fallbackId` when the handle is null; nothing
// when neither exists.
void DrawSelectorBitmap(HDC dc, HINSTANCE instance, HBITMAP bitmap, int fallbackId, int x, int y,
                        int width, int height);

// Size of a bitmap; 0 x 0 for a null handle.
SIZE SelectorBitmapSize(HBITMAP bitmap);
