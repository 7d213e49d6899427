#pragma once

#include <cstddef>
#include <cstdint>

// A rectangle in the main window's client coordinates, right and bottom exclusive as Win32's.
struct LayoutRect {
    int left;
    int top;
    int right;
    int bottom;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const LayoutRect& other) const
    {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }
};

// The user's arrangement as kept in the registry value "RATIO": eight little-endian 32-bit
// integers in this order.
struct LayoutArrangement {
    static const size_t kRecordSize = 32;

    int paneBits;
    int splitMode;
    int sideBySideRatio;
    int stackedRatio;
    int threeWayRatio;
    int splitterX;
    int side;
    int orgCalendarRatio;

    // The arrangement of a first start in a client area clientWidth pixels wide.
    static LayoutArrangement Defaults(int clientWidth);
    // A record of another size gives the defaults; a field out of range gives its default.
    static LayoutArrangement Decode(const unsigned char* bytes, size_t size, int clientWidth);
    void Encode(unsigned char record[kRecordSize]) const;
};

// The tool-button size kept in "ToolBtnSize" and the font size kept in "FontSize".
namespace LayoutSetting {
const int kDefaultFontSize = 3;
const int kLargeButtonSize = 1;
const int kSmallButtonSize = 2;
const int kLargeButtonWidth = 36;
const int kSmallButtonWidth = 20;

// A 4-byte value within 1..5, else 3.
int DecodeFontSize(const unsigned char* bytes, size_t size);
// A 4-byte value within 1..2, else 1.
int DecodeButtonSize(const unsigned char* bytes, size_t size);
void EncodeInt(int value, unsigned char out[4]);
int NextFontSize(int size);
int ButtonWidthFor(int buttonSize);
}  // namespace LayoutSetting

// Where the desktop's parts go in the main window's client area: the tool column, the
// plug-in area with its split panes, the side area with the organisation, calendar and
// assistant panes, and the movable dividers between them.
class LayoutGeometry {
public:
    enum PaneBit { kOrganisationBit = 1, kCalendarBit = 2, kAssistantBit = 4 };
    enum DragKind {
        kDragNone = -1,
        kDragSideBySide = 1,
        kDragStacked = 2,
        kDragThreeWay = 3,
        kDragSplitter = 10,
        kDragOrgCalendar = 11
    };
    enum SplitMode { kSingle = 0, kSideBySide = 1, kStacked = 2, kThreeWay = 3 };
    static const int kMaxPanes = 4;
    static const int kScrollButtonHeight = 14;
    static const int kAssistantBoxHeight = 98;
    // The assistant's window is 98 x 98 (a 96 x 96 picture inside its border); a narrower box
    // would cut a column off its picture.
    static const int kAssistantBoxWidth = 98;

    // The constructor's arrangement: the one before the registry is read.
    LayoutGeometry();

    LayoutArrangement arrangement;
    int pluginCount = 0;
    int buttonWidth = LayoutSetting::kLargeButtonWidth;
    // The system's minimum tracking width of a window.
    int minPaneWidth = 0;
    // Pane bits of the libraries that are loaded.
    int loadedBits = 0;
    int focusedPane = 0;
    int calendarJustShown = 0;
    LayoutRect client = {};

    // Results of the last Compute.
    LayoutRect toolColumn = {};
    // The launcher bars' part of the tool column; the scroll buttons take the rest.
    LayoutRect toolBarArea = {};
    int toolScrollButtons = 0;
    // Pixels of the launcher bars scrolled above the tool column's top.
    int toolScrollOffset = 0;
    LayoutRect scrollUp = {};
    LayoutRect scrollDown = {};
    LayoutRect pluginArea = {};
    LayoutRect sideArea = {};
    LayoutRect organisation = {};
    LayoutRect calendar = {};
    LayoutRect assistant = {};
    LayoutRect helpBack = {};
    LayoutRect panes[kMaxPanes] = {};
    int paneCount = 0;
    // 0 when the client area was too narrow for anything but the checks.
    int computed = 0;

