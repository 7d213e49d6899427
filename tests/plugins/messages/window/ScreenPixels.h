#pragma once
// What the display shows of a window, read back from the screen.
#include <windows.h>

#include "foundation/GdiOwners.h"

#include <vector>

// The pixels of a rectangle of window's client area, row by row.
struct ScreenPixels {
    ScreenPixels(HWND window, const RECT& rect) : left(rect.left), top(rect.top)
    {
        width = rect.right - rect.left;
        height = rect.bottom - rect.top;
        POINT origin = {rect.left, rect.top};
        ClientToScreen(window, &origin);
        const WindowDC screen(nullptr);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                pixels.push_back(GetPixel(screen, origin.x + x, origin.y + y));
        }
    }

    // The pixel at a point of the client area.
    COLORREF At(int x, int y) const
    {
        if (x < left || y < top || x >= left + width || y >= top + height) return CLR_INVALID;
        return pixels[static_cast<size_t>((y - top) * width + (x - left))];
    }

    int Count(COLORREF colour) const
    {
        int count = 0;
        for (COLORREF pixel : pixels) count += pixel == colour ? 1 : 0;
        return count;
    }

    // The leftmost and rightmost client x of a colour; -1 when it is not there.
    int FirstX(COLORREF colour) const { return EdgeX(colour, true); }
    int LastX(COLORREF colour) const { return EdgeX(colour, false); }

    int left, top, width, height;
    std::vector<COLORREF> pixels;

private:
    int EdgeX(COLORREF colour, bool first) const
    {
        int found = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (pixels[static_cast<size_t>(y * width + x)] != colour) continue;
                if (found < 0 || (first ? x < found - left : x > found - left)) found = left + x;
            }
        }
        return found;
    }
};
