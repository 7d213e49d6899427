/*
 * Checks the integer arithmetic behind the main window's layout: reading stored settings, placing
 * panes, clamping drags, scrolling the two button bars and choosing the effect of a pane action.
 * No window is created; the tests set plain fields on the models and compare numbers. A typical
 * geometry test starts from Desktop, changes a field and calls Compute again, because the
 * rectangles, the pane count and the corrected settings come from that call. Many expected pixels
 * follow from the 800 by 600 client and its splitter at 702, so a change to the defaults or to a
 * divider's width moves many of them at once.
 */
#include "host/shell/LauncherBarModel.h"
#include "host/shell/LayoutGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 800 x 600 client area, 100-pixel minimum pane width, four plug-ins, all libraries loaded.
LayoutGeometry Desktop(int pluginCount = 4)
{
    LayoutGeometry geometry;
    geometry.client = {0, 0, 800, 600};
    geometry.minPaneWidth = 100;
    // The plug-in count has to be set before Adopt, which checks the stored split mode against it.
    geometry.pluginCount = pluginCount;
    geometry.loadedBits = 7;
    // Defaults puts the splitter 98 pixels from the right edge: 800 - 98 = 702 here, and 542 for a
    // 640-pixel client.
    geometry.Adopt(LayoutArrangement::Defaults(800));
    // Six tool buttons of 36 pixels plus 5 make 221, which fits the 600-pixel height, so the tool
    // column needs no scroll buttons.
    geometry.Compute(6, true, false);
    return geometry;
}

// Builds a stored record of any length, four bytes for a field, so that the tests can also produce
// records that are too short or too long.
std::vector<unsigned char> Record(const std::vector<int>& fields)
{
    std::vector<unsigned char> bytes(fields.size() * 4);
    for (size_t i = 0; i < fields.size(); ++i) LayoutSetting::EncodeInt(fields[i], &bytes[4 * i]);
    return bytes;
}

// Two levels of fallback are covered. A record that is not exactly eight fields long is dropped
// whole, while in one of the right length a bad field is replaced alone. The last two cases mark
// the accepted limits: pane bits 0 to 7, split mode 0 to 3, and ratios from 0 to 1000, both ends
// included.
TEST(LayoutArrangement, DecodesTheRecordAndFallsBackFieldByField)
{
    struct Case {
        std::vector<int> fields;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {{3, 1, 400, 300, 600, 200, 0, 700}, {3, 1, 400, 300, 600, 200, 0, 700}},
        // A missing value, or one of another size, gives the defaults of a 640-pixel client.
        {{}, {7, 0, 500, 500, 666, 542, 1, 500}},
        {{3, 1, 400, 300, 600, 200, 0}, {7, 0, 500, 500, 666, 542, 1, 500}},
        {{3, 1, 400, 300, 600, 200, 0, 700, 0}, {7, 0, 500, 500, 666, 542, 1, 500}},
        // Fields out of range take their own default; the others stay.
        {{8, 4, 1001, -1, 0x7FFFFFFF, -5, 2, 5000}, {7, 0, 500, 500, 666, 542, 1, 500}},
        {{0, 3, 0, 1000, 0, 32000, 0, 0}, {0, 3, 0, 1000, 0, 32000, 0, 0}},
    };
    for (const Case& test : cases) {
        const std::vector<unsigned char> bytes = Record(test.fields);
        // An empty vector is passed as a null pointer with size 0, the form of a missing value.
        const LayoutArrangement got =
            LayoutArrangement::Decode(bytes.empty() ? nullptr : bytes.data(), bytes.size(), 640);
        // The order here is the order of the fields in the record, so the expected lists can be
        // read against the stored bytes.
        const std::vector<int> fields = {got.paneBits,     got.splitMode,       got.sideBySideRatio,
                                         got.stackedRatio, got.threeWayRatio,   got.splitterX,
                                         got.side,         got.orgCalendarRatio};
        EXPECT_EQ(test.expected, fields) << "record of " << test.fields.size() << " fields";
        unsigned char again[LayoutArrangement::kRecordSize];
        // Encoding the result and decoding it again shows that corrected values are themselves
        // valid and survive a save.
        got.Encode(again);
        const LayoutArrangement back = LayoutArrangement::Decode(again, sizeof again, 640);
        EXPECT_EQ(got.splitterX, back.splitterX);
        EXPECT_EQ(got.orgCalendarRatio, back.orgCalendarRatio);
    }
}

