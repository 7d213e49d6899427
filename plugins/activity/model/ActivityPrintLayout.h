#pragma once

#include "plugins/shared/printsetup/PrintGeometry.h"

#include <vector>

// How the activity list falls onto printed pages: what the printer's text height, the lines
// per row and the print area leave room for, the rows each page takes, and the columns'
// widths on paper. Pages are numbered from 1.
struct ActivityPrintLayout {
    int textHeight = 0;
    int headerHeight = 0;  // text height + 4
    int rowHeight = 0;     // text height x lines per row + 4
    int rowsPerPage = 0;
    int pageCount = 0;
    int itemCount = 0;
    int error = 0;  // PrintSummary::Error

    // The arithmetic of the print set-up's Prepare: too small an area (or text) gives
    // kAreaTooSmall, nothing to print kNothingToPrint, each with no pages.
    static ActivityPrintLayout Compute(int textHeight, int linesPerRow, const PrintArea& area,
                                       int itemCount);
    bool Printable() const { return error == 0; }

    // The display index of a page's first row, and how many rows it prints (0 outside).
    int FirstRow(int page) const;
    int RowsOn(int page) const;
    // The bottom of the table below top: the header and a full page of rows, also on a last
    // page with fewer.
    int TableBottom(int top) const;
};

// Each visible column's width on paper: the area's width shared in the proportions of the
// columns' widths on the screen (0 each when they add up to nothing).
std::vector<int> PrintColumnWidths(int areaWidth, const std::vector<int>& screenWidths);
