#pragma once

#include <cstdint>
#include <vector>

// The rules of the column header above the list: columns laid out by weights with a minimum
// width, a boundary dragged or evened by a double click, and a column made the sort key by a
// click (a second click reverses it) or by the sort menu. The header window feeds it the
// mouse in each button's coordinates, moves the buttons to its widths and sends on its
// notifications (MessageWindowNotify.h).
class HeaderModel {
public:
    // Sort states of a column.
    enum SortState { kUnsorted = 0, kAscending = 1, kDescending = 2 };
    // The mouse modes the header reports.
    enum MouseMode { kPlain = 1000, kResize = 2000 };
    // What the pointer shows over the header.
    enum Cursor { kDefaultCursor, kBoundaryCursor, kDraggingCursor };
    // What a mouse message asks of the window.
    struct Reply {
        int answer = 0;  // the value the button gets back (1: show it pushed)
        int cursor = kDefaultCursor;
        bool moved = false;        // the widths changed: the buttons move
        bool evened = false;       // notify: a double click evened a boundary's columns
        bool resized = false;      // notify: a boundary drag ended
        bool sorted = false;       // notify: the sort column or order changed
        std::vector<int> repaint;  // buttons whose sort mark changed
    };

    explicit HeaderModel(int minimumWidth);

    // Appends a column; a weight below 1 is refused (false). Existing columns share the strip
    // by weight, the new one takes the rest.
    bool AddColumn(int weight, bool sortable, int stripWidth);
    // Lays the whole strip out by the weights.
    void Distribute(int stripWidth);

    // The mouse over button `column`, x in its coordinates (a signed 16-bit value), pushed
    // when the button shows pushed.
    Reply MouseMove(int column, int x, bool pushed);
    Reply LeftDown(int column);
    // holdsCapture: the button holds the mouse capture.
    Reply LeftUp(int column, bool holdsCapture);
    Reply DoubleClick(int column);
    // A sort menu choice: ascending or descending.
    Reply MenuSort(int column, int state);
    // A cancelled drag: resize mode and dragging end.
    void Cancel();

    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    int Width(int column) const;
    // The first column's weight for an index out of range.
    int Weight(int column) const;
    int Left(int column) const;
    int SortStateOf(int column) const;
    bool IsSortable(int column) const;
    int SortedColumn() const { return sorted_; }
    int MouseModeNow() const { return resizeMode_ ? kResize : kPlain; }
    bool IsDragging() const { return dragging_; }
    // The boundary being dragged: the column left of it.
    int Boundary() const { return boundary_; }

    // Sets the sort column and its state; refuses a negative index (0), else 1.
    int SetSortColumn(int column, int state);

    // The list model's sort code of a column and state (2 x column + state - 1), and back.
    static int SortCode(int column, int state);
    static int ColumnOfCode(int code) { return code / 2; }
    static int StateOfCode(int code) { return code % 2 + 1; }

private:
    struct ColumnState {
        int weight;
        int width;
        bool sortable;
        int sortState;
    };

    void StoreWidthsAsWeights();
    void ClearPrevious();
    bool Valid(int column) const { return column >= 0 && column < ColumnCount(); }

    std::vector<ColumnState> columns_;
    int minimum_;
    int anchor_ = 0;
    int boundary_ = 0;
    bool resizeMode_ = true;
    bool dragging_ = false;
    int sorted_ = 0;
    int previous_ = -1;
};
