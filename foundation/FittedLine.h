#pragma once

#include <windows.h>

#include "foundation/GdiOwners.h"

// One line of text laid out for the font it draws with, in the width the layout gives it: when
// the line is wider in the font selected into the device context, the same face at the largest
// smaller height at which it fits whole is selected for the scope in its place, not below a
// floor. A line that does not fit even there keeps the font it had (and is cut as before). The
// font made is deleted and the one before selected again when the scope ends.
class FittedLine {
public:
    // length -1: up to the text's NUL. floorPercent: the smallest height allowed, in percent of
    // the selected font's.
    FittedLine(HDC dc, const char* text, int length, int width, int floorPercent);
    ~FittedLine();
    FittedLine(const FittedLine&) = delete;
    FittedLine& operator=(const FittedLine&) = delete;

    // Whether the line fits the width in the font selected now.
    bool Fits() const { return fits_; }

private:
    void Restore();

    HDC dc_;
    HGDIOBJ before_ = nullptr;
    GdiFont made_;
    bool fits_ = false;
};
