/*
 * Handles the mouse, the timer, the menus and the tips of the appointment area, while the main
 * window holds the data and AreaDrag works out the drags. A left press selects and takes the
 * capture, a later timer tick starts the drag, moves shift a focus frame, and the release hands
 * the result to the main window. The frame is drawn by XOR, so frameDrawn_ and target_ must match
 * what is on the screen. Losing the capture ends a drag without writing, and both ways out go
 * through EndDrag.
 */
#include "plugins/schedule/window/ScheduleArea.h"

#include "foundation/DrawLine.h"
#include "foundation/GdiOwners.h"
#include "plugins/schedule/window/DravikResources.h"
#include "plugins/schedule/window/ScheduleMainWindow.h"
#include "plugins/schedule/window/ScheduleStrings.h"
#include "plugins/schedule/window/TipWindow.h"
#include "plugins/schedule/model/AreaMenu.h"

#include <windowsx.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace {

// One timer serves both the start of a drag and the hover test. A press released before the next
// tick stays a click, even if the mouse moved a little.
const UINT kTickMs = 50;
// Right of the last column the area shows the desktop's colour.
const COLORREF kBeyondColumns = 0xE1BFFF;
// A COLORREF has blue in its high byte, so this is a pale yellow.
const COLORREF kTipBack = 0x80FFFF;
const size_t kMenuTextMax = 50;

// One menu item: a command of the main window and its text's string. The menus are groups
// of items with a separator between groups.
struct MenuItem {
    // Doubles as the menu item's id, which Windows sends to the main window in WM_COMMAND when the
    // item is chosen.
    int command;
    UINT text;
};
using MenuGroup = std::vector<MenuItem>;

const MenuGroup kEditGroup = {{ScheduleMainWindow::kCut, IDS_DRAVIK_MENU_CUT},
                              {ScheduleMainWindow::kCopy, IDS_DRAVIK_MENU_COPY},
                              {ScheduleMainWindow::kPaste, IDS_DRAVIK_MENU_PASTE}};
const MenuGroup kAppointmentGroup = {{ScheduleMainWindow::kCreate, IDS_DRAVIK_MENU_CREATE},
                                     {ScheduleMainWindow::kModify, IDS_DRAVIK_MENU_MODIFY},
                                     {ScheduleMainWindow::kDelete, IDS_DRAVIK_MENU_DELETE}};
const MenuGroup kResultGroup = {{ScheduleMainWindow::kCreateResult, IDS_DRAVIK_MENU_CREATE_RESULT},
                                {ScheduleMainWindow::kModifyResult, IDS_DRAVIK_MENU_MODIFY_RESULT},
                                {ScheduleMainWindow::kDeleteResult, IDS_DRAVIK_MENU_DELETE_RESULT}};
// In the result menu the delete item names its key.
const MenuGroup kSelectedResultGroup = {
    {ScheduleMainWindow::kModifyResult, IDS_DRAVIK_MENU_MODIFY_RESULT},
    {ScheduleMainWindow::kDeleteResult, IDS_DRAVIK_MENU_DELETE_RESULT_KEY}};
const MenuGroup kScaleGroup = {{ScheduleMainWindow::kHourScale, IDS_DRAVIK_MENU_HOURS},
                               {ScheduleMainWindow::kDayScale, IDS_DRAVIK_MENU_DAYS},
                               {ScheduleMainWindow::kMonthScale, IDS_DRAVIK_MENU_MONTHS}};
const MenuGroup kViewGroup = {{ScheduleMainWindow::kDisplayLimit, IDS_DRAVIK_MENU_LIMIT},
                              {ScheduleMainWindow::kResultView, IDS_DRAVIK_MENU_RESULT_VIEW}};
const MenuGroup kPrintGroup = {{ScheduleMainWindow::kPrintSetup, IDS_DRAVIK_MENU_PRINT_SETUP},
                               {ScheduleMainWindow::kPrint, IDS_DRAVIK_MENU_PRINT}};

// Builds one popup menu, which the caller has to destroy; null when Windows cannot create it. A
// separator goes before each group but the first, so six groups get five. The first group is
// recognised by its address and must not be listed twice.
HMENU BuildMenu(HINSTANCE instance, const std::vector<const MenuGroup*>& groups)
{
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return nullptr;
    for (const MenuGroup* group : groups) {
        if (group != groups.front()) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        for (const MenuItem& item : *group) {
            std::string text = LoadScheduleString(instance, item.text);
            if (text.size() > kMenuTextMax) text.resize(kMenuTextMax);
            AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(item.command), text.c_str());
        }
    }
    return menu;
}

