// Mirrel.DLL in the real Vantor.exe, beside a stand-in plug-in "A.DLL" (first, so that the
// activity plug-in starts when the user switches to it) and a stand-in organisation pane that
// logs the selection it is told and watches what reaches the host's main window (its timer
// registrations and the activity plug-in's data messages). The settings item is read back
// from the data folder with the plug-ins' own settings class.
#include "foundation/ByteOrder.h"
#include "host/shell/MainWindowCommands.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/ProgramFolder.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const DWORD kTimeoutMs = 30000;
const int32_t kUser = DemoLogon::kUserId;
// The host's period is the update interval of 10 seconds.
const DWORD kTimerValue = 10;
const WPARAM kShowFirst = MainWindowMessage::kCommandFirstPlugin;
const WPARAM kShowActivity = MainWindowMessage::kCommandFirstPlugin + 1;

using Entries = std::map<std::string, std::vector<uint8_t>>;

std::vector<uint8_t> Int32s(std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> bytes;
    for (int32_t value : values) ByteOrder::Append32(&bytes, static_cast<uint32_t>(value));
    return bytes;
}

struct MirrelPc {
    explicit MirrelPc(const std::string& name) : folder(name)
    {
        folder.AddFixture("fixture_plugin3", "A.DLL");
        CopyFileA(FW_MIRREL_DLL, (folder.Path() + "\\Mirrel.DLL").c_str(), FALSE);
        folder.AddFixture("fixture_org_watch", "SYS\\Lunnet.DLL");
        folder.WriteBinary("TimerValue", &kTimerValue, sizeof kTimerValue);
    }

    void Start()
    {
        program.reset(new VantorProcess(folder));
        mainWindow = program->LogOnAndWait();
    }

    // As the tool button does: a command from a control.
    void Show(WPARAM command)
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(mainWindow, WM_COMMAND, command, 1, SMTO_NORMAL, kTimeoutMs, &result);
    }

    HWND WaitForVisible(const char* className)
    {
        for (DWORD waited = 0; waited < kTimeoutMs; waited += 50) {
            const HWND window = FindChildOfClass(mainWindow, className);
            if (window != nullptr && IsWindowVisible(window)) return window;
            Sleep(50);
        }
        return nullptr;
    }

    // The organisation pane's lines that begin with prefix.
    std::vector<std::string> Lines(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : folder.FixtureLog()) {
            if (line.rfind("Lunnet " + prefix, 0) == 0) lines.push_back(line.substr(7));
        }
        return lines;
    }

    // Waits until more than count lines begin with prefix; their number.
    size_t WaitForLines(const std::string& prefix, size_t count, DWORD timeoutMs = kTimeoutMs)
    {
        for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
            if (Lines(prefix).size() > count) break;
            Sleep(100);
        }
        return Lines(prefix).size();
    }

    void Close()
    {
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, program->WaitForExit(kTimeoutMs));
    }

    // The settings item as the data folder holds it, or a write of entries into it.
    Entries Settings(const Entries* write = nullptr) const
    {
        ServiceDataSender reader(kUser, 19, folder.Path() + "\\Data");
        DataServiceLink link(reader);
        UserSettings settings(link, 3, "Mirrel", kUser, 0x00010000);
        Entries entries;
        if (write != nullptr) {
            for (const auto& entry : *write)
                settings.Set(entry.first.c_str(), static_cast<int32_t>(entry.second.size()),
                             entry.second.data());
            settings.Save();
            return *write;
        }
        settings.Load();
        for (const char* key : {"LINEHEIGHT", "FILTERDAY", "SELECTSYS", "LABELWND", "HD_RATIO",
                                "HD_SORT", "HD_ORDER", "OTHER"}) {
            uint32_t length = 0;
            if (settings.Get(key, &length, nullptr) != 1) continue;
            std::vector<uint8_t> data(length + 1);
            settings.Get(key, &length, data.data());
            data.resize(length);
            entries[key] = data;
        }
        settings.Save();
        return entries;
    }

    ProgramFolder folder;
    std::unique_ptr<VantorProcess> program;
    HWND mainWindow = nullptr;
};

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

}  // namespace
