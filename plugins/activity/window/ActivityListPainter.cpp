/*
 * Draws the list in three passes over one device context: row fills and texts, then the grid with
 * the list's right edge, then the cursor's frame. The order matters, because each pass draws over
 * the one before it. The passes share no fields. Each works its positions out again from the same
 * state (header height, row height, right edge, window height), so a change to the row geometry in
 * one pass has to be made in the others too.
 */
#include "plugins/activity/window/ActivityListPainter.h"

#include "foundation/DrawLine.h"
#include "foundation/GdiOwners.h"
#include "foundation/GdiSelection.h"
#include "plugins/activity/model/ActivityClock.h"
#include "plugins/activity/model/ActivityCollection.h"
#include "plugins/activity/model/ActivityListState.h"
#include "plugins/activity/model/HeaderColumns.h"
#include "plugins/activity/model/ListAppearance.h"
#include "plugins/activity/window/RowDrawContext.h"

#include <algorithm>
#include <string>

namespace {

// A COLORREF is 0x00BBGGRR, blue first: 0x80FFFF is full red and green with half blue, a pale
// yellow, and 0xFF8000 in the frame below is a light blue, not orange.
const COLORREF kImportant = 0x80FFFF;
const COLORREF kGridDark = 0x000000;
const COLORREF kGridLight = 0xC8C8C8;
const COLORREF kEdge = 0xFFFFFF;
const COLORREF kEdgeLine = 0xC0C0C0;
// The cursor's frame, outermost line first: left and top, then right and bottom.
const COLORREF kFrameLeftTop[] = {0xFF8000, 0xFF0000, 0x000000};
// Also outermost first, but with the colours in the reverse order, so black is the inner line at
// the left and top and the outer one at the right and bottom.
const COLORREF kFrameRightBottom[] = {0x000000, 0xFF0000, 0xFF8000};
const int kCellInset = 4;
const int kEdgeWidth = 4;
const int kEdgeLineOffset = 3;
const int kLargeCheck = 32;
const UINT kLineFormat = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
const UINT kTextFormat = DT_EDITCONTROL | DT_NOPREFIX | DT_WORDBREAK;

// A 1-pixel line of a colour, from (x1, y1) up to but not including (x2, y2).
void Line(HDC dc, COLORREF colour, int x1, int y1, int x2, int y2)
{
    const GdiSelection pen(dc, CreatePen(PS_SOLID, 1, colour));
    DrawLine(dc, x1, y1, x2, y2);
}

}  // namespace

void ActivityListPainter::Paint(HDC dc, const RECT& update, const Sources& sources) const
{
    // Without the transparent mode each text would lay a box of the background colour over the
    // yellow of an important row.
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    PaintRows(dc, update, sources);
    PaintGrid(dc, sources);
    PaintCursor(dc, sources);
    SetBkMode(dc, oldMode);
}

// Only the rows that fit in the window, from the scroll position on.
void ActivityListPainter::PaintRows(HDC dc, const RECT& update, const Sources& sources) const
{
    const ActivityListState& state = sources.state;
    // Must be above zero: adding it to y is what moves this loop, and the grid's, down to the
    // window's bottom.
    const int height = state.RowHeight();
    const int right = state.ListRight();
    RowDrawContext context;
    context.Begin(dc);
    int y = ActivityListState::kHeaderHeight;
    // Position counts from 1, so position 1 starts at row 0. A last row that only partly shows is
    // still painted, as only its top is compared with the window's height.
    for (int row = state.Position() - 1; row < sources.rows.RowCount() && y < state.Height();
         ++row, y += height) {
        // The row covers y up to but not including y + height: at y 100 and height 40 it is
        // skipped when the update starts at 140 or ends at 100. A skipped row still moves y on, so
        // the rows below keep their places.
        if (row < 0 || y + height <= update.top || y >= update.bottom) continue;
        ActivityItem& item = *sources.rows.RowAt(row);
        const int due = item.UpdateDueState(sources.clock);
        if (item.Data().important == 1 && !item.IsCompleted()) {
            context.SelectBrush(RowDrawContext::kPaleYellow);
            const GdiSelection pen(dc, CreatePen(PS_SOLID, 1, kImportant));
            // Rectangle leaves out its right and bottom, so a row at 100 of height 40 is filled
            // from 101 to 138.
            Rectangle(dc, 1, y + 1, state.Width() - 1, y + height - 1);
        } else {
            context.SelectBrush(RowDrawContext::kWhite);
        }
        context.SetTextColourIndex(due);
        for (int p = 0; p < sources.columns.VisibleCount(); ++p) {
            const int x = sources.columns.OffsetOf(p);
            const int width = sources.columns.WidthAt(p);
            RECT cell = {x + kCellInset, y + kCellInset, x + width - kCellInset,
                         y + height - kCellInset};
            // Keeps the text left of the edge line, which PaintGrid draws at right - 3. With right
            // 398, a column at 300 of width 100 has a cell from 304 to 396, cut here to 395. A
            // column further right can end up with a negative width.
            cell.right = std::min<LONG>(cell.right, right - 3);
            PaintCell(dc, sources.columns.ColumnAt(p), item, cell, sources);
        }
    }
    context.End();
}

