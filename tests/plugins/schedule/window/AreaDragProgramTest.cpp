// Dravik.DLL's appointment area in the real Vantor.exe, driven with the display's one pointer
// and keyboard (SendInput): boxes dragged to other times and other users' columns as the
// rights allow, what the drops stored read back from the data folder, and a second PC that
// sees the change after its tick; an appointment entered in the dialog while the demo's store
// tool stores on another PC (a Wine of its own).
#include "DravikPc.h"
#include "QuietStore.h"

#include "foundation/GdiOwners.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/DataItemName.h"
#include "host/shell/MainWindowCommands.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/schedule/model/AppointmentStore.h"
#include "foundation/LocalTime.h"
#include "plugins/schedule/model/TimeScale.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "plugins/schedule/window/DravikResources.h"
#include "support/OtherPc.h"
#include "support/PointerInput.h"
#include "support/ServiceDataSender.h"
#include "support/ShownDialog.h"
#include "support/UnixProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The demo organisation's 佐々木美咲 (level 3, logged on) sees 伊藤直子 (level 2) without the
// right to change her schedule, and may change 高橋大輔's (level 4).
const int32_t kUser = DemoLogon::kUserId;
const int32_t kReader = 10004;
const int32_t kChanger = 10003;

int32_t TodayAt(int hour, int minute)
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    return LocalTime::Make(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, hour, minute,
                           0);
}

// The schedule records of a data folder, through data services of their own (other PCs):
// one that stores (its record keys count on from one start), one per reading.
struct Folder {
    explicit Folder(const std::string& path) : path(path) {}

    std::vector<AppointmentRecord> Today(int32_t user)
    {
        ServiceDataSender sender(kUser, 8, path);
        DataServiceLink link(sender);
        QuietStore quiet;
        AppointmentStore store(link, DataItemName::Build("Schedule"), kUser, quiet);
        store.QueryDay(user, LocalTime::Midnight(TodayAt(12, 0)));
        return store.Records();
    }

    void Store(int32_t user, int hour, uint32_t colour, const char* text)
    {
        AppointmentRecord record = {};
        record.start = TodayAt(hour, 0);
        record.end = TodayAt(hour + 1, 0);
        record.colour = colour;
        std::strncpy(record.text, text, kAppointmentTextMax);
        ASSERT_EQ(0, store.Store(user, &record));
    }

    // A private item: the header with its real colour, then the text.
    void StorePrivate(int32_t user, int hour, const char* text)
    {
        AppointmentRecord record = {};
        record.start = TodayAt(hour, 0);
        record.end = TodayAt(hour + 1, 0);
        record.colour = kFrozenColour;
        record.text[1] = '\t';
        record.text[4] = 0x40;  // colour 0x8040 (a brown)
        record.text[5] = static_cast<char>(0x80);
        std::strncpy(record.text + kPrivateHeaderSize, text,
                     kAppointmentTextMax - kPrivateHeaderSize);
        ASSERT_EQ(0, store.Store(user, &record));
    }

    void ShowUsers(const std::vector<int32_t>& users, int32_t viewer = kUser)
    {
        ServiceDataSender sender(viewer, 9, path);
        DataServiceLink link(sender);
        UserSettings settings(link, 1, "Dravik", viewer, 0x00010000);
        settings.Load();
        const int size = static_cast<int>(users.size() * sizeof(int32_t));
        settings.Set("UserArray", size, users.data());
        settings.Set("SectionData", size, users.data());
        settings.Save();
    }

    // The viewer's next start shows the month view with rows of monthHeight pixels.
    void ShowMonths(int32_t monthHeight, int32_t viewer = kUser)
    {
        ServiceDataSender sender(viewer, 9, path);
        DataServiceLink link(sender);
        UserSettings settings(link, 1, "Dravik", viewer, 0x00010000);
        settings.Load();
        const int32_t scale = TimeScale::kMonthScale;
        settings.Set("ViewMode", sizeof scale, &scale);
        settings.Set("TimePitchD", sizeof monthHeight, &monthHeight);
        settings.Save();
    }

