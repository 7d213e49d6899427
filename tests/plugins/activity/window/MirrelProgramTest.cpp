// Mirrel.DLL in the real Vantor.exe (MirrelPc.h): its place, its ticks, the selection it tells
// the organisation pane and the settings item it leaves.
#include "MirrelPc.h"
#include "support/FixtureProbes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

RECT PlaceIn(HWND child, HWND parent)
{
    RECT rect = {};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

TEST(MirrelProgram, TheWindowTakesThePluginAreaIsTickedAndLeavesItsSettings)
{
    MirrelPc pc("mirrel_program");
    pc.Start();
    ASSERT_TRUE(pc.mainWindow);
    const HWND first = pc.WaitForVisible("FixturePlugin_A");
    ASSERT_TRUE(first);
    const RECT area = PlaceIn(first, pc.mainWindow);

    pc.Show(kShowActivity);
    const HWND activity = pc.WaitForVisible("Mirrel_WINDOW");
    ASSERT_TRUE(activity);
    EXPECT_FALSE(IsWindowVisible(first));
    const RECT place = PlaceIn(activity, pc.mainWindow);
    EXPECT_EQ(area.left, place.left);
    EXPECT_EQ(area.top, place.top);
    EXPECT_EQ(area.right, place.right);
    EXPECT_EQ(area.bottom, place.bottom);
    EXPECT_TRUE(FindWindowExA(activity, nullptr, "HeaderControlClass", nullptr));
    EXPECT_EQ(std::vector<std::string>{"host register Mirrel_WINDOW"}, pc.Lines("host register"));
    const std::vector<std::string> timers = pc.Lines("host timer");
    ASSERT_EQ(1u, timers.size());
    const std::string key = timers[0].substr(11, timers[0].find(' ', 11) - 11);
    EXPECT_EQ("host timer " + key + " 1000", timers[0]);
    ASSERT_EQ(1u, pc.WaitForLines("msg 1044", 0));
    EXPECT_EQ("msg 1044 0 mode=2 ids=10002", pc.Lines("msg 1044")[0]);

    // The host's period ticks it: it reads its user's changes; and so does a fire at once.
    const std::string tick = "host query mode 2 owner 10002";
    const size_t started = pc.Lines(tick).size();
    EXPECT_GT(pc.WaitForLines(tick, started, 3 * kTimerValue * 1000), started);
    const size_t ticked = pc.Lines(tick).size();
    DWORD_PTR result = 0;
    SendMessageTimeoutA(pc.mainWindow, MainWindowMessage::UM_FIRE_TIMERS, 0, 0, SMTO_NORMAL,
                        kTimeoutMs, &result);
    EXPECT_GT(pc.Lines(tick).size(), ticked);

    // Each switch to it tells the organisation pane its selection.
    pc.Show(kShowFirst);
    ASSERT_TRUE(pc.WaitForVisible("FixturePlugin_A"));
    pc.Show(kShowActivity);
    ASSERT_EQ(2u, pc.WaitForLines("msg 1044", 1));
    EXPECT_EQ("msg 1044 0 mode=2 ids=10002", pc.Lines("msg 1044")[1]);
    EXPECT_TRUE(pc.Lines("host write").empty());
    pc.Close();

    // At the end: the registration removed and the settings item written once.
    EXPECT_EQ("host timer " + key + " 0", pc.Lines("host timer").back());
    EXPECT_EQ(std::vector<std::string>{"host write Mirrel0100 owner 10002"},
              pc.Lines("host write"));
    const Entries written = {{"LINEHEIGHT", Int32s({3})},
                             {"FILTERDAY", Int32s({8})},
                             {"SELECTSYS", Int32s({kUser})},
                             {"LABELWND", {}},
                             {"HD_RATIO", Int32s({600, 1700, 1700, 2100, 2600, 900, 900})},
                             {"HD_SORT", Int32s({0, 0, 0, 0, 0, 2, 0})},
                             {"HD_ORDER", Int32s({0, 1, 2, 3, 4, 5, 6})}};
    EXPECT_EQ(written, pc.Settings());
}

// An item written before comes back: a line height outside 1-5 as 3, the rest as stored, the
// header's entries kept (the end date's column hidden, the start sorted ascending), and the
// saved selection told to the organisation pane.
TEST(MirrelProgram, AStoredItemComesBackAndItsSelectionIsShown)
{
    MirrelPc pc("mirrel_settings");
    const Entries stored = {{"LINEHEIGHT", Int32s({6})},
                            {"FILTERDAY", Int32s({31})},
                            {"SELECTSYS", Int32s({kUser, 10003})},
                            {"HD_RATIO", Int32s({600, 1700, 1700, 2100, 2600, 900, 900})},
                            {"HD_SORT", Int32s({0, 0, 0, 0, 0, 1, 0})},
                            {"HD_ORDER", Int32s({0, 1, 2, 3, 4, 5, -1})},
                            {"OTHER", {1, 2, 3}}};
    pc.Settings(&stored);
    pc.Start();
    ASSERT_TRUE(pc.mainWindow);
    pc.Show(kShowActivity);
    ASSERT_TRUE(pc.WaitForVisible("Mirrel_WINDOW"));
    ASSERT_EQ(1u, pc.WaitForLines("msg 1044", 0));
    EXPECT_EQ("msg 1044 0 mode=2 ids=10002,10003", pc.Lines("msg 1044")[0]);
    pc.Close();
    Entries expected = stored;
    expected["LINEHEIGHT"] = Int32s({3});
    expected["LABELWND"] = {};
    EXPECT_EQ(expected, pc.Settings());
}

// The organisation stand-in's picks: a section loads those of its users whom the viewer may
// see (伊藤直子, not 渡辺翔太); a user of another section whom he may not see is kept in the
// pane's selection but loads nothing; the next start reads the changes of the loaded users;
// the section taken back leaves its user out of the ticks. The item keeps the pane's
// selection.
TEST(MirrelProgram, PicksOfTheOrganisationPaneLoadWhatTheViewerMaySee)
{
    MirrelPc pc("mirrel_picks");
    const auto pick = [&pc](WPARAM add, int32_t id) {
        const HWND pane = FindChildOfClass(pc.mainWindow, "FixturePlugin_Lunnet");
        DWORD_PTR result = 0;
        SendMessageTimeoutA(pane, FixtureProbe::kOrgPick, add, static_cast<LPARAM>(id), SMTO_NORMAL,
                            kTimeoutMs, &result);
    };
    const auto queried = [&pc](const char* mode, int32_t owner) {
        const std::string line =
            std::string("host query mode ") + mode + " owner " + std::to_string(owner);
        return pc.Lines(line).size();
    };
    pc.Start();
    ASSERT_TRUE(pc.mainWindow);
    pc.Show(kShowActivity);
    ASSERT_TRUE(pc.WaitForVisible("Mirrel_WINDOW"));
    ASSERT_EQ(1u, pc.WaitForLines("msg 1044", 0));
    pick(1, 210);
    EXPECT_EQ(1u, queried("0", 10004));
    EXPECT_EQ(0u, queried("0", 10005));
    pick(1, 10011);
    EXPECT_EQ(0u, queried("0", 10011));
    pc.Close();
    EXPECT_EQ(Int32s({kUser, 210, 10011}), pc.Settings()["SELECTSYS"]);

    pc.folder.WriteFile("fixture.log", "");
    pc.Start();
    ASSERT_TRUE(pc.mainWindow);
    pc.Show(kShowActivity);
    ASSERT_TRUE(pc.WaitForVisible("Mirrel_WINDOW"));
    ASSERT_EQ(1u, pc.WaitForLines("msg 1044", 0));
    EXPECT_EQ("msg 1044 0 mode=2 ids=10002,210,10011", pc.Lines("msg 1044")[0]);
    EXPECT_GT(queried("2", 10004), 0u);
    EXPECT_EQ(0u, queried("2", 10011));
    pick(0, 210);
    const size_t before = queried("2", 10004);
    const size_t own = queried("2", kUser);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(pc.mainWindow, MainWindowMessage::UM_FIRE_TIMERS, 0, 0, SMTO_NORMAL,
                        kTimeoutMs, &result);
    EXPECT_GT(queried("2", kUser), own);
    EXPECT_EQ(before, queried("2", 10004));
    pc.Close();
    EXPECT_EQ(Int32s({kUser, 10011}), pc.Settings()["SELECTSYS"]);
}

// A favourites list picked in the organisation pane replaces the selection with its members:
// those the viewer may see are loaded (伊藤直子, not 渡辺翔太). A list the pane cannot read
// (its count -1) or an empty one (0) empties the selection and the list, and the next start
// shows nobody.
TEST(MirrelProgram, AFavouritesListReplacesTheSelection)
{
    MirrelPc pc("mirrel_favourites");
    pc.folder.WriteFile("favourite31.txt", "10004 10005");
    pc.folder.WriteFile("favourite32.txt", "fail");
    pc.folder.WriteFile("favourite33.txt", "");
    const auto pick = [&pc](int32_t id) {
        const HWND pane = FindChildOfClass(pc.mainWindow, "FixturePlugin_Lunnet");
        DWORD_PTR result = 0;
        SendMessageTimeoutA(pane, FixtureProbe::kOrgPick, 1, static_cast<LPARAM>(id), SMTO_NORMAL,
                            kTimeoutMs, &result);
    };
    const auto queried = [&pc](const char* mode, int32_t owner) {
        const std::string line =
            std::string("host query mode ") + mode + " owner " + std::to_string(owner);
        return pc.Lines(line).size();
    };
    const auto tick = [&pc] {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(pc.mainWindow, MainWindowMessage::UM_FIRE_TIMERS, 0, 0, SMTO_NORMAL,
                            kTimeoutMs, &result);
    };
    pc.Start();
    ASSERT_TRUE(pc.mainWindow);
    pc.Show(kShowActivity);
    ASSERT_TRUE(pc.WaitForVisible("Mirrel_WINDOW"));
    ASSERT_EQ(1u, pc.WaitForLines("msg 1044", 0));

    pick(31);
    EXPECT_EQ(1u, queried("0", 10004));
    EXPECT_EQ(0u, queried("0", 10005));
    tick();
    EXPECT_GT(queried("2", 10004), 0u);

    for (int32_t list : {32, 31, 33}) {
        pick(list);
        const size_t other = queried("2", 10004);
        tick();
        if (list == 31) {
            EXPECT_EQ(2u, queried("0", 10004));
            continue;
        }
        EXPECT_EQ(other, queried("2", 10004)) << list;
    }
    pc.Close();
    EXPECT_EQ(std::vector<uint8_t>{}, pc.Settings()["SELECTSYS"]);

    pc.folder.WriteFile("fixture.log", "");
    pc.Start();
    ASSERT_TRUE(pc.mainWindow);
    pc.Show(kShowActivity);
    ASSERT_TRUE(pc.WaitForVisible("Mirrel_WINDOW"));
    ASSERT_EQ(1u, pc.WaitForLines("msg 1044", 0));
    EXPECT_EQ("msg 1044 0 mode=2 ids=", pc.Lines("msg 1044")[0]);
    tick();
    for (const std::string& line : pc.Lines("host query mode"))
        EXPECT_NE(std::string::npos, line.find("owner 10002")) << line;
    pc.Close();
}

}  // namespace
