/*
 * Divides the client area into a tool column, an area for plug-in panes and a side area for
 * organisation, calendar and assistant, and changes that division by dragging and switching. The
 * lasting choices sit in arrangement, with ratios in thousandths, and are read from and written to
 * a fixed record. Compute first corrects arrangement to what fits and then derives the rectangles,
 * each step building on the one before. HitTest and ApplyDrag work on those rectangles, so Compute
 * must have run before them and must run again after a change for the rectangles to follow.
 */
#include "host/shell/LayoutGeometry.h"

#include "foundation/ByteOrder.h"

namespace {

const int kFieldCount = 8;
// The width in pixels that the splitter rules leave for the side panes.
const int kSideMinimum = 98;
// These four are limits for dragged ratios, in thousandths.
const int kStackedLow = 200;
const int kStackedHigh = 800;
const int kOrgCalendarLow = 100;
const int kOrgCalendarHigh = 900;
const int kCalendarMinimum = 125;
// A drop left of the window arrives as a large unsigned 16-bit coordinate.
const int kFarCoordinate = 32000;

// A value out of range is replaced, not clamped: a stored ratio of 1500 becomes the default and
// not 1000.
int InRange(int value, int low, int high, int fallback)
{
    return value >= low && value <= high ? value : fallback;
}

int Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

int Wrap(int value, int count)
{
    // The % operator keeps the sign of a negative value, so count is added: for -1 and 3 it gives
    // -1, then 2. count must not be 0.
    return ((value % count) + count) % count;
}

int Distance(int a, int b)
{
    return a > b ? a - b : b - a;
}

}  // namespace

LayoutArrangement LayoutArrangement::Defaults(int clientWidth)
{
    // The values follow the order of the record fields. A client width of 1000 puts the splitter
    // at 902, with the side panes on the right.
    return {7, 0, 500, 500, 666, clientWidth - kSideMinimum, 1, 500};
}

LayoutArrangement LayoutArrangement::Decode(const unsigned char* bytes, size_t size,
                                            int clientWidth)
{
    const LayoutArrangement fallback = Defaults(clientWidth);
    // A missing record or one of the wrong size gives the defaults as a whole; below, a bad field
    // costs only that field.
    if (!bytes || size != kRecordSize) return fallback;
    int field[kFieldCount];
    for (int i = 0; i < kFieldCount; ++i) field[i] = ByteOrder::ReadI32(bytes + 4 * i);
    // Ratios beyond 0..1000 would overflow the pixel arithmetic, so each field is checked.
    LayoutArrangement stored;
    stored.paneBits = InRange(field[0], 0, 7, fallback.paneBits);
    stored.splitMode = InRange(field[1], 0, 3, fallback.splitMode);
    stored.sideBySideRatio = InRange(field[2], 0, 1000, fallback.sideBySideRatio);
    stored.stackedRatio = InRange(field[3], 0, 1000, fallback.stackedRatio);
    stored.threeWayRatio = InRange(field[4], 0, 1000, fallback.threeWayRatio);
    stored.splitterX = InRange(field[5], 0, kFarCoordinate, fallback.splitterX);
    stored.side = InRange(field[6], 0, 1, fallback.side);
    stored.orgCalendarRatio = InRange(field[7], 0, 1000, fallback.orgCalendarRatio);
    return stored;
}

void LayoutArrangement::Encode(unsigned char record[kRecordSize]) const
{
    // The order must match the indexes in Decode, or stored layouts are read into the wrong
    // fields.
    const int field[kFieldCount] = {paneBits,     splitMode,       sideBySideRatio,
                                    stackedRatio, threeWayRatio,   splitterX,
                                    side,         orgCalendarRatio};
    for (int i = 0; i < kFieldCount; ++i) LayoutSetting::EncodeInt(field[i], record + 4 * i);
}

