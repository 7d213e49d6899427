/*
 * Draws the ruler in layers: first the rows of the time scale, then the date strip at the left,
 * then the frame over both. Rows and strip each walk forward from the scale's start, split every
 * time into local fields, and stop at the bottom of the client area or past the last year drawn.
 * Both get their texts from RulerLabels and place them with Label, and the rows also report
 * through *end where the shown period ends. Paint saves the device context and restores it at the
 * end, so the helpers may leave pens, brushes and colours changed.
 */
#include "plugins/schedule/window/TimeRulerPainter.h"

#include "foundation/DrawLine.h"
#include "foundation/GdiOwners.h"
#include "foundation/protocol/CalendarMessages.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/LocalTime.h"
#include "plugins/schedule/model/RulerLabels.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

const COLORREF kCurrentRowColour = 0x0000FF;
const int kLastYear = 2030;

// January 2030 is still drawn and February 2030 is the first month refused, since tm_mon counts
// from 0.
bool PastTheYears(const std::tm& fields)
{
    return fields.tm_year + 1900 > kLastYear ||
           (fields.tm_year + 1900 == kLastYear && fields.tm_mon >= 1);
}

// The red frame of the row that holds the current time, inset by a pixel but at the bottom.
void FrameCurrent(HDC dc, const RECT& cell)
{
    const GdiPen red(CreatePen(PS_SOLID, 1, kCurrentRowColour));
    const HGDIOBJ old = SelectObject(dc, red);
    // The null brush keeps Rectangle from filling the cell, which would wipe out the label drawn
    // before. It stays selected until Paint restores the context; only the pen goes back here,
    // because red must not be selected any more when it leaves scope.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom);
    SelectObject(dc, old);
}

// The value that starts a new span in the date strip: the date (hour scales), the month
// (1440) or the year (43200).
int SpanValue(const std::tm& fields, int scale)
{
    if (scale == TimeScale::kMonthScale) return fields.tm_year;
    if (scale == TimeScale::kDayScale) return fields.tm_year * 12 + fields.tm_mon;
    // A day of the year is at most 365, so a factor of 400 keeps the days of different years
    // apart: 31 December 2023 gives 123 * 400 + 364 = 49564, and 1 January 2024 gives 49600.
    return fields.tm_year * 400 + fields.tm_yday;
}

}  // namespace

COLORREF TimeRulerPainter::DayColour(int32_t time) const
{
    // Stays 0, which is black, when the host leaves the message unanswered. The block points at
    // this local, which works because SendMessageA returns only after the host has handled the
    // message.
    int32_t colour = 0;
    DayColoursBlock block = {time, 1, &colour};
    if (host_ == nullptr) return 0;
    SendMessageA(host_, MainWindowMessage::UM_CALENDAR_DAY_COLOURS, 0,
                 reinterpret_cast<LPARAM>(&block));
    // Keeps the three colour bytes and drops the top byte.
    return static_cast<COLORREF>(colour) & 0xFFFFFF;
}

// Measures the text first, then draws it from a corner moved in by half of the spare space on each
// axis. In a cell 20 wide, a text 12 wide leaves 8 spare and starts 4 in; the 16 that remain still
// hold it, so it wraps as measured.
void TimeRulerPainter::Label(HDC dc, const std::string& text, RECT cell, COLORREF colour) const
{
    RECT measured = cell;
    Draw(dc, text.c_str(), static_cast<int>(text.size()), &measured,
         DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK, nullptr);
    // Text larger than the cell would give a negative spare and start outside the cell; with 0 it
    // starts at the cell's left or top edge instead.
    const int spareWidth =
        std::max<LONG>(0, (cell.right - cell.left) - (measured.right - measured.left));
    const int spareHeight =
        std::max<LONG>(0, (cell.bottom - cell.top) - (measured.bottom - measured.top));
    RECT placed = {cell.left + spareWidth / 2, cell.top + spareHeight / 2, cell.right, cell.bottom};
    SetTextColor(dc, colour);
    Draw(dc, text.c_str(), static_cast<int>(text.size()), &placed, DT_NOPREFIX | DT_WORDBREAK,
         nullptr);
}

