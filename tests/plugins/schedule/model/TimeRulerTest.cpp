// The ruler's scales, steps, conversions, zoom, scroll and drags, at the edges of the
// supported years and of daylight saving.
#include "plugins/schedule/model/TimeRuler.h"

#include "foundation/LocalTime.h"
#include "support/ZoneScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

int32_t At(int year, int month, int day, int hour = 0, int minute = 0)
{
    return LocalTime::Make(year, month, day, hour, minute, 0);
}

TEST(TimeScaleSteps, TheStepFollowsTheScaleAndTheRowHeight)
{
    struct Case {
        int scale, pitch, step;
    };
    const Case cases[] = {
        {60, 0, 15},    {60, 29, 15},   {60, 30, 10},    {60, 40, 10},      {60, 60, 5},
        {60, 89, 5},    {60, 90, 1},    {120, 40, 30},   {180, 40, 60},     {360, 40, 120},
        {720, 40, 240}, {1440, 24, 60}, {1440, 23, 120}, {43200, 40, 1440}, {7, 40, 1440},
    };
    for (const Case& c : cases) {
        TimeScale scale;
        scale.scale = c.scale;
        scale.pitch = c.pitch;
        EXPECT_EQ(c.step, scale.Step()) << c.scale << "/" << c.pitch;
    }
}

TEST(TimeScaleConversion, TimesAndPixelsConvertExactlyOrSnapped)
{
    TimeScale scale;
    scale.top = At(2026, 12, 14, 9, 0);
    scale.pitch = 20;  // step 15
    struct Case {
        int32_t time;
        int exact, y;
    };
    const Case cases[] = {
        {At(2026, 12, 14, 9, 30), 1, 10}, {At(2026, 12, 14, 9, 37), 0, 10},
        {At(2026, 12, 14, 9, 38), 0, 15}, {At(2026, 12, 14, 8, 0), 1, -20},
        {At(2026, 12, 15, 9, 0), 1, 480},
    };
    for (const Case& c : cases) EXPECT_EQ(c.y, scale.TimeToY(c.time, c.exact)) << c.time;
    // A click selects the quarter hour that holds it.
    EXPECT_EQ(At(2026, 12, 14, 9, 30), scale.YToTime(14, 0, 0));
    EXPECT_EQ(At(2026, 12, 14, 9, 42), scale.YToTime(14, 1, 0));

    // The month view counts from the first of the top's month, a day per row height / 30.
    scale.scale = TimeScale::kMonthScale;
    scale.pitch = 60;
    EXPECT_EQ(2 * 13, scale.TimeToY(At(2026, 12, 14, 0, 0), 1));
    EXPECT_EQ(At(2026, 12, 14), scale.YToTime(2 * 13 + 1, 0, 0));
}

// Far pixels stay inside 1990-2029 and are never computed with a wrapped time; rows of 0
// pixels (a minimised window) or a scale of 0 divide by nothing.
TEST(TimeScaleConversion, PixelsFarOffAndEmptyRowsStayInTheSupportedYears)
{
    const int32_t first = At(1990, 1, 1);
    const int32_t last = At(2029, 12, 31, 23, 59);
    struct Case {
        int scale, pitch;
        int32_t top;
        int y;
        int32_t expected;
    };
    const Case cases[] = {
        {60, 40, At(2029, 12, 31, 20), 2000000000, last},
        {43200, 60, At(2029, 11, 1), 1000000, last},
        {1440, 24, At(2029, 12, 1), 2147483647, last},
        {60, 40, At(1990, 1, 1, 2), -400, first},
        {43200, 60, At(1990, 2, 1), -2147483647, first},
        {60, 0, At(2026, 12, 14, 9), 500, At(2026, 12, 14, 9)},
        {0, 40, At(2026, 12, 14, 9), 500, At(2026, 12, 14, 9)},
        {43200, 0, At(2026, 12, 1), 500, At(2026, 12, 1)},
    };
    for (const Case& c : cases) {
        TimeScale scale;
        scale.scale = c.scale;
        scale.pitch = c.pitch;
        scale.top = c.top;
        EXPECT_EQ(c.expected, scale.YToTime(c.y, 1, 0)) << c.scale << " " << c.y;
        scale.TimeToY(last, 1);  // no division by 0, no overflow
    }
    TimeScale empty;
    empty.pitch = 0;
    EXPECT_EQ(0, empty.TimeToY(At(2026, 12, 14, 9), 0));
}

