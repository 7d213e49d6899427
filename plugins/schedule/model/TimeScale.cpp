/*
 * Maps times to pixels and back in a straight line from Reference(), the time at y 0, using
 * minutes per row and pixels per row. Step() supplies the grid for the conversions that are not
 * exact: TimeToY rounds to the nearest step, while YToTime cuts down to the one before. At the
 * month scale the conversions treat each row as 30 days, but paging moves by calendar months.
 * PageTop and RowTop only propose a new top and leave the object unchanged.
 */
#include "plugins/schedule/model/TimeScale.h"

#include "foundation/LocalTime.h"

#include <cmath>
#include <ctime>

namespace {

int32_t FirstSupported()
{
    return LocalTime::Make(LocalTime::kFirstYear, 1, 1, 0, 0, 0);
}

int32_t LastSupported()
{
    return LocalTime::Make(LocalTime::kLastYear, 12, 31, 23, 59, 0);
}

// Counts months across years, so that differences work over New Year: December 2020 gives 1451 and
// January 2021 gives 1452.
int MonthIndex(int32_t time)
{
    std::tm fields = {};
    LocalTime::Split(time, &fields);
    return fields.tm_year * 12 + fields.tm_mon;
}

}  // namespace

int TimeScale::Step() const
{
    switch (scale) {
    case 60: {
        // The number of text lines that fit in an hour row decides how fine the step is: 40 / 15 =
        // 2 lines give 10 minutes, and 29 / 15 = 1 gives 15.
        const int rows = fontHeight > 0 ? pitch / fontHeight : 0;
        return rows < 2 ? 15 : rows <= 3 ? 10 : rows <= 5 ? 5 : 1;
    }
    case 120: return 30;
    case 180: return 60;
    case 360: return 120;
    case 720: return 240;
    case kDayScale: return pitch > 23 ? 60 : 120;
    default: return 1440;
    }
}

int32_t TimeScale::Reference() const
{
    if (scale != kMonthScale) return top;
    std::tm fields = {};
    if (!LocalTime::Split(top, &fields)) return top;
    fields.tm_mday = 1;
    fields.tm_hour = fields.tm_min = fields.tm_sec = 0;
    return LocalTime::Join(fields);
}

int TimeScale::TimeToY(int32_t time, int exact) const
{
    return TimeToYFrom(Reference(), time, exact);
}

int TimeScale::TimeToYFrom(int32_t reference, int32_t time, int exact) const
{
    // A minimised window has rows of 0 pixels; a scale of 0 comes only from bad settings.
    if (scale <= 0 || pitch <= 0) return 0;
    // A time of 0 stands for the current time.
    if (time == 0) time = static_cast<int32_t>(std::time(nullptr));
    const int step = Step();
    const double perStep = static_cast<double>(pitch) / (static_cast<double>(scale) / step);
    int64_t minutes = (static_cast<int64_t>(time) - reference) / 60;
    if (exact) {
        if (scale == kMonthScale) return static_cast<int>(minutes * perStep / step);
        // Multiplies before dividing to keep the precision: 90 minutes at 40 pixels per hour give
        // 60.
        return static_cast<int>(minutes * pitch / scale);
    }
    // Kept from 0 to step - 1 also for times before the reference, so that they round to the
    // nearest step too: with a step of 10, -7 has remainder 3 and goes to -10.
    const int64_t remainder = ((minutes % step) + step) % step;
    minutes -= remainder;
    if (remainder * 2 >= step) minutes += step;
    if (scale == kMonthScale)
        return static_cast<int>(static_cast<double>(minutes / step) * perStep);
    // Whole rows are counted in integers, so row borders fall exactly on multiples of the pitch,
    // and only the rest uses the fractional step height. At 60, with a pitch of 40 and a step of
    // 10, 100 minutes give 40 + 26 = 66.
    return static_cast<int>((minutes / scale) * pitch +
                            static_cast<int64_t>(((minutes % scale) / step) * perStep));
}

int32_t TimeScale::YToTime(int y, int exact, int noUpperClamp) const
{
    const int step = Step();
    int64_t minutes = 0;
    if (scale <= 0 || pitch <= 0) {
        minutes = 0;
    } else if (scale == kMonthScale) {
        const double perStep = static_cast<double>(pitch) / (static_cast<double>(scale) / step);
        minutes = static_cast<int64_t>(static_cast<double>(y) * step / perStep);
    } else {
        // Rounds down also above the area: y -1 at 40 pixels per hour is -1.5 minutes and becomes
        // -2, not -1.
        minutes = static_cast<int64_t>(std::floor(static_cast<double>(y) * scale / pitch));
    }
    if (!exact) minutes -= ((minutes % step) + step) % step;
    int64_t time = static_cast<int64_t>(Reference()) + minutes * 60;
    if (!noUpperClamp && time > LastSupported()) time = LastSupported();
    if (time < FirstSupported()) time = FirstSupported();
    // Without the upper clamp the sum can exceed 32 bits, so it is limited before the cast.
    if (time > INT32_MAX) time = INT32_MAX;
    return static_cast<int32_t>(time);
}

int32_t TimeScale::MovedByMonths(int months) const
{
    std::tm fields = {};
    if (!LocalTime::Split(top, &fields)) return -1;
    fields.tm_mon += months;
    return LocalTime::Join(fields);
}

int TimeScale::PageTop(int direction, int height, int32_t* newTop) const
{
    // Paging earlier measures the page without the upper clamp; otherwise a top near the last
    // supported year would give too short a page.
    const int32_t bottom = YToTime(height, 1, direction < 0 ? 1 : 0);
    int64_t moved = 0;
    if (scale == kMonthScale) {
        int months = MonthIndex(bottom) + 1 - MonthIndex(top);
        if (months < 1) months = 1;
        moved = MovedByMonths(direction * months);
    } else {
        const int64_t unit = static_cast<int64_t>(scale) * 60;
        // Only whole rows count, so a row cut off at the bottom heads the next page: 100 pixels at
        // a pitch of 40 move by 2 rows. An area lower than one row still moves by 1.
        int64_t units = (static_cast<int64_t>(bottom) - top) / unit;
        if (units < 1) units = 1;
        moved = top + direction * units * unit;
    }
    if (direction < 0 && moved < FirstSupported()) moved = FirstSupported();
    if (moved < FirstSupported() || moved > LastSupported()) return 0;
    if (!LocalTime::InSupportedYears(static_cast<int32_t>(moved))) return 0;
    *newTop = static_cast<int32_t>(moved);
    return 1;
}

int TimeScale::RowTop(int direction, int32_t* newTop) const
{
    const int64_t moved = scale == kMonthScale ? MovedByMonths(direction)
                                               : top + static_cast<int64_t>(direction) * scale * 60;
    // Unlike PageTop, a step before the first supported time is refused, not shortened. This also
    // catches the -1 of a failed month conversion.
    if (moved < FirstSupported() || moved > LastSupported()) return 0;
    *newTop = static_cast<int32_t>(moved);
    return 1;
}
