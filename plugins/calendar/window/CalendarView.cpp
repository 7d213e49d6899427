/*
 * Draws the calendar pane and turns its mouse, button, timer and host events into calls on the
 * date model and the holiday table. Create must run first: it makes the buttons, fonts and
 * pictures, loads the table and builds the current month. After that, events change the model and
 * invalidate the window, and Paint draws everything afresh from the model and the table. JumpTo
 * and GoToToday only change the model and the month buttons, so their callers see to the repaint.
 * Edits to the table come in through the dialogs, which use the view's accessors and ReportSaved.
 */
#include "plugins/calendar/window/CalendarView.h"

#include "foundation/DrawLine.h"
#include "foundation/GdiOwners.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/PaintScope.h"
#include "foundation/protocol/CalendarMessages.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginMessages.h"
#include "plugins/calendar/window/CalendarDialogs.h"
#include "plugins/calendar/window/CalendarWindow.h"
#include "plugins/calendar/window/CalendarResources.h"
#include "plugins/calendar/model/DayColours.h"

#include <algorithm>
#include <cstdio>

namespace {

const char kFontFace[] = "ＭＳ ゴシック";
const int kButtonSize = 13;
const int kCaptionWidth = 39;
// COLORREF holds blue in the high byte and red in the low one, so these read backwards from the
// usual RGB notation.
const COLORREF kRed = 0x0000FF;
const COLORREF kBlue = 0xFF0000;
const COLORREF kGreen = 0x00FF00;
const COLORREF kWhite = 0xFFFFFF;

// Numerals of January to December, grey then yellow.
const int kNumeralIds[24] = {
    IDB_CALENDAR_GREY_JANUARY,   IDB_CALENDAR_GREY_FEBRUARY,   IDB_CALENDAR_GREY_MARCH,
    IDB_CALENDAR_GREY_APRIL,     IDB_CALENDAR_GREY_MAY,        IDB_CALENDAR_GREY_JUNE,
    IDB_CALENDAR_GREY_JULY,      IDB_CALENDAR_GREY_AUGUST,     IDB_CALENDAR_GREY_SEPTEMBER,
    IDB_CALENDAR_GREY_OCTOBER,   IDB_CALENDAR_GREY_NOVEMBER,   IDB_CALENDAR_GREY_DECEMBER,
    IDB_CALENDAR_YELLOW_JANUARY, IDB_CALENDAR_YELLOW_FEBRUARY, IDB_CALENDAR_YELLOW_MARCH,
    IDB_CALENDAR_YELLOW_APRIL,   IDB_CALENDAR_YELLOW_MAY,      IDB_CALENDAR_YELLOW_JUNE,
    IDB_CALENDAR_YELLOW_JULY,    IDB_CALENDAR_YELLOW_AUGUST,   IDB_CALENDAR_YELLOW_SEPTEMBER,
    IDB_CALENDAR_YELLOW_OCTOBER, IDB_CALENDAR_YELLOW_NOVEMBER, IDB_CALENDAR_YELLOW_DECEMBER,
};

// Day-number font sizes (height, width) by the host's font size 1 to 5.
const int kDayFontSizes[6][2] = {{9, 5}, {7, 4}, {9, 5}, {11, 6}, {12, 7}, {13, 8}};
// The same sizes from the largest down, for columns too narrow for the host's size.
const int kDaySizesDown[5][2] = {{13, 8}, {12, 7}, {11, 6}, {9, 5}, {7, 4}};
// The pixels a two-digit day leaves free in its column, so that two days side by side do not
// read as one number.
const int kDayGap = 2;

// The caller owns the font and must delete it; null when GDI cannot make one.
HFONT MakeFont(int height, int width)
{
    return CreateFontA(height, width, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                       kFontFace);
}

// Anything but a holiday or other day is drawn in black.
COLORREF TypeColour(int type)
{
    return type == kDayHoliday ? kRed : type == kDayOther ? kBlue : 0;
}

// The rectangle is a copy because DrawTextA wants one it may write to.
void DrawTextIn(HDC dc, const std::string& text, RECT rect, UINT format)
{
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

}  // namespace

CalendarClock::Now SystemClock::LocalNow() const
{
    SYSTEMTIME time;
    GetLocalTime(&time);
    return Now{time.wYear,   time.wMonth,  time.wDay,         time.wHour,
               time.wMinute, time.wSecond, time.wMilliseconds};
}

// Members are initialised in the order the class declares them, whatever this list says. sender_
// must be declared before link_ and link_ before table_, since each is handed on to the next. The
// reverse order of destruction then keeps the link alive for as long as the table.
CalendarView::CalendarView(HWND window, HINSTANCE module)
    : window_(window),
      module_(module),
      sender_(GetParent(window)),
      link_(sender_),
      table_(link_),
      model_(clock_)
{
}

// Stops the timers while their windows are still known, then frees the icons, which were loaded
// without LR_SHARED and so belong to the view. A button that could not be created is null and
// skipped.
CalendarView::~CalendarView()
{
    KillTimer(window_, kMinuteTimer);
    for (HWND button : {buttons_[kPrevious - 1], buttons_[kNext - 1]}) {
        if (button) KillTimer(button, kRepeatTimer);
    }
    for (HICON icon : {previousIcon_, nextIcon_}) {
        if (icon) DestroyIcon(icon);
    }
}

void CalendarView::Create()
{
    RECT client;
    GetClientRect(window_, &client);
    const int height = client.bottom;
    // The buttons are 13 pixels high, so one placed at height - 16 leaves a margin of 3 at the
    // bottom, the same as at the top.
    const struct {
        int id, x, y, width;
    } buttons[4] = {{kPrevious, 3, 3, kButtonSize},
                    {kNext, 3, height - 16, kButtonSize},
                    {kJump, 19, height - 16, kCaptionWidth},
                    {kReturn, 19, 3, kCaptionWidth}};
    for (const auto& button : buttons) {
        // Slots are the button id minus one, and the id travels in the menu argument, as a child
        // window has no menu. The buttons start hidden and are shown once they have their font.
        buttons_[button.id - 1] = CreateWindowExA(
            0, "BUTTON", "", WS_CHILD | BS_OWNERDRAW, button.x, button.y, button.width, kButtonSize,
            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(button.id)), module_, nullptr);
    }
    textFont_.Reset(MakeFont(12, 6));
    smallerTextFonts_[0].Reset(MakeFont(10, 5));
    smallerTextFonts_[1].Reset(MakeFont(8, 4));
    buttonFont_.Reset(MakeFont(9, 5));
    CreateDayFont();
    for (HWND button : buttons_) {
        if (!button) continue;
        SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont_.Get()), 0);
        ShowWindow(button, SW_SHOW);
        SubclassCalendarButton(button);
    }
    previousIcon_ = static_cast<HICON>(
        LoadImageA(module_, MAKEINTRESOURCEA(IDI_CALENDAR_PREVIOUS), IMAGE_ICON, 16, 16, 0));
    nextIcon_ = static_cast<HICON>(
        LoadImageA(module_, MAKEINTRESOURCEA(IDI_CALENDAR_NEXT), IMAGE_ICON, 16, 16, 0));
    // A bitmap that fails to load here is tried again by Numeral when it is needed.
    for (int i = 0; i < 24; ++i) {
        numerals_[i].Reset(LoadBitmapA(module_, MAKEINTRESOURCEA(kNumeralIds[i])));
    }
    tooltips_.Create(window_, module_);
    // The result can be ignored, because a failed load leaves the default table. The table must be
    // in place before the model takes the weekday types and builds the current month from it.
    table_.Load();
    model_.ApplyWeekdayTypes(table_);
    model_.MonthCount(height);
    GoToToday();
    StartMinuteTimer();
}