// A value counts only when it is exactly four bytes long and in range: 1 to 5 for the font, 1 or 2
// for the buttons. The same bytes go to both decoders, so 5 is a valid font size but gives button
// size 1.
TEST(LayoutSetting, FontAndButtonSizesOutOfRangeGiveTheDefaults)
{
    struct Case {
        int value;
        size_t size;
        int font;
        int button;
    };
    const Case cases[] = {
        {1, 4, 1, 1}, {2, 4, 2, 2},  {5, 4, 5, 1}, {0, 4, 3, 1},
        {6, 4, 3, 1}, {-1, 4, 3, 1}, {2, 2, 3, 1}, {2, 8, 3, 1},
    };
    for (const Case& test : cases) {
        // Eight zeroed bytes keep the case with size 8 inside the buffer.
        unsigned char bytes[8] = {};
        LayoutSetting::EncodeInt(test.value, bytes);
        EXPECT_EQ(test.font, LayoutSetting::DecodeFontSize(bytes, test.size)) << test.value;
        EXPECT_EQ(test.button, LayoutSetting::DecodeButtonSize(bytes, test.size)) << test.value;
    }
    EXPECT_EQ(3, LayoutSetting::DecodeFontSize(nullptr, 4));
    // The font size cycles, so the step after 5 is 1.
    EXPECT_EQ(1, LayoutSetting::NextFontSize(5));
    EXPECT_EQ(4, LayoutSetting::NextFontSize(3));
}

// One plug-in has nothing to split and stays in mode 0. Two plug-ins cycle 0, 1, 2, 0, and three
// also reach mode 3. Mode 7, outside the known range, moves on to 1 just as mode 0 does.
TEST(LayoutGeometry, SplitModeCycleDependsOnThePlugInCount)
{
    struct Case {
        int plugins;
        int from;
        int to;
    };
    const Case cases[] = {
        {1, 0, 0}, {2, 0, 1}, {2, 1, 2}, {2, 2, 0}, {3, 2, 3}, {3, 3, 0}, {4, 7, 1},
    };
    for (const Case& test : cases) {
        LayoutGeometry geometry;
        geometry.pluginCount = test.plugins;
        geometry.arrangement.splitMode = test.from;
        geometry.focusedPane = 1;
        geometry.NextSplitMode();
        EXPECT_EQ(test.to, geometry.arrangement.splitMode) << test.plugins << " " << test.from;
        // Back in the single-pane mode only pane 0 exists, so the focus set to pane 1 above must
        // return to 0.
        if (test.to == 0 && test.plugins > 1) {
            EXPECT_EQ(0, geometry.focusedPane);
        }
    }
}

// Modes 2 and 3 need at least that many plug-ins; with fewer, Adopt falls back to mode 0 and does
// not try the next lower mode.
TEST(LayoutGeometry, StoredSplitModeNeedsEnoughPlugIns)
{
    LayoutArrangement stored = LayoutArrangement::Defaults(640);
    const int cases[][3] = {{1, 2, 0}, {2, 3, 0}, {2, 2, 2}, {3, 3, 3}};
    for (const auto& test : cases) {
        LayoutGeometry geometry;
        geometry.pluginCount = test[0];
        stored.splitMode = test[1];
        geometry.Adopt(stored);
        EXPECT_EQ(test[2], geometry.arrangement.splitMode) << test[0] << " " << test[1];
    }
}