TEST(TimeRuler, RestoringTakesTheSavedScaleOrFallsBackToTheHourView)
{
    const int32_t now = At(2026, 12, 14, 15, 20);
    struct Case {
        TimeRuler::Saved saved;
        int clientHeight, scale, pitch;
        int32_t top;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, 400, 60, 40, At(2026, 12, 14, 9)},
        {{180, 180, 25, 30, 90, At(2000, 1, 1, 7, 45)}, 400, 180, 25, At(2026, 12, 14, 6)},
        {{1440, 60, 40, 30, 90, 0}, 400, 1440, 30, At(2026, 12, 14)},
        {{43200, 60, 40, 30, 90, 0}, 400, 43200, 90, At(2026, 12, 1)},
        {{43200, 60, 40, 30, 900, 0}, 400, 60, 40, At(2026, 12, 14, 9)},  // row too high
        {{77, 60, 40, 30, 90, 0}, 400, 60, 40, At(2026, 12, 14, 9)},      // no such scale
    };
    for (const Case& c : cases) {
        TimeScale view;
        TimeRuler ruler(view);
        ruler.Restore(c.saved, now, c.clientHeight);
        EXPECT_EQ(c.scale, ruler.view.scale) << c.saved.viewMode;
        EXPECT_EQ(c.pitch, ruler.view.pitch) << c.saved.viewMode;
        EXPECT_EQ(c.top, ruler.GetTopTime()) << c.saved.viewMode;
    }
}

TEST(TimeRuler, TheHourViewComesBackWithItsLastScaleAndRowHeight)
{
    TimeScale view;
    TimeRuler ruler(view);
    ruler.Restore({180, 60, 25, 30, 90, 0}, At(2026, 12, 14, 12), 400);
    EXPECT_EQ(0, ruler.SetScale(60));  // an hour scale is shown already
    EXPECT_EQ(1, ruler.SetScale(TimeScale::kDayScale));
    EXPECT_EQ(30, ruler.view.pitch);
    EXPECT_EQ(At(2026, 12, 14), ruler.view.top);
    ruler.view.pitch = 33;  // zoomed meanwhile
    EXPECT_EQ(1, ruler.SetScale(60));
    EXPECT_EQ(180, ruler.view.scale);
    EXPECT_EQ(25, ruler.view.pitch);
    const TimeRuler::Saved saved = ruler.Save();
    EXPECT_EQ(180, saved.viewModeB);
    EXPECT_EQ(33, saved.dayHeight);
}

TEST(TimeRuler, ZoomingAdjustsRowHeightAndScaleAsTheTableSays)
{
    struct Case {
        int height, scale, client;
        int newHeight, newScale;
    };
    const Case cases[] = {
        {14, 60, 400, 30, 120},  {100, 60, 400, 100, 60},   {14, 120, 400, 22, 180},
        {31, 120, 400, 15, 60},  {14, 180, 400, 30, 360},   {23, 180, 400, 15, 120},
        {14, 360, 400, 30, 720}, {31, 360, 400, 15, 180},   {14, 720, 400, 15, 720},
        {31, 720, 400, 15, 360}, {10, 1440, 400, 15, 1440}, {30, 43200, 400, 31, 43200},
        {500, 60, 400, 400, 60}, {14, 60, 0, 30, 120},
    };
    for (const Case& c : cases) {
        int height = c.height;
        int scale = c.scale;
        TimeRuler::AdjustZoom(&height, &scale, TimeRuler::kFontHeight, c.client);
        EXPECT_EQ(c.newHeight, height) << c.height << "/" << c.scale;
        EXPECT_EQ(c.newScale, scale) << c.height << "/" << c.scale;
    }
}