namespace LayoutSetting {

int DecodeFontSize(const unsigned char* bytes, size_t size)
{
    if (!bytes || size != 4) return kDefaultFontSize;
    return InRange(ByteOrder::ReadI32(bytes), 1, 5, kDefaultFontSize);
}

int DecodeButtonSize(const unsigned char* bytes, size_t size)
{
    if (!bytes || size != 4) return kLargeButtonSize;
    // The code for large buttons is the lower bound, so it must not be greater than the one for
    // small buttons.
    return InRange(ByteOrder::ReadI32(bytes), kLargeButtonSize, kSmallButtonSize, kLargeButtonSize);
}

void EncodeInt(int value, unsigned char out[4])
{
    ByteOrder::Write32(out, static_cast<uint32_t>(value));
}

// Goes round from 1 to 5: 3 gives 4, 5 gives 1, and a size below 1 gives 1.
int NextFontSize(int size)
{
    return size >= 5 || size < 1 ? 1 : size + 1;
}

int ButtonWidthFor(int buttonSize)
{
    return buttonSize == kSmallButtonSize ? kSmallButtonWidth : kLargeButtonWidth;
}

}  // namespace LayoutSetting

LayoutGeometry::LayoutGeometry() : arrangement{7, 0, 500, 500, 666, 134, 0, 500} {}

// Reads pluginCount, so that must be set first. One plug-in can't be split, and two are not enough
// for a stored three-way split; both fall back to a single pane.
void LayoutGeometry::Adopt(const LayoutArrangement& stored)
{
    arrangement = stored;
    if (pluginCount <= 1 || (pluginCount <= 2 && arrangement.splitMode == kThreeWay)) {
        arrangement.splitMode = kSingle;
    }
}

int LayoutGeometry::MinWidth() const
{
    // A stacked split asks for two pane widths as well, though its panes share one column.
    return arrangement.splitMode != kSingle ? 2 * minPaneWidth : minPaneWidth;
}

void LayoutGeometry::Compute(int toolButtons, bool checkHeights, bool minimised)
{
    // Bits of panes that are not loaded are dropped from arrangement itself, so an Encode after
    // this no longer holds them.
    arrangement.paneBits &= loadedBits;
    // A minimised window has next to no client area; checking against it would push the splitter
    // and ratios to their limits and lose the layout to restore.
    if (!minimised) {
        if (checkHeights) CheckHeights();
        CheckWidths();
    }
    // Stays 0 when the client is narrower than one pane, and the rectangles then keep their
    // earlier values.
    computed = 0;
    if (client.Width() < minPaneWidth) return;
    // The order matters: the areas start at the tool column, and the side and the panes are cut
    // from the areas.
    ComputeToolColumn(toolButtons);
    ComputeAreas();
    ComputeSide();
    ComputePanes();
    computed = 1;
}

void LayoutGeometry::ComputeToolColumn(int toolButtons)
{
    toolColumn = {client.left, client.top, client.left + buttonWidth, client.bottom};
    const int total = ToolFrameScroll::Total(toolButtons, buttonWidth);
    // Ten buttons of 40 need 405 pixels by Total, so a column 400 high gets scroll buttons.
    toolScrollButtons = toolColumn.Height() < total ? 1 : 0;
    if (!toolScrollButtons) {
        toolScrollOffset = 0;
        toolBarArea = toolColumn;
        scrollUp = scrollDown = LayoutRect{};
        return;
    }
    // Leaves one pixel between each scroll button and the bar.
    const int inset = kScrollButtonHeight + 1;
    scrollUp = {toolColumn.left, toolColumn.top, toolColumn.right,
                toolColumn.top + kScrollButtonHeight};
    scrollDown = {toolColumn.left, toolColumn.bottom - kScrollButtonHeight, toolColumn.right,
                  toolColumn.bottom};
    toolBarArea = {toolColumn.left, toolColumn.top + inset, toolColumn.right,
                   toolColumn.bottom - inset};
    // The offset survives a resize, but is pulled back when less is left to scroll.
    toolScrollOffset = ToolFrameScroll::Clamp(toolScrollOffset, total, toolBarArea.Height());
}

