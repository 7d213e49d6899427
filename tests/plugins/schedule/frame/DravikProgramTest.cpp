// Dravik.DLL in the real Vantor.exe: two program folders on one data folder, as two PCs. The
// schedule is driven from outside with the messages and the clipboard a user's actions
// bring; what it stored is read back from the data folder with the schedule's own model.
#include "DravikPc.h"

#include "foundation/DataRequest.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginMessages.h"
#include "host/data/DataItemName.h"
#include "plugins/schedule/datalink/DataServiceLink.h"
#include "plugins/schedule/frame/DravikResources.h"
#include "plugins/schedule/model/AppointmentStore.h"
#include "plugins/schedule/model/LocalTime.h"
#include "plugins/schedule/usersettings/UserSettings.h"
#include "support/ProgramFolder.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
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

    // The host's next tick, at once: it fetches the schedule's changes (record kind 1) and
    // ticks the schedule.
    void Tick()
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(mainWindow, MainWindowMessage::UM_FETCH_UPDATES, 1, 0, SMTO_NORMAL,
                            kTimeoutMs, &result);
        SendMessageTimeoutA(mainWindow, MainWindowMessage::UM_FIRE_TIMERS, 0, 0, SMTO_NORMAL,
                            kTimeoutMs, &result);
    }

    int ColumnWidth() const
    {
        RECT client = {};
        GetClientRect(area, &client);
        return client.right / 4;  // four columns are visible by default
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
        a.Command(kPaste);
        a.Command(kResultView);
        a.Close();
    }

    // In the data folder: the appointment, at 09:00 today for 90 minutes, and the settings.
    ServiceDataSender reader(kUser, 9, dataPath);
    DataServiceLink link(reader);
    class Quiet : public StoreFeedback {
        void SetBusy(int) override {}
        void AlreadyDeleted() override {}
    } quiet;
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

// The settings item of the demo user in a data folder, read and written with the schedule's
// own class.
struct SettingsItem {
    explicit SettingsItem(const std::string& dataPath) : reader(kUser, 9, dataPath), link(reader)
    {
        settings.Load();
    }
    int Int(const char* key)
    {
        int32_t value = -1;
        uint32_t length = sizeof value;
        settings.Get(key, &length, &value);
        return value;
    }
    ServiceDataSender reader;
    DataServiceLink link;
    UserSettings settings{link, 1, "Dravik", kUser, 0x00010000};
};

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
        {PluginMessage::UM_FONT_SIZE, 2, 1},  // font size 1
        {WM_COMMAND, 17, 0},                  // display limit off at the hour scale
        {WM_COMMAND, 25, 0},                  // the hour scale again: nothing
        {WM_COMMAND, 26, 0},                  // the day scale
        {WM_COMMAND, 17, 0},                  // display limit off at the day scale
        {WM_COMMAND, 26, 0},                  // nothing
        {WM_COMMAND, 27, 0},                  // the month scale
        {WM_COMMAND, 17, 0},                  // no display limit there
        {PluginMessage::UM_FONT_SIZE, 3, 5},  // not a font size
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
        EXPECT_EQ("サーバーに異常が発生した為、スケジュールを作成できません。", box.text);
        ASSERT_TRUE(a.program->AnswerBoxWith(&box, IDCANCEL, kTimeoutMs));
        EXPECT_EQ("サーバーに異常が発生した為、スケジュールを作成できません。", box.text);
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

}  // namespace

namespace {

const WPARAM kCreate = 11;

// The appointment dialog once it shows, or null.
HWND WaitForDialog()
{
    for (DWORD waited = 0; waited < kTimeoutMs; waited += 50) {
        if (HWND dialog = FindWindowA("#32770", "スケジュール")) return dialog;
        Sleep(50);
    }
    return nullptr;
}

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
    const HWND dialog = WaitForDialog();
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
    class Quiet : public StoreFeedback {
        void SetBusy(int) override {}
        void AlreadyDeleted() override {}
    } quiet;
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

namespace {

// The user header of a schedule, driven with the real pointer: the blocks are pressed,
// dragged and released through the input queue.
struct Header {
    explicit Header(HWND schedule) : window(FindChild(schedule, "UserWndClass"))
    {
        for (HWND block = FindWindowExA(window, nullptr, "DWndBtnBlock", nullptr); block;
             block = FindWindowExA(window, block, "DWndBtnBlock", nullptr))
            blocks.push_back(block);
    }

