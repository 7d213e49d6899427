/*
 * Draws the schedule area in layers: column lines and result strips, the time grid, the
 * appointment boxes, the line for the present time and the selection. Each layer covers the ones
 * before it, so the order of the calls in Paint matters. Boxes come from the column model, which
 * loads a column when it is first painted, and the time scale turns times into y positions.
 * Painting also changes state: it stores the font's widest character for the labels, and the
 * selection step may move or drop the selection kept in the view.
 */
#include "plugins/schedule/window/AreaPainter.h"

#include "foundation/DrawLine.h"
#include "foundation/GdiOwners.h"
#include "foundation/GdiSelection.h"
#include "foundation/LocalTime.h"

#include <algorithm>
#include <ctime>

namespace {

const COLORREF kGridColour = RGB(128, 128, 128);
const COLORREF kResultStripColour = RGB(240, 240, 240);
// In a COLORREF blue is the high byte, so this is pure blue and the selection colour below is dark
// blue.
const COLORREF kNowColour = 0xFF0000;
const COLORREF kSelectionColour = 0x800000;
const int kLastGridYear = 2030;

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    const GdiBrush brush(CreateSolidBrush(colour));
    if (brush == nullptr) return;
    FillRect(dc, &rect, brush);
}

// Stored colours are COLORREF values; anything above the 24 colour bits is dropped.
COLORREF ColourOf(uint32_t colour)
{
    return static_cast<COLORREF>(colour & 0xFFFFFF);
}

// Boxes are laid out from the first shown user, so only x is shifted. With columns 100 wide and 3
// scrolled off to the left, the offset is 300 and a box at 320 lands at 20.
RECT ToRect(const BoxRect& box, int offset)
{
    return {box.left - offset, box.top, box.right - offset, box.bottom};
}

}  // namespace

void AreaPainter::Paint(HDC dc, const RECT& client, HFONT font, int32_t now, int shownUsers)
{
    // Everything set on the device context from here on, such as font, background mode and text
    // colour, is undone by RestoreDC at the end.
    const int saved = SaveDC(dc);
    if (font != nullptr) SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICA metrics = {};
    // Measured after the font is selected, as PaintLabel uses the width to decide whether a box
    // has room for a label.
    GetTextMetricsA(dc, &metrics);
    maxCharWidth_ = metrics.tmMaxCharWidth;
    PaintColumnLines(dc, client);
    PaintGrid(dc, client);
    PaintColumns(dc, client);
    PaintNow(dc, client, now);
    if (shownUsers > 0) PaintSelection(dc, client);
    RestoreDC(dc, saved);
}

