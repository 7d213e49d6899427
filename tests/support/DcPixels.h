// The pixels of a part of a device context (a window's or the screen's), copied into a 32-bit
// top-down bitmap: row by row, 0x00RRGGBB with the top byte as the copy left it.
#pragma once

#include <windows.h>

#include <vector>

inline std::vector<DWORD> DcPixels(HDC source, const RECT& area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    std::vector<DWORD> pixels;
    if (source == nullptr || width <= 0 || height <= 0) return pixels;
    const HDC copy = CreateCompatibleDC(source);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (copy == nullptr || bitmap == nullptr || bits == nullptr) {
        if (bitmap) DeleteObject(bitmap);
        if (copy) DeleteDC(copy);
        return pixels;
    }
    const HGDIOBJ old = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, width, height, source, area.left, area.top, SRCCOPY);
    GdiFlush();
    const DWORD* first = static_cast<const DWORD*>(bits);
    pixels.assign(first, first + static_cast<size_t>(width) * height);
    SelectObject(copy, old);
    DeleteObject(bitmap);
    DeleteDC(copy);
    return pixels;
}

// The pixels of a part of the screen, in screen coordinates, without the top byte.
inline std::vector<DWORD> ScreenPixels(const RECT& area)
{
    const HDC screen = GetDC(nullptr);
    std::vector<DWORD> pixels = DcPixels(screen, area);
    ReleaseDC(nullptr, screen);
    for (DWORD& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}
