#include "foundation/FittedLine.h"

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

}  // namespace

FittedLine::FittedLine(HDC dc, const char* text, int length, int width, int floorPercent) : dc_(dc)
{
    if (text == nullptr) return;
    if (length < 0) length = lstrlenA(text);
    const int wide = LineWidth(dc, text, length);
    fits_ = wide <= width;
    if (fits_ || wide <= 0 || width <= 0) return;
    LOGFONTA font = {};
    const HGDIOBJ current = GetCurrentObject(dc, OBJ_FONT);
    if (current == nullptr || GetObjectA(current, sizeof font, &font) == 0) return;
    const LONG height = CharacterHeight(dc, font);
    const LONG sign = font.lfHeight > 0 ? 1 : -1;
    const LONG floor = height * floorPercent / 100;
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
