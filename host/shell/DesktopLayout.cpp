/*
 * Places the child windows of the main window and turns pointer, menu and button input into new
 * arrangements. The roster knows which plug-in is current, the geometry turns the arrangement into
 * rectangles, and PlaceWindows applies those rectangles to the real windows. A change usually
 * edits the geometry first and then goes through Layout, which computes and places in one go.
 * SetPlugins runs Init and must come before SetPlugin, SetFixed and CreateToolButtons, since the
 * later steps use the count, icons and names kept by the earlier ones. The arrangement, font size
 * and button size are read from the registry at Init and written back by the destructor.
 */
#include "host/shell/DesktopLayout.h"

#include "foundation/DrawLine.h"
#include "foundation/GdiOwners.h"
#include "foundation/LocalTime.h"
#include "foundation/RegistryKey.h"
#include "foundation/protocol/AssistantMessages.h"
#include "foundation/protocol/CalendarMessages.h"
#include "foundation/protocol/PluginMessages.h"
#include "host/orgselect/OrgSelectResources.h"
#include "host/shell/MainWindowCommands.h"
#include "host/shell/ShellStrings.h"
#include "host/shell/ToolFrame.h"
#include "host/shell/VantorResources.h"

#include <commctrl.h>

namespace Msg = MainWindowMessage;

namespace {

const char kRegistrySubKey[] = "Vantor";
const char kRatioValue[] = "RATIO";
const char kFontSizeValue[] = "FontSize";
const char kButtonSizeValue[] = "ToolBtnSize";

const UINT kPaneTips[3] = {IDS_VANTOR_ORGANISATION_TIP, IDS_VANTOR_CALENDAR_TIP,
                           IDS_VANTOR_HELP_TIP};

const int kBarHeight = 333;
const int kToolBarGap = 5;
const COLORREF kFrameGrey = RGB(128, 128, 128);
const COLORREF kFocusGreen = RGB(0, 255, 0);
const COLORREF kDragLineColour = RGB(77, 77, 77);
// In milliseconds, as SetTimer takes it: ten seconds without input.
const UINT_PTR kIdleTimerPeriod = 10000;

// These items are greyed while the main window is minimised; the pane side items below also need a
// side pane on show.
const UINT kMenuItemsAlways[] = {128, 129, 131, 132, 133, 134, 135};
const UINT kMenuItemsPanes[] = {Msg::kSysPanesLeft, Msg::kSysPanesRight};

// Indexed by pane number, like kPaneTips, so both tables must keep the order organisation,
// calendar, assistant.
const int kPaneBits[3] = {LayoutGeometry::kOrganisationBit, LayoutGeometry::kCalendarBit,
                          LayoutGeometry::kAssistantBit};

// LR_SHARED leaves the icon to the system, so nobody here destroys it. DrawFrameButton also relies
// on getting the same handle for a repeated load when it compares icons.
HICON LoadIconSized(HINSTANCE instance, int id, int size)
{
    return static_cast<HICON>(
        LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_SHARED));
}

// The cursor resource, or the system's sizing cursor when the program has none.
HCURSOR LoadLayoutCursor(HINSTANCE instance, int id, LPCSTR fallback)
{
    const HCURSOR cursor = LoadCursorA(instance, MAKEINTRESOURCEA(id));
    return cursor ? cursor : LoadCursorA(nullptr, fallback);
}