// A divider is placed by integer division and the panes keep clear of it on both sides. Side by
// side, 665 * 500 / 1000 = 332 puts it at 37 + 332 = 369, so the panes end at 367 and begin at
// 372. In mode 3, 665 * 666 / 1000 = 442 puts it at 479, and the left pane ends at 477.
TEST(LayoutGeometry, PanesPerSplitMode)
{
    struct Case {
        int plugins;
        int mode;
        std::vector<LayoutRect> panes;
    };
    // Plug-in area 37..702 (665 wide); h = 601.
    const std::vector<Case> cases = {
        {4, 0, {{39, 0, 700, 600}}},
        {4, 1, {{39, 2, 367, 598}, {372, 2, 700, 598}}},
        {4, 2, {{39, 2, 700, 298}, {39, 303, 700, 598}}},
        {2, 3, {{39, 2, 477, 598}, {481, 2, 700, 598}}},
        {3, 3, {{39, 2, 477, 598}, {482, 2, 700, 298}, {482, 303, 700, 598}}},
        {5, 3, {{39, 2, 477, 598}, {481, 2, 700, 198}, {481, 203, 700, 398}, {481, 403, 700, 598}}},
    };
    for (const Case& test : cases) {
        LayoutGeometry geometry = Desktop(test.plugins);
        // The mode is set after Desktop has called Adopt, so the plug-in count does not reset it.
        // That is how mode 3 with two plug-ins reaches Compute, which then gives two panes.
        geometry.arrangement.splitMode = test.mode;
        geometry.Compute(6, false, false);
        // This must stop the test on a mismatch, because the loop below indexes the expected panes
        // by the computed count.
        ASSERT_EQ(static_cast<int>(test.panes.size()), geometry.paneCount) << test.mode;
        for (int i = 0; i < geometry.paneCount; ++i) {
            const LayoutRect& got = geometry.panes[i];
            EXPECT_TRUE(test.panes[i] == got)
                << "mode " << test.mode << " pane " << i << ": " << got.left << "," << got.top
                << "," << got.right << "," << got.bottom;
        }
    }
}

TEST(LayoutGeometry, SidePanesStackAboveTheAssistantBox)
{
    LayoutGeometry geometry = Desktop();
    EXPECT_EQ(702, geometry.arrangement.splitterX);
    EXPECT_TRUE((LayoutRect{0, 0, 36, 600}) == geometry.toolColumn);
    EXPECT_TRUE((LayoutRect{703, 0, 800, 600}) == geometry.sideArea);
    // The assistant's box leaves 500 rows above it. Less the 2-pixel divider that is 498, and the
    // ratio of 500 halves it to 249, so the calendar runs from 251 to 500.
    EXPECT_TRUE((LayoutRect{703, 0, 800, 249}) == geometry.organisation);
    EXPECT_TRUE((LayoutRect{703, 251, 800, 500}) == geometry.calendar);
    // The assistant's box is its window's 98 pixels wide.
    EXPECT_TRUE((LayoutRect{702, 502, 800, 600}) == geometry.assistant);

    // SetSide moves the splitter and keeps the side area 97 pixels wide: 36 for the tool column, 1
    // for the edge and 97 make 134. The rectangles follow only at the next Compute.
    geometry.SetSide(0);
    geometry.Compute(6, false, false);
    EXPECT_EQ(134, geometry.arrangement.splitterX);
    EXPECT_TRUE((LayoutRect{37, 502, 135, 600}) == geometry.assistant);
    EXPECT_EQ(geometry.sideArea.Width(), 97);

    // The assistant alone: the help backdrop fills the area above it.
    geometry.arrangement.paneBits = LayoutGeometry::kAssistantBit;
    geometry.Compute(6, false, false);
    EXPECT_TRUE((LayoutRect{37, 0, 136, 500}) == geometry.helpBack);
}

// Compute writes the reduced pane bits back into the arrangement, so a pane whose library is not
// loaded is removed from the setting and not merely hidden. Without the assistant the calendar
// takes the full height, and with nothing loaded the plug-in area reaches the right edge.
TEST(LayoutGeometry, LibrariesNotLoadedHaveNoPane)
{
    LayoutGeometry geometry = Desktop();
    geometry.loadedBits = LayoutGeometry::kCalendarBit;
    geometry.Compute(6, false, false);
    EXPECT_EQ(LayoutGeometry::kCalendarBit, geometry.arrangement.paneBits);
    EXPECT_EQ(0, geometry.organisation.Width());
    EXPECT_TRUE((LayoutRect{703, 0, 800, 600}) == geometry.calendar);
    geometry.loadedBits = 0;
    geometry.Compute(6, false, false);
    EXPECT_TRUE((LayoutRect{37, 0, 800, 600}) == geometry.pluginArea);
}

