#pragma once

#include <windows.h>

#include "plugins/activity/model/ActivityCollection.h"
#include "plugins/activity/model/ActivityListState.h"
#include "plugins/activity/window/ActivityListPainter.h"
#include "plugins/activity/window/ListScrollBar.h"

class ActivityClock;
class ActivitySession;
class HeaderColumns;
class ListAppearance;

// Who acts on what the list's keys, clicks and menu ask for.
class ActivityListOwner {
public:
    virtual ~ActivityListOwner() = default;
    // A command of a key, a click or the popup menu (ActivityCommand.h).
    virtual void ListCommand(int command) = 0;
    // The check cell of displayed row was clicked.
    virtual void CheckClicked(int row) = 0;
    virtual bool MayEdit(const ActivityItem& item) = 0;
    // Whether the clipboard holds an activity that may be pasted on the empty row.
    virtual bool CanPaste() = 0;
};

// The activity list in the activity window's client area, under the column header: its rows
// painted, its scroll bar, the mouse (clicks, the check cell, the row-height drag, the popup
// menu) and the keys. The rules are ActivityListState's; this applies them to the window.
class ActivityList : public ActivityListView {
public:
    // None of the arguments is owned.
    ActivityList(HINSTANCE instance, ActivityListOwner& owner, ActivityCollection& rows,
                 const HeaderColumns& columns, const ListAppearance& appearance,
                 const ActivityClock& clock);

    // The scroll-bar control at the window's right edge; null when it cannot be made.
    HWND CreateScrollBar(HWND window);
    // The header control, which the list keeps as wide as itself.
    void SetHeader(HWND header) { header_ = header; }
    void SetFont(HFONT font, int height);
    void SetCheckIcon(HICON check) { check_ = check; }
    void SetLines(int lines);
    int Lines() const { return state_.Lines(); }

    // The collection's rows changed: their count, and everything drawn anew.
    void SetScrollMax(int maximum) override;
    void Repaint() override { Refresh(); }
    // Scroll range, page and visibility, the header's width, the cursor and every row anew.
    void Refresh();
    void Resize(int width, int height);
    void Paint(HDC dc, const RECT& update);

    void Key(UINT message, WPARAM key, LPARAM flags);
    void MouseMove(int x, int y);
    void LeftDown(int x, int y);
    void LeftUp();
    void RightDown(int x, int y);
    void Scroll(WPARAM request);
    // Escape, deactivation or hiding: a header drag gives up its capture; a row-height drag
    // goes back to where it began.
    void CancelDrag();
    // The cursor on a displayed row, scrolled into view.
    void ShowItem(int row);

    // The activity under the cursor, or null on the empty row.
    ActivityItem* CursorItem() const;
    const ActivityListState& State() const { return state_; }
    HWND ScrollBarWindow() const { return scrollBar_.GetHwnd(); }

private:
    void Apply(const ActivityListState::Effect& effect);
    void ScrollRows(BOOL redrawBar);
    void RedrawRow(int viewRow);
    void PopupMenu(int x, int y, bool onItem);

    HINSTANCE instance_;                // Mirrel.DLL: the menu's texts and the cursors
    ActivityListOwner& owner_;          // carries out what the keys, clicks and menu ask
    ActivityCollection& rows_;          // the rows shown
    const HeaderColumns& columns_;      // the header's columns: the cells' widths and order
    const ListAppearance& appearance_;  // the date format
    const ActivityClock& clock_;        // today, for the dates shown
    ActivityListState state_;           // the geometry, scrolling, cursor and drag rules
    ActivityListPainter painter_;       // draws the rows
    ListScrollBar scrollBar_;           // the scroll bar at the right
    HWND window_ = nullptr;             // the list; null until made
    HWND header_ = nullptr;             // the column header above: as wide as the rows
    // The activity window's font and the completed mark; not owned.
    HFONT font_ = nullptr;
    HICON check_ = nullptr;
};
