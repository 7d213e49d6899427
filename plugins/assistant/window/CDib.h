#pragma once

#include <windows.h>

#include "foundation/GdiOwners.h"
#include "plugins/assistant/model/DibData.h"
#include "plugins/assistant/model/Tobrin_AnmBitmap.h"

// A ".bmp" picture of the assistant's windows with its logical palette, drawn whole, in part
// or as one 96 x 96 animation cell. Every blit is clipped to the picture, so no source
// rectangle reaches outside its rows.
class CDib : public DibData {
public:
    CDib() = default;
    ~CDib() override;

    void Free() override;

    void Draw(HDC dc, int x, int y) const;
    // The part (x, y, width, height) drawn at the same place, as a repaint of that part.
    void DrawPart(HDC dc, int x, int y, int width, int height) const;
    // The cell whose top-left corner is (sourceX, sourceY), from the top, drawn at (0, 0).
    void DrawCell(HDC dc, int sourceX, int sourceY) const;

    // Makes the picture's palette and keeps it (replacing and deleting one made before).
    HPALETTE CreatePalette();
    // A new palette of the picture's colours that the caller deletes; null without colours.
    HPALETTE MakePalette() const { return MakePaletteOf(*this); }
    HPALETTE GetPalette() const { return palette_; }

    // The same for any picture, such as the animation's strips.
    static void DrawCellOf(const DibData& picture, HDC dc, int sourceX, int sourceY);
    static HPALETTE MakePaletteOf(const DibData& picture);

private:
    static void Blit(const DibData& picture, HDC dc, const DibData::Blit& blit);

    GdiPalette palette_;
};

// The animation drawn into a device context with the character's palette (not owned).
class DibCanvas : public AnimationCanvas {
public:
    DibCanvas(HDC dc, HPALETTE palette) : dc_(dc), palette_(palette) {}
    int PreparePalette() override;
    void DrawCell(const DibData& strip, int sourceX, int sourceY) override;

private:
    HDC dc_;
    HPALETTE palette_;
};
