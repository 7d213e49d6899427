// Dravik.DLL in the real Vantor.exe: two program folders on one data folder, as two PCs. The
// schedule is driven from outside with the messages and the clipboard a user's actions
// bring; what it stored is read back from the data folder with the schedule's own model.
#include "DravikPc.h"
#include "QuietStore.h"
#include "DravikSettingsItem.h"

#include "foundation/DataRequest.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginMessages.h"
#include "foundation/protocol/DataItemName.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/schedule/window/DravikResources.h"
#include "plugins/schedule/model/AppointmentStore.h"
#include "plugins/schedule/window/ScheduleMainWindow.h"
#include "foundation/LocalTime.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/PointerInput.h"
#include "support/ProgramFolder.h"
#include "support/ServiceDataSender.h"
#include "support/ShownDialog.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

const int32_t kUser = DemoLogon::kUserId;

// A PC of folder mode on the data folder dataPath, logged on as the demo user.
struct Pc : DravikPc {
    Pc(const std::string& name, const std::string& dataPath) : DravikPc(name)
    {
        folder.WriteFile("FERROWYN.INI", "DATA_PATH " + dataPath + "\r\nACCESS_MODE 1\r\n");
        Start();
    }
};

TEST(DravikProgram, TheScheduleShowsInThePluginAreaAfterLogon)
{
    Pc pc("dravik_shown", "Data");
    ASSERT_TRUE(pc.mainWindow);
    ASSERT_TRUE(pc.schedule);
    EXPECT_TRUE(IsWindowVisible(pc.schedule));
    char title[256] = {};
    GetWindowTextA(pc.mainWindow, title, sizeof title);
    EXPECT_STREQ("FERROWYN - スケジューラ - 佐々木美咲", title);

    // The children stand in their places with their classes.
    RECT client = {};
    GetClientRect(pc.schedule, &client);
    struct Place {
        const char* className;
        RECT rect;
    };
    const Place places[] = {
        {"UserWndClass", {40, 0, client.right, 20}},
        {"TimeWndClass", {0, 20, 40, client.bottom - 20}},
        {"ScheduleWndClass", {40, 20, client.right, client.bottom - 20}},
        {"SCROLLBAR", {40, client.bottom - 20, client.right, client.bottom}},
    };
    for (const Place& place : places) {
        const HWND child = FindChild(pc.schedule, place.className);
        ASSERT_TRUE(child) << place.className;
        RECT rect = {};
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, pc.schedule, reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(place.rect.left, rect.left) << place.className;
        EXPECT_EQ(place.rect.top, rect.top) << place.className;
        EXPECT_EQ(place.rect.right, rect.right) << place.className;
        EXPECT_EQ(place.rect.bottom, rect.bottom) << place.className;
    }
    const HWND up = FindChild(pc.schedule, "DWndButton");
    ASSERT_TRUE(up);
    EXPECT_TRUE(FindWindowExA(pc.schedule, up, "DWndButton", nullptr));
    pc.Close();
}