void LayoutGeometry::ComputeAreas()
{
    const int areaLeft = toolColumn.right + 1;
    // Without side panes the plug-ins get everything right of the tool column, and splitterX is
    // not used.
    if (ShownBits() == 0) {
        pluginArea = {areaLeft, client.top, client.right, client.bottom};
        sideArea = LayoutRect{};
        return;
    }
    // The two areas leave one pixel column between them for the splitter. With side 1 the side
    // panes are on the right.
    const LayoutRect a = {areaLeft, client.top, arrangement.splitterX, client.bottom};
    const LayoutRect b = {arrangement.splitterX + 1, client.top, client.right, client.bottom};
    pluginArea = arrangement.side == 1 ? a : b;
    sideArea = arrangement.side == 1 ? b : a;
}

void LayoutGeometry::ComputeSide()
{
    organisation = calendar = assistant = helpBack = LayoutRect{};
    const int bits = ShownBits();
    if (bits == 0) return;
    const LayoutRect& area = sideArea;
    const int o = area.bottom - kAssistantBoxHeight;
    const bool withAssistant = (bits & kAssistantBit) != 0;
    // With the assistant shown, the panes above end two pixels over its box.
    const int paneBottom = withAssistant ? o - 2 : area.bottom;
    if (bits & kOrganisationBit) {
        int bottom = paneBottom;
        if (bits & kCalendarBit) {
            const int height = client.Height() - (withAssistant ? 101 : 1);
            // With a client 601 high and the assistant shown, height is 500, so a ratio of 500
            // puts the border 250 below the top.
            bottom = area.top + height * arrangement.orgCalendarRatio / 1000;
            // In a very low window height is negative; the organisation pane then becomes empty
            // instead of upside down.
            if (bottom < area.top) bottom = area.top;
        }
        organisation = {area.left, area.top, area.right, bottom};
    }
    if (bits & kCalendarBit) {
        // Starts two pixels below the organisation pane, so that one must be placed first.
        const int top = (bits & kOrganisationBit) ? organisation.bottom + 2 : area.top;
        calendar = {area.left, top, area.right, paneBottom};
    }
    if (!withAssistant) return;
    const bool right = arrangement.side == 1;
    // The box sits at the outer edge of the window: at the right for side 1, else next to the tool
    // column.
    assistant = right ? LayoutRect{area.right - kAssistantBoxWidth, o, area.right, area.bottom}
                      : LayoutRect{area.left, o, area.left + kAssistantBoxWidth, area.bottom};
    // With the assistant alone, the background fills the space above the box; otherwise it fills
    // the strip beside it.
    if (bits == kAssistantBit) {
        helpBack = {area.left, area.top, area.right, o - 2};
    } else {
        helpBack = right ? LayoutRect{area.left, o, area.right - 99, area.bottom}
                         : LayoutRect{area.left + 99, o, area.right, area.bottom};
    }
}

void LayoutGeometry::ComputePanes()
{
    const LayoutRect& area = pluginArea;
    const int w = area.Width();
    const int h = client.Height() + 1;
    switch (arrangement.splitMode) {
    case kSideBySide: {
        // With the area from 100 to 900 and a ratio of 500, x is 500: the panes run from 102 to
        // 498 and from 503 to 898.
        const int x = area.left + w * arrangement.sideBySideRatio / 1000;
        panes[0] = {area.left + 2, area.top + 2, x - 2, area.bottom - 2};
        panes[1] = {x + 3, area.top + 2, area.right - 2, area.bottom - 2};
        paneCount = 2;
        return;
    }
    case kStacked: {
        const int y = area.top + h * arrangement.stackedRatio / 1000;
        panes[0] = {area.left + 2, area.top + 2, area.right - 2, y - 2};
        panes[1] = {area.left + 2, y + 3, area.right - 2, area.bottom - 2};
        paneCount = 2;
        return;
    }
    case kThreeWay: ComputeThreeWay(area.left + w * arrangement.threeWayRatio / 1000, h); return;
    default:
        // A single pane keeps the full height and has margins only at the sides. Unknown modes
        // land here too.
        panes[0] = {area.left + 2, area.top, area.right - 2, area.bottom};
        paneCount = 1;
        return;
    }
}

