/*
 * Works out what the activity list does for scrolling, keys, mouse and row-height drags, without
 * drawing anything itself. Input methods change the position, cursor or lines and, where the
 * window must act, describe that in an Effect or a return value. Changes of size, font, lines or
 * rows go through SetPosition, which limits the position to the new page. They leave the cursor
 * alone, so ClampCursor has to follow them. Positions count from 1, while view rows and items
 * count from 0.
 */
#include "plugins/activity/model/ActivityListState.h"

#include "plugins/activity/model/ActivityCommand.h"

#include "foundation/ListScroll.h"

#include <algorithm>

void ActivityListState::SetClient(int width, int height)
{
    width_ = width;
    height_ = height;
    SetPosition(position_);
}

void ActivityListState::SetFontHeight(int height)
{
    fontHeight_ = height;
    SetPosition(position_);
}

void ActivityListState::SetLines(int lines)
{
    lines_ = std::max(kFewestLines, std::min(kMostLines, lines));
    SetPosition(position_);
}

void ActivityListState::SetRows(int rows)
{
    rows_ = std::max(0, rows);
    SetPosition(position_);
}

void ActivityListState::SetPosition(int position)
{
    position_ = std::max(1, std::min(position, LastPosition()));
}

// A window lower than the header gives a negative quotient: no whole row fits.
int ActivityListState::Page() const
{
    return std::max(0, (height_ - kHeaderHeight) / RowHeight());
}

int ActivityListState::LastPosition() const
{
    const int page = Page();
    // With 10 rows and a page of 5 the maximum is 11 and the last position 7, which puts the empty
    // row on the last whole view row. With no whole row, the position may go up to the empty row
    // itself.
    return std::max(1, page > 0 ? Maximum() - page + 1 : Maximum());
}

int ActivityListState::ViewRowAt(int y) const
{
    if (y < kHeaderHeight) return -1;
    // The result may be the partly shown row or lie past the last item, so callers compare it with
    // the page and the row count.
    return (y - kHeaderHeight) / RowHeight();
}

void ActivityListState::ClampCursor()
{
    // rows_ - (position_ - 1) is the view row of the empty row: 10 rows at position 7 give 4.
    cursor_ = std::max(0, std::min(cursor_, std::min(rows_, rows_ - (position_ - 1))));
    const int page = Page();
    if (page == 0) {
        cursor_ = 0;
    } else if (cursor_ >= page) {
        cursor_ = page - 1;
    }
}

namespace {

// The list's own request codes for the shared scroll arithmetic's; -1 for none.
int SharedScrollRequest(int request)
{
    switch (request) {
    case ActivityListState::kLineUp: return kScrollLineUp;
    case ActivityListState::kLineDown: return kScrollLineDown;
    case ActivityListState::kPageUp: return kScrollPageUp;
    case ActivityListState::kPageDown: return kScrollPageDown;
    case ActivityListState::kThumbPosition: return kScrollThumbTrack;
    default: return -1;
    }
}

}  // namespace

ActivityListState::Effect ActivityListState::Scroll(int request, int thumb)
{
    Effect effect;
    const int shared = SharedScrollRequest(request);
    if (shared < 0) return effect;
    const int page = Page();
    const int old = position_;
    ScrollState state;
    state.minimum = 1;
    state.maximum = Maximum();
    state.page = page;
    state.position = old;
    // A window too low for a whole row still pages, a row at a time.
    const int position = ScrollTarget(state, shared, thumb, kEmptyPageMovesALine);
    SetPosition(position);
    // Negative when the list moves on: from position 3 to 4 it is -1, and a cursor on view row 2
    // goes to 1, still on the same item.
    effect.scrolled = old - position_;
    if (effect.scrolled == 0) return effect;
    cursor_ += effect.scrolled;
    if (cursor_ < 0) cursor_ = 0;
    // A cursor carried below the whole rows or past the empty row lands on the last whole row.
    if (cursor_ >= page || CursorItem() > rows_) cursor_ = std::max(0, page - 1);
    return effect;
}

