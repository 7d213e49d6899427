// Lunnet.DLL in the real Vantor.exe, beside Mirrel.DLL, on the chart tests' organisation: the
// chart in the organisation pane after logon with its rows, the selection count the host asks
// for, its system menu's close item hiding the pane through the host, the pane hidden and
// shown again by the host's tool button around a change to a stand-in plug-in (C.DLL), an
// administrator's logon, and the program's end with the chart loaded. In server mode, a user an
// administrator deletes in the chart on one PC is gone from the chart of a PC started afterwards.
#include "../window/ChartTestOrg.h"
#include "LunnetChart.h"

#include "foundation/protocol/OrgLibraryMessages.h"
#include "support/PointerInput.h"
#include "support/ProgramFolder.h"
#include "support/TestDataServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace LunnetChart;

const UINT kSysAdminLogon = 135;

void AddPlugins(const ProgramFolder& folder)
{
    CreateDirectoryA((folder.Path() + "\\SYS").c_str(), nullptr);
    CopyFileA(FW_LUNNET_DLL, (folder.Path() + "\\SYS\\Lunnet.DLL").c_str(), FALSE);
    CopyFileA(FW_MIRREL_DLL, (folder.Path() + "\\Mirrel.DLL").c_str(), FALSE);
}

void LayOut(const ProgramFolder& folder)
{
    ChartTestOrg::WriteTo(folder);
    folder.WriteFile("FERROWYN.INI", "DATA_PATH Data\r\nACCESS_MODE 1\r\n");
    folder.WriteBinary("UserID", &ChartTestOrg::kViewer, sizeof ChartTestOrg::kViewer);
    AddPlugins(folder);
}

TEST(LunnetProgram, TheChartHidesThroughTheHostAndLivesThroughAnAdministratorsLogon)
{
    ProgramFolder folder("lunnet_program");
    LayOut(folder);
    VantorProcess program(folder);
    ASSERT_TRUE(program.LogOn(ChartTestOrg::kPassword));
    HWND main = program.WaitForMainWindow();
    ASSERT_TRUE(main);
    const Found found = FindChart(main);
    ASSERT_TRUE(found.chart);
    EXPECT_TRUE(IsWindowVisible(found.chart));
    // The strip, the root's path row and the root's sections.
    EXPECT_GE(found.rows, 5);
    // The activity list, the plug-in in use, picks several at a time: a click on the root's
    // first section (営業部, of whose users the viewer may see all but one) selects the users
    // she may see; one on the second (開発部, no users below it) selects it, and a second click
    // drops it again.
    SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    ASSERT_GE(found.places.size(), 4u);
    auto count = [&] {
        return SendMessageA(found.chart, OrgLibraryMessage::UM_GET_SELECTION_COUNT, 0, 0);
    };
    auto clickAndCount = [&](const RECT& row, LRESULT now) {
        ClickAt({row.left + 30, (row.top + row.bottom) / 2});
        LRESULT after = now;
        for (DWORD waited = 0; after == now && waited < 5000; waited += 50, Sleep(50)) {
            after = count();
        }
        return after;
    };
    const LRESULT before = count();
    const LRESULT members = clickAndCount(found.places[2], before);
    EXPECT_GT(members, before);
    EXPECT_EQ(members + 1, clickAndCount(found.places[3], members));
    EXPECT_EQ(members, clickAndCount(found.places[3], members + 1));

    // The close item only hides the pane; the next toggle shows it again.
    SendMessageA(found.chart, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(WaitVisible(found.chart, false, kTimeoutMs));
    EXPECT_TRUE(IsWindow(found.chart));
    SendMessageA(found.chart, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(WaitVisible(found.chart, true, kTimeoutMs));

    PostMessageA(main, WM_SYSCOMMAND, kSysAdminLogon, 0);
    VantorProcess::Box box;
    ASSERT_TRUE(program.AnswerBox(&box));
    HWND panel = nullptr;
    for (int i = 0; i < 200 && !panel; ++i, Sleep(50)) panel = FindAdminPanel(main);
    EXPECT_TRUE(panel);
    EXPECT_GE(FindChart(main).rows, 5);

    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());
}

// Clicks the tool column's button with the command id, as the user does.
void ClickToolButton(HWND mainWindow, int id)
{
    const HWND button = FindLauncherButton(mainWindow, id);
    ASSERT_TRUE(button) << id;
    RECT place = {};
    GetWindowRect(button, &place);
    ClickAt(Middle(place));
}

// Clicks the plug-in buttons until the stand-in plug-in's window is shown (inUse) or hidden.
void UsePlugIn(HWND mainWindow, HWND standIn, bool inUse)
{
    for (int id = 200; id <= 201 && (IsWindowVisible(standIn) != FALSE) != inUse; ++id) {
        ClickToolButton(mainWindow, id);
        WaitVisible(standIn, inUse, 3000);
    }
    ASSERT_EQ(inUse, IsWindowVisible(standIn) != FALSE);
}

// The chart once its rows differ from those it showed before and stay as they are.
Found ChartChangedFrom(HWND mainWindow, const Found& before)
{
    Found last;
    Found now = FindChart(mainWindow);
    for (DWORD waited = 0;
         (now.rows == before.rows || now.rows != last.rows) && waited < kTimeoutMs; waited += 500) {
        last = now;
        now = FindChart(mainWindow);
    }
    return now;
}

// The host hides the pane with ShowWindow and shows it with DeferWindowPos. Shown again by its
// tool button after the user changed plug-in, the chart is back at the root; laid out again
// while it is shown, as at a change of plug-in, it stays in its section.
TEST(LunnetProgram, TheChartShownAgainByTheHostIsBackAtTheRoot)
{
    ProgramFolder folder("lunnet_shown");
    LayOut(folder);
    folder.AddFixture("fixture_plugin3", "C.DLL");
    VantorProcess program(folder);
    ASSERT_TRUE(program.LogOn(ChartTestOrg::kPassword));
    HWND main = program.WaitForMainWindow();
    ASSERT_TRUE(main);
    SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    HWND standIn = nullptr;
    for (DWORD waited = 0; !standIn && waited < kTimeoutMs; waited += 50, Sleep(50)) {
        standIn = FindChildOfClass(main, "FixturePlugin_C");
    }
    ASSERT_TRUE(standIn);
    UsePlugIn(main, standIn, false);
    const Found root = FindChart(main);
    ASSERT_TRUE(root.chart);
    ASSERT_FALSE(root.arrows.empty());
    ClickAt(Middle(root.arrows.back()));
    const Found opened = ChartChangedFrom(main, root);
    ASSERT_NE(root.rows, opened.rows);

    ClickToolButton(main, 220);
    ASSERT_TRUE(WaitVisible(root.chart, false, kTimeoutMs));
    UsePlugIn(main, standIn, true);
    ClickToolButton(main, 220);
    ASSERT_TRUE(WaitVisible(root.chart, true, kTimeoutMs));
    EXPECT_EQ(root.rows, FindChart(main).rows);

    ClickAt(Middle(root.arrows.back()));
    const Found again = ChartChangedFrom(main, root);
    ASSERT_EQ(opened.rows, again.rows);
    UsePlugIn(main, standIn, false);
    EXPECT_EQ(opened.rows, FindChart(main).rows);

    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());
}