void TimeRulerPainter::Paint(HDC dc, const RECT& client, const TimeScale& scale, int eraBase,
                             int32_t now, int32_t* end)
{
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    if (scale.scale == TimeScale::kMonthScale) {
        PaintMonthRows(dc, client, scale, now, end);
    } else {
        PaintRows(dc, client, scale, now, end);
    }
    PaintStrip(dc, client, scale, eraBase);
    // The frame: white along the top and the left, black (doubled) along the bottom and the
    // right, and the strip's edge.
    SelectObject(dc, GetStockObject(WHITE_PEN));
    DrawLine(dc, 0, 0, client.right, 0);
    DrawLine(dc, 0, 0, 0, client.bottom);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DrawLine(dc, 0, client.bottom - 1, client.right, client.bottom - 1);
    DrawLine(dc, 0, client.bottom - 2, client.right, client.bottom - 2);
    DrawLine(dc, client.right - 1, 0, client.right - 1, client.bottom);
    DrawLine(dc, client.right - 2, 0, client.right - 2, client.bottom);
    DrawLine(dc, kStripWidth, 0, kStripWidth, client.bottom);
    RestoreDC(dc, saved);
}

void TimeRulerPainter::PaintRows(HDC dc, const RECT& client, const TimeScale& scale, int32_t now,
                                 int32_t* end)
{
    // A pitch of zero would never let the loop below reach the bottom. *end is left as it was in
    // that case.
    if (scale.pitch <= 0) return;
    // The scale counts minutes. The sums are made in 64 bits so that a row beyond the 32-bit time
    // range is noticed by the test below instead of wrapping round.
    const int64_t rowSeconds = scale.scale * 60LL;
    int64_t rowStart = scale.top;
    // A row that begins exactly at client.bottom is still counted: with a pitch of 20 and a bottom
    // of 100, rows 0 to 5 are walked and *end lies six rows after the top.
    for (int row = 0; row * static_cast<int64_t>(scale.pitch) <= client.bottom; ++row) {
        rowStart = static_cast<int64_t>(scale.top) + row * rowSeconds;
        std::tm fields = {};
        if (rowStart > INT32_MAX || !LocalTime::Split(static_cast<int32_t>(rowStart), &fields) ||
            PastTheYears(fields))
            break;
        const RECT cell = {kStripWidth, row * scale.pitch, client.right, (row + 1) * scale.pitch};
        DrawLine(dc, kStripWidth, cell.bottom - 1, client.right, cell.bottom - 1);
        // Only the day scale asks the host for a colour here. At the hour scales the strip shows
        // the dates, and PaintStrip colours them.
        const COLORREF colour = scale.scale == TimeScale::kDayScale
                                    ? DayColour(static_cast<int32_t>(rowStart))
                                    : RGB(0, 0, 0);
        Label(dc, RulerLabels::Unit(fields, scale.scale, weekdays_), cell, colour);
        if (now >= rowStart && now < rowStart + rowSeconds) FrameCurrent(dc, cell);
    }
    if (end != nullptr)
        *end = static_cast<int32_t>(std::min<int64_t>(rowStart + rowSeconds, INT32_MAX));
}

