/*
 * Turns pointer positions over the selected box into the course of a drag. EdgeAt names the part
 * under the pointer, StartOf decides whether a press there may drag, Step works out times, column
 * and frame for a pointer position, and DropOf compares such a target with the press to choose
 * what is written. Nothing is remembered between calls: the caller keeps the selection, press and
 * geometry and passes them in. Boxes are in area coordinates, with the scroll offset included,
 * while the frames that Step returns are in client coordinates.
 */
#include "plugins/schedule/model/AreaDrag.h"

#include "foundation/LocalTime.h"

#include <algorithm>

namespace AreaDrag {

namespace {

// A box is grabbed by its top or bottom edge this many pixels outside it.
const int kEdgeReach = 5;

bool IsEdge(int edge)
{
    return edge == kTopEdge || edge == kBottomEdge;
}

int LevelOf(const Geometry& geometry, int column)
{
    // A column without an entry counts as right 0, so a drop there is refused.
    if (column < 0 || column >= static_cast<int>(geometry.levels.size())) return 0;
    return geometry.levels[static_cast<size_t>(column)];
}

int ResultSplit(int right, int width)
{
    return right - static_cast<int>(width * AppointmentLayout::kResultShare);
}

// The column under client x during a move, and whether the frame takes the selected column's
// result part there.
void TargetColumn(const Geometry& geometry, int x, int* column, int* resultPart)
{
    const int offset = geometry.firstShown * geometry.columnWidth;
    // With columns 100 wide and firstShown 2, client x 150 is area x 350 and so lies in column 3.
    const int areaX = x + offset;
    *resultPart = 0;
    // Left of the client the frame stays in the first shown column, in its appointment part. The
    // width test also keeps the division below from dividing by zero.
    if (x < 0 || geometry.columnWidth <= 0) {
        *column = geometry.firstShown;
        return;
    }
    const int under = areaX / geometry.columnWidth;
    // Past the last column the pointer is nearest to that column's right side, where the result
    // part lies, so no split test is needed.
    if (under > geometry.lastShown) {
        *column = geometry.lastShown;
        *resultPart = geometry.resultView && *column == geometry.selColumn;
        return;
    }
    *column = under;
    const int right = (under + 1) * geometry.columnWidth;
    *resultPart = geometry.resultView && under == geometry.selColumn &&
                  areaX >= ResultSplit(right, geometry.columnWidth);
}

// The horizontal extent of a moved appointment's frame in the target column.
void ColumnExtent(const Geometry& geometry, int column, int resultPart, BoxRect* frame)
{
    const int offset = geometry.firstShown * geometry.columnWidth;
    const int left = column * geometry.columnWidth - offset;
    const int right = left + geometry.columnWidth;
    frame->left = left;
    frame->right = right;
    if (!geometry.resultView) return;
    const int split = ResultSplit(right, geometry.columnWidth);
    if (resultPart) {
        frame->left = split;
    } else {
        frame->right = split;
    }
}

// A move that may only copy or become a result: another column with a public text, or the
// selected column's result part while there is no result and the right is full.
bool LockedMayDrop(const Selection& selection, const Geometry& geometry, int column, int resultPart)
{
    if (column != geometry.selColumn) return !selection.privateText;
    return resultPart && !selection.hasResult && LevelOf(geometry, column) == 4;
}

}  // namespace

int32_t RangeStart()
{
    return LocalTime::Make(LocalTime::kFirstYear, 1, 1, 0, 0, 0);
}

int32_t RangeEnd()
{
    return LocalTime::Make(LocalTime::kLastYear, 12, 31, 23, 59, 0);
}

Selection Of(const AppointmentRecord& record, int isAppointment, int level, int ownColumn)
{
    Selection selection;
    selection.selected = 1;
    selection.isAppointment = isAppointment;
    selection.level = level;
    // Private items carry this colour too; Locked() tells the viewer's own private item from the
    // rest.
    selection.marked = record.colour == kFrozenColour;
    selection.privateText = HasPrivateHeader(record.text);
    selection.ownColumn = ownColumn;
    selection.hasResult = record.resultStart != 0;
    return selection;
}

int EdgeAt(const BoxRect& box, int areaX, int y)
{
    if (areaX < box.left || areaX >= box.right) return kOutside;
    if (y < box.top - kEdgeReach || y >= box.bottom + kEdgeReach) return kOutside;
    // A box without height has no edges to tell apart, so its whole reach moves it. For a box from
    // 100 to 140, y 95-100 is the top edge, 101-139 the body and 140-144 the bottom edge.
    if (box.top >= box.bottom) return kMove;
    if (y <= box.top) return kTopEdge;
    if (y < box.bottom) return kMove;
    return kBottomEdge;
}

int IsForbidden(const Selection& selection, int edge)
{
    if (!selection.selected || edge == kOutside) return 0;
    const bool edgeOrResult = IsEdge(edge) || !selection.isAppointment;
    // The body of an appointment is not forbidden here even when locked or below right 3, because
    // it may still be copied; Step judges the column it is dragged to.
    if (selection.Locked()) return edgeOrResult;
    return selection.level < 3 && edgeOrResult;
}

int CursorFor(const Selection& selection, int edge, int captured)
{
    if (!selection.selected || edge == kOutside) return kArrow;
    if (IsForbidden(selection, edge)) return kForbidden;
    if (edge == kMove) return captured ? kMovingCursor : kMoveCursor;
    return captured ? kEdgeDragCursor : kEdgeCursor;
}

Start StartOf(const Selection& selection, int edge)
{
    Start start;
    if (!selection.selected || edge == kOutside) return start;
    const bool edgeOrResult = IsEdge(edge) || !selection.isAppointment;
    if (selection.Locked() && edgeOrResult) {
        start.forbidden = start.release = 1;
        return start;
    }
    // With right 2 the body of an unlocked appointment gives forbidden 1, release 0 and starts 1,
    // so the drag runs under the forbidden cursor; its edge gives release 1 and starts 0.
    if (selection.level < 3) {
        start.forbidden = 1;
        // An appointment below right 3 can still be copied into another column.
        start.release = edgeOrResult;
    }
    start.starts = !start.release;
    return start;
}

Target Step(const Selection& selection, const Press& press, const Geometry& geometry, int x, int y)
{
    Target target;
    const bool edgeOrResult = IsEdge(press.edge) || !selection.isAppointment;
    // Must come before the next test, which also matches this case and would end the drag instead
    // of ignoring the move.
    if (selection.Locked() && IsEdge(press.edge) && selection.isAppointment) {
        target.ignore = 1;
        return target;
    }
    if (edgeOrResult && (selection.Locked() || selection.level < 3)) {
        target.forbidden = target.endDrag = 1;
        return target;
    }
    const TimeScale& scale = *geometry.scale;
    // During a drag y may lie outside the client. The inner max keeps the upper bound from falling
    // below 0 when the client has no height, which std::clamp does not allow.
    y = std::clamp(y, 0, std::max(0, geometry.clientHeight - 1));
    const int dy = y - press.downY;
    const int offset = geometry.firstShown * geometry.columnWidth;
    target.column = geometry.selColumn;
    target.resultPart = !selection.isAppointment;
    target.frame.left = press.box.left - offset;
    target.frame.right = press.box.right - offset;
    // 64 bits, so that adding the length to a late start cannot overflow.
    int64_t start = press.downStart;
    int64_t end = press.downEnd;
    if (press.edge == kMove) {
        const int64_t length = end - start;
        start = scale.YToTime(press.box.top + dy, 0, 1);
        end = start + length;
        // The whole period is shifted, not cut, to keep its length. One longer than the full range
        // ends up starting before RangeStart and fails the valid test below.
        if (start < RangeStart()) {
            start = RangeStart();
            end = start + length;
        }
        if (end > RangeEnd()) {
            end = RangeEnd();
            start = end - length;
        }
        // A dragged result skips this: it keeps its column and sides and changes only its times.
        if (selection.isAppointment) {
            TargetColumn(geometry, x, &target.column, &target.resultPart);
            ColumnExtent(geometry, target.column, target.resultPart, &target.frame);
            const bool allowed =
                selection.Locked()
                    ? LockedMayDrop(selection, geometry, target.column, target.resultPart)
                    : LevelOf(geometry, target.column) >= 3 && !selection.OthersPrivate();
            // Returns with valid still 0 and the times unset, so DropOf writes nothing for this
            // position.
            if (!allowed) {
                target.forbidden = 1;
                return target;
            }
        }
    } else if (press.edge == kTopEdge) {
        // Only the dragged end moves. Pulling it past the other makes the period shorter than a
        // step, which the valid test rejects.
        start = scale.YToTime(press.box.top + dy, 0, 0);
    } else {
        end = scale.YToTime(press.box.bottom + dy, 0, 0);
    }
    target.start = static_cast<int32_t>(std::clamp<int64_t>(start, INT32_MIN, INT32_MAX));
    target.end = static_cast<int32_t>(std::clamp<int64_t>(end, INT32_MIN, INT32_MAX));
    // The frame is drawn from the computed times, not from the pointer, so it shows what a drop
    // would store.
    target.frame.top = scale.TimeToY(target.start, 1);
    target.frame.bottom = scale.TimeToY(target.end, 1);
    const int64_t stepSeconds = static_cast<int64_t>(scale.Step()) * 60;
    // Tests the 64-bit times from before the clamp, so an overflowing time cannot pass as a valid
    // one. A step of 30 asks for at least 1800 seconds.
    target.valid = start >= RangeStart() && end <= RangeEnd() && end - start >= stepSeconds &&
                   target.frame.bottom >= target.frame.top && target.frame.bottom > 0 &&
                   target.frame.top < geometry.clientHeight;
    return target;
}

Action DropOf(const Selection& selection, const Press& press, const Geometry& geometry,
              const Target& target)
{
    if (!target.valid || target.forbidden || target.ignore) return kNothing;
    const int fromResult = !selection.isAppointment;
    // A drop at the old times still counts when the column or part differs: 9:00-10:00 let go one
    // column further becomes a copy.
    const bool changed = target.start != press.downStart || target.end != press.downEnd ||
                         target.column != geometry.selColumn || target.resultPart != fromResult;
    if (!changed) return kNothing;
    if (selection.Locked() &&
        (fromResult || !LockedMayDrop(selection, geometry, target.column, target.resultPart)))
        return kNothing;
    // Has to precede the resultPart test: Step sets resultPart for a dragged result as well, which
    // would otherwise be taken for a new one.
    if (fromResult) return kChangeResult;
    if (target.resultPart) return kCreateResult;
    if (target.column == geometry.selColumn) return kChangeAppointment;
    return selection.OthersPrivate() ? kNothing : kCopyAppointment;
}

uint32_t CopyColour(const AppointmentRecord& record)
{
    // The record's own colour is only the private mark here, so the real one is read from the
    // header.
    if (HasPrivateHeader(record.text)) return PrivateColourOf(record.text);
    return record.colour == kFrozenColour ? kCopiedWhiteColour : record.colour;
}

int MayCopy(const AppointmentRecord& record, int ownColumn)
{
    return !HasPrivateHeader(record.text) || ownColumn;
}

}  // namespace AreaDrag
