#pragma once

#include <windows.h>

// The raised edge of the schedule's buttons and header blocks: white top and left edges,
// black bottom and right ones; pressed, the colours swap. One pixel on the top and left,
// two on the bottom and right.
void DrawBevel(HDC dc, const RECT& rect, bool pressed);
