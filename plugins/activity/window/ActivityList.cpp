/*
 * Connects the activity list's rules to its window: input goes to ActivityListState, which answers
 * with an Effect, and Apply turns that into scrolling, redrawing and a command for the owner.
 * Refresh is the full update, bringing row count, scroll bar, header width and cursor into line
 * with the collection before everything is redrawn. Painting is left to the painter, which gets
 * the rows, columns, state and appearance anew at each call. CreateScrollBar must come first,
 * because it stores the window, and Refresh does nothing without one.
 */
#include "plugins/activity/window/ActivityList.h"

#include "plugins/activity/model/ActivityCommand.h"
#include "plugins/activity/model/ActivityRowMenu.h"
#include "plugins/activity/model/HeaderColumns.h"
#include "plugins/activity/window/MirrelResources.h"

#include <string>

namespace {

// Scroll passes the request code to the state untranslated, so these values have to be equal.
static_assert(ActivityListState::kLineUp == SB_LINEUP &&
                  ActivityListState::kLineDown == SB_LINEDOWN &&
                  ActivityListState::kPageUp == SB_PAGEUP &&
                  ActivityListState::kPageDown == SB_PAGEDOWN &&
                  ActivityListState::kThumbPosition == SB_THUMBPOSITION,
              "the list's scroll requests are WM_VSCROLL's");
// Key likewise only casts the virtual key before handing it on.
static_assert(ActivityListState::kEnterKey == VK_RETURN &&
                  ActivityListState::kEscapeKey == VK_ESCAPE &&
                  ActivityListState::kSpaceKey == VK_SPACE &&
                  ActivityListState::kEndKey == VK_END && ActivityListState::kHomeKey == VK_HOME &&
                  ActivityListState::kUpKey == VK_UP && ActivityListState::kDownKey == VK_DOWN &&
                  ActivityListState::kDeleteKey == VK_DELETE &&
                  ActivityListState::kPageUpKey == VK_PRIOR &&
                  ActivityListState::kPageDownKey == VK_NEXT,
              "the list's keys are the virtual keys");

// The popup menu's texts by command.
const struct {
    // A command that ActivityRowMenu returns but this table lacks would appear in the menu with an
    // empty text, so the two must be extended together.
    int command;
    UINT text;
} kMenuTexts[] = {
    {ActivityCommand::kCut, IDS_MIRREL_MENU_CUT},
    {ActivityCommand::kCopy, IDS_MIRREL_MENU_COPY},
    {ActivityCommand::kCreate, IDS_MIRREL_MENU_CREATE},
    {ActivityCommand::kChange, IDS_MIRREL_MENU_CHANGE},
    {ActivityCommand::kDelete, IDS_MIRREL_MENU_DELETE},
    {ActivityCommand::kPaste, IDS_MIRREL_MENU_PASTE},
    {ActivityCommand::kDeadline, IDS_MIRREL_MENU_DEADLINE},
    {ActivityCommand::kComplete, IDS_MIRREL_MENU_COMPLETE},
    {ActivityCommand::kUncomplete, IDS_MIRREL_MENU_UNCOMPLETE},
    {ActivityCommand::kPrintSettings, IDS_MIRREL_MENU_PRINT_SETTINGS},
    {ActivityCommand::kPrint, IDS_MIRREL_MENU_PRINT},
};

}  // namespace

ActivityList::ActivityList(HINSTANCE instance, ActivityListOwner& owner, ActivityCollection& rows,
                           const HeaderColumns& columns, const ListAppearance& appearance,
                           const ActivityClock& clock)
    : instance_(instance),
      owner_(owner),
      rows_(rows),
      columns_(columns),
      appearance_(appearance),
      clock_(clock),
      scrollBar_(instance)
{
}

HWND ActivityList::CreateScrollBar(HWND window)
{
    window_ = window;
    RECT client = {};
    GetClientRect(window, &client);
    const RECT place = {client.right - ActivityListState::kScrollBarWidth, 0, client.right,
                        client.bottom};
    // The state needs the client size before Refresh can ask it for the list's right edge and the
    // scroll range.
    state_.SetClient(client.right, client.bottom);
    return scrollBar_.Create(WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN, place, window);
}

void ActivityList::SetFont(HFONT font, int height)
{
    font_ = font;
    state_.SetFontHeight(height);
}

void ActivityList::SetLines(int lines)
{
    state_.SetLines(lines);
}

// The maximum is one more than the number of rows: 6 stands for 5 activities. Nothing is drawn
// here; that is left to Repaint.
void ActivityList::SetScrollMax(int maximum)
{
    state_.SetRows(maximum - 1);
}