void ActivityListState::MoveCursor(int cursor, Effect* effect)
{
    effect->redraw[0] = cursor_;
    effect->redraw[1] = cursor;
    cursor_ = cursor;
}

ActivityListState::Effect ActivityListState::KeyDown(int key, bool shift, bool control, bool repeat)
{
    Effect effect;
    const int page = Page();
    // With Control down the other keys end here too, so they neither move the cursor nor cancel a
    // drag.
    if (control) {
        switch (key) {
        case kCopyKey: effect.command = ActivityCommand::kCopy; break;
        case kPasteKey: effect.command = ActivityCommand::kPaste; break;
        case kCutKey: effect.command = ActivityCommand::kCut; break;
        default: break;
        }
        return effect;
    }
    switch (key) {
    case kEnterKey:
        // An auto-repeat doesn't arm the key, so an Enter first pressed in another window does
        // nothing when released here.
        if (!repeat) enterPressed_ = true;
        break;
    case kEscapeKey: effect.refresh = CancelDrag(); break;
    case kPageUpKey:
    case kPageDownKey:
        if (BarShown()) return Scroll(key == kPageUpKey ? kPageUp : kPageDown, 0);
        break;
    case kEndKey: {
        int target = rows_ - (position_ - 1);
        if (BarShown()) {
            if (position_ + page - 1 < Maximum()) {
                // SetPosition cuts this to LastPosition, where the last whole view row is the
                // empty row.
                SetPosition(Maximum());
                cursor_ = std::max(0, page - 1);
                effect.refresh = true;
                break;
            }
            target = std::max(0, page - 1);
        }
        if (cursor_ != target) MoveCursor(target, &effect);
        break;
    }
    case kHomeKey:
        if (BarShown() && position_ >= 2) {
            cursor_ = 0;
            SetPosition(1);
            effect.refresh = true;
        } else if (cursor_ > 0) {
            MoveCursor(0, &effect);
        }
        break;
    case kUpKey:
        if (shift) {
            if (lines_ < 2) break;
            SetLines(lines_ - 1);
            dragY_ = std::max(0, dragY_ - fontHeight_);
            effect.refresh = true;
        } else if (position_ + cursor_ >= 2) {
            if (cursor_ == 0) {
                // The list moves a line down under the cursor, which stays on view row 0.
                effect = Scroll(kLineUp, 0);
                cursor_ = 0;
                // Scroll carried the cursor down with its row; the old row now lies one view row
                // lower and must lose its cursor mark.
                effect.redraw[0] = effect.scrolled;
                effect.redraw[1] = 0;
            } else {
                MoveCursor(cursor_ - 1, &effect);
            }
        }
        break;
    case kDownKey:
        if (shift) {
            if (lines_ >= kMostLines) break;
            SetLines(lines_ + 1);
            effect.refresh = true;
        } else if (!CursorOnEmptyRow()) {
            const int old = cursor_;
            const bool lastWhole = cursor_ >= page - 1;
            // The cursor steps first because Scroll then takes it back by one: on view row 4 of a
            // page of 5 it goes to 5, then to 4 on the next item, and the old row is redrawn at 3.
            cursor_ = old + 1;
            if (lastWhole) effect.scrolled = Scroll(kLineDown, 0).scrolled;
            if (CursorItem() > rows_) --cursor_;
            effect.redraw[0] = old + effect.scrolled;
            effect.redraw[1] = cursor_;
        }
        break;
    case kDeleteKey: effect.command = ActivityCommand::kDelete; break;
    default: break;
    }
    return effect;
}

ActivityListState::Effect ActivityListState::KeyUp(int key)
{
    Effect effect;
    // Space needs no recorded press, but Enter does.
    if (key == kEnterKey && !enterPressed_) return effect;
    if (key != kEnterKey && key != kSpaceKey) return effect;
    enterPressed_ = false;
    effect.command = CursorOnItem() ? ActivityCommand::kChange : ActivityCommand::kCreate;
    return effect;
}

