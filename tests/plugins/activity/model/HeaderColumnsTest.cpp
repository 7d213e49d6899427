// The activity list's column header behind its windows: its three stored arrays and their
// checks, the layout, the mouse (click, resize, move, cancel), the column menu, and the rows'
// order by each column with the host's display order scripted.
#include "plugins/activity/model/HeaderColumns.h"

#include "foundation/ByteOrder.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/activity/model/ActivityItem.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/datalink/HostMessageSender.h"
#include "plugins/shared/usersettings/UserSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <utility>
#include <vector>

namespace {

using Ints = std::vector<int32_t>;

// Ratios are relative shares, one per column. These add up to 10500, so a strip of 1050 px gives a
// column one pixel for every 10 units (600 becomes 60 px), which is why most tests here lay out at
// 1050.
const Ints kDefaultRatio = {600, 1700, 1700, 2100, 2600, 900, 900};
// Indexed by column: 0 is unsorted, 1 ascending, 2 descending. At most one entry may be non-zero;
// here the start column sorts descending.
const Ints kDefaultSort = {0, 0, 0, 0, 0, 2, 0};
// Indexed by column, and the value is the column's position from the left. A hidden column has -1,
// and the visible ones must fill 0, 1, 2 and so on without a gap.
const Ints kDefaultOrder = {0, 1, 2, 3, 4, 5, 6};

// The settings item is never sent anywhere.
class NoHost : public DataMessageSender {
public:
    intptr_t Send(unsigned int, DataRequest*, intptr_t) override { return 0; }
};

// Four bytes per value, so a full array of seven columns takes 28 bytes; the 27 and 29 byte cases
// below are built around that size. The cast keeps the bit pattern of negative values such as the
// -1 of a hidden column.
std::vector<uint8_t> Bytes(const Ints& values)
{
    std::vector<uint8_t> bytes;
    for (int32_t value : values) ByteOrder::Append32(&bytes, static_cast<uint32_t>(value));
    return bytes;
}

// The host's display order of users: a scripted answer per pair, counted.
class OrderHost : public HostMessageSender {
public:
    // Keyed by the users in the order they are asked about. One direction is enough, because Send
    // derives the other by changing the sign.
    std::map<std::pair<int32_t, int32_t>, intptr_t> answers;
    int asked = 0;

