/*
 * Turns mouse moves into one pending change at a time. OnMouseMove compares the spot now under the
 * mouse with the one before and records the difference in change_; the painter reads it through
 * GetChange and must finish with EndChange, because moves are ignored until then. Press and
 * Release work on the spot found by the last tested move. Spots are known by their index in
 * rects_, which only grows, so an index stays valid.
 */
#include "plugins/assistant/model/HotSpotList.h"

#include <cstddef>

int HotSpotList::AddRect(int left, int top, int right, int bottom)
{
    rects_.push_back(HotRect{left, top, right, bottom});
    return 1;
}

int HotSpotList::HitTest(int x, int y) const
{
    for (size_t i = 0; i < rects_.size(); ++i) {
        const HotRect& r = rects_[i];
        // Where spots overlap or share an edge, the one added first wins.
        if (r.left <= x && x <= r.right && r.top <= y && y <= r.bottom) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int HotSpotList::IsExcluded(int index) const
{
    for (int excluded : excluded_) {
        if (excluded == index) {
            return 1;
        }
    }
    return 0;
}

HotSpotList::Invalidate HotSpotList::OnMouseMove(int x, int y, HotRect* rect)
{
    if (change_ == kCreated) {
        // The first move after creation only arms the list.
        change_ = kNothing;
        return kInvalidateNone;
    }
    // Leaving current_ and previous_ alone here keeps them in step with the change the painter has
    // yet to read.
    if (change_ != kNothing) {
        return kInvalidateNone;
    }
    previous_ = current_;
    current_ = HitTest(x, y);
    if (current_ == previous_) {
        return kInvalidateNone;
    }
    if (IsExcluded(current_)) {
        // From plain spot 2 onto excluded spot 5 this reports 2 as left; from no spot onto 5 it
        // reports nothing.
        return Raise(previous_ == -1 ? kNothing : kLeft, previous_, rect);
    }
    if (IsExcluded(previous_)) {
        // An excluded spot had no frame to erase, so coming off it counts as coming from no spot.
        return Raise(current_ == -1 ? kNothing : kEntered, current_, rect);
    }
    if (previous_ == -1) {
        return Raise(kEntered, current_, rect);
    }
    if (current_ == -1) {
        return Raise(kLeft, previous_, rect);
    }
    // Two frames change here and rect holds only one, so the whole window is invalidated and rect
    // stays unwritten.
    change_ = kMoved;
    return kInvalidateAll;
}

HotSpotList::Invalidate HotSpotList::Raise(Change change, int index, HotRect* rect)
{
    if (change == kNothing) {
        return kInvalidateNone;
    }
    change_ = change;
    *rect = rects_[index];
    return kInvalidateRect;
}

int HotSpotList::GetChange(int* kind, int* current, int* previous) const
{
    if (kind == nullptr || current == nullptr || previous == nullptr) {
        return 0;
    }
    if (change_ == kEntered || change_ == kMoved) {
        *kind = change_;
        *current = current_;
    }
    if (change_ == kLeft || change_ == kMoved) {
        *kind = change_;
        *previous = previous_;
    }
    return 1;
}

int HotSpotList::EndChange()
{
    const int left = change_ == kLeft;
    // This also ends kCreated, so a paint before the first move arms the list as well.
    change_ = kNothing;
    return left;
}

int HotSpotList::Release()
{
    const int pressed = pressed_;
    // The press is forgotten whatever the outcome, so a second release without a new press gives
    // -1.
    pressed_ = -1;
    return pressed >= 0 && pressed == current_ && !IsExcluded(pressed) ? pressed : -1;
}

void HotSpotList::Reset()
{
    pressed_ = -1;
    current_ = -1;
    previous_ = -1;
    change_ = kNothing;
}

int HotSpotList::GetRect(int index, HotRect* rect) const
{
    if (index < 0 || index >= GetCount() || rect == nullptr) {
        return 0;
    }
    *rect = rects_[index];
    return 1;
}

int HotSpotList::GetPreviousRect(HotRect* rect) const
{
    return GetRect(previous_, rect);
}

int HotSpotList::GetHighlightRect(int offset, HotRect* rect) const
{
    if (current_ == -1 || IsExcluded(current_)) {
        return 0;
    }
    // With offset 5 and spot 2 hovered this gives rectangle 7; GetRect refuses an index past the
    // end.
    return GetRect(offset + current_, rect);
}

int HotSpotList::ExcludeIndex(int index)
{
    if (index < 0 || index >= GetCount()) {
        return 0;
    }
    // An index added twice is held twice and stays excluded until both entries are removed.
    excluded_.push_back(index);
    return 1;
}

int HotSpotList::GetExcluded(int position) const
{
    if (position < 0 || position >= GetExcludedCount()) {
        return -1;
    }
    return excluded_[position];
}

int HotSpotList::RemoveExcluded(int position)
{
    if (position < 0 || position >= GetExcludedCount()) {
        return 0;
    }
    // Later positions move down by one, so a loop removing several has to run from the end.
    excluded_.erase(excluded_.begin() + position);
    return 1;
}

std::vector<HotRect> HotSpotList::FrameRings(const HotRect& rect, int width)
{
    std::vector<HotRect> rings;
    for (int ring = 0; ring < width; ++ring) {
        // Width 3 gives insets 2, 1, 0: the rectangle 10, 10, 50, 50 yields 12, 12, 48, 48 first
        // and itself last.
        const int inset = width - 1 - ring;
        rings.push_back(
            HotRect{rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset});
    }
    return rings;
}
