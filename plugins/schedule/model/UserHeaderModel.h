#pragma once

#include "foundation/LinkedList.h"

#include <vector>

// The rules of the user header above the schedule's columns: which block a point is on and
// whether it lies on a boundary between two, the drag of one block that reorders the columns
// and the drag of a boundary that resizes all of them. The blocks are the window's; here each
// is an opaque pointer in a list of exactly 50 entries, block k showing shown user first + k.
// While a block is dragged its entry is empty and the others shift around it. Shown-user
// indices (source, target, first) count from the start of the shown-user list.
class UserHeaderModel {
public:
    static constexpr int kBlockCount = 50;

    enum Hover { kKeepCursor, kBoundaryCursor, kMoveCursor };
    enum Press { kNothing, kDrag, kResize };

    // A block that stepped aside during a drag: its window moves by dx pixels.
    struct Shift {
        void* block;
        int dx;
    };
    // One mouse move of a drag: moved 0 when the dragged block stays where it is; else its
    // new left in the header and the blocks that stepped aside.
    struct DragStep {
        int moved = 0;
        int left = 0;
        std::vector<Shift> shifts;
    };
    // Where a dropped column goes among the shown users.
    struct Drop {
        int source;
        int target;
    };

    // The header's own copy of the shown-column count (at most 50).
    explicit UserHeaderModel(double shownCount);

    UserHeaderModel(const UserHeaderModel&) = delete;
    UserHeaderModel& operator=(const UserHeaderModel&) = delete;

    // Appends a block to the list; 0 when it already holds 50.
    int AddBlock(void* block);
    // The block in list entry index, or null (empty or out of range).
    void* BlockAt(int index) const;
    int GetBlockCount() const { return blocks_.GetCount(); }

    // The header's client width: the column width becomes width / shown count, truncated.
    void SetClientWidth(int clientWidth);
    int GetClientWidth() const { return clientWidth_; }
    int GetWidth() const { return width_; }
    double GetShownCount() const { return shownCount_; }
    // The shown-user list's count again, as after a resize that did not end with a drop.
    void ResetShownCount(int count);

    // The cursor over header point x.
    Hover HoverAt(int x) const;
    // A press at header point x (screenX on the screen) on block; first and userCount are the
    // shown-user list's first shown column and number of users. A press on a block beyond the
    // last user, or on one not in the list, starts nothing.
    Press PressAt(const void* block, int x, int screenX, int first, int userCount);

    // A move of the dragged block whose left in the header is left now.
    DragStep MoveDrag(int screenX, int left, int first);
    // The dragged block back into the list at the target (clamped to the last user).
    Drop DropDrag(int first, int userCount);
    // A drag that ended without a drop: the dragged block back at its source entry.
    void CancelDrag(int first);

    // A move of the resize: 1 when the guide must be drawn again at GetGuide().
    int MoveResize(int screenX);
    // The resize ends: the new shown count (the fraction of .5 or more rounds up) and width;
    // *first is pulled back so that the shown columns end at the last user.
    int DropResize(int screenX, int userCount, int* first);
    // The resize ends without a drop.
    void EndResize();

    int IsDragging() const { return dragged_ != nullptr ? 1 : 0; }
    int IsResizing() const { return resizing_; }
    void* GetDragged() const { return dragged_; }
    int GetSource() const { return source_; }
    int GetTarget() const { return target_; }
    int GetGuide() const { return guide_; }

    // The main window's selected column after a column moved from source to target.
    static int FollowSelection(int selected, int source, int target);

private:
    int IndexOf(const void* block) const;
    // The width a resize drag at screenX stands for, and the shown count it gives.
    int ResizedWidth(int screenX) const;
    double CountFor(int width) const;
    int ClampWidth(int width) const;

    LinkedList blocks_;        // the 50 blocks' entries, in column order
    double shownCount_;        // the columns shown at once; a resize makes it fractional
    int clientWidth_ = 0;      // the header's width
    int width_ = 1;            // a block's width in pixels
    void* dragged_ = nullptr;  // the block being dragged; null when none
    // The dragged block's shown-user index at the press, and where it would drop now.
    int source_ = -1;
    int target_ = -1;
    int lastX_ = -1;  // the cursor's last screen x during a drag or resize, -1 when idle
    int resizing_ = 0;
    int guide_ = 0;  // the column width the resize guide shows, 0 when none
};