bool ActivityListState::Hover(int y)
{
    dragging_ = false;
    const int height = RowHeight();
    // With rows of 50 px the first boundary is at 74 and grips from 72 to 76. Boundaries are tried
    // from the top, so a y above the current grip ends the search.
    for (int boundary = kHeaderHeight + height; boundary < height_; boundary += height) {
        if (y < boundary - kBoundaryGrip) break;
        if (y > boundary + kBoundaryGrip) continue;
        dragY_ = boundary;
        mouseMode_ = kOverBoundary;
        return true;
    }
    mouseMode_ = kNormal;
    return false;
}

void ActivityListState::BeginDrag(int y)
{
    savedLines_ = lines_;
    savedCursor_ = cursor_;
    savedPosition_ = position_;
    dragY_ = y;
    dragging_ = true;
}

bool ActivityListState::DragTo(int y)
{
    bool changed = false;
    // dragY_ follows in whole font heights, so the remainder counts towards the next step: from 74
    // with a font of 14, a pointer at 102 adds two lines, at 88 and at 102.
    while (y >= dragY_ + fontHeight_ && lines_ < kMostLines) {
        ++lines_;
        dragY_ += fontHeight_;
        changed = true;
    }
    while (y <= dragY_ - fontHeight_ && lines_ > kFewestLines) {
        --lines_;
        dragY_ = std::max(0, dragY_ - fontHeight_);
        changed = true;
    }
    if (changed) SetPosition(position_);
    return changed;
}

bool ActivityListState::CancelDrag()
{
    if (!dragging_ || lines_ == savedLines_) return false;
    dragging_ = false;
    mouseMode_ = kNormal;
    // The lines come back first, because the saved position is limited by the page they give.
    SetLines(savedLines_);
    cursor_ = savedCursor_;
    SetPosition(savedPosition_);
    return true;
}

ActivityListState::Effect ActivityListState::Click(int y)
{
    Effect effect;
    const int row = ViewRowAt(y);
    if (row < 0) return effect;
    const int item = ItemAt(row);
    // Any place below the last item counts as the empty row: the first click moves the cursor
    // there, and a click with the cursor already there creates.
    if (item >= rows_) {
        if (CursorOnEmptyRow()) {
            effect.command = ActivityCommand::kCreate;
        } else {
            cursor_ = rows_ - (position_ - 1);
            effect.refresh = true;
        }
        return effect;
    }
    effect.item = item;
    effect.wasCursor = row == cursor_;
    if (effect.wasCursor) return effect;
    const int old = cursor_;
    cursor_ = row;
    // The partly shown last row: the list moves up a line and the cursor with its row.
    if (row == Page()) effect.scrolled = Scroll(kLineDown, 0).scrolled;
    // If the old cursor row was view row 0 and the list scrolled, this becomes -1, which means no
    // row to redraw.
    effect.redraw[0] = old + effect.scrolled;
    effect.redraw[1] = cursor_;
    return effect;
}

int ActivityListState::RightClick(int y)
{
    const int row = ViewRowAt(y);
    if (row < 0) return -1;
    const int item = ItemAt(row);
    if (item < rows_) {
        cursor_ = row;
        return item;
    }
    // The cursor goes to the empty row, while a click on the header returns -1 without moving it.
    cursor_ = rows_ - (position_ - 1);
    return -1;
}

// The row is brought into view at the top when it lies above, and as the last whole row when
// it lies below: a cursor left on the partly shown row would be pulled up a row, off the item.
void ActivityListState::ShowItem(int index)
{
    const int page = Page();
    if (index + 1 < position_) {
        SetPosition(index + 1);
    } else if (index + 1 - position_ >= page) {
        // With a page of 5, item 7 gives position 4: items 3 to 7 show and the cursor becomes 4,
        // the last whole row.
        SetPosition(page > 0 ? index + 2 - page : index + 1);
    }
    // Taken from position_ after SetPosition, which may have limited the requested value.
    cursor_ = index + 1 - position_;
    savedCursor_ = cursor_;
}