// The kind is the divider number that HitTest reports: 10 is the splitter, 11 the line between
// organisation and calendar, 1 and 2 the pane dividers. With the side area on the right, the
// splitter stays between 36 + 100 = 136 and 800 - 98 = 702; on the left, between 36 + 98 = 134 and
// 800 - 100 = 700.
TEST(LayoutGeometry, DragsAreClamped)
{
    struct Case {
        int side;
        int mode;
        int kind;
        int x;
        int y;
        int applied;
        int splitter;
        int ratio;
    };
    // ratio: the stacked ratio for kind 2, organisation-to-calendar for 11, else side by side.
    const Case cases[] = {
        {1, 0, 10, 750, 0, 1, 702, 500},  // within 97 of the right edge: side area of 98
        {1, 0, 10, 500, 0, 1, 500, 500},
        {1, 0, 10, 40000, 0, 0, 702, 500},  // dropped left of the window
        {1, 0, 10, -3, 0, 0, 702, 500},
        {1, 0, 10, 60, 0, 1, 136, 500},  // plug-in area kept at the minimum width
        {1, 1, 10, 60, 0, 1, 236, 498},  // doubled in a split mode; panes of 100 each
        {0, 0, 10, 60, 0, 1, 134, 500},
        {0, 0, 10, 790, 0, 1, 700, 500},
        {1, 2, 2, 0, 540, 1, 702, 800},
        {1, 2, 2, 0, 10, 1, 702, 200},
        {1, 0, 11, 0, 10, 1, 702, 100},
        {1, 0, 11, 0, 500, 1, 702, 900},
        {1, 1, 1, 40, 0, 1, 702, 150},  // a 100-pixel pane of a 665-pixel area
        {1, 1, 1, 690, 0, 1, 702, 850},
    };
    for (const Case& test : cases) {
        LayoutGeometry geometry = Desktop();
        if (test.side == 0) geometry.SetSide(0);
        geometry.arrangement.splitMode = test.mode;
        geometry.Compute(6, false, false);
        EXPECT_EQ(test.applied, geometry.ApplyDrag(test.kind, test.x, test.y))
            << test.kind << " " << test.x;
        // The results are read after another Compute, so they have to hold through a layout pass
        // as well as the drag itself.
        geometry.Compute(6, false, false);
        EXPECT_EQ(test.splitter, geometry.arrangement.splitterX) << test.kind << " " << test.x;
        const int ratio = test.kind == 2    ? geometry.arrangement.stackedRatio
                          : test.kind == 11 ? geometry.arrangement.orgCalendarRatio
                                            : geometry.arrangement.sideBySideRatio;
        EXPECT_EQ(test.ratio, ratio) << test.kind << " " << test.y;
    }
}

// Dividers answer a little beyond their own line: the splitter at 702 still reacts at 703 but not
// at 705, and the pane divider at 369 reacts up to 372 but not at 374.
TEST(LayoutGeometry, HoverFindsTheDividers)
{
    LayoutGeometry geometry = Desktop();
    geometry.arrangement.splitMode = LayoutGeometry::kSideBySide;
    geometry.Compute(6, false, false);
    const int cases[][3] = {
        {702, 300, 10}, {703, 300, 10}, {705, 300, -1}, {750, 250, 11}, {750, 260, -1},
        {369, 100, 1},  {372, 100, 1},  {374, 100, -1}, {20, 20, -1},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(test[2], geometry.HitTest(test[0], test[1])) << test[0] << "," << test[1];
    }
}

// The flag works once, and Compute clears it. Of the 298 usable rows, a ratio of 800 would give
// the organisation 238 and leave the calendar 60, so the ratio has to drop until at least 126
// remain.
TEST(LayoutGeometry, CalendarJustShownGetsItsMinimumHeight)
{
    LayoutGeometry geometry = Desktop();
    geometry.client = {0, 0, 800, 400};
    geometry.arrangement.orgCalendarRatio = 800;
    geometry.calendarJustShown = 1;
    geometry.Compute(6, true, false);
    EXPECT_EQ(0, geometry.calendarJustShown);
    const int b = 300 - 2;
    EXPECT_GE(b - b * geometry.arrangement.orgCalendarRatio / 1000, 126);
    // Without the flag the ratio stays.
    geometry.arrangement.orgCalendarRatio = 800;
    geometry.Compute(6, true, false);
    EXPECT_EQ(800, geometry.arrangement.orgCalendarRatio);
}

