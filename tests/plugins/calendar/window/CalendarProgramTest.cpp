// The real Vantor.exe with Fessil.DLL in its "SYS\" folder and the calendar fixture as its
// plug-in: the calendar in its pane after the logon, day colours asked for through the
// host, a clicked day reported to the plug-in, and a holiday entered in edit mode on one PC
// that the other PC shows after its start.
#include "foundation/protocol/CalendarMessages.h"
#include "plugins/calendar/model/CalendarDateModel.h"
#include "plugins/calendar/model/HolidayTable.h"
#include "plugins/calendar/model/LocalDate.h"
#include "plugins/calendar/window/CalendarResources.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/FixtureProbes.h"
#include "support/ProgramFolder.h"
#include "support/ShownDialog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The longest that any single wait may take.
const DWORD kTimeoutMs = 20000;

// Needed only to build a block in memory; nothing is loaded or saved through it.
class NoHost : public DataMessageSender {
public:
    intptr_t Send(unsigned int, DataRequest*, intptr_t) override { return 0; }
};

LocalDate::Date Today()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return LocalDate::Date{now.wYear, now.wMonth, now.wDay};
}

std::string DateText(const LocalDate::Date& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", date.year, date.month, date.day);
    return text;
}

// One PC: a program folder with the calendar and the fixture, the program logged on.
struct Pc {
    Pc(const std::string& name, const std::string& dataPath, const std::string& holidays)
        : folder(name), program(Prepared(folder, dataPath, holidays))
    {
        // Without a logon the three handles stay null, and the tests stop at their first
        // assertion.
        mainWindow = program.LogOnAndWait();
        if (!mainWindow) return;
        calendar = FindWindowExA(mainWindow, nullptr, "Calendar", "CALENDAR");
        plugin = FindWindowExA(mainWindow, nullptr, "FixturePlugin_Sample", nullptr);
    }
    ~Pc()
    {
        // Runs before the members are destroyed, so the program is asked to close, and waited for,
        // while its folder object still exists.
        if (mainWindow) PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        program.WaitForExit(kTimeoutMs);
    }

    // Puts the files in place and hands the folder on. As it is called in the initializer of the
    // program, all of them are there before the process starts.
    static const ProgramFolder& Prepared(const ProgramFolder& folder, const std::string& dataPath,
                                         const std::string& holidays)
    {
        folder.AddFixture("fixture_calendar", "Sample.DLL");
        CopyFileA(FW_CALENDAR_DLL, (folder.Path() + "\\SYS\\Fessil.DLL").c_str(), FALSE);
        if (!holidays.empty()) folder.WriteFile("Data\\calendar", holidays);
        // Points this PC at another data folder; with an empty path no settings file is written
        // here.
        if (!dataPath.empty()) {
            folder.WriteFile("FERROWYN.INI", "DATA_PATH " + dataPath + "\r\nACCESS_MODE 1\r\n");
        }
        return folder;
    }

    // The last line of the fixture's log that starts with the text, or "".
    std::string WaitForLine(const std::string& prefix) const
    {
        // Each line of the fixture begins with "Sample ", whose 7 characters are cut off again
        // below.
        const std::string start = "Sample " + prefix;
        for (DWORD waited = 0; waited < kTimeoutMs; waited += 50) {
            const std::vector<std::string> log = folder.FixtureLog();
            // Searches from the end, so the newest matching line is found.
            for (auto line = log.rbegin(); line != log.rend(); ++line) {
                if (line->rfind(start, 0) == 0) return line->substr(7);
            }
            Sleep(50);
        }
        return "";
    }

    std::string Colours(const LocalDate::Date& first, int count)
    {
        // The answer itself is not used: the fixture logs what it received, and that line is the
        // result. The time limit keeps a hanging program from blocking the test.
        DWORD_PTR result = 0;
        SendMessageTimeoutA(plugin, FixtureProbe::kAskDayColours,
                            static_cast<WPARAM>(LocalDate::ToTime(first, 12, 0, 0)), count,
                            SMTO_ABORTIFHUNG, kTimeoutMs, &result);
        return WaitForLine("colours");
    }