TEST(DravikProgram, AnAppointmentPastedOnOnePcIsCopiedOnTheOtherAndSettingsFollow)
{
    const std::string body = "2026/12/14 09:00-2026/12/14 10:30-00000255-定例会議";
    std::string dataPath;
    {
        Pc a("dravik_pc_a", "Data");
        ASSERT_TRUE(a.area);
        dataPath = a.folder.Path() + "\\Data";
        ASSERT_TRUE(PutClipboard(std::string(1, '\0') + body + std::string(1, '\0')));
        const DWORD putSequence = GetClipboardSequenceNumber();
        a.Command(kPaste);
        const bool clipboardKept = GetClipboardSequenceNumber() == putSequence;
        // A shows it at 09:00 of today, the first row of its view; when it does not, the
        // message says whether another program wrote the clipboard before the paste read it.
        ASSERT_EQ(Today(9, 0) + Today(10, 30) + "00000255-定例会議", a.AppointmentAt(10, 20))
            << (clipboardKept ? "the clipboard kept the pasted text"
                              : "another program wrote the clipboard during the paste");
        a.Command(kResultView);
        a.Close();
    }

    // In the data folder: the appointment, at 09:00 today for 90 minutes, and the settings.
    ServiceDataSender reader(kUser, 9, dataPath);
    DataServiceLink link(reader);
    QuietStore quiet;
    AppointmentStore store(link, DataItemName::Build("Schedule"), kUser, quiet);
    const int32_t midnight = LocalTime::Midnight(static_cast<int32_t>(std::time(nullptr)));
    store.QueryDay(kUser, midnight);
    ASSERT_EQ(1u, store.Records().size());
    const AppointmentRecord& stored = store.Records()[0];
    EXPECT_STREQ("定例会議", stored.text);
    EXPECT_EQ(255u, stored.colour);
    EXPECT_EQ(90 * 60, stored.end - stored.start);
    EXPECT_EQ(midnight + 9 * 3600, stored.start - stored.start % 60);
    auto resultView = [&] {
        UserSettings settings(link, 1, "Dravik", kUser, 0x00010000);
        settings.Load();
        int32_t value = -1;
        uint32_t length = sizeof value;
        settings.Get("ResultView", &length, &value);
        settings.Save();
        return value;
    };
    EXPECT_EQ(1, resultView());

    Pc b("dravik_pc_b", dataPath);
    ASSERT_TRUE(b.area);
    // B shows what A stored: a click on it and a copy give the same appointment.
    b.Click(10, 20);
    ASSERT_TRUE(PutClipboard(std::string(1, '\0') + "other"));
    b.Command(kCopy);
    EXPECT_EQ(Today(9, 0) + Today(10, 30) + "00000255-定例会議", ClipboardScheduleText());
    // Page Down shows the next page, where the same place holds nothing; Page Up goes back.
    b.Key(VK_NEXT);
    ASSERT_TRUE(PutClipboard(std::string(1, '\0') + "other" + std::string(1, '\0')));
    b.Click(10, 20);
    b.Command(kCopy);
    EXPECT_EQ("other", ClipboardScheduleText());
    b.Key(VK_PRIOR);
    b.Click(10, 20);
    b.Command(kCopy);
    EXPECT_EQ(Today(9, 0) + Today(10, 30) + "00000255-定例会議", ClipboardScheduleText());

    // Texts that are not ours store nothing.
    for (const std::string& bad : {std::string("plain text"), std::string(1, '\0') + "2026/12/14",
                                   std::string(1, '\0') + "2026/12/14 09:00-2026/12/14 10:30-x"}) {
        ASSERT_TRUE(PutClipboard(bad));
        b.Click(10, 200);
        b.Command(kPaste);
    }
    // A paste whose end would fall after 2029 is refused with a notice.
    const int32_t late = LocalTime::Make(2029, 12, 31, 23, 0, 0);
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(b.schedule, PluginMessage::UM_CALENDAR_RANGE_PICKED,
                        static_cast<WPARAM>(late), 0, SMTO_ABORTIFHUNG, kTimeoutMs, &answer);
    b.Click(10, 20);
    ASSERT_TRUE(PutClipboard(std::string(1, '\0') + body));
    PostMessageA(b.schedule, WM_COMMAND, kPaste, 0);
    VantorProcess::Box box;
    ASSERT_TRUE(b.program->AnswerBox(&box, kTimeoutMs));
    EXPECT_EQ("FERROWYN 通知", box.caption);
    EXPECT_EQ("コピーできません。", box.text);
    b.Close();

    store.QueryDay(kUser, midnight);
    EXPECT_EQ(1u, store.Records().size());
    store.QueryDay(kUser, LocalTime::Midnight(late));
    EXPECT_TRUE(store.Records().empty());
    // B read A's settings and wrote them back.
    EXPECT_EQ(1, resultView());
}

