#pragma once
// A list pane's scroll bar as numbers: range 0 to entries - 1, a page of the rows that fit.

struct ScrollState {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
};

// Request codes of WM_VSCROLL that move the list.
enum ScrollRequest {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbTrack = 5,
};

// The position after a request (thumb: the tracked position); unchanged for other codes.
int ScrollTarget(const ScrollState& state, int request, int thumbPosition);

// The scroll bar of a list of count entries in a pane roomHeight pixels high (rows of
// rowHeight), at position.
ScrollState ListScroll(int count, int roomHeight, int rowHeight, int position);
// After the pane took paneHeight: the page follows it, and a position that would leave the
// last page short moves up so that the last entry ends the pane.
ScrollState KeepLastPageFull(const ScrollState& current, int count, int paneHeight, int rowHeight);
