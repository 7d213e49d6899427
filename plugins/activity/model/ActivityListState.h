#pragma once

// The activity list's geometry, scrolling, cursor, keys and row-height drag, as the window's
// client area sees them:
//  - the header strip at the top, 24 px high; rows of H = font height x lines + 8 px below it;
//  - the displayed rows and one empty row after them (scroll range 1 .. rows + 1);
//  - P, the scroll position from 1: view row k shows displayed row P - 1 + k;
//  - V, the whole rows that fit under the header (never below 0, however low the window);
//  - the cursor c, a view row; on displayed row P - 1 + c, or on the empty row when that is
//    the row count.
// The window applies what each step asks (Effect): a command, pixels scrolled, rows redrawn or
// the whole list refreshed.
class ActivityListState {
public:
    static constexpr int kHeaderHeight = 24;
    static constexpr int kScrollBarWidth = 16;
    static constexpr int kRowPadding = 8;
    static constexpr int kFewestLines = 1;
    static constexpr int kMostLines = 5;
    // How near a row boundary the pointer may be to start a row-height drag.
    static constexpr int kBoundaryGrip = 2;

    enum MouseMode { kOverBoundary = 1, kNormal = 2 };
    // WM_VSCROLL's requests.
    enum Request { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4 };
    // The virtual keys of the list.
    enum Key {
        kEnterKey = 0x0D,
        kEscapeKey = 0x1B,
        kSpaceKey = 0x20,
        kPageUpKey = 0x21,
        kPageDownKey = 0x22,
        kEndKey = 0x23,
        kHomeKey = 0x24,
        kUpKey = 0x26,
        kDownKey = 0x28,
        kDeleteKey = 0x2E,
        kCopyKey = 'C',
        kPasteKey = 'V',
        kCutKey = 'X',
    };
    struct Effect {
        int command = 0;           // an ActivityCommand to send, 0 none
        int scrolled = 0;          // old position - new: the rows the pixels move down
        bool refresh = false;      // scroll range, page, header, cursor clamp and every row anew
        int redraw[2] = {-1, -1};  // view rows to draw anew
        int item = -1;             // a click: the displayed row clicked
        bool wasCursor = false;    // a click: on the row that already held the cursor
    };

    void SetClient(int width, int height);
    void SetFontHeight(int height);
    // 1-5; another value is taken as the nearest. Like every change of the row height, it
    // keeps the position within what the scroll bar allows with its new page.
    void SetLines(int lines);
    // The displayed rows; the position stays within what the scroll bar allows.
    void SetRows(int rows);
    void SetPosition(int position);
    void SetCursor(int cursor) { cursor_ = cursor; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int FontHeight() const { return fontHeight_; }
    int Lines() const { return lines_; }
    int Rows() const { return rows_; }
    int Position() const { return position_; }
    int Cursor() const { return cursor_; }
    int RowHeight() const { return fontHeight_ * lines_ + kRowPadding; }
    // V: whole rows under the header, 0 at least.
    int Page() const;
    int Maximum() const { return rows_ + 1; }
    // The scroll bar shows while its page is below its maximum.
    bool BarShown() const { return Page() < Maximum(); }
    // R: the list's right edge, left of the scroll bar while it shows.
    int ListRight() const { return width_ - (BarShown() ? kScrollBarWidth : 0); }
    // The largest position the scroll bar takes with this page.
    int LastPosition() const;
    int ItemAt(int viewRow) const { return position_ - 1 + viewRow; }
    int CursorItem() const { return ItemAt(cursor_); }
    bool CursorOnItem() const { return CursorItem() >= 0 && CursorItem() < rows_; }
    bool CursorOnEmptyRow() const { return CursorItem() == rows_; }
    // The view row under y, -1 above the rows.
    int ViewRowAt(int y) const;
    int RowTop(int viewRow) const { return kHeaderHeight + viewRow * RowHeight(); }
    int MouseMode() const { return mouseMode_; }
    int DragY() const { return dragY_; }
    bool Dragging() const { return dragging_; }

    // After a change of rows, font, lines or size: the cursor stays on the rows that show
    // (at most on the empty row, never on the partly shown last row).
    void ClampCursor();
    // WM_VSCROLL with its request (the thumb's position for kThumbPosition); the cursor moves
    // with its row.
    Effect Scroll(int request, int thumb);
    Effect KeyDown(int key, bool shift, bool control, bool repeat);
    Effect KeyUp(int key);

    // The pointer moved without a drag: over a row boundary a row-height drag may start.
    bool Hover(int y);
    // A row-height drag starts at y; what it may undo is kept.
    void BeginDrag(int y);
    // The pointer moved to y during the drag: a font height down adds a line, up takes one.
    // Whether the lines changed.
    bool DragTo(int y);
    // The button went up: the lines stay.
    void EndDrag() { dragging_ = false; }
    // Escape, deactivation or hiding: the lines, cursor and position before the drag come
    // back. Whether anything did (a drag that changed nothing is left to its button-up).
    bool CancelDrag();

    // The left button went down at y (not on a boundary).
    Effect Click(int y);
    // The right button went down at y: the cursor moves there. The row clicked, -1 below the
    // rows.
    int RightClick(int y);
    // The cursor on displayed row index, which is scrolled into view as the last whole row at
    // the furthest.
    void ShowItem(int index);

private:
    void MoveCursor(int cursor, Effect* effect);

    // The client area.
    int width_ = 0;
    int height_ = 0;
    int fontHeight_ = 14;  // the list font's height
    int lines_ = 3;        // text lines per row
    int rows_ = 0;         // the displayed rows
    int position_ = 1;     // P, the scroll position
    int cursor_ = 0;       // c, the cursor's view row
    // Lines, cursor and position at a drag's start, given back when it is cancelled.
    int savedLines_ = 3;
    int savedCursor_ = 0;
    int savedPosition_ = 1;
    int dragY_ = 0;              // the boundary's y the drag last took the height from
    int mouseMode_ = kNormal;    // kOverBoundary while the pointer may start a drag
    bool dragging_ = false;      // a row-height drag runs
    bool enterPressed_ = false;  // Enter went down in the list: only its release here acts
};
