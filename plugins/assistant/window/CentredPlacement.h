#pragma once

#include <windows.h>

// Where a captioned window around a picture goes over the host window: the picture centred
// over the host's rectangle, then the window moved onto the screen (a negative left or top
// becomes 0, a window past the right or bottom edge ends at that edge).
inline RECT CentredOver(const RECT& host, SIZE picture, int captionHeight, SIZE screen)
{
    const int width = picture.cx + 6;
    const int height = picture.cy + captionHeight + 6;
    int left = host.left + (host.right - host.left - picture.cx) / 2;
    int top = host.top + (host.bottom - host.top - picture.cy - captionHeight) / 2;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (left + width > screen.cx) left = screen.cx - width;
    if (top + height > screen.cy) top = screen.cy - height;
    return RECT{left, top, left + width, top + height};
}

// The same over a host window on this screen.
inline RECT CentredOverWindow(HWND host, SIZE picture)
{
    RECT rect = {};
    GetWindowRect(host, &rect);
    return CentredOver(rect, picture, GetSystemMetrics(SM_CYCAPTION),
                       SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}
