#pragma once

#include "plugins/activity/model/ActivityCollection.h"
#include "plugins/activity/model/ActivityCommand.h"
#include "plugins/activity/model/ActivitySettings.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class HostMessageSender;

// The seven columns of the activity list behind its header strip: per column id a width share
// (ratio), a sort state and a display position (-1 hidden), the pixel place of each column's
// button, and the rules of the strip's mouse and menu: a click sorts, a press moved more than
// 3 px reorders, a drag on a boundary resizes two neighbours, the menu sorts, hides and shows.
// It orders the list's rows by the sort column (ties are the collection's) and keeps its three
// arrays in the settings item as "HD_RATIO", "HD_SORT" and "HD_ORDER", each seven
// little-endian int32 by column id.
class HeaderColumns : public ActivityRowOrder, public HeaderSettings {
public:
    static constexpr int kColumns = 7;
    static constexpr int kEntrySize = 4 * kColumns;
    static constexpr int kMinWidth = 10;
    static constexpr int kRatioScale = 10000;
    // The largest ratio the strip stores itself: a single column of 10 px or less.
    static constexpr int32_t kLargestRatio = kRatioScale + 1;
    // How near a boundary the pointer counts as on it.
    static constexpr int kGrip = 3;

    enum Column { kCheck, kRequester, kWorker, kTitle, kDetails, kStart, kEnd };
    enum Sort { kUnsorted = 0, kAscending = 1, kDescending = 2 };
    enum Mode { kIdle = -1, kResize = 1, kPress = 2, kMove = 3 };
    // What the strip tells the list: the rows' order or the columns changed.
    enum Notice {
        kNoNotice = ActivityCommand::kNone,
        kSortChanged = ActivityCommand::kSortChanged,
        kColumnsChanged = ActivityCommand::kColumnsChanged,
    };
    // The pointer shape a mouse step asks for.
    enum Pointer { kKeepPointer, kResizePointer, kBoundaryPointer, kPressPointer, kMovePointer };

    // Two texts' order as lstrcmpA gives it (negative, 0, positive).
    typedef int (*TextOrder)(const char* first, const char* second);

    // owner answers UM_ORG_COMPARE_ORDER (the host's main window); null answers 0. A null
    // textOrder compares bytes.
    HeaderColumns(HostMessageSender* owner, TextOrder textOrder);

    // The three entries when each holds exactly 28 bytes and together they pass Accept;
    // otherwise all three defaults.
    void Load(const UserSettings& settings) override;
    void Save(UserSettings* settings) const override;
    // Whether the arrays make a strip: positions 0..n-1 once each (n at least 1) or -1,
    // sort states 0-2 with at most one set, ratios 0..kLargestRatio whose visible ones sum
    // above 0.
    static bool Accept(const int32_t ratio[kColumns], const int32_t sort[kColumns],
                       const int32_t order[kColumns]);
    // Takes the arrays when Accept does (1), else the defaults (0).
    int Take(const int32_t ratio[kColumns], const int32_t sort[kColumns],
             const int32_t order[kColumns]);
    // 600:1700:1700:2100:2600:900:900, sorted by the start date descending, in id order.
    void SetDefaults();

    // Places the visible buttons across width in proportion to their ratios (width x running
    // sum / sum, in 64 bits), then widens every button below 10 px at the cost of the wider
    // ones and, when that was needed, takes the ratios from the widths. 0 when the ratios
    // sum to 0 (nothing placed).
    int Layout(int width);
    // Each visible column's ratio as its share of the summed widths on a scale of 10000, one
    // more for a column of 10 px or less.
    void RatiosFromWidths();

    int VisibleCount() const { return static_cast<int>(visible_.size()); }
    // The column at a position, 0 when there is none.
    int ColumnAt(int position) const;
    // The width of the button at a position, 0 when there is none.
    int WidthAt(int position) const;
    // -1 when hidden or not a column.
    int PositionOf(int column) const;
    // The sum of the widths of the first n visible buttons.
    int OffsetOf(int n) const;
    int LeftOf(int column) const { return left_[Index(column)]; }
    int WidthOf(int column) const { return width_[Index(column)]; }
    int SortOf(int column) const { return sort_[Index(column)]; }
    int32_t RatioOf(int column) const { return ratio_[Index(column)]; }
    int HiddenCount() const { return static_cast<int>(hidden_.size()); }
    int HiddenAt(int index) const { return hidden_[static_cast<size_t>(index)]; }
    // The sort column (the lowest id with a state; the end date when none) and its sign.
    int SortColumn(int* sign) const;

    // The left button went down on a column's button at x (the strip's coordinates): on a
    // boundary a resize starts, elsewhere a press.
    Pointer Press(int column, int x);
    // The pointer over the strip without a drag.
    Pointer Hover(int x) const;
    // The pointer moved to x while the strip holds the mouse.
    Pointer Drag(int x);
    // The left button went up: the press sorts, the resize shares the two ratios out anew,
    // the move keeps its order.
    Notice Release();
    // The drag ends without a button-up: the widths, the press or the order of the button-down
    // come back.
    void Cancel();
    int GetMode() const { return mode_; }
    // The column whose button is drawn pressed, -1 none.
    int PressedColumn() const { return pressed_ ? pressedColumn_ : -1; }
    // The column that was dragged last (the one to bring to the top).
    int DraggedColumn() const { return pressedColumn_; }

    // The column menu opens for a column.
    void OpenMenu(int column);
    int MenuColumn() const { return menuColumn_; }
    bool CanHide() const { return VisibleCount() > 1; }
    // Sorts by the menu's column (kAscending or kDescending).
    Notice SortBy(int state);
    // Shows hidden column number index right of the menu's column.
    Notice Insert(int index);
    // Hides the menu's column; its sort, if any, goes to its right neighbour or the first.
    Notice Hide();

    // The rows' order by the sort column: -1, 0 or 1.
    int Compare(const ActivityItem& first, const ActivityItem& second) override;
    // While a sort runs, the host's answer for a pair of users is asked once.
    void SortBegins() override;
    void SortEnds() override;

private:
    static size_t Index(int column) { return static_cast<size_t>(column); }
    void RebuildLists();
    void Renumber(size_t from);
    void FitMinimumWidths();
    void PlaceSideBySide();
    void MoveStep(int x);
    int OrderOfUsers(int32_t first, int32_t second);
    int Base(int column, const ActivityItem& first, const ActivityItem& second);

    HostMessageSender* owner_;  // the host: the users' display order for the sort
    TextOrder textOrder_;       // the texts' order for the sort
    // By column id: its place, its share of the width, its sort (Sort), and its left edge
    // and width in pixels.
    int32_t order_[kColumns];
    int32_t ratio_[kColumns];
    int32_t sort_[kColumns];
    int left_[kColumns] = {};
    int width_[kColumns] = {};
    std::vector<int> visible_;  // column ids in display order
    std::vector<int> hidden_;   // column ids in the order they were hidden
    int clientWidth_ = 0;       // the header's width
    // The mouse: what a press began (Mode), the last x, where and on which column the press
    // was, whether the pressed column shows pushed, the boundary being dragged.
    int mode_ = kIdle;
    int lastX_ = 0;
    int pressedX_ = 0;
    int pressedPosition_ = -1;
    int pressedColumn_ = -1;
    bool pressed_ = false;
    int boundary_ = 0;
    int menuColumn_ = 0;        // the column the popup menu was opened on
    bool remembering_ = false;  // a whole sort runs: answers_ keeps the comparisons
    std::unordered_map<uint64_t, int> answers_;  // by the pair's lower and higher id
};