// Also forgets the fitted size, because the fitted font may be the very handle that Reset has just
// replaced. No column is -1 wide, so the next paint measures again.
void CalendarView::CreateDayFont()
{
    dayFont_.Reset(MakeFont(dayFontHeight_, dayFontWidth_));
    fittedColumnWidth_ = -1;
}

// The day numbers take the host's size, or in columns too narrow for it the largest smaller
// size of the host's at which every two-digit day keeps its gap; the smallest when none does.
HFONT CalendarView::DayFontFor(HDC dc, int columnWidth)
{
    // The measuring below is done only when the column width or the host's size has changed, not
    // on each paint.
    if (columnWidth == fittedColumnWidth_ && fittedDayFont_ != nullptr) return fittedDayFont_;
    madeDayFont_.Reset();
    // The host's font stands in if none of the sizes below can be made.
    fittedDayFont_ = dayFont_;
    fittedColumnWidth_ = columnWidth;
    for (const auto& size : kDaySizesDown) {
        // The list runs downwards, so this skips the sizes above the host's: for a height of 11
        // the search starts at the third entry.
        if (size[0] > dayFontHeight_) continue;
        // The host's own size uses dayFont_ itself. madeDayFont_ must never take that handle over,
        // or it would be deleted twice.
        const bool own = size[0] == dayFontHeight_ && size[1] == dayFontWidth_;
        const HFONT font = own ? dayFont_ : MakeFont(size[0], size[1]);
        if (!font) continue;
        int widest = 0;
        {
            // The inner block puts the old font back before Reset can delete anything, as a font
            // must not be deleted while it is selected.
            SelectedObject selected(dc, font);
            for (int day = 10; day <= 31; ++day) {
                char number[4];
                std::snprintf(number, sizeof number, "%d", day);
                SIZE extent = {};
                // The length is fixed at 2, which fits as the loop covers only 10 to 31.
                GetTextExtentPoint32A(dc, number, 2, &extent);
                widest = std::max(widest, static_cast<int>(extent.cx));
            }
        }
        if (!own) madeDayFont_.Reset(font);
        fittedDayFont_ = font;
        // With digits 12 pixels wide in all, a column of 14 takes this font, while one of 13 goes
        // on to the next size. If no size fits, the last one made stays chosen.
        if (widest + kDayGap <= columnWidth) break;
    }
    return fittedDayFont_;
}