void ActivityList::Refresh()
{
    if (window_ == nullptr) return;
    // The row count goes in first, since the maximum, page and position given to the scroll bar
    // are read from the state afterwards.
    state_.SetRows(rows_.RowCount());
    scrollBar_.SetInfo(state_.Maximum(), state_.Page(), state_.Position(), TRUE);
    if (header_ != nullptr) {
        MoveWindow(header_, 0, 0, state_.ListRight(), ActivityListState::kHeaderHeight, FALSE);
        InvalidateRect(header_, nullptr, FALSE);
    }
    state_.ClampCursor();
    InvalidateRect(window_, nullptr, TRUE);
}

void ActivityList::Resize(int width, int height)
{
    // The new size must be in the state before Refresh, which takes the header's width from it.
    state_.SetClient(width, height);
    MoveWindow(scrollBar_.GetHwnd(), width - ActivityListState::kScrollBarWidth, 0,
               ActivityListState::kScrollBarWidth, height, TRUE);
    Refresh();
}

void ActivityList::Paint(HDC dc, const RECT& update)
{
    const HGDIOBJ oldFont = font_ != nullptr ? SelectObject(dc, font_) : nullptr;
    painter_.Paint(
        dc, update,
        ActivityListPainter::Sources{rows_, columns_, state_, appearance_, clock_, check_});
    // The font is not owned by the list, so the DC must not keep it selected once painting is
    // over.
    if (oldFont != nullptr) SelectObject(dc, oldFont);
}

ActivityItem* ActivityList::CursorItem() const
{
    // The second test covers a collection that has shrunk since the last Refresh: with the cursor
    // on item 4 and only 4 rows left, numbered 0 to 3, the answer is null.
    if (!state_.CursorOnItem() || state_.CursorItem() >= rows_.RowCount()) return nullptr;
    return rows_.RowAt(state_.CursorItem());
}

void ActivityList::Key(UINT message, WPARAM key, LPARAM flags)
{
    if (message == WM_KEYUP) {
        Apply(state_.KeyUp(static_cast<int>(key)));
        return;
    }
    // Escape going down serves only to cancel a drag and does not reach the state's KeyDown.
    if (key == VK_ESCAPE) {
        CancelDrag();
        return;
    }
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    // Bit 30 of a key-down message's flags is set when the key was already down, which marks an
    // auto-repeat.
    const bool repeat = (flags & 0x40000000) != 0;
    Apply(state_.KeyDown(static_cast<int>(key), shift, control, repeat));
}

// The command comes last because the owner may open a dialog or change the rows; by then the
// effect's own scrolling and redrawing have been requested. A full refresh makes the two
// single-row redraws needless.
void ActivityList::Apply(const ActivityListState::Effect& effect)
{
    if (effect.scrolled != 0) ScrollRows(TRUE);
    if (effect.refresh) {
        Refresh();
    } else {
        RedrawRow(effect.redraw[0]);
        RedrawRow(effect.redraw[1]);
    }
    if (effect.command != ActivityCommand::kNone) owner_.ListCommand(effect.command);
}

// The rows' area is drawn anew, cleared first (a whole screen takes a few milliseconds):
// moving its pixels would carry the cursor's frame along with its row, and the painter fills
// only the rows that have a colour of their own.
void ActivityList::ScrollRows(BOOL redrawBar)
{
    scrollBar_.SetPosition(state_.Position(), redrawBar);
    const RECT area = {0, ActivityListState::kHeaderHeight, state_.ListRight(), state_.Height()};
    InvalidateRect(window_, &area, TRUE);
}

void ActivityList::RedrawRow(int viewRow)
{
    // A negative row stands for no row, so Apply can pass both redraw entries on without testing
    // them.
    if (viewRow < 0 || window_ == nullptr) return;
    const RECT row = {0, state_.RowTop(viewRow), state_.ListRight(),
                      state_.RowTop(viewRow) + state_.RowHeight()};
    InvalidateRect(window_, &row, TRUE);
}

void ActivityList::Scroll(WPARAM request)
{
    const ActivityListState::Effect effect =
        state_.Scroll(LOWORD(request), static_cast<short>(HIWORD(request)));
    // Nothing moved, so the rows stay as they are and only the bar is repainted.
    if (effect.scrolled == 0) {
        InvalidateRect(scrollBar_.GetHwnd(), nullptr, TRUE);
        return;
    }
    ScrollRows(LOWORD(request) != SB_THUMBPOSITION);
    RedrawRow(state_.Cursor());
    // Paints at once instead of waiting for the queue to run empty, so the rows keep up with a run
    // of scroll requests.
    UpdateWindow(window_);
}

