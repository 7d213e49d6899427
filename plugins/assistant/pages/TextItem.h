#pragma once

#include "plugins/assistant/pages/PageItem.h"

// One character of text (at most two bytes), one blank, or a layout command (a line break,
// paragraph, heading or centring mark, which holds a single blank and draws nothing).
class TextItem : public PageItem {
public:
    explicit TextItem(int kindCode) : PageItem(kindCode) {}

    void Draw(PageCanvas& canvas, PageFont* font) override;
    // A tab inside a PRE block widens to the next stop, every four widths of "A".
    void Layout(int availableWidth, int availableHeight, int* outWidth, int* outHeight,
                int lineOffset, int* childIndex, PtrArray* siblings, int penX, int penY) override;
    void DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, PageFont* font) override;

    // Copies one character: at most two bytes.
    void SetText(const char* text);
    const char* GetText() const { return text_; }

    int tabUnit = 0;
    // P with a left margin: the margin in pixels.
    int extra = 0;

private:
    bool DrawsNothing() const;

    char text_[4] = {0, 0, 0, 0};
};

// A switch of font and text colour in the item stream; its kind is the font code.
class FontTextItem : public PageItem {
public:
    FontTextItem(int fontCode, PageColour textColour) : PageItem(fontCode), colour(textColour) {}

    void Draw(PageCanvas& canvas, PageFont* font) override;
    void DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, PageFont* font) override;

    // Changes the height and weight the code stands for; the rest of the description stays.
    static void ApplyFontCode(int code, PageFont* font);

    PageColour colour;
};
