/*
 * Builds the default font and compares fonts by value.
 */
#include "plugins/assistant/pages/PageCanvas.h"

#include <cstring>

PageFont DefaultPageFont()
{
    PageFont font;
    // Clearing the whole record sets the fields not named below to 0, so that two default fonts
    // compare equal.
    memset(&font, 0, sizeof(font));
    font.height = 16;
    font.weight = 200;
    font.charSet = 128;
    font.pitchAndFamily = 0x30;
    strcpy(font.faceName, "ＭＳ ゴシック");
    return font;
}

// The face name is compared up to its NUL only, so leftover bytes behind it do not make two fonts
// differ.
bool SameFont(const PageFont& a, const PageFont& b)
{
    return a.height == b.height && a.width == b.width && a.escapement == b.escapement &&
           a.orientation == b.orientation && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.strikeOut == b.strikeOut && a.charSet == b.charSet &&
           a.outPrecision == b.outPrecision && a.clipPrecision == b.clipPrecision &&
           a.quality == b.quality && a.pitchAndFamily == b.pitchAndFamily &&
           strcmp(a.faceName, b.faceName) == 0;
}
