/*
 * Turns pointer coordinates into a row, a row boundary or a side of the list, and a boundary drag
 * into a new number of lines per row.
 */
#include "ListHitTest.h"

#include <algorithm>

namespace ListHitTest {

namespace {

const int kGrip = 2;
const int kStep = 14;
const int kFewestLines = 2;
const int kMostLines = 6;

}  // namespace

int RowAt(int y, int top, int rowHeight, int position, int rows)
{
    if (rowHeight <= 0 || y < top) return std::min(position, rows);
    return std::min((y - top) / rowHeight + position, rows);
}

int BoundaryAt(int y, int top, int rowHeight, int bottom)
{
    if (rowHeight <= 0) return -1;
    for (int boundary = top + rowHeight; boundary < bottom; boundary += rowHeight) {
        if (y >= boundary - kGrip && y <= boundary + kGrip) return boundary;
        if (boundary > y + kGrip) break;
    }
    return -1;
}

int SideAt(int x, int messageSideEnd)
{
    return x >= messageSideEnd ? 1 : 0;
}

int DraggedLines(int lines, int y, int* dragY)
{
    // A call takes at most one step: from 100 to 130 the first call moves *dragY to 114, the
    // second to 128, and a third changes nothing. At the limits *dragY stays too.
    if (y >= *dragY + kStep && lines < kMostLines) {
        *dragY += kStep;
        return lines + 1;
    }
    if (*dragY - kStep >= y && lines > kFewestLines) {
        *dragY -= kStep;
        return lines - 1;
    }
    return lines;
}

}  // namespace ListHitTest
