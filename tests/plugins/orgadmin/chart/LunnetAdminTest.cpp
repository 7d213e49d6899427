// The administrator's changes in the real chart (SYS\Lunnet.DLL), made with the pointer and the
// keys. The confirmations of his logon, which forces another administrator off, and of a
// deletion take Enter as Cancel.
//
// Two PCs, each with a Wine of its own, on one data folder in folder mode. On PC A the
// administrator adds a section under the root, moves a user into it through the change
// dialog's section chooser and deletes an empty section. PC B (this program run again in a
// second Wine prefix, OtherPc) has its user logged on all along, with a plug-in of the host's
// timers (fixture_org_tree as C.DLL, its update every 10 s) that logs the organisation as B's
// host answers it; B reports that and its chart's rows at the root. B shows each change after
// its next update, as a PC started afterwards would, and the files hold what the deletion
// leaves: the section's record, no relation of it, no backup.
#include "../window/ChartTestOrg.h"
#include "LunnetChart.h"

#include "host/data/OrgFileFormat.h"
#include "support/FixtureProbes.h"
#include "support/OtherPc.h"
#include "support/PointerInput.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace LunnetChart;

const UINT kSysAdminLogon = 135;
const DWORD kAdministrator = 10001;
const DWORD kViewer = 10002;
const char kOtherPcTest[] = "LunnetAdmin.DISABLED_OtherPc";
const char kDataPathFile[] = "data-path";
const char kSeenFile[] = "seen";
// B's first start may make its Wine prefix; each later change waits for B's next update.
const DWORD kStartMs = 300000;
const DWORD kUpdateMs = 60000;

// 10 本社 ─┬─ 100 営業部: 10001 (the administrator), 10002 (B's user), 10003
//          └─ 101 空き部門, empty
void WriteOrganisation(const ProgramFolder& folder)
{
    using ChartTestOrg::Section;
    using ChartTestOrg::User;
    std::string sections, users, relations;
    Section(sections, 10, "本社", 10);
    Section(sections, 100, "営業部", 10);
    Section(sections, 101, "空き部門", 11);
    OrgFileFormat::AppendRelation(relations, RelationRecord{10, 100, 0, 0});
    OrgFileFormat::AppendRelation(relations, RelationRecord{10, 101, 0, 0});
    User(users, relations, 10001, "山本健一", "admin01", 5, 1, 100, 11);
    User(users, relations, 10002, "佐々木美咲", "user02", 3, 0, 100, 12);
    User(users, relations, 10003, "高橋大輔", "user03", 1, 0, 100, 13);
    folder.WriteFile("Data\\SECTION10", sections);
    folder.WriteFile("Data\\USER10", users);
    folder.WriteFile("Data\\RELATION10", relations);
}

void LayOut(const ProgramFolder& folder, const std::string& dataPath, DWORD user)
{
    folder.WriteFile("FERROWYN.INI", "DATA_PATH " + dataPath + "\r\nACCESS_MODE 1\r\n");
    folder.WriteBinary("UserID", &user, sizeof user);
    CopyFileA(FW_LUNNET_DLL, (folder.Path() + "\\SYS\\Lunnet.DLL").c_str(), FALSE);
}

