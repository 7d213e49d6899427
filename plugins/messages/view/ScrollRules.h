#pragma once

// The list's scroll bar in whole rows: where a scroll code moves, when the bar shows and when
// the pixels are scrolled rather than the list repainted.
namespace ScrollRules {

// Scroll codes of the message window.
enum Code {
    kLineUp = 0,
    kLineDown = 1,
    kPageUp = 2,
    kPageDown = 3,
    kTop = 4,
    kBottom = 5,
    kThumb = 6,
};

struct Bar {
    int min = 0, max = 0;  // the range: max is the last row
    int page = 1;
    int position = 0;
};

// Rows that fit the list area: (height) / row height, 0 for a row height of 0.
int RowsPerPage(int listHeight, int rowHeight);

// The position a code moves to, kept inside the range (thumb: the position given).
int NewPosition(const Bar& bar, int code, int rowsPerPage, int thumb);

// 1 when the bar shows: some row does not fit, or the list is not at its top.
int IsShown(const Bar& bar, int rowsPerPage);

// 1 when a move by `rows` rows repaints the whole list instead of scrolling its pixels.
int RepaintsAll(int rows, int rowsPerPage);

}  // namespace ScrollRules
