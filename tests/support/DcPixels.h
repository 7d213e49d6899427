// Pixels as a 32-bit top-down bitmap holds them, drawn into it or copied from a part of a
// device context (a window's or the screen's): row by row, 0x00RRGGBB with the top byte as the
// drawing left it.
#pragma once

#include <windows.h>

#include "foundation/GdiOwners.h"

#include <functional>
#include <string>
#include <vector>

// The pixels that draw leaves in a width x height 32-bit top-down bitmap, row by row; empty
// when the bitmap cannot be made.
inline std::vector<DWORD> DrawnPixels(int width, int height, const std::function<void(HDC)>& draw)
{
    std::vector<DWORD> pixels;
    if (width <= 0 || height <= 0) return pixels;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const MemoryDC dc(nullptr);
    const GdiBitmap bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (dc == nullptr || bitmap == nullptr || bits == nullptr) return pixels;
    const SelectedObject selected(dc, bitmap);
    draw(dc);
    GdiFlush();
    const DWORD* first = static_cast<const DWORD*>(bits);
    pixels.assign(first, first + static_cast<size_t>(width) * height);
    return pixels;
}

inline std::vector<DWORD> DcPixels(HDC source, const RECT& area)
{
    if (source == nullptr) return {};
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    return DrawnPixels(width, height, [&](HDC copy) {
        BitBlt(copy, 0, 0, width, height, source, area.left, area.top, SRCCOPY);
    });
}

// The pixels of a part of the screen, in screen coordinates, without the top byte.
inline std::vector<DWORD> ScreenPixels(const RECT& area)
{
    std::vector<DWORD> pixels = DcPixels(WindowDC(nullptr), area);
    for (DWORD& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}

// Keeps pixels of a width x height picture as NAME.bmp in the folder FW_SHOTS names, when it
// names one: the screenshots a change's description shows are taken from the test that proves
// it. Nothing otherwise.
inline void KeepShot(const char* name, const std::vector<DWORD>& pixels, int width, int height)
{
    char folder[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("FW_SHOTS", folder, sizeof folder);
    if (length == 0 || length >= sizeof folder || width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * height)
        return;
    const std::string path = std::string(folder) + "\\" + name + ".bmp";
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = -height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    const DWORD bytes = static_cast<DWORD>(pixels.size() * sizeof(DWORD));
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + bytes;
    const HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(out, &file, sizeof file, &written, nullptr);
    WriteFile(out, &info, sizeof info, &written, nullptr);
    WriteFile(out, pixels.data(), bytes, &written, nullptr);
    CloseHandle(out);
}

// The dark columns of a picture (a line's characters, one run each, darker than mid grey in
// their green), the width of the first run, the last dark column, and the rows the ink spans.
struct Ink {
    int runs = 0;
    int firstWidth = 0;
    int top = -1;
    int bottom = -1;
    int last = -1;

    int Height() const { return top < 0 ? 0 : bottom - top + 1; }
};

inline Ink InkOf(const std::vector<DWORD>& pixels, int width, int height)
{
    Ink ink;
    bool inRun = false;
    for (int x = 0; x < width; ++x) {
        bool dark = false;
        for (int y = 0; y < height; ++y) {
            if (((pixels[static_cast<size_t>(y) * width + x] >> 8) & 0xFF) >= 150) continue;
            dark = true;
            ink.last = x;
            if (ink.top < 0 || y < ink.top) ink.top = y;
            if (y > ink.bottom) ink.bottom = y;
        }
        if (dark && !inRun) ++ink.runs;
        if (dark && ink.runs == 1) ++ink.firstWidth;
        inRun = dark;
    }
    return ink;
}

// The smallest character height a user reads, in pixels.
const int kReadableHeight = 10;

// The ink of a text drawn in the face of the stock GUI font that the header and the selector's
// rows use, bold or not, at a character height of its own (0: the stock font's).
inline Ink InkInGuiFont(const char* text, bool bold, int height)
{
    LOGFONTA face = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
    if (height != 0) face.lfHeight = -height;
    if (bold) face.lfWeight = FW_BOLD;
    const GdiFont font(CreateFontIndirectA(&face));
    const std::vector<DWORD> drawn = DrawnPixels(300, 30, [&](HDC dc) {
        const RECT all = {0, 0, 300, 30};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const SelectedObject chosen(dc, font);
        TextOutA(dc, 2, 2, text, lstrlenA(text));
    });
    return InkOf(drawn, 300, 30);
}