    std::string path;
    ServiceDataSender sender{kUser, 7, path};
    DataServiceLink link{sender};
    QuietStore quiet;
    AppointmentStore store{link, DataItemName::Build("Schedule"), kUser, quiet};
};

// The start of the record with text in user's column today, or 0 when there is none; count
// receives how many records have that text.
int32_t StartOf(Folder& folder, int32_t user, const char* text, int* count = nullptr)
{
    int32_t start = 0;
    int found = 0;
    for (const AppointmentRecord& record : folder.Today(user)) {
        if (std::strcmp(record.text, text) != 0) continue;
        start = record.start;
        ++found;
    }
    if (count != nullptr) *count = found;
    return start;
}

// Alt held while key is pressed, as a user types it.
void AltKey(WORD key)
{
    INPUT inputs[4] = {};
    for (INPUT& input : inputs) input.type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[3].ki.wVk = VK_MENU;
    inputs[1].ki.wVk = inputs[2].ki.wVk = key;
    inputs[2].ki.dwFlags = inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, inputs, sizeof inputs[0]);
}

// A press and release of the left button over the middle of a window on the screen.
void ClickOn(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    MouseTo({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    Pump(150);
    Mouse(MOUSEEVENTF_LEFTDOWN);
    Mouse(MOUSEEVENTF_LEFTUP);
    Pump(400);
}

// The PC's visible tip window, or null.
HWND VisibleTipWindow(HWND mainWindow)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(mainWindow, &pid);
    for (HWND tip = FindWindowExA(nullptr, nullptr, "TipWndClass", nullptr); tip != nullptr;
         tip = FindWindowExA(nullptr, tip, "TipWndClass", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(tip, &owner);
        if (owner == pid && IsWindowVisible(tip)) return tip;
    }
    return nullptr;
}

// The window that holds the pointer (the capture) in the thread of window, or null.
HWND CaptureOf(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndCapture;
}

// The text of the PC's visible tip, or "<none>".
std::string VisibleTip(HWND mainWindow)
{
    const HWND tip = VisibleTipWindow(mainWindow);
    if (tip == nullptr) return "<none>";
    char text[512] = {};
    GetWindowTextA(tip, text, sizeof text);
    return text;
}

// The screen's pixels over a rectangle of a window's client area.
std::vector<COLORREF> Pixels(HWND window, RECT rect)
{
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    const WindowDC screen(nullptr);
    std::vector<COLORREF> pixels;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) pixels.push_back(GetPixel(screen, x, y));
    }
    return pixels;
}

struct AreaPc : DravikPc {
    // The PC's window stands at screen x left, so that two PCs do not cover each other, low on
    // the screen and above other windows, where the windows of tests running beside this one
    // do not cover it either; the logon dialog offers user, who logs on with password.
    // withOthers: a stand-in plug-in "Z.DLL" after the schedule and one for the organisation
    // pane, which the administrator's panel needs.
    AreaPc(const std::string& name, const std::string& dataPath, int left = 0, DWORD user = kUser,
           const char* password = DemoLogon::kPassword, bool withOthers = false)
        : DravikPc(name)
    {
        folder.WriteFile("FERROWYN.INI", "DATA_PATH " + dataPath + "\r\nACCESS_MODE 1\r\n");
        if (withOthers) {
            folder.AddFixture("fixture_plugin3", "Z.DLL");
            CreateDirectoryA((folder.Path() + "\\SYS").c_str(), nullptr);
            folder.AddFixture("fixture_fixed2", "SYS\\Lunnet.DLL");
        }
        folder.WriteBinary("UserID", &user, sizeof user);
        Start(password);
        SetWindowPos(mainWindow, HWND_TOPMOST, left, 520, 0, 0, SWP_NOSIZE);
        Pump(200);
    }

    POINT Screen(int x, int y) const
    {
        POINT point = {x, y};
        ClientToScreen(area, &point);
        return point;
    }

    // The hover tip's text after the pointer rested over an area point: the area shows its tip
    // only while its window is in front, hides a tip shown before at the move and shows the
    // point's some ticks later.
    std::string HoverTip(int x, int y)
    {
        if (!TakeForeground(mainWindow)) return "<not in front>";
        MouseTo(Screen(x, y));
        PumpUntil([&] { return VisibleTipWindow(mainWindow) == nullptr; }, 2000);
        PumpUntil([&] { return VisibleTipWindow(mainWindow) != nullptr; }, 10000);
        return VisibleTip(mainWindow);
    }