void LayoutGeometry::ComputeThreeWay(int x, int h)
{
    const LayoutRect& area = pluginArea;
    panes[0] = {area.left + 2, area.top + 2, x - 2, area.bottom - 2};
    // With two plug-ins or fewer there is nothing to stack, so the right column is one pane.
    if (pluginCount <= 2) {
        panes[1] = {x + 2, area.top + 2, area.right - 2, area.bottom - 2};
        paneCount = 2;
        return;
    }
    // Three plug-ins stack two panes at the right, four or more stack three, so panes needs room
    // for four.
    const int stacked = pluginCount == 3 ? 2 : 3;
    const int left = stacked == 2 ? x + 3 : x + 2;
    for (int i = 0; i < stacked; ++i) {
        // With top 0, h 601 and two stacked panes the border is 300: the upper pane ends at 298
        // and the lower starts at 303. The last one ends at the area's bottom, so rounding leaves
        // no gap there.
        const int top = i == 0 ? area.top + 2 : area.top + h * i / stacked + 3;
        const int bottom =
            i == stacked - 1 ? area.bottom - 2 : area.top + h * (i + 1) / stacked - 2;
        panes[1 + i] = {left, top, area.right - 2, bottom};
    }
    paneCount = 1 + stacked;
}

void LayoutGeometry::CheckWidths()
{
    const int min = MinWidth();
    const int bits = ShownBits();
    int& splitter = arrangement.splitterX;
    if (arrangement.side == 0) {
        if (client.right - splitter < min) splitter = client.right - min;
        if (bits == kAssistantBit) splitter = client.left + buttonWidth + 100;
    } else {
        // The plug-ins' minimum is tested first, so it wins over the side panes' when the window
        // has no room for both.
        if (splitter - client.left - buttonWidth < min) {
            splitter = buttonWidth + min;
        } else if (client.right - splitter < kSideMinimum) {
            splitter = client.right - kSideMinimum;
        }
        // The assistant alone has a fixed column, whatever the splitter was before.
        if (bits == kAssistantBit) splitter = client.right - 99;
    }
    // The splitter must be settled by now, because LimitSplitRatio takes the width from it.
    if (arrangement.splitMode == kSideBySide) LimitSplitRatio(&arrangement.sideBySideRatio);
    if (arrangement.splitMode == kThreeWay) LimitSplitRatio(&arrangement.threeWayRatio);
    if (arrangement.splitMode == kStacked) {
        arrangement.stackedRatio = Clamp(arrangement.stackedRatio, kStackedLow, kStackedHigh);
    }
}

// Works out the plug-in width from the splitter, as pluginArea still holds the previous result
// when Compute gets here. With 1000 pixels and a minimum of 300, a ratio of 200 becomes 300 and
// 900 becomes 700.
void LayoutGeometry::LimitSplitRatio(int* ratio) const
{
    int w;
    const int splitter = arrangement.splitterX;
    if (ShownBits() == 0) {
        w = client.right - (client.left + buttonWidth + 1);
    } else if (arrangement.side == 1) {
        w = splitter - (client.left + buttonWidth + 1);
    } else {
        w = client.right - (splitter + 1);
    }
    if (w <= 0) return;
    const int before = *ratio;
    if (w * before / 1000 < minPaneWidth) *ratio = minPaneWidth * 1000 / w;
    // Both tests use the old ratio. When two panes can't both have their minimum this one has the
    // last word, so the right pane gets its width: 400 pixels and a minimum of 300 give 250.
    if (w * (1000 - before) / 1000 < minPaneWidth) *ratio = 1000 - minPaneWidth * 1000 / w;
}

