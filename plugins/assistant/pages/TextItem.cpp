/*
 * Holds the smallest items of a page: single characters, layout commands and font switches.
 * TextItem reports the size it was given, except for a tab, whose width depends on where it stands
 * in its line. FontTextItem paints nothing itself but changes the font object handed from item to
 * item, so items must be drawn in page order.
 */
#include "plugins/assistant/pages/TextItem.h"

#include <cstring>

namespace {

struct FontCodeRule {
    int code;
    int height;  // 0: unchanged
    int weight;  // 0: unchanged
};

const FontCodeRule kFontCodes[] = {
    {33, 0, 0},    {34, 14, 200}, {35, 16, 200}, {37, 18, 200}, {39, 21, 250},
    {41, 24, 350}, {43, 33, 450}, {45, 54, 500}, {47, 0, 600},  {51, 33, 600},
    {52, 25, 600}, {53, 21, 600}, {54, 18, 600}, {55, 16, 600}, {56, 14, 600},
};

}  // namespace

void TextItem::SetText(const char* text)
{
    // Four zeroed bytes with at most two filled leave a terminator for strlen; a null text leaves
    // the item empty.
    memset(text_, 0, sizeof(text_));
    if (text == nullptr) {
        return;
    }
    for (int i = 0; i < 2 && text[i] != '\0'; ++i) {
        text_[i] = text[i];
    }
}

bool TextItem::DrawsNothing() const
{
    return kind == kKindBreak || kind == kKindClearBreak || kind == kKindParagraph ||
           kind == kKindParagraphMargin || kind == kKindParagraphEnd || IsHeadingKind(kind) ||
           kind == kKindCentre || kind == kKindCentreEnd;
}

void TextItem::Draw(PageCanvas& canvas, PageFont*)
{
    if (!DrawsNothing()) {
        canvas.DrawText(x, y, text_, static_cast<int>(strlen(text_)));
    }
}

void TextItem::DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, PageFont*)
{
    if (!DrawsNothing()) {
        canvas.DrawText(x - scrollX, y - scrollY, text_, static_cast<int>(strlen(text_)));
    }
}

void TextItem::Layout(int, int, int* outWidth, int* outHeight, int lineOffset, int*, PtrArray*, int,
                      int)
{
    // With a tabUnit of 8 the stops lie 32 apart: offset 40 falls between 32 and 64 and gives a
    // width of 24. An offset exactly on a stop gets the full 32.
    if (lineOffset != -1 && kind == kKindTab && tabUnit > 0) {
        int stop = 4 * tabUnit;
        for (int i = 0; i < 500; ++i) {
            if (i * stop <= lineOffset && lineOffset < (i + 1) * stop) {
                width = (i + 1) * stop - lineOffset;
                break;
            }
        }
    }
    *outWidth = width;
    *outHeight = height;
}

void FontTextItem::ApplyFontCode(int code, PageFont* font)
{
    for (const FontCodeRule& rule : kFontCodes) {
        if (rule.code == code) {
            if (rule.height != 0) {
                font->height = rule.height;
            }
            if (rule.weight != 0) {
                font->weight = rule.weight;
            }
            return;
        }
    }
    // A code outside the table sets both values, so nothing of the previous font's height or
    // weight remains.
    font->height = 16;
    font->weight = 200;
}

void FontTextItem::Draw(PageCanvas& canvas, PageFont* font)
{
    ApplyFontCode(kind, font);
    canvas.SelectFont(*font);
    canvas.SetTextColour(colour);
}

void FontTextItem::DrawScrolled(PageCanvas& canvas, int, int, PageFont* font)
{
    Draw(canvas, font);
}
