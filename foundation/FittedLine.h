#pragma once

#include <windows.h>

#include "foundation/GdiOwners.h"

// One line of text laid out for the font it draws with, in the width the layout gives it: when
// the line is wider in the font selected into the device context, the same face at the largest
// smaller height at which it fits whole is selected for the scope in its place, not below a
// floor. A line that does not fit even there keeps the font it had and is cut: WholeLength
// gives the whole characters from its start that fit, TailStart those at its end. The font
// made is deleted and the one before selected again when the scope ends.
class FittedLine {
public:
    // The smallest character height a user reads Japanese at, in pixels of a 96-dpi screen; a
    // device of another resolution (a printer) gets as many of its own as make the same size.
    static const int kReadablePixels = 10;

    // length -1: up to the text's NUL. floorPercent: the smallest height allowed, in percent of
    // the selected font's, never below the readable height.
    FittedLine(HDC dc, const char* text, int length, int width, int floorPercent);
    ~FittedLine();
    FittedLine(const FittedLine&) = delete;
    FittedLine& operator=(const FittedLine&) = delete;

    // Whether the line fits the width in the font selected now.
    bool Fits() const { return fits_; }
    // The bytes of the line to draw: all of it when it fits, else the whole characters from its
    // start that fit the width in the font it keeps (never half a glyph).
    int WholeLength() const { return whole_; }
    // Where the line's end to draw starts: 0 when it fits, else the first byte of the whole
    // characters at its end that fit the width in the font it keeps (a line right-aligned so
    // that its end shows).
    int TailStart() const { return tail_; }

private:
    void Shrink(const char* text, int length, int width, int wide, int floorPercent);
    void Restore();

    HDC dc_;
    HGDIOBJ before_ = nullptr;
    GdiFont made_;
    bool fits_ = false;
    int whole_ = 0;
    int tail_ = 0;
};