// 渡辺翔太 (10005, level 1) was shown before; a level-3 viewer may no longer see him. The
// notice names him once, at the first paint. Commands and host messages then change the view,
// and what the window keeps is in the settings item after the close.
TEST(DravikProgram, LostRightsAreToldAndTheViewIsKeptInTheSettings)
{
    ProgramFolder folder("dravik_settings");
    const std::string dataPath = folder.Path() + "\\Data";
    {
        SettingsItem item(dataPath);
        const int32_t shown[] = {kUser, 10005};
        item.settings.Set("UserArray", sizeof shown, shown);
        item.settings.Set("SectionData", sizeof shown, shown);
        item.settings.Save();
    }
    CopyFileA(FW_DRAVIK_DLL, (folder.Path() + "\\Dravik.DLL").c_str(), FALSE);
    VantorProcess program(folder);
    const HWND mainWindow = program.LogOnAndWait();
    ASSERT_TRUE(mainWindow);
    VantorProcess::Box box;
    ASSERT_TRUE(program.AnswerBox(&box, kTimeoutMs));
    EXPECT_EQ("FERROWYN 通知", box.caption);
    EXPECT_EQ("渡辺翔太を見る権限がなくなりました。", box.text);

    const HWND schedule = FindChild(mainWindow, "RedWndClass");
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } steps[] = {
        {PluginMessage::UM_FONT_SIZE, 2, 1},                 // font size 1
        {WM_COMMAND, ScheduleMainWindow::kDisplayLimit, 0},  // display limit off at the hour scale
        {WM_COMMAND, ScheduleMainWindow::kHourScale, 0},     // the hour scale again: nothing
        {WM_COMMAND, ScheduleMainWindow::kDayScale, 0},      // the day scale
        {WM_COMMAND, ScheduleMainWindow::kDisplayLimit, 0},  // display limit off at the day scale
        {WM_COMMAND, ScheduleMainWindow::kDayScale, 0},      // nothing
        {WM_COMMAND, ScheduleMainWindow::kMonthScale, 0},    // the month scale
        {WM_COMMAND, ScheduleMainWindow::kDisplayLimit, 0},  // no display limit there
        {PluginMessage::UM_FONT_SIZE, 3, 5},                 // not a font size
    };
    for (const auto& step : steps) {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(schedule, step.message, step.wParam, step.lParam, SMTO_ABORTIFHUNG,
                            kTimeoutMs, &result);
    }
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    ASSERT_EQ(0, program.WaitForExit(kTimeoutMs));

    SettingsItem item(dataPath);
    EXPECT_EQ(-10, item.Int("FontSize"));
    EXPECT_EQ(0, item.Int("CheckDay"));
    EXPECT_EQ(0, item.Int("CheckMonth"));
    EXPECT_EQ(43200, item.Int("ViewMode"));
    EXPECT_EQ(0, item.Int("ResultView"));
    // The user no longer seen is no longer shown.
    int32_t users[4] = {};
    uint32_t length = sizeof users;
    ASSERT_EQ(1, item.settings.Get("UserArray", &length, users));
    EXPECT_EQ(4u, length);
    EXPECT_EQ(kUser, users[0]);
    item.settings.Save();
}

