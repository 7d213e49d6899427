// The schedule's user header in the real Vantor.exe, driven with the display's one pointer:
// blocks and boundaries are pressed, dragged and released through the input queue, and what
// the schedule shows and keeps is read back. Alone on the display, since the windows of tests
// running beside it could come in front of it.
#include "DravikPc.h"
#include "DravikSettingsItem.h"
#include "support/PointerInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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

    int HeaderColumnWidth() const { return ShownBlocks().at(0).width; }

    // Presses at header point x (y in the middle), moves by dx in ten steps and releases;
    // before the release, midway runs (the button still held).
    template <typename Midway>
    void Drag(int x, int dx, Midway midway) const
    {
        POINT start = {x, 10};
        ClientToScreen(window, &start);
        EXPECT_TRUE(PointerAt(start));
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
        const int32_t shown[] = {DemoLogon::kUserId, 10001, 10003};
        item.settings.Set("UserArray", sizeof shown, shown);
        item.settings.Set("SectionData", sizeof shown, shown);
        item.settings.Save();
    }

    ProgramFolder shared;
    std::string dataPath;
};

// A PC on such a data folder, in folder mode. Raise puts it above every other window of the
// display and in front: the pointer's messages reach the window holding the capture only
// while its program is the one in front.
struct HeaderPc : ThreeUsersData, DravikPc {
    explicit HeaderPc(const std::string& name) : ThreeUsersData(name), DravikPc(name)
    {
        folder.WriteFile("FERROWYN.INI", "DATA_PATH " + dataPath + "\r\nACCESS_MODE 1\r\n");
        Start();
    }

    bool Raise() const { return TakeForeground(mainWindow); }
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
    ASSERT_TRUE(pc.Raise());

    Header header(pc.schedule);
    EXPECT_EQ(50u, header.blocks.size());
    const std::vector<std::string> names = header.Titles();
    ASSERT_EQ(4u, names.size());
    EXPECT_EQ("", names[3]);  // the fourth column shows nobody
    const int width = header.HeaderColumnWidth();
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
        ASSERT_TRUE(pc.Raise());
        header.Drag(drag.block * width + width / 2, drag.dx);
        EXPECT_TRUE(Eventually([&] { return header.Titles() == order(drag.expected); }))
            << drag.block << " " << drag.dx;
    }
    // The appointment moved with its user, now in the second column.
    EXPECT_EQ(meeting, pc.AppointmentAt(width + 5, 25));
    EXPECT_EQ("<none>", pc.AppointmentAt(5, 25));

    // Escape mid-drag takes the capture away: the blocks go back and nothing moves.
    ASSERT_TRUE(pc.Raise());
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
    EXPECT_EQ(DemoLogon::kUserId, users[1]);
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
    ASSERT_TRUE(pc.Raise());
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
        // To the header's first pixel: the narrowest columns, 50 of them.
        {[](int width) { return width; }, [](int width) { return 1 - width; }, 50},
        // To its last pixel: one column as wide as the header.
        {[](int width) { return width; }, [&](int width) { return client - 1 - width; }, 1},
    };
    for (const auto& drag : drags) {
        const int width = header.HeaderColumnWidth();
        ASSERT_TRUE(pc.Raise());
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