    // Presses the left button at an area point, moves it in steps to another and releases
    // it there; with escape, Escape is pressed before the release.
    // The drop is stored by the time the area lets the pointer go.
    void Drag(int fromX, int fromY, int toX, int toY, bool escape = false)
    {
        ASSERT_TRUE(TakeForeground(mainWindow));
        MouseTo(Screen(fromX, fromY));
        Pump(150);
        Mouse(MOUSEEVENTF_LEFTDOWN);
        // The press takes the pointer; the area's 50 ms timer then starts the drag, which shows
        // its time tips from the first move on. (A box that may not move lets go at once.)
        PumpUntil([&] { return CaptureOf(area) == area; }, 2000);
        Pump(250);
        const int steps = 5;
        for (int i = 1; i <= steps; ++i) {
            MouseTo(Screen(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps));
            Pump(60);
            if (i == 1) PumpUntil([&] { return VisibleTipWindow(mainWindow) != nullptr; }, 2000);
        }
        Pump(200);
        if (escape) {
            Key(VK_ESCAPE);
            Pump(200);
        }
        Mouse(MOUSEEVENTF_LEFTUP);
        PumpUntil([&] { return CaptureOf(area) != area; }, 10000);
        Pump(100);
    }
};

class AreaDragProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Own column first, then one the viewer may only read, then one he may change.
        folder_.ShowUsers({kUser, kReader, kChanger});
        folder_.Store(kUser, 10, 255, "会議");
        folder_.Store(kUser, 13, kFrozenColour, "凍結");
        folder_.Store(kReader, 10, 255, "来客");
    }
    ProgramFolder shared_{"area_drag_data"};
    Folder folder_{shared_.Path() + "\\Data"};
};

// The ruler shows 09:00 at its top with 40 pixels an hour and a step of 10 minutes.
TEST_F(AreaDragProgram, DragsMoveAndCopyBoxesAsTheRightsAllow)
{
    AreaPc a("area_drag_a", folder_.path);
    AreaPc b("area_drag_b", folder_.path, 640);
    ASSERT_TRUE(a.area);
    ASSERT_TRUE(b.area);
    const int width = a.ColumnWidth();
    ASSERT_GT(width, 40);
    const int32_t ten = TodayAt(10, 0);
    ASSERT_EQ(ten, StartOf(folder_, kUser, "会議"));

    // 23 pixels down are 34.5 minutes: the box moves by 30, to the step under its new top.
    a.Drag(10, 60, 10, 83);
    const int32_t moved = StartOf(folder_, kUser, "会議");
    EXPECT_EQ(TodayAt(10, 30) / 60, moved / 60);

    // B sees it there after its tick: at 10:35 (y 63) and no longer at 10:05 (y 43).
    b.Tick();
    EXPECT_NE(std::string::npos, b.AppointmentAt(10, 63).find("会議"));
    EXPECT_EQ("<none>", b.AppointmentAt(10, 43));

    // Escape during a drag stores nothing.
    a.Drag(10, 70, 10, 130, true);
    EXPECT_EQ(moved, StartOf(folder_, kUser, "会議"));

    // Into the column the viewer may only read: nothing. The reader's own box does not move.
    a.Drag(10, 70, width + 10, 70);
    int count = 0;
    StartOf(folder_, kReader, "会議", &count);
    EXPECT_EQ(0, count);
    a.Drag(width + 10, 60, width + 10, 100);
    EXPECT_EQ(ten, StartOf(folder_, kReader, "来客"));

    // Dropped right of the last column, it goes to the last one: a copy there, the original
    // stays.
    a.Drag(10, 70, 3 * width + width / 2, 70);
    EXPECT_EQ(moved / 60, StartOf(folder_, kChanger, "会議", &count) / 60);
    EXPECT_EQ(1, count);
    EXPECT_EQ(moved, StartOf(folder_, kUser, "会議"));

    // A frozen public box cannot move in its column; copied to another one it is green.
    a.Drag(10, 180, 10, 240);
    EXPECT_EQ(TodayAt(13, 0), StartOf(folder_, kUser, "凍結"));
    a.Drag(10, 180, 2 * width + 10, 180);
    uint32_t colour = 0;
    for (const AppointmentRecord& record : folder_.Today(kChanger)) {
        if (std::strcmp(record.text, "凍結") == 0) colour = record.colour;
    }
    EXPECT_EQ(kCopiedWhiteColour, colour);
    a.Close();
    b.Close();
}