    // Where the day of the displayed month lies on the calendar window.
    POINT DayPoint(const LocalDate::Date& day) const
    {
        // The window belongs to another process, so its model cannot be asked and the geometry is
        // worked out again here. It has to agree with the model: a client area of 114 x 250 gives
        // two months of 93 pixels, rows of 15 and tops at 34 and 137.
        RECT client;
        GetClientRect(calendar, &client);
        CalendarDateModel::Geometry geometry = {};
        // Two months need 2 * 72 + 10 = 154 pixels and three need 3 * 72 + 20 = 236.
        const int shown = client.bottom - 53 < 154 ? 1 : client.bottom - 53 < 236 ? 2 : 3;
        geometry.months = shown;
        geometry.columnWidth = (client.right - 6) / 7;
        geometry.areaHeight = (client.bottom - 53 - (shown - 1) * 10) / shown;
        geometry.rowHeight = geometry.areaHeight / 6;
        for (int i = 0; i < 3; ++i) geometry.areaTop[i] = 34 + i * (geometry.areaHeight + 10);
        // Counts from the Sunday of the first row: 3 March 1999 is 1 + 3 - 1 = 3, so row 0, column
        // 3.
        const int cell = LocalDate::Weekday({day.year, day.month, 1}) + day.day - 1;
        // With three months the displayed one is in the middle, otherwise it is at the top.
        const CellRect rect =
            CalendarDateModel::CellRectOf(geometry, shown == 3 ? 1 : 0, cell / 7, cell % 7);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    void Click(POINT point)
    {
        // Posted, not sent, so the test goes on at once and can wait for what the click brings
        // about, such as the entry dialog.
        PostMessageA(calendar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        PostMessageA(calendar, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }

    // The folder must be declared before the program, whose initializer uses it.
    ProgramFolder folder;
    VantorProcess program;
    HWND mainWindow = nullptr;
    HWND calendar = nullptr;
    HWND plugin = nullptr;
};

// The holiday entry dialog of the calendar in the process of the window, or null.
HWND WaitForEntryDialog(HWND calendar)
{
    DWORD process = 0;
    // Limits the search to this program's process, so a dialog of another PC under test is not
    // taken.
    GetWindowThreadProcessId(calendar, &process);
    return WaitForShownDialog(nullptr, IDC_CALENDAR_ENTRY_NAME, process, kTimeoutMs);
}

// The bytes of a data file that registers today and tomorrow, so their colours do not depend on
// the weekday on which the test runs.
std::string DemoHolidays()
{
    NoHost host;
    DataServiceLink link(host);
    HolidayTable table(link);
    const LocalDate::Date today = Today();
    table.Put("Today", kDayHoliday, today);
    table.Put("Tomorrow", kDayOther, LocalDate::AddDays(today, 1));
    // The length is passed because the block is full of zero bytes that would otherwise end the
    // string.
    return std::string(reinterpret_cast<const char*>(table.Block()), table.BlockLength());
}

TEST(CalendarProgram, ThePaneShowsTheCalendarThatColoursDaysAndReportsClicks)
{
    Pc pc("calendar_program", "", DemoHolidays());
    ASSERT_TRUE(pc.mainWindow);
    ASSERT_TRUE(pc.calendar);
    ASSERT_TRUE(pc.plugin);
    EXPECT_TRUE(IsWindowVisible(pc.calendar));
    RECT client;
    GetClientRect(pc.calendar, &client);
    // 125 pixels is the least height at which a month is shown.
    EXPECT_GE(client.bottom, 125);

    const LocalDate::Date today = Today();
    const std::string colours = pc.Colours(today, 3);
    const LocalDate::Date after = LocalDate::AddDays(today, 2);
    const int weekday = LocalDate::Weekday(after);
    // The day after tomorrow is not registered, so its colour follows the weekday: Sunday,
    // Saturday or neither.
    const std::string third = weekday == 0 ? "255" : weekday == 6 ? "16711680" : "0";
    // The 1 is the answer to the request, and the colours follow it: holiday, other day and the
    // third day.
    EXPECT_EQ("colours 1 255,16711680," + third, colours);

    pc.Click(pc.DayPoint(today));
    EXPECT_EQ("picked " + DateText(today) + " 00:00:01 - " + DateText(today) + " 23:59:59",
              pc.WaitForLine("picked"));
}

TEST(CalendarProgram, AHolidayEnteredOnOnePcIsShownOnTheOther)
{
    const LocalDate::Date today = Today();
    // A day of the shown month other than today.
    const LocalDate::Date day = {today.year, today.month, today.day == 15 ? 16 : 15};
    // Declared outside the block because the second PC needs the path after the first is gone.
    std::string sharedData;
    {
        Pc a("calendar_pc_a", "", "");
        ASSERT_TRUE(a.calendar);
        sharedData = a.folder.Path() + "\\Data";
        // A Wednesday without any data file, so the normal colour 0 is expected.
        EXPECT_EQ("colours 1 0", a.Colours({2026, 1, 14}, 1));
        // The host sends this after an administrator logon.
        SendMessageA(a.calendar, CalendarMessage::UM_ADMIN_MODE, 0, 0);
        a.Click(a.DayPoint(day));
        const HWND dialog = WaitForEntryDialog(a.calendar);
        ASSERT_TRUE(dialog);
        SetDlgItemTextA(dialog, IDC_CALENDAR_ENTRY_NAME, "Founding");
        CheckRadioButton(dialog, IDC_CALENDAR_ENTRY_NORMAL, IDC_CALENDAR_ENTRY_OTHER,
                         IDC_CALENDAR_ENTRY_HOLIDAY);
        // Presses the button for this year only. The call does not wait for the entry to be saved,
        // so the loop below watches for the file, which this PC did not have at its start.
        PostMessageA(dialog, WM_COMMAND, IDC_CALENDAR_ENTRY_THIS_YEAR, 0);
        for (DWORD waited = 0; waited < kTimeoutMs && !a.folder.Exists("Data\\calendar");
             waited += 50) {
            Sleep(50);
        }
        ASSERT_TRUE(a.folder.Exists("Data\\calendar"));
    }
    // The first program was closed at the end of the block above, so this one reads the holiday
    // from the shared folder at its start.
    Pc b("calendar_pc_b", sharedData, "");
    ASSERT_TRUE(b.plugin);
    const int weekday = LocalDate::Weekday(day);
    // The registered holiday gives 255 in place of the weekday's colour. The weekday is printed on
    // a failure.
    EXPECT_EQ("colours 1 255", b.Colours(day, 1)) << weekday;
}

}  // namespace
