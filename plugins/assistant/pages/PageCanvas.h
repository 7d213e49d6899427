#pragma once

#include <cstdint>

class ImageData;

// A colour as 0x00bbggrr, the byte order of the markup's "#rrggbb" turned round.
typedef uint32_t PageColour;

const PageColour kPageWhite = 0xFFFFFF;
const PageColour kPageBlack = 0x000000;
const PageColour kPageGrey = 0xC0C0C0;

// A font description with the fields and widths of the system's logical font record, so the
// window side can copy it field by field. faceName is Shift_JIS, NUL-terminated.
struct PageFont {
    int32_t height;
    int32_t width;
    int32_t escapement;
    int32_t orientation;
    int32_t weight;
    uint8_t italic;
    uint8_t underline;
    uint8_t strikeOut;
    uint8_t charSet;
    uint8_t outPrecision;
    uint8_t clipPrecision;
    uint8_t quality;
    uint8_t pitchAndFamily;
    char faceName[32];
};

// The page's default font: 16 pixels, weight 200, the Gothic face, Shift_JIS.
PageFont DefaultPageFont();
bool SameFont(const PageFont& a, const PageFont& b);

// Where the page is drawn. Colours pass through the page's colour rule (the palette) inside
// the implementation; every call draws at once.
class PageCanvas {
public:
    virtual ~PageCanvas() = default;

    // Fills left..right-1, top..bottom-1.
    virtual void FillRect(int left, int top, int right, int bottom, PageColour colour) = 0;
    // Makes the font the one that following text is drawn with.
    virtual void SelectFont(const PageFont& font) = 0;
    virtual void SetTextColour(PageColour colour) = 0;
    virtual PageColour GetTextColour() const = 0;
    // Text with a transparent background, top-left at (x, y).
    virtual void DrawText(int x, int y, const char* text, int length) = 0;
    // The decoded picture 1:1 at (x, y); 1 drawn, 0 failed.
    virtual int DrawImage(const ImageData& image, int x, int y) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2, PageColour colour, int penWidth) = 0;
    // The size of the desktop's client area: the page background reaches that far past the page.
    virtual void GetDesktopSize(int* width, int* height) const = 0;
};

// Measures text while the page is read, in the font the markup selects at that point.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual void Measure(const PageFont& font, const char* text, int length, int* width,
                         int* height) = 0;
};

// Passes on only the font and the text colour to another canvas and draws nothing: walking the
// part of a page above a painted band through it leaves the styles in effect at the band's top.
class StyleCanvas : public PageCanvas {
public:
    explicit StyleCanvas(PageCanvas& target) : target_(target) {}

    void FillRect(int, int, int, int, PageColour) override {}
    void SelectFont(const PageFont& font) override { target_.SelectFont(font); }
    void SetTextColour(PageColour colour) override { target_.SetTextColour(colour); }
    PageColour GetTextColour() const override { return target_.GetTextColour(); }
    void DrawText(int, int, const char*, int) override {}
    int DrawImage(const ImageData&, int, int) override { return 1; }
    void DrawLine(int, int, int, int, PageColour, int) override {}
    void GetDesktopSize(int* width, int* height) const override
    {
        target_.GetDesktopSize(width, height);
    }

private:
    PageCanvas& target_;
};
