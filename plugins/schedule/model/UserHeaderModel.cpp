/*
 * Tracks the header's column blocks through two gestures: dragging a block to another place and
 * resizing the columns at a boundary. PressAt decides which one starts; MoveDrag or MoveResize
 * then follows the pointer, and a drop or cancel call clears the gesture's state. During a drag
 * the block's entry in the list is null and moves along as a gap, so the list keeps its length.
 * The source and target are user indexes, that is the slot plus first, so first has to stay the
 * same from press to drop.
 */
#include "plugins/schedule/model/UserHeaderModel.h"

#include <algorithm>

namespace {

// The pixels on either side of a boundary that take a press as a resize.
const int kBoundaryPixels = 3;

}  // namespace

UserHeaderModel::UserHeaderModel(double shownCount)
    : shownCount_(std::min(shownCount, static_cast<double>(kBlockCount)))
{
}

int UserHeaderModel::AddBlock(void* block)
{
    if (blocks_.GetCount() >= kBlockCount) return 0;
    blocks_.AddTail(block);
    return 1;
}

void* UserHeaderModel::BlockAt(int index) const
{
    return blocks_.GetAt(index);
}

// Gives -1 for an unknown block, and also for the one being dragged, since its entry is null
// meanwhile.
int UserHeaderModel::IndexOf(const void* block) const
{
    LinkedList::Node* position = blocks_.GetHead();
    for (int i = 0; i < blocks_.GetCount(); ++i) {
        if (blocks_.GetNext(position) == block) return i;
    }
    return -1;
}

// A count below one column (an empty or tiny header) still gives a width of one pixel, so
// that no slot is ever computed by dividing by zero.
void UserHeaderModel::SetClientWidth(int clientWidth)
{
    clientWidth_ = std::max(0, clientWidth);
    const int count = static_cast<int>(shownCount_);
    // The fraction of the shown count is dropped: 800 pixels at 3.5 columns give 800 / 3 = 266
    // each.
    width_ = std::max(1, count > 0 ? clientWidth_ / count : clientWidth_);
}

void UserHeaderModel::ResetShownCount(int count)
{
    shownCount_ = std::clamp(count, 1, kBlockCount);
}

UserHeaderModel::Hover UserHeaderModel::HoverAt(int x) const
{
    const int slot = x / width_;
    const int offset = x % width_;
    // At a width of 100, offsets 0 to 3 and 97 to 99 are near a boundary. The header's own left
    // edge is excluded below, as no column lies before it to resize.
    const bool nearBoundary = offset <= kBoundaryPixels || width_ - offset <= kBoundaryPixels;
    if (slot == 0 && offset <= kBoundaryPixels) return kKeepCursor;
    return nearBoundary ? kBoundaryCursor : kMoveCursor;
}

UserHeaderModel::Press UserHeaderModel::PressAt(const void* block, int x, int screenX, int first,
                                                int userCount)
{
    if (HoverAt(x) == kBoundaryCursor) {
        lastX_ = screenX;
        resizing_ = 1;
        return kResize;
    }
    const int index = IndexOf(block);
    // A slot without a user cannot be dragged.
    if (index < 0 || first + index >= userCount) return kNothing;
    dragged_ = blocks_.GetAt(index);
    blocks_.SetAt(index, nullptr);
    lastX_ = screenX;
    // Both start at the pressed column; target_ then follows the gap, while source_ stays for the
    // drop or cancel.
    source_ = target_ = first + index;
    return kDrag;
}

// Moves the block by the pointer's travel, held inside the header, and lets the blocks it passes
// change places with the gap. The shifts returned tell the caller which blocks to move and by how
// many pixels.
UserHeaderModel::DragStep UserHeaderModel::MoveDrag(int screenX, int left, int first)
{
    DragStep step;
    if (dragged_ == nullptr) return step;
    const int dx = screenX - lastX_;
    int newLeft = left + dx;
    int newRight = newLeft + width_;
    int excess = 0;
    if (newLeft < 0) {
        excess = newLeft;
        newLeft = 0;
        newRight = width_;
    }
    if (newRight > clientWidth_) {
        excess = newRight - clientWidth_;
        newRight = clientWidth_;
        newLeft = newRight - width_;
    }
    if (newLeft == left) return step;
    // Stores the pointer position at which the block reached the edge. A pointer that ran 20
    // pixels past it must come back those 20 before the block moves again.
    lastX_ = screenX - excess;
    const int count = blocks_.GetCount();
    if (dx <= 0) {
        // The slot the block's left has more than half entered.
        const int slot = newLeft / width_ + (2 * (newLeft % width_) > width_ ? 1 : 0);
        // Walks the gap one slot at a time, so a fast move over several columns shifts each block
        // passed by one width.
        for (int r = target_ - first - 1; r >= slot && r >= 0 && r < count; --r) {
            void* block = blocks_.GetAt(r);
            blocks_.SetAt(r + 1, block);
            blocks_.SetAt(r, nullptr);
            step.shifts.push_back({block, width_});
            target_ = r + first;
        }
    } else {
        // The mirror case, measured at the right edge: at a width of 100, a right edge at 140
        // gives slot 0 and at 150 slot 1, so a neighbour gives way once it is half covered.
        const int slot = newRight / width_ - (2 * (newRight % width_) < width_ ? 1 : 0);
        for (int r = target_ - first + 1; r <= slot && r < count; ++r) {
            void* block = blocks_.GetAt(r);
            blocks_.SetAt(r - 1, block);
            blocks_.SetAt(r, nullptr);
            step.shifts.push_back({block, -width_});
            target_ = r + first;
        }
    }
    step.moved = 1;
    step.left = newLeft;
    return step;
}

