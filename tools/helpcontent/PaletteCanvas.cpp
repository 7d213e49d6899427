/*
 * Draws into a top-down array of palette indices and serialises it as an uncompressed or
 * run-length packed bitmap. The shape, label and paste methods end in Set, which discards pixels
 * outside the canvas, so shapes may overlap the edges. Curves, lines and polygons test pixel
 * centres, hence the 0.5 offsets. Both file writers share Info for header and palette and Rows for
 * the padded, bottom-up pixel data.
 */
#include "PaletteCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "HelpPalette.h"

namespace {

void Put16(std::vector<uint8_t>* out, uint32_t value)
{
    out->push_back(static_cast<uint8_t>(value));
    out->push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Distance from p to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    // This is the squared length, which is what the projection divides by. It is 0 when both ends
    // coincide, and t = 0 then measures the distance to that point.
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((px - ax) * dx + (py - ay) * dy) / length : 0;
    // Clamping t to the segment makes points beyond an end measure to that end, which gives Line
    // its round caps.
    t = std::max(0.0, std::min(1.0, t));
    const double cx = ax + t * dx - px;
    const double cy = ay + t * dy - py;
    return std::sqrt(cx * cx + cy * cy);
}

}  // namespace

int LabelMask::Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    // The header is read as plain tokens, so a PGM with a comment line in its header is rejected.
    // The size limit is checked before the pixels are allocated.
    if (!(in >> magic >> width >> height >> maximum) || magic != "P5" || maximum != 255 ||
        width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        return 0;
    }
    // Exactly one whitespace byte separates the maximum from the pixels; skipping more could
    // swallow pixel values that look like blanks.
    in.get();
    pixels.resize(static_cast<size_t>(width) * height);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    // A file with too few pixels gives 0, but width, height and pixels have already been changed
    // by then.
    return in.gcount() == static_cast<std::streamsize>(pixels.size());
}

PaletteCanvas::PaletteCanvas(int width, int height, uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill)
{
}

void PaletteCanvas::Set(int x, int y, uint8_t colour)
{
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        pixels_[static_cast<size_t>(y) * width_ + x] = colour;
    }
}

void PaletteCanvas::FillRect(int left, int top, int right, int bottom, uint8_t colour)
{
    // Clamping the bounds keeps the loops short for rectangles far outside the canvas, and an
    // empty or reversed rectangle draws nothing.
    for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, width_); ++x) Set(x, y, colour);
    }
}

void PaletteCanvas::FrameRect(int left, int top, int right, int bottom, int width, uint8_t colour)
{
    FillRect(left, top, right, top + width, colour);
    FillRect(left, bottom - width, right, bottom, colour);
    FillRect(left, top, left + width, bottom, colour);
    FillRect(right - width, top, right, bottom, colour);
}

void PaletteCanvas::FillEllipse(double cx, double cy, double rx, double ry, uint8_t colour)
{
    if (rx <= 0 || ry <= 0) {
        return;
    }
    // The bounds reach one pixel further than the radius because the casts truncate; the centre
    // test decides. With cx = 5 and rx = 2 on the middle row, x = 3 gives -0.75 and is drawn, x =
    // 2 gives -1.25 and is not.
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Set(x, y, colour);
        }
    }
}

void PaletteCanvas::Ellipse(double cx, double cy, double rx, double ry, double width,
                            uint8_t outline, uint8_t fill)
{
    FillEllipse(cx, cy, rx, ry, outline);
    // The outline is what the smaller inner ellipse leaves uncovered. If width reaches either
    // radius, the inner call returns at once and the whole ellipse stays in the outline colour.
    FillEllipse(cx, cy, rx - width, ry - width, fill);
}

void PaletteCanvas::Line(double x0, double y0, double x1, double y1, double thickness,
                         uint8_t colour)
{
    const double half = thickness / 2;
    const int left = static_cast<int>(std::min(x0, x1) - half) - 1;
    const int right = static_cast<int>(std::max(x0, x1) + half) + 1;
    const int top = static_cast<int>(std::min(y0, y1) - half) - 1;
    const int bottom = static_cast<int>(std::max(y0, y1) + half) + 1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (SegmentDistance(x + 0.5, y + 0.5, x0, y0, x1, y1) <= half) Set(x, y, colour);
        }
    }
}

void PaletteCanvas::FillPolygon(const std::vector<Point>& points, uint8_t colour)
{
    if (points.size() < 3) {
        return;
    }
    // Even-odd scanline fill: each row collects where its centre line crosses the edges, sorts the
    // crossings and fills between pairs. Areas enclosed twice by a self-crossing outline therefore
    // stay empty.
    for (int y = 0; y < height_; ++y) {
        const double sy = y + 0.5;
        std::vector<double> crossings;
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            // One end counts as inclusive and the other as exclusive, so a vertex shared by two
            // edges is not counted twice on its way through. Horizontal edges never match, which
            // also keeps the division below from dividing by zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
                crossings.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Starts at the first pixel whose centre is not left of the crossing: crossings at 2.0
            // and 5.0 fill x = 2 to 4.
            for (int x = static_cast<int>(std::ceil(crossings[i] - 0.5));
                 x + 0.5 <= crossings[i + 1]; ++x) {
                Set(x, y, colour);
            }
        }
    }
}

