#pragma once

#include <cstdint>

// What a desktop label decides without its window: where a label goes on the desktop, where
// its dividing line lies, which parts it shows and in which colours. Rectangles are in screen
// pixels; a split is the line's place in per mille of the label's client height.
namespace LabelRules {

struct Box {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

// The smallest label: what the window lets the user size it down to.
const int32_t kMinWidth = 100;
const int32_t kMinHeight = 50;
// The line keeps this far from the top and the bottom of the client area; a client area this
// high or lower (a minimised label) leaves the split as it is.
const int32_t kLineMargin = 12;
const int32_t kLowestClient = 2 * kLineMargin;
// How near the line a press starts a drag of it.
const int32_t kLineGrip = 3;
// A colour that follows the activity.
const int32_t kAutomatic = -1;

// A new label: 200 x 100, 10 pixels from the top and right edges of a desktop whose right edge
// is desktopRight.
Box NewLabelBox(int32_t desktopRight);
// The desktop less the taskbar's side, when there is a taskbar: the first rule that holds
// takes its edge: left beyond 0 (taskbar at the right), right short of the area's right (at
// the left), top beyond 0 (at the bottom), else the top edge moves to its bottom.
Box WorkArea(const Box& desktop, const Box* taskbar);
// The box at least the smallest label's size, no larger than the area (left and top kept),
// then moved into it: right when it starts left of the area, left when it ends right of it,
// and the same up and down.
Box FitIntoArea(Box box, const Box& area);

// The line's pixel row in a client area height pixels high.
int32_t SplitLine(int32_t height, int32_t split);
// After a resize to height: the line at least kLineMargin from both edges.
int32_t SplitAfterResize(int32_t split, int32_t height);
// While the line is dragged to client row y: y held kLineMargin from both edges.
int32_t SplitAtRow(int32_t split, int32_t y, int32_t height);
// Whether a press at row y grips the line: only where both parts show.
bool GripsLine(int32_t state, int32_t split, int32_t y, int32_t height);

// The state after the title's or the details' menu entry: one part always stays shown.
int32_t ToggleTitle(int32_t state);
int32_t ToggleDetails(int32_t state);

// The colours drawn for the stored ones: automatic follows the activity (pale yellow behind an
// important one, else white; red text once its end date is reached, green once its start
// date is, else black). dueState as ActivityItem::Due.
uint32_t Background(int32_t stored, bool important);
uint32_t TextColour(int32_t stored, int dueState);

}  // namespace LabelRules