// The empty entry is taken out where it stands before the target is clamped, so that a drop
// beyond the last user moves the blocks after it back and loses none.
UserHeaderModel::Drop UserHeaderModel::DropDrag(int first, int userCount)
{
    if (dragged_ == nullptr) return {-1, -1};
    // The target is held between the first visible column and the last user: with 3 users and
    // first 0, a gap at 4 drops at 2.
    const Drop drop = {source_, std::max(first, std::min(target_, userCount - 1))};
    blocks_.RemoveAt(target_ - first);
    blocks_.InsertAt(drop.target - first, dragged_);
    dragged_ = nullptr;
    source_ = target_ = -1;
    lastX_ = -1;
    guide_ = 0;
    return drop;
}

void UserHeaderModel::CancelDrag(int first)
{
    if (dragged_ != nullptr) {
        // Taking out the gap and putting the block back at its source undoes all the shifts, since
        // each had moved a block by just one place.
        blocks_.RemoveAt(target_ - first);
        blocks_.InsertAt(source_ - first, dragged_);
    }
    dragged_ = nullptr;
    source_ = target_ = -1;
    lastX_ = -1;
    guide_ = 0;
}

int UserHeaderModel::ClampWidth(int width) const
{
    // The lower bound keeps the columns shown to at most kBlockCount. The outer max keeps the
    // width at 1 or more in a very narrow header, because CountFor divides by it.
    return std::max(1, std::clamp(width, clientWidth_ / kBlockCount, clientWidth_));
}

int UserHeaderModel::ResizedWidth(int screenX) const
{
    // While resizing, lastX_ stays at the press and width_ at the old width, so the result depends
    // on the whole travel and not on the moves in between.
    return ClampWidth(screenX - lastX_ + width_);
}

double UserHeaderModel::CountFor(int width) const
{
    return std::min(static_cast<double>(clientWidth_) / width, static_cast<double>(kBlockCount));
}

int UserHeaderModel::MoveResize(int screenX)
{
    if (!resizing_) return 0;
    const int width = ResizedWidth(screenX);
    shownCount_ = CountFor(width);
    // The count follows every move, but 1 is returned only when the guide's position has changed.
    if (width == guide_) return 0;
    guide_ = width;
    return 1;
}

int UserHeaderModel::DropResize(int screenX, int userCount, int* first)
{
    const double count = CountFor(ResizedWidth(screenX));
    const int whole = static_cast<int>(count);
    // Rounds to the nearest whole number of columns: in 800 pixels, a width of 230 gives 3.48 and
    // so 3, while 220 gives 3.64 and so 4 columns of 200.
    const int shown = std::max(1, whole + (count - whole >= 0.5 ? 1 : 0));
    shownCount_ = shown;
    width_ = ClampWidth(clientWidth_ / shown);
    // Scrolls back so that no empty columns show at the end while earlier users are hidden: with 7
    // users and 4 shown, a first of 5 becomes 3.
    if (*first + shown > userCount) *first = std::max(0, userCount - shown);
    EndResize();
    return shown;
}

void UserHeaderModel::EndResize()
{
    resizing_ = 0;
    lastX_ = -1;
    guide_ = 0;
}

// Keeps the selection on the same user after a column moved from source to target. Moving 1 to 3
// takes a selected 2 to 1 and 3 to 2; moving 3 to 1 takes 1 to 2 and 2 to 3. Columns outside that
// range keep their index.
int UserHeaderModel::FollowSelection(int selected, int source, int target)
{
    if (selected == source) return target;
    if (source < target && source < selected && selected <= target) return selected - 1;
    if (source > target && target <= selected && selected < source) return selected + 1;
    return selected;
}
