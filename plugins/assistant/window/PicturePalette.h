#pragma once

#include <windows.h>

// What every picture window of the assistant does with its picture's palette: selects and
// realizes it where it paints, realizes it when it gets the focus (repainting when colours
// changed) and updates its colours when another window changed the system palette.
namespace PicturePalette {

// Selects the palette into dc and realizes it; the number of colours that changed.
inline UINT Realize(HDC dc, HPALETTE palette)
{
    if (dc == nullptr || palette == nullptr) return 0;
    SelectPalette(dc, palette, FALSE);
    return ::RealizePalette(dc);
}

// WM_QUERYNEWPALETTE: 1 when colours changed, and the window is then repainted.
inline LRESULT OnQueryNewPalette(HWND window, HPALETTE palette)
{
    HDC dc = GetDC(window);
    HGDIOBJ old = palette != nullptr ? SelectPalette(dc, palette, FALSE) : nullptr;
    const UINT changed = palette != nullptr ? ::RealizePalette(dc) : 0;
    if (old != nullptr) SelectPalette(dc, static_cast<HPALETTE>(old), FALSE);
    ReleaseDC(window, dc);
    if (changed != 0) InvalidateRect(window, nullptr, TRUE);
    return changed != 0;
}

// WM_PALETTECHANGED: from another window, the colours follow the new system palette.
inline void OnPaletteChanged(HWND window, HWND changer, HPALETTE palette)
{
    if (changer == window || palette == nullptr) return;
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectPalette(dc, palette, FALSE);
    if (::RealizePalette(dc) != 0) UpdateColors(dc);
    SelectPalette(dc, static_cast<HPALETTE>(old), FALSE);
    ReleaseDC(window, dc);
}

// Handles the two palette messages for a picture window; 1 when the message was one of them.
inline int Handle(HWND window, UINT message, WPARAM wParam, HPALETTE palette, LRESULT* result)
{
    if (message == WM_QUERYNEWPALETTE) {
        *result = OnQueryNewPalette(window, palette);
        return 1;
    }
    if (message == WM_PALETTECHANGED) {
        OnPaletteChanged(window, reinterpret_cast<HWND>(wParam), palette);
        *result = 0;
        return 1;
    }
    return 0;
}

}  // namespace PicturePalette