    intptr_t Send(unsigned int message, uintptr_t wParam, intptr_t lParam) override
    {
        // Other messages are answered before the counter, so asked holds comparisons alone.
        if (message != MainWindowMessage::UM_ORG_COMPARE_ORDER) return 0;
        ++asked;
        const auto pair =
            std::make_pair(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
        // Checked with count first, because operator[] on a missing pair would insert a 0, and
        // that entry would then hide an answer scripted for the reversed pair.
        if (answers.count(pair)) return answers[pair];
        const auto reversed = std::make_pair(pair.second, pair.first);
        // With (10001, 10002) scripted as -3, asking for (10002, 10001) gives 3. A pair scripted
        // neither way counts as equal.
        return answers.count(reversed) ? -answers[reversed] : 0;
    }
};

// All three are indexed by column, not by position, so moving a column changes order alone and
// leaves ratio and sort comparable as they are.
struct Arrays {
    Ints ratio, sort, order;
};

Arrays ArraysOf(const HeaderColumns& header)
{
    Arrays arrays;
    for (int i = 0; i < HeaderColumns::kColumns; ++i) {
        arrays.ratio.push_back(header.RatioOf(i));
        arrays.sort.push_back(header.SortOf(i));
        arrays.order.push_back(header.PositionOf(i));
    }
    return arrays;
}

// Listed by position from left to right with hidden columns left out, so the result is as long as
// VisibleCount and its indexes are not column numbers.
Ints Widths(const HeaderColumns& header)
{
    Ints widths;
    for (int p = 0; p < header.VisibleCount(); ++p) widths.push_back(header.WidthAt(p));
    return widths;
}

Ints Lefts(const HeaderColumns& header)
{
    Ints lefts;
    for (int p = 0; p < header.VisibleCount(); ++p)
        lefts.push_back(header.LeftOf(header.ColumnAt(p)));
    return lefts;
}

// Stored entries, each of its own bytes; absent when empty.
TEST(HeaderColumns, TheStoredArraysAreTakenOnlyWhenTheyMakeAStrip)
{
    // All three arrays differ from the defaults, so a wrongly refused set shows up as well as a
    // wrongly accepted one.
    const std::vector<uint8_t> ratio = Bytes({800, 1500, 1500, 2000, 3000, 600, 600});
    const std::vector<uint8_t> sort = Bytes({0, 1, 0, 0, 0, 0, 0});
    // Column 2 is hidden and the other six fill positions 0 to 5. The case "visible ratios 0"
    // relies on this: its single non-zero ratio, 5000, belongs to column 2, so the visible columns
    // would have nothing to share.
    const std::vector<uint8_t> order = Bytes({1, 0, -1, 2, 3, 4, 5});
    // One byte less or more leaves the leading entries readable, so these two show that the size
    // must match exactly and not merely be large enough.
    std::vector<uint8_t> short27(order.begin(), order.end() - 1);
    std::vector<uint8_t> long29 = order;
    long29.push_back(0);
    // The accepted and refused cases sit on both sides of each limit: a ratio may be 0 to 10001, a
    // sort state 0 to 2, and a position -1 or a free place in the unbroken run from 0.
    struct Case {
        const char* what;
        std::vector<uint8_t> ratio, sort, order;
        bool taken;
    };
    // clang-format off
    const Case cases[] = {
        {"as stored", ratio, sort, order, true},
        {"no sort column", ratio, Bytes({0, 0, 0, 0, 0, 0, 0}), order, true},
        {"ratio 10001", Bytes({10001, 0, 0, 0, 0, 0, 0}), sort, order, true},
        {"no ratio entry", {}, sort, order, false},
        {"order of 27 bytes", ratio, sort, short27, false},
        {"order of 29 bytes", ratio, sort, long29, false},
        {"sort of 27 bytes", ratio, std::vector<uint8_t>(sort.begin() + 1, sort.end()), order, false},
        {"ratio of 29 bytes", [&] { auto r = ratio; r.push_back(1); return r; }(), sort, order, false},
        {"a position twice", ratio, sort, Bytes({0, 1, 1, 2, 3, 4, 5}), false},
        {"a position 7", ratio, sort, Bytes({0, 1, 2, 3, 4, 5, 7}), false},
        {"a gap", ratio, sort, Bytes({0, 2, 3, 4, 5, 6, -1}), false},
        {"a position -2", ratio, sort, Bytes({0, 1, 2, 3, 4, 5, -2}), false},
        {"every column hidden", ratio, sort, Bytes({-1, -1, -1, -1, -1, -1, -1}), false},
        {"ratio -1", Bytes({-1, 1500, 1500, 2000, 3000, 600, 600}), sort, order, false},
        {"visible ratios 0", Bytes({0, 0, 5000, 0, 0, 0, 0}), sort, order, false},
        {"ratio 2^31-1", Bytes({INT_MAX, 1500, 1500, 2000, 3000, 600, 600}), sort, order, false},
        {"ratio 10002", Bytes({10002, 0, 0, 0, 0, 0, 0}), sort, order, false},
        {"sort state 3", ratio, Bytes({0, 3, 0, 0, 0, 0, 0}), order, false},
        {"sort state -1", ratio, Bytes({0, -1, 0, 0, 0, 0, 0}), order, false},
        {"two sort columns", ratio, Bytes({0, 1, 0, 0, 0, 2, 0}), order, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Host, link and settings are built anew for each case, so an entry stored by one case
        // cannot stand in for one that the next leaves out.
        NoHost host;
        DataServiceLink link(host);
        UserSettings settings(link, 3, "Mirrel", 10002, 0x10000, UserSettings::Saving::kOnRequest);
        const std::pair<const char*, const std::vector<uint8_t>*> entries[] = {
            {"HD_RATIO", &c.ratio}, {"HD_SORT", &c.sort}, {"HD_ORDER", &c.order}};
        for (const auto& entry : entries) {
            if (!entry.second->empty())
                settings.Set(entry.first, static_cast<int32_t>(entry.second->size()),
                             entry.second->data());
        }
        HeaderColumns header(nullptr, nullptr);
        // SortBy acts on the column whose menu was opened last, so OpenMenu has to come first. The
        // sort becomes {0, 0, 0, 0, 0, 1, 0}; a refused Load must therefore put the defaults back
        // and not just leave the header as it was.
        header.OpenMenu(HeaderColumns::kStart);
        header.SortBy(HeaderColumns::kAscending);  // something that differs from both
        header.Load(settings);
        const Arrays arrays = ArraysOf(header);
        // The arrays are taken together or not at all: in "no ratio entry" the sort and order are
        // good, yet all three are expected to be the defaults.
        if (c.taken) {
            EXPECT_EQ(Bytes(arrays.ratio), c.ratio) << c.what;
            EXPECT_EQ(Bytes(arrays.sort), c.sort) << c.what;
            EXPECT_EQ(Bytes(arrays.order), c.order) << c.what;
        } else {
            EXPECT_EQ(kDefaultRatio, arrays.ratio) << c.what;
            EXPECT_EQ(kDefaultSort, arrays.sort) << c.what;
            EXPECT_EQ(kDefaultOrder, arrays.order) << c.what;
        }
        // What is saved reads back as the same strip.
        HeaderColumns saved(nullptr, nullptr);
        header.Save(&settings);
        saved.Load(settings);
        EXPECT_EQ(arrays.order, ArraysOf(saved).order) << c.what;
        EXPECT_EQ(arrays.ratio, ArraysOf(saved).ratio) << c.what;
    }
}

// Boundaries come from the running sum of the ratios, rounded down, and a width is the difference
// of two boundaries, so rounding loses no pixel. At 1000 px the first boundaries are 600 * 1000 /
// 10500 = 57, 2300 * 1000 / 10500 = 219 and 4000 * 1000 / 10500 = 380, giving widths 57, 162 and
// 161.
TEST(HeaderColumns, TheLayoutSharesTheWidthByRatioAndKeepsEveryColumn10PxWide)
{
    struct Case {
        const char* what;
        Ints ratio, order;
        int width;
        Ints widths;
        // Widening a column to 10 px rewrites the ratios from the new widths, in parts of 10000.
        // At 100 px a 14 px column gets 1400, while a 10 px one gets one more than its share, 10 *
        // 10000 / 100 + 1 = 1001. With seven columns of 10 px that is 10 * 10000 / 70 = 1428, plus
        // 1.
        Ints ratiosAfter;  // empty: unchanged
    };
    // clang-format off
    const Case cases[] = {
        {"defaults", kDefaultRatio, kDefaultOrder, 1050, {60, 170, 170, 210, 260, 90, 90}, {}},
        {"defaults, 1000 px", kDefaultRatio, kDefaultOrder, 1000, {57, 162, 161, 200, 248, 86, 86},
         {}},
        {"narrow ones widened", kDefaultRatio, kDefaultOrder, 100, {10, 14, 15, 18, 23, 10, 10},
         {1001, 1400, 1500, 1800, 2300, 1001, 1001}},
        {"narrower than 70 px", kDefaultRatio, kDefaultOrder, 60, {10, 10, 10, 10, 10, 10, 10},
         {1429, 1429, 1429, 1429, 1429, 1429, 1429}},
        {"nothing wide", kDefaultRatio, kDefaultOrder, 0, {10, 10, 10, 10, 10, 10, 10},
         {1429, 1429, 1429, 1429, 1429, 1429, 1429}},
        // Width times the running sum passes 2^31.
        {"largest ratios, widest strip", Ints(7, 10001), kDefaultOrder, 32767,
         {4681, 4681, 4681, 4681, 4681, 4681, 4681}, {}},
        {"two hidden", kDefaultRatio, {0, -1, 1, 2, -1, 3, 4}, 620, {60, 170, 210, 90, 90}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        HeaderColumns header(nullptr, nullptr);
        ASSERT_EQ(1, header.Take(c.ratio.data(), kDefaultSort.data(), c.order.data())) << c.what;
        EXPECT_EQ(1, header.Layout(c.width)) << c.what;
        EXPECT_EQ(c.widths, Widths(header)) << c.what;
        // Walks the strip from the left: a column must begin exactly where the one before it
        // ended, with neither gap nor overlap.
        int edge = 0;
        for (int p = 0; p < header.VisibleCount(); ++p) {
            EXPECT_EQ(edge, header.LeftOf(header.ColumnAt(p))) << c.what << " " << p;
            EXPECT_EQ(edge, header.OffsetOf(p)) << c.what;
            edge += header.WidthAt(p);
        }
        // Seven columns of at least 10 px need 70 px. In a narrower strip they run past its right
        // edge, so their sum can't equal the width.
        if (c.width >= 70) {
            EXPECT_EQ(c.width, edge) << c.what;
        }
        Ints ratios;
        for (int p = 0; p < header.VisibleCount(); ++p)
            ratios.push_back(header.RatioOf(header.ColumnAt(p)));
        if (!c.ratiosAfter.empty()) {
            EXPECT_EQ(c.ratiosAfter, ratios) << c.what;
        }
    }
    // Queries out of range answer 0 or -1.
    HeaderColumns header(nullptr, nullptr);
    header.Layout(1050);
    // The 0 for a position out of range is also a valid column number, so a caller must check the
    // position against VisibleCount itself.
    EXPECT_EQ(0, header.ColumnAt(7));
    EXPECT_EQ(0, header.WidthAt(-1));
    EXPECT_EQ(-1, header.PositionOf(7));
    // A position past the last column gives the right edge of the strip.
    EXPECT_EQ(1050, header.OffsetOf(9));
}

// A press on a boundary resizes its two columns, never below 10 px each; the button-up shares
// their two ratios out by width and keeps their sum.
TEST(HeaderColumns, AResizeKeepsBothColumnsAndTheirSum)
{
    HeaderColumns header(nullptr, nullptr);
    header.Layout(1050);
    // The first boundary is at 60, and a point up to 3 px from it still counts as on it: 63 does,
    // 64 is a plain press on the requester.
    EXPECT_EQ(HeaderColumns::kBoundaryPointer, header.Hover(63));
    EXPECT_EQ(HeaderColumns::kPressPointer, header.Hover(64));
    // 58 lies inside the check column but within reach of its right boundary, so the press takes
    // hold of that boundary instead of starting a click.
    EXPECT_EQ(HeaderColumns::kResizePointer, header.Press(HeaderColumns::kCheck, 58));
    EXPECT_EQ(HeaderColumns::kResize, header.GetMode());
    // The pair shares 60 + 170 = 230 px, so the left column can range from 10 to 220. The boundary
    // goes to the pointer itself: x = 100 gives 100 and 130, although the press was 2 px beside
    // the boundary.
    const struct {
        int x, left, right;
    } drags[] = {{5, 10, 220}, {-300, 10, 220}, {300, 220, 10}, {100, 100, 130}};
    for (const auto& drag : drags) {
        header.Drag(drag.x);
        EXPECT_EQ(drag.left, header.WidthOf(HeaderColumns::kCheck)) << drag.x;
        EXPECT_EQ(drag.right, header.WidthOf(HeaderColumns::kRequester)) << drag.x;
        EXPECT_EQ(drag.left, header.LeftOf(HeaderColumns::kRequester)) << drag.x;
        // The far edge of the pair stays at 230, which keeps the columns to its right in place.
        EXPECT_EQ(230, header.OffsetOf(2)) << drag.x;
    }
    EXPECT_EQ(HeaderColumns::kColumnsChanged, header.Release());
    // The sum of both ratios, 600 + 1700 = 2300, is divided by width: 2300 * 100 / 230 = 1000 for
    // the left column, and 1300 for the right.
    EXPECT_EQ(1000, header.RatioOf(HeaderColumns::kCheck));
    EXPECT_EQ(1300, header.RatioOf(HeaderColumns::kRequester));
    EXPECT_EQ((Ints{100, 130, 170, 210, 260, 90, 90}), Widths(header));
    EXPECT_EQ(HeaderColumns::kIdle, header.GetMode());
    EXPECT_EQ(kDefaultSort, ArraysOf(header).sort);

    // Cancelled while dragging, the widths come back from the ratios.
    header.Press(HeaderColumns::kCheck, 100);
    header.Drag(40);
    // A drag changes widths while the ratios wait for the button-up, so cancelling needs no saved
    // copy: laying out again from 1000 and 1300 restores 100 and 130.
    header.Cancel();
    EXPECT_EQ((Ints{100, 130, 170, 210, 260, 90, 90}), Widths(header));
    EXPECT_EQ(HeaderColumns::kNoNotice, header.Release());
}

// Clicks cycle the sort: none, ascending, descending, ascending; only one column keeps one. A
// press moved 3 px is still a click; 4 px makes it a move without sorting.
TEST(HeaderColumns, AClickSortsAndAPressMovedReorders)
{
    HeaderColumns header(nullptr, nullptr);
    header.Layout(1050);
    // The clicks run on one header and build on each other. The first also clears the default sort
    // of the start column.
    const struct {
        int column;
        Ints sort;
    } clicks[] = {
        {HeaderColumns::kTitle, {0, 0, 0, 1, 0, 0, 0}},
        {HeaderColumns::kTitle, {0, 0, 0, 2, 0, 0, 0}},
        {HeaderColumns::kTitle, {0, 0, 0, 1, 0, 0, 0}},
        {HeaderColumns::kEnd, {0, 0, 0, 0, 0, 0, 1}},
    };
    for (const auto& click : clicks) {
        // 20 px inside the column keeps the press clear of the boundary, where it would begin a
        // resize.
        const int x = header.LeftOf(click.column) + 20;
        EXPECT_EQ(HeaderColumns::kPressPointer, header.Press(click.column, x));
        EXPECT_EQ(click.column, header.PressedColumn());
        EXPECT_EQ(HeaderColumns::kPressPointer, header.Drag(x + 3));
        EXPECT_EQ(HeaderColumns::kSortChanged, header.Release());
        EXPECT_EQ(-1, header.PressedColumn());
        EXPECT_EQ(click.sort, ArraysOf(header).sort);
    }
    const Ints sorted = ArraysOf(header).sort;

    // The title (400..610) dragged right past the middle of the details (610..870).
    EXPECT_EQ(HeaderColumns::kPressPointer, header.Press(HeaderColumns::kTitle, 500));
    // The title was gripped 100 px from its left edge (500 - 400) and keeps that distance, so the
    // pointer at 504 puts its left edge at 404. It is no longer a pressed column, and the
    // button-up won't sort.
    EXPECT_EQ(HeaderColumns::kMovePointer, header.Drag(504));
    EXPECT_EQ(-1, header.PressedColumn());
    EXPECT_EQ(404, header.LeftOf(HeaderColumns::kTitle));
    EXPECT_EQ(3, header.PositionOf(HeaderColumns::kTitle));
    // The leading edge decides, not the pointer: at 700 the pointer is short of the middle of the
    // details, 740, but the title's right edge is at 600 + 210 = 810. The details move to 400 at
    // once, while the title stays under the pointer.
    header.Drag(700);
    EXPECT_EQ(600, header.LeftOf(HeaderColumns::kTitle));
    EXPECT_EQ(400, header.LeftOf(HeaderColumns::kDetails));
    EXPECT_EQ((Ints{0, 1, 2, 4, 3, 5, 6}), ArraysOf(header).order);
    // Cancelled: the order of the button-down comes back.
    header.Cancel();
    EXPECT_EQ(kDefaultOrder, ArraysOf(header).order);
    EXPECT_EQ(400, header.LeftOf(HeaderColumns::kTitle));

    // Dragged left past the requester's middle and kept inside the strip.
    header.Press(HeaderColumns::kTitle, 500);
    // The title's left edge is now 200 - 100 = 100, which is past the requester's middle (145) but
    // not the check column's (30), so the title takes position 1. The two columns it passed shift
    // right by its width, 210.
    header.Drag(200);
    EXPECT_EQ((Ints{0, 2, 3, 1, 4, 5, 6}), ArraysOf(header).order);
    EXPECT_EQ(100, header.LeftOf(HeaderColumns::kTitle));
    EXPECT_EQ(270, header.LeftOf(HeaderColumns::kRequester));
    EXPECT_EQ(440, header.LeftOf(HeaderColumns::kWorker));
    header.Drag(-1000);
    // The pointer would put the title at -1100; it is held at the strip's left edge, which also
    // carries it past the check column.
    EXPECT_EQ(0, header.LeftOf(HeaderColumns::kTitle));
    EXPECT_EQ((Ints{1, 2, 3, 0, 4, 5, 6}), ArraysOf(header).order);
    EXPECT_EQ(HeaderColumns::kColumnsChanged, header.Release());
    EXPECT_EQ(sorted, ArraysOf(header).sort);
    EXPECT_EQ((Ints{210, 60, 170, 170, 260, 90, 90}), Widths(header));
    EXPECT_EQ((Ints{0, 210, 270, 440, 610, 870, 960}), Lefts(header));
    // The right edge holds too.
    header.Press(HeaderColumns::kEnd, 1000);
    header.Drag(3000);
    // The strip's end minus the column's width, 1050 - 90 = 960, is as far right as it can go.
    EXPECT_EQ(960, header.LeftOf(HeaderColumns::kEnd));
    header.Cancel();
}

// Hiding the sorted column hands ascending order to its right neighbour, or to the first when
// it was the rightmost; hidden columns come back right of the menu's column.
TEST(HeaderColumns, TheMenuHidesAndShowsColumnsAndSorts)
{
    HeaderColumns header(nullptr, nullptr);
    header.Layout(1050);
    header.OpenMenu(HeaderColumns::kStart);
    // Hide works on the column of the last OpenMenu. It reports a sort change here because the
    // hidden column held the sort and its neighbour took it over.
    EXPECT_EQ(HeaderColumns::kSortChanged, header.Hide());
    EXPECT_EQ((Ints{0, 0, 0, 0, 0, 0, 1}), ArraysOf(header).sort);
    header.OpenMenu(HeaderColumns::kEnd);
    EXPECT_EQ(HeaderColumns::kSortChanged, header.Hide());
    EXPECT_EQ((Ints{1, 0, 0, 0, 0, 0, 0}), ArraysOf(header).sort);
    EXPECT_EQ((Ints{0, 1, 2, 3, 4, -1, -1}), ArraysOf(header).order);
    EXPECT_EQ(1050, header.OffsetOf(5));
    // The visible ratios were taken from the widths when the columns went.
    EXPECT_EQ(1050, header.OffsetOf(header.VisibleCount()));
    header.OpenMenu(HeaderColumns::kRequester);
    header.Hide();
    ASSERT_EQ(3, header.HiddenCount());
    // Hidden columns are listed in the order they were hidden, not by column number: the
    // requester, hidden last, comes last.
    EXPECT_EQ((Ints{HeaderColumns::kStart, HeaderColumns::kEnd, HeaderColumns::kRequester}),
              (Ints{header.HiddenAt(0), header.HiddenAt(1), header.HiddenAt(2)}));
    // Showing one puts it right of the menu's column, with the ratio it had.
    header.OpenMenu(HeaderColumns::kCheck);
    // The argument is an index into the hidden list, not a column: 1 is the end column. It goes to
    // position 1, beside the check column at 0, and the columns from there on move up by one.
    EXPECT_EQ(HeaderColumns::kColumnsChanged, header.Insert(1));
    EXPECT_EQ((Ints{0, -1, 2, 3, 4, -1, 1}), ArraysOf(header).order);
    // 90 * 10000 / 960 = 937.5, rounded down.
    EXPECT_EQ(937, header.RatioOf(HeaderColumns::kEnd));  // its share of 960 px when hidden
    EXPECT_EQ(HeaderColumns::kNoNotice, header.Insert(5));
    // The menu's sort entries, chosen again, still tell the list.
    header.OpenMenu(HeaderColumns::kTitle);
    EXPECT_EQ(HeaderColumns::kSortChanged, header.SortBy(HeaderColumns::kDescending));
    EXPECT_EQ(HeaderColumns::kSortChanged, header.SortBy(HeaderColumns::kDescending));
    EXPECT_EQ((Ints{0, 0, 0, 2, 0, 0, 0}), ArraysOf(header).sort);
    // The last column cannot go.
    for (int column : {HeaderColumns::kCheck, HeaderColumns::kEnd, HeaderColumns::kWorker,
                       HeaderColumns::kDetails}) {
        // Five columns are visible here, and hiding these four leaves the title. It holds the
        // sort, so none of these steps hands the sort on.
        header.OpenMenu(column);
        EXPECT_TRUE(header.CanHide());
        header.Hide();
    }
    header.OpenMenu(HeaderColumns::kTitle);
    EXPECT_FALSE(header.CanHide());
    // Hide refuses the last visible column itself and does not depend on the caller having asked
    // CanHide.
    EXPECT_EQ(HeaderColumns::kNoNotice, header.Hide());
    EXPECT_EQ(1, header.VisibleCount());
    EXPECT_EQ((Ints{1050}), Widths(header));
}

// Requester and worker get the same user, and details the same text as the title, so one set of
// rows serves both columns of each pair.
ActivityItem Item(int32_t requester, bool freeText, int16_t completed, const char* title,
                  int32_t start, int32_t end, int key)
{
    ActivityItem::Values values;
    values.requester.user = requester;
    values.requesterFreeText = freeText ? 1 : 0;
    values.worker.user = requester;
    values.workerFreeText = freeText ? 1 : 0;
    values.completed = completed;
    values.title = title;
    values.details = title;
    values.start = start;
    values.end = end;
    values.lastUpdate = 1;
    ActivityItem item;
    const ActivityKey id = ActivityKey::FromWords(key, 0, 0);
    item.Set(&id, values, 0);
    return item;
}

// Each column's order with the sort ascending (descending turns every answer round); with no
// sort column the end date decides, descending.
TEST(HeaderColumns, RowsCompareByTheSortColumn)
{
    OrderHost host;
    host.answers[{10001, 10002}] = -3;  // 10001 comes first
    host.answers[{10001, 10003}] = 0;   // equal display orders in two sections
    // An end of -1 means no end date, and ascending order puts it after any date: a comes after b,
    // which ends at 300, and c, which ends at 50, comes before a.
    const ActivityItem a = Item(10001, false, 0, "あいう", 100, -1, 1);
    const ActivityItem b = Item(10002, false, 1, "かき", 200, 300, 2);
    // Free text as requester comes after a real user, and an empty title after a filled one. Item
    // d has the same user number as c, but as a real user.
    const ActivityItem c = Item(10003, true, 0, "", 100, 50, 3);
    const ActivityItem d = Item(10003, false, 0, "", 100, -1, 4);
    struct Case {
        int column;
        const ActivityItem* first;
        const ActivityItem* second;
        // The expected sign for ascending order. Compare reduces its answer to -1, 0 or 1: the
        // host's -3 for a and b is expected as -1.
        int ascending;
    };
    const Case cases[] = {
        {HeaderColumns::kCheck, &a, &b, 1},     {HeaderColumns::kCheck, &b, &a, -1},
        {HeaderColumns::kCheck, &a, &c, 0},     {HeaderColumns::kRequester, &a, &b, -1},
        {HeaderColumns::kRequester, &b, &a, 1}, {HeaderColumns::kRequester, &a, &d, 0},
        {HeaderColumns::kRequester, &c, &a, 1}, {HeaderColumns::kWorker, &a, &c, -1},
        {HeaderColumns::kTitle, &a, &b, -1},    {HeaderColumns::kTitle, &c, &a, 1},
        {HeaderColumns::kTitle, &c, &d, 0},     {HeaderColumns::kDetails, &b, &a, 1},
        {HeaderColumns::kStart, &a, &b, -1},    {HeaderColumns::kStart, &a, &c, 0},
        {HeaderColumns::kEnd, &a, &b, 1},       {HeaderColumns::kEnd, &b, &c, 1},
        {HeaderColumns::kEnd, &a, &d, 0},       {HeaderColumns::kEnd, &c, &a, -1},
    };
    // Inside this loop c is the case and hides the item c declared above.
    for (const Case& c : cases) {
        for (int state : {HeaderColumns::kAscending, HeaderColumns::kDescending}) {
            HeaderColumns header(&host, nullptr);
            Ints sort(7, 0);
            sort[static_cast<size_t>(c.column)] = state;
            header.Take(kDefaultRatio.data(), sort.data(), kDefaultOrder.data());
            // Descending turns the special rules round too, so rows without an end date then come
            // first.
            const int expected = state == HeaderColumns::kAscending ? c.ascending : -c.ascending;
            EXPECT_EQ(expected, header.Compare(*c.first, *c.second))
                << c.column << " " << c.first->Data().requester.user << " state " << state;
        }
    }
    HeaderColumns unsorted(&host, nullptr);
    const Ints none(7, 0);
    unsorted.Take(kDefaultRatio.data(), none.data(), kDefaultOrder.data());
    int sign = 0;
    // With no sort column set, SortColumn still names one and gives its direction in sign. Row a
    // has no end date, so it comes before b in this descending order.
    EXPECT_EQ(HeaderColumns::kEnd, unsorted.SortColumn(&sign));
    EXPECT_EQ(-1, sign);
    EXPECT_EQ(-1, unsorted.Compare(a, b));

    // Within one sort the host is asked once per pair of users, either way round.
    HeaderColumns header(&host, nullptr);
    const Ints byRequester = {0, 1, 0, 0, 0, 0, 0};
    header.Take(kDefaultRatio.data(), byRequester.data(), kDefaultOrder.data());
    // The comparisons above have already asked the host, so the count starts again from zero.
    host.asked = 0;
    header.SortBegins();
    // Nine comparisons involve two pairs of users, a with b and a with d. Asking for b and a
    // reuses the first answer with its sign changed, so the host is asked twice.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(-1, header.Compare(a, b));
        EXPECT_EQ(1, header.Compare(b, a));
        EXPECT_EQ(0, header.Compare(a, d));
    }
    EXPECT_EQ(2, host.asked);
    // The answers are kept between SortBegins and SortEnds. Afterwards the same pair goes to the
    // host again, which makes the third question.
    header.SortEnds();
    header.Compare(a, b);
    EXPECT_EQ(3, host.asked);
}

}  // namespace
