#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A greyscale text label (a PGM file of the help sources): bright pixels are the text.
struct LabelMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    // Reads a binary PGM ("P5", maximum 255); 1 or 0.
    int Read(const std::string& path);
};

// A picture of palette entries being drawn, written as an 8-bit ".bmp" (or ".pcf") with the
// help palette. Coordinates run from the top-left; right and bottom edges are exclusive.
class PaletteCanvas {
public:
    struct Point {
        double x;
        double y;
    };

    PaletteCanvas(int width, int height, uint8_t fill);

    int Width() const { return width_; }
    int Height() const { return height_; }
    uint8_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void Set(int x, int y, uint8_t colour);

    void FillRect(int left, int top, int right, int bottom, uint8_t colour);
    // A frame of the given width inside the rectangle.
    void FrameRect(int left, int top, int right, int bottom, int width, uint8_t colour);
    void FillEllipse(double cx, double cy, double rx, double ry, uint8_t colour);
    // An ellipse filled with fill and outlined width pixels wide with outline.
    void Ellipse(double cx, double cy, double rx, double ry, double width, uint8_t outline,
                 uint8_t fill);
    // A line of the given thickness with round ends.
    void Line(double x0, double y0, double x1, double y1, double thickness, uint8_t colour);
    void FillPolygon(const std::vector<Point>& points, uint8_t colour);
    // The label's text at (x, y) in colour; 0 when it would not fit.
    int Label(const LabelMask& label, int x, int y, uint8_t colour);
    // The label centred on the rectangle.
    int LabelCentred(const LabelMask& label, int left, int top, int right, int bottom,
                     uint8_t colour);
    // Another canvas copied at (x, y).
    void Paste(const PaletteCanvas& other, int x, int y);
    // Another canvas scaled by scale with its top-left corner at (x, y), drawn only inside the
    // rectangle (left, top, right, bottom).
    void PasteScaled(const PaletteCanvas& other, double x, double y, double scale, int left,
                     int top, int right, int bottom);

    // The ".bmp" file: BI_RGB, 8 bits, the 256 palette entries, rows bottom-up.
    std::vector<uint8_t> Bmp() const;
    // The ".pcf" file: the same header and palette, the unpacked size and run-length pairs.
    std::vector<uint8_t> Pcf() const;

private:
    std::vector<uint8_t> Info() const;
    std::vector<uint8_t> Rows() const;

    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};
