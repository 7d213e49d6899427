/*
 * Renders the icon into a 32-bit bitmap whose pixels are directly readable, then stretches those
 * pixels onto the target DC.
 */
#include "plugins/shared/printsetup/PrintedIcon.h"

#include "foundation/GdiOwners.h"

void PrintIconAsPicture(HDC dc, HICON icon, int pictureSide, int x, int y, int side)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pictureSide;
    info.bmiHeader.biHeight = pictureSide;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const MemoryDC memory(nullptr);
    const GdiBitmap picture(CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (memory == nullptr || picture == nullptr || bits == nullptr) return;
    const SelectedObject selected(memory, picture);
    // The white has to go down first: DrawIconEx leaves the icon's transparent pixels as they
    // were.
    PatBlt(memory, 0, 0, pictureSide, pictureSide, WHITENESS);
    DrawIconEx(memory, 0, 0, icon, pictureSide, pictureSide, 0, nullptr, DI_NORMAL);
    // GDI may batch drawing calls, so the flush finishes them before StretchDIBits reads bits
    // directly.
    GdiFlush();
    StretchDIBits(dc, x, y, side, side, 0, 0, pictureSide, pictureSide, bits, &info, DIB_RGB_COLORS,
                  SRCCOPY);
}