int PaletteCanvas::Label(const LabelMask& label, int x, int y, uint8_t colour)
{
    // Unlike the shapes, a label is not clipped: it is drawn whole or not at all, so that cut-off
    // text is reported to the caller.
    if (x < 0 || y < 0 || x + label.width > width_ || y + label.height > height_) {
        return 0;
    }
    for (int row = 0; row < label.height; ++row) {
        for (int column = 0; column < label.width; ++column) {
            if (label.pixels[static_cast<size_t>(row) * label.width + column] >= 128) {
                Set(x + column, y + row, colour);
            }
        }
    }
    return 1;
}

int PaletteCanvas::LabelCentred(const LabelMask& label, int left, int top, int right, int bottom,
                                uint8_t colour)
{
    // Only the canvas limits the label, not the rectangle: a label larger than the rectangle
    // overhangs it and still returns 1. In a rectangle from 10 to 50, a label 15 wide starts at 10
    // + 25 / 2 = 22.
    return Label(label, left + (right - left - label.width) / 2,
                 top + (bottom - top - label.height) / 2, colour);
}

void PaletteCanvas::Paste(const PaletteCanvas& other, int x, int y)
{
    for (int row = 0; row < other.height_; ++row) {
        for (int column = 0; column < other.width_; ++column) {
            // Every palette entry is copied, as no index counts as transparent.
            Set(x + column, y + row, other.At(column, row));
        }
    }
}

void PaletteCanvas::PasteScaled(const PaletteCanvas& other, double x, double y, double scale,
                                int left, int top, int right, int bottom)
{
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            // Works backwards from each target pixel to its source pixel, so enlarging leaves no
            // gaps: with x = 10 and scale 2, columns 10 and 11 both read source column 0. floor,
            // unlike a cast, sends positions just left of the picture to -1, where the test below
            // rejects them. scale must not be 0.
            const int sx = static_cast<int>(std::floor((column - x) / scale));
            const int sy = static_cast<int>(std::floor((row - y) / scale));
            if (sx >= 0 && sy >= 0 && sx < other.width_ && sy < other.height_) {
                Set(column, row, other.At(sx, sy));
            }
        }
    }
}

std::vector<uint8_t> PaletteCanvas::Info() const
{
    std::vector<uint8_t> info;
    // Rows are padded to a multiple of four bytes; Rows computes the same stride, and the two must
    // agree. A width of 5 gives 8.
    const uint32_t stride = (static_cast<uint32_t>(width_) + 3) & ~3u;
    // The 40-byte header and 256 entries of four bytes make 1064 bytes, from which Bmp and Pcf
    // derive their offsets.
    Put32(&info, 40);
    Put32(&info, static_cast<uint32_t>(width_));
    Put32(&info, static_cast<uint32_t>(height_));
    Put16(&info, 1);
    Put16(&info, 8);
    Put32(&info, 0);
    Put32(&info, stride * static_cast<uint32_t>(height_));
    Put32(&info, 2835);
    Put32(&info, 2835);
    Put32(&info, 256);
    Put32(&info, 0);
    for (int i = 0; i < 256; ++i) {
        const Rgb& colour = HelpPalette::Colour(static_cast<uint8_t>(i));
        // Palette entries are stored blue first, with a zero fourth byte.
        info.push_back(colour.b);
        info.push_back(colour.g);
        info.push_back(colour.r);
        info.push_back(0);
    }
    return info;
}

std::vector<uint8_t> PaletteCanvas::Rows() const
{
    const size_t stride = (static_cast<size_t>(width_) + 3) & ~static_cast<size_t>(3);
    std::vector<uint8_t> rows;
    rows.reserve(stride * height_);
    // The positive height in the header means bottom-up rows, so the last canvas row is written
    // first.
    for (int y = height_ - 1; y >= 0; --y) {
        const uint8_t* row = pixels_.data() + static_cast<size_t>(y) * width_;
        rows.insert(rows.end(), row, row + width_);
        rows.resize(rows.size() + (stride - width_), 0);
    }
    return rows;
}

std::vector<uint8_t> PaletteCanvas::Bmp() const
{
    const std::vector<uint8_t> info = Info();
    const std::vector<uint8_t> rows = Rows();
    std::vector<uint8_t> file = {'B', 'M'};
    // The pixel data follows the 14-byte file header and the info block: 14 + 1064 = 1078.
    const uint32_t offset = static_cast<uint32_t>(14 + info.size());
    Put32(&file, static_cast<uint32_t>(offset + rows.size()));
    Put32(&file, 0);
    Put32(&file, offset);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), rows.begin(), rows.end());
    return file;
}

std::vector<uint8_t> PaletteCanvas::Pcf() const
{
    const std::vector<uint8_t> info = Info();
    const std::vector<uint8_t> rows = Rows();
    std::vector<uint8_t> packed;
    // Packs the padded rows as one stream of value and count pairs, so a run may continue into the
    // next row. A count has to fit in a byte: 300 equal bytes become one pair with 255 and one
    // with 45.
    for (size_t i = 0; i < rows.size();) {
        size_t run = 1;
        while (i + run < rows.size() && run < 255 && rows[i + run] == rows[i]) ++run;
        packed.push_back(rows[i]);
        packed.push_back(static_cast<uint8_t>(run));
        i += run;
    }
    std::vector<uint8_t> file = {'C', 'F'};
    const uint32_t sizeOffset = static_cast<uint32_t>(14 + info.size());
    Put32(&file, static_cast<uint32_t>(sizeOffset + 4 + packed.size()));
    Put32(&file, 0);
    Put32(&file, sizeOffset);
    file.insert(file.end(), info.begin(), info.end());
    // The unpacked size, padding included, sits where the offset field points, and the pairs start
    // four bytes later.
    Put32(&file, static_cast<uint32_t>(rows.size()));
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}