    // Takes an arrangement read from the registry; a split mode that needs more plug-ins
    // than there are becomes 0.
    void Adopt(const LayoutArrangement& stored);
    // Steps 1 to 6 of a layout pass. toolButtons counts the buttons of both launcher bars.
    void Compute(int toolButtons, bool checkHeights, bool minimised);
    void CheckWidths();
    void CheckHeights();

    // The width of the side area beside the splitter.
    int SideWidth() const { return client.right - arrangement.splitterX - 1; }
    // Keeps the side area's width when the client area changes (side on the right).
    void Resize(const LayoutRect& newClient);
    // Moves the side area; the splitter is mirrored so that the side area keeps its width.
    // 0 when side was the side already.
    int SetSide(int side);
    // 1 when the mode changed.
    int NextSplitMode();
    // Returns the new width; the splitter follows the button width.
    int ToggleButtonSize(int* buttonSize);
    // The splitter's place at exit, from the window's normal client width.
    int SplitterForWidth(int normalClientWidth) const;

    // The divider under the pointer.
    int HitTest(int x, int y) const;
    // A finished drag of kind to (x, y); 1 when the arrangement changed.
    int ApplyDrag(int kind, int x, int y);
    // The x of the divider between the split panes (modes 1 and 3) or its y (mode 2).
    int SplitDivider() const;
    // The y of the divider between the organisation and calendar panes.
    int OrgCalendarDivider() const;

    // The plug-in shown in pane (first = current - focused pane, then slot order).
    int PluginInPane(int pane, int current) const;
    // The pane holding (x, y), or -1.
    int PaneAt(int x, int y) const;
    int ShownBits() const { return arrangement.paneBits & loadedBits; }

private:
    void ComputeToolColumn(int toolButtons);
    void ComputeAreas();
    void ComputeSide();
    void ComputePanes();
    void ComputeThreeWay(int x, int h);
    void LimitSplitRatio(int* ratio) const;
    int ApplySplitterDrag(int x);
    int SideHeight() const { return sideArea.bottom - sideArea.top; }
    int MinWidth() const;
};

// Scrolling of the tool column when its buttons do not fit.
namespace ToolFrameScroll {
// total = buttons x width + 5; the offset kept within 0..total - visible.
int Total(int buttons, int buttonWidth);
int Clamp(int offset, int total, int visible);
// direction 1000 up, 1001 down.
int Scroll(int offset, int direction, int buttonWidth, int total, int visible);
}  // namespace ToolFrameScroll

// What SetPaneState does to a side pane (0 organisation, 1 calendar, 2 assistant). The
// action numbers come from the senders, and the assistant's pane reads most of them
// otherwise than the two others, so each reading has its own name.
namespace PaneAction {
const int kToggle = 0;
// Organisation and calendar.
const int kHide = 1;
const int kShow = 2;
const int kHideQuietly = 3;  // no layout pass
const int kShowQuietly = 4;  // no layout pass, but for the calendar: with the height check
const int kLayoutOnly = 5;
const int kLayoutOnlyToo = 6;
// Assistant.
const int kAssistantMarkShown = 1;  // its own report: no message, no layout pass
const int kAssistantMarkHidden = 2;
const int kAssistantSetBit = 3;  // the pane bit alone, not the button
const int kAssistantClearBit = 4;
const int kAssistantShowQuietly = 5;
const int kAssistantHide = 6;  // UM_ASSISTANT_HIDE, then hidden without a layout pass
const int kCount = 7;

// One row of the table: told the assistant, then changed the pane, then laid out.
struct Effect {
    enum Notice { kNoNotice, kNoticeShowOrHide, kNoticeHide };
    // Show and hide change the pane bit and the button together; the bit ones the bit alone.
    enum Change { kNoChange, kToggleShown, kShowPane, kHidePane, kSetBit, kClearBit };
    // kPassCheckingCalendar: a pane that is shown afterwards gets the calendar-just-shown
    // flag and a pass with the height check; one that is hidden a plain pass.
    enum Pass { kNoPass, kPass, kPassCheckingCalendar };

    int notice;
    int change;
    int pass;
};

// The row of pane and action; a pane or action out of range does nothing.
Effect For(int pane, int action);
}  // namespace PaneAction