void LayoutGeometry::CheckHeights()
{
    const int bits = ShownBits();
    const bool withAssistant = (bits & kAssistantBit) != 0;
    const int available = client.Height() - (withAssistant ? 100 : 0);
    if (withAssistant && available <= 0) {
        // No height is left above the assistant, so both panes are switched off, and they stay off
        // when the window grows.
        arrangement.paneBits &= ~(kOrganisationBit | kCalendarBit);
    }
    const int both = kOrganisationBit | kCalendarBit;
    if ((ShownBits() & both) == both && calendarJustShown) {
        const int b = available - 2;
        if (b > kCalendarMinimum &&
            b - b * arrangement.orgCalendarRatio / 1000 <= kCalendarMinimum) {
            // Gives a calendar that has just appeared a little over its minimum. With 402 pixels
            // available b is 400; a ratio of 900 would leave 40, so it becomes 687 - 1 = 686,
            // which leaves 126.
            arrangement.orgCalendarRatio = (available - 127) * 1000 / b - 1;
        }
    }
    // Used once, so a calendar that is made smaller later is not pushed up again.
    calendarJustShown = 0;
}

void LayoutGeometry::Resize(const LayoutRect& newClient)
{
    // Side panes on the right keep their width, and the plug-ins take the change. On the left,
    // splitterX counts from the left edge and stays.
    if (arrangement.side == 1) arrangement.splitterX = newClient.right - SideWidth() - 1;
    client = newClient;
}

int LayoutGeometry::SetSide(int side)
{
    if (side == arrangement.side) return 0;
    arrangement.side = side;
    // Mirrors the splitter so the side panes keep their width: client 1000, buttons 40 and
    // splitter 800 give 240, which is 200 on either side. A second call gives 800 back.
    arrangement.splitterX = client.Width() + buttonWidth - arrangement.splitterX;
    return 1;
}

int LayoutGeometry::NextSplitMode()
{
    if (pluginCount <= 1) return 0;
    int& mode = arrangement.splitMode;
    switch (mode) {
    case kSingle: mode = kSideBySide; break;
    case kSideBySide: mode = kStacked; break;
    // Two plug-ins skip the three-way split.
    case kStacked: mode = pluginCount > 2 ? kThreeWay : kSingle; break;
    case kThreeWay: mode = kSingle; break;
    default:
        mode = kSideBySide;
        focusedPane = 0;
        break;
    }
    // A single split mode has only pane 0, so a focus on a later pane would point at nothing.
    if (mode == kSingle) focusedPane = 0;
    return 1;
}

int LayoutGeometry::ToggleButtonSize(int* buttonSize)
{
    // The splitter moves by as much as the tool column changes, so what lies between the two keeps
    // its width.
    const int shift = LayoutSetting::kLargeButtonWidth - LayoutSetting::kSmallButtonWidth;
    if (buttonWidth == LayoutSetting::kLargeButtonWidth) {
        buttonWidth = LayoutSetting::kSmallButtonWidth;
        *buttonSize = LayoutSetting::kSmallButtonSize;
        arrangement.splitterX -= shift;
    } else {
        buttonWidth = LayoutSetting::kLargeButtonWidth;
        *buttonSize = LayoutSetting::kLargeButtonSize;
        arrangement.splitterX += shift;
    }
    return buttonWidth;
}

// Tells where the splitter would be at another client width, without changing anything. With a
// side width of 200, a client width of 1000 gives 799; one of 300 gives 99, which is raised to
// 134.
int LayoutGeometry::SplitterForWidth(int normalClientWidth) const
{
    if (arrangement.side != 1) return arrangement.splitterX;
    const int splitter = normalClientWidth - (SideWidth() + 1);
    return splitter < 134 ? 134 : splitter;
}

// An x for the upright dividers, a y for the stacked one, and -1 without a divider. The formulas
// are those of ComputePanes and must change with them, or the mouse misses the visible gap.
int LayoutGeometry::SplitDivider() const
{
    const LayoutRect& area = pluginArea;
    switch (arrangement.splitMode) {
    case kSideBySide: return area.left + area.Width() * arrangement.sideBySideRatio / 1000;
    case kThreeWay: return area.left + area.Width() * arrangement.threeWayRatio / 1000;
    case kStacked: return area.top + (client.Height() + 1) * arrangement.stackedRatio / 1000;
    default: return -1;
    }
}

