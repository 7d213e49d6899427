/*
 * Keeps the widths, weights and sort marks of the header's columns and turns mouse messages into a
 * Reply that tells the window what to do. A move outside a drag chooses resize or plain mode, and
 * the press that follows acts on that choice: it starts a drag or picks a sort column. The release
 * ends the drag or flips the sort state. Distribute works from the weights, and a release that
 * doesn't sort copies the current widths into them.
 */
#include "plugins/messages/view/HeaderModel.h"

#include <algorithm>
#include <cstdint>

HeaderModel::HeaderModel(int minimumWidth) : minimum_(minimumWidth) {}

bool HeaderModel::AddColumn(int weight, bool sortable, int stripWidth)
{
    if (weight < 1) return false;
    int total = weight;
    for (const ColumnState& column : columns_) total += column.weight;
    int used = 0;
    for (ColumnState& column : columns_) {
        column.width = static_cast<int>(static_cast<int64_t>(column.weight) * stripWidth / total);
        used += column.width;
    }
    columns_.push_back({weight, stripWidth - used, sortable, kUnsorted});
    return true;
}

void HeaderModel::Distribute(int stripWidth)
{
    const int count = ColumnCount();
    if (count == 0) return;
    const int width = std::max(stripWidth, 0);
    if (width < minimum_ * count) {
        // Too narrow for every minimum: the columns share what there is evenly.
        for (int c = 0; c < count; ++c) columns_[c].width = width / count;
        columns_[count - 1].width += width % count;
        return;
    }
    std::vector<bool> pinned(static_cast<size_t>(count), false);
    // The remainder column takes whatever the others leave, so the widths add up to the strip.
    // With a minimum of 20, a width of 100 and weights 1, 4 and 5, the first pass gives 20 (10,
    // raised and pinned), 40 and 40; the second divides by 9 instead of 10 and ends with 20, 44
    // and 36.
    int remainder = count - 1;
    // Each pass pins a column or moves the remainder left, so count passes and as many moves
    // end it; the width covering every minimum keeps the remainder inside the columns.
    for (int pass = 0; pass <= 2 * count; ++pass) {
        bool finished = true;
        int64_t weights = 0;
        for (int c = 0; c <= remainder; ++c) {
            if (!pinned[c]) weights += columns_[c].weight;
        }
        for (int c = 0; c < remainder; ++c) {
            if (pinned[c] || weights == 0) continue;
            columns_[c].width = static_cast<int>(width * columns_[c].weight / weights);
            if (columns_[c].width < minimum_) {
                columns_[c].width = minimum_;
                pinned[c] = true;
                finished = false;
            }
        }
        int others = 0;
        for (int c = 0; c < count; ++c) {
            if (c != remainder) others += columns_[c].width;
        }
        columns_[remainder].width = width - others;
        if (columns_[remainder].width < minimum_ && remainder > 0) {
            columns_[remainder].width = minimum_;
            pinned[remainder] = true;
            --remainder;
            finished = false;
        }
        if (finished) return;
    }
}

HeaderModel::Reply HeaderModel::MouseMove(int column, int x, bool pushed)
{
    Reply reply;
    if (!Valid(column)) return reply;
    // Only the low 16 bits count, read with their sign: 0xFFFF is -1, a point left of the button.
    const int signedX = static_cast<int16_t>(x & 0xFFFF);
    if (!dragging_) {
        const int right = columns_[column].width;
        if (column > 0 && !pushed && signedX <= 2) {
            resizeMode_ = true;
            anchor_ = Left(column) + signedX;
            boundary_ = column - 1;
        } else if (column < ColumnCount() - 1 && !pushed && right - 2 <= signedX &&
                   signedX <= right) {
            resizeMode_ = true;
            anchor_ = Left(column) + signedX;
            boundary_ = column;
        } else {
            resizeMode_ = false;
        }
        reply.cursor = resizeMode_ ? kBoundaryCursor : kDefaultCursor;
        return reply;
    }
    if (!resizeMode_ || boundary_ + 1 >= ColumnCount()) return reply;
    reply.cursor = kDraggingCursor;
    const int left = columns_[boundary_].width;
    const int rightWidth = columns_[boundary_ + 1].width;
    const int joined = left + rightWidth;
    const int delta = Left(column) + signedX - anchor_;
    // The minimum holds on both sides: with widths 100 and 80, a minimum of 30 and a delta of 60,
    // newRight is 20, so the left column stops at 150 and the right one keeps 30.
    const int newRight = left + delta < minimum_ ? joined - minimum_ : rightWidth - delta;
    const int newLeft = newRight < minimum_       ? joined - minimum_
                        : left + delta < minimum_ ? minimum_
                                                  : left + delta;
    columns_[boundary_].width = newLeft;
    // The right column takes the rest: at least the minimum, and with the left one always
    // their joined width.
    columns_[boundary_ + 1].width = joined - newLeft;
    // The anchor follows the boundary and not the pointer, so after a stop at the minimum the
    // boundary stays put until the pointer comes back to it.
    anchor_ = Left(boundary_) + newLeft;
    reply.moved = true;
    return reply;
}

