/*
 * Paints the parts of a selector button with GDI: the frame as single lines, the picture as a
 * block copy, the name as one line of text. PaneBitmaps loads a pane's pictures once and parks
 * each in a memory DC, and DrawSelectorBitmap copies from there when it is handed one of them. Any
 * other bitmap goes through a temporary DC. What cannot be loaded or created is left undrawn,
 * without an error to the caller.
 */
#include "plugins/shared/orgselect/SelectorDrawing.h"

#include "foundation/FittedLine.h"
#include "foundation/GdiOwners.h"

#include <initializer_list>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kGrey = RGB(128, 128, 128);
// A name wider than its row is drawn smaller, down to two thirds of the font's height and never
// below the readable height, so that a narrow pane (the side area at its default width) shows
// it whole where it can; where it cannot, its whole characters that fit.
const int kNameFloorPercent = 66;

// Lines stop short of their end point, as LineTo does.
void Line(HDC dc, COLORREF colour, int x1, int y1, int x2, int y2)
{
    const GdiPen pen(CreatePen(PS_SOLID, 1, colour));
    if (pen == nullptr) {
        return;
    }
    const SelectedObject chosen(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

HBITMAP LoadPicture(HINSTANCE instance, int id)
{
    return id != 0 ? LoadBitmapA(instance, MAKEINTRESOURCEA(id)) : nullptr;
}

}  // namespace

PaneBitmaps::PaneBitmaps(HINSTANCE instance, const SelectorPictures& ids)
    : user(LoadPicture(instance, ids.user)),
      section(LoadPicture(instance, ids.section)),
      currentSection(LoadPicture(instance, ids.currentSection)),
      arrow(LoadPicture(instance, ids.arrow)),
      arrowPressed(LoadPicture(instance, ids.arrowPressed))
{
    // A picture that is missing still uses up its slot, which stays empty. The list must not grow
    // beyond the five elements of sources_.
    Source* source = sources_;
    for (HBITMAP bitmap :
         {user.Get(), section.Get(), currentSection.Get(), arrow.Get(), arrowPressed.Get()}) {
        Hold(source++, bitmap);
    }
}

PaneBitmaps::~PaneBitmaps()
{
    // The DCs give their pictures back before they and the pictures go.
    for (Source& source : sources_) {
        if (source.dc != nullptr) {
            SelectObject(source.dc, source.own);
        }
    }
}

void PaneBitmaps::Hold(Source* source, HBITMAP bitmap)
{
    if (bitmap == nullptr) {
        return;
    }
    MemoryDC dc(nullptr);
    // SelectObject gives back the DC's previous bitmap, which the destructor needs. On failure the
    // slot stays empty and SourceOf answers null for this picture.
    const HGDIOBJ own = dc != nullptr ? SelectObject(dc, bitmap) : nullptr;
    if (own == nullptr) {
        return;
    }
    source->bitmap = bitmap;
    source->dc.Reset(dc.Release());
    source->own = own;
}

HDC PaneBitmaps::SourceOf(HBITMAP bitmap) const
{
    for (const Source& source : sources_) {
        if (bitmap != nullptr && source.bitmap == bitmap) {
            return source.dc;
        }
    }
    return nullptr;
}

// In a 20 x 20 button at the origin the outer lines lie at 0 and 19, the grey ones at 1 when
// pressed and at 18 when raised. Neither state paints over the other's grey lines, so the inside
// has to be repainted when the state changes.
void DrawButtonFrame(HDC dc, const RECT& rect, int pressed)
{
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (pressed) {
        Line(dc, kBlack, l, t, r - 1, t);
        Line(dc, kBlack, l, t, l, b - 1);
        Line(dc, kGrey, l + 1, t + 1, r - 3, t + 1);
        Line(dc, kGrey, l + 1, t + 1, l + 1, b - 3);
        Line(dc, kWhite, l, b - 1, r - 1, b - 1);
        Line(dc, kWhite, r - 1, t, r - 1, b - 1);
        return;
    }
    Line(dc, kWhite, l, t, r - 1, t);
    Line(dc, kWhite, l, t, l, b - 1);
    Line(dc, kBlack, l, b - 1, r - 1, b - 1);
    Line(dc, kBlack, r - 1, t, r - 1, b - 1);
    Line(dc, kGrey, l + 1, b - 2, r - 2, b - 2);
    Line(dc, kGrey, r - 2, t + 1, r - 2, b - 2);
}

SIZE SelectorBitmapSize(HBITMAP bitmap)
{
    BITMAP info = {};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof(info), &info) == 0) {
        return SIZE{0, 0};
    }
    return SIZE{info.bmWidth, info.bmHeight};
}

void DrawSelectorBitmap(HDC dc, HINSTANCE instance, const PaneBitmaps* pane, HBITMAP bitmap,
                        int fallbackId, int x, int y, int width, int height)
{
    // The held DC has to be tried first: GDI lets a bitmap be selected into only one DC at a time,
    // so a pane's picture could not be selected into a second one below.
    const HDC held = pane != nullptr ? pane->SourceOf(bitmap) : nullptr;
    if (held != nullptr) {
        BitBlt(dc, x, y, width, height, held, 0, 0, SRCCOPY);
        return;
    }
    // Loaded only when the caller passed no bitmap, and declared before the memory DC so that it
    // outlives its selection there. A bitmap passed in stays the caller's.
    const GdiBitmap loaded(bitmap == nullptr ? LoadPicture(instance, fallbackId) : nullptr);
    if (bitmap == nullptr) {
        bitmap = loaded;
    }
    if (bitmap == nullptr) {
        return;
    }
    const MemoryDC memory(dc);
    if (memory != nullptr) {
        const SelectedObject picture(memory, bitmap);
        BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    }
}

void DrawRowName(HDC dc, const RECT& client, const RefString& name, int bold, COLORREF colour)
{
    if (client.right - 2 <= 18) {
        return;
    }
    HFONT guiFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    GdiFont boldFont;
    // Bold is the GUI font with only its weight changed; if that font cannot be made, the name is
    // drawn in the plain one.
    if (bold) {
        LOGFONTA face = {};
        GetObjectA(guiFont, sizeof(face), &face);
        face.lfWeight = FW_BOLD;
        boldFont.Reset(CreateFontIndirectA(&face));
    }
    const SelectedObject selected(dc, boldFont != nullptr ? boldFont.Get() : guiFont);
    const COLORREF oldColour = SetTextColor(dc, colour);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    // The left 20 pixels are kept for the picture. A client area of 160 x 20 gives text from x 20
    // to 158, 138 pixels wide.
    RECT text = {client.left + 20, client.top + 2, client.right - 2, client.bottom - 2};
    const FittedLine fitted(dc, name, name.GetLength(), text.right - text.left, kNameFloorPercent);
    // DT_NOPREFIX draws an ampersand in a name as it is instead of underlining the next letter.
    DrawTextA(dc, name, fitted.WholeLength(), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
}