// Aims the timer at the next full minute: at 56 seconds and 789 milliseconds it waits 3211 ms.
// OnMinuteTimer sets it anew at each tick, so delays do not add up.
void CalendarView::StartMinuteTimer()
{
    const CalendarClock::Now now = clock_.LocalNow();
    const int untilNextMinute = 60000 - now.second * 1000 - now.millisecond;
    SetTimer(window_, kMinuteTimer, untilNextMinute > 0 ? untilNextMinute : 60000, nullptr);
}

// Fits the window to its present height. Only the lower two buttons move, as the upper ones hang
// on the top edge. False means that not even one month fits, and the host is told so if the caller
// asks for it.
bool CalendarView::Layout(bool tellHost)
{
    RECT client;
    GetClientRect(window_, &client);
    if (model_.MonthCount(client.bottom) == 0) {
        if (tellHost) {
            SendMessageA(GetParent(window_), MainWindowMessage::UM_PANE_CLOSED, 0, 1);
        }
        return false;
    }
    const int bottom = client.bottom - 16;
    // The next button is moved without being shown, since ApplyLimit or StepMonth may have hidden
    // it at the last month. The jump button has no such state and is shown here.
    SetWindowPos(Button(kNext), nullptr, 3, bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(Button(kJump), nullptr, 19, bottom, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    InvalidateRect(window_, nullptr, TRUE);
    return true;
}

// -1 hides the previous button, 1 hides the next one, and any other value shows both.
void CalendarView::ApplyLimit(int limit)
{
    ShowWindow(Button(kPrevious), limit == -1 ? SW_HIDE : SW_SHOW);
    ShowWindow(Button(kNext), limit == 1 ? SW_HIDE : SW_SHOW);
}

// Rebuilds the model around the month and sets the month buttons by the limit that Build reports.
// It does not invalidate the window.
void CalendarView::JumpTo(int year, int month)
{
    int limit = 0;
    model_.Build(month, year, table_, &limit);
    ApplyLimit(limit);
}

void CalendarView::GoToToday()
{
    const CalendarClock::Now now = clock_.LocalNow();
    JumpTo(now.year, now.month);
}

// The grey pictures take slots 0 to 11 and the yellow ones 12 to 23, so March is 2, or 14 when it
// is the current month. Null for an index outside the table or a bitmap that cannot be loaded; the
// caller then leaves the picture out.
HBITMAP CalendarView::Numeral(int month, bool today)
{
    const int index = (today ? 12 : 0) + month - 1;
    if (index < 0 || index >= 24) return nullptr;
    if (!numerals_[index])
        numerals_[index].Reset(LoadBitmapA(module_, MAKEINTRESOURCEA(kNumeralIds[index])));
    return numerals_[index];
}

// The year strip's text, never cut: in the text font when it fits, else in the smaller
// fonts and then in the shorter forms; only a strip too narrow for all of them cuts the
// shortest form in the smallest font.
void CalendarView::PaintYear(HDC dc, const RECT& client)
{
    // The strip lies to the right of the return button, which ends at 58, and keeps 3 pixels free
    // at the window's edge.
    const RECT strip = {61, 3, client.right - 3, 16};
    const int room = strip.right - strip.left;
    const HFONT fonts[kYearFontCount] = {textFont_, smallerTextFonts_[0], smallerTextFonts_[1]};
    std::string text;
    HFONT chosen = fonts[kYearFontCount - 1];
    bool fits = false;
    // The fonts are the inner loop, so a long form in a small font wins over a shorter form in the
    // normal one.
    for (int form = 0; form < CalendarDateModel::kYearForms && !fits; ++form) {
        text = model_.YearText(form);
        for (HFONT font : fonts) {
            if (!font) continue;
            SelectedObject selected(dc, font);
            SIZE extent = {};
            GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            if (extent.cx > room) continue;
            chosen = font;
            fits = true;
            break;
        }
    }
    SelectedObject selected(dc, chosen ? chosen : textFont_.Get());
    // Text that does not fit is set to the left, so that its beginning stays readable and only the
    // end is cut.
    DrawTextIn(dc, text, strip, DT_SINGLELINE | DT_VCENTER | (fits ? DT_CENTER : DT_LEFT));
}

// Draws the month pictures behind the days, so it has to run before PaintCells. The month that
// contains today gets the yellow picture.
void CalendarView::PaintNumerals(HDC dc, const RECT& client)
{
    const CalendarDateModel::Geometry geometry = model_.GeometryFor(client.right, client.bottom);
    const CalendarClock::Now now = clock_.LocalNow();
    const MemoryDC memory(dc);
    for (int area = 0; area < geometry.months; ++area) {
        int year = 0;
        const int month = model_.BlockMonth(geometry.firstBlock + area, &year);
        HBITMAP bitmap = Numeral(month, year == now.year && month == now.month);
        // Without a picture or a memory DC the month goes without its background; its days are
        // still painted.
        if (!bitmap || !memory) continue;
        SelectedObject picture(memory, bitmap);
        StretchBlt(dc, 3, geometry.areaTop[area], client.right - 6, geometry.areaHeight, memory, 0,
                   0, 90, 90, SRCCOPY);
    }
    // Starts at 1 because the lines only separate months: one goes 9 pixels above each area but
    // the first.
    for (int area = 1; area < geometry.months; ++area) {
        const int y = geometry.areaTop[area] - 9;
        DrawLine(dc, 3, y, client.right - 3, y);
    }
}

// Writes the row of weekday names between the year strip and the first month, each in the colour
// of its weekday type. The text colour is left changed, so later drawing must set its own.
void CalendarView::PaintWeekdays(HDC dc, const RECT& client)
{
    const CalendarDateModel::Geometry geometry = model_.GeometryFor(client.right, client.bottom);
    for (int weekday = 0; weekday < HolidayTable::kWeekdays; ++weekday) {
        char name[8] = "";
        // Sunday is string 7, Monday to Saturday 1 to 6.
        LoadStringA(module_, weekday == 0 ? IDS_CALENDAR_SUNDAY : IDS_CALENDAR_MONDAY + weekday - 1,
                    name, sizeof name);
        SetTextColor(dc, TypeColour(table_.WeekdayType(weekday)));
        const int left = 3 + weekday * geometry.columnWidth;
        DrawTextIn(dc, name, RECT{left, 19, left + geometry.columnWidth, 31},
                   DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
}

// Paints the day cells; returns the rectangle of today's cell (empty when not shown).
RECT CalendarView::PaintCells(HDC dc, const RECT& client)
{
    const CalendarDateModel::Geometry geometry = model_.GeometryFor(client.right, client.bottom);
    RECT today = {};
    // Declared before anything is drawn, so one brush serves all selected cells; if it cannot be
    // made, they are painted without the fill.
    const GdiBrush selected(CreateSolidBrush(kBlue));
    SelectedObject font(dc, DayFontFor(dc, geometry.columnWidth));
    for (int area = 0; area < geometry.months; ++area) {
        const int block = geometry.firstBlock + area;
        for (int index = 0; index < CalendarDateModel::kBlockCells; ++index) {
            // Cells run row by row with seven to a row: index 16 is row 2, column 2, both counted
            // from 0.
            const CellRect cellRect =
                CalendarDateModel::CellRectOf(geometry, area, index / 7, index % 7);
            DayCell cell = {};
            model_.CellForPaint(table_, cellRect, block, index, &tooltips_, &cell);
            // Day 0 marks a cell outside the month, which stays blank.
            if (cell.day == 0) continue;
            const RECT rect = {cellRect.left, cellRect.top, cellRect.right, cellRect.bottom};
            if (cell.selected && selected) FillRect(dc, &rect, selected);
            // Black, or white on the blue selection. A holiday is red either way, while another
            // day turns from blue to green when selected, as blue would vanish in the fill.
            COLORREF colour = cell.selected ? kWhite : 0;
            if (cell.type == kDayHoliday) colour = kRed;
            if (cell.type == kDayOther) colour = cell.selected ? kGreen : kBlue;
            SetTextColor(dc, colour);
            char number[4];
            std::snprintf(number, sizeof number, "%d", cell.day);
            DrawTextIn(dc, number, rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            if (cell.today) today = rect;
        }
    }
    return today;
}

// Paints from back to front: pictures first, then names and days, and the frame around today last,
// so that no neighbouring cell's fill covers it.
void CalendarView::Paint()
{
    PaintScope scope(window_, FALSE);
    const HDC dc = scope.GetDC();
    // CellForPaint is given the tooltips again for each cell, so the old ones go first. This also
    // comes before the early return, so none are left over when no month is shown.
    tooltips_.Clear();
    if (model_.MonthsShown() == 0) return;
    RECT client;
    GetClientRect(window_, &client);
    SelectedObject font(dc, textFont_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0);
    PaintYear(dc, client);
    PaintNumerals(dc, client);
    PaintWeekdays(dc, client);
    const RECT today = PaintCells(dc, client);
    SetTextColor(dc, 0);
    DrawTextIn(dc, model_.ClockText(),
               RECT{61, client.bottom - 16, client.right - 3, client.bottom - 3},
               DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // An empty rectangle means that today is not among the months shown.
    if (today.right > today.left) {
        const GdiPen red(CreatePen(PS_SOLID, 1, kRed));
        if (red) {
            SelectedObject pen(dc, red);
            // The right and bottom of a RECT lie just outside it, hence the -1. The fifth point
            // repeats the first to close the frame.
            const POINT outline[5] = {{today.left, today.top},
                                      {today.left, today.bottom - 1},
                                      {today.right - 1, today.bottom - 1},
                                      {today.right - 1, today.top},
                                      {today.left, today.top}};
            Polyline(dc, outline, 5);
        }
    }
}

// Draws an owner-drawn button by its id. The month buttons take their pushed look from the repeat
// logic, the two caption buttons from captionState_; other ids are ignored.
void CalendarView::DrawButton(const DRAWITEMSTRUCT& item)
{
    const int id = static_cast<int>(item.CtlID);
    const HDC dc = item.hDC;
    if (id == kPrevious || id == kNext) {
        const bool pushed = Repeat(id).LooksPushed();
        RECT frame = {0, 0, kButtonSize, kButtonSize};
        DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
        DrawIconEx(dc, 0, 0, id == kPrevious ? previousIcon_ : nextIcon_, kButtonSize, kButtonSize,
                   0, nullptr, DI_NORMAL);
        return;
    }
    if (id != kJump && id != kReturn) return;
    RECT frame = {0, 0, kCaptionWidth, kButtonSize};
    const bool pushed = captionState_[id == kJump ? 0 : 1] == kCaptionPressed;
    DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    SelectedObject font(dc, buttonFont_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0);
    DrawTextIn(dc, id == kJump ? "JUMP" : "RETURN", frame, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

// Slot 0 is the jump button's; any other id counts as the return button. The button is repainted
// to show the new state.
void CalendarView::SetCaptionState(int id, int state)
{
    captionState_[id == kJump ? 0 : 1] = state;
    InvalidateRect(Button(id), nullptr, FALSE);
}

// Moves one month for a click or a repeat step. The click that ends a repeated press arrives here
// too, but ClickSteps then keeps it from adding a month.
void CalendarView::StepMonth(int id, WORD code)
{
    const int other = id == kPrevious ? kNext : kPrevious;
    // Stepping one way leads away from the limit on the other side, so the opposite button comes
    // back if it was hidden there.
    if (!IsWindowVisible(Button(other))) ShowWindow(Button(other), SW_SHOW);
    if (code == kRepeatStep || Repeat(id).ClickSteps()) {
        // When the model cannot step, its limit is reached: the repeat timer is stopped and the
        // button hidden until the opposite one is used or a jump shows it again.
        if (!model_.Step(table_, id == kPrevious ? -1 : +1)) {
            KillTimer(Button(id), kRepeatTimer);
            ShowWindow(Button(id), SW_HIDE);
        }
    }
    InvalidateRect(window_, nullptr, TRUE);
}

void CalendarView::OnCommand(WORD id, WORD code)
{
    // Clicks, and a month button's double clicks and repeat steps; nothing else acts.
    const bool monthButton = id == kPrevious || id == kNext;
    if (code != BN_CLICKED && !(monthButton && (code == BN_DOUBLECLICKED || code == kRepeatStep))) {
        return;
    }
    switch (id) {
    case kPrevious:
    case kNext: StepMonth(id, code); break;
    case kJump:
        // The modal dialog runs inside this call, so the button is released first; otherwise it
        // would look pushed for as long as the dialog is open.
        SetCaptionState(kJump, kCaptionReleased);
        SetFocus(GetParent(window_));
        // -1 means that the dialog never appeared, so there is nothing to redraw.
        if (OpenMonthJumpDialog(*this) != -1) InvalidateRect(window_, nullptr, TRUE);
        break;
    case kReturn: {
        // Remembers the month shown, so that a return to the same month causes no repaint.
        const int month = model_.DisplayedMonth();
        const int year = model_.DisplayedYear();
        GoToToday();
        if (month != model_.DisplayedMonth() || year != model_.DisplayedYear()) {
            InvalidateRect(window_, nullptr, TRUE);
        }
        break;
    }
    default: return;
    }
    // A repeat step comes while the button is still held, so the focus stays with it until the
    // click at the release hands it to the host.
    if (code != kRepeatStep) SetFocus(GetParent(window_));
}

// Passes a picked range on to the attached plug-in. Its window may have been destroyed since
// Attach, so it is checked each time.
void CalendarView::RangePicked(int64_t start, int64_t end)
{
    if (!attached_ || !IsWindow(attached_)) return;
    SendMessageA(attached_, PluginMessage::UM_CALENDAR_RANGE_PICKED, static_cast<WPARAM>(start),
                 static_cast<LPARAM>(end));
}

// The capture brings the release to this window even when the cursor has left it. The press point
// is kept because OnLButtonUp tests that point, not the place of the release.
void CalendarView::OnLButtonDown(int x, int y)
{
    SetCapture(window_);
    pressPoint_ = POINT{x, y};
    RECT client;
    GetClientRect(window_, &client);
    // Passing the same point twice selects a single spot, and the view goes along to receive the
    // picked range. Only for a day, result 1, is there a cell to repaint.
    if (model_.HitSelect(client.right, client.bottom, x, y, x, y, this) == 1) {
        const CellRect cell = model_.SelectionRect(client.right, client.bottom);
        const RECT rect = {cell.left, cell.top, cell.right, cell.bottom};
        InvalidateRect(window_, &rect, TRUE);
    }
}

void CalendarView::OnLButtonUp()
{
    RECT client;
    GetClientRect(window_, &client);
    // The cell has to be read before the next call, which clears the selection.
    const CellRect cell = model_.SelectionRect(client.right, client.bottom);
    const int cleared = model_.HitSelect(client.right, client.bottom, 0, 0, 0, 0, nullptr);
    // Released before a dialog can open, as the dialog needs the mouse for itself.
    ReleaseCapture();
    if (model_.EditMode()) {
        // The selection is already cleared, so in edit mode the pressed point is selected once
        // more for the dialog, this time with no view to notify. 3 opens the weekday types and 1
        // the entry of the pressed day; afterwards the selection is cleared again.
        const int hit = model_.HitSelect(client.right, client.bottom, pressPoint_.x, pressPoint_.y,
                                         pressPoint_.x, pressPoint_.y, nullptr);
        if (hit == 3) OpenWeekdayTypeDialog(*this);
        if (hit == 1) OpenHolidayEntryDialog(*this);
        model_.HitSelect(client.right, client.bottom, 0, 0, 0, 0, nullptr);
    }
    // Uses the result from before the dialogs: 2 means that a selection was taken away and its
    // cell must be repainted.
    if (cleared == 2) {
        const RECT rect = {cell.left, cell.top, cell.right, cell.bottom};
        InvalidateRect(window_, &rect, TRUE);
    }
}

// Runs at each full minute. The timer is stopped first and set again only within the supported
// years, so it is timed anew from the clock.
void CalendarView::OnMinuteTimer()
{
    KillTimer(window_, kMinuteTimer);
    const CalendarClock::Now now = clock_.LocalNow();
    if (now.year > CalendarDateModel::kLastYear || now.year < CalendarDateModel::kFirstYear) {
        // Outside the supported years the clock stops; the host decides what follows.
        SendMessageA(GetParent(window_), WM_TIMECHANGE, 0, 0);
        return;
    }
    StartMinuteTimer();
    // At midnight another cell becomes today and the month's picture may change, so everything is
    // repainted; at other minutes only the clock's corner is.
    if (now.hour == 0 && now.minute == 0) {
        model_.MarkToday();
        InvalidateRect(window_, nullptr, TRUE);
        return;
    }
    RECT client;
    GetClientRect(window_, &client);
    const RECT clock = {61, client.bottom - 16, client.right, client.bottom};
    InvalidateRect(window_, &clock, TRUE);
}

// After a change of the system clock the running delay no longer ends on a full minute and today
// may be another date, so both are worked out again.
void CalendarView::OnTimeChange()
{
    KillTimer(window_, kMinuteTimer);
    StartMinuteTimer();
    model_.MarkToday();
    InvalidateRect(window_, nullptr, TRUE);
}

int CalendarView::SetFontSize(int size)
{
    // A size outside 1 to 5 takes row 0, which holds the same 9 by 5 as size 2.
    const int index = size >= 1 && size <= 5 ? size : 0;
    dayFontHeight_ = kDayFontSizes[index][0];
    dayFontWidth_ = kDayFontSizes[index][1];
    // Before Create there is no font to replace; the size is only noted, and Create makes the font
    // from it.
    if (dayFont_) {
        CreateDayFont();
        InvalidateRect(window_, nullptr, TRUE);
    }
    return 1;
}

// lParam carries the address of the caller's block, whose colours array receives the result; a
// null address is answered with 0.
LRESULT CalendarView::FillDayColours(LPARAM lParam)
{
    const DayColoursBlock* block = reinterpret_cast<const DayColoursBlock*>(lParam);
    if (!block) return 0;
    return DayColours::Fill(table_, block->first, block->count, block->colours);
}

// Makes the window the receiver of picked ranges and adopts the range it shows. Null or a window
// that no longer exists detaches the present one and returns 0.
LRESULT CalendarView::Attach(HWND plugin)
{
    attached_ = plugin && IsWindow(plugin) ? plugin : nullptr;
    if (!attached_) return 0;
    // The plug-in fills the range it shows; unanswered, the current range stays.
    int64_t range[2] = {model_.RangeStart(), model_.RangeEnd()};
    // The message carries the addresses of both ends, so the plug-in writes straight into range
    // while SendMessageA waits. Only the answer 1 makes the new values count.
    const LRESULT answer =
        SendMessageA(attached_, PluginMessage::UM_CALENDAR_GET_RANGE,
                     reinterpret_cast<WPARAM>(&range[0]), reinterpret_cast<LPARAM>(&range[1]));
    if (answer == 1) {
        model_.SetRange(range[0], range[1]);
        model_.MarkToday();
        InvalidateRect(window_, nullptr, TRUE);
    }
    return answer;
}

void CalendarView::SetEditMode(int editMode)
{
    model_.SetEditMode(editMode);
}

// The whole window is repainted, as the base can change the text of the year strip.
void CalendarView::SetEraBase(int eraBase)
{
    model_.SetEraBase(eraBase);
    InvalidateRect(window_, nullptr, TRUE);
}

// Silent on success. On failure it only warns: the edit stays in the table in memory, so the
// window goes on showing it.
void CalendarView::ReportSaved(int ok)
{
    if (ok) return;
    char text[256] = "";
    char caption[64] = "";
    LoadStringA(module_, IDS_CALENDAR_NOT_SAVED, text, sizeof text);
    LoadStringA(module_, IDS_CALENDAR_CAPTION, caption, sizeof caption);
    ShowMessageBox(window_, text, caption, MB_OK | MB_ICONWARNING);
}