// The server's organisation: the root, its section 100 and there users 10001 (the one logged
// on) and 10002. Opens section 100 by the arrow of its row and answers its rows.
Found OpenSection100(HWND main)
{
    SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    const Found root = FindChart(main);
    if (root.arrows.empty()) return root;
    ClickAt(Middle(root.arrows.back()));
    Found opened = FindChart(main);
    for (DWORD waited = 0; opened.rows <= root.rows && waited < kTimeoutMs; waited += 200) {
        Sleep(200);
        opened = FindChart(main);
    }
    return opened;
}

// A PC in server mode against the test data server, logged on as its user.
struct ServerPc {
    explicit ServerPc(const char* name) : folder(name), program(Prepared(folder))
    {
        if (program.LogOn(TestDataServer::kPassword)) main = program.WaitForMainWindow();
    }
    static const ProgramFolder& Prepared(const ProgramFolder& folder)
    {
        TestDataServer::UseIn(folder);
        AddPlugins(folder);
        return folder;
    }

    ProgramFolder folder;
    VantorProcess program;
    HWND main = nullptr;
};

TEST(LunnetProgram, AUserDeletedOnOnePcInServerModeIsGoneOnTheNext)
{
    ASSERT_NE(nullptr, std::getenv("FW_DATASERVER_PORT"));
    ServerPc a("lunnet_server_a");
    ASSERT_TRUE(a.main);
    PostMessageA(a.main, WM_SYSCOMMAND, kSysAdminLogon, 0);
    VantorProcess::Box box;
    ASSERT_TRUE(a.program.AnswerBox(&box));
    // The strip, the path to section 100, and its two users.
    const Found before = OpenSection100(a.main);
    ASSERT_EQ(5, before.rows);
    // In edit mode a user's row opens its menu: change, delete, then the moves.
    ClickAt(Middle(before.places.back()));
    for (DWORD waited = 0; !a.program.FindWindowOfClass("#32768", true) && waited < kTimeoutMs;
         waited += 50)
        Sleep(50);
    ASSERT_TRUE(a.program.FindWindowOfClass("#32768", true)) << "the row's menu";
    for (WORD key : {VK_DOWN, VK_DOWN, VK_RETURN}) Key(key);
    ASSERT_TRUE(a.program.AnswerBox(&box));  // the confirmation
    Found after = FindChart(a.main);
    for (DWORD waited = 0; after.rows == before.rows && waited < kTimeoutMs; waited += 200) {
        Sleep(200);
        after = FindChart(a.main);
    }
    EXPECT_EQ(before.rows - 1, after.rows);

    ServerPc b("lunnet_server_b");
    ASSERT_TRUE(b.main);
    EXPECT_EQ(before.rows - 1, OpenSection100(b.main).rows);

    for (ServerPc* pc : {&a, &b}) PostMessageA(pc->main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, a.program.WaitForExit());
    EXPECT_EQ(0, b.program.WaitForExit());
}

}  // namespace
