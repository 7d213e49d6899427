#pragma once

#include "plugins/shared/printsetup/PrintGeometry.h"

// How a list of rows of equal height falls onto printed pages: a header row of the text
// height plus 4, rows of lines x text height plus the row's padding, as many a page as the
// print area leaves room for below the header. Pages are numbered from 1. The message and
// activity lists print this way.
struct RowPages {
    int textHeight = 0;
    int headerHeight = 0;
    int rowHeight = 0;
    int rowsPerPage = 0;
    int pageCount = 0;
    int itemCount = 0;
    int error = 0;  // PrintSummary::Error

    // A row taller than the area below the header (or an area or text of no height) gives
    // kAreaTooSmall, then nothing to print kNothingToPrint, each with no pages.
    static RowPages Compute(int textHeight, int linesPerRow, int rowPadding, const PrintArea& area,
                            int itemCount);
    bool Printable() const { return error == 0; }

    // The index of a page's first row, and how many rows it prints (0 outside the pages).
    int FirstRow(int page) const;
    int RowsOn(int page) const;
};
