// Fessil.DLL's window in a host window of the test's own, which answers the data messages
// with the host's real data service on a data folder and records what the calendar tells
// it, and a plug-in window that the calendar reports clicked days to. Needs a display.
#include "foundation/DataRequest.h"
#include "foundation/GdiOwners.h"
#include "foundation/protocol/CalendarMessages.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginEntry.h"
#include "foundation/protocol/PluginMessages.h"
#include "plugins/calendar/model/CalendarDateModel.h"
#include "plugins/calendar/model/HolidayTable.h"
#include "plugins/calendar/model/LocalDate.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/DialogDriver.h"
#include "support/MessageBoxDriver.h"
#include "support/PointerInput.h"
#include "support/ServiceDataSender.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The path is relative to the working directory. SetUp recreates the folder empty for each test,
// and the failed-save test puts a plain file in its place.
const char kFolder[] = "calendar_window_data";
// Resize and CellPoint share this width, so computed click points match the window: (114 - 6) / 7
// gives columns 15 pixels wide.
const int kWidth = 114;

// What the host window and the plug-in window received.
struct Received {
    std::vector<LPARAM> paneClosed;
    int timeChanges = 0;
    std::vector<std::pair<int64_t, int64_t>> picked;
    bool answerRange = false;
};

// The window procedures are free functions with no access to the fixture, so what they receive is
// kept here. SetUp replaces it with a fresh value before the windows exist, so nothing carries
// over from an earlier test.
Received g_received;
// Borrowed from the fixture's service_, which owns it. While it is null the host answers data
// messages with 0.
ServiceDataSender* g_service = nullptr;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The test takes the two messages as the ends of one closed range, so any message numbered
    // between them is forwarded to the service too. wParam carries the DataRequest pointer, and
    // the service's result goes straight back to the sender.
    if (message >= MainWindowMessage::UM_DATA_QUERY &&
        message <= MainWindowMessage::UM_DATA_RELEASE_ALL) {
        return g_service ? g_service->Send(message, reinterpret_cast<DataRequest*>(wParam), lParam)
                         : 0;
    }
    if (message == MainWindowMessage::UM_PANE_CLOSED) {
        // The lParam is kept, not just a count, because the height test checks both that the
        // notice came once and that it carried 1.
        g_received.paneClosed.push_back(lParam);
        return 1;
    }
    // Only counted; the message still goes on to the default procedure.
    if (message == WM_TIMECHANGE) ++g_received.timeChanges;
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK PluginProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == PluginMessage::UM_CALENDAR_GET_RANGE) {
        // Both parameters are pointers that the calendar passes for the answer. With answerRange
        // off nothing is written and 0 is returned; with it on, the range runs from Monday 2 to
        // Sunday 8 March 2026.
        if (!g_received.answerRange) return 0;
        *reinterpret_cast<int64_t*>(wParam) = LocalDate::ToTime({2026, 3, 2}, 0, 0, 0);
        *reinterpret_cast<int64_t*>(lParam) = LocalDate::ToTime({2026, 3, 8}, 0, 0, 0);
        return 1;
    }
    if (message == PluginMessage::UM_CALENDAR_RANGE_PICKED) {
        // wParam is the start and lParam the end of the clicked day, as 64-bit times. Picked turns
        // the start back into a date.
        g_received.picked.push_back({static_cast<int64_t>(wParam), static_cast<int64_t>(lParam)});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LocalDate::Date Today()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return LocalDate::Date{now.wYear, now.wMonth, now.wDay};
}

