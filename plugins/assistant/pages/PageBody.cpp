/*
 * Lays out the root of a page and paints it, either whole or as one band of a scrolled view.
 * LayoutPage must have built the lines before either way of painting has any to draw.
 */
#include "plugins/assistant/pages/PageBody.h"

void PageBody::Draw(PageCanvas& canvas, PageFont* font)
{
    int desktopWidth = 0;
    int desktopHeight = 0;
    canvas.GetDesktopSize(&desktopWidth, &desktopHeight);
    canvas.FillRect(0, 0, desktopWidth + width, desktopHeight + height, background);
    for (int i = 0; i < lines_.GetSize(); ++i) {
        GetLine(i)->Draw(canvas, font);
    }
}

// The two values are read as the available size and then overwritten with the size the page came
// to.
void PageBody::LayoutPage(int* pageWidth, int* pageHeight)
{
    ClearLayout();
    ResetPosition();
    Flow(leftMargin, topMargin, leftMargin, topMargin, *pageWidth, *pageHeight);
    *pageWidth = width;
    *pageHeight = height;
}

void PageBody::DrawBand(PageCanvas& canvas, int scrollX, int scrollY, const PageRect& band,
                        PageFont* font)
{
    canvas.FillRect(band.left, band.top, band.right, band.bottom, background);
    int count = lines_.GetSize();
    int first = 0;
    int last = count - 1;
    int bottom = topMargin;
    int i = 0;
    for (; i < count; ++i) {
        bottom += GetLine(i)->height;
        if (bottom > scrollY + band.top) {
            first = i;
            break;
        }
    }
    if (i == count) {
        first = 0;  // no line reaches the band: every line is drawn
    } else {
        for (++i; i < count; ++i) {
            bottom += GetLine(i)->height;
            if (bottom > scrollY + band.bottom) {
                last = i;
                break;
            }
        }
    }
    // The lines above the band set the font and colour it starts with.
    StyleCanvas styles(canvas);
    for (int line = 0; line < first; ++line) GetLine(line)->Draw(styles, font);
    for (int line = first; line <= last; ++line) {
        GetLine(line)->DrawScrolled(canvas, scrollX, scrollY, font);
    }
}