TEST(TimeRuler, TimeDragsStayInsideTheSupportedYears)
{
    EXPECT_EQ(4, TimeRuler::DragRows(100, 60, 20));
    EXPECT_EQ(-2, TimeRuler::DragRows(100, 120, 20));
    EXPECT_EQ(0, TimeRuler::DragRows(100, 60, 0));
    struct Case {
        int32_t top;
        int scale, rows;
        int32_t expected;
    };
    const Case cases[] = {
        {At(2026, 12, 14, 9), 60, 3, At(2026, 12, 14, 12)},
        {At(2026, 12, 14, 9), 60, 0, 0},
        {At(1990, 1, 1, 1), 60, -2, 0},
        {At(2029, 12, 31, 22), 60, 2, 0},
        {At(2029, 12, 1), 43200, 1, At(2029, 12, 29)},
        {At(2029, 12, 1), 43200, 2, 0},
        {At(2026, 1, 1), 43200, 1, At(2026, 1, 29)},
        {At(2026, 1, 1), 1440, 2147483, 0},  // would wrap a 32-bit time
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, TimeRuler::DragTop(c.top, c.scale, c.rows)) << c.rows;
    }
}

TEST(TimeRuler, ScrollingToATimeKeepsTheSpanAndTheYears)
{
    struct Case {
        int scale, pitch;
        int32_t top, target, expected;
    };
    const Case cases[] = {
        // Ten hour rows from 09:00: the target's day at 09:00.
        {60, 40, At(2026, 12, 14, 9), At(2026, 12, 20, 10), At(2026, 12, 20, 9)},
        // From 20:00 the span crosses midnight with its middle on the next day: a day before.
        {60, 40, At(2026, 12, 14, 20), At(2026, 12, 20, 21), At(2026, 12, 19, 20)},
        // 1440 with 10 rows: the target minus 4 days.
        {1440, 40, At(2026, 12, 1), At(2026, 12, 20, 15), At(2026, 12, 16)},
        // 1440 with 13 rows (31 pixels): minus 6 days.
        {1440, 31, At(2026, 12, 1), At(2026, 12, 20, 15), At(2026, 12, 14)},
        {43200, 40, At(2026, 1, 1), At(2026, 12, 20), At(2026, 8, 1)},
        // Near the end of 2029 the top stops so that the span still fits.
        {1440, 40, At(2026, 1, 1), At(2029, 12, 30), At(2029, 12, 22)},
        {1440, 40, At(2026, 1, 1), At(1990, 1, 2), At(1990, 1, 1)},
    };
    for (const Case& c : cases) {
        TimeScale view;
        TimeRuler ruler(view);
        ruler.view.scale = c.scale;
        ruler.view.pitch = c.pitch;
        ruler.view.top = c.top;
        ruler.UpdateEnd(400);
        EXPECT_EQ(1, ruler.ScrollTo(c.target, 400)) << c.scale << " " << c.target;
        EXPECT_EQ(c.expected, ruler.view.top) << c.scale << " " << c.target;
        EXPECT_EQ(0, ruler.ScrollTo(c.target, 400));  // already there
    }
}

// Across the days on which clocks change, rows stay aligned to local midnights and hours.
TEST(TimeRuler, DaylightSavingDaysAlignToLocalMidnight)
{
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        int32_t time;
        int scale;
        int32_t aligned;
    };
    const Case cases[] = {
        {At(2026, 3, 29, 13, 10), 1440, At(2026, 3, 29)},
        {At(2026, 10, 25, 23, 59), 1440, At(2026, 10, 25)},
        {At(2026, 3, 29, 5, 10), 360, At(2026, 3, 29, 0)},
        {At(2026, 10, 25, 2, 30), 60, At(2026, 10, 25, 2)},
        {At(2026, 3, 31, 5), 43200, At(2026, 3, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.aligned, TimeRuler::AlignToRow(c.time, c.scale)) << c.time;
    }
    // A day scale of ten rows over the spring change: the 23-hour day keeps its midnight.
    TimeScale view;
    TimeRuler ruler(view);
    ruler.view.scale = TimeScale::kDayScale;
    ruler.view.pitch = 40;
    ruler.view.top = At(2026, 3, 20);
    ruler.UpdateEnd(400);
    EXPECT_EQ(1, ruler.ScrollTo(At(2026, 3, 30, 12), 400));
    EXPECT_EQ(At(2026, 3, 26), ruler.view.top);
    EXPECT_EQ(0, ruler.SetTopTime(At(2026, 2, 30)));  // no 30 February
    EXPECT_EQ(0, ruler.SetTopTime(At(2030, 1, 1)));
}

}  // namespace