class CalendarWindowTest : public ::testing::Test {
protected:
    // The data service and both window classes must be ready before the host window is created.
    // The calendar is not created here but in Start, so that a test can first put a holiday file
    // into the folder. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        g_received = Received();
        fs::remove_all(kFolder);
        fs::create_directory(kFolder);
        service_.reset(new ServiceDataSender(10002, 1, kFolder));
        g_service = service_.get();
        RegisterTestClass("CalendarTestHost", HostProc,
                          static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        RegisterTestClass("CalendarTestPlugin", PluginProc,
                          static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        host_ = CreateWindowExA(0, "CalendarTestHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                0, 400, 500, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        plugin_ = CreateWindowExA(0, "CalendarTestPlugin", "plugin", WS_CHILD, 200, 0, 100, 100,
                                  host_, nullptr, GetModuleHandleA(nullptr), nullptr);
        library_ = LoadLibraryA(FW_CALENDAR_DLL);
        ASSERT_NE(nullptr, library_);
        // The step through void* avoids the compiler's warning about casting between unrelated
        // function pointer types.
        init_ = reinterpret_cast<PluginEntry::InitChildWindow2Proc>(
            reinterpret_cast<void*>(GetProcAddress(library_, PluginEntry::kInitChildWindow2)));
        finish_ = reinterpret_cast<FinishProc>(
            reinterpret_cast<void*>(GetProcAddress(library_, PluginEntry::kFinishChildWindow)));
        ASSERT_NE(nullptr, init_);
        ASSERT_NE(nullptr, finish_);
    }

    // The order matters. The calendar's window procedure lives in the DLL, so the window has to go
    // before its class is unregistered and the library freed. IsWindow covers the test that has
    // already destroyed the calendar itself. Destroying the host also destroys its child plugin_,
    // and g_service is cleared last so that data messages sent until then are still answered.
    void TearDown() override
    {
        if (calendar_ && IsWindow(calendar_)) finish_(calendar_);
        UnregisterClassA("Calendar", library_);
        if (library_) FreeLibrary(library_);
        DestroyWindow(host_);
        g_service = nullptr;
    }

    void Start()
    {
        // Uses the same 10002 that service_ was built with. The Pump afterwards lets messages
        // posted during creation run before a test looks at the window.
        calendar_ = init_(host_, 10002, 110);
        ASSERT_NE(nullptr, calendar_);
        Pump(50);
    }

    // Tests that click by cell after a change of height should resize through here: CellPoint
    // computes from height_, and a stale value would aim at the wrong cells.
    void Resize(int height)
    {
        SetWindowPos(calendar_, nullptr, 0, 0, kWidth, height, SWP_NOZORDER);
        height_ = height;
        Pump(20);
    }

    void WriteBlock(const HolidayTable& table)
    {
        // Binary mode keeps the block byte for byte; text mode would expand each 0x0A byte on
        // Windows.
        std::ofstream out(std::string(kFolder) + "/calendar", std::ios::binary);
        out.write(reinterpret_cast<const char*>(table.Block()),
                  static_cast<std::streamsize>(table.BlockLength()));
    }

    // Sent rather than posted, so the calendar has handled the click by the time this returns. A
    // dialog opened by the click runs inside the call, which is why a DialogDriver must exist
    // beforehand.
    void Click(int x, int y)
    {
        SendMessageA(calendar_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(calendar_, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    // The middle of a cell of a shown month (area) by the calendar's geometry.
    POINT CellPoint(int area, int row, int column, int months)
    {
        // Rebuilds the layout from the window's size instead of asking the window. At height 163
        // with one month the area is 110 high and a row 18. At 207 with two months each area is
        // (207 - 53 - 10) / 2 = 72 high, a row is 12, and the second area starts at 34 + 72 + 10 =
        // 116.
        CalendarDateModel::Geometry geometry = {};
        geometry.months = months;
        geometry.columnWidth = (kWidth - 6) / 7;
        geometry.areaHeight = (height_ - 53 - (months - 1) * 10) / months;
        geometry.rowHeight = geometry.areaHeight / 6;
        for (int i = 0; i < 3; ++i) geometry.areaTop[i] = 34 + i * (geometry.areaHeight + 10);
        const CellRect cell = CalendarDateModel::CellRectOf(geometry, area, row, column);
        return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }

    // The day a click on the cell reports; {0, 0, 0} when none.
    LocalDate::Date Picked(POINT point)
    {
        // Counting before and after tells a report made by this click from earlier ones. Without
        // an attached plug-in no report arrives and the date stays {0, 0, 0}.
        const size_t before = g_received.picked.size();
        Click(point.x, point.y);
        LocalDate::Date date = {0, 0, 0};
        if (g_received.picked.size() == before + 1) {
            LocalDate::FromTime(g_received.picked.back().first, &date);
        }
        return date;
    }

    // The displayed month: the day a click on its third row reports (always a filled row).
    LocalDate::Date Displayed(int months = 1)
    {
        // With three months shown the displayed one is in the middle, otherwise it comes first.
        // The third row's Wednesday is day 18 minus the column of the 1st, so it falls between the
        // 12th and the 18th in any month. The click leaves an entry in g_received.picked, which
        // matters to tests that count them.
        return Picked(CellPoint(months == 3 ? 1 : 0, 2, 3, months));
    }

    HWND Button(int id) { return GetDlgItem(calendar_, id); }

    void JumpTo(int year, int month)
    {
        // The driver has to exist before the button is clicked, because BM_CLICK returns only
        // after the button's handler is done with the dialog. The lists are set by position: March
        // 2026 is year entry 36 and month entry 2.
        DialogDriver driver(1000, [&](HWND dialog) {
            SendDlgItemMessageA(dialog, 1000, CB_SETCURSEL, year - 1990, 0);
            SendDlgItemMessageA(dialog, 1001, CB_SETCURSEL, month - 1, 0);
            return IDOK;
        });
        SendMessageA(Button(3), BM_CLICK, 0, 0);
    }

    // The calling convention has to match the DLL's export; on 32-bit Windows a mismatch would
    // unbalance the stack.
    typedef BOOL(__cdecl* FinishProc)(HWND);
    std::unique_ptr<ServiceDataSender> service_;
    HWND host_ = nullptr;
    HWND plugin_ = nullptr;
    HWND calendar_ = nullptr;
    HMODULE library_ = nullptr;
    PluginEntry::InitChildWindow2Proc init_ = nullptr;
    FinishProc finish_ = nullptr;
    // The calendar's height on creation, which the first test checks. It holds until Resize
    // changes it.
    int height_ = 163;
};

TEST_F(CalendarWindowTest, TheWindowIsTheCalendarAndASecondOneIsRefused)
{
    Start();
    char name[32] = "";
    GetClassNameA(calendar_, name, sizeof name);
    EXPECT_STREQ("Calendar", name);
    GetWindowTextA(calendar_, name, sizeof name);
    EXPECT_STREQ("CALENDAR", name);
    EXPECT_EQ(host_, GetParent(calendar_));
    RECT client;
    GetClientRect(calendar_, &client);
    EXPECT_EQ(114, client.right);
    EXPECT_EQ(163, client.bottom);
    // The first calendar is still alive here, so the second call has to return null rather than
    // another window.
    EXPECT_EQ(nullptr, init_(host_, 0, 0));
}

TEST_F(CalendarWindowTest, HeightsDecideTheMonthsShown)
{
    Start();
    SendMessageA(calendar_, CalendarMessage::UM_CALENDAR_ATTACH, 0,
                 reinterpret_cast<LPARAM>(plugin_));
    const LocalDate::Date today = Today();
    // Adding 31 days to the 1st lands in the following month whatever the month's length: 1
    // February 2026 becomes 4 March, and 1 December becomes 1 January of the next year.
    const LocalDate::Date next = LocalDate::AddDays({today.year, today.month, 1}, 31);
    // Each step lies where every month's area gets 72 pixels: 125 - 53, (207 - 53 - 10) / 2 and
    // (289 - 53 - 20) / 3 all give 72. One pixel less shows one month fewer, and at 124 the pane
    // reports itself closed. That case comes last, after the heights that must not close the pane.
    const struct {
        int height, months;
    } cases[] = {{125, 1}, {206, 1}, {207, 2}, {288, 2}, {289, 3}, {124, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        // Cleared for each height, so that a close notice is put down to the resize that caused
        // it.
        g_received.paneClosed.clear();
        Resize(c.height);
        if (c.months == 0) {
            EXPECT_EQ(std::vector<LPARAM>{1}, g_received.paneClosed);
            EXPECT_EQ(0, Picked(POINT{55, 60}).year);
            continue;
        }
        EXPECT_TRUE(g_received.paneClosed.empty());
        // The last shown month is the next one from two months on.
        const LocalDate::Date last = Picked(CellPoint(c.months - 1, 2, 3, c.months));
        EXPECT_EQ(c.months == 1 ? today.month : next.month, last.month);
    }
}

TEST_F(CalendarWindowTest, DayColoursFollowTheHolidayTable)
{
    // The table is built in the test and its block written to the data folder before Start, so the
    // file is there when the calendar is created.
    DataServiceLink link(*service_);
    HolidayTable table(link);
    ASSERT_EQ(1, table.Put("A", kDayHoliday, {2026, 2, 11}));
    ASSERT_EQ(1, table.Put("B", kDayOther, {2026, 2, 12}));
    // The array starts with Sunday, so entries 0 and 6 make Sunday and Saturday holidays.
    const int saturdayHoliday[7] = {1, 0, 0, 0, 0, 0, 1};
    table.SetWeekdayTypes(saturdayHoliday);
    WriteBlock(table);
    Start();

    int32_t colours[50];
    // Filled with -1 and larger than the seven days asked for, so a write past the requested count
    // shows up, as does any write by a refused request.
    std::fill(colours, colours + 50, -1);
    // Sunday 8 February 2026, asked for at noon.
    DayColoursBlock block = {static_cast<int32_t>(LocalDate::ToTime({2026, 2, 8}, 12, 0, 0)), 7,
                             colours};
    ASSERT_EQ(1, SendMessageA(calendar_, CalendarMessage::UM_CALENDAR_DAY_COLOURS, 0,
                              reinterpret_cast<LPARAM>(&block)));
    // COLORREF holds red in its low byte, so 0x0000FF is red and 0xFF0000 blue. From Sunday the
    // 8th: red for the weekday, two black days, red for the holiday on the 11th, blue for the
    // other entry on the 12th, black, and red for Saturday.
    EXPECT_EQ(std::vector<int32_t>({0x0000FF, 0, 0, 0x0000FF, 0xFF0000, 0, 0x0000FF}),
              std::vector<int32_t>(colours, colours + 7));
    EXPECT_EQ(-1, colours[7]);

    std::fill(colours, colours + 50, -1);
    // Null colours, a negative count, a count one above the 42 cells of a six-row month, and no
    // block at all. The buffer of 50 could hold 43 entries, so accepting that request by mistake
    // would fail the check below instead of overrunning memory.
    const struct {
        int32_t count;
        int32_t* colours;
        bool block;
    } bad[] = {{7, nullptr, true}, {-1, colours, true}, {43, colours, true}, {7, colours, false}};
    for (const auto& c : bad) {
        DayColoursBlock request = {block.first, c.count, c.colours};
        EXPECT_EQ(0, SendMessageA(calendar_, CalendarMessage::UM_CALENDAR_DAY_COLOURS, 0,
                                  c.block ? reinterpret_cast<LPARAM>(&request) : 0))
            << c.count;
    }
    EXPECT_EQ(std::vector<int32_t>(50, -1), std::vector<int32_t>(colours, colours + 50));
}

TEST_F(CalendarWindowTest, AClickedDayGoesToTheAttachedPlugin)
{
    Start();
    // Without an attached plug-in a click reports nothing.
    EXPECT_EQ(0, Displayed().year);

    // Set before attaching, so the plug-in can answer a range query as soon as it is attached.
    g_received.answerRange = true;
    EXPECT_EQ(1, SendMessageA(calendar_, CalendarMessage::UM_CALENDAR_ATTACH, 0,
                              reinterpret_cast<LPARAM>(plugin_)));
    JumpTo(2026, 3);
    const POINT point = CellPoint(0, 0, 3, 1);  // Wednesday 4 March 2026
    Click(point.x, point.y);
    ASSERT_EQ(1u, g_received.picked.size());
    // The reported day starts one second after midnight and ends at 23:59:59, so both ends lie
    // within the same date.
    EXPECT_EQ(LocalDate::ToTime({2026, 3, 4}, 0, 0, 1), g_received.picked[0].first);
    EXPECT_EQ(LocalDate::ToTime({2026, 3, 4}, 23, 59, 59), g_received.picked[0].second);
    // A blank cell (March 2026 ends in its fifth row) and the header report nothing.
    Click(CellPoint(0, 5, 3, 1).x, CellPoint(0, 5, 3, 1).y);
    // y = 25 lies above 34, where the first month's area begins.
    Click(50, 25);
    EXPECT_EQ(1u, g_received.picked.size());
}

TEST_F(CalendarWindowTest, MonthButtonsStopAtTheEnds)
{
    Start();
    SendMessageA(calendar_, CalendarMessage::UM_CALENDAR_ATTACH, 0,
                 reinterpret_cast<LPARAM>(plugin_));
    // One month short of the last one, so a single click on the next button reaches December 2029,
    // where the button has to disappear. The other end, January 1990, is approached the same way
    // with button 1.
    JumpTo(2029, 11);
    EXPECT_EQ(11, Displayed().month);
    SendMessageA(Button(2), BM_CLICK, 0, 0);
    const LocalDate::Date last = Displayed();
    EXPECT_EQ(2029, last.year);
    EXPECT_EQ(12, last.month);
    EXPECT_FALSE(IsWindowVisible(Button(2)));
    EXPECT_TRUE(IsWindowVisible(Button(1)));

    JumpTo(1990, 2);
    SendMessageA(Button(1), BM_CLICK, 0, 0);
    const LocalDate::Date first = Displayed();
    EXPECT_EQ(1990, first.year);
    EXPECT_EQ(1, first.month);
    EXPECT_FALSE(IsWindowVisible(Button(1)));
    EXPECT_TRUE(IsWindowVisible(Button(2)));

    // Button 4 goes back to the current month. Both arrows must then be visible again, which shows
    // that hiding at an end is undone.
    SendMessageA(Button(4), BM_CLICK, 0, 0);
    EXPECT_EQ(Today().month, Displayed().month);
    EXPECT_TRUE(IsWindowVisible(Button(1)));
    EXPECT_TRUE(IsWindowVisible(Button(2)));
}

TEST_F(CalendarWindowTest, AHeldNextButtonRepeatsInRealTime)
{
    Start();
    SendMessageA(calendar_, CalendarMessage::UM_CALENDAR_ATTACH, 0,
                 reinterpret_cast<LPARAM>(plugin_));
    // January 2000 is far from both ends, so the repeat is not cut short, and the month reached
    // minus 1 is the number of steps.
    JumpTo(2000, 1);
    RECT button;
    GetWindowRect(Button(2), &button);
    // Posted mouse messages do not move the real cursor, so it is placed over the button
    // explicitly.
    SetCursorPos((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    // Posted, not sent, so that the press is handled inside Pump, where the repeat timers run as
    // well.
    PostMessageA(Button(2), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(6, 6));
    // Steps fall due at 1300, 1500 and 1700 ms; the timers may run late, never early.
    Pump(1800);
    PostMessageA(Button(2), WM_LBUTTONUP, 0, MAKELPARAM(6, 6));
    Pump(50);
    const int steps = Displayed().month - 1;
    // Three steps are due by 1800 ms; one either way is allowed for timing.
    EXPECT_GE(steps, 2);
    EXPECT_LE(steps, 4);
}

TEST_F(CalendarWindowTest, EditModeSavesForTheOtherPcsAndShowsAFailedSave)
{
    Start();
    SendMessageA(calendar_, CalendarMessage::UM_CALENDAR_ATTACH, 0,
                 reinterpret_cast<LPARAM>(plugin_));
    JumpTo(2026, 3);
    EXPECT_EQ(0, SendMessageA(calendar_, CalendarMessage::UM_ADMIN_MODE, 0, 0));
    const POINT day = CellPoint(0, 0, 3, 1);  // 4 March 2026
    std::string caption;
    {
        // The caption is copied inside the callback because the dialog is gone once Click returns.
        // Radio button 1006 is the choice that the other PC later reads back as kDayOther.
        DialogDriver driver(1003, [&](HWND dialog) {
            char text[64] = "";
            GetWindowTextA(dialog, text, sizeof text);
            caption = text;
            SetDlgItemTextA(dialog, 1003, "Founding");
            CheckRadioButton(dialog, 1004, 1006, 1006);
            return 1049;
        });
        Click(day.x, day.y);
    }
    // The literal is split after \x8E because a hex escape takes all hex digits that follow, so
    // the 4 would otherwise become part of it.
    EXPECT_EQ(
        "3\x8C\x8E"
        "4\x93\xFA\x93\x6F\x98\x5E",
        caption);  // 3月4日登録
    // In edit mode the click opened the dialog instead of reporting the day.
    EXPECT_TRUE(g_received.picked.empty());
    {
        DialogDriver driver(1031, [](HWND dialog) {
            CheckRadioButton(dialog, 1028, 1030, 1028);  // Saturday normal
            return IDOK;
        });
        // In edit mode the header, which reports nothing in the normal mode, opens the dialog for
        // the weekdays.
        Click(50, 25);
    }

    // A second service on the same folder loads the table afresh, so these checks see what was
    // written to the folder and not what the calendar holds in memory.
    ServiceDataSender otherPc(10003, 2, kFolder);
    DataServiceLink link(otherPc);
    HolidayTable table(link);
    ASSERT_EQ(1, table.Load());
    EXPECT_EQ(kDayOther, table.TypeOf({2026, 3, 4}));
    char name[HolidayTable::kNameSize];
    ASSERT_EQ(1, table.NameOf({2026, 3, 4}, name));
    EXPECT_STREQ("Founding", name);
    EXPECT_EQ(kDayNormal, table.WeekdayType(6));

    // The shared folder is gone: the edit is not saved, and the user is told.
    fs::remove_all(kFolder);
    // A plain file now occupies the folder's name, so the folder cannot simply be created again
    // during the save.
    std::ofstream(kFolder) << "x";
    // Has to exist before the click, since the notice appears while Click is still running.
    MessageBoxDriver boxes(IDOK);
    {
        DialogDriver driver(1003, [](HWND dialog) {
            SetDlgItemTextA(dialog, 1003, "Lost");
            return 1049;
        });
        const POINT other = CellPoint(0, 1, 3, 1);
        Click(other.x, other.y);
    }
    // The driver sees the dialog come up too; the notice is the one box after it.
    ASSERT_EQ(2u, boxes.Boxes().size());
    EXPECT_EQ("FERROWYN \x92\xCA\x92\x6D", boxes.Boxes()[1].caption);
    fs::remove(kFolder);

    // After a re-logon a click reports the day again.
    SendMessageA(calendar_, CalendarMessage::UM_RELOGON, 0, 0);
    Click(day.x, day.y);
    // The count is exactly one, so none of the three clicks in edit mode reported a day either.
    EXPECT_EQ(1u, g_received.picked.size());
}

// After WM_CLOSE the hidden calendar must still answer day colours; only finish_ destroys it.
// TearDown then finds no window and does not call finish_ again. The pumps before and after let
// leftover messages run, so a late use of freed state has a chance to show.
TEST_F(CalendarWindowTest, CloseOnlyHidesAndDestroyFreesOnce)
{
    Start();
    SendMessageA(calendar_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(calendar_));
    EXPECT_FALSE(IsWindowVisible(calendar_));
    int32_t colour = -1;
    DayColoursBlock block = {static_cast<int32_t>(LocalDate::ToTime({2026, 2, 8}, 12, 0, 0)), 1,
                             &colour};
    EXPECT_EQ(1, SendMessageA(calendar_, CalendarMessage::UM_CALENDAR_DAY_COLOURS, 0,
                              reinterpret_cast<LPARAM>(&block)));
    // No holiday file was written in this test, so Sunday is red by default.
    EXPECT_EQ(0x0000FF, colour);
    Pump(50);
    EXPECT_NE(0, finish_(calendar_));
    EXPECT_FALSE(IsWindow(calendar_));
    Pump(50);
}

TEST_F(CalendarWindowTest, HostNotices)
{
    Start();
    EXPECT_EQ(0, SendMessageA(calendar_, CalendarMessage::UM_FONT_SIZE, 1, 3));
    EXPECT_EQ(1, SendMessageA(calendar_, CalendarMessage::UM_FONT_SIZE, 2, 5));
    EXPECT_EQ(1, SendMessageA(calendar_, CalendarMessage::UM_DATE_FORMAT, 1988, 0));
    EXPECT_EQ(0, SendMessageA(calendar_, MainWindowMessage::UM_CALENDAR_1034, 0, 0));
    EXPECT_EQ(0, SendMessageA(calendar_, WM_TIMECHANGE, 0, 0));
    UpdateWindow(calendar_);
    // The calendar handles the time change itself and does not pass it on to the host.
    EXPECT_EQ(0, g_received.timeChanges);
}

// The year strip of December with January shown below it: "2026/2027" (and its era form)
// is too wide for the text font in a pane of 114 pixels; it is drawn whole in a smaller font
// or a shorter form, centred, never cut at the strip's edge.
TEST_F(CalendarWindowTest, TheYearStripFitsItsTextWhole)
{
    Start();
    // 207 is the smallest height with two months; December with January below it makes the strip
    // name two years.
    Resize(207);  // two months
    JumpTo(2026, 12);
    for (WPARAM eraBase : {0, 1988}) {
        SCOPED_TRACE(eraBase);
        SendMessageA(calendar_, CalendarMessage::UM_DATE_FORMAT, eraBase, 0);
        InvalidateRect(calendar_, nullptr, TRUE);
        // Paints at once, so the pixels read below belong to the format just set.
        UpdateWindow(calendar_);
        const RECT strip = {61, 3, kWidth - 3, 16};
        const WindowDC dc(calendar_);
        // The extremes start crossed, at 111 and 60, so a strip without black pixels leaves left
        // greater than right and fails the assertion below.
        int left = strip.right;
        int right = strip.left - 1;
        for (int y = strip.top; y < strip.bottom; ++y) {
            for (int x = strip.left; x < strip.right; ++x) {
                if (GetPixel(dc, x, y) != 0) continue;  // the text is black
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        ASSERT_LE(left, right) << "no year text";
        const int leftMargin = left - strip.left;
        // strip.right is exclusive, hence the extra 1: with the last black pixel at x = 108 the
        // margin is 111 - 1 - 108 = 2.
        const int rightMargin = strip.right - 1 - right;
        EXPECT_GE(leftMargin, 2) << left << ".." << right;
        EXPECT_GE(rightMargin, 2) << left << ".." << right;
        EXPECT_LE(std::abs(leftMargin - rightMargin), 2) << left << ".." << right;
    }
}

// The days in the fourth row of June 2024 (the 16th to the 22nd), drawn at the host's font
// sizes in the pane of the desktop's default layout (97 pixels wide) and in the window's own
// width: every day lies in its cell with more room beside it than between its own two digits,
// so that neighbours do not run together as "10111112" did.
TEST_F(CalendarWindowTest, TwoDigitDaysStandApartInTheirColumns)
{
    Start();
    JumpTo(2024, 6);
    const struct {
        int width;
        int fontSize;
    } cases[] = {{97, 3}, {97, 5}, {114, 3}, {114, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " wide, font size " + std::to_string(c.fontSize));
        // Sized directly because the width varies here and Resize always uses kWidth. Height 163
        // keeps one month shown.
        SetWindowPos(calendar_, nullptr, 0, 0, c.width, 163, SWP_NOZORDER | SWP_NOMOVE);
        SendMessageA(calendar_, CalendarMessage::UM_FONT_SIZE, 2, c.fontSize);
        POINT middle = {c.width / 2, 80};
        ClientToScreen(calendar_, &middle);
        // GetPixel reads what is on the screen, so another window on top would be measured instead
        // of the calendar.
        ASSERT_TRUE(RaiseUntilShown(host_, middle, calendar_, false));
        RedrawWindow(calendar_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        // Columns are 13 pixels wide at 97 and 15 at 114. Rows are 18 high, so the fourth begins
        // at 34 + 54 = 88.
        const int columnWidth = (c.width - 6) / 7;
        const int rowHeight = (163 - 53) / 6;
        const int top = 34 + 3 * rowHeight;
        const WindowDC dc(calendar_);
        std::vector<std::pair<int, int>> spans;  // each day's first and last inked x
        int within = 0;                          // the widest blank between a day's digits
        for (int column = 0; column < 7; ++column) {
            const int left = 3 + column * columnWidth;
            std::vector<bool> inked(static_cast<size_t>(columnWidth), false);
            for (int x = 0; x < columnWidth; ++x) {
                // Leaves out the first and last pixel lines of the row.
                for (int y = top + 1; y < top + rowHeight - 1; ++y) {
                    // The days are black, red or blue; the month's numeral behind them is pale.
                    if (GetGValue(GetPixel(dc, left + x, y)) < 100) inked[x] = true;
                }
            }
            const auto first = std::find(inked.begin(), inked.end(), true);
            ASSERT_NE(inked.end(), first) << "column " << column;
            const int start = static_cast<int>(first - inked.begin());
            // The distance from the reverse iterator to rend is the index plus one. With the last
            // ink at 11 in a 15-pixel column it is 12, so end becomes 11.
            const int end =
                static_cast<int>(inked.rend() - std::find(inked.rbegin(), inked.rend(), true)) - 1;
            int blank = 0;
            for (int x = start; x <= end; ++x) {
                // Counts the current run of empty pixel columns and starts again at ink. Since end
                // is inked, the blank after the day is not counted. within keeps the widest run of
                // all seven days.
                blank = inked[x] ? 0 : blank + 1;
                within = std::max(within, blank);
            }
            spans.push_back({left + start, left + end});
        }
        for (size_t column = 1; column < spans.size(); ++column) {
            // Counts only the blank pixel columns: a day ending at 12 and the next starting at 17
            // leave 4.
            const int between = spans[column].first - spans[column - 1].second - 1;
            EXPECT_GT(between, within) << "columns " << column - 1 << " and " << column;
        }
    }
}

}  // namespace