// PC A stores appointments for three users through its schedule (a click on each column's
// slot and a paste); PC B, which shows the same three users, has them in their columns at
// their times after its next tick. A store that the shared folder refuses is offered again
// and only counts once it went through.
TEST(DravikProgram, AppointmentsStoredOnOnePcAppearInTheirPlacesOnTheOtherAfterATick)
{
    ProgramFolder shared("dravik_columns_data");
    const std::string dataPath = shared.Path() + "\\Data";
    {
        SettingsItem item(dataPath);
        const int32_t shown[] = {kUser, 10001, 10003};  // rights 4, 3 and 3
        item.settings.Set("UserArray", sizeof shown, shown);
        item.settings.Set("SectionData", sizeof shown, shown);
        item.settings.Save();
    }
    Pc a("dravik_columns_a", dataPath);
    Pc b("dravik_columns_b", dataPath);
    ASSERT_TRUE(a.area);
    ASSERT_TRUE(b.area);
    const int width = a.ColumnWidth();
    ASSERT_GT(width, 20);

    // The ruler starts at 09:00 with 40 pixels an hour: y 20 is 09:30, 40 is 10:00.
    struct Item {
        int column, y;
        const char* body;
        const char* expected;
    };
    const Item items[] = {
        {0, 20, "2026/12/14 09:00-2026/12/14 10:00-00000255-朝会", "朝会"},
        {1, 40, "2026/12/14 09:00-2026/12/14 10:00-00065280-来客", "来客"},
        {2, 80, "2026/12/14 09:00-2026/12/14 09:30-16711680-出張準備", "出張準備"},
    };
    // 10003's store finds his folder's place taken by a file: the folder cannot be written
    // (-10). The user is asked, says Retry, is asked again as the store is refused again, and
    // cancels: nothing is stored. Once the place is free the paste goes through.
    const std::string blocked = dataPath + "\\10003";
    for (const Item& item : items) {
        a.Click(item.column * width + 5, item.y);
        ASSERT_TRUE(PutClipboard(std::string(1, '\0') + item.body + std::string(1, '\0')));
        if (item.column != 2) {
            a.Command(kPaste);
            continue;
        }
        shared.WriteFile("Data\\10003", "not a folder");
        PostMessageA(a.schedule, WM_COMMAND, kPaste, 0);
        VantorProcess::Box box;
        ASSERT_TRUE(a.program->AnswerBoxWith(&box, IDRETRY, kTimeoutMs));
        EXPECT_EQ("FERROWYN 通知", box.caption);
        // No server failed: the box names none.
        EXPECT_EQ("スケジュールを作成できません。", box.text);
        ASSERT_TRUE(a.program->AnswerBoxWith(&box, IDCANCEL, kTimeoutMs));
        EXPECT_EQ("スケジュールを作成できません。", box.text);
        EXPECT_EQ("<none>", a.AppointmentAt(2 * width + 5, 85));
        ASSERT_TRUE(DeleteFileA(blocked.c_str()));
        a.Click(item.column * width + 5, item.y);
        ASSERT_TRUE(PutClipboard(std::string(1, '\0') + item.body + std::string(1, '\0')));
        a.Command(kPaste);
    }

    // Before B's tick its columns are as they were; after it each item is at its place.
    EXPECT_EQ("<none>", b.AppointmentAt(5, 25));
    b.Tick();
    const std::string day = Today(0, 0).substr(0, 11);
    struct Place {
        int x, y;
        std::string expected;
    };
    const Place places[] = {
        {5, 25, day + "09:30-" + day + "10:30-00000255-朝会"},
        {width + 5, 45, day + "10:00-" + day + "11:00-00065280-来客"},
        {2 * width + 5, 85, day + "11:00-" + day + "11:30-16711680-出張準備"},
        {5, 65, "<none>"},               // 10:30 in the own column: after 朝会
        {width + 5, 25, "<none>"},       // 09:30 in 10001's: before 来客
        {2 * width + 5, 105, "<none>"},  // 11:30 in 10003's: 出張準備 has ended
        {3 * width + 5, 25, "<none>"},   // the empty fourth column
    };
    for (const Place& place : places) {
        EXPECT_EQ(place.expected, b.AppointmentAt(place.x, place.y)) << place.x << "," << place.y;
    }
    a.Close();
    b.Close();
}

