#pragma once

#include <string>
#include <vector>

// The help frame's history without the window: the full paths of the pages opened, oldest
// first, and the entry shown. Opening a page cuts off the entries after the one shown; back
// and forward only move along. "戻る" (back) is enabled exactly when an entry precedes the one
// shown, "進む" (forward) exactly when one follows it.
class PageHistory {
public:
    // The button each step leaves the focus on.
    enum Focus { kFocusNone = 0, kFocusForward = 100, kFocusBack = 101, kFocusBoard = 102 };

    // 1 when the page must be loaded (it is now shown), 0 when it is shown already or the path
    // is null. *focus is the button to focus.
    int Open(const char* path, int* focus);
    // 1 when the entry before (or after) the one shown is now shown and must be loaded.
    int Back(int* focus);
    int Forward(int* focus);
    // The frame was closed: nothing shown, nothing kept.
    void Clear();

    // The path shown, or null.
    const char* Current() const;
    int GetPosition() const { return position_; }
    int GetSize() const { return static_cast<int>(entries_.size()); }
    int CanGoBack() const { return position_ > 1; }
    int CanGoForward() const { return position_ < GetSize(); }

private:
    std::vector<std::string> entries_;
    int position_ = 0;  // the entry shown, from 1; 0 when the history is empty
};
