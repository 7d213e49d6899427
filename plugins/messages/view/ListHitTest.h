#pragma once

// Where a point of the message list lies: the list starts below the header at `top`, rows
// are rowHeight pixels high, the first shown row is `position`, and `rows` rows exist (the
// row `rows` being the empty row after the last).
namespace ListHitTest {

// The row under y, at most rows; the first shown row for a y above the list.
int RowAt(int y, int top, int rowHeight, int position, int rows);

// The y of the row boundary within 2 pixels of y (the boundaries below the first row and
// above bottom), or -1.
int BoundaryAt(int y, int top, int rowHeight, int bottom);

// The side under x: 1 (answer) from the end of the message side on, else 0.
int SideAt(int x, int messageSideEnd);

// The new lines per row of a row-boundary drag from dragY to y: one line per 14 pixels, 2 to
// 6; *dragY moves by the 14 pixels of each step taken.
int DraggedLines(int lines, int y, int* dragY);

}  // namespace ListHitTest
