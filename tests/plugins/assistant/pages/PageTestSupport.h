#pragma once

#include <string>
#include <vector>

#include "plugins/assistant/pages/PageCanvas.h"

class PageItem;
class Wendle_Html;

// Measures half the font height per byte: 8 pixels a single-byte and 16 a double-byte
// character in the default 16-pixel font; the height is the font's.
class FakeMeasurer : public TextMeasurer {
public:
    void Measure(const PageFont& font, const char* text, int length, int* width,
                 int* height) override;
    int calls = 0;
};

// Records what is drawn, one line per call.
class RecordingCanvas : public PageCanvas {
public:
    void FillRect(int left, int top, int right, int bottom, PageColour colour) override;
    void SelectFont(const PageFont& font) override;
    void SetTextColour(PageColour colour) override;
    PageColour GetTextColour() const override { return colour_; }
    void DrawText(int x, int y, const char* text, int length) override;
    int DrawImage(const ImageData& image, int x, int y) override;
    void DrawLine(int x1, int y1, int x2, int y2, PageColour colour, int penWidth) override;
    void GetDesktopSize(int* width, int* height) const override;

    std::vector<std::string> calls;
    // Text drawn, as "x,y:text" in drawing order.
    std::vector<std::string> texts;
    int failImages = 0;

private:
    PageColour colour_ = 0;
};

// A page read from markup held in memory, with the fake measurer.
struct ParsedPage {
    explicit ParsedPage(const std::string& markup, const char* path = "C:\\W\\HELP\\X\\PAGE.HTML");
    ~ParsedPage();
    // Lays out at the given width (height 600) and gives the page size.
    void LayoutAt(int width, int* pageWidth = nullptr, int* pageHeight = nullptr);
    // The element at a path of child indexes from the root.
    PageItem* At(std::initializer_list<int> path) const;

    FakeMeasurer measurer;
    Wendle_Html* page;
};

// The tree as text: one element a line, indented by depth: "kind x,y wxh" and the text or
// font code. Lines are not shown.
std::string DumpTree(const PageItem* item);

// Pictures for the tests: an uncompressed bitmap with a grey-scale colour table (bits 1, 4 or
// 8) or none (16, 24, 32), rows filled with (row + column) bytes; and its run-length version.
std::vector<unsigned char> MakeBmp(int width, int height, int bits);
std::vector<unsigned char> MakePcf(int width, int height, int bits);
// Run-length pairs of the bytes, runs of at most 255.
std::vector<unsigned char> PackRuns(const std::vector<unsigned char>& pixels);
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);