// The deletion of an appointment asks first: Enter on the question keeps the appointment, OK
// deletes it.
TEST(DravikProgram, EnterOnTheDeletionsQuestionKeepsTheAppointment)
{
    Pc a("dravik_delete", "Data");
    ASSERT_TRUE(a.area);
    a.Click(5, 20);
    ASSERT_TRUE(PutClipboard(std::string(1, '\0') +
                             "2026/12/14 09:00-2026/12/14 10:00-00000255-朝会" +
                             std::string(1, '\0')));
    a.Command(kPaste);
    const std::string day = Today(0, 0).substr(0, 11);
    const std::string stored = day + "09:30-" + day + "10:30-00000255-朝会";
    ASSERT_EQ(stored, a.AppointmentAt(5, 25));
    for (const bool enter : {true, false}) {
        PostMessageA(a.schedule, WM_KEYDOWN, VK_DELETE, 0);
        HWND question = nullptr;
        for (DWORD waited = 0; !question && waited < kTimeoutMs; waited += 100, Sleep(100)) {
            question = a.program->FindDialogWith(0xFFFF);
        }
        ASSERT_TRUE(question);
        VantorProcess::Box box;
        ASSERT_TRUE(enter ? KeyClosing(question, VK_RETURN) : a.program->AnswerBox(&box));
        EXPECT_EQ(enter ? stored : "<none>", a.AppointmentAt(5, 25)) << enter;
    }
    a.Close();
}

}  // namespace

namespace {

const WPARAM kCreate = 11;

// An appointment entered through the dialog: a date that does not exist keeps the dialog,
// a good period closes it, and the appointment is in the data folder.
TEST(DravikProgram, AnAppointmentEnteredInTheDialogIsStored)
{
    Pc a("dravik_pc_dialog", "Data");
    ASSERT_TRUE(a.area);
    const std::string dataPath = a.folder.Path() + "\\Data";
    const std::string today = Today(0, 0).substr(0, 10);
    a.Click(10, 20);
    PostMessageA(a.schedule, WM_COMMAND, kCreate, 0);
    // This program's dialog: another test's program may show one of the same caption.
    DWORD process = 0;
    GetWindowThreadProcessId(a.mainWindow, &process);
    const HWND dialog =
        WaitForShownDialog("スケジュール", IDC_DRAVIK_START_DATE, process, kTimeoutMs);
    ASSERT_TRUE(dialog);
    SetDlgItemTextA(dialog, IDC_DRAVIK_START_DATE, "2000/2/30");
    SetDlgItemTextA(dialog, IDC_DRAVIK_START_TIME, "13:00");
    SetDlgItemTextA(dialog, IDC_DRAVIK_END_DATE, today.c_str());
    SetDlgItemTextA(dialog, IDC_DRAVIK_END_TIME, "14:30");
    SetDlgItemTextA(dialog, IDC_DRAVIK_TEXT, "打合せ");
    DWORD_PTR result = 0;
    SendMessageTimeoutA(dialog, WM_COMMAND, IDOK, 0, SMTO_NORMAL, kTimeoutMs, &result);
    ASSERT_TRUE(IsWindow(dialog));
    SetDlgItemTextA(dialog, IDC_DRAVIK_START_DATE, today.c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    for (DWORD waited = 0; IsWindow(dialog) && waited < kTimeoutMs; waited += 50) Sleep(50);
    EXPECT_FALSE(IsWindow(dialog));
    a.Close();

    ServiceDataSender reader(kUser, 9, dataPath);
    DataServiceLink link(reader);
    QuietStore quiet;
    AppointmentStore store(link, DataItemName::Build("Schedule"), kUser, quiet);
    const int32_t midnight = LocalTime::Midnight(static_cast<int32_t>(std::time(nullptr)));
    store.QueryDay(kUser, midnight);
    ASSERT_EQ(1u, store.Records().size());
    EXPECT_STREQ("打合せ", store.Records()[0].text);
    EXPECT_EQ(midnight + 13 * 3600, store.Records()[0].start);
    EXPECT_EQ(90 * 60, store.Records()[0].end - store.Records()[0].start);
    EXPECT_EQ(0x00FF00u, store.Records()[0].colour);
}

}  // namespace
