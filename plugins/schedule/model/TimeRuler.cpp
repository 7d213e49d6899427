/*
 * Turns saved settings, scale switches, scrolls and zoom or time drags into changes of the shared
 * TimeScale and of the ruler's own end time. Restore sets the scale and row height first, then the
 * aligned top, then the end, because each is computed from the ones before. Row heights live in
 * view.pitch while in use and go back to their hour, day or month slot when the scale changes or
 * the settings are saved. SetScale and SetTopTime leave the end as it was, so UpdateEnd has to
 * follow before GetEndTime or ScrollTo can rely on it. AdjustZoom, DragTop and DragRows only
 * compute, and their callers apply the results.
 */
#include "plugins/schedule/model/TimeRuler.h"

#include "foundation/LocalTime.h"

#include <algorithm>
#include <ctime>

namespace {

bool IsHourScale(int scale)
{
    return scale == 60 || scale == 120 || scale == 180 || scale == 360 || scale == 720;
}

bool IsKnownScale(int scale)
{
    return IsHourScale(scale) || scale == TimeScale::kDayScale || scale == TimeScale::kMonthScale;
}

int32_t FirstSupported()
{
    return LocalTime::Make(LocalTime::kFirstYear, 1, 1, 0, 0, 0);
}

int32_t LastSupported()
{
    return LocalTime::Make(LocalTime::kLastYear, 12, 31, 23, 59, 0);
}

// Rounds up, so a partly shown row counts: 100 pixels at 40 per row give 3. Empty sizes give 1,
// which also avoids the division by zero.
int RowsIn(int clientHeight, int rowHeight)
{
    if (rowHeight <= 0 || clientHeight <= 0) return 1;
    return (clientHeight + rowHeight - 1) / rowHeight;
}

}  // namespace

// A saved scale of 0 means no settings: the scale becomes 60 and the row heights stay as they are.
// The top is today's date with the saved time of day, or 9:00 when there is none.
void TimeRuler::Restore(const Saved& saved, int32_t now, int clientHeight)
{
    int scale = saved.viewMode;
    if (scale == 0) {
        scale = 60;
    } else {
        hourHeight = saved.hourHeight > 0 ? saved.hourHeight : kDefaultRowHeight;
        dayHeight = saved.dayHeight > 0 ? saved.dayHeight : kDefaultRowHeight;
        monthHeight = saved.monthHeight > 0 ? saved.monthHeight : kDefaultRowHeight;
    }
    scaleB = IsHourScale(saved.viewModeB) ? saved.viewModeB : 60;
    std::tm today = {};
    int hour = 9;
    int minute = 0;
    std::tm begin = {};
    if (saved.beginTime != 0 && LocalTime::Split(saved.beginTime, &begin)) {
        hour = begin.tm_hour;
        minute = begin.tm_min;
    }
    int32_t top = now;
    if (LocalTime::Split(now, &today)) {
        today.tm_hour = hour;
        today.tm_min = minute;
        today.tm_sec = 0;
        top = LocalTime::Join(today);
    }
    int height = scale == TimeScale::kDayScale     ? dayHeight
                 : scale == TimeScale::kMonthScale ? monthHeight
                                                   : hourHeight;
    // An unknown scale, or a row taller than the whole ruler, falls back to the hour view at the
    // default height. The remembered heights are left alone.
    if (!IsKnownScale(scale) || height > clientHeight) {
        scale = 60;
        height = kDefaultRowHeight;
    }
    view.scale = scale;
    view.pitch = height;
    // A date that Join could not convert is not positive, so the current time stands in for it.
    // The next line aligns the top, which needs view.scale to be set already.
    view.top = top > 0 ? top : now;
    view.top = GetTopTime();
    UpdateEnd(clientHeight);
}

TimeRuler::Saved TimeRuler::Save()
{
    KeepRowHeight();
    return {view.scale, scaleB, hourHeight, dayHeight, monthHeight, view.top};
}