// The menus hold different commands. EnableMenuItem changes nothing for a command the menu lacks,
// so OpenMenu can go through the same list for each kind.
void Enable(HMENU menu, int command, int enabled)
{
    EnableMenuItem(menu, static_cast<UINT>(command),
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void Check(HMENU menu, int command, int checked)
{
    CheckMenuItem(menu, static_cast<UINT>(command),
                  MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

bool SamePoint(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

bool SameFrame(const BoxRect& a, const BoxRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

ScheduleArea::ScheduleArea(ScheduleMainWindow& main, HINSTANCE instance)
    : main_(main), instance_(instance)
{
}

ScheduleArea::~ScheduleArea()
{
    startTip_.reset();
    endTip_.reset();
    hoverTip_.reset();
    // Windows destroys a menu along with a window only when it is attached to one as its menu bar;
    // these popups are not, so the area destroys them itself.
    for (HMENU menu : menus_) {
        if (menu != nullptr) DestroyMenu(menu);
    }
}

int ScheduleArea::CreateArea(HWND parent, const RECT& place, int id)
{
    // No class cursor (and no double clicks): the area sets its cursor itself, and a second
    // click on the selected box opens its dialog through the main window.
    return CreateChild("ScheduleWndClass", 0, nullptr,
                       static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), instance_, parent, place,
                       id);
}

LRESULT ScheduleArea::OnCreate(HWND hwnd, UINT, WPARAM, LPARAM)
{
    // OnTimer uses the hover tip without testing for null, so the tips are made before the timer
    // is set.
    CreateMenus();
    CreateTips(hwnd);
    SetTimer(hwnd, kTimer, kTickMs, nullptr);
    return 0;
}

void ScheduleArea::CreateMenus()
{
    // The array is indexed by AreaMenu's kinds, the same values OpenMenu receives from MenuStates.
    menus_[AreaMenu::kWithResults] = BuildMenu(
        instance_,
        {&kEditGroup, &kAppointmentGroup, &kResultGroup, &kScaleGroup, &kViewGroup, &kPrintGroup});
    menus_[AreaMenu::kWithoutResults] = BuildMenu(
        instance_, {&kEditGroup, &kAppointmentGroup, &kScaleGroup, &kViewGroup, &kPrintGroup});
    menus_[AreaMenu::kResultMenu] =
        BuildMenu(instance_, {&kSelectedResultGroup, &kScaleGroup, &kViewGroup, &kPrintGroup});
}

void ScheduleArea::CreateTips(HWND hwnd)
{
    LOGFONTA font = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    startTip_.reset(new TipWindow(instance_, hwnd));
    endTip_.reset(new TipWindow(instance_, hwnd));
    hoverTip_.reset(new TipWindow(instance_, hwnd));
    for (TipWindow* tip : {startTip_.get(), endTip_.get(), hoverTip_.get()}) {
        tip->SetFont(&font);
        tip->SetColours(0, kTipBack);
    }
    // The drag tips appear at once and stay; the hover tip waits a second and goes after five.
    startTip_->SetTiming(0, -1);
    endTip_->SetTiming(0, -1);
    hoverTip_->SetTiming(1000, 5000);
}

void ScheduleArea::HideTips()
{
    for (TipWindow* tip : {startTip_.get(), endTip_.get(), hoverTip_.get()}) {
        // The tips do not exist until OnCreate has run.
        if (tip != nullptr) tip->Show(0, 0, 0);
    }
}

LRESULT ScheduleArea::OnPaint(HWND hwnd, UINT, WPARAM, LPARAM)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client = {};
    GetClientRect(hwnd, &client);
    main_.PaintArea(dc, client);
    const int right = main_.ShownColumnsRight();
    // With a client 800 wide and columns ending at 600, the strip from 600 on is filled. The line
    // at 600 comes after the fill, which would otherwise cover it.
    if (right < client.right) {
        const RECT beyond = {right, 0, client.right, client.bottom};
        const GdiBrush brush(CreateSolidBrush(kBeyondColumns));
        if (brush != nullptr) FillRect(dc, &beyond, brush);
        const HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
        DrawLine(dc, right, 0, right, client.bottom);
        SelectObject(dc, old);
    }
    // A paint during a drag wiped the frame where it painted: draw it again there only.
    if (frameDrawn_) {
        const RECT frame = FrameRect(target_.frame);
        // The paint DC is clipped to the update region. Outside it the old frame still stands, and
        // a second XOR there would wipe it.
        DrawFocusRect(dc, &frame);
    }
    EndPaint(hwnd, &paint);
    return 0;
}

// Selects what lies under the client point unless it is already the selected box, and returns 1
// when the selected box changed. The box is held in the columns' unscrolled coordinates, so x is
// shifted first: client x 30 at an offset of 100 is tested as 130. The y coordinate needs no
// shift.
int ScheduleArea::SelectUnder(int x, int y)
{
    const BoxRect old = selectedBox_;
    // A selected slot is no box to grab: a press there selects again.
    if (main_.GetSelectedItem() < 0 ||
        AreaDrag::EdgeAt(selectedBox_, x + main_.ColumnsOffset(), y) == AreaDrag::kOutside) {
        main_.SelectAt(x, y);
        selectedBox_ = main_.SelectedBox();
    }
    if (SameFrame(old, selectedBox_)) return 0;
    // Paints the new selection now, before a drag frame can be drawn over it.
    UpdateWindow(GetHwnd());
    return 1;
}

LRESULT ScheduleArea::OnLButtonDown(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    // Keys go to the main window: Escape there ends a drag by taking the capture away.
    SetFocus(main_.GetHwnd());
    // Another press while the button is held must not reset the running drag.
    if (GetCapture() == hwnd) return 0;
    selectionChanged_ = SelectUnder(x, y);
    const int offset = main_.ColumnsOffset();
    // Without a box under the cursor no capture is taken, so the timer starts no drag and the
    // release is ignored.
    if (AreaDrag::EdgeAt(selectedBox_, x + offset, y) == AreaDrag::kOutside) return 0;
    AppointmentRecord record = {};
    selection_ = main_.SelectionFacts(&record);
    // A fresh Press carries nothing over from the last drag. Which part of the box was hit is left
    // to StartDrag, at a later tick.
    press_ = AreaDrag::Press();
    press_.downY = y;
    press_.box = selectedBox_;
    lastPoint_ = {x, y};
    if (selection_.selected) {
        press_.downStart = selection_.isAppointment ? record.start : record.resultStart;
        press_.downEnd = !selection_.isAppointment ? record.resultEnd : record.end;
        // A result with no end yet gets the present time as its end, so the drag has a whole span
        // to work on: one begun at 9:00 and pressed at 10:30 is dragged as 9:00 to 10:30.
        if (!selection_.isAppointment && press_.downEnd == 0)
            press_.downEnd = static_cast<int32_t>(std::time(nullptr));
    }
    frameDrawn_ = 0;
    dragging_ = 0;
    pressed_ = 1;
    hoverTip_->Show(0, 0, 0);
    downX_ = x;
    // The capture is taken last because the other handlers read it as the sign that the press and
    // its fields are valid.
    SetCapture(hwnd);
    return 0;
}

// With the capture held, a tick starts the drag or moves its tips; without it, a tick watches for
// the cursor coming to rest.
LRESULT ScheduleArea::OnTimer(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    if (wParam != kTimer) return 0;
    if (GetCapture() == hwnd) {
        // StartDrag fills in press_.edge, so a selection that may not be dragged is not tried
        // again at the next tick.
        if (pressed_ && !dragging_ && press_.edge == AreaDrag::kOutside) StartDrag();
        // Moving a balloon costs milliseconds under X: the tips follow the frame at the tick,
        // not at every mouse move.
        if (frameDrawn_ && tipsPending_) ShowDragTips(target_);
        return 0;
    }
    POINT screen = {};
    GetCursorPos(&screen);
    // The cursor rests when two ticks in a row find it at the same screen point. The first tick
    // after a move just notes the point and hides the old tip.
    if (!SamePoint(screen, hoverPoint_)) {
        hoverPoint_ = screen;
        if (hoverMoved_) hoverTip_->Show(0, 0, 0);
        return 0;
    }
    if (!hoverMoved_) return 0;
    // Clearing the flag asks for the tip once per rest; a further mouse move in the area sets it
    // again.
    hoverMoved_ = 0;
    ShowHoverTip(screen);
    return 0;
}

// Decides from the point of the press, not from the cursor's present place, which part of the box
// was grabbed and whether it may be dragged. AreaDrag can answer with the forbidden cursor, with
// giving up the capture, or with a start.
void ScheduleArea::StartDrag()
{
    press_.edge = AreaDrag::EdgeAt(press_.box, downX_ + main_.ColumnsOffset(), press_.downY);
    const AreaDrag::Start start = AreaDrag::StartOf(selection_, press_.edge);
    if (start.forbidden) SetCursorFor(AreaDrag::kForbidden);
    if (start.release) {
        // ReleaseCapture sends WM_CAPTURECHANGED before it returns, and that handler runs EndDrag,
        // so there is nothing left to do here.
        ReleaseCapture();
        return;
    }
    if (!start.starts) return;
    dragging_ = 1;
    // The counterpart is RegisterTimer in EndDrag, which both a drop and a lost capture reach.
    main_.HoldHostTimer();
}

void ScheduleArea::ShowHoverTip(POINT screen)
{
    POINT client = screen;
    ScreenToClient(GetHwnd(), &client);
    RECT area = {};
    GetClientRect(GetHwnd(), &area);
    std::string text;
    const HWND root = GetAncestor(GetHwnd(), GA_ROOT);
    // The cursor may have left the area since its last move, or another program may be in front;
    // in both cases the tip is hidden. HoverText comes last because it also fills in the text.
    if (!PtInRect(&area, client) || GetForegroundWindow() != root ||
        !main_.HoverText(client.x, client.y, &text)) {
        hoverTip_->Show(0, 0, 0);
        return;
    }
    startTip_->Show(0, 0, 0);
    endTip_->Show(0, 0, 0);
    hoverTip_->SetText(text.c_str());
    hoverTip_->SetAnchor(screen.x, screen.y, -1);
    hoverTip_->Show(1, 0, 0);
}

LRESULT ScheduleArea::OnMouseMove(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Windows also sends WM_MOUSEMOVE when the cursor stands still, for instance after a window
    // under it appears or goes. Without this test such a message would count as a move and ask for
    // the hover tip again.
    const bool moved = !SamePoint(point, lastPoint_);
    lastPoint_ = point;
    if (GetCapture() == hwnd) {
        // Between the press and the tick that starts the drag, moves do nothing.
        if (dragging_ && moved) DragTo(point.x, point.y);
        return 0;
    }
    SetCursorFor(CursorOver(point.x, point.y, 0));
    if (moved) hoverMoved_ = 1;
    return 0;
}

// Off the selected box the answer is the arrow. On it, the cursor depends on what is selected and
// which edge is near, so the facts are asked for afresh.
int ScheduleArea::CursorOver(int x, int y, int captured)
{
    const int edge = AreaDrag::EdgeAt(selectedBox_, x + main_.ColumnsOffset(), y);
    if (edge == AreaDrag::kOutside) return AreaDrag::kArrow;
    AppointmentRecord record = {};
    return AreaDrag::CursorFor(main_.SelectionFacts(&record), edge, captured);
}

void ScheduleArea::SetCursorFor(int cursor)
{
    UINT id = 0;
    switch (cursor) {
    case AreaDrag::kMoveCursor: id = IDCUR_DRAVIK_MOVE; break;
    case AreaDrag::kMovingCursor: id = IDCUR_DRAVIK_MOVING; break;
    case AreaDrag::kEdgeCursor: id = IDCUR_DRAVIK_EDGE; break;
    case AreaDrag::kEdgeDragCursor: id = IDCUR_DRAVIK_EDGE_DRAG; break;
    case AreaDrag::kForbidden: SetCursor(LoadCursor(nullptr, IDC_NO)); return;
    default: SetCursor(LoadCursor(nullptr, IDC_ARROW)); return;
    }
    // Cursors of a module's resources are shared: LoadCursor hands out the same one each time.
    SetCursor(LoadCursorA(instance_, MAKEINTRESOURCEA(id)));
}

void ScheduleArea::DragTo(int x, int y)
{
    // The target is worked out from the press and the present point, not from the previous target,
    // so steps do not add up rounding errors.
    const AreaDrag::Target target = AreaDrag::Step(selection_, press_, main_.DragGeometry(), x, y);
    if (target.ignore) return;
    // Over a forbidden place the frame stays where it last was and the drag goes on, so the user
    // can move back. Only endDrag gives up the capture, and EndDrag then wipes the frame.
    if (target.endDrag || target.forbidden) {
        SetCursorFor(AreaDrag::kForbidden);
        tipsVisible_ = 0;
        startTip_->Show(0, 0, 0);
        endTip_->Show(0, 0, 0);
        if (target.endDrag) ReleaseCapture();
        return;
    }
    SetCursorFor(press_.edge == AreaDrag::kMove ? AreaDrag::kMovingCursor
                                                : AreaDrag::kEdgeDragCursor);
    tipsVisible_ = 1;
    // An unchanged frame is left alone, which avoids flicker while the mouse moves within one
    // step.
    if (!target.valid || (frameDrawn_ && SameFrame(target.frame, target_.frame))) return;
    // The old frame has to be wiped before target_ is replaced, since target_ is the record of
    // where it was drawn.
    if (frameDrawn_) XorFrame(target_.frame);
    target_ = target;
    frameDrawn_ = 1;
    tipsPending_ = 1;
    XorFrame(target.frame);
    // Counts as a change so that OnLButtonUp does not take the end of this drag for a click that
    // opens the dialog.
    selectionChanged_ = 1;
}

void ScheduleArea::ShowDragTips(const AreaDrag::Target& target)
{
    tipsPending_ = 0;
    RECT client = {};
    GetClientRect(GetHwnd(), &client);
    // The anchors are held inside the area. With a client 500 high, a frame from -40 to 700 gets
    // its tips at 0 and 500, where they stay in view.
    POINT top = {target.frame.right, std::max(target.frame.top, 0)};
    POINT bottom = {target.frame.right, std::min<int>(target.frame.bottom, client.bottom)};
    POINT left = {target.frame.left, 0};
    ClientToScreen(GetHwnd(), &top);
    ClientToScreen(GetHwnd(), &bottom);
    ClientToScreen(GetHwnd(), &left);
    startTip_->SetText(main_.DragTimeText(target.start).c_str());
    startTip_->SetAnchor(top.x, top.y, left.x);
    startTip_->Show(tipsVisible_, 1, 0);
    endTip_->SetText(main_.DragTimeText(target.end).c_str());
    endTip_->SetAnchor(bottom.x, bottom.y, left.x);
    endTip_->Show(tipsVisible_, 0, 0);
}

// Limits a very tall frame to two client heights above the area and three from its top downwards.
// With a client 500 high, a frame from -4000 to 9000 becomes -1000 to 1500; both edges stay out of
// sight, so the visible part is unchanged. Drawing, wiping and repainting share this rectangle, as
// XOR needs the same pixels.
RECT ScheduleArea::FrameRect(const BoxRect& frame) const
{
    RECT client = {};
    GetClientRect(GetHwnd(), &client);
    return {frame.left, std::max<int>(frame.top, -2 * client.bottom), frame.right,
            std::min<int>(frame.bottom, 3 * client.bottom)};
}

void ScheduleArea::XorFrame(const BoxRect& frame)
{
    const RECT rect = FrameRect(frame);
    const WindowDC dc(GetHwnd());
    if (dc == nullptr) return;
    // DrawFocusRect inverts, so a second call with the same rectangle removes the frame. The
    // callers keep frameDrawn_ in step.
    DrawFocusRect(dc, &rect);
}

LRESULT ScheduleArea::OnLButtonUp(HWND hwnd, UINT, WPARAM wParam, LPARAM lParam)
{
    // The press hit no box, or the drag has already been ended by a lost capture.
    if (GetCapture() != hwnd) return 0;
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    int wrote = 0;
    if (dragging_ && frameDrawn_) {
        // Wiped and marked as gone before ApplyDrag, so a repaint caused by the change does not
        // draw the frame again.
        XorFrame(target_.frame);
        frameDrawn_ = 0;
        const AreaDrag::Geometry geometry = main_.DragGeometry();
        // Worked out anew for the release point, which may differ from that of the last move.
        const AreaDrag::Target target = AreaDrag::Step(selection_, press_, geometry, x, y);
        const AreaDrag::Action action = AreaDrag::DropOf(selection_, press_, geometry, target);
        if (action != AreaDrag::kNothing)
            wrote = main_.ApplyDrag(action, target.column, target.start, target.end);
        // The drop may have moved or resized the box, and the click test below needs its present
        // place.
        selectedBox_ = main_.SelectedBox();
    }
    EndDrag();
    if (wrote) InvalidateRect(hwnd, nullptr, TRUE);
    // A click on the selected box that neither selected nor dragged opens its dialog.
    const BoxRect& box = selectedBox_;
    const int areaX = x + main_.ColumnsOffset();
    // The first click on a box selects it and sets selectionChanged_, so its release opens
    // nothing; a second click leaves the flag 0 and does. The right edge is outside the box, the
    // bottom edge inside.
    if (!selectionChanged_ && areaX >= box.left && areaX < box.right && y >= box.top &&
        y <= box.bottom) {
        // The point in lParam stays in the area's client coordinates.
        SendMessageA(main_.GetHwnd(), WM_LBUTTONDBLCLK, wParam, lParam);
    }
    SetCursorFor(CursorOver(x, y, 0));
    return 0;
}

// Puts the state back to no press, whether a drag ran or not. It can be entered twice for one
// release, because giving up the capture brings WM_CAPTURECHANGED, so it must stay harmless when
// repeated.
void ScheduleArea::EndDrag()
{
    HideTips();
    if (frameDrawn_) XorFrame(target_.frame);
    frameDrawn_ = 0;
    pressed_ = 0;
    dragging_ = 0;
    tipsPending_ = 0;
    press_.edge = AreaDrag::kOutside;
    main_.RegisterTimer();
    // Done last: the nested call through OnCaptureChanged finds frameDrawn_ already 0 and does not
    // XOR a frame back onto the screen.
    if (GetCapture() == GetHwnd()) ReleaseCapture();
}

LRESULT ScheduleArea::OnCaptureChanged(HWND hwnd, UINT, WPARAM, LPARAM)
{
    // Escape, another window or a forbidden drag took the capture: nothing is dropped.
    const bool held = main_.HostTimerHeld();
    // The timer's state is read before this call because EndDrag registers the timer again.
    // StartDrag holds it, so a press that became no drag causes no repaint here.
    EndDrag();
    if (held) InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT ScheduleArea::OnRButtonDown(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    // During a left press the menu stays closed once the press changed the selection or a drag
    // drew its frame.
    if (GetCapture() == hwnd && selectionChanged_) return 0;
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    main_.SelectAt(x, y);
    selectedBox_ = main_.SelectedBox();
    // Shows the new selection before the menu opens over it.
    UpdateWindow(hwnd);
    OpenMenu(x, y);
    return 0;
}

void ScheduleArea::OpenMenu(int x, int y)
{
    AreaMenu::Kind kind = AreaMenu::kWithoutResults;
    // Besides the states this picks the menu that fits the selection. The menus are built once and
    // reused, so the states are set again at each opening.
    const AreaMenu::States states = main_.MenuStates(&kind);
    HMENU menu = menus_[kind];
    if (menu == nullptr) return;
    Enable(menu, ScheduleMainWindow::kCut, states.cut);
    Enable(menu, ScheduleMainWindow::kCopy, states.copy);
    Enable(menu, ScheduleMainWindow::kPaste, states.paste);
    Enable(menu, ScheduleMainWindow::kDelete, states.deleteItem);
    Enable(menu, ScheduleMainWindow::kCreate, states.create);
    Enable(menu, ScheduleMainWindow::kModify, states.change);
    Enable(menu, ScheduleMainWindow::kCreateResult, states.createResult);
    Enable(menu, ScheduleMainWindow::kModifyResult, states.changeResult);
    Enable(menu, ScheduleMainWindow::kDeleteResult, states.deleteResult);
    Check(menu, ScheduleMainWindow::kResultView, states.resultViewChecked);
    Check(menu, ScheduleMainWindow::kDisplayLimit, states.limitChecked);
    POINT screen = {x, y};
    ClientToScreen(GetHwnd(), &screen);
    // TrackPopupMenu wants screen coordinates. Without TPM_RETURNCMD the chosen command goes as
    // WM_COMMAND to the owner given here, the main window, and not to the area.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, main_.GetHwnd(), nullptr);
}
