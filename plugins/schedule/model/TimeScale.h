#pragma once

#include <cstdint>

// The visible period of the schedule as the time ruler fixes it: the time at the top, the
// scale (minutes per row: 60, 120, 180, 360, 720, 1440 or 43200) and the row height; from
// them the conversions between times and pixel rows of the appointment area, and paging.
struct TimeScale {
    static const int kMonthScale = 43200;
    static const int kDayScale = 1440;

    int32_t top = 0;
    int scale = 60;
    int pitch = 40;       // pixels per row
    int fontHeight = 15;  // the ruler's font height, which sets the hour scale's step

    // The snapping step in minutes of the scale.
    int Step() const;
    // The area's y of a time (exact, or snapped to the step).
    int TimeToY(int32_t time, int exact) const;
    // The same from the time at y 0 (Reference()), for callers that convert many times: at
    // the month scale finding that time costs a calendar conversion.
    int TimeToYFrom(int32_t reference, int32_t time, int exact) const;
    // The time at y 0: the top, or at the month scale the first of the top's month.
    int32_t Reference() const;
    // The time of a y pixel (exact, or cut to the step), clamped to 1990-2029 (no upper clamp
    // with noUpperClamp).
    int32_t YToTime(int y, int exact, int noUpperClamp) const;
    // The top one page earlier (direction -1) or later (+1) for an area of height pixels: 1 and
    // *newTop, or 0 when the page would leave the supported years (earlier stops at
    // 1990-01-01 00:00:00).
    int PageTop(int direction, int height, int32_t* newTop) const;
    // The top one row earlier or later (one month at the month scale); 0 outside 1990-2029.
    int RowTop(int direction, int32_t* newTop) const;

private:
    int32_t MovedByMonths(int months) const;
};