HeaderModel::Reply HeaderModel::LeftDown(int column)
{
    Reply reply;
    if (!Valid(column)) return reply;
    if (resizeMode_) {
        dragging_ = true;
        reply.cursor = kDraggingCursor;
        return reply;
    }
    if (!columns_[column].sortable) return reply;
    reply.answer = 1;
    if (column == sorted_) return reply;
    // The old sort column keeps its state until LeftUp clears it through previous_; one still
    // waiting from an earlier press is cleared here, before previous_ is overwritten.
    ClearPrevious();
    previous_ = sorted_;
    if (Valid(previous_)) reply.repaint.push_back(previous_);
    sorted_ = column;
    return reply;
}

HeaderModel::Reply HeaderModel::LeftUp(int column, bool holdsCapture)
{
    Reply reply;
    if (!Valid(column)) return reply;
    if (dragging_ && resizeMode_) reply.resized = true;
    dragging_ = false;
    // If column 0 is sorted and column 2 was pressed, previous_ is 0: the release clears column 0
    // and turns column 2 from unsorted to ascending. The next click there gives descending.
    if (!resizeMode_ && columns_[column].sortable && column == sorted_ && holdsCapture) {
        ClearPrevious();
        if (Valid(previous_)) reply.repaint.push_back(previous_);
        int& state = columns_[column].sortState;
        state = state == kAscending ? kDescending : kAscending;
        reply.repaint.push_back(column);
        reply.sorted = true;
        reply.answer = 1;
        return reply;
    }
    StoreWidthsAsWeights();
    return reply;
}

HeaderModel::Reply HeaderModel::DoubleClick(int column)
{
    Reply reply;
    if (!Valid(column) || !resizeMode_ || boundary_ + 1 >= ColumnCount()) return reply;
    const int joined = columns_[boundary_].width + columns_[boundary_ + 1].width;
    // The right column gets the odd pixel: 151 becomes 75 and 76. The weights follow only when a
    // later LeftUp stores the widths.
    columns_[boundary_].width = joined / 2;
    columns_[boundary_ + 1].width = joined - joined / 2;
    reply.moved = true;
    reply.evened = true;
    reply.resized = true;
    return reply;
}

HeaderModel::Reply HeaderModel::MenuSort(int column, int state)
{
    Reply reply;
    if (!Valid(column) || !columns_[column].sortable) return reply;
    // The old mark goes first: the chosen column may already be the sorted one and would otherwise
    // lose its new state.
    if (Valid(sorted_)) {
        columns_[sorted_].sortState = kUnsorted;
        reply.repaint.push_back(sorted_);
    }
    sorted_ = column;
    columns_[column].sortState = state == kDescending ? kDescending : kAscending;
    reply.repaint.push_back(column);
    reply.sorted = true;
    return reply;
}

// Widths already dragged stay, but the weights are not updated, so the next Distribute returns to
// the proportions from before the drag.
void HeaderModel::Cancel()
{
    resizeMode_ = false;
    dragging_ = false;
}

int HeaderModel::Width(int column) const
{
    return Valid(column) ? columns_[column].width : 0;
}

int HeaderModel::Weight(int column) const
{
    if (columns_.empty()) return 0;
    return Valid(column) ? columns_[column].weight : columns_[0].weight;
}

int HeaderModel::Left(int column) const
{
    int left = 0;
    for (int c = 0; c < column && c < ColumnCount(); ++c) left += columns_[c].width;
    return left;
}

int HeaderModel::SortStateOf(int column) const
{
    return Valid(column) ? columns_[column].sortState : kUnsorted;
}

bool HeaderModel::IsSortable(int column) const
{
    return Valid(column) && columns_[column].sortable;
}

int HeaderModel::SetSortColumn(int column, int state)
{
    if (column < 0) return 0;
    if (Valid(column)) columns_[column].sortState = state;
    sorted_ = column;
    return 1;
}

int HeaderModel::SortCode(int column, int state)
{
    // Only states 1 and 2 convert back: column 2 descending gives 5, which ColumnOfCode and
    // StateOfCode turn into 2 and 2.
    return 2 * column + (state - 1);
}

void HeaderModel::StoreWidthsAsWeights()
{
    // A weight stays at least 1, so that a later layout never divides by nothing.
    for (ColumnState& column : columns_) column.weight = std::max(column.width, 1);
}

void HeaderModel::ClearPrevious()
{
    if (Valid(previous_)) columns_[previous_].sortState = kUnsorted;
}