void ActivityListPainter::PaintCell(HDC dc, int column, ActivityItem& item, RECT rect,
                                    const Sources& sources) const
{
    const ActivityItem::Values& values = item.Data();
    switch (column) {
    case HeaderColumns::kCheck:
        if (item.IsCompleted()) PaintCheck(dc, rect, sources.check);
        break;
    case HeaderColumns::kRequester:
        PaintParty(dc, values.requester.sectionName, values.requester.userName, rect, sources);
        break;
    case HeaderColumns::kWorker:
        PaintParty(dc, values.worker.sectionName, values.worker.userName, rect, sources);
        break;
    case HeaderColumns::kTitle:
        Draw(dc, values.title.c_str(), -1, &rect, kTextFormat, nullptr);
        break;
    case HeaderColumns::kDetails:
        Draw(dc, values.details.c_str(), -1, &rect, kTextFormat, nullptr);
        break;
    case HeaderColumns::kStart: PaintDate(dc, values.start, rect, sources); break;
    // Any column id not named above is drawn as the end date. An end of -1 means there is none,
    // and the cell stays empty.
    default:
        if (values.end != -1) PaintDate(dc, values.end, rect, sources);
        break;
    }
}

// Section and user on one line joined by a blank when a single line is all there is room for;
// otherwise the section above the middle and, with two lines or more, the user below it.
void ActivityListPainter::PaintParty(HDC dc, const char* section, const char* user,
                                     const RECT& rect, const Sources& sources) const
{
    const int height = rect.bottom - rect.top;
    // Compares half the cell with the font height, allowing one pixel too few. With a font of 16,
    // a cell 28 high gives 15 and goes on one line, while one 30 high gives 16 and is split.
    if (height / 2 + 1 < sources.state.FontHeight()) {
        const std::string both = std::string(section) + " " + user;
        RECT line = rect;
        Draw(dc, both.c_str(), -1, &line, kLineFormat, nullptr);
        return;
    }
    RECT upper = rect;
    upper.bottom = rect.top + height / 2;
    // The section rests on the middle line and the user hangs from it, so the two stay together
    // however high the row is.
    Draw(dc, section, -1, &upper, kLineFormat | DT_BOTTOM, nullptr);
    if (sources.state.Lines() < 2) return;
    RECT lower = rect;
    lower.top = upper.bottom;
    Draw(dc, user, -1, &lower, kLineFormat | DT_TOP, nullptr);
}

// One line, centred; right-aligned when wider than the cell, so that its end shows.
void ActivityListPainter::PaintDate(HDC dc, int64_t time, const RECT& rect,
                                    const Sources& sources) const
{
    char text[ListAppearance::kPatternSize] = {};
    if (sources.appearance.FormatDate(sources.clock, time, text, sizeof text) <= 0) return;
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    // DT_CALCRECT draws nothing and overwrites the rectangle with the text's size, hence the copy.
    // A text 90 wide in a cell 72 wide is then right-aligned and loses 18 pixels at its start.
    RECT measured = rect;
    Draw(dc, text, -1, &measured, format | DT_CALCRECT, nullptr);
    const bool wider = measured.right - measured.left > rect.right - rect.left;
    RECT cell = rect;
    Draw(dc, text, -1, &cell, format | (wider ? DT_RIGHT : DT_CENTER), nullptr);
}