RECT ToRect(const LayoutRect& rect)
{
    return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

// A rectangle without width or height stands for "not shown": {10, 0, 10, 50} is empty because
// right equals left. ShowSidePane hides the window in that case.
bool IsEmpty(const LayoutRect& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// DeferWindowPos may hand back another handle, or null when it fails, so the batch is overwritten
// each time. After a failure the remaining calls do nothing and the caller must not end the batch.
void DeferPlace(HDWP* batch, HWND window, const LayoutRect& rect)
{
    if (!*batch || !window) return;
    *batch = DeferWindowPos(*batch, window, nullptr, rect.left, rect.top, rect.Width(),
                            rect.Height(), SWP_SHOWWINDOW | SWP_NOZORDER);
}

// Paints a frame two pixels wide with one free pixel between it and the pane. For a pane starting
// at x = 100 the left strip runs from 97 up to but not including 99, and column 99 stays free. A
// second call with another colour covers exactly the same pixels, which is how grey and green
// frames replace each other.
void FrameRect2(HDC dc, const LayoutRect& pane, COLORREF colour)
{
    const GdiBrush brush(CreateSolidBrush(colour));
    if (!brush) return;
    const RECT outer = {pane.left - 3, pane.top - 3, pane.right + 3, pane.bottom + 3};
    const RECT inner = {pane.left - 1, pane.top - 1, pane.right + 1, pane.bottom + 1};
    const RECT strips[4] = {{outer.left, outer.top, outer.right, inner.top},
                            {outer.left, inner.bottom, outer.right, outer.bottom},
                            {outer.left, inner.top, inner.left, inner.bottom},
                            {inner.right, inner.top, outer.right, inner.bottom}};
    for (const RECT& strip : strips) FillRect(dc, &strip, brush);
}

// Travels through the lParam of EnumWindows. With close set, found stays null, because the
// callback then only posts close requests.
struct DialogSearch {
    HWND owner;
    int close;
    HWND found;
};

// TRUE carries the enumeration on, FALSE ends it. Closing therefore reaches each matching dialog,
// visible or not, while searching stops at the first visible one.
BOOL CALLBACK VisitDialog(HWND window, LPARAM lParam)
{
    DialogSearch* search = reinterpret_cast<DialogSearch*>(lParam);
    if (GetWindow(window, GW_OWNER) != search->owner) return TRUE;
    if (!(GetWindowLongPtrA(window, GWL_STYLE) & DS_MODALFRAME)) return TRUE;
    if (search->close) {
        // Posted, not sent, so the enumeration does not wait for a dialog that asks the user
        // something before it closes.
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    }
    if (!IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

// Only the cursors are loaded here; the windows and settings wait for Init, which needs the main
// window.
DesktopLayout::DesktopLayout(HINSTANCE instance)
    : instance_(instance),
      splitterCursor_(LoadLayoutCursor(instance, IDC_VANTOR_SPLITTER, IDC_SIZEWE)),
      splitterDragCursor_(LoadLayoutCursor(instance, IDC_VANTOR_SPLITTER_DRAG, IDC_SIZEWE)),
      dividerCursor_(LoadLayoutCursor(instance, IDC_VANTOR_DIVIDER, IDC_SIZENS)),
      dividerDragCursor_(LoadLayoutCursor(instance, IDC_VANTOR_DIVIDER_DRAG, IDC_SIZENS))
{
}

// The settings are saved first, while the geometry and, if it still exists, the main window can be
// asked. The bars go before the tool frame that holds them, and IsWindow skips children that
// already went with their parent.
DesktopLayout::~DesktopLayout()
{
    // Without Init nothing was read, and saving would overwrite the user's stored values with ones
    // that never came from the registry.
    if (initialised_) SaveSettings();
    toolBar_.reset();
    pluginBar_.reset();
    const HWND windows[] = {titleTip_, scrollUp_, scrollDown_, toolFrame_, helpBack_};
    for (HWND window : windows) {
        if (window && IsWindow(window)) DestroyWindow(window);
    }
}

// Init gets the roster's own count instead of the parameter, so the geometry and the roster work
// with the same number.
void DesktopLayout::SetPlugins(HWND mainWindow, int count)
{
    roster_.SetPlugins(mainWindow, count);
    Init(mainWindow, roster_.GetCount());
}

// Names and icons are kept here because the buttons are made later, in CreateToolButtons. An index
// outside the roster's count is not stored, and a null name becomes an empty tip.
void DesktopLayout::SetPlugin(int index, HWND window, HICON largeIcon, HICON smallIcon,
                              const char* displayName)
{
    roster_.SetPlugin(index, window, largeIcon, smallIcon, displayName);
    if (index < 0 || index >= roster_.GetCount()) return;
    names_[index] = displayName ? displayName : "";
    pluginIcons_[index][0] = largeIcon;
    pluginIcons_[index][1] = smallIcon;
}

void DesktopLayout::SetFixed(int target, HWND window, HICON largeIcon, HICON smallIcon)
{
    roster_.SetFixed(target, window, largeIcon, smallIcon);
    if (target < kOrganisationPane || target > kAssistantPane) return;
    fixedIcons_[target][0] = largeIcon;
    fixedIcons_[target][1] = smallIcon;
    // Records whether this pane has a window in this run. SaveSettings needs it to tell a pane the
    // user hid from one that was not there.
    const int bit = kPaneBits[target];
    geometry_.loadedBits = window ? (geometry_.loadedBits | bit) : (geometry_.loadedBits & ~bit);
}

// In administrator mode the administration panel takes the place of the current plug-in. Without a
// panel the answer is 0 and the message does not fall through to a hidden plug-in; the other modes
// still go to the roster.
LRESULT DesktopLayout::SendToPlugins(UINT message, WPARAM wParam, LPARAM lParam, int mode)
{
    if (mode == kCurrent && adminMode_) {
        return adminWindow_ ? SendMessageA(adminWindow_, message, wParam, lParam) : 0;
    }
    return roster_.SendToPlugins(message, wParam, lParam, mode);
}

LRESULT DesktopLayout::SendToFixed(UINT message, WPARAM wParam, LPARAM lParam, int target)
{
    return roster_.SendToFixed(message, wParam, lParam, target);
}

// Switching plug-ins changes which window goes into which pane but not the rectangles, so placing
// is enough and nothing is computed again. Before Init only the roster takes note.
void DesktopLayout::SetCurrent(int index)
{
    roster_.SetCurrent(index);
    if (initialised_) PlaceWindows(false);
}

void DesktopLayout::Next()
{
    roster_.Next();
    if (initialised_) PlaceWindows(false);
}

void DesktopLayout::Previous()
{
    roster_.Previous();
    if (initialised_) PlaceWindows(false);
}

// Looks at the bit in the arrangement, which is the user's choice, and does not ask whether the
// window has room at the moment.
int DesktopLayout::IsAssistantShown() const
{
    return (geometry_.arrangement.paneBits & LayoutGeometry::kAssistantBit) ? 1 : 0;
}

void DesktopLayout::Init(HWND mainWindow, int pluginCount)
{
    main_ = mainWindow;
    geometry_.pluginCount = pluginCount;
    RECT client = {};
    // The client size and the smallest pane width must be known before ReadSettings, which decodes
    // the stored arrangement against the client width.
    GetClientRect(main_, &client);
    geometry_.client = {client.left, client.top, client.right, client.bottom};
    geometry_.minPaneWidth = GetSystemMetrics(SM_CXMINTRACK);
    pluginBar_.reset(new LauncherBar);
    toolBar_.reset(new LauncherBar);
    helpBack_ = ToolFrame::CreateHelpBack(main_, instance_);
    toolFrame_ = ToolFrame::CreateToolBarFrame(main_, instance_, this);
    const DWORD buttonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    scrollUp_ = CreateWindowExA(
        0, "BUTTON", "UP", buttonStyle, 0, 0, 50, 50, main_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(Msg::kCommandScrollUp)), instance_, nullptr);
    scrollDown_ = CreateWindowExA(
        0, "BUTTON", "DOWN", buttonStyle, 0, 0, 50, 50, main_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(Msg::kCommandScrollDown)), instance_, nullptr);
    // Both stay hidden until PlaceWindows finds a non-empty rectangle for them.
    if (scrollUp_) ShowWindow(scrollUp_, SW_HIDE);
    if (scrollDown_) ShowWindow(scrollDown_, SW_HIDE);
    tipFormat_ = LoadText(instance_, IDS_VANTOR_TITLE_TIP_FORMAT);
    ReadSettings();
    // Set last: Layout, OnSize and the mouse handlers return early until the windows exist and the
    // settings are read.
    initialised_ = 1;
}

void DesktopLayout::ReadSettings()
{
    RegistryKey registry;
    unsigned char record[LayoutArrangement::kRecordSize];
    // Passed by address along with the buffer, so it is set to the buffer's capacity again before
    // each of the three reads.
    DWORD size = sizeof record;
    const int clientWidth = geometry_.client.Width();
    if (registry.ReadBinary(kRegistrySubKey, kRatioValue, record, &size)) {
        geometry_.Adopt(LayoutArrangement::Decode(record, size, clientWidth));
    } else {
        geometry_.Adopt(LayoutArrangement::Defaults(clientWidth));
    }
    // Kept as read, because SaveSettings has to restore the bits of panes whose library did not
    // load.
    readPaneBits_ = geometry_.arrangement.paneBits;
    unsigned char value[4];
    size = sizeof value;
    fontSize_ = registry.ReadBinary(kRegistrySubKey, kFontSizeValue, value, &size)
                    ? LayoutSetting::DecodeFontSize(value, size)
                    : LayoutSetting::kDefaultFontSize;
    size = sizeof value;
    buttonSize_ = registry.ReadBinary(kRegistrySubKey, kButtonSizeValue, value, &size)
                      ? LayoutSetting::DecodeButtonSize(value, size)
                      : LayoutSetting::kLargeButtonSize;
    // The width is derived from the button size and is not stored itself; both must change
    // together.
    geometry_.buttonWidth = LayoutSetting::ButtonWidthFor(buttonSize_);
}

void DesktopLayout::SaveSettings()
{
    // A copy, so that the adjustments for storing leave the layout on screen alone.
    LayoutArrangement arrangement = geometry_.arrangement;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (main_ && IsWindow(main_) && GetWindowPlacement(main_, &placement)) {
        const RECT& normal = placement.rcNormalPosition;
        // The normal position is the restored size even when the window is maximised or minimised,
        // and the splitter is stored for that width. With a frame of 4 pixels, a window from 100
        // to 900 gives 800 - 8 = 792.
        const int width = normal.right - normal.left - 2 * GetSystemMetrics(SM_CXFRAME);
        arrangement.splitterX = geometry_.SplitterForWidth(width);
    }
    // Administrator mode forces the single view, so the values saved on entry are written;
    // otherwise closing the program in that mode would lose the user's split.
    if (adminMode_) {
        arrangement.paneBits = savedPaneBits_;
        arrangement.splitMode = savedSplitMode_;
    }
    // Adds back bits that were read as set but belong to panes without a window in this run. If
    // the calendar was shown last time and its library is missing now, its bit survives; for a
    // loaded pane the mask is zero and the user's present choice stands.
    arrangement.paneBits |= readPaneBits_ & ~geometry_.loadedBits;
    RegistryKey registry;
    unsigned char record[LayoutArrangement::kRecordSize];
    arrangement.Encode(record);
    registry.WriteBinary(kRegistrySubKey, kRatioValue, record, sizeof record);
    unsigned char value[4];
    LayoutSetting::EncodeInt(fontSize_, value);
    registry.WriteBinary(kRegistrySubKey, kFontSizeValue, value, sizeof value);
    LayoutSetting::EncodeInt(buttonSize_, value);
    registry.WriteBinary(kRegistrySubKey, kButtonSizeValue, value, sizeof value);
}

// TTF_SUBCLASS lets the tip watch the main window's mouse messages by itself, and the callback
// text makes it ask for its words each time it appears. OnTitleTipNotify answers that request.
void DesktopLayout::CreateTitleTip()
{
    titleTip_ =
        CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, main_, nullptr, instance_, nullptr);
    if (!titleTip_) return;
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = main_;
    tool.uId = 0;
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    // Above the client area until the first size change, so that it catches no pointer.
    tool.rect = {0, -100, 10, 0};
    SendMessageA(titleTip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void DesktopLayout::UpdateTitleTip()
{
    if (!titleTip_) return;
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    // Fetches the registered tool so that its identity goes back unchanged and only the rectangle
    // differs. Without a tool there is nothing to update.
    if (!SendMessageA(titleTip_, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool))) return;
    RECT client;
    GetClientRect(main_, &client);
    const int icon = GetSystemMetrics(SM_CXICON);
    // The rectangle is in client coordinates, so the title bar lies above zero. With a caption of
    // 23, icons of 32 and a client width of 800 it spans x 32 to 768 and y -23 to -1, leaving an
    // icon's width free at both ends.
    tool.rect = {client.left + icon, -GetSystemMetrics(SM_CYCAPTION), client.right - icon, -1};
    SendMessageA(titleTip_, TTM_SETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool));
}

void DesktopLayout::OnTitleTipNotify(NMHDR* header, std::time_t lastUpdate)
{
    if (!header || header->hwndFrom != titleTip_ || header->code != TTN_GETDISPINFOA) return;
    NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(header);
    std::tm local = {};
    // strftime returns 0 when the text does not fit or is empty and leaves the buffer unspecified,
    // so both failures end in a plain question mark.
    if (!LocalTime::Split(lastUpdate, &local) ||
        !std::strftime(tipText_, sizeof tipText_, tipFormat_.c_str(), &local)) {
        lstrcpynA(tipText_, "?", sizeof tipText_);
    }
    // The tip control reads the text after this method returns, so it must point at a member and
    // not at a local buffer.
    info->lpszText = tipText_;
}

int DesktopLayout::ToolButtonCount() const
{
    return (pluginBar_ ? pluginBar_->GetCount() : 0) + (toolBar_ ? toolBar_->GetCount() : 0);
}

// Runs after the plug-ins and fixed windows were handed over, since it reads their icons and
// names. If either bar cannot be created it returns without adding buttons.
void DesktopLayout::CreateToolButtons()
{
    if (!initialised_ || !toolFrame_) return;
    const int width = geometry_.buttonWidth;
    const RECT rect = {0, 0, width, kBarHeight};
    auto icon = [this](int id) { return LoadIconSized(instance_, id, 32); };
    auto small = [this](int id) { return LoadIconSized(instance_, id, 16); };
    const HICON scroll[4] = {icon(IDI_VANTOR_SCROLL_UP), icon(IDI_VANTOR_SCROLL_DOWN),
                             icon(IDI_VANTOR_SCROLL_UP_OFF), icon(IDI_VANTOR_SCROLL_DOWN_OFF)};
    if (!pluginBar_->Create(toolFrame_, &rect, icon(IDI_VANTOR), scroll[0], scroll[1], scroll[2],
                            scroll[3]) ||
        !toolBar_->Create(toolFrame_, &rect, icon(IDI_VANTOR), scroll[0], scroll[1], scroll[2],
                          scroll[3])) {
        return;
    }
    for (int i = 0; i < roster_.GetCount(); ++i) {
        // Command numbers follow the roster index: plug-in 0 gets kCommandFirstPlugin and plug-in
        // 3 gets that plus 3, so the order must match the roster.
        const int index = pluginBar_->AddItem(pluginIcons_[i][0], pluginIcons_[i][1],
                                              static_cast<int>(Msg::kCommandFirstPlugin) + i);
        pluginBar_->SetTip(index, names_[i].c_str());
    }
    // A library's own icon wins and each size is replaced separately, so a library with only a
    // large icon still gets a small one from the program.
    auto addTool = [&](int iconId, HICON large, HICON smallIcon, int command, UINT tip) {
        if (!large) large = icon(iconId);
        if (!smallIcon) smallIcon = small(iconId);
        const int index = toolBar_->AddItem(large, smallIcon, command);
        toolBar_->SetTip(index, LoadText(instance_, tip).c_str());
        return index;
    };
    // With a single plug-in there is nothing to split, so no button is made and UpdateSplitPicture
    // returns at its index check.
    if (roster_.GetCount() > 1) {
        splitButton_ = addTool(IDI_VANTOR_SPLIT_SINGLE, nullptr, nullptr, Msg::kCommandSplitMode,
                               IDS_VANTOR_SPLIT_TIP);
        UpdateSplitPicture();
    }
    for (int pane = kOrganisationPane; pane <= kAssistantPane; ++pane) {
        if (!FixedWindow(pane)) continue;
        paneButtons_[pane] =
            addTool(IDI_VANTOR, fixedIcons_[pane][0], fixedIcons_[pane][1],
                    static_cast<int>(Msg::kCommandOrganisationPane) + pane, kPaneTips[pane]);
        toolBar_->SetToggle(paneButtons_[pane], 1);
        // The first pressed state comes from the panes really shown; later changes pass through
        // SetPaneButton.
        toolBar_->SetPressed(paneButtons_[pane], (geometry_.ShownBits() & kPaneBits[pane]) ? 1 : 0);
    }
    fontButton_ =
        addTool(IDI_VANTOR_FONT, nullptr, nullptr, Msg::kCommandFontSize, IDS_VANTOR_FONT_TIP);
    updateButton_ = addTool(IDI_VANTOR_UPDATE, nullptr, nullptr, Msg::kCommandFetchUpdates,
                            IDS_VANTOR_UPDATE_TIP);
    sizeButton_ = addTool(IDI_VANTOR_BUTTON_SIZE, nullptr, nullptr, Msg::kCommandButtonSize,
                          IDS_VANTOR_BUTTON_SIZE_TIP);
    // Comes last because the number of buttons enters the computation.
    Layout(true, true);
}

void DesktopLayout::UpdateSplitPicture()
{
    if (!toolBar_ || splitButton_ < 0) return;
    int id = IDI_VANTOR_SPLIT_THREE_WAY;
    switch (geometry_.arrangement.splitMode) {
    case LayoutGeometry::kSingle: id = IDI_VANTOR_SPLIT_SINGLE; break;
    case LayoutGeometry::kSideBySide: id = IDI_VANTOR_SPLIT_SIDE_BY_SIDE; break;
    case LayoutGeometry::kStacked:
        // With two plug-ins the stacked mode carries the three-way picture; from three plug-ins on
        // it has its own.
        id = roster_.GetCount() > 2 ? IDI_VANTOR_SPLIT_STACKED : IDI_VANTOR_SPLIT_THREE_WAY;
        break;
    default: break;
    }
    toolBar_->SetIcons(splitButton_, LoadIconSized(instance_, id, 32),
                       LoadIconSized(instance_, id, 16));
}

// checkHeights is handed to the computation, while everything decides whether the tool frame and
// scroll buttons are placed too. When the geometry could not be computed, the windows stay where
// they are.
void DesktopLayout::Layout(bool checkHeights, bool everything)
{
    if (!initialised_) return;
    geometry_.Compute(ToolButtonCount(), checkHeights, IsIconic(main_) != 0);
    if (!geometry_.computed) return;
    PlaceWindows(everything);
}

// Refreshes the rectangles without moving a window, for callers that place or read them later.
void DesktopLayout::ComputeLayout()
{
    if (initialised_) geometry_.Compute(ToolButtonCount(), true, IsIconic(main_) != 0);
}

// Hiding takes effect at once, outside the batch; only a pane with room joins the common move.
void DesktopLayout::ShowSidePane(HDWP* batch, HWND window, const LayoutRect& rect)
{
    if (!window) return;
    if (IsEmpty(rect)) {
        ShowWindow(window, SW_HIDE);
        return;
    }
    DeferPlace(batch, window, rect);
}

void DesktopLayout::PlaceWindows(bool everything)
{
    if (!geometry_.computed) return;
    const int count = roster_.GetCount();
    bool shown[PluginRoster::kMaxPlugins] = {};
    // Room for the plug-ins, or the administration panel, plus the seven side, help and tool
    // windows placed below.
    HDWP batch = BeginDeferWindowPos(count + 8);
    if (adminMode_) {
        DeferPlace(&batch, adminWindow_, geometry_.panes[0]);
    } else {
        for (int pane = 0; pane < geometry_.paneCount; ++pane) {
            const int plugin = geometry_.PluginInPane(pane, roster_.GetCurrent());
            if (plugin < 0 || !roster_.GetPlugin(plugin)) continue;
            DeferPlace(&batch, roster_.GetPlugin(plugin), geometry_.panes[pane]);
            shown[plugin] = true;
        }
    }
    // In administrator mode no entry was marked as shown, so this hides all the plug-ins behind
    // the panel.
    for (int i = 0; i < count; ++i) {
        if (!shown[i] && roster_.GetPlugin(i)) ShowWindow(roster_.GetPlugin(i), SW_HIDE);
    }
    ShowSidePane(&batch, FixedWindow(kOrganisationPane), geometry_.organisation);
    ShowSidePane(&batch, FixedWindow(kCalendarPane), geometry_.calendar);
    ShowSidePane(&batch, FixedWindow(kAssistantPane), geometry_.assistant);
    ShowSidePane(&batch, helpBack_, geometry_.helpBack);
    if (everything) {
        DeferPlace(&batch, toolFrame_, geometry_.toolBarArea);
        ShowSidePane(&batch, scrollUp_, geometry_.scrollUp);
        ShowSidePane(&batch, scrollDown_, geometry_.scrollDown);
    }
    if (batch) EndDeferWindowPos(batch);
    // The frames are painted on the main window itself, so its whole client area is erased to
    // remove those at old positions, then repainted at once.
    InvalidateRect(main_, nullptr, TRUE);
    UpdateWindow(main_);
}

void DesktopLayout::OnPaint(HDC dc)
{
    if (!initialised_ || !geometry_.computed) return;
    if (geometry_.arrangement.splitMode == LayoutGeometry::kSingle || adminMode_) return;
    for (int pane = 0; pane < geometry_.paneCount; ++pane) {
        FrameRect2(dc, geometry_.panes[pane], kFrameGrey);
    }
    const int focused = geometry_.focusedPane;
    if (focused >= 0 && focused < geometry_.paneCount) {
        // Remembered so that NextSplitMode can paint over the green frame after the geometry has
        // already moved on.
        focusFrame_ = geometry_.panes[focused];
        FrameRect2(dc, focusFrame_, kFocusGreen);
    }
}

void DesktopLayout::OnSize()
{
    if (!initialised_) return;
    RECT client;
    GetClientRect(main_, &client);
    // A minimised window has no useful client area; passing it on would squeeze the arrangement,
    // so the last real size is kept.
    if (!IsIconic(main_)) geometry_.Resize({client.left, client.top, client.right, client.bottom});
    Layout(true, true);
}

void DesktopLayout::LayoutToolBarFrame()
{
    if (!pluginBar_ || !toolBar_ || !toolFrame_) return;
    RECT frame;
    GetClientRect(toolFrame_, &frame);
    const int width = geometry_.buttonWidth;
    const int visible = frame.bottom - frame.top;
    const int total = ToolFrameScroll::Total(ToolButtonCount(), width);
    // A reference into the geometry, so the clamped value is kept. Otherwise an offset left from a
    // smaller frame could scroll past the end after the window grows.
    int& offset = geometry_.toolScrollOffset;
    offset = ToolFrameScroll::Clamp(offset, total, visible);
    scrollUpIcon_ =
        LoadIconSized(instance_, offset == 0 ? IDI_VANTOR_SCROLL_UP_OFF : IDI_VANTOR_SCROLL_UP, 32);
    // The down arrow is live only while something lies below: with 420 in total and 300 visible,
    // offset 119 still shows it and offset 120 switches it off.
    scrollDownIcon_ = LoadIconSized(
        instance_, offset + visible < total ? IDI_VANTOR_SCROLL_DOWN : IDI_VANTOR_SCROLL_DOWN_OFF,
        32);
    const int pluginHeight = pluginBar_->GetCount() * width;
    const int toolHeight = toolBar_->GetCount() * width;
    HDWP batch = BeginDeferWindowPos(2);
    if (batch && pluginBar_->GetWindow()) {
        batch = DeferWindowPos(batch, pluginBar_->GetWindow(), nullptr, 0, -offset, width,
                               pluginHeight, SWP_NOZORDER);
    }
    // The tool bar follows the plug-in bar after the gap. Four plug-ins at width 40 and offset 30
    // put the plug-in bar at -30 and this one at 160 + 5 - 30 = 135.
    if (batch && toolBar_->GetWindow()) {
        batch =
            DeferWindowPos(batch, toolBar_->GetWindow(), nullptr, 0,
                           pluginHeight + kToolBarGap - offset, width, toolHeight, SWP_NOZORDER);
    }
    if (batch) EndDeferWindowPos(batch);
    if (scrollUp_) InvalidateRect(scrollUp_, nullptr, FALSE);
    if (scrollDown_) InvalidateRect(scrollDown_, nullptr, FALSE);
}

void DesktopLayout::ScrollToolBarFrame(int direction)
{
    if (!toolFrame_) return;
    RECT frame;
    GetClientRect(toolFrame_, &frame);
    const int total = ToolFrameScroll::Total(ToolButtonCount(), geometry_.buttonWidth);
    geometry_.toolScrollOffset =
        ToolFrameScroll::Scroll(geometry_.toolScrollOffset, direction, geometry_.buttonWidth, total,
                                frame.bottom - frame.top);
    LayoutToolBarFrame();
}

// Returns 0 for an item that is not one of the two scroll buttons, so the caller can pass it on.
int DesktopLayout::DrawFrameButton(const DRAWITEMSTRUCT* draw)
{
    if (!draw || (draw->hwndItem != scrollUp_ && draw->hwndItem != scrollDown_)) return 0;
    const bool up = draw->hwndItem == scrollUp_;
    const HICON icon = up ? scrollUpIcon_ : scrollDownIcon_;
    const HICON disabled =
        LoadIconSized(instance_, up ? IDI_VANTOR_SCROLL_UP_OFF : IDI_VANTOR_SCROLL_DOWN_OFF, 32);
    // An arrow at its end shows the switched-off icon and does not look pressed, although the
    // button itself stays enabled.
    const bool pressed = (draw->itemState & ODS_SELECTED) && icon != disabled;
    RECT rect = draw->rcItem;
    DrawFrameControl(draw->hDC, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    if (icon) {
        DrawIconEx(draw->hDC, rect.left + 6, rect.top + 3, icon, rect.right - rect.left - 12,
                   rect.bottom - rect.top - 6, 0, nullptr, DI_NORMAL);
    }
    return 1;
}

void DesktopLayout::OnInitMenuPopup(HMENU menu, LPARAM lParam)
{
    // The high word is set only for the window menu, so other popups are left untouched.
    if (!HIWORD(lParam) || !menu) return;
    const bool minimised = IsIconic(main_) != 0;
    const UINT state = minimised ? MF_GRAYED : MF_ENABLED;
    for (UINT item : kMenuItemsAlways) EnableMenuItem(menu, item, MF_BYCOMMAND | state);
    const bool panes = geometry_.ShownBits() != 0;
    for (UINT item : kMenuItemsPanes) {
        EnableMenuItem(menu, item, MF_BYCOMMAND | (!minimised && panes ? MF_ENABLED : MF_GRAYED));
    }
}

int DesktopLayout::FocusPaneAt(POINT screenPoint)
{
    if (!initialised_ || GetActiveWindow() != main_) return 0;
    if (geometry_.arrangement.splitMode == LayoutGeometry::kSingle) return 0;
    POINT point = screenPoint;
    ScreenToClient(main_, &point);
    const int pane = geometry_.PaneAt(point.x, point.y);
    // The focused pane shows the current plug-in: a click there makes nothing current.
    if (pane < 0 || pane == geometry_.focusedPane) return 0;
    // The current plug-in moves by as many steps as the focused pane: from pane 0 to pane 2 with
    // plug-in 3 current, the roster is asked for 5. Both must change together, because
    // PluginInPane works out the contents of the panes from them.
    const int steps = pane - geometry_.focusedPane;
    geometry_.focusedPane = pane;
    roster_.SetCurrent(roster_.GetCurrent() + steps);
    PlaceWindows(false);
    return 1;
}

// The tips come with the first input (see LauncherBar::CreateTips).
void DesktopLayout::CreateTips()
{
    // The flag goes up before the tips are made, so they are attempted once. Input that arrives
    // before Init leaves it down and the next input tries again.
    if (tipsCreated_ || !initialised_) return;
    tipsCreated_ = 1;
    CreateTitleTip();
    UpdateTitleTip();
    if (pluginBar_) pluginBar_->CreateTips();
    if (toolBar_) toolBar_->CreateTips();
}

void DesktopLayout::SetUserActive(int active)
{
    if (active) CreateTips();
    // A user holding a divider still is not idle. Returning here leaves the timer running, so the
    // question comes up again at its next tick.
    if (dragging_ && !active) return;
    if (active != userActive_) {
        userActive_ = active;
        SendToFixed(AssistantMessage::UM_USER_ACTIVE, 0, active, kAssistant);
    }
    if (!main_) return;
    // Every input starts the idle period again, so the user turns idle only after resting.
    if (active) {
        SetTimer(main_, Msg::kTimerUserIdle, kIdleTimerPeriod, nullptr);
    } else {
        KillTimer(main_, Msg::kTimerUserIdle);
    }
}

// Changes only the stored choice; ShowPane also sets the button, and neither lays out the windows.
void DesktopLayout::SetPaneBit(int pane, int shown)
{
    int& bits = geometry_.arrangement.paneBits;
    bits = shown ? (bits | kPaneBits[pane]) : (bits & ~kPaneBits[pane]);
}

void DesktopLayout::SetPaneButton(int pane, int pressed)
{
    // A negative index means the pane got no button.
    if (toolBar_ && paneButtons_[pane] >= 0) toolBar_->SetPressed(paneButtons_[pane], pressed);
}

void DesktopLayout::ShowPane(int pane, int shown)
{
    SetPaneBit(pane, shown);
    SetPaneButton(pane, shown);
}

// The action is looked up as three independent parts: a notice to the assistant, a change of the
// pane's bit, and whether a layout pass follows. The notice is chosen from the state before the
// change. A pane without a window ignores every action.
void DesktopLayout::SetPaneState(int pane, int action)
{
    if (pane < kOrganisationPane || pane > kAssistantPane || !FixedWindow(pane)) return;
    typedef PaneAction::Effect Effect;
    const Effect effect = PaneAction::For(pane, action);
    const bool isShown = (geometry_.arrangement.paneBits & kPaneBits[pane]) != 0;
    if (effect.notice == Effect::kNoticeShowOrHide) {
        SendToFixed(
            isShown ? AssistantMessage::UM_ASSISTANT_HIDE : AssistantMessage::UM_ASSISTANT_SHOW, 0,
            0, kAssistant);
    } else if (effect.notice == Effect::kNoticeHide) {
        SendToFixed(AssistantMessage::UM_ASSISTANT_HIDE, 0, 0, kAssistant);
    }
    bool shownAfter = isShown;
    switch (effect.change) {
    case Effect::kToggleShown:
        shownAfter = !isShown;
        ShowPane(pane, shownAfter);
        break;
    case Effect::kShowPane:
        shownAfter = true;
        ShowPane(pane, 1);
        break;
    case Effect::kHidePane:
        shownAfter = false;
        ShowPane(pane, 0);
        break;
    // These two cases change the bit but neither the button nor shownAfter, so the height check
    // below still goes by the earlier state.
    case Effect::kSetBit: SetPaneBit(pane, 1); break;
    case Effect::kClearBit: SetPaneBit(pane, 0); break;
    default: break;
    }
    if (effect.pass == Effect::kNoPass) return;
    const bool checkHeights = effect.pass == Effect::kPassCheckingCalendar && shownAfter;
    // Set before Layout so that this very pass finds it.
    if (checkHeights) geometry_.calendarJustShown = 1;
    Layout(checkHeights, false);
}

// Shows the pane without sending the assistant a notice, unlike the path through SetPaneState.
void DesktopLayout::ShowAssistantPane()
{
    if (!FixedWindow(kAssistantPane)) return;
    ShowPane(kAssistantPane, 1);
    Layout(false, false);
}

void DesktopLayout::SetSide(int side)
{
    // Any non-zero side counts as 1. When the geometry reports no change, the assistant is not
    // told and nothing moves.
    if (!geometry_.SetSide(side ? 1 : 0)) return;
    SendToFixed(AssistantMessage::UM_PANE_SIDE, 0, geometry_.arrangement.side, kAssistant);
    Layout(false, false);
}

void DesktopLayout::NextSplitMode()
{
    const int before = geometry_.arrangement.splitMode;
    if (!geometry_.NextSplitMode()) return;
    UpdateSplitPicture();
    if (before == LayoutGeometry::kThreeWay && !IsEmpty(focusFrame_)) {
        const WindowDC dc(main_);
        if (dc) FrameRect2(dc, focusFrame_, kFrameGrey);
    }
    Layout(false, false);
}

// The new size goes to the plug-ins and the calendar right away but reaches the registry only
// through SaveSettings.
int DesktopLayout::NextFontSize()
{
    fontSize_ = LayoutSetting::NextFontSize(fontSize_);
    SendToPlugins(PluginMessage::UM_FONT_SIZE, 2, fontSize_, kAll);
    SendToFixed(CalendarMessage::UM_FONT_SIZE, 2, fontSize_, kCalendar);
    return fontSize_;
}

// Goes through OnSize and not just PlaceWindows, because the button width affects the tool frame
// as well as the room left for the panes.
void DesktopLayout::ToggleButtonSize()
{
    geometry_.ToggleButtonSize(&buttonSize_);
    OnSize();
}

// The close requests are only posted, so dialogs may still be open when this returns.
void DesktopLayout::CloseDialogs()
{
    DialogSearch search = {main_, 1, nullptr};
    EnumWindows(VisitDialog, reinterpret_cast<LPARAM>(&search));
}

void DesktopLayout::LockDesktop()
{
    CloseDialogs();
    EnableWork(0);
    if (!toolBar_) return;
    // EnableWork leaves the pane and font buttons alone, so the lock switches off the whole tool
    // bar here.
    for (int i = 0; i < toolBar_->GetCount(); ++i) toolBar_->SetEnabled(i, 0);
}

void DesktopLayout::FocusDialog()
{
    DialogSearch search = {main_, 0, nullptr};
    EnumWindows(VisitDialog, reinterpret_cast<LPARAM>(&search));
    // EnumWindows goes from the top of the window order down, so with several dialogs open the
    // front one gets the focus.
    if (search.found) SetFocus(search.found);
}

void DesktopLayout::EnableWork(int enabled)
{
    if (pluginBar_) {
        for (int i = 0; i < pluginBar_->GetCount(); ++i) pluginBar_->SetEnabled(i, enabled);
    }
    if (toolBar_) {
        const int buttons[] = {splitButton_, updateButton_, sizeButton_};
        for (int button : buttons) toolBar_->SetEnabled(button, enabled);
    }
    for (int i = 0; i < roster_.GetCount(); ++i) {
        if (roster_.GetPlugin(i)) EnableWindow(roster_.GetPlugin(i), enabled);
    }
}

int DesktopLayout::EnterAdminMode(int create, const char* subtitle)
{
    // Entering twice must not save again: the forced single view would replace the user's own
    // split mode.
    if (adminMode_) return 1;
    if (!create) CloseDialogs();
    savedPaneBits_ = geometry_.arrangement.paneBits;
    EnableWork(0);
    adminMode_ = 1;
    savedSplitMode_ = geometry_.arrangement.splitMode;
    geometry_.arrangement.splitMode = LayoutGeometry::kSingle;
    // Computed with the single view already set, because the panel is created at the size of the
    // first pane.
    geometry_.Compute(ToolButtonCount(), false, IsIconic(main_) != 0);
    if (create && adminPanel_) {
        adminWindow_ = adminPanel_->Create(main_, FixedWindow(kOrganisationPane), instance_,
                                           ToRect(geometry_.panes[0]), subtitle);
    }
    Layout(false, true);
    // With create 0 no panel is expected and the answer is 1. When a wanted panel could not be
    // made the answer is 0 but the mode stays on, so the caller has to call LeaveAdminMode.
    return !create || adminWindow_ ? 1 : 0;
}

void DesktopLayout::LeaveAdminMode()
{
    if (!adminMode_) return;
    EnableWork(1);
    if (toolBar_) toolBar_->SetEnabled(fontButton_, 1);
    // Cleared before Layout, since PlaceWindows would otherwise keep the plug-ins hidden.
    adminMode_ = 0;
    if (adminWindow_ && IsWindow(adminWindow_)) DestroyWindow(adminWindow_);
    adminWindow_ = nullptr;
    geometry_.arrangement.splitMode = savedSplitMode_;
    Layout(false, true);
}

void DesktopLayout::OnMouseMove(int x, int y)
{
    if (!initialised_) return;
    if (dragging_) {
        DrawDragLine(dragLine_.x, dragLine_.y);
        dragLine_ = {x, y};
        DrawDragLine(x, y);
        return;
    }
    // The kind found here is what a later button press drags, so OnButton depends on a move having
    // come first. During a drag it stays fixed, because the branch above returns before this line.
    dragKind_ = geometry_.HitTest(x, y);
    switch (dragKind_) {
    case LayoutGeometry::kDragSplitter:
    case LayoutGeometry::kDragSideBySide:
    case LayoutGeometry::kDragThreeWay: SetCursor(splitterCursor_); break;
    case LayoutGeometry::kDragStacked:
    case LayoutGeometry::kDragOrgCalendar: SetCursor(dividerCursor_); break;
    default: SetCursor(LoadCursorA(nullptr, IDC_ARROW)); break;
    }
}

void DesktopLayout::OnButton(int x, int y, int down)
{
    if (!initialised_) return;
    if (!down) {
        // A negative x cancels: the line is erased and the capture released, but the arrangement
        // stays as it was.
        if (dragging_) EndDrag(x, y, x >= 0);
        return;
    }
    if (dragKind_ == LayoutGeometry::kDragNone || dragging_) return;
    const bool vertical =
        dragKind_ == LayoutGeometry::kDragStacked || dragKind_ == LayoutGeometry::kDragOrgCalendar;
    dragOldCursor_ = SetCursor(vertical ? dividerDragCursor_ : splitterDragCursor_);
    dragStart_ = {x, y};
    dragLine_ = {x, y};
    dragging_ = 1;
    // Keeps the moves and the release coming when the pointer leaves the window; without it the
    // drag could remain open.
    SetCapture(main_);
    DrawDragLine(x, y);
}

void DesktopLayout::EndDrag(int x, int y, bool apply)
{
    // Copied because the member is reset before the drag is applied. The reset in turn has to wait
    // until the line is erased, since DrawDragLine reads the member to choose the direction.
    const int kind = dragKind_;
    if (dragOldCursor_) SetCursor(dragOldCursor_);
    // The drag never confines the cursor, so there is no clip to lift; lifting another's
    // clip (ClipCursor(nullptr)) is not ours to do.
    DrawDragLine(dragLine_.x, dragLine_.y);
    dragging_ = 0;
    dragKind_ = LayoutGeometry::kDragNone;
    if (GetCapture() == main_) ReleaseCapture();
    if (!apply) return;
    const bool vertical =
        kind == LayoutGeometry::kDragStacked || kind == LayoutGeometry::kDragOrgCalendar;
    // Only movement along the divider's own axis counts, so a plain click, or a release outside
    // the client area, changes nothing.
    const bool moved = vertical ? y != dragStart_.y : x != dragStart_.x;
    const LayoutRect& client = geometry_.client;
    if (!moved || !client.Contains(x, y)) return;
    if (geometry_.ApplyDrag(kind, x, y)) Layout(false, false);
}

// The line follows the divider being dragged; XOR drawing twice at one place erases it.
void DesktopLayout::DrawDragLine(int x, int y)
{
    const WindowDC dc(main_);
    if (!dc) return;
    const GdiPen pen(CreatePen(PS_SOLID, 3, kDragLineColour));
    const HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;
    const int oldMix = SetROP2(dc, R2_XORPEN);
    // Names the direction of the pointer, not of the line: a divider dragged up and down is drawn
    // as a horizontal line across its area.
    const bool vertical =
        dragKind_ == LayoutGeometry::kDragStacked || dragKind_ == LayoutGeometry::kDragOrgCalendar;
    const LayoutRect& area =
        dragKind_ == LayoutGeometry::kDragOrgCalendar ? geometry_.sideArea : geometry_.pluginArea;
    if (vertical) {
        DrawLine(dc, area.left, y, area.right, y);
    } else {
        DrawLine(dc, x, geometry_.client.top, x, geometry_.client.bottom);
    }
    SetROP2(dc, oldMix);
    // The old pen goes back before ours is deleted at the end of the scope, as GDI does not delete
    // an object that is still selected.
    if (oldPen) SelectObject(dc, oldPen);
}
