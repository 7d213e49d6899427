#pragma once

#include "plugins/assistant/pages/Wendle_Cell.h"

struct PageRect {
    int left;
    int top;
    int right;
    int bottom;
};

// The root of one page (BODY).
class PageBody : public Wendle_Cell {
public:
    PageBody() : Wendle_Cell(kKindBody) {}

    // Background to the desktop's size past the page, then the lines in order.
    void Draw(PageCanvas& canvas, PageFont* font) override;

    // Lays the page out at the available size, which becomes the page size.
    void LayoutPage(int* width, int* height);
    // Paints only the lines that reach into band (window coordinates) of the view scrolled to
    // (scrollX, scrollY): the direct paint when there is no offscreen copy.
    void DrawBand(PageCanvas& canvas, int scrollX, int scrollY, const PageRect& band,
                  PageFont* font);

    int topMargin = 1;
    int leftMargin = 1;
};