// With the splitter at 600 the side area is 800 - 600 - 1 = 199 wide, and changing sides twice
// must bring back exactly 600.
TEST(LayoutGeometry, SideSwitchButtonSizeAndResizeKeepTheSideWidth)
{
    LayoutGeometry geometry = Desktop();
    geometry.arrangement.splitterX = 600;
    const int width = geometry.SideWidth();
    geometry.SetSide(0);
    EXPECT_EQ(width, geometry.arrangement.splitterX - geometry.client.left - 36 - 1);
    // Choosing the side already in use returns 0.
    EXPECT_EQ(0, geometry.SetSide(0));
    geometry.SetSide(1);
    EXPECT_EQ(600, geometry.arrangement.splitterX);

    int size = 1;
    // The returned width drops from 36 to 20 and the splitter moves by the same 16 pixels, so the
    // plug-in area keeps its width.
    EXPECT_EQ(20, geometry.ToggleButtonSize(&size));
    EXPECT_EQ(2, size);
    EXPECT_EQ(584, geometry.arrangement.splitterX);
    EXPECT_EQ(36, geometry.ToggleButtonSize(&size));
    EXPECT_EQ(600, geometry.arrangement.splitterX);

    geometry.Resize({0, 0, 1000, 600});
    // The distance to the right edge stays 200, so 1000 gives 800. A width of 250 would give 50
    // and is held at 134 instead.
    EXPECT_EQ(800, geometry.arrangement.splitterX);
    EXPECT_EQ(600 - 2 * 4 - 200 + 1 - 1, geometry.SplitterForWidth(600 - 2 * 4));
    EXPECT_EQ(134, geometry.SplitterForWidth(250));
}

// The focused pane shows the current plug-in, and the panes after it take the following ones, both
// wrapping round. With pane 2 focused and plug-in 1 current, pane 0 gets plug-in 2 and pane 1 gets
// plug-in 0.
TEST(LayoutGeometry, FocusedPaneDecidesWhichPlugInsShow)
{
    LayoutGeometry geometry = Desktop(3);
    geometry.arrangement.splitMode = LayoutGeometry::kThreeWay;
    geometry.Compute(6, false, false);
    geometry.focusedPane = 2;
    EXPECT_EQ(2, geometry.PluginInPane(0, 1));
    EXPECT_EQ(0, geometry.PluginInPane(1, 1));
    EXPECT_EQ(1, geometry.PluginInPane(2, 1));
    EXPECT_EQ(-1, geometry.PluginInPane(3, 1));
    EXPECT_EQ(2, geometry.PaneAt(600, 500));
    EXPECT_EQ(-1, geometry.PaneAt(10, 10));
}

// Direction 1000 scrolls back and 1001 forward, one button at a time. The largest offset is the
// total less the visible height: 365 - 300 = 65, so 50 + 36 stops at 65.
TEST(ToolFrameScroll, OffsetStaysWithinTheButtons)
{
    const int total = ToolFrameScroll::Total(10, 36);
    EXPECT_EQ(365, total);
    const int cases[][3] = {
        // offset, direction, expected (visible height 300)
        {0, 1000, 0}, {0, 1001, 36}, {36, 1000, 0}, {50, 1001, 65}, {65, 1001, 65},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(test[2], ToolFrameScroll::Scroll(test[0], test[1], 36, total, 300));
    }
    EXPECT_EQ(0, ToolFrameScroll::Clamp(40, total, 400));

    LayoutGeometry geometry = Desktop();
    geometry.client = {0, 0, 800, 300};
    // An offset left over from a taller list is corrected by Compute. The two 15-pixel scroll
    // buttons leave 270 of the 300 rows, so 500 becomes 365 - 270 = 95.
    geometry.toolScrollOffset = 500;
    geometry.Compute(10, false, false);
    EXPECT_EQ(1, geometry.toolScrollButtons);
    EXPECT_TRUE((LayoutRect{0, 15, 36, 285}) == geometry.toolBarArea);
    EXPECT_EQ(total - 270, geometry.toolScrollOffset);
}

