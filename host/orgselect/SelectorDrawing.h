#pragma once
// Drawing shared by the selector's buttons: the 3-D frame and the 16 x 16 bitmaps.

#include <windows.h>

#include "host/orgselect/OrgSelectResources.h"

// The selector's bitmaps (OrgSelect.rc).
namespace SelectorBitmap {
const int kUser = IDB_ORGSELECT_USER;
const int kArrow = IDB_ORGSELECT_ARROW;
const int kArrowPressed = IDB_ORGSELECT_ARROW_PRESSED;
const int kSection = IDB_ORGSELECT_SECTION;
const int kCurrentSection = IDB_ORGSELECT_CURRENT_SECTION;
}  // namespace SelectorBitmap

// The raised or sunken frame over a rectangle.
void DrawFrame3d(HDC dc, const RECT& rect, int sunken);

// Copies the bitmap to (x, y), or the resource `fallbackId` when the handle is null; nothing
// when neither exists.
void DrawSelectorBitmap(HDC dc, HINSTANCE instance, HBITMAP bitmap, int fallbackId, int x, int y,
                        int width, int height);

// Size of a bitmap; 0 x 0 for a null handle.
SIZE SelectorBitmapSize(HBITMAP bitmap);
