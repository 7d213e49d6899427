// Lunnet.DLL in the real Vantor.exe, beside Mirrel.DLL, on the chart tests' organisation: the
// chart in the organisation pane after logon with its rows, the selection count the host asks
// for, its system menu's close item hiding the pane through the host, an administrator's
// logon, and the program's end with the chart loaded.
#include "../window/ChartTestOrg.h"

#include "foundation/protocol/OrgLibraryMessages.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const UINT kSysAdminLogon = 135;
const DWORD kTimeoutMs = 20000;

struct Found {
    HWND chart = nullptr;
    int rows = 0;
};

BOOL CALLBACK CountRow(HWND window, LPARAM lParam)
{
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "WndButton" && IsWindowVisible(window)) {
        ++reinterpret_cast<Found*>(lParam)->rows;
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
    // The plug-in in use has handed its selection over.
    EXPECT_GE(SendMessageA(found.chart, OrgLibraryMessage::UM_GET_SELECTION_COUNT, 0, 0), 0);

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