int LayoutGeometry::OrgCalendarDivider() const
{
    const bool withAssistant = (ShownBits() & kAssistantBit) != 0;
    const int height = withAssistant ? SideHeight() - 99 : SideHeight() + 1;
    return height * arrangement.orgCalendarRatio / 1000;
}

// The splitter is tested first, then the organisation border, then the pane dividers. The first
// two catch one pixel to either side, the pane dividers three.
int LayoutGeometry::HitTest(int x, int y) const
{
    const int bits = ShownBits();
    if (bits && arrangement.splitterX > toolColumn.right &&
        Distance(x, arrangement.splitterX) <= 1) {
        return kDragSplitter;
    }
    const int both = kOrganisationBit | kCalendarBit;
    if (sideArea.Contains(x, y) && (bits & both) == both &&
        Distance(y, OrgCalendarDivider()) <= 1) {
        return kDragOrgCalendar;
    }
    if (!pluginArea.Contains(x, y)) return kDragNone;
    const int mode = arrangement.splitMode;
    if ((mode == kSideBySide || mode == kThreeWay) && Distance(x, SplitDivider()) <= 3) {
        return mode == kSideBySide ? kDragSideBySide : kDragThreeWay;
    }
    if (mode == kStacked && Distance(y, SplitDivider()) <= 3) return kDragStacked;
    return kDragNone;
}

// Takes the kind that HitTest gave. 1 means that arrangement was changed; 0 means that the drag
// was ignored.
int LayoutGeometry::ApplyDrag(int kind, int x, int y)
{
    switch (kind) {
    case kDragSplitter: return ApplySplitterDrag(x);
    case kDragSideBySide:
    case kDragThreeWay: {
        const int w = pluginArea.Width();
        if (w <= 0) return 0;
        int& ratio =
            kind == kDragSideBySide ? arrangement.sideBySideRatio : arrangement.threeWayRatio;
        // With the area starting at 100 and 800 wide, x 300 gives 250. LimitSplitRatio then keeps
        // both panes wide enough.
        ratio = Clamp((x - pluginArea.left) * 1000 / w, 0, 1000);
        LimitSplitRatio(&ratio);
        return 1;
    }
    case kDragStacked: {
        const int h = pluginArea.Height();
        if (h <= 0) return 0;
        arrangement.stackedRatio = Clamp(y * 1000 / h, kStackedLow, kStackedHigh);
        return 1;
    }
    case kDragOrgCalendar: {
        const bool withAssistant = (ShownBits() & kAssistantBit) != 0;
        const int h = SideHeight() - (withAssistant ? kAssistantBoxHeight : 0);
        if (h <= 0) return 0;
        arrangement.orgCalendarRatio = Clamp(y * 1000 / h, kOrgCalendarLow, kOrgCalendarHigh);
        return 1;
    }
    default: return 0;
    }
}

int LayoutGeometry::ApplySplitterDrag(int x)
{
    // A negative x is folded to 16 bits, so -5 becomes 65531 and is ignored below like an unsigned
    // one.
    if (x < 0) x &= 0xFFFF;
    const int min = MinWidth();
    const int right = client.right;
    // A drop left of the window is ignored before the edge rules, which would otherwise
    // take it for one near the right edge.
    if (x > kFarCoordinate) return 0;
    if (arrangement.side == 1) {
        // With the right edge at 1000, a drop at 950 is put at 902. This is tested before the
        // plug-ins' minimum, but CheckWidths may still move the splitter at the next Compute.
        if (right - x <= 97) {
            x = right - kSideMinimum;
        } else if (x - buttonWidth < min) {
            x = buttonWidth + min;
        } else if (x > right) {
            x = right - kSideMinimum;
        }
    } else {
        if (x - buttonWidth <= 97) {
            x = buttonWidth + kSideMinimum;
        } else if (right - client.left - x < min) {
            x = right - min;
        } else if (x > right) {
            x = right - kSideMinimum;
        }
    }
    arrangement.splitterX = x;
    return 1;
}

