#pragma once
// A list's scroll bar as numbers: a range of positions (a list pane's: 0 to entries - 1), a
// page of the rows that fit, the position of the top row. Shared by the program's selector,
// the organisation chart's panes and the activity list, each mapping its own request codes.

struct ScrollState {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
};

// Request codes that move the list (those of WM_VSCROLL).
enum ScrollRequest {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbTrack = 5,
};

// What a page request does when no whole row fits: nothing, or move as a line request does.
enum EmptyPage { kEmptyPageStays, kEmptyPageMovesALine };

// The position after a request (thumb: the tracked position); unchanged for other codes.
int ScrollTarget(const ScrollState& state, int request, int thumbPosition,
                 EmptyPage emptyPage = kEmptyPageStays);

// The scroll bar of a list of count entries in a pane roomHeight pixels high (rows of
// rowHeight), at position.
ScrollState ListScroll(int count, int roomHeight, int rowHeight, int position);
// After the pane took paneHeight: the page follows it, and a position that would leave the
// last page short moves up so that the last entry ends the pane.
ScrollState KeepLastPageFull(const ScrollState& current, int count, int paneHeight, int rowHeight);
