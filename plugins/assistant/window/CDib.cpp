/*
 * Draws bitmaps held in memory into a device context and turns their colour tables into GDI
 * palettes. Each draw method has DibData work out a clipped rectangle, with PartBlit or CellBlit,
 * and passes it to Blit, which makes the one StretchDIBits call; a null context or a failed clip
 * draws nothing. The static forms take any DibData, so DibCanvas can draw an animation strip that
 * is not a CDib.
 */
#include "plugins/assistant/window/CDib.h"

#include <cstdlib>

#include "plugins/assistant/model/AssistantLog.h"

CDib::~CDib()
{
    CDib::Free();
}

void CDib::Free()
{
    palette_.Reset();
    DibData::Free();
}

void CDib::Blit(const DibData& picture, HDC dc, const DibData::Blit& blit)
{
    // Source and destination share one width and height, so nothing is scaled.
    StretchDIBits(dc, blit.destX, blit.destY, blit.width, blit.height, blit.sourceX, blit.sourceY,
                  blit.width, blit.height, picture.GetBits(),
                  reinterpret_cast<const BITMAPINFO*>(picture.GetInfo()), DIB_RGB_COLORS, SRCCOPY);
}

void CDib::Draw(HDC dc, int x, int y) const
{
    int width = 0;
    int height = 0;
    DibData::Blit blit = {};
    if (dc == nullptr || !GetSize(&width, &height) || !PartBlit(0, 0, width, height, &blit)) {
        return;
    }
    // The clip was made for the picture at (0, 0). Only the destination moves here, so the source
    // rectangle stays inside the picture.
    blit.destX += x;
    blit.destY += y;
    Blit(*this, dc, blit);
}

void CDib::DrawPart(HDC dc, int x, int y, int width, int height) const
{
    DibData::Blit blit = {};
    if (dc != nullptr && PartBlit(x, y, width, height, &blit)) {
        Blit(*this, dc, blit);
    }
}

void CDib::DrawCell(HDC dc, int sourceX, int sourceY) const
{
    DrawCellOf(*this, dc, sourceX, sourceY);
}

void CDib::DrawCellOf(const DibData& picture, HDC dc, int sourceX, int sourceY)
{
    DibData::Blit blit = {};
    if (dc != nullptr && picture.CellBlit(sourceX, sourceY, &blit)) {
        Blit(picture, dc, blit);
    }
}

HPALETTE CDib::MakePaletteOf(const DibData& picture)
{
    const unsigned char* table = picture.GetColourTable();
    const int count = picture.GetColourCount();
    if (table == nullptr || count <= 0) {
        return nullptr;
    }
    // LOGPALETTE already holds one entry, so the block has room for count + 1.
    LOGPALETTE* logical = static_cast<LOGPALETTE*>(
        malloc(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(count)));
    if (logical == nullptr) {
        LogTobrin("CDib", 20);
        return nullptr;
    }
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i) {
        PALETTEENTRY& entry = logical->palPalEntry[i];
        // The table stores four bytes a colour, blue first, while PALETTEENTRY wants red first:
        // entry 2 takes red from byte 10, green from 9 and blue from 8.
        entry.peRed = table[4 * i + 2];
        entry.peGreen = table[4 * i + 1];
        entry.peBlue = table[4 * i];
        entry.peFlags = 0;
    }
    HPALETTE palette = ::CreatePalette(logical);
    free(logical);
    if (palette == nullptr) {
        LogTobrin("CDib", 21);
    }
    return palette;
}

HPALETTE CDib::CreatePalette()
{
    palette_.Reset(MakePaletteOf(*this));
    return palette_;
}

int DibCanvas::PreparePalette()
{
    if (dc_ == nullptr || palette_ == nullptr) {
        return 0;
    }
    // The palette must be selected before RealizePalette can map its colours into the system
    // palette.
    SelectPalette(dc_, palette_, FALSE);
    RealizePalette(dc_);
    return 1;
}

void DibCanvas::DrawCell(const DibData& strip, int sourceX, int sourceY)
{
    CDib::DrawCellOf(strip, dc_, sourceX, sourceY);
}