int32_t TimeRuler::AlignToRow(int32_t time, int scale)
{
    std::tm fields = {};
    if (!LocalTime::Split(time, &fields)) return time;
    fields.tm_min = 0;
    fields.tm_sec = 0;
    // The hour is cut to a multiple of the row's hours: at 180, 14:35 becomes 14 - 14 % 3 = 12:00.
    // At 60 clearing the minutes is enough.
    if (scale >= 120 && scale <= 720) fields.tm_hour -= fields.tm_hour % (scale / 60);
    if (scale == TimeScale::kDayScale || scale == TimeScale::kMonthScale) fields.tm_hour = 0;
    if (scale == TimeScale::kMonthScale) fields.tm_mday = 1;
    const int32_t aligned = LocalTime::Join(fields);
    return aligned < 0 ? time : aligned;
}

int32_t TimeRuler::GetEndTime() const
{
    // Rows of several hours have their end cut to the hour only: an end of 17:00 at 180 stays
    // 17:00 instead of falling back to 15:00.
    const int scale = view.scale >= 120 && view.scale <= 720 ? 60 : view.scale;
    return AlignToRow(end, scale);
}

void TimeRuler::UpdateEnd(int clientHeight)
{
    // The whole last row counts, also when only part of it is shown.
    const int rows = RowsIn(clientHeight, view.pitch);
    // Needs the top, scale and pitch to be up to date. The upper clamp is off, so the end may lie
    // past the last supported year when the top is near it.
    end = view.YToTime(rows * std::max(view.pitch, 1), 1, 1);
}

int TimeRuler::GetStep(int scale) const
{
    // Works on a copy, so asking about another scale leaves the view alone. The copy keeps the
    // current pitch, which the steps at 60 and 1440 depend on.
    TimeScale other = view;
    if (scale != 0) other.scale = scale;
    return other.Step();
}

void TimeRuler::KeepRowHeight()
{
    if (view.scale == TimeScale::kDayScale) {
        dayHeight = view.pitch;
    } else if (view.scale == TimeScale::kMonthScale) {
        monthHeight = view.pitch;
    } else {
        hourHeight = view.pitch;
    }
}

// All hour scales count as one view: asking for 120 while at 60 changes nothing, and coming from
// the day view it brings back scaleB, not 120.
int TimeRuler::SetScale(int scale)
{
    const bool hourView = IsHourScale(scale);
    if (hourView ? IsHourScale(view.scale) : scale == view.scale) return 0;
    // The old pitch and hour scale have to be stored before the lines below overwrite them.
    KeepRowHeight();
    if (IsHourScale(view.scale)) scaleB = view.scale;
    if (hourView) {
        view.scale = scaleB;
        view.pitch = hourHeight;
    } else {
        view.scale = scale;
        view.pitch = scale == TimeScale::kDayScale ? dayHeight : monthHeight;
    }
    view.top = GetTopTime();
    return 1;
}

// Works in 64 bits so that top + span cannot overflow. The lower limit is applied last and
// therefore wins when the span is longer than the supported period.
int32_t TimeRuler::Clamped(int64_t top, int64_t span) const
{
    const int64_t first = FirstSupported();
    const int64_t last = LastSupported();
    if (top + span > last) top = last - span;
    if (top < first) top = first;
    return static_cast<int32_t>(top);
}