// Five buttons need 180 of the 200 pixels, but six need 216. The bar then starts its buttons 18
// pixels down and shows four, so the first shown can be at most button 2.
TEST(LauncherBarModel, ScrollsWhenTheButtonsDoNotFit)
{
    LauncherBarModel bar;
    bar.width = 36;
    bar.height = 200;
    bar.count = 5;
    bar.Arrange();
    EXPECT_EQ(0, bar.scrolling);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(36 * i, bar.ButtonTop(i));

    bar.count = 6;
    bar.Arrange();
    EXPECT_EQ(1, bar.scrolling);
    EXPECT_EQ(4, bar.visible);
    EXPECT_EQ(0, bar.upEnabled);
    EXPECT_EQ(1, bar.downEnabled);
    EXPECT_EQ(18, bar.ButtonTop(0));
    EXPECT_FALSE(bar.IsShown(4));

    // Columns are the first button, the up and down states, and a button that must now be shown.
    // The repeated last row checks that scrolling at the end changes nothing.
    const int expected[][4] = {{1, 1, 1, 4}, {2, 1, 0, 5}, {2, 1, 0, 5}};
    for (const auto& step : expected) {
        bar.Scroll(1);
        EXPECT_EQ(step[0], bar.first);
        EXPECT_EQ(step[1], bar.upEnabled);
        EXPECT_EQ(step[2], bar.downEnabled);
        EXPECT_TRUE(bar.IsShown(step[3]));
    }
    bar.width = 5;
    EXPECT_EQ(0, bar.Arrange());
}

}  // namespace

// The side panes' actions: the same number does one thing to the organisation and calendar
// panes and another to the assistant's.
TEST(PaneAction, EachPaneReadsTheActionByItsOwnRow)
{
    typedef PaneAction::Effect E;
    struct Row {
        int pane;
        int action;
        int notice;
        int change;
        int pass;
    };
    const Row rows[] = {
        {0, PaneAction::kToggle, E::kNoNotice, E::kToggleShown, E::kPass},
        {1, PaneAction::kToggle, E::kNoNotice, E::kToggleShown, E::kPassCheckingCalendar},
        {2, PaneAction::kToggle, E::kNoticeShowOrHide, E::kToggleShown, E::kPass},
        {0, PaneAction::kHide, E::kNoNotice, E::kHidePane, E::kPass},
        {2, PaneAction::kAssistantMarkShown, E::kNoNotice, E::kShowPane, E::kNoPass},
        {1, PaneAction::kShow, E::kNoNotice, E::kShowPane, E::kPass},
        {2, PaneAction::kAssistantMarkHidden, E::kNoNotice, E::kHidePane, E::kNoPass},
        {0, PaneAction::kHideQuietly, E::kNoNotice, E::kHidePane, E::kNoPass},
        {2, PaneAction::kAssistantSetBit, E::kNoNotice, E::kSetBit, E::kNoPass},
        {0, PaneAction::kShowQuietly, E::kNoNotice, E::kShowPane, E::kNoPass},
        {1, PaneAction::kShowQuietly, E::kNoNotice, E::kShowPane, E::kPassCheckingCalendar},
        {2, PaneAction::kAssistantClearBit, E::kNoNotice, E::kClearBit, E::kNoPass},
        {1, PaneAction::kLayoutOnly, E::kNoNotice, E::kNoChange, E::kPass},
        {2, PaneAction::kAssistantShowQuietly, E::kNoNotice, E::kShowPane, E::kNoPass},
        {0, PaneAction::kLayoutOnlyToo, E::kNoNotice, E::kNoChange, E::kPass},
        {2, PaneAction::kAssistantHide, E::kNoticeHide, E::kHidePane, E::kNoPass},
        {0, 7, E::kNoNotice, E::kNoChange, E::kNoPass},
        {3, 0, E::kNoNotice, E::kNoChange, E::kNoPass},
    };
    for (const Row& row : rows) {
        const E effect = PaneAction::For(row.pane, row.action);
        EXPECT_EQ(row.notice, effect.notice) << "pane " << row.pane << " action " << row.action;
        EXPECT_EQ(row.change, effect.change) << "pane " << row.pane << " action " << row.action;
        EXPECT_EQ(row.pass, effect.pass) << "pane " << row.pane << " action " << row.action;
    }
}
