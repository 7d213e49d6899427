/*
 * Keeps the opened pages in one list and moves a position along it that counts from 1, so the page
 * shown is entries_[position_ - 1].
 */
#include "plugins/assistant/model/PageHistory.h"

int PageHistory::Open(const char* path, int* focus)
{
    *focus = kFocusNone;
    if (path == nullptr) {
        return 0;
    }
    *focus = kFocusBoard;
    if (position_ > 0 && entries_[position_ - 1] == path) {
        return 0;
    }
    // With A, B, C kept and A shown, opening D leaves A, D.
    entries_.resize(position_);
    entries_.emplace_back(path);
    ++position_;
    return 1;
}

int PageHistory::Back(int* focus)
{
    *focus = kFocusNone;
    if (!CanGoBack()) {
        return 0;
    }
    --position_;
    // The oldest entry is now shown and no further step back is possible, so the focus goes to the
    // forward button.
    if (!CanGoBack()) {
        *focus = kFocusForward;
    }
    return 1;
}

int PageHistory::Forward(int* focus)
{
    *focus = kFocusNone;
    if (!CanGoForward()) {
        return 0;
    }
    ++position_;
    if (!CanGoForward()) {
        *focus = kFocusBack;
    }
    return 1;
}

void PageHistory::Clear()
{
    entries_.clear();
    position_ = 0;
}

const char* PageHistory::Current() const
{
    return position_ > 0 ? entries_[position_ - 1].c_str() : nullptr;
}