// The popup menu opens at a right click with the items the rights allow: copy reaches the
// main window from the own box; cut is grey on a box of a column the viewer may only read.
TEST_F(AreaDragProgram, ThePopupMenuCarriesOutOnlyTheItemsTheRightsAllow)
{
    AreaPc a("area_menu_a", folder_.path);
    ASSERT_TRUE(a.area);
    const int width = a.ColumnWidth();
    auto menu = [&](int x, int y, int downs) {
        if (!TakeForeground(a.mainWindow)) return false;
        MouseTo(a.Screen(x, y));
        Pump(150);
        Mouse(MOUSEEVENTF_RIGHTDOWN);
        Mouse(MOUSEEVENTF_RIGHTUP);
        const bool opened =
            PumpUntil([] { return FindWindowA("#32768", nullptr) != nullptr; }, 5000);
        for (int i = 0; i < downs; ++i) Key(VK_DOWN);
        Key(VK_RETURN);
        Pump(400);
        // Enter on a grey item leaves the menu open.
        if (FindWindowA("#32768", nullptr) != nullptr) Key(VK_ESCAPE);
        Pump(200);
        return opened;
    };
    ASSERT_TRUE(PutClipboard(std::string(1, '\0') + "other" + std::string(1, '\0')));
    EXPECT_TRUE(menu(width + 10, 60, 1));  // cut, grey
    EXPECT_EQ("other", ClipboardScheduleText());
    EXPECT_EQ(TodayAt(10, 0), StartOf(folder_, kReader, "来客"));
    EXPECT_TRUE(menu(10, 60, 2));  // copy
    EXPECT_TRUE(
        PumpUntil([] { return ClipboardScheduleText().find("会議") != std::string::npos; }, 5000))
        << ClipboardScheduleText();
    a.Close();
}

// A private item shows only to its owner: the other user's box carries "しーくれっとなの"
// and its tip no text. The tip names the writer when he is not the column's user.
TEST_F(AreaDragProgram, APrivateItemShowsOnlyToItsOwner)
{
    const std::time_t now = std::time(nullptr);
    const int hour = std::localtime(&now)->tm_hour == 15 ? 17 : 15;  // away from the now line
    folder_.StorePrivate(kUser, hour, "内緒");
    folder_.StorePrivate(kChanger, hour, "しーくれっとなの");
    folder_.ShowUsers({kChanger, kUser}, kChanger);
    AreaPc a("area_private_a", folder_.path);
    AreaPc b("area_private_b", folder_.path, 640, kChanger, "user03");
    ASSERT_TRUE(a.area);
    ASSERT_TRUE(b.area);
    const int width = a.ColumnWidth();
    const int y = (hour - 9) * 40 + 20;

    // The owner reads his text; 高橋大輔's private item is empty for him, with its writer.
    EXPECT_NE(std::string::npos, a.HoverTip(10, y).find("内緒"));
    const std::string others = a.HoverTip(2 * width + 10, y);
    EXPECT_EQ(std::string::npos, others.find("しーくれっとなの")) << others;
    EXPECT_NE(std::string::npos, others.find("\n記入 佐々木美咲\n")) << others;
    EXPECT_EQ('\n', others.back());
    // 高橋大輔 reads his own; 佐々木美咲's, which she wrote herself, is empty for him.
    EXPECT_NE(std::string::npos, b.HoverTip(10, y).find("しーくれっとなの"));
    const std::string hers = b.HoverTip(width + 10, y);
    EXPECT_EQ(std::string::npos, hers.find("内緒")) << hers;
    ASSERT_GT(hers.size(), 2u);
    EXPECT_EQ("\n\n", hers.substr(hers.size() - 2));

    // Her box in his view carries the same label as his own item whose text is that label,
    // and another one than in her own view.
    MouseTo(a.Screen(width / 2, 5));
    Pump(300);
    const RECT box = {2, y - 15, width - 4, y + 15};
    const RECT hersInB = {width + 2, y - 15, 2 * width - 4, y + 15};
    const std::vector<COLORREF> own = Pixels(a.area, box);
    const std::vector<COLORREF> secretInB = Pixels(b.area, hersInB);
    EXPECT_EQ(Pixels(b.area, box), secretInB);
    EXPECT_NE(own, secretInB);
    // Both hold a label, not just the box's colour.
    const COLORREF fill = secretInB.front();
    EXPECT_GT(
        std::count_if(secretInB.begin(), secretInB.end(), [&](COLORREF c) { return c != fill; }),
        20);
    EXPECT_GT(std::count_if(own.begin(), own.end(), [&](COLORREF c) { return c != fill; }), 20);
    a.Close();
    b.Close();
}