bool Holds(const std::string& text, const std::string& line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// The rows the chart shows once they number `rows`.
Found ChartWithRows(HWND main, int rows)
{
    Found found = FindChart(main);
    for (DWORD waited = 0; found.rows != rows && waited < kTimeoutMs; waited += 500) {
        found = FindChart(main);
    }
    return found;
}

std::vector<RECT> RowsOf(HWND window)
{
    Found found;
    EnumChildWindows(window, CountRow, reinterpret_cast<LPARAM>(&found));
    std::sort(found.places.begin(), found.places.end(),
              [](const RECT& a, const RECT& b) { return a.top < b.top; });
    return found.places;
}

// A click on a row opens its edit menu in edit mode; the item `down` places from the top is
// chosen with the keys, once the menu shows.
void ChooseFromRowMenu(const RECT& row, int down)
{
    ClickAt(Middle(row));
    const auto shown = [] {
        const HWND menu = FindWindowA("#32768", nullptr);
        return menu != nullptr && IsWindowVisible(menu);
    };
    for (DWORD waited = 0; !shown() && waited < kTimeoutMs; waited += 50) Sleep(50);
    for (int i = 0; i < down; ++i) Key(VK_DOWN);
    Key(VK_RETURN);
}

void ClickControl(HWND dialog, int id)
{
    RECT place = {};
    GetWindowRect(GetDlgItem(dialog, id), &place);
    ClickAt(Middle(place));
}

HWND WaitForDialogWith(VantorProcess& program, int control)
{
    HWND dialog = nullptr;
    for (DWORD waited = 0; !dialog && waited < kTimeoutMs; waited += 100, Sleep(100)) {
        dialog = program.FindDialogWith(control);
    }
    return dialog;
}

bool WaitGone(HWND window)
{
    for (DWORD waited = 0; IsWindow(window) && waited < kTimeoutMs; waited += 100) Sleep(100);
    return !IsWindow(window);
}

// The confirmation of the administrator's logon, which forces another administrator off, and
// that of a section's deletion take Enter as Cancel: nothing happens until OK is clicked.
TEST(LunnetAdmin, EnterOnTheConfirmationsOfALogonThatForcesOffOrADeletionCancels)
{
    ProgramFolder a("admin_enter");
    WriteOrganisation(a);
    LayOut(a, "Data", kAdministrator);
    a.AddFixture("fixture_plugin3", "C.DLL");
    VantorProcess program(a);
    ASSERT_TRUE(program.LogOn("admin01"));
    HWND main = program.WaitForMainWindow();
    ASSERT_TRUE(main);

    PostMessageA(main, WM_SYSCOMMAND, kSysAdminLogon, 0);
    HWND confirmation = WaitForDialogWith(program, 0xFFFF);
    ASSERT_TRUE(confirmation);
    ASSERT_TRUE(KeyClosing(confirmation, VK_RETURN));
    // Not logged on as administrator: the logon asks again (an open administration would not).
    PostMessageA(main, WM_SYSCOMMAND, kSysAdminLogon, 0);
    confirmation = WaitForDialogWith(program, 0xFFFF);
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(nullptr, FindAdminPanel(main));
    ClickControl(confirmation, IDOK);
    ASSERT_TRUE(WaitGone(confirmation));
    SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    const Found root = ChartWithRows(main, 4);
    ASSERT_EQ(4, root.rows);

    // "部門削除" of the empty section: Enter keeps it, OK deletes it.
    ChooseFromRowMenu(root.places[3], 3);
    confirmation = WaitForDialogWith(program, 0xFFFF);
    ASSERT_TRUE(confirmation);
    ASSERT_TRUE(KeyClosing(confirmation, VK_RETURN));
    EXPECT_NE(std::string::npos, a.ReadFile("Data\\RELATION10").find("10,101,0"));
    ChooseFromRowMenu(root.places[3], 3);
    confirmation = WaitForDialogWith(program, 0xFFFF);
    ASSERT_TRUE(confirmation);
    ClickControl(confirmation, IDOK);
    ASSERT_TRUE(WaitGone(confirmation));
    EXPECT_EQ(3, ChartWithRows(main, 3).rows);
    EXPECT_EQ(std::string::npos, a.ReadFile("Data\\RELATION10").find("10,101,0"));

    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());
}

