#pragma once

// Where the message list's selection and scroll position go when its rows change under it,
// and what its scroll bar is set to. Rows count from 0; the row `rows` is the empty row after
// the last, which can always be selected. Positions are the first shown row.
namespace ListSelection {

struct View {
    int rows = 0;      // row count
    int visible = 0;   // whole rows that fit the list area
    int position = 0;  // first shown row
    int selected = 0;  // 0 .. rows
};

// The selected entry after a reload: its new row, kGone when it is no longer listed, or kNone
// when the empty row was selected.
const int kGone = -1;
const int kNone = -2;

// The view after a reload that changed the rows from before.rows to rows. Rows that came into
// an empty list show from the first, selected; a selection that fell outside the rows goes to
// the empty row with the last page shown; a selected entry still listed stays selected and
// moves the position by as much as it moved; otherwise the selection and the position shift
// by the change of the row count.
View AfterReload(const View& before, int rows, int entryRow);

// The scroll bar of a view: range 0..rows (the empty row included), a page of the visible
// rows, and the position.
struct Bar {
    int max = 0;
    int page = 1;
    int position = 0;
};

// The bar after a change. keepPosition 1 keeps the position and shortens the page to what is
// left below it; 0 brings the selection into view (the position 0 when it already shows).
Bar Refresh(const View& view, int keepPosition);

// The selection kept inside the shown rows after the position moved (paging, the thumb):
// above them it goes to the first shown row, below them to the last.
int KeepInView(const View& view);

}  // namespace ListSelection