// 32 x 32 in the middle of a cell that has the room, else as large a square as fits.
void ActivityListPainter::PaintCheck(HDC dc, const RECT& rect, HICON check)
{
    if (check == nullptr) return;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // A cell of 50 x 20 gives a side of 20, set 15 in from the left; one of 40 x 100 gives 32, set
    // in by 4 and 34.
    const int side =
        width >= kLargeCheck && height >= kLargeCheck ? kLargeCheck : std::min(width, height);
    // A cell cut at the list's edge can have no width left. DrawIconEx takes a size of 0 as the
    // icon's own size, so it must not be reached then.
    if (side <= 0) return;
    DrawIconEx(dc, rect.left + (width - side) / 2, rect.top + (height - side) / 2, check, side,
               side, 0, nullptr, DI_NORMAL);
}

// Every visible column's cells down to the bottom, past the last row too; then the list's
// right edge.
void ActivityListPainter::PaintGrid(HDC dc, const Sources& sources)
{
    const ActivityListState& state = sources.state;
    const int height = state.RowHeight();
    // Two pens serve the whole grid, whereas Line makes a new one for each call.
    const GdiPen dark(CreatePen(PS_SOLID, 1, kGridDark));
    const GdiPen light(CreatePen(PS_SOLID, 1, kGridLight));
    const HGDIOBJ old = SelectObject(dc, dark);
    for (int p = 0; p < sources.columns.VisibleCount(); ++p) {
        const int x = sources.columns.OffsetOf(p);
        const int width = sources.columns.WidthAt(p);
        for (int y = ActivityListState::kHeaderHeight; y < state.Height(); y += height) {
            SelectObject(dc, dark);
            // Dark runs up the left side and along the top, light down the right side and back
            // along the bottom. Each LineTo goes on from the point where DrawLine ended. A line
            // leaves out its last pixel, so the corner where the colours change belongs to the
            // line that starts there.
            DrawLine(dc, x + 1, y + height - 1, x + 1, y + 1);
            LineTo(dc, x + width - 1, y + 1);
            SelectObject(dc, light);
            DrawLine(dc, x + width - 1, y + 1, x + width - 1, y + height - 1);
            LineTo(dc, x + 1, y + height - 1);
        }
    }
    // Takes both pens out of the device context before their owners go out of scope; GDI does not
    // delete a pen that is still selected.
    SelectObject(dc, old);
    const int right = state.ListRight();
    const GdiBrush edge(CreateSolidBrush(kEdge));
    const RECT band = {right, ActivityListState::kHeaderHeight, right + kEdgeWidth, state.Height()};
    FillRect(dc, &band, edge);
    Line(dc, kEdgeLine, right - kEdgeLineOffset, ActivityListState::kHeaderHeight,
         right - kEdgeLineOffset, state.Height());
}

// Three nested lines a side; each inner one shortened by its distance from the outer at both
// ends, so that the sides meet diagonally.
void ActivityListPainter::PaintCursor(HDC dc, const Sources& sources)
{
    const ActivityListState& state = sources.state;
    // Counted from the first row on the window, not from the first of the list: the scroll
    // position is not subtracted below. A negative cursor frames the top row.
    const int cursor = std::max(0, state.Cursor());
    const int height = state.RowHeight();
    const int x1 = 2;
    // One pixel inside the edge line at ListRight() - 3, so the frame leaves that line whole.
    const int x2 = state.ListRight() - 4;
    const int y1 = ActivityListState::kHeaderHeight + cursor * height + 2;
    const int y2 = ActivityListState::kHeaderHeight + (cursor + 1) * height - 2;
    for (int i = 0; i < 3; ++i) {
        Line(dc, kFrameLeftTop[i], x1 + i, y1 + i, x1 + i, y2 - i + 1);
        Line(dc, kFrameLeftTop[i], x1 + i, y1 + i, x2 - i + 1, y1 + i);
    }
    // Runs after the left and top are complete, because both loops draw the bottom-left and
    // top-right corners and the later colour stays. The + 1 on the ends makes up for the pixel a
    // line leaves out.
    for (int i = 0; i < 3; ++i) {
        Line(dc, kFrameRightBottom[i], x2 - i, y1 + i, x2 - i, y2 - i + 1);
        Line(dc, kFrameRightBottom[i], x1 + i, y2 - i, x2 - i + 1, y2 - i);
    }
}
