#pragma once

#include "plugins/shared/printsetup/PrintGeometry.h"
#include "plugins/shared/printsetup/RowPages.h"

#include <vector>

// How the activity list falls onto printed pages: what the printer's text height, the lines
// per row and the print area leave room for, the rows each page takes, and the columns'
// widths on paper. Pages are numbered from 1.
struct ActivityPrintLayout : RowPages {
    static const int kRowPadding = 4;  // a row: text height x lines per row + 4

    // The arithmetic of the print set-up's Prepare (RowPages): too small an area (or text)
    // gives kAreaTooSmall, nothing to print kNothingToPrint, each with no pages.
    static ActivityPrintLayout Compute(int textHeight, int linesPerRow, const PrintArea& area,
                                       int itemCount);
    // The bottom of the table below top: the header and a full page of rows, also on a last
    // page with fewer.
    int TableBottom(int top) const;
};

// Each visible column's width on paper: the area's width shared in the proportions of the
// columns' widths on the screen (0 each when they add up to nothing).
std::vector<int> PrintColumnWidths(int areaWidth, const std::vector<int>& screenWidths);
