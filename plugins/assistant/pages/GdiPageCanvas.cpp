/*
 * Carries out a page's drawing calls with GDI on a device context that the caller supplies.
 * Colours pass through PaletteColour first, so fills, lines and text use entries of the page's
 * palette when there is one. SelectFont and SetTextColour leave their choice in the DC, and
 * DrawText relies on it, so they have to come before the text they apply to. Pens and brushes last
 * for one call, while the font stays selected until the next one or the end of the canvas.
 */
#include "plugins/assistant/pages/GdiPageCanvas.h"

#include "foundation/DrawLine.h"

#include <cstring>

#include "plugins/assistant/pages/ImageData.h"

LOGFONTA ToLogFont(const PageFont& font)
{
    LOGFONTA logFont;
    memset(&logFont, 0, sizeof(logFont));
    logFont.lfHeight = font.height;
    logFont.lfWidth = font.width;
    logFont.lfEscapement = font.escapement;
    logFont.lfOrientation = font.orientation;
    logFont.lfWeight = font.weight;
    logFont.lfItalic = font.italic;
    logFont.lfUnderline = font.underline;
    logFont.lfStrikeOut = font.strikeOut;
    logFont.lfCharSet = font.charSet;
    logFont.lfOutPrecision = font.outPrecision;
    logFont.lfClipPrecision = font.clipPrecision;
    logFont.lfQuality = font.quality;
    logFont.lfPitchAndFamily = font.pitchAndFamily;
    // Copies one byte less than the field holds, so the zero from memset still ends a name that
    // fills it. The source must have that many bytes even when the name is short.
    memcpy(logFont.lfFaceName, font.faceName, sizeof(logFont.lfFaceName) - 1);
    return logFont;
}

COLORREF PaletteColour(HPALETTE palette, PageColour colour)
{
    if (palette == nullptr) {
        return colour;
    }
    UINT index = GetNearestPaletteIndex(palette, colour);
    // The index refers to the palette selected into the DC, so the DC must have this same palette
    // selected when the colour is used.
    return index == CLR_INVALID ? colour : PALETTEINDEX(index);
}

GdiPageCanvas::GdiPageCanvas(HDC dc, HPALETTE palette) : dc_(dc), palette_(palette)
{
    SetBkMode(dc_, TRANSPARENT);
}

GdiPageCanvas::~GdiPageCanvas()
{
    // The DC gets its own font back before the member font_ is destroyed, because GDI should not
    // delete a font that is still selected.
    if (font_ != nullptr) {
        SelectObject(dc_, originalFont_);
    }
}

void GdiPageCanvas::FillRect(int left, int top, int right, int bottom, PageColour colour)
{
    if (right <= left || bottom <= top) {
        return;
    }
    COLORREF fill = PaletteColour(palette_, colour);
    const GdiBrush brush(CreateSolidBrush(fill));
    // Rectangle draws its outline with the current pen, so the pen has the fill's colour. The
    // right and bottom edges are excluded: 0, 0, 10, 5 covers x 0 to 9 and y 0 to 4.
    const GdiPen pen(CreatePen(PS_SOLID, 0, fill));
    if (brush == nullptr || pen == nullptr) {
        return;
    }
    // Declared after the brush and the pen, so these end first, while the objects they refer to
    // still exist.
    const SelectedObject selectedBrush(dc_, brush);
    const SelectedObject selectedPen(dc_, pen);
    int oldMode = SetROP2(dc_, R2_COPYPEN);
    Rectangle(dc_, left, top, right, bottom);
    SetROP2(dc_, oldMode);
}

void GdiPageCanvas::SelectFont(const PageFont& font)
{
    LOGFONTA logFont = ToLogFont(font);
    HFONT made = CreateFontIndirectA(&logFont);
    if (made == nullptr) {
        return;
    }
    HGDIOBJ replaced = SelectObject(dc_, made);
    // Only the first font replaced is the DC's own; later ones were made here and must not be
    // taken for it.
    if (font_ == nullptr) {
        originalFont_ = replaced;
    }
    // Comes after SelectObject, so the previous font is out of the DC when font_ lets go of it.
    font_.Reset(made);
}

void GdiPageCanvas::SetTextColour(PageColour colour)
{
    // Keeps the colour as the page gave it, not the palette-relative one, so GetTextColour returns
    // what was set.
    textColour_ = colour;
    SetTextColor(dc_, PaletteColour(palette_, colour));
}

void GdiPageCanvas::DrawText(int x, int y, const char* text, int length)
{
    TextOutA(dc_, x, y, text, length);
}

int GdiPageCanvas::DrawImage(const ImageData& image, int x, int y)
{
    // The reader checked that the header, its colour table and the rows are all there; the
    // header block is malloc'd, so it is aligned for the structure.
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(image.GetInfo());
    int result =
        StretchDIBits(dc_, x, y, image.GetWidth(), image.GetHeight(), 0, 0, image.GetWidth(),
                      image.GetHeight(), image.GetPixels(), info, DIB_RGB_COLORS, SRCCOPY);
    return result == static_cast<int>(GDI_ERROR) || result == 0 ? 0 : 1;
}

void GdiPageCanvas::DrawLine(int x1, int y1, int x2, int y2, PageColour colour, int penWidth)
{
    const GdiPen pen(CreatePen(PS_SOLID, penWidth, PaletteColour(palette_, colour)));
    if (pen == nullptr) {
        return;
    }
    const SelectedObject selected(dc_, pen);
    // The DC may be in another mix mode; R2_COPYPEN makes the line come out in the pen's colour,
    // and the old mode is put back afterwards.
    int oldMode = SetROP2(dc_, R2_COPYPEN);
    ::DrawLine(dc_, x1, y1, x2, y2);
    SetROP2(dc_, oldMode);
}

void GdiPageCanvas::GetDesktopSize(int* width, int* height) const
{
    RECT desktop = {0, 0, 0, 0};
    GetClientRect(GetDesktopWindow(), &desktop);
    *width = desktop.right - desktop.left;
    *height = desktop.bottom - desktop.top;
}