int TimeRuler::ScrollTo(int32_t t, int clientHeight)
{
    const int64_t rowSeconds = static_cast<int64_t>(view.scale) * 60;
    // The distance from the top to the start of the last row. The row is added back when the new
    // end is set, so the period keeps its length.
    const int64_t span = std::max<int64_t>(0, static_cast<int64_t>(end) - view.top - rowSeconds);
    const int rows = RowsIn(clientHeight, view.pitch);
    std::tm top = {};
    std::tm target = {};
    if (!LocalTime::Split(view.top, &top) || !LocalTime::Split(t, &target)) return 0;
    std::tm candidate = target;
    candidate.tm_hour = top.tm_hour;
    candidate.tm_min = top.tm_min;
    candidate.tm_sec = top.tm_sec;
    if (IsHourScale(view.scale)) {
        const int32_t start = LocalTime::Join(candidate);
        const int64_t shown = rows * rowSeconds;
        const int64_t last = start + shown;
        const int days = last > INT32_MAX
                             ? 2
                             : static_cast<int>(LocalTime::DayNumber(start) !=
                                                LocalTime::DayNumber(static_cast<int32_t>(last)));
        const int64_t middle = start + shown / 2;
        // Starts on t's day at the top's time of day, unless most of the rows would then fall on
        // the next day. With 10 hourly rows, a top at 18:00 has its middle at 23:00 and stays; at
        // 20:00 the middle is 01:00, so the top goes one day back and t's morning is shown.
        const bool keep = days == 0 || (middle <= INT32_MAX &&
                                        LocalTime::DayNumber(static_cast<int32_t>(middle)) ==
                                            LocalTime::DayNumber(start));
        if (!keep) --candidate.tm_mday;
    } else {
        // The rows to leave above t so that it lands in the middle: 3 of 7 rows, and 2 of 6, the
        // upper of the two middle rows.
        const int half = rows / 2 - (rows % 2 == 0 ? 1 : 0);
        if (view.scale == TimeScale::kMonthScale) {
            candidate.tm_mday = 1;
            candidate.tm_mon -= half;
        } else {
            candidate.tm_mday -= half;
        }
    }
    const int32_t joined = LocalTime::Join(candidate);
    const int32_t moved =
        AlignToRow(Clamped(joined < 0 ? FirstSupported() : joined, span), view.scale);
    if (moved == view.top) return 0;
    view.top = moved;
    end = static_cast<int32_t>(std::min<int64_t>(moved + span + rowSeconds, INT32_MAX));
    return 1;
}

int TimeRuler::SetTopTime(int32_t top)
{
    if (!LocalTime::InSupportedYears(top)) return 0;
    view.top = AlignToRow(top, view.scale);
    return 1;
}

// Below one font height the hour scales switch to a coarser one, and above their limit to a finer
// one. With a font of 15, a height of 14 at 60 becomes 30 at 120. The new height sits exactly on
// the new scale's limit, and the comparisons are strict, so the next call does not switch straight
// back.
void TimeRuler::AdjustZoom(int* height, int* scale, int fontHeight, int clientHeight)
{
    const int h = *height;
    const int font = fontHeight;
    switch (*scale) {
    case 60:
        if (h < font) *height = 2 * font, *scale = 120;
        break;
    case 120:
        if (h < font)
            *height = font * 3 / 2, *scale = 180;
        else if (h > 2 * font)
            *height = font, *scale = 60;
        break;
    case 180:
        if (h < font)
            *height = 2 * font, *scale = 360;
        else if (h > font * 3 / 2)
            *height = font, *scale = 120;
        break;
    case 360:
        if (h < font)
            *height = 2 * font, *scale = 720;
        else if (h > 2 * font)
            *height = font, *scale = 180;
        break;
    case 720:
        if (h < font)
            *height = font;
        else if (h > 2 * font)
            *height = font, *scale = 360;
        break;
    case TimeScale::kDayScale:
        if (h < font) *height = font;
        break;
    case TimeScale::kMonthScale:
        if (h <= 30) *height = 31;
        break;
    default: break;
    }
    // Applied last, so in a very low window the cap overrides the minimum heights above.
    if (clientHeight > 0 && *height > clientHeight) *height = clientHeight;
}

int32_t TimeRuler::DragTop(int32_t dragTop, int scale, int rows)
{
    const int64_t rowSeconds =
        scale == TimeScale::kMonthScale ? kMonthRowSeconds : static_cast<int64_t>(scale) * 60;
    // Computed in 64 bits, so that a long drag is refused below instead of wrapping round. The
    // result is not aligned to a row; SetTopTime does that.
    const int64_t candidate = dragTop + rows * rowSeconds;
    if (candidate <= 0 || candidate > INT32_MAX || candidate == dragTop) return 0;
    if (!LocalTime::InSupportedYears(static_cast<int32_t>(candidate))) return 0;
    return static_cast<int32_t>(candidate);
}

int TimeRuler::DragRows(int startY, int y, int rowHeight)
{
    if (rowHeight <= 0) return 0;
    // Doubles before dividing, so half a row already counts: 20 pixels at a height of 40 give 1.
    // Shorter drags give 0 either way, and dragging down gives negative rows.
    return 2 * (startY - y) / rowHeight;
}
