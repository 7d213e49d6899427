#pragma once

#include "plugins/schedule/model/AppointmentLayout.h"
#include "plugins/schedule/model/AppointmentRecord.h"
#include "plugins/schedule/model/TimeScale.h"

#include <cstdint>
#include <vector>

// The rules of the appointment area's mouse: where over the selected box a point lies, which
// cursor it shows, when a drag may start, where a dragged frame goes (snapped to the ruler's
// step) and what its drop writes. The area window only feeds it points and draws its answers.
namespace AreaDrag {

// Where a point lies over the selected box.
enum Edge { kOutside = 0, kMove = 1, kTopEdge = 2, kBottomEdge = 3 };

// The cursor the area shows.
enum Cursor { kArrow, kMoveCursor, kMovingCursor, kEdgeCursor, kEdgeDragCursor, kForbidden };

// What the rules read about the selection.
struct Selection {
    int selected = 0;       // an item's box is selected
    int isAppointment = 1;  // the appointment part (1) or the result part (0)
    int level = 0;          // the viewer's right over the selected column
    int marked = 0;         // colour 0xFFFFFF: frozen or private
    int privateText = 0;    // the text carries the private header
    int ownColumn = 0;      // the selected column is the viewer's own
    int hasResult = 0;

    bool OwnPrivate() const { return privateText && ownColumn; }
    bool OthersPrivate() const { return privateText && !ownColumn; }
    // Marked and not the viewer's own private item: it may only be copied.
    bool Locked() const { return marked && !OwnPrivate(); }
};

// The selection as the rules see it for a record in a column.
Selection Of(const AppointmentRecord& record, int isAppointment, int level, int ownColumn);

// The edge of the selected box (area coordinates, the scroll offset included) at a point.
int EdgeAt(const BoxRect& box, int areaX, int y);
// 1 when the cursor over edge must show that the drag is not allowed.
int IsForbidden(const Selection& selection, int edge);
// The cursor over edge: the forbidden one by the rules, else the edge's, captured or not.
int CursorFor(const Selection& selection, int edge, int captured);

// The first timer tick of a press on the selected box chooses the drag.
struct Start {
    int starts = 0;     // the drag runs (the host's data timer is held off)
    int forbidden = 0;  // show the forbidden cursor
    int release = 0;    // release the capture: the drag ends here
};
Start StartOf(const Selection& selection, int edge);

// The area and the columns as a drag sees them.
struct Geometry {
    const TimeScale* scale = nullptr;
    int clientWidth = 0, clientHeight = 0;
    int columnWidth = 0;
    int firstShown = 0;  // the scroll offset is firstShown x columnWidth
    int lastShown = 0;   // the last shown column (inclusive)
    int resultView = 0;
    int selColumn = 0;
    std::vector<int> levels;  // the viewer's right over every column
};

// The state of a drag from the press on.
struct Press {
    int edge = kOutside;  // the drag mode
    int downY = 0;        // the press's client y
    BoxRect box;          // the selected box, area coordinates
    int32_t downStart = 0, downEnd = 0;
};

// One mouse position during a drag.
struct Target {
    int ignore = 0;     // nothing changes (an edge of a locked item)
    int forbidden = 0;  // the forbidden cursor; no frame
    int endDrag = 0;    // forbidden and the capture released
    int column = -1;
    int resultPart = 0;  // the frame lies in the selected column's result part
    int32_t start = 0, end = 0;
    BoxRect frame;  // client coordinates
    int valid = 0;  // times in range, at least one step, reaching into the client
};
Target Step(const Selection& selection, const Press& press, const Geometry& geometry, int x, int y);

// What a drop writes.
enum Action { kNothing, kChangeResult, kCreateResult, kChangeAppointment, kCopyAppointment };
Action DropOf(const Selection& selection, const Press& press, const Geometry& geometry,
              const Target& target);

// The colour a copy into another column is stored with: white cannot be kept and becomes green.
uint32_t CopyColour(const AppointmentRecord& record);
// 1 when the record may be copied out of its column: a public text, or the owner's column.
int MayCopy(const AppointmentRecord& record, int ownColumn);

// The supported range of drag times: 1990-01-01 00:00:00 to 2029-12-31 23:59:00.
int32_t RangeStart();
int32_t RangeEnd();

}  // namespace AreaDrag