// The month view's ruler marks the current month where the area has it: with 45 pixels a row
// of 30 days, a day is 1.5 pixels, and the month's red frame ends where the area's conversion
// puts the first of the next month.
TEST_F(AreaDragProgram, TheMonthRulerFramesTheCurrentMonthWhereTheAreaHasIt)
{
    folder_.ShowMonths(45);
    AreaPc a("area_month_a", folder_.path);
    ASSERT_TRUE(a.area);
    const HWND ruler = FindChild(a.schedule, "TimeWndClass");
    ASSERT_TRUE(ruler);
    const std::time_t now = std::time(nullptr);
    const std::tm today = *std::localtime(&now);
    TimeScale scale;
    scale.scale = TimeScale::kMonthScale;
    scale.pitch = 45;
    scale.top = LocalTime::Make(today.tm_year + 1900, today.tm_mon + 1, 1, 0, 0, 0);
    std::tm next = today;
    next.tm_mday = 1;
    next.tm_hour = next.tm_min = next.tm_sec = 0;
    ++next.tm_mon;
    const int nextMonthY = scale.TimeToY(LocalTime::Join(next), 1);
    ASSERT_GT(nextMonthY, 40);  // 28 to 31 days of 1.5 pixels

    MouseTo(a.Screen(a.ColumnWidth() / 2, 300));
    Pump(300);
    RECT client = {};
    GetClientRect(ruler, &client);
    // Down the middle of the ruler's body: the frame's top and bottom lines are its red rows,
    // once the screen shows the ruler's paint.
    const std::vector<int> expected = {1, nextMonthY - 1};
    std::vector<int> redRows;
    PumpUntil(
        [&] {
            const std::vector<COLORREF> column = Pixels(ruler, {30, 0, 31, client.bottom});
            redRows.clear();
            for (size_t y = 0; y < column.size(); ++y) {
                if (column[y] == RGB(255, 0, 0)) redRows.push_back(static_cast<int>(y));
            }
            return redRows == expected;
        },
        5000);
    EXPECT_EQ(expected, redRows);
    a.Close();
}

// The hover tip's frame shows all round: its right edge and its bottom are black lines, and
// the pixels just inside the right edge are clear of the text.
TEST_F(AreaDragProgram, TheHoverTipShowsItsWholeFrame)
{
    AreaPc a("area_tip_a", folder_.path);
    ASSERT_TRUE(a.area);
    ASSERT_NE(std::string::npos, a.HoverTip(10, 60).find("会議"));
    const HWND tip = VisibleTipWindow(a.mainWindow);
    ASSERT_TRUE(tip);
    RECT rect = {};
    GetWindowRect(tip, &rect);
    const WindowDC screen(nullptr);
    int rightFrame = 0, bottomFrame = 0, inside = 0;
    const int height = rect.bottom - rect.top;
    // Read again until the screen shows the tip's whole paint, which a loaded machine delays.
    PumpUntil(
        [&] {
            rightFrame = bottomFrame = inside = 0;
            for (int y = rect.top + 2; y < rect.bottom - 2; ++y) {
                rightFrame += GetPixel(screen, rect.right - 1, y) == 0 ? 1 : 0;
                for (int x : {rect.right - 3, rect.right - 2})
                    inside += GetPixel(screen, x, y) == 0 ? 1 : 0;
            }
            for (int x = rect.left + 40; x < rect.right; ++x)
                bottomFrame += GetPixel(screen, x, rect.bottom - 1) == 0 ? 1 : 0;
            return rightFrame == height - 4 && bottomFrame == rect.right - rect.left - 40 &&
                   inside == 0;
        },
        5000);
    EXPECT_EQ(height - 4, rightFrame);
    EXPECT_EQ(rect.right - rect.left - 40, bottomFrame);
    EXPECT_EQ(0, inside);
    a.Close();
}

