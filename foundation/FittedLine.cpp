#include "foundation/FittedLine.h"

#include "foundation/ShiftJisCut.h"

#include <algorithm>

namespace {

int LineWidth(HDC dc, const char* text, int length)
{
    SIZE size = {};
    if (!GetTextExtentPoint32A(dc, text, length, &size)) return 0;
    return size.cx;
}

// The selected font's character height in pixels: its LOGFONT's, or its metrics' when the
// LOGFONT leaves the height to the system.
LONG CharacterHeight(HDC dc, const LOGFONTA& font)
{
    if (font.lfHeight != 0) return font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
    TEXTMETRICA metrics = {};
    if (!GetTextMetricsA(dc, &metrics)) return 0;
    return metrics.tmHeight - metrics.tmInternalLeading;
}

// The readable height on this device: the screen's pixels, or as many of a printer's dots as
// cover the same length.
LONG ReadableHeight(HDC dc)
{
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    if (dpi <= 0) return FittedLine::kReadablePixels;
    return MulDiv(FittedLine::kReadablePixels, dpi, 96);
}

// The bytes of the whole characters from the text's start that fit the width in the selected
// font.
int WholeCharactersThatFit(HDC dc, const char* text, int length, int width)
{
    int fitting = 0;
    int at = 0;
    while (at < length) {
        const bool pair =
            ShiftJisCut::IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < length;
        const int next = at + (pair ? 2 : 1);
        if (LineWidth(dc, text, next) > width) break;
        fitting = next;
        at = next;
    }
    return fitting;
}

// The first byte of the whole characters at the text's end that fit the width in the selected
// font; length when not even the last one does.
int WholeEndThatFits(HDC dc, const char* text, int length, int width)
{
    int at = 0;
    while (at < length) {
        if (LineWidth(dc, text + at, length - at) <= width) return at;
        const bool pair =
            ShiftJisCut::IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < length;
        at += pair ? 2 : 1;
    }
    return length;
}

}  // namespace

FittedLine::FittedLine(HDC dc, const char* text, int length, int width, int floorPercent) : dc_(dc)
{
    if (text == nullptr) return;
    if (length < 0) length = lstrlenA(text);
    whole_ = length;
    const int wide = LineWidth(dc, text, length);
    fits_ = wide <= width;
    if (fits_ || wide <= 0) return;
    Shrink(text, length, width, wide, floorPercent);
    if (fits_) return;
    whole_ = width > 0 ? WholeCharactersThatFit(dc, text, length, width) : 0;
    tail_ = width > 0 ? WholeEndThatFits(dc, text, length, width) : length;
}

// The same face at the largest smaller height, not below the floors, at which the line fits;
// the font selected before where none does.
void FittedLine::Shrink(const char* text, int length, int width, int wide, int floorPercent)
{
    if (width <= 0) return;
    const HDC dc = dc_;
    LOGFONTA font = {};
    const HGDIOBJ current = GetCurrentObject(dc, OBJ_FONT);
    if (current == nullptr || GetObjectA(current, sizeof font, &font) == 0) return;
    const LONG height = CharacterHeight(dc, font);
    const LONG sign = font.lfHeight > 0 ? 1 : -1;
    const LONG floor = std::max(height * floorPercent / 100, ReadableHeight(dc));
    if (height <= 0 || floor <= 0) return;
    // A line's width follows its height, though not exactly: from the height at which it
    // would fit down to the floor, until it does.
    const LONG start = static_cast<LONG>(static_cast<long long>(height) * width / wide);
    for (LONG tried = start; tried >= floor; --tried) {
        LOGFONTA smaller = font;
        smaller.lfHeight = sign * tried;
        smaller.lfWidth = font.lfWidth * tried / height;
        const HFONT made = CreateFontIndirectA(&smaller);
        if (made == nullptr) break;
        const HGDIOBJ previous = SelectObject(dc, made);
        if (before_ == nullptr) before_ = previous;
        made_.Reset(made);
        if (LineWidth(dc, text, length) <= width) {
            fits_ = true;
            return;
        }
    }
    Restore();
}

FittedLine::~FittedLine()
{
    Restore();
}

void FittedLine::Restore()
{
    if (before_ != nullptr) SelectObject(dc_, before_);
    before_ = nullptr;
    made_.Reset();
}
