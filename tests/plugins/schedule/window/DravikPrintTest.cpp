// The schedule printed on a real printer: Dravik.DLL in the real Vantor.exe prints a week of
// eight users, as a picture and as a text list, to the PDF printer of the test command
// (scripts/printer.sh, found through FW_PRINT_OUT). The PDFs are turned into pages with the
// build machine's own tools, run through Wine; the pages are counted and looked at. Run by
// hand without that printer the tests are skipped; under the test command they must run.
#include "DravikPc.h"
#include "QuietStore.h"

#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/schedule/model/AppointmentStore.h"
#include "foundation/LocalTime.h"
#include "plugins/shared/printsetup/PrintSetupResources.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "foundation/protocol/DataItemName.h"
#include "support/ServiceDataSender.h"
#include "support/PrintedPages.h"
#include "support/ShownDialog.h"
#include "support/TestPrinter.h"

#include <gtest/gtest.h>

#include <winspool.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace PrintedPages;

const int32_t kUser = DemoLogon::kUserId;
// Eight users whom the demo user may see, the demo user first.
const int32_t kUsers[] = {10002, 10001, 10003, 10004, 10006, 10008, 10009, 10010};
const int kUserCount = 8;
const int kAppointments = 25;
// The schedule's print commands.
const WPARAM kPrintSettings = 10021;
const WPARAM kPrintPicture = 10022;
const WPARAM kPrintText = 10023;
const char kPrinterKey[] = "Software\\Marrowick\\Ferrowyn\\1.11\\Dravik\\Printer";

// The demo user's PC with eight users shown at the day scale and a week of 25 appointments
// from today among them (each four hours long), stored before the program starts; or, given a
// scale, four users with one dark appointment each (see StoreColumns).
struct PrintPc : DravikPc {
    explicit PrintPc(const std::string& name, int32_t columnsScale = 0) : DravikPc(name)
    {
        folder.WriteFile("FERROWYN.INI", "DATA_PATH Data\r\nACCESS_MODE 1\r\n");
        if (columnsScale != 0)
            StoreColumns(folder.Path() + "\\Data", columnsScale);
        else
            StoreWeek(folder.Path() + "\\Data");
        Start();
        SetScheduleSize(kWeekWidth, columnsScale != 0 ? kColumnsHeight : kWeekHeight);
    }

    static const int kColumnCount = 4, kColumnsHeight = 480;

    // Four users shown, each with one dark appointment a day long, the first user's on
    // tomorrow, each next user's a day and a half later: one box a user, each lower than the
    // one before, at the day scale (rows of 28 pixels) and the month scale (300 pixels a
    // month) alike.
    static void StoreColumns(const std::string& dataPath, int32_t scale)
    {
        ServiceDataSender sender(kUser, 9, dataPath);
        DataServiceLink link(sender);
        QuietStore quiet;
        AppointmentStore store(link, DataItemName::Build("Schedule"), kUser, quiet);
        const int32_t midnight = LocalTime::Midnight(static_cast<int32_t>(std::time(nullptr)));
        for (int i = 0; i < kColumnCount; ++i) {
            AppointmentRecord record = {};
            record.start = midnight + 86400 + i * 3 * 43200;
            record.end = record.start + 86400;
            record.colour = 0x404040;
            std::snprintf(record.text, sizeof record.text, "列%d", i + 1);
            ASSERT_EQ(0, store.Store(kUsers[i], &record)) << i;
        }
        UserSettings settings(link, 1, "Dravik", kUser, 0x00010000);
        settings.Load();
        const int32_t shown = kColumnCount, dayRow = 28, monthRow = 300;
        settings.Set("SectionData", sizeof kUsers, kUsers);
        settings.Set("ViewUser", sizeof shown, &shown);
        settings.Set("ViewMode", sizeof scale, &scale);
        settings.Set("TimePitchC", sizeof dayRow, &dayRow);
        settings.Set("TimePitchD", sizeof monthRow, &monthRow);
        ASSERT_EQ(1, settings.Save());
    }