    // The shown blocks from left to right, each with its left in the header and its title.
    struct Shown {
        int left, width;
        std::string title;
    };
    std::vector<Shown> ShownBlocks() const
    {
        std::vector<Shown> shown;
        for (HWND block : blocks) {
            if (!IsWindowVisible(block)) continue;
            RECT rect = {};
            GetWindowRect(block, &rect);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
            char title[64] = {};
            GetWindowTextA(block, title, sizeof title);
            shown.push_back({rect.left, rect.right - rect.left, title});
        }
        std::sort(shown.begin(), shown.end(),
                  [](const Shown& a, const Shown& b) { return a.left < b.left; });
        return shown;
    }

    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (const Shown& block : ShownBlocks()) titles.push_back(block.title);
        return titles;
    }

    int ClientWidth() const
    {
        RECT client = {};
        GetClientRect(window, &client);
        return client.right;
    }

    int ColumnWidth() const { return ShownBlocks().at(0).width; }

    // Presses at header point x (y in the middle), moves by dx in ten steps and releases;
    // before the release, midway runs (the button still held).
    template <typename Midway>
    void Drag(int x, int dx, Midway midway) const
    {
        POINT start = {x, 10};
        ClientToScreen(window, &start);
        SetCursorPos(start.x, start.y);
        Sleep(100);
        Button(MOUSEEVENTF_LEFTDOWN);
        Sleep(100);
        for (int step = 1; step <= 10; ++step) {
            SetCursorPos(start.x + dx * step / 10, start.y);
            Sleep(30);
        }
        midway();
        Button(MOUSEEVENTF_LEFTUP);
        Sleep(200);
    }
    void Drag(int x, int dx) const
    {
        Drag(x, dx, [] {});
    }

    static void Button(DWORD flags)
    {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        SendInput(1, &input, sizeof input);
    }

    HWND window;
    std::vector<HWND> blocks;
};

// Waits until check() holds, up to five seconds; its last answer.
template <typename Check>
bool Eventually(Check check)
{
    for (int waited = 0; waited < 5000; waited += 50) {
        if (check()) return true;
        Sleep(50);
    }
    return check();
}

// A data folder whose settings show the demo user, 10001 and 10003, in four columns.
struct ThreeUsersData {
    explicit ThreeUsersData(const std::string& name)
        : shared(name + "_data"), dataPath(shared.Path() + "\\Data")
    {
        SettingsItem item(dataPath);
        const int32_t shown[] = {kUser, 10001, 10003};
        item.settings.Set("UserArray", sizeof shown, shown);
        item.settings.Set("SectionData", sizeof shown, shown);
        item.settings.Save();
    }

    ProgramFolder shared;
    std::string dataPath;
};

// A PC on such a data folder, raised above every other window of the display so that the
// pointer reaches it.
struct HeaderPc : ThreeUsersData, Pc {
    explicit HeaderPc(const std::string& name) : ThreeUsersData(name), Pc(name, dataPath) {}

