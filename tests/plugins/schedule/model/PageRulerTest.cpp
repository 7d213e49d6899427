// The printed page's ruler and font, laid out without a printer.
#include "foundation/LocalTime.h"
#include "plugins/schedule/model/PageRuler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kWeekdays[] = "日月火水木金土";

// A page 1100 pixels tall with a header row of 100; the screen's 40-pixel rows over an area
// of 520 - 20 pixels: one unit is 1000 x 40 / 500 = 80 page pixels.
PageRulerInput Input(int32_t top, int scale)
{
    PageRulerInput input;
    input.scale.top = top;
    input.scale.scale = scale;
    input.scale.pitch = 40;
    input.headerHeight = 100;
    input.pageHeight = 1100;
    input.screenHeight = 520;
    input.weekdays = kWeekdays;
    return input;
}

TEST(PageRulerTest, HourRowsAreCutAtTheBottomAndDaysGroupThem)
{
    // Monday 14 December 2026, 22:00: two rows of the 14th, then the 15th.
    const PageRulerLayout layout =
        LayOutPageRuler(Input(LocalTime::Make(2026, 12, 14, 22, 0, 0), 60));
    ASSERT_EQ(13u, layout.units.size());  // 1000 / 80 = 12.5 rows
    EXPECT_EQ(100, layout.units[0].top);
    EXPECT_EQ(180, layout.units[0].bottom);
    EXPECT_EQ("22", layout.units[0].label);
    EXPECT_EQ("00", layout.units[2].label);
    EXPECT_EQ(1060, layout.units[12].top);
    EXPECT_EQ(1100, layout.units[12].bottom);  // the last row is cut
    // Solid top lines on the first row and at midnight, dotted between.
    EXPECT_EQ(1, layout.units[0].solidTop);
    EXPECT_EQ(0, layout.units[1].solidTop);
    EXPECT_EQ(1, layout.units[2].solidTop);
    EXPECT_EQ(0, layout.units[0].colourDay);  // hours are black

    ASSERT_EQ(2u, layout.groups.size());
    EXPECT_EQ(100, layout.groups[0].top);
    EXPECT_EQ(260, layout.groups[0].bottom);
    EXPECT_EQ("12\n月\n14\n日\n∧\n月\n∨\n", layout.groups[0].label);
    EXPECT_EQ(LocalTime::Make(2026, 12, 14, 22, 0, 0), layout.groups[0].colourDay);
    EXPECT_EQ(1100, layout.groups[1].bottom);
}

TEST(PageRulerTest, LabelsFollowTheScale)
{
    struct Case {
        int scale;
        int32_t top;
        const char* unit;
        const char* group;
        int unitColoured, groupColoured;
    };
    const Case cases[] = {
        {120, LocalTime::Make(2026, 12, 14, 8, 0, 0), "08", "12\n／\n14\n\n月", 0, 1},
        {360, LocalTime::Make(2026, 12, 14, 6, 0, 0), "06", "14\n／\n月", 0, 1},
        {720, LocalTime::Make(2026, 12, 14, 0, 0, 0), "am", "14\n月", 0, 1},
        {1440, LocalTime::Make(2026, 12, 14, 0, 0, 0), "14\n月", "26\n年\n12\n月\n", 1, 0},
        {43200, LocalTime::Make(2026, 12, 1, 0, 0, 0), "12\n月", "26\n年\n", 0, 0},
    };
    for (const Case& c : cases) {
        const PageRulerLayout layout = LayOutPageRuler(Input(c.top, c.scale));
        ASSERT_FALSE(layout.units.empty()) << c.scale;
        EXPECT_EQ(c.unit, layout.units[0].label) << c.scale;
        EXPECT_EQ(c.group, layout.groups[0].label) << c.scale;
        EXPECT_EQ(c.unitColoured, layout.units[0].colourDay != 0) << c.scale;
        EXPECT_EQ(c.groupColoured, layout.groups[0].colourDay != 0) << c.scale;
    }
}

TEST(PageRulerTest, DaysMonthsAndYearsGroupTheirRows)
{
    // The day view from 30 December: two days of December, then January starts a group.
    const PageRulerLayout days =
        LayOutPageRuler(Input(LocalTime::Make(2026, 12, 30, 0, 0, 0), 1440));
    ASSERT_GE(days.units.size(), 3u);
    EXPECT_EQ(1, days.units[2].solidTop);  // 1 January
    EXPECT_EQ(0, days.units[1].solidTop);
    ASSERT_EQ(2u, days.groups.size());
    EXPECT_EQ(260, days.groups[0].bottom);
    EXPECT_EQ("27\n年\n01\n月\n", days.groups[1].label);

    // The month view: a month is as tall as its days (31 of 30 units' thirtieths), so December
    // takes 80 x 31 / 30 pixels and January starts a year group.
    const PageRulerLayout months =
        LayOutPageRuler(Input(LocalTime::Make(2026, 12, 1, 0, 0, 0), 43200));
    ASSERT_GE(months.units.size(), 2u);
    EXPECT_EQ(100 + 80 * 31 / 30, months.units[0].bottom);
    EXPECT_EQ("01\n月", months.units[1].label);
    EXPECT_EQ(1, months.units[1].solidTop);
    ASSERT_EQ(2u, months.groups.size());
    EXPECT_EQ("27\n年\n", months.groups[1].label);

    // With the era the year counts from the host's era base.
    PageRulerInput era = Input(LocalTime::Make(2026, 12, 1, 0, 0, 0), 43200);
    era.eraBase = 1988;
    EXPECT_EQ("平\n成\n38\n年\n", LayOutPageRuler(era).groups[0].label);
}

TEST(PageRulerTest, NothingIsLaidOutWithoutRoom)
{
    PageRulerInput flat = Input(LocalTime::Make(2026, 12, 14, 0, 0, 0), 60);
    flat.screenHeight = 20;
    EXPECT_TRUE(LayOutPageRuler(flat).units.empty());
    flat = Input(LocalTime::Make(2026, 12, 14, 0, 0, 0), 60);
    flat.pageHeight = flat.headerHeight;
    EXPECT_TRUE(LayOutPageRuler(flat).units.empty());
}

TEST(PageRulerTest, PageFontIsCappedByTheRulerStep)
{
    // 7/10 of the header, unless a ruler step is shorter on the page.
    EXPECT_EQ(70, PageFontHeight(100, 40, 3000, 500));  // step: 40 x 3000 / 500 = 240
    EXPECT_EQ(48, PageFontHeight(100, 8, 3000, 500));   // step: 8 x 3000 / 500 = 48
    EXPECT_EQ(70, PageFontHeight(100, 8, 3000, 0));
}

}  // namespace