TEST(LunnetAdmin, WhatTheAdministratorChangesReachesAPcLoggedOnElsewhereAtItsNextUpdate)
{
    ProgramFolder a("two_pc_a");
    WriteOrganisation(a);
    const std::string data = a.Path() + "\\Data";
    LayOut(a, data, kAdministrator);
    a.AddFixture("fixture_plugin3", "C.DLL");
    OtherPc b("two_pc_b", kOtherPcTest);
    ASSERT_TRUE(b.Started());
    OtherPc::Publish(b.Folder(), kDataPathFile, data);

    VantorProcess program(a);
    ASSERT_TRUE(program.LogOn("admin01"));
    HWND main = program.WaitForMainWindow();
    ASSERT_TRUE(main);
    // B at the root: the strip, the root and its two sections.
    std::string seen = b.WaitFor(
        kSeenFile, [](const std::string& s) { return Holds(s, "rows 4"); }, kStartMs);
    ASSERT_TRUE(Holds(seen, "tree 10 sections=100,101 users=")) << seen << b.Log();

    PostMessageA(main, WM_SYSCOMMAND, kSysAdminLogon, 0);
    VantorProcess::Box box;
    ASSERT_TRUE(program.AnswerBox(&box));
    SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    Found root = ChartWithRows(main, 4);
    ASSERT_EQ(4, root.rows);

    // A section added under the root ("部門追加" of the root's row).
    ChooseFromRowMenu(root.places[1], 1);
    const HWND add = WaitForDialogWith(program, 1001);
    ASSERT_TRUE(add);
    TypeIntoControl(add, 1001, L"新部門");
    ClickControl(add, IDOK);
    ASSERT_TRUE(WaitGone(add));
    root = ChartWithRows(main, 5);
    ASSERT_EQ(5, root.rows);
    seen = b.WaitFor(
        kSeenFile, [](const std::string& s) { return Holds(s, "rows 5"); }, kUpdateMs);
    EXPECT_TRUE(Holds(seen, "tree 10 sections=100,101,102 users=")) << seen;

    // 高橋大輔 moved into it: "ユーザー変更" of his row in 営業部, its chooser, the new section.
    ClickAt(Middle(root.arrows[0]));
    const Found sales = ChartWithRows(main, 6);
    ASSERT_EQ(6, sales.rows);
    ChooseFromRowMenu(sales.places[5], 1);
    const HWND change = WaitForDialogWith(program, 1010);
    ASSERT_TRUE(change);
    ClickControl(change, 1021);
    HWND chooser = nullptr;
    for (DWORD waited = 0; !chooser && waited < kTimeoutMs; waited += 100, Sleep(100)) {
        chooser = program.FindWindowOfClass("LUNNET2_WINDOWforLUNNET", true);
    }
    ASSERT_TRUE(chooser);
    for (DWORD waited = 0; RowsOf(chooser).size() < 4 && waited < kTimeoutMs; waited += 100)
        Sleep(100);
    const std::vector<RECT> choices = RowsOf(chooser);  // the root, then its sections
    ASSERT_EQ(4u, choices.size());
    ClickAt(Middle(choices[3]));
    Sleep(500);
    ClickControl(change, IDOK);
    ASSERT_TRUE(WaitGone(change));

    // The empty section deleted ("部門削除" of its row at the root), its confirmation's OK
    // clicked.
    ClickAt(Middle(FindChart(main).arrows[0]));
    root = ChartWithRows(main, 5);
    ASSERT_EQ(5, root.rows);
    ChooseFromRowMenu(root.places[3], 3);
    HWND confirmation = WaitForDialogWith(program, 0xFFFF);
    ASSERT_TRUE(confirmation);
    ClickControl(confirmation, IDOK);
    ASSERT_TRUE(WaitGone(confirmation));
    EXPECT_EQ(4, ChartWithRows(main, 4).rows);

    seen = b.WaitFor(
        kSeenFile,
        [](const std::string& s) {
            return Holds(s, "rows 4") && Holds(s, "tree 102 sections= users=10003");
        },
        kUpdateMs);
    EXPECT_TRUE(Holds(seen, "rows 4")) << seen;
    EXPECT_TRUE(Holds(seen, "tree 10 sections=100,102 users=")) << seen;
    EXPECT_TRUE(Holds(seen, "tree 100 sections= users=10001,10002")) << seen;
    EXPECT_TRUE(Holds(seen, "tree 102 sections= users=10003")) << seen;

    // The deleted section keeps its record (as one no longer in the tree); its relation went.
    EXPECT_NE(std::string::npos, a.ReadFile("Data\\SECTION10").find("101,空き部門,11"));
    EXPECT_EQ(std::string::npos, a.ReadFile("Data\\RELATION10").find("10,101,0"));
    for (const char* backup : {"SECTION.BAK", "USER.BAK", "RELATION.BAK"}) {
        EXPECT_FALSE(a.Exists(std::string("Data\\") + backup)) << backup;
    }

    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());
    EXPECT_EQ(0, b.Stop()) << b.Log();
}

// PC B, run by the test above in a Wine prefix of its own: its user logged on, its chart at
// the root, its host's organisation and chart rows reported until it is asked to stop.
TEST(LunnetAdmin, DISABLED_OtherPc)
{
    const std::string shared = OtherPc::OwnFolder();
    ASSERT_FALSE(shared.empty());
    std::string data;
    for (DWORD waited = 0; data.empty() && waited < kTimeoutMs; waited += 100, Sleep(100)) {
        std::ifstream in(shared + "\\" + kDataPathFile, std::ios::binary);
        std::getline(in, data);
    }
    ASSERT_FALSE(data.empty());
    ProgramFolder b("pc_b");
    LayOut(b, data, kViewer);
    b.AddFixture("fixture_org_tree", "C.DLL");
    const DWORD interval = 10;
    b.WriteBinary("TimerValue", &interval, sizeof interval);
    VantorProcess program(b);
    ASSERT_TRUE(program.LogOn("user02"));
    const HWND main = program.WaitForMainWindow();
    ASSERT_TRUE(main);
    const HWND probe = FindChildOfClass(main, "FixturePlugin_C");
    ASSERT_TRUE(probe);
    while (!OtherPc::Stopping()) {
        const Found chart = FindChart(main);
        DWORD_PTR answer = 0;
        SendMessageTimeoutA(probe, FixtureProbe::kLogOrgTree, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs,
                            &answer);
        std::string tree;
        for (const std::string& line : b.FixtureLog()) {
            if (line.rfind("C tree 10 ", 0) == 0) tree.clear();
            if (line.rfind("C tree ", 0) == 0 && line != "C tree end")
                tree += line.substr(2) + "\n";
        }
        OtherPc::Publish(shared, kSeenFile, "rows " + std::to_string(chart.rows) + "\n" + tree);
    }
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());
}

}  // namespace
