// Lunnet.DLL in the real Vantor.exe, beside Mirrel.DLL, on the chart tests' organisation: the
// chart in the organisation pane after logon with its rows, the selection count the host asks
// for, its system menu's close item hiding the pane through the host, an administrator's
// logon, and the program's end with the chart loaded.
#include "../window/ChartTestOrg.h"

#include "foundation/protocol/OrgLibraryMessages.h"
#include "support/PointerInput.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const UINT kSysAdminLogon = 135;
const DWORD kTimeoutMs = 20000;

struct Found {
    HWND chart = nullptr;
    int rows = 0;
    std::vector<RECT> places;  // the visible rows' screen rectangles, top first
};

BOOL CALLBACK CountRow(HWND window, LPARAM lParam)
{
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "WndButton" && IsWindowVisible(window)) {
        Found* found = reinterpret_cast<Found*>(lParam);
        ++found->rows;
        RECT place = {};
        GetWindowRect(window, &place);
        found->places.push_back(place);
    }
    return TRUE;
}

bool WaitVisible(HWND window, bool visible, DWORD timeoutMs)
{
    for (DWORD waited = 0; (IsWindowVisible(window) != FALSE) != visible && waited < timeoutMs;
         waited += 50) {
        Sleep(50);
    }
    return (IsWindowVisible(window) != FALSE) == visible;
}

Found FindChart(HWND mainWindow)
{
    Found found;
    for (DWORD waited = 0; mainWindow && !found.chart && waited < kTimeoutMs; waited += 50) {
        found.chart = FindChildOfClass(mainWindow, "組織図");
        if (!found.chart) Sleep(50);
    }
    // The host keeps the pane's state in the registry: a pane a test left hidden is toggled.
    if (found.chart && !WaitVisible(found.chart, true, 3000)) {
        SendMessageA(found.chart, WM_SYSCOMMAND, SC_CLOSE, 0);
        WaitVisible(found.chart, true, kTimeoutMs);
    }
    Sleep(500);
    if (found.chart) EnumChildWindows(found.chart, CountRow, reinterpret_cast<LPARAM>(&found));
    std::sort(found.places.begin(), found.places.end(),
              [](const RECT& a, const RECT& b) { return a.top < b.top; });
    return found;
}

void LayOut(const ProgramFolder& folder)
{
    ChartTestOrg::WriteTo(folder);
    folder.WriteFile("FERROWYN.INI", "DATA_PATH Data\r\nACCESS_MODE 1\r\n");
    folder.WriteBinary("UserID", &ChartTestOrg::kViewer, sizeof ChartTestOrg::kViewer);
    CreateDirectoryA((folder.Path() + "\\SYS").c_str(), nullptr);
    CopyFileA(FW_LUNNET_DLL, (folder.Path() + "\\SYS\\Lunnet.DLL").c_str(), FALSE);
    CopyFileA(FW_MIRREL_DLL, (folder.Path() + "\\Mirrel.DLL").c_str(), FALSE);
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

}  // namespace
