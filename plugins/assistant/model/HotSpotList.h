#pragma once

#include <vector>

// A rectangle of window pixels; hit tests take every edge as inside.
struct HotRect {
    int left;
    int top;
    int right;
    int bottom;
};

// The hot spots of one picture window, without the window: which rectangle the mouse is over,
// what changed since the window last painted, and the rectangles of the hover frame. DrawFrame
// gives it the mouse moves and does the invalidating, capturing and drawing it asks for.
//
// A change waits for the next paint: moves that come before the window has painted it are not
// tested, so a quick move over several spots is one change per paint.
class HotSpotList {
public:
    enum Change { kCreated = -2, kNothing = -1, kEntered = 0, kLeft = 1, kMoved = 2 };
    // What a mouse move asks the window to invalidate.
    enum Invalidate { kInvalidateNone, kInvalidateRect, kInvalidateAll };

    HotSpotList() = default;

    // Indexes follow the order of adding.
    int AddRect(int left, int top, int right, int bottom);
    int GetCount() const { return static_cast<int>(rects_.size()); }

    // A mouse move at (x, y) in client coordinates (also outside the window while it holds the
    // capture); *rect is set for kInvalidateRect.
    Invalidate OnMouseMove(int x, int y, HotRect* rect);

    // The pending change: kind 0 writes kind and current, 1 kind and previous, 2 all three;
    // nothing is written while none is pending. 0 for a null pointer, else 1.
    int GetChange(int* kind, int* current, int* previous) const;
    Change GetPendingChange() const { return change_; }
    // Ends the pending change at the end of a paint; 1 when it was "left", when a window that
    // holds the capture gives it back.
    int EndChange();
    // Nothing hovered, nothing pending (a window hides).
    void Reset();

    int GetCurrent() const { return current_; }
    // 1 with rectangle [previous], 0 when there is none.
    int GetPreviousRect(HotRect* rect) const;
    // 1 with rectangle [offset + current] when the current spot gets a frame: one is hovered,
    // it is not excluded, and that rectangle exists.
    int GetHighlightRect(int offset, HotRect* rect) const;
    // 1 with rectangle [index] when it exists.
    int GetRect(int index, HotRect* rect) const;

    // The click rule: a press takes the hovered spot (or none); the release acts on the spot
    // when the same one is hovered and it is not excluded. Release gives that spot, or -1, and
    // forgets the press.
    void Press() { pressed_ = current_; }
    int Release();
    int GetPressed() const { return pressed_; }

    // An excluded spot never gets a frame and raises no change of its own.
    int ExcludeIndex(int index);
    int GetExcludedCount() const { return static_cast<int>(excluded_.size()); }
    int GetExcluded(int position) const;
    int RemoveExcluded(int position);

    // The rings of a frame of the given width drawn on rect: the outer width pixels of the
    // rectangle, innermost first, each for one FrameRect. Width 0 gives none.
    static std::vector<HotRect> FrameRings(const HotRect& rect, int width);

private:
    int HitTest(int x, int y) const;
    // Makes change pending and gives rectangle [index] to invalidate; kNothing changes nothing.
    Invalidate Raise(Change change, int index, HotRect* rect);
    int IsExcluded(int index) const;

    std::vector<HotRect> rects_;
    std::vector<int> excluded_;
    int current_ = -1;
    int previous_ = -1;
    int pressed_ = -1;
    Change change_ = kCreated;
};
