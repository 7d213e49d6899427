/*
 * Works out label rectangles, the place of a label's dividing line and its colours from plain
 * numbers, without a window call or any state kept between calls. WorkArea takes the taskbar's
 * side off the desktop, and FitIntoArea sizes and moves a box to lie inside such an area.
 * SplitLine turns a split into a pixel row and SplitAtRow turns a row back into a split. Both drop
 * the fraction, so a round trip can land a pixel off.
 */
#include "plugins/activity/model/LabelRules.h"

#include "plugins/activity/model/ActivityItem.h"
#include "plugins/activity/model/LabelRecord.h"

#include <algorithm>

namespace LabelRules {

namespace {

const int32_t kNewWidth = 200;
const int32_t kNewHeight = 100;
const int32_t kNewInset = 10;
// The colours are laid out as 0xBBGGRR, so 0x0000FF is red and 0x80FFFF a pale yellow.
const uint32_t kImportant = 0x80FFFF;
const uint32_t kWhite = 0xFFFFFF;
const uint32_t kDueText = 0x0000FF;
const uint32_t kRunningText = 0x008000;
const uint32_t kBlack = 0x000000;

// The span grown to its least size, then its near edge moved by how far it sticks out on
// either side. In 64 bits: a stored rectangle can lie anywhere in the 32-bit range.
void FitSpan(int32_t* low, int32_t* high, int32_t least, int32_t areaLow, int32_t areaHigh)
{
    // A span from 90 to 120 with least 100 becomes 100 long. An inverted span has a negative
    // length, so least wins there too.
    const int64_t wanted = std::max<int64_t>(int64_t{*high} - *low, least);
    // The area wins over the least size: an area only 80 long gives a span of 80.
    const int64_t size = std::min<int64_t>(wanted, int64_t{areaHigh} - areaLow);
    int64_t start = *low;
    if (start < areaLow) start = areaLow;
    // Checked last; size is at most the area's length, so this cannot push start below areaLow. A
    // span from 1950 to 2050 in an area from 0 to 1920 ends up at 1820 to 1920.
    if (start + size > areaHigh) start = areaHigh - size;
    *low = static_cast<int32_t>(start);
    *high = static_cast<int32_t>(start + size);
}

}  // namespace

Box NewLabelBox(int32_t desktopRight)
{
    Box box;
    box.left = desktopRight - kNewWidth - kNewInset;
    box.top = kNewInset;
    box.right = desktopRight - kNewInset;
    box.bottom = kNewInset + kNewHeight;
    return box;
}

Box WorkArea(const Box& desktop, const Box* taskbar)
{
    Box area = desktop;
    if (taskbar == nullptr) return area;
    // A taskbar along the bottom, 0,1040 to 1920,1080 on a 1920 x 1080 desktop, fails the first
    // two tests because it spans the full width, and sets the bottom to 1040.
    if (taskbar->left > 0) {
        area.right = taskbar->left;
    } else if (taskbar->right < area.right) {
        area.left = taskbar->right;
    } else if (taskbar->top > 0) {
        area.bottom = taskbar->top;
    } else {
        area.top = taskbar->bottom;
    }
    return area;
}

Box FitIntoArea(Box box, const Box& area)
{
    FitSpan(&box.left, &box.right, kMinWidth, area.left, area.right);
    FitSpan(&box.top, &box.bottom, kMinHeight, area.top, area.bottom);
    return box;
}

int32_t SplitLine(int32_t height, int32_t split)
{
    return static_cast<int32_t>(int64_t{height} * split / LabelRecord::kMostSplit);
}

int32_t SplitAfterResize(int32_t split, int32_t height)
{
    if (height <= kLowestClient) return split;
    const int32_t line = SplitLine(height, split);
    // Only a line inside a margin gets a new split. Otherwise the old one is returned as it was,
    // so rounding does not creep in over many resizes. Height 100 and split 50 give row 5, which
    // is moved to row 12 and split 120.
    if (line <= kLineMargin) return SplitAtRow(split, kLineMargin, height);
    if (line >= height - kLineMargin) return SplitAtRow(split, height - kLineMargin, height);
    return split;
}

int32_t SplitAtRow(int32_t split, int32_t y, int32_t height)
{
    if (height <= kLowestClient) return split;
    // The height is above twice the margin here, so the lower bound stays below the upper one.
    const int32_t row = std::max(kLineMargin, std::min(y, height - kLineMargin));
    return static_cast<int32_t>(int64_t{row} * LabelRecord::kMostSplit / height);
}

bool GripsLine(int32_t state, int32_t split, int32_t y, int32_t height)
{
    if (state != LabelRecord::kBothParts) return false;
    const int64_t distance = int64_t{y} - SplitLine(height, split);
    return distance >= -kLineGrip && distance <= kLineGrip;
}

int32_t ToggleTitle(int32_t state)
{
    // From the title alone this switches to the details alone, so hiding the title never leaves an
    // empty label.
    return state == LabelRecord::kDetailsOnly ? LabelRecord::kBothParts : LabelRecord::kDetailsOnly;
}

int32_t ToggleDetails(int32_t state)
{
    return state == LabelRecord::kTitleOnly ? LabelRecord::kBothParts : LabelRecord::kTitleOnly;
}

uint32_t Background(int32_t stored, bool important)
{
    if (stored != kAutomatic) return static_cast<uint32_t>(stored);
    return important ? kImportant : kWhite;
}

uint32_t TextColour(int32_t stored, int dueState)
{
    if (stored != kAutomatic) return static_cast<uint32_t>(stored);
    if (dueState == ActivityItem::kDue) return kDueText;
    if (dueState == ActivityItem::kRunning) return kRunningText;
    return kBlack;
}

}  // namespace LabelRules
