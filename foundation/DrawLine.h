#pragma once

#include <windows.h>

// A line from (x1, y1) towards (x2, y2) in the selected pen, the end point left out as LineTo
// leaves it; the current position ends there.
inline void DrawLine(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}
