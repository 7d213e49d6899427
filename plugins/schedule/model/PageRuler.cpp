/*
 * Computes the printed time ruler's rows and groups without drawing them. LayOutPageRuler walks
 * from the scale's reference time one unit at a time, adds a row for each step and opens a new
 * group when the day, month or year changes. Heights add up in thousandths of a pixel and are cut
 * to whole pixels only for the cells, so rounding does not pile up.
 */
#include "plugins/schedule/model/PageRuler.h"

#include "foundation/LocalTime.h"
#include "plugins/schedule/model/RulerLabels.h"

#include <algorithm>

namespace {

// A row of the unit starts a group: midnight at the hour scales, the 1st at the day scale,
// January at the month scale.
int StartsGroup(const std::tm& fields, int scale)
{
    if (scale == TimeScale::kMonthScale) return fields.tm_mon == 0;
    if (scale == TimeScale::kDayScale) return fields.tm_mday == 1;
    return fields.tm_hour == 0;
}

int DaysInMonth(const std::tm& fields)
{
    // Measured from noon to noon and rounded by half a day, so an hour gained or lost to summer
    // time does not change the count: 31 days less an hour still give 31. If Join fails, 30 is
    // used.
    std::tm next = fields;
    next.tm_mday = 1;
    next.tm_hour = 12;
    next.tm_min = next.tm_sec = 0;
    const int32_t first = LocalTime::Join(next);
    ++next.tm_mon;
    const int32_t following = LocalTime::Join(next);
    return first < 0 || following < 0 ? 30 : static_cast<int>((following - first + 43200) / 86400);
}

// The next row's first time: one unit on, or the next month at the month scale.
int32_t NextRow(int32_t time, const std::tm& fields, int scale)
{
    if (scale != TimeScale::kMonthScale) return time + scale * 60;
    std::tm next = fields;
    next.tm_mday = 1;
    next.tm_hour = next.tm_min = next.tm_sec = 0;
    ++next.tm_mon;
    return LocalTime::Join(next);
}

}  // namespace

PageRulerLayout LayOutPageRuler(const PageRulerInput& input)
{
    PageRulerLayout layout;
    const int span = input.screenHeight - 20;
    const int scale = input.scale.scale;
    if (span <= 0 || input.scale.pitch <= 0 || input.pageHeight <= input.headerHeight)
        return layout;
    // One unit's height in thousandths of a pixel.
    const int64_t unit = static_cast<int64_t>(input.pageHeight - input.headerHeight) *
                         input.scale.pitch * 1000 / span;
    if (unit <= 0) return layout;
    const int64_t bottom = static_cast<int64_t>(input.pageHeight) * 1000;
    int64_t y = static_cast<int64_t>(input.headerHeight) * 1000;
    int32_t time = input.scale.Reference();
    int groupValue = -1;
    while (y < bottom && time > 0) {
        std::tm fields = {};
        if (!LocalTime::Split(time, &fields) || !LocalTime::InSupportedYears(time)) break;
        // The unit stands for 30 days at the month scale: a unit of 60000 makes a 31-day month
        // 62000, or 62 pixels.
        const int64_t height =
            scale == TimeScale::kMonthScale ? unit * DaysInMonth(fields) / 30 : unit;
        PageRulerCell row;
        row.top = static_cast<int>(y / 1000);
        row.bottom = static_cast<int>(std::min(bottom, y + height) / 1000);
        row.label = RulerLabels::Unit(fields, scale, input.weekdays);
        row.solidTop = layout.units.empty() || StartsGroup(fields, scale);
        row.colourDay = scale == TimeScale::kDayScale ? time : 0;
        layout.units.push_back(row);

        // The day of the year stays below 400, so days of different years cannot share a value.
        const int value = scale == TimeScale::kMonthScale ? fields.tm_year
                          : scale == TimeScale::kDayScale ? fields.tm_year * 12 + fields.tm_mon
                                                          : fields.tm_year * 400 + fields.tm_yday;
        if (value != groupValue) {
            PageRulerCell group;
            group.top = row.top;
            group.label = RulerLabels::Group(fields, scale, input.eraBase, input.weekdays, 0);
            group.colourDay = scale < TimeScale::kDayScale ? time : 0;
            layout.groups.push_back(group);
            groupValue = value;
        }
        // The first row opens a group, because -1 matches no value, so back() has an element here.
        layout.groups.back().bottom = row.bottom;
        y += height;
        time = NextRow(time, fields, scale);
    }
    return layout;
}

int PageFontHeight(int headerHeight, int step, int pageHeight, int screenHeight)
{
    // A header of 40 gives 28; with a step of 20, a page of 1000 and a screen of 800 the step
    // allows only 25.
    const int byHeader = headerHeight * 7 / 10;
    if (screenHeight <= 0) return byHeader;
    return std::min<int64_t>(byHeader, static_cast<int64_t>(step) * pageHeight / screenHeight);
}