void ActivityList::MouseMove(int, int y)
{
    // While the list's own window has the capture, a row-height drag is under way, and moves
    // change the height instead of looking for a boundary.
    if (GetCapture() == window_) {
        SetCursor(LoadCursorA(instance_, MAKEINTRESOURCEA(IDC_MIRREL_ROW_DRAG)));
        if (state_.DragTo(y)) Refresh();
        return;
    }
    if (state_.Hover(y))
        SetCursor(LoadCursorA(instance_, MAKEINTRESOURCEA(IDC_MIRREL_ROW_BOUNDARY)));
}

void ActivityList::LeftDown(int x, int y)
{
    // A press on a row boundary starts the height drag and is not treated as a click; the capture
    // keeps the moves coming when the mouse leaves the window.
    if (state_.MouseMode() == ActivityListState::kOverBoundary) {
        state_.BeginDrag(y);
        SetCapture(window_);
        SetCursor(LoadCursorA(instance_, MAKEINTRESOURCEA(IDC_MIRREL_ROW_DRAG)));
        return;
    }
    const ActivityListState::Effect effect = state_.Click(y);
    Apply(effect);
    if (effect.scrolled != 0) UpdateWindow(window_);
    if (effect.item < 0) return;
    // The check cell, 1 px inside its frame, toggles completion.
    const int position = columns_.PositionOf(HeaderColumns::kCheck);
    if (position >= 0) {
        const int left = columns_.OffsetOf(position);
        // Position counts from 1, so it is reduced by one to turn the item into a row of the view:
        // with position 4, item 3 is view row 0.
        const int top = state_.RowTop(effect.item - (state_.Position() - 1));
        // For a cell with left 0 and width 20, x from 2 to 18 counts as a hit.
        if (x > left + 1 && x < left + columns_.WidthAt(position) - 1 && y > top + 1 &&
            y < top + state_.RowHeight() - 1) {
            owner_.CheckClicked(effect.item);
            return;
        }
    }
    // The first click on a row only moves the cursor there; a click on the row that already had it
    // asks for the change.
    if (effect.wasCursor && x > 0) owner_.ListCommand(ActivityCommand::kChange);
}

void ActivityList::LeftUp()
{
    if (GetCapture() == window_) state_.EndDrag();
}

void ActivityList::RightDown(int x, int y)
{
    const int item = state_.RightClick(y);
    // Refresh also clamps the cursor, so CursorItem is asked only after it.
    Refresh();
    // A cursor on a row whose activity is no longer there opens no menu.
    if (item >= 0 && CursorItem() == nullptr) return;
    PopupMenu(x, y, CursorItem() != nullptr);
}

void ActivityList::PopupMenu(int x, int y, bool onItem)
{
    const ActivityItem* item = CursorItem();
    const bool mayEdit = item != nullptr && owner_.MayEdit(*item);
    const bool completed = item != nullptr && item->IsCompleted();
    const HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return;
    // CanPaste is asked only for the empty row, so opening the menu on an activity does not query
    // the clipboard.
    for (const ActivityMenuEntry& entry :
         ActivityRowMenu(onItem, mayEdit, completed, !onItem && owner_.CanPaste())) {
        if (entry.command == ActivityCommand::kNone) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // Cleared for each entry, so a text that is not found stays empty instead of repeating the
        // previous one.
        char text[64] = {};
        for (const auto& known : kMenuTexts) {
            if (known.command == entry.command)
                LoadStringA(instance_, known.text, text, sizeof text);
        }
        AppendMenuA(menu, MF_STRING | (entry.greyed ? MF_GRAYED : 0),
                    static_cast<UINT_PTR>(entry.command), text);
    }
    POINT screen = {x, y};
    ClientToScreen(window_, &screen);
    // Without TPM_RETURNCMD the choice is sent to window_ as WM_COMMAND, and the call returns only
    // when the menu has closed, so the menu can be destroyed right after it.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, window_, nullptr);
    DestroyMenu(menu);
}

void ActivityList::CancelDrag()
{
    const HWND capture = GetCapture();
    if (capture != nullptr && capture == header_) {
        ReleaseCapture();
        return;
    }
    // The state is asked to cancel only when the list's window has the capture; if it reports no
    // drag, the capture is left alone.
    if (capture == nullptr || capture != window_ || !state_.CancelDrag()) return;
    ReleaseCapture();
    Refresh();
}

void ActivityList::ShowItem(int row)
{
    // The cursor is moved in the state first, so that Refresh gives the scroll bar the new
    // position and draws the row with its cursor.
    state_.ShowItem(row);
    Refresh();
}
