#pragma once

#include <windows.h>

#include "foundation/GdiOwners.h"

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

// Realizes the palette in window's DC, whose own palette is put back; the number of colours
// that changed.
inline UINT RealizeIn(HWND window, HPALETTE palette)
{
    if (palette == nullptr) return 0;
    const WindowDC dc(window);
    const HPALETTE old = SelectPalette(dc, palette, FALSE);
    const UINT changed = ::RealizePalette(dc);
    if (old != nullptr) SelectPalette(dc, old, FALSE);
    return changed;
}

// WM_QUERYNEWPALETTE: 1 when colours changed, and the window is then repainted.
inline LRESULT OnQueryNewPalette(HWND window, HPALETTE palette)
{
    const UINT changed = RealizeIn(window, palette);
    if (changed != 0) InvalidateRect(window, nullptr, TRUE);
    return changed != 0;
}

// WM_PALETTECHANGED: from another window, the colours follow the new system palette.
inline void OnPaletteChanged(HWND window, HWND changer, HPALETTE palette)
{
    if (changer == window || palette == nullptr) return;
    const WindowDC dc(window);
    const HPALETTE old = SelectPalette(dc, palette, FALSE);
    if (::RealizePalette(dc) != 0) UpdateColors(dc);
    SelectPalette(dc, old, FALSE);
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