// The focused pane shows the current plug-in and the others follow in order, going round at the
// end. With 4 plug-ins, current 0 and focus on pane 1, pane 0 shows plug-in 3 and pane 1 shows 0.
int LayoutGeometry::PluginInPane(int pane, int current) const
{
    if (pluginCount <= 0 || pane < 0 || pane >= paneCount) return -1;
    const int first = Wrap(current - focusedPane, pluginCount);
    return (first + pane) % pluginCount;
}

// -1 in the gaps between panes. Rectangles beyond paneCount may be left from an earlier mode and
// are not looked at.
int LayoutGeometry::PaneAt(int x, int y) const
{
    for (int i = 0; i < paneCount; ++i) {
        if (panes[i].Contains(x, y)) return i;
    }
    return -1;
}

namespace ToolFrameScroll {

int Total(int buttons, int buttonWidth)
{
    return buttons * buttonWidth + 5;
}

int Clamp(int offset, int total, int visible)
{
    // When everything fits, highest is negative: total 200 and visible 300 give -100, and the last
    // line turns that into 0.
    const int highest = total - visible;
    if (offset > highest) offset = highest;
    return offset < 0 ? 0 : offset;
}

int Scroll(int offset, int direction, int buttonWidth, int total, int visible)
{
    // 1000 moves up by one button; any other direction moves down.
    const int moved = direction == 1000 ? offset - buttonWidth : offset + buttonWidth;
    return Clamp(moved, total, visible);
}

}  // namespace ToolFrameScroll

namespace PaneAction {

namespace {

typedef Effect E;

// Rows: actions 0 to 6; columns: organisation, calendar, assistant.
const Effect kEffects[kCount][3] = {
    {{E::kNoNotice, E::kToggleShown, E::kPass},
     {E::kNoNotice, E::kToggleShown, E::kPassCheckingCalendar},
     {E::kNoticeShowOrHide, E::kToggleShown, E::kPass}},
    {{E::kNoNotice, E::kHidePane, E::kPass},
     {E::kNoNotice, E::kHidePane, E::kPass},
     {E::kNoNotice, E::kShowPane, E::kNoPass}},
    {{E::kNoNotice, E::kShowPane, E::kPass},
     {E::kNoNotice, E::kShowPane, E::kPass},
     {E::kNoNotice, E::kHidePane, E::kNoPass}},
    {{E::kNoNotice, E::kHidePane, E::kNoPass},
     {E::kNoNotice, E::kHidePane, E::kNoPass},
     {E::kNoNotice, E::kSetBit, E::kNoPass}},
    {{E::kNoNotice, E::kShowPane, E::kNoPass},
     {E::kNoNotice, E::kShowPane, E::kPassCheckingCalendar},
     {E::kNoNotice, E::kClearBit, E::kNoPass}},
    {{E::kNoNotice, E::kNoChange, E::kPass},
     {E::kNoNotice, E::kNoChange, E::kPass},
     {E::kNoNotice, E::kShowPane, E::kNoPass}},
    {{E::kNoNotice, E::kNoChange, E::kPass},
     {E::kNoNotice, E::kNoChange, E::kPass},
     {E::kNoticeHide, E::kHidePane, E::kNoPass}},
};

}  // namespace

Effect For(int pane, int action)
{
    if (pane < 0 || pane > 2 || action < 0 || action >= kCount) {
        return Effect{Effect::kNoNotice, Effect::kNoChange, Effect::kNoPass};
    }
    // The table is indexed by action first, the other way round from the parameters. Values
    // outside it were answered above with an effect that changes nothing.
    return kEffects[action][pane];
}

}  // namespace PaneAction