    // The columns of the boxes as the user's clicks find them in the area, from the top box
    // down (the clicks of AppointmentAt, down the middle of each shown column).
    std::vector<int> ScreenColumnsTopDown()
    {
        RECT client = {};
        GetClientRect(area, &client);
        const int width = client.right / kColumnCount;
        std::vector<std::pair<int, int>> found;  // (top, column)
        std::set<std::string> seen;
        for (int y = 1; y < client.bottom; y += 3)
            for (int column = 0; column < kColumnCount; ++column) {
                const std::string text = AppointmentAt(column * width + width / 2, y);
                if (text.find("列") == std::string::npos || !seen.insert(text).second) continue;
                found.push_back({y, column});
            }
        std::sort(found.begin(), found.end());
        std::vector<int> columns;
        for (const auto& box : found) columns.push_back(box.second);
        return columns;
    }

    // The schedule's client size: the week at rows of 28 pixels fits the height.
    static const int kWeekWidth = 800, kWeekHeight = 240;

    // Sizes the main window so that the schedule's client area has the size given.
    void SetScheduleSize(int width, int height)
    {
        for (int tries = 0; tries < 5; ++tries) {
            RECT client = {}, frame = {};
            GetClientRect(schedule, &client);
            if (client.right == width && client.bottom == height) return;
            GetWindowRect(mainWindow, &frame);
            SetWindowPos(mainWindow, nullptr, 0, 0, frame.right - frame.left + width - client.right,
                         frame.bottom - frame.top + height - client.bottom,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    static std::string Text(int i)
    {
        char text[64];
        std::snprintf(text, sizeof text, "予定%02d\r\n打合せ\r\n第一会議室", i + 1);
        return text;
    }

    static void StoreWeek(const std::string& dataPath)
    {
        ServiceDataSender sender(kUser, 9, dataPath);
        DataServiceLink link(sender);
        QuietStore quiet;
        AppointmentStore store(link, DataItemName::Build("Schedule"), kUser, quiet);
        const int32_t midnight = LocalTime::Midnight(static_cast<int32_t>(std::time(nullptr)));
        for (int i = 0; i < kAppointments; ++i) {
            AppointmentRecord record = {};
            record.start = midnight + (i % 7) * 86400 + (8 + i % 3) * 3600;
            record.end = record.start + 4 * 3600;
            record.colour = 0x80C0FF;
            std::strncpy(record.text, Text(i).c_str(), sizeof record.text - 1);
            ASSERT_EQ(0, store.Store(kUsers[i % kUserCount], &record)) << i;
        }
        UserSettings settings(link, 1, "Dravik", kUser, 0x00010000);
        settings.Load();
        // The day scale with rows of 28 pixels: the week fits the window's height.
        const int32_t scale = 1440, shown = kUserCount, rowHeight = 28;
        settings.Set("SectionData", sizeof kUsers, kUsers);
        settings.Set("ViewUser", sizeof shown, &shown);
        settings.Set("ViewMode", sizeof scale, &scale);
        settings.Set("TimePitchC", sizeof rowHeight, &rowHeight);
        ASSERT_EQ(1, settings.Save());
    }

    // Runs a print command, reads the print dialog's summary and prints: the PDF, or "".
    std::string Print(WPARAM command, std::string* summary)
    {
        const std::set<std::string> before = PdfFiles(TestPrinterOutput());
        PostMessageA(schedule, WM_COMMAND, command, 0);
        const HWND dialog = WaitForShownDialog("印刷", IDC_PRINTSETUP_SUMMARY, 0, kTimeoutMs);
        if (dialog == nullptr) return "";
        char text[1024] = {};
        GetDlgItemTextA(dialog, IDC_PRINTSETUP_SUMMARY, text, sizeof text);
        *summary = text;
        PostMessageA(dialog, WM_COMMAND, IDC_PRINTSETUP_PRINT, 0);
        return WaitForPdf(before);
    }
};

TEST(DravikPrint, AWeekOfEightUsersPrintsAsOnePictureAndAsAListOverThreePages)
{
    FW_REQUIRE_TEST_PRINTER();
    StoreA4Settings(kPrinterKey);
    PrintPc pc("dravik_print_week");
    ASSERT_TRUE(pc.area);

    std::string summary;
    const std::string picture = pc.Print(kPrintPicture, &summary);
    ASSERT_FALSE(picture.empty()) << "no PDF of the picture in " << TestPrinterOutput();
    EXPECT_NE(std::string::npos, summary.find("印刷ページ数\t:1ページ")) << summary;
    const std::vector<GreyPage> picturePages = ReadPages(picture, "picture");
    ASSERT_EQ(1u, picturePages.size());
    EXPECT_GT(picturePages[0].Dark(), 5000);
    // The ruler column of A4 with the default margins (left 20 mm, top 25 mm): 170 / 15 mm
    // wide below a header row half as tall, split in the middle. Its halves hold the group's
    // and the days' labels, away from its lines.
    const double ruler = 170.0 / 15, left = 20, top = 25 + ruler / 2, bottom = 297 - 25;
    EXPECT_GT(picturePages[0].Dark(left + 1, top + 1, left + ruler / 2 - 1, bottom - 1), 30);
    EXPECT_GT(picturePages[0].Dark(left + ruler / 2 + 1, top + 1, left + ruler - 1, bottom - 1),
              100);

    // The text list's font grows as the window shrinks: in a schedule of 150 x 240 pixels a
    // page holds about 34 lines, so the 91 lines of the list (8 names, 8 empty lines and 25
    // appointments of three lines each) take three pages, about ten appointments a page.
    pc.SetScheduleSize(150, PrintPc::kWeekHeight);
    const std::string list = pc.Print(kPrintText, &summary);
    ASSERT_FALSE(list.empty()) << "no PDF of the list in " << TestPrinterOutput();
    EXPECT_NE(std::string::npos, summary.find("印刷件数\t:25")) << summary;
    EXPECT_NE(std::string::npos, summary.find("印刷ページ数\t:3ページ")) << summary;
    const std::vector<GreyPage> listPages = ReadPages(list, "list");
    EXPECT_EQ(3u, listPages.size());
    for (const GreyPage& page : listPages) EXPECT_GT(page.Dark(), 1000);
    pc.Close();
    RegDeleteKeyA(HKEY_CURRENT_USER, kPrinterKey);
}

// The columns of the dark boxes on the picture page of A4 with the default margins (left
// 20 mm, top 25 mm), from the top box down: in each page column, the runs of rows that are
// mostly dark.
std::vector<int> PageColumnsTopDown(const GreyPage& page, int count)
{
    const double ruler = 170.0 / 15, header = ruler / 2, width = (170 - ruler) / count;
    const auto dots = [](double mm) { return static_cast<int>(mm * kDpi / 25.4); };
    std::vector<std::pair<int, int>> found;  // (top row, column)
    for (int column = 0; column < count; ++column) {
        const int left = dots(20 + ruler + column * width + 2);
        const int right = std::min(page.width, dots(20 + ruler + (column + 1) * width - 2));
        bool inBox = false;
        for (int row = dots(25 + header + 1); row < std::min(page.height, dots(297 - 26)); ++row) {
            int dark = 0;
            for (int x = left; x < right; ++x)
                if (static_cast<unsigned char>(
                        page.pixels[static_cast<size_t>(row) * page.width + x]) < 128)
                    ++dark;
            const bool boxRow = dark > (right - left) / 2;
            if (boxRow && !inBox) found.push_back({row, column});
            inBox = boxRow;
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<int> columns;
    for (const auto& box : found) columns.push_back(box.second);
    return columns;
}

// Each user's box prints in the user's own column, as the screen shows it, at the day scale
// (the week) and at the month scale: four users, one box each, at different times.
TEST(DravikPrint, EveryBoxPrintsInItsUsersColumnAsOnTheScreen)
{
    FW_REQUIRE_TEST_PRINTER();
    StoreA4Settings(kPrinterKey);
    const struct {
        const char* view;
        int32_t scale;
    } views[] = {{"week", 1440}, {"month", 43200}};
    for (const auto& view : views) {
        PrintPc pc(std::string("dravik_print_") + view.view, view.scale);
        ASSERT_TRUE(pc.area) << view.view;
        const std::vector<int> screen = pc.ScreenColumnsTopDown();
        EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), screen) << view.view;
        std::string summary;
        const std::string picture = pc.Print(kPrintPicture, &summary);
        ASSERT_FALSE(picture.empty()) << view.view << ": no PDF in " << TestPrinterOutput();
        const std::vector<GreyPage> pages = ReadPages(picture, view.view);
        ASSERT_EQ(1u, pages.size()) << view.view;
        EXPECT_EQ(screen, PageColumnsTopDown(pages[0], PrintPc::kColumnCount)) << view.view;
        pc.Close();
    }
    RegDeleteKeyA(HKEY_CURRENT_USER, kPrinterKey);
}

// A printer that refuses the document at its end (EndDoc fails, as when it went away while the
// page was drawn) is told as a printer missing at print time (PRN0001), not passed over.
TEST(DravikPrint, ADocumentThePrinterRefusesIsTold)
{
    FW_REQUIRE_TEST_PRINTER();
    StoreA4Settings(kPrinterKey);
    PrintPc pc("dravik_print_refused", 1440);
    ASSERT_TRUE(pc.area);
    const std::set<std::string> before = PdfFiles(TestPrinterOutput());
    for (const WPARAM command : {kPrintPicture, kPrintText}) {
        RefusingPrinter refusing;
        ASSERT_TRUE(refusing.Refusing());
        PostMessageA(pc.schedule, WM_COMMAND, command, 0);
        const HWND dialog = WaitForShownDialog("印刷", IDC_PRINTSETUP_SUMMARY, 0, kTimeoutMs);
        ASSERT_TRUE(dialog) << command;
        PostMessageA(dialog, WM_COMMAND, IDC_PRINTSETUP_PRINT, 0);
        VantorProcess::Box box;
        ASSERT_TRUE(pc.program->AnswerBox(&box, kTimeoutMs)) << command;
        EXPECT_EQ("FERROWYN 通知", box.caption);
        EXPECT_EQ(
            "プリンターが正しく設定されていないため\nプリンター情報が取得できません。\n"
            "エラー番号 ： PRN0001",
            box.text);
    }
    EXPECT_EQ(before, PdfFiles(TestPrinterOutput()));
    pc.Close();
    RegDeleteKeyA(HKEY_CURRENT_USER, kPrinterKey);
}

const int kMarginEdits[] = {IDC_PRINTSETUP_TOP, IDC_PRINTSETUP_BOTTOM, IDC_PRINTSETUP_LEFT,
                            IDC_PRINTSETUP_RIGHT};

// A5 landscape with margins of 10, 15, 5 and 30 mm, chosen in the settings dialog, print as
// such, are kept under the schedule's printer key and come back after a restart; the
// printer's own defaults, which every other program shares, stay as they were. A margin
// outside 0 to 50 keeps the dialog open.
TEST(DravikPrint, PrinterSettingsPersistAndLeaveThePrintersDefaultsAlone)
{
    FW_REQUIRE_TEST_PRINTER();
    RegDeleteKeyA(HKEY_CURRENT_USER, kPrinterKey);
    const PrinterDefaults before = ReadPrinterDefaults();
    ASSERT_NE(0, before.paper);
    ASSERT_NE(std::string::npos, before.server.find("*DefaultPageSize")) << before.server;
    PrintPc pc("dravik_print_settings");
    ASSERT_TRUE(pc.area);

    PostMessageA(pc.schedule, WM_COMMAND, kPrintSettings, 0);
    HWND dialog = WaitForShownDialog("印刷設定", IDC_PRINTSETUP_TOP, 0, kTimeoutMs);
    ASSERT_TRUE(dialog);
    const HWND paper = GetDlgItem(dialog, IDC_PRINTSETUP_PAPER);
    const int papers = static_cast<int>(SendMessageA(paper, CB_GETCOUNT, 0, 0));
    int a5 = -1;
    for (int i = 0; i < papers; ++i)
        if (SendMessageA(paper, CB_GETITEMDATA, i, 0) == 3) a5 = i;
    ASSERT_NE(-1, a5) << "the PDF printer offers no A5";
    SendMessageA(paper, CB_SETCURSEL, a5, 0);
    SendDlgItemMessageA(dialog, IDC_PRINTSETUP_PORTRAIT, BM_SETCHECK, BST_UNCHECKED, 0);
    SendDlgItemMessageA(dialog, IDC_PRINTSETUP_LANDSCAPE, BM_SETCHECK, BST_CHECKED, 0);
    const char* const margins[] = {"10", "15", "5", "30"};
    for (int i = 0; i < 4; ++i) SetDlgItemTextA(dialog, kMarginEdits[i], margins[i]);
    for (const char* bad : {"51", "-1", "abc", ""}) {
        SetDlgItemTextA(dialog, IDC_PRINTSETUP_LEFT, bad);
        DWORD_PTR result = 0;
        SendMessageTimeoutA(dialog, WM_COMMAND, IDOK, 0, SMTO_NORMAL, kTimeoutMs, &result);
        EXPECT_TRUE(IsWindow(dialog)) << bad;
    }
    EXPECT_EQ(-1, ReadPrinterValue(kPrinterKey, "Left"));
    SetDlgItemTextA(dialog, IDC_PRINTSETUP_LEFT, "5");
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    for (DWORD waited = 0; IsWindow(dialog) && waited < kTimeoutMs; waited += 50) Sleep(50);
    ASSERT_FALSE(IsWindow(dialog));

    // The page is A5 across: 210 x 148 mm.
    std::string summary;
    const std::string picture = pc.Print(kPrintPicture, &summary);
    ASSERT_FALSE(picture.empty()) << "no PDF of the picture in " << TestPrinterOutput();
    EXPECT_NE(std::string::npos, summary.find("用紙サイズ\t:A5\n用紙方向\t:横")) << summary;
    const std::vector<GreyPage> pages = ReadPages(picture, "settings");
    ASSERT_EQ(1u, pages.size());
    EXPECT_NEAR(210 * kDpi / 25.4, pages[0].width, 3);
    EXPECT_NEAR(148 * kDpi / 25.4, pages[0].height, 3);
    pc.Close();

    const struct {
        const char* name;
        int value;
    } stored[] = {{"Orientation", 2}, {"Papersize", 11}, {"Top", 10},
                  {"Bottom", 15},     {"Left", 5},       {"Right", 30}};
    for (const auto& value : stored)
        EXPECT_EQ(value.value, ReadPrinterValue(kPrinterKey, value.name)) << value.name;

    // After a restart the dialog shows them again.
    pc.Start();
    ASSERT_TRUE(pc.area);
    PostMessageA(pc.schedule, WM_COMMAND, kPrintSettings, 0);
    dialog = WaitForShownDialog("印刷設定", IDC_PRINTSETUP_TOP, 0, kTimeoutMs);
    ASSERT_TRUE(dialog);
    for (int i = 0; i < 4; ++i) {
        char text[8] = {};
        GetDlgItemTextA(dialog, kMarginEdits[i], text, sizeof text);
        EXPECT_STREQ(margins[i], text) << i;
    }
    EXPECT_EQ(BST_CHECKED,
              SendDlgItemMessageA(dialog, IDC_PRINTSETUP_LANDSCAPE, BM_GETCHECK, 0, 0));
    char name[16] = {};
    GetDlgItemTextA(dialog, IDC_PRINTSETUP_PAPER, name, sizeof name);
    EXPECT_STREQ("A5", name);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    for (DWORD waited = 0; IsWindow(dialog) && waited < kTimeoutMs; waited += 50) Sleep(50);
    pc.Close();

    const PrinterDefaults after = ReadPrinterDefaults();
    EXPECT_EQ(before.paper, after.paper);
    EXPECT_EQ(before.orientation, after.orientation);
    EXPECT_EQ(before.server, after.server);
    RegDeleteKeyA(HKEY_CURRENT_USER, kPrinterKey);
}

}  // namespace
