#pragma once

#include <windows.h>

#include "foundation/GdiOwners.h"
#include "plugins/assistant/pages/PageCanvas.h"

LOGFONTA ToLogFont(const PageFont& font);

// The colour a page colour is drawn with: the nearest palette entry as a palette-relative
// colour when there is a palette, else the colour itself.
COLORREF PaletteColour(HPALETTE palette, PageColour colour);

// Draws a page on a device context through the page's palette. The DC's font is restored and
// every object made here deleted when the canvas ends.
class GdiPageCanvas : public PageCanvas {
public:
    GdiPageCanvas(HDC dc, HPALETTE palette);
    ~GdiPageCanvas() override;

    GdiPageCanvas(const GdiPageCanvas&) = delete;
    GdiPageCanvas& operator=(const GdiPageCanvas&) = delete;

    void FillRect(int left, int top, int right, int bottom, PageColour colour) override;
    void SelectFont(const PageFont& font) override;
    void SetTextColour(PageColour colour) override;
    PageColour GetTextColour() const override { return textColour_; }
    void DrawText(int x, int y, const char* text, int length) override;
    int DrawImage(const ImageData& image, int x, int y) override;
    void DrawLine(int x1, int y1, int x2, int y2, PageColour colour, int penWidth) override;
    void GetDesktopSize(int* width, int* height) const override;

private:
    HDC dc_;
    HPALETTE palette_;
    GdiFont font_;  // the font made last, selected
    HGDIOBJ originalFont_ = nullptr;
    PageColour textColour_ = kPageBlack;
};