void TimeRulerPainter::PaintMonthRows(HDC dc, const RECT& client, const TimeScale& scale,
                                      int32_t now, int32_t* end)
{
    // A label "%m\n月" spans each month's shown days. Its edges come from the same conversion
    // as the area's boxes and the now line: a day is a thirtieth of a row, in fractions of a
    // pixel.
    const int32_t reference = scale.Reference();
    std::tm month = {};
    if (scale.pitch <= 0 || !LocalTime::Split(reference, &month)) return;
    std::tm current = {};
    LocalTime::Split(now, &current);
    int top = 0;
    int32_t next = reference;
    for (;;) {
        // After December tm_mon becomes 12. Splitting the joined time again gives proper fields,
        // which the year test and the next round rely on.
        std::tm following = month;
        ++following.tm_mon;
        next = LocalTime::Join(following);
        if (next <= 0 || !LocalTime::Split(next, &following)) break;
        // Each edge is computed from the same reference rather than from the edge before, so
        // rounding does not add up from month to month.
        const int bottom = scale.TimeToYFrom(reference, next, 1);
        // The last month is cut at the client's bottom, which centres its label in the part that
        // can be seen.
        const RECT cell = {kStripWidth, top, client.right, std::min<int>(bottom, client.bottom)};
        DrawLine(dc, kStripWidth, cell.bottom - 1, client.right, cell.bottom - 1);
        Label(dc, RulerLabels::Unit(month, TimeScale::kMonthScale, weekdays_), cell, RGB(0, 0, 0));
        if (month.tm_year == current.tm_year && month.tm_mon == current.tm_mon)
            FrameCurrent(dc, cell);
        if (bottom > client.bottom || PastTheYears(following)) break;
        top = bottom;
        month = following;
    }
    // The period shown ends with the day under the bottom pixel.
    if (end != nullptr) {
        std::tm last = {};
        // If the bottom pixel falls on 17 March, *end becomes 18 March at 00:00. When either
        // conversion fails, *end keeps the caller's value.
        if (LocalTime::Split(scale.YToTime(client.bottom, 1, 1), &last)) {
            last.tm_mday += 1;
            last.tm_hour = last.tm_min = last.tm_sec = 0;
            const int32_t dayAfter = LocalTime::Join(last);
            if (dayAfter > 0) *end = dayAfter;
        }
    }
}

void TimeRulerPainter::PaintStrip(HDC dc, const RECT& client, const TimeScale& scale, int eraBase)
{
    // The strip walks the area's pixels in steps of a day (a row at the day and month scales)
    // and draws a label each time the date, month or year changes, and once for the last span.
    if (scale.pitch <= 0) return;
    // Below the day scale the strip looks at every hour, so a new date is found to within an hour;
    // from the day scale on, one look per day is enough.
    const int64_t step = scale.scale >= TimeScale::kDayScale ? 86400 : 3600;
    int spanTop = 0;
    // -1 means that no span is open yet, so the first step opens one without closing anything.
    int spanValue = -1;
    std::tm spanFields = {};
    int32_t spanStart = scale.top;
    // Draws the open span from spanTop down to bottom. It captures by reference and reads the span
    // variables as they stand at the call, so it has to run before they are set to the next span.
    const auto close = [&](int bottom, int last) {
        const RECT cell = {0, spanTop, kStripWidth, bottom};
        DrawLine(dc, 0, bottom - 1, kStripWidth, bottom - 1);
        const COLORREF colour =
            scale.scale < TimeScale::kDayScale ? DayColour(spanStart) : RGB(0, 0, 0);
        Label(dc, RulerLabels::Group(spanFields, scale.scale, eraBase, weekdays_, last), cell,
              colour);
    };
    for (int64_t time = scale.top; time <= INT32_MAX; time += step) {
        // A start that lies above the area is pulled down to its top edge.
        const int y = std::max(0, scale.TimeToY(static_cast<int32_t>(time), 1));
        std::tm fields = {};
        if (!LocalTime::Split(static_cast<int32_t>(time), &fields) || PastTheYears(fields)) break;
        if (y >= client.bottom) break;
        const int value = SpanValue(fields, scale.scale);
        if (value != spanValue) {
            // If midnight falls at y 120, the old date gets the cell from 0 to 120 with its line
            // at 119, and the new span starts at 120.
            if (spanValue != -1) close(y, 0);
            spanTop = y;
            spanValue = value;
            spanFields = fields;
            spanStart = static_cast<int32_t>(time);
        }
    }
    // The loop closes a span only when the next one begins, so the last one is still open here and
    // takes the rest of the strip, also when the loop stopped at the last year.
    if (spanValue != -1) close(client.bottom, 1);
}