    void Raise() const
    {
        SetWindowPos(mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(mainWindow);
        Sleep(200);
    }
};

// Dragging a block sideways moves its user's column with the appointments in it; a drop
// beyond the last user puts the column last; a block beyond the last user drags nothing;
// a drag whose capture is lost before the drop changes nothing. The order is the shown-user
// list's, kept in the settings.
TEST(DravikHeader, DraggingABlockReordersTheColumnsAndTheirAppointments)
{
    HeaderPc pc("dravik_header_order");
    ASSERT_TRUE(pc.area);
    pc.Click(5, 20);
    ASSERT_TRUE(PutClipboard(std::string(1, '\0') +
                             "2026/12/14 09:00-2026/12/14 10:00-00000255-朝会" +
                             std::string(1, '\0')));
    pc.Command(kPaste);
    const std::string meeting = Today(9, 30) + Today(10, 30) + "00000255-朝会";
    pc.Raise();

    Header header(pc.schedule);
    EXPECT_EQ(50u, header.blocks.size());
    const std::vector<std::string> names = header.Titles();
    ASSERT_EQ(4u, names.size());
    EXPECT_EQ("", names[3]);  // the fourth column shows nobody
    const int width = header.ColumnWidth();
    ASSERT_GT(width, 40);
    auto order = [&](std::vector<int> users) {
        std::vector<std::string> titles;
        for (int user : users) titles.push_back(names[static_cast<size_t>(user)]);
        titles.push_back("");
        return titles;
    };

    const struct {
        int block;
        int dx;
        std::vector<int> expected;  // the original columns in their new order
    } drags[] = {
        {0, width, {1, 0, 2}},           // the demo user's column one place to the right
        {0, 3 * width, {0, 2, 1}},       // over the empty fourth column: last
        {3, -2 * width, {0, 2, 1}},      // the empty block drags nothing
        {2, -2 * width - 5, {1, 0, 2}},  // to the far left
    };
    for (const auto& drag : drags) {
        header.Drag(drag.block * width + width / 2, drag.dx);
        EXPECT_TRUE(Eventually([&] { return header.Titles() == order(drag.expected); }))
            << drag.block << " " << drag.dx;
    }
    // The appointment moved with its user, now in the second column.
    EXPECT_EQ(meeting, pc.AppointmentAt(width + 5, 25));
    EXPECT_EQ("<none>", pc.AppointmentAt(5, 25));

    // Escape mid-drag takes the capture away: the blocks go back and nothing moves.
    pc.Raise();
    header.Drag(width / 2, 2 * width, [&] {
        EXPECT_TRUE(Eventually([&] { return header.Titles() != order({1, 0, 2}); }));
        DWORD_PTR result = 0;
        SendMessageTimeoutA(pc.schedule, WM_KEYDOWN, VK_ESCAPE, 0, SMTO_NORMAL, kTimeoutMs,
                            &result);
    });
    EXPECT_TRUE(Eventually([&] { return header.Titles() == order({1, 0, 2}); }));
    const std::vector<Header::Shown> shown = header.ShownBlocks();
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(static_cast<int>(i) * width, shown[i].left);
    EXPECT_EQ(meeting, pc.AppointmentAt(width + 5, 25));
    pc.Close();

    SettingsItem item(pc.dataPath);
    int32_t users[3] = {};
    uint32_t length = sizeof users;
    ASSERT_EQ(1, item.settings.Get("UserArray", &length, users));
    EXPECT_EQ(10001, users[0]);
    EXPECT_EQ(kUser, users[1]);
    EXPECT_EQ(10003, users[2]);
    item.settings.Save();
}

// Dragging a boundary between two blocks sets the number of shown columns: never more than
// 50, never a column wider than the header. The blocks take the new width and the column
// scroll bar pages by the new count, enabled only while some users are out of view.
TEST(DravikHeader, ABoundaryDragSetsTheShownCountAndTheScrollBar)
{
    HeaderPc pc("dravik_header_width");
    ASSERT_TRUE(pc.area);
    pc.Raise();
    Header header(pc.schedule);
    const HWND bar = FindChild(pc.schedule, "SCROLLBAR");
    ASSERT_TRUE(bar);
    const int client = header.ClientWidth();
    ASSERT_GT(client, 200);

    RECT onScreen = {};
    GetWindowRect(header.window, &onScreen);
    ASSERT_LE(onScreen.right, GetSystemMetrics(SM_CXSCREEN));
    const std::vector<std::string> names = header.Titles();
    ASSERT_EQ(4u, names.size());
    auto titles = [&](int count) {
        std::vector<std::string> expected(static_cast<size_t>(count));
        for (int i = 0; i < count && i < 3; ++i) expected[i] = names[i];
        return expected;
    };

    // Each drag presses at a boundary of the columns as they stand (width the column width)
    // and moves by dx.
    const struct {
        std::function<int(int width)> x, dx;
        int shown;
    } drags[] = {
        {[](int width) { return width; }, [](int width) { return 2 * width; }, 1},
        {[&](int) { return client - 2; }, [&](int) { return -client / 2; }, 2},
        // Far to the left: the narrowest columns, 50 of them.
        {[](int width) { return width; }, [&](int) { return -client; }, 50},
        // To the header's right edge: one column as wide as the header.
        {[](int width) { return width; }, [&](int width) { return client - width; }, 1},
    };
    for (const auto& drag : drags) {
        const int width = header.ColumnWidth();
        header.Drag(drag.x(width), drag.dx(width));
        ASSERT_TRUE(Eventually([&] {
            return static_cast<int>(header.ShownBlocks().size()) == drag.shown;
        })) << drag.shown;
        const std::vector<Header::Shown> shown = header.ShownBlocks();
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(client / drag.shown, shown[i].width) << drag.shown;
            EXPECT_EQ(static_cast<int>(i) * (client / drag.shown), shown[i].left) << drag.shown;
        }
        EXPECT_EQ(titles(drag.shown), header.Titles()) << drag.shown;
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &info));
        EXPECT_EQ(0, info.nMin);
        EXPECT_EQ(2, info.nMax);
        // A page larger than the range is held to it.
        EXPECT_EQ(static_cast<UINT>(std::min(drag.shown, 3)), info.nPage);
        EXPECT_EQ(0, info.nPos);
        // Disabled, the bar is a disabled window here.
        EXPECT_EQ(drag.shown < 3, IsWindowEnabled(bar) != FALSE) << drag.shown;
    }
    pc.Close();
    SettingsItem item(pc.dataPath);
    EXPECT_EQ(1, item.Int("ViewUser"));
    item.settings.Save();
}

}  // namespace