// A click in the schedule's area takes the keyboard focus; Alt+Right and Alt+Left typed then
// still switch the plug-ins, and so they do after a click in the other plug-in.
TEST_F(AreaDragProgram, AltArrowsSwitchPlugInsAfterAClickInAPlugIn)
{
    AreaPc a("area_keys_a", folder_.path, 0, kUser, DemoLogon::kPassword, true);
    ASSERT_TRUE(a.area);
    const HWND other = FindWindowExA(a.mainWindow, nullptr, "FixturePlugin_Z", nullptr);
    ASSERT_TRUE(other);
    ASSERT_TRUE(TakeForeground(a.mainWindow));
    ClickOn(a.area);
    AltKey(VK_RIGHT);
    PumpUntil([&] { return IsWindowVisible(other) && !IsWindowVisible(a.schedule); }, 5000);
    EXPECT_FALSE(IsWindowVisible(a.schedule));
    EXPECT_TRUE(IsWindowVisible(other));
    ClickOn(other);
    AltKey(VK_LEFT);
    PumpUntil([&] { return IsWindowVisible(a.schedule) && !IsWindowVisible(other); }, 5000);
    EXPECT_TRUE(IsWindowVisible(a.schedule));
    EXPECT_FALSE(IsWindowVisible(other));
    a.Close();
}

// In administrator mode the plug-in and split buttons are drawn disabled and take no click:
// the panel keeps the whole plug-in area, and the desktop is as it was once the
// administrator leaves.
TEST_F(AreaDragProgram, DisabledLauncherButtonsTakeNoClickInAdministratorMode)
{
    AreaPc a("area_admin_a", folder_.path, 0, kUser, DemoLogon::kPassword, true);
    ASSERT_TRUE(a.area);
    PostMessageA(a.mainWindow, WM_SYSCOMMAND, MainWindowMessage::kSysAdminLogon, 0);
    VantorProcess::Box box;
    ASSERT_TRUE(a.program->AnswerBox(&box));
    HWND panel = nullptr;
    for (int i = 0; i < 200 && !panel; ++i, Pump(50)) panel = FindAdminPanel(a.mainWindow);
    ASSERT_TRUE(panel);
    RECT before = {};
    GetWindowRect(panel, &before);
    const HWND other = FindWindowExA(a.mainWindow, nullptr, "FixturePlugin_Z", nullptr);
    ASSERT_TRUE(TakeForeground(a.mainWindow));
    for (int id :
         {MainWindowMessage::kCommandFirstPlugin + 1, MainWindowMessage::kCommandSplitMode}) {
        const HWND button = FindLauncherButton(a.mainWindow, id);
        ASSERT_TRUE(button) << id;
        EXPECT_FALSE(IsWindowEnabled(button)) << id;
        ClickOn(button);
        RECT after = {};
        GetWindowRect(panel, &after);
        EXPECT_TRUE(IsWindowVisible(panel)) << id;
        EXPECT_TRUE(EqualRect(&before, &after)) << id;
        EXPECT_FALSE(IsWindowVisible(other)) << id;
        char title[128] = "";
        GetWindowTextA(a.mainWindow, title, sizeof title);
        EXPECT_EQ(0, std::string(title).rfind("FERROWYN  管理機能 - ", 0)) << id << " " << title;
    }
    ClickPanelLine(panel, 9);
    for (int i = 0; i < 200 && FindAdminPanel(a.mainWindow); ++i) Pump(50);
    EXPECT_FALSE(FindAdminPanel(a.mainWindow));
    EXPECT_TRUE(IsWindowVisible(a.schedule));
    EXPECT_FALSE(IsWindowVisible(other));
    a.Close();
}