void AreaPainter::PaintColumnLines(HDC dc, const RECT& client) const
{
    const int width = view_.columnWidth;
    // A width of 0 would keep both loops below from advancing.
    if (width <= 0) return;
    if (view_.resultView) {
        const int strip = static_cast<int>(width * AppointmentLayout::kResultShare + 1);
        // Each strip lies at the right end of its column, and the loop runs one column past the
        // edge to cover a column that is partly visible. FillRect leaves out the right edge: a
        // strip of 31 before the line at 100 fills pixels 70 to 99.
        for (int x = width; x <= client.right + width; x += width) {
            const RECT rect = {x - strip + 1, client.top, x, client.bottom};
            Fill(dc, rect, kResultStripColour);
        }
    }
    const GdiSelection pen(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    for (int x = 0; x <= client.right; x += width) DrawLine(dc, x, client.top, x, client.bottom);
}

void AreaPainter::PaintGrid(HDC dc, const RECT& client) const
{
    const TimeScale& scale = view_.scale;
    if (scale.pitch <= 0 || scale.scale <= 0) return;
    const GdiPen solid(CreatePen(PS_SOLID, 1, kGridColour));
    const GdiPen dotted(CreatePen(PS_DOT, 1, kGridColour));
    if (solid == nullptr || dotted == nullptr) return;
    const HGDIOBJ old = SelectObject(dc, dotted);
    std::tm fields = {};
    if (scale.scale != TimeScale::kMonthScale) {
        for (int row = 0; row * static_cast<int64_t>(scale.pitch) <= client.bottom; ++row) {
            // The scale is in minutes per row: at 30 minutes, row 4 is 7200 seconds after the top.
            // The sum is 64 bits wide so that passing the 32-bit time range is noticed instead of
            // wrapping.
            const int64_t time = static_cast<int64_t>(scale.top) + row * scale.scale * 60LL;
            if (time > INT32_MAX || !LocalTime::Split(static_cast<int32_t>(time), &fields)) break;
            // The grid ends with January 2030; the first row in February 2030 or later stops the
            // loop.
            if (fields.tm_year + 1900 > kLastGridYear ||
                (fields.tm_year + 1900 == kLastGridYear && fields.tm_mon >= 1))
                break;
            // Solid lines mark the first of a month at the day scale and midnight at the finer
            // scales; the other rows are dotted.
            const bool strong = scale.scale == TimeScale::kDayScale
                                    ? fields.tm_mday == 1
                                    : fields.tm_hour == 0 && fields.tm_min == 0;
            SelectObject(dc, strong ? solid.Get() : dotted.Get());
            DrawLine(dc, client.left, row * scale.pitch, client.right, row * scale.pitch);
        }
    } else {
        // No real month or year is -1, so the first row is always drawn, and drawn solid.
        int lastMonth = -1;
        int lastYear = -1;
        const int64_t stepSeconds = scale.Step() * 60LL;
        for (int64_t time = scale.top; time <= INT32_MAX; time += stepSeconds) {
            const int y = scale.TimeToY(static_cast<int32_t>(time), 1);
            if (y > client.bottom || !LocalTime::Split(static_cast<int32_t>(time), &fields)) break;
            if (fields.tm_year + 1900 > kLastGridYear ||
                (fields.tm_year + 1900 == kLastGridYear && fields.tm_mon >= 1))
                break;
            // Several steps can fall in the same month; only the first of them gets a line, solid
            // when the year has changed as well.
            if (fields.tm_mon == lastMonth && fields.tm_year == lastYear) continue;
            SelectObject(dc, fields.tm_year != lastYear ? solid.Get() : dotted.Get());
            DrawLine(dc, client.left, y, client.right, y);
            lastMonth = fields.tm_mon;
            lastYear = fields.tm_year;
        }
    }
    // The old pen goes back before the two pens go out of scope, since GDI does not delete an
    // object that is still selected.
    SelectObject(dc, old);
}

void AreaPainter::PaintColumns(HDC dc, const RECT& client)
{
    const int offset = view_.columnWidth * view_.firstShown;
    const int last = std::min(columns_.GetCount(), view_.firstShown + view_.shownCount);
    // A small update (a tip moved off the area during a drag) paints only the boxes under it.
    RECT update = client;
    GetClipBox(dc, &update);
    for (int i = std::max(0, view_.firstShown); i < last; ++i) {
        const ScheduleColumn* column = columns_.GetColumn(i);
        // Columns are loaded only when they come into view.
        if (!column->loaded) columns_.LoadColumns(i);
        const int own = column->user == columns_.GetOwner() ? 1 : 0;
        const GdiSelection pen(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        for (const auto& entry : column->layout.Entries()) {
            if (!entry->isBox || !entry->visible || entry->rect.IsEmpty()) continue;
            // A record whose start is 0 is painted in the result view only.
            if (!view_.resultView && entry->record.start == 0) continue;
            const RECT box = ToRect(entry->rect, offset);
            // The extra pixel is there because PaintBox fills one pixel beyond the right and
            // bottom of the layout rectangle.
            if (box.right + 1 < update.left || box.left > update.right ||
                box.bottom + 1 < update.top || box.top > update.bottom)
                continue;
            PaintBox(dc, *entry, own, offset, client);
        }
    }
}

void AreaPainter::PaintBox(HDC dc, const LayoutEntry& entry, int ownColumn, int offset,
                           const RECT& client) const
{
    RECT box = ToRect(entry.rect, offset);
    // A long item can reach far outside the window. With a client bottom of 600 the box is cut to
    // -1200 to 1800, so the edges made by the cut are still out of sight and no false frame line
    // shows.
    box.top = std::max<LONG>(box.top, -2 * client.bottom);
    box.bottom = std::min<LONG>(box.bottom, 3 * client.bottom);
    const char* text = entry.record.text;
    if (!HasPrivateHeader(text)) {
        const RECT filled = {box.left, box.top, box.right + 1, box.bottom + 1};
        Fill(dc, filled, ColourOf(entry.record.colour));
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        FrameRect(dc, &filled, black);
        int start = 0;
        int length = 0;
        AppointmentLayout::LabelOf(text, 0, &start, &length);
        PaintLabel(dc, text + start, length, box, client);
        return;
    }
    // A private item carries its colour in the header of its text, not in the record's colour
    // field. Its box is one pixel smaller at the left and top and has no black frame.
    const COLORREF colour = ColourOf(PrivateColourOf(text));
    const RECT inner = {box.left + 1, box.top + 1, box.right, box.bottom};
    Fill(dc, inner, colour);
    const GdiBrush frame(CreateSolidBrush(colour));
    if (frame != nullptr) FrameRect(dc, &inner, frame);
    // In a column that is not the owner's, the fixed label replaces the item's text.
    if (!ownColumn) {
        PaintLabel(dc, secretLabel_.c_str(), static_cast<int>(secretLabel_.size()), box, client);
        return;
    }
    int start = 0;
    int length = 0;
    AppointmentLayout::LabelOf(text, 1, &start, &length);
    PaintLabel(dc, text + start, length, box, client);
}

void AreaPainter::PaintLabel(HDC dc, const char* text, int length, RECT box,
                             const RECT& client) const
{
    // A box no wider than two of the font's widest characters gets no label.
    if (length <= 0 || box.right - box.left <= 2 * maxCharWidth_) return;
    // The box is cut to the window first, so the label is centred in the visible part of a long
    // item.
    box.top = std::max(box.top, client.top);
    box.bottom = std::min(box.bottom, client.bottom);
    if (box.bottom <= box.top) return;
    // DrawText centres vertically only for a single line, so the wrapped text is measured first
    // and then placed by hand. In a box 100 wide, a text 60 wide starts 20 from the left. A text
    // taller than the box has no spare height and starts at the top.
    RECT measured = box;
    Draw(dc, text, length, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL,
         nullptr);
    const int spareWidth =
        std::max<LONG>(0, (box.right - box.left) - (measured.right - measured.left));
    const int spareHeight =
        std::max<LONG>(0, (box.bottom - box.top) - (measured.bottom - measured.top));
    RECT placed = {box.left + spareWidth / 2, box.top + spareHeight / 2, box.right, box.bottom};
    SetTextColor(dc, RGB(0, 0, 0));
    Draw(dc, text, length, &placed, DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL, nullptr);
}

void AreaPainter::PaintNow(HDC dc, const RECT& client, int32_t now) const
{
    // The time is compared instead of the pixel, so a moment outside the visible range draws
    // nothing.
    const int32_t bottom = view_.scale.YToTime(client.bottom, 1, 0);
    if (now < view_.scale.top || now > bottom) return;
    const int y = view_.scale.TimeToY(now, 1);
    const GdiSelection pen(dc, CreatePen(PS_SOLID, 2, kNowColour));
    DrawLine(dc, client.left, y, client.right, y);
}

void AreaPainter::PaintSelection(HDC dc, const RECT& client)
{
    const int offset = view_.columnWidth * view_.firstShown;
    BoxRect selected;
    if (view_.selItem >= 0) {
        // An item without a visible box can no longer be shown as selected. The selection is
        // dropped, and the test below then falls through to the selected time.
        selected = columns_.GetBoxRect(view_.selItem, view_.selColumn);
        if (selected.IsEmpty()) view_.DropSelection();
    }
    const bool item = view_.selItem >= 0;
    if (!item) {
        const int64_t stepSeconds = view_.scale.Step() * 60LL;
        const int32_t bottom = view_.scale.YToTime(client.bottom, 1, 0);
        // The selected time is pulled into view so that its whole step fits. With the bottom at
        // 12:00 and steps of 30 minutes, 11:45 becomes 11:30. If the window is shorter than one
        // step, the top wins.
        if (view_.selTime < view_.scale.top) view_.selTime = view_.scale.top;
        if (view_.selTime + stepSeconds > bottom)
            view_.selTime =
                static_cast<int32_t>(std::max<int64_t>(view_.scale.top, bottom - stepSeconds));
        selected = columns_.GetColumnRect(view_.selColumn);
        if (selected.IsEmpty()) return;
        selected.top = view_.scale.TimeToY(view_.selTime, 1);
        selected.bottom = view_.scale.TimeToY(static_cast<int32_t>(view_.selTime + stepSeconds), 1);
        if (view_.resultView) {
            // The result part is on the right, as in PaintColumnLines. With a share of a quarter,
            // a column from 0 to 100 would split at 75.
            const int split = selected.right - static_cast<int>((selected.right - selected.left) *
                                                                AppointmentLayout::kResultShare);
            if (view_.inAppointments) {
                selected.right = split;
            } else {
                selected.left = split;
            }
        }
    }
    RECT rect = ToRect(selected, offset);
    rect.top = std::max<LONG>(rect.top, -2 * client.bottom);
    rect.bottom = std::min<LONG>(rect.bottom, 3 * client.bottom);
    if (!item) {
        Fill(dc, rect, kSelectionColour);
        return;
    }
    // A selected item gets a ring around its edge, made by cutting the inner rectangle out of the
    // outer one, so its label stays readable. At a height of 6 the hole is still two pixels high.
    if (rect.bottom - rect.top > 5 && rect.right - rect.left > 4) {
        const RECT outer = {rect.left - 3, rect.top - 3, rect.right + 4, rect.bottom + 3};
        const RECT inner = {rect.left + 3, rect.top + 2, rect.right - 2, rect.bottom - 2};
        const GdiRegion ring(CreateRectRgnIndirect(&outer));
        const GdiRegion hole(CreateRectRgnIndirect(&inner));
        const GdiBrush brush(CreateSolidBrush(kSelectionColour));
        if (ring != nullptr && hole != nullptr && brush != nullptr) {
            CombineRgn(ring, ring, hole, RGN_DIFF);
            FillRgn(dc, ring, brush);
        }
        return;
    }
    // An item too small for a ring is covered by a solid bar, grown by two pixels above and below
    // so that it can be seen.
    const RECT grown = {rect.left, rect.top - 2, rect.right, rect.bottom + 2};
    Fill(dc, grown, kSelectionColour);
}
