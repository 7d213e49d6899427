#pragma once

#include <windows.h>

// An icon reaches the page as a picture: drawn on white at pictureSide pixels in memory and
// stretched to side × side at (x, y). Printer drivers need not draw icons themselves, and the
// PDF printer's never finishes a page that holds one.
void PrintIconAsPicture(HDC dc, HICON icon, int pictureSide, int x, int y, int side);