// The demo's store tool, which stores a list of appointments into a data folder as another PC;
// 9999 when it could not be started or did not end in time.
DWORD StoreWithTool(const std::string& dataPath, const std::string& listPath)
{
    std::string command =
        std::string("\"") + FW_STORE_DEMO_WEEK + "\" \"" + dataPath + "\" \"" + listPath + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return 9999;
    DWORD code = 9999;
    if (WaitForSingleObject(process.hProcess, 4 * kTimeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// A line of the tool's list: an appointment of the user days from today, from..to ("HH:MM").
std::string ToolItem(int days, const char* from, const char* to, const char* text)
{
    const std::time_t now = std::time(nullptr);
    std::tm day = *std::localtime(&now);
    day.tm_mday += days;
    day.tm_hour = 12;
    std::mktime(&day);
    char date[16] = "";
    std::strftime(date, sizeof date, "%Y-%m-%d", &day);
    return "item\t" + std::to_string(kUser) + "\t" + date + " " + from + "\t" + date + " " + to +
           "\tFFC080\t0\t-\t-\t" + text + "\r\n";
}

// With FW_SCREENS naming a folder of the build machine, the screen under window is saved there
// as name.png, for the pictures of the documentation.
void ShotIfAsked(HWND window, const std::string& name)
{
    char folder[MAX_PATH] = "";
    if (GetEnvironmentVariableA("FW_SCREENS", folder, sizeof folder) == 0) return;
    RECT rect = {};
    GetWindowRect(window, &rect);
    const std::string geometry = std::to_string(rect.right - rect.left) + "x" +
                                 std::to_string(rect.bottom - rect.top) + "+" +
                                 std::to_string(rect.left) + "+" + std::to_string(rect.top);
    const std::string file = std::string(folder) + "/" + name;
    const std::string done = "Z:" + file + ".done";
    DeleteFileA(done.c_str());
    StartUnixProgram("Z:\\bin\\sh -c \"import -window root -crop " + geometry + " '" + file +
                     ".png'; touch '" + file + ".done'\"");
    PumpUntil([&] { return GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES; }, 20000);
    DeleteFileA(done.c_str());
}

const char kOtherPcStores[] = "DravikTwoPc.DISABLED_OtherPcStores";
const char kOtherReady[] = "ready";          // the other PC's test runs
const char kStoreList[] = "store-list.txt";  // the other PC's list for the tool
const char kStoreAsked[] = "store-asked";    // the data folder: the other PC stores the list
const char kStored[] = "stored";             // "stored" and the tool's exit code

// The user has the schedule open with 監査の打合せ at 13:00, which the demo's store tool stored
// once before; the tool then stores 18 appointments of his on the other PC (a Wine of its own)
// while he enters one in the dialog, opened with a double click and typed in. When it closes,
// every stored appointment is in view: his own, 監査の打合せ and the other PC's of today, also
// after the next tick, and each is in the data folder.
TEST(DravikTwoPc, AnAppointmentEnteredWhileAnotherPcStoresLeavesEveryStoredOneInView)
{
    ProgramFolder shared("two_pc_create_data");
    Folder folder(shared.Path() + "\\Data");
    folder.ShowUsers({kUser});
    shared.WriteFile("seed.txt", ToolItem(0, "13:00", "14:00", "監査の打合せ"));
    ASSERT_EQ(0u, StoreWithTool(folder.path, shared.Path() + "\\seed.txt"));
    OtherPc b("two_pc_create_b", kOtherPcStores);
    ASSERT_TRUE(b.Started());
    // Its first start may make its Wine prefix.
    const auto written = [](const std::string& text) { return !text.empty(); };
    ASSERT_EQ("ready", b.WaitFor(kOtherReady, written, 10 * kTimeoutMs)) << b.Log();
    AreaPc a("two_pc_create_a", folder.path);
    ASSERT_TRUE(a.area);
    // 40 pixels an hour from 09:00: 13:30 at y 180, 10:30 at 60, 12:00 at 120.
    ASSERT_NE(std::string::npos, a.AppointmentAt(10, 180).find("監査の打合せ"));

    ASSERT_TRUE(TakeForeground(a.mainWindow));
    MouseTo(a.Screen(10, 102));
    Pump(150);
    for (int click = 0; click < 2; ++click) {
        Mouse(MOUSEEVENTF_LEFTDOWN);
        Mouse(MOUSEEVENTF_LEFTUP);
    }
    DWORD process = 0;
    GetWindowThreadProcessId(a.mainWindow, &process);
    const HWND dialog = WaitForShownDialog("スケジュール", IDC_DRAVIK_TEXT, process, kTimeoutMs);
    ASSERT_TRUE(dialog);
    // Each field typed over what it shows, with the dialog in front.
    const auto typeInto = [&](int id, const wchar_t* text, const std::string& expected) {
        if (!TakeForeground(dialog)) return false;
        SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
        SendDlgItemMessageA(dialog, id, EM_SETSEL, 0, -1);
        TypeText(text);
        return PumpUntil(
            [&] {
                char typed[256] = "";
                GetDlgItemTextA(dialog, id, typed, sizeof typed);
                return expected == typed;
            },
            kTimeoutMs);
    };
    ASSERT_TRUE(typeInto(IDC_DRAVIK_END_TIME, L"12:30", "12:30"));
    ASSERT_TRUE(typeInto(IDC_DRAVIK_TEXT, L"顧客訪問の準備", "顧客訪問の準備"));

    std::string list = ToolItem(0, "10:00", "11:00", "来客対応");
    for (int day = 1; day < 18; ++day) list += ToolItem(day, "09:00", "10:00", "定例会議");
    OtherPc::Publish(b.Folder(), kStoreList, list);
    OtherPc::Publish(b.Folder(), kStoreAsked, folder.path);
    ASSERT_EQ("stored 0", b.WaitFor(kStored, written, 4 * kTimeoutMs)) << b.Log();

    ClickAt(CentreOf(GetDlgItem(dialog, IDOK)));
    PumpUntil([&] { return !IsWindow(dialog); }, kTimeoutMs);
    ASSERT_FALSE(IsWindow(dialog));
    ShotIfAsked(a.mainWindow, "appointment-entered-beside-another-pc");
    struct Shown {
        int y;
        const char* text;
    };
    const Shown shown[] = {{120, "顧客訪問の準備"}, {180, "監査の打合せ"}, {60, "来客対応"}};
    for (int tick = 0; tick < 2; ++tick) {
        for (const Shown& each : shown) {
            EXPECT_NE(std::string::npos, a.AppointmentAt(10, each.y).find(each.text))
                << each.text << " tick " << tick;
        }
        a.Tick();
    }
    int count = 0;
    for (const char* text : {"顧客訪問の準備", "監査の打合せ", "来客対応"}) {
        StartOf(folder, kUser, text, &count);
        EXPECT_EQ(1, count) << text;
    }
    a.Close();
    EXPECT_EQ(0, b.Stop()) << b.Log();
}

// The other PC of the test above, in a Wine of its own: once asked, the store tool stores the
// list into the data folder named, and the tool's exit code is told.
TEST(DravikTwoPc, DISABLED_OtherPcStores)
{
    const std::string shared = OtherPc::OwnFolder();
    ASSERT_FALSE(shared.empty());
    OtherPc::Publish(shared, kOtherReady, "ready");
    std::string dataPath;
    for (DWORD waited = 0; dataPath.empty() && waited < 10 * kTimeoutMs; waited += 100) {
        Sleep(100);
        std::ifstream in(shared + "\\" + kStoreAsked, std::ios::binary);
        std::getline(in, dataPath);
    }
    ASSERT_FALSE(dataPath.empty());
    const DWORD code = StoreWithTool(dataPath, shared + "\\" + kStoreList);
    OtherPc::Publish(shared, kStored, "stored " + std::to_string(code));
    while (!OtherPc::Stopping()) Sleep(100);
}

}  // namespace
