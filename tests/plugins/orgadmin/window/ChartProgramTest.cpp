// The organisation chart's panes, rows, menus and chooser in the real Vantor.exe: the chart's
// stand-in (tests/fixtures/OrgChartFixturePlugin.cpp) as SYS\Lunnet.DLL in the organisation
// pane, on the test organisation of ChartTestOrg.h, driven with the display's pointer and
// keyboard; the selector classes of three modules in one process; and the favourites lists of
// one user on two PCs sharing a data folder.
#include "ChartPc.h"
#include "ChartTestOrg.h"

#include "foundation/DataRequest.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/favourites/FavouritesItem.h"
#include "support/OrgChartProbe.h"
#include "support/PointerInput.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const UINT kSysAdminLogon = 135;

// The stored favourites list n of the viewer in a data folder, read as another PC would.
std::vector<uint8_t> StoredList(const std::string& dataPath, int list)
{
    ServiceDataSender reader(ChartTestOrg::kViewer, 19, dataPath);
    DataServiceLink link(reader);
    DataRequest request(kRecordKindNone, ("Custom" + std::to_string(list)).c_str(),
                        ChartTestOrg::kViewer);
    std::vector<uint8_t> bytes;
    if (link.ReadFile(&request, 0) != 0 && request.GetBlockCount() > 0) {
        bytes.assign(request.GetBlock(0), request.GetBlock(0) + request.GetBlockLength(0));
    }
    link.FreeBlocks(&request);
    return bytes;
}

// The popup menu on the screen, or null.
HWND OpenMenu()
{
    HWND menu = FindWindowA("#32768", nullptr);
    return menu && IsWindowVisible(menu) ? menu : nullptr;
}

// Waits for the fixture's line of the menu a click opened and for the menu on the screen, so
// that keys reach it; then presses the keys and waits for the menu to close.
std::string Menu(ChartPc& pc, size_t before, std::initializer_list<WORD> keys)
{
    const std::string line = pc.WaitFor("menu", before);
    for (int waited = 0; !OpenMenu() && waited < 5000; waited += 50) Sleep(50);
    Sleep(200);
    for (WORD key : keys) Key(key);
    for (int waited = 0; OpenMenu() && waited < 5000; waited += 50) Sleep(50);
    return line;
}

TEST(ChartProgram, RowsArrowsAndMenusTakeThePointer)
{
    ChartPc pc("chart_pointer", ChartPc::FolderMode("Data"));
    ASSERT_TRUE(pc.chart);
    EXPECT_EQ("init user 10002 favourites ;;", pc.WaitFor("init", 0));
    std::map<std::string, Place> rows = pc.Report();
    EXPECT_EQ(std::vector<std::string>({"20"}), Keys(rows, "strip"));
    EXPECT_EQ(std::vector<std::string>({"10"}), Keys(rows, "path"));
    EXPECT_EQ(std::vector<std::string>({"100", "101", "200"}), Keys(rows, "users"));

    // The strip opens on its row; a list opens on its arrow; a section on its arrow.
    EXPECT_EQ("click 5 20", pc.ClickAndSee(rows["strip 20"].Name(), "click"));
    rows = pc.Report();
    EXPECT_EQ(std::vector<std::string>({"31", "32", "33"}), Keys(rows, "favourites"));
    EXPECT_EQ("click 4 31", pc.ClickAndSee(rows["arrow favourites 31"].Centre(), "click"));
    rows = pc.Report();
    EXPECT_EQ(std::vector<std::string>({"30", "31"}), Keys(rows, "strip"));
    EXPECT_EQ("click 4 100", pc.ClickAndSee(rows["arrow users 100"].Centre(), "click"));
    rows = pc.Report();
    EXPECT_EQ(std::vector<std::string>({"10", "100"}), Keys(rows, "path"));
    EXPECT_EQ(std::vector<std::string>({"10001", "10002", "10003", "10004", "10005", "10006"}),
              Keys(rows, "users"));

    // A user the viewer may see takes a click; one she may not see ignores it.
    EXPECT_EQ("click 3 10004", pc.ClickAndSee(rows["users 10004"].Name(), "click"));
    EXPECT_EQ("", pc.ClickAndSee(rows["users 10006"].Name(), "click", 1500));

    // The favourites menu: each list's add, the secretary items; a choice by the keyboard.
    size_t menus = pc.Lines("menu").size();
    ClickAt(rows["users 10005"].Name(), true);
    EXPECT_EQ(
        "menu いつもの1に登録/140/|いつもの2に登録/141/|いつもの3に登録/142/|秘書登録する/160/",
        Menu(pc, menus++, {VK_DOWN, VK_RETURN}));
    EXPECT_EQ("add 1 10005 1", pc.WaitFor("add", 0));
    EXPECT_EQ(FavouritesItem::Write({10005}), StoredList(pc.folder.Path() + "\\Data", 1));
    rows = pc.Report();
    EXPECT_EQ(std::vector<std::string>({"10005"}), Keys(rows, "favourites"));
    ClickAt(rows["users 10005"].Name(), true);
    EXPECT_EQ(
        "menu いつもの1から外す/150/c|いつもの2に登録/141/|いつもの3に登録/142/|秘書登録する/160/",
        Menu(pc, menus++, {VK_ESCAPE}));
    ClickAt(rows["users 10004"].Name(), true);
    EXPECT_EQ(
        "menu いつもの1に登録/140/|いつもの2に登録/141/|いつもの3に登録/142/|"
        "秘書登録を解除する/161/c",
        Menu(pc, menus++, {VK_ESCAPE}));
    ClickAt(rows["users 10002"].Name(), true);
    EXPECT_EQ(
        "menu いつもの1に登録/140/|いつもの2に登録/141/|いつもの3に登録/142/|秘書登録する/160/g",
        Menu(pc, menus++, {VK_ESCAPE}));

    // After an administrator logon the rows open the edit menu; after the re-logon the
    // favourites menu again.
    PostMessageA(pc.mainWindow, WM_SYSCOMMAND, kSysAdminLogon, 0);
    VantorProcess::Box box;
    ASSERT_TRUE(pc.program.AnswerBox(&box));
    EXPECT_EQ("notice 127", pc.WaitFor("notice", 0));
    rows = pc.Report();
    ClickAt(rows["users 10001"].Name());
    EXPECT_EQ(
        "menu ユーザー変更/134/|ユーザー削除/135/|-|上に移動/138/g|下に移動/139/|-|"
        "先頭に移動/147/g|最後尾に移動/148/",
        Menu(pc, menus++, {VK_ESCAPE}));
    ClickAt(rows["path 10"].Name(), true);
    EXPECT_EQ(
        "menu 部門追加/130/|部門変更/131/|部門削除/132/g|ユーザー追加/133/|-|上に移動/136/g|"
        "下に移動/137/g|-|先頭に移動/145/g|最後尾に移動/146/g",
        Menu(pc, menus++, {VK_ESCAPE}));
    HWND panel = nullptr;
    for (int i = 0; i < 200 && !panel; ++i, Sleep(50)) panel = FindAdminPanel(pc.mainWindow);
    ASSERT_TRUE(panel);
    ClickPanelLine(panel, 9);
    EXPECT_EQ("notice 128", pc.WaitFor("notice", 1));
    rows = pc.Report();
    ClickAt(rows["users 10001"].Name(), true);
    EXPECT_EQ(
        "menu いつもの1に登録/140/|いつもの2に登録/141/|いつもの3に登録/142/|秘書登録する/160/",
        Menu(pc, menus++, {VK_ESCAPE}));

    PostMessageA(pc.mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, pc.program.WaitForExit());
}

TEST(ChartProgram, TheChooserOpensFromADialog)
{
    ChartPc pc("chart_chooser", ChartPc::FolderMode("Data"));
    ASSERT_TRUE(pc.chart);
    std::istringstream opened(pc.Drive(OrgChartProbe::kOpenDialog, 0, 0, "dialog"));
    std::string word;
    Place button;
    RECT dialog = {};
    opened >> word >> button.rect.left >> button.rect.top >> button.rect.right >>
        button.rect.bottom >> dialog.left >> dialog.top >> dialog.right >> dialog.bottom;
    ASSERT_EQ("dialog", word);

    // Beside the dialog, at the root.
    ClickAt(button.Centre());
    std::map<std::string, Place> rows = pc.Report(OrgChartProbe::kReportChooser);
    std::istringstream chooser(pc.chooser);
    int visible = 0;
    RECT place = {};
    std::string path;
    chooser >> word >> visible >> place.left >> place.top >> place.right >> place.bottom >> path;
    EXPECT_EQ(1, visible);
    EXPECT_EQ(dialog.right, place.left);
    EXPECT_EQ(dialog.top, place.top);
    EXPECT_EQ("10", path);
    EXPECT_EQ(std::vector<std::string>({"100", "101", "200"}), Keys(rows, "list"));

    // An arrow opens its section; a pick is taken and hides the chooser.
    ClickAt(rows["arrow list 101"].Centre());
    rows = pc.Report(OrgChartProbe::kReportChooser);
    EXPECT_NE(std::string::npos, pc.chooser.find(" 10,101"));
    EXPECT_EQ(std::vector<std::string>({"111"}), Keys(rows, "list"));
    EXPECT_EQ("picked 111 1", pc.ClickAndSee(rows["list 111"].Name(), "picked"));
    pc.Report(OrgChartProbe::kReportChooser);
    EXPECT_EQ(0, pc.chooser.rfind("chooser 0", 0)) << pc.chooser;

    // Shown again it starts at the root; Escape hides it.
    ClickAt(button.Centre());
    pc.Report(OrgChartProbe::kReportChooser);
    EXPECT_EQ(0, pc.chooser.rfind("chooser 1", 0)) << pc.chooser;
    EXPECT_NE(std::string::npos, pc.chooser.find(" 10")) << pc.chooser;
    Key(VK_ESCAPE);
    // The report is a posted message, which the program takes before the key's input.
    for (int tries = 0; tries < 50 && pc.chooser.rfind("chooser 0", 0) != 0; ++tries) {
        Sleep(100);
        pc.Report(OrgChartProbe::kReportChooser);
    }
    EXPECT_EQ(0, pc.chooser.rfind("chooser 0", 0)) << pc.chooser;

    // A dialog moving 101 (six levels below it) refuses any parent but the root: the notice,
    // and the chooser stays.
    pc.Drive(OrgChartProbe::kOpenDialog, 101, 0, "dialog");
    ClickAt(button.Centre());
    rows = pc.Report(OrgChartProbe::kReportChooser);
    ClickAt(rows["list 100"].Name());
    VantorProcess::Box box;
    ASSERT_TRUE(pc.program.AnswerBox(&box));
    EXPECT_EQ("階層が深すぎるため部門を移動できません。", box.text);
    EXPECT_EQ("FERROWYN 通知", box.caption);
    EXPECT_EQ("picked 100 0", pc.WaitFor("picked", 1));
    rows = pc.Report(OrgChartProbe::kReportChooser);
    EXPECT_EQ(0, pc.chooser.rfind("chooser 1", 0)) << pc.chooser;
    EXPECT_EQ("picked 10 1", pc.ClickAndSee(rows["path 10"].Name(), "picked 10"));

    PostMessageA(pc.mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, pc.program.WaitForExit());
}

// The program's own selector (opened at the logon), the selector of a plug-in that carries it
// (M.DLL) and the chart's stand-in: each module's windows come from its own class and window
// procedure, none global, and each behaves as its module's.
TEST(ChartProgram, ThreeModulesEachMakeTheirOwnSelectorWidgets)
{
    ChartPc pc("chart_modules", ChartPc::FolderMode("Data"), ChartTestOrg::kPassword, true);
    ASSERT_TRUE(pc.chart);
    HWND probe = FindChildOfClass(pc.mainWindow, SelectorProbe::kClassName);
    ASSERT_TRUE(probe);
    const size_t opened = pc.Lines("selector end", "selector_fixture ").size();
    PostMessageA(probe, SelectorProbe::kOpenSelector, 100, 0);
    ASSERT_EQ("selector end", pc.WaitFor("selector end", opened, "selector_fixture "));

    const size_t reported = pc.Lines("classes end").size();
    const size_t first = pc.Lines("class ").size();
    PostMessageA(pc.chart, OrgChartProbe::kReportClasses, 0, 0);
    pc.WaitFor("classes end", reported);
    const std::vector<std::string> classes = pc.Lines("class ");
    std::map<std::string, int> owners;
    for (size_t i = first; i < classes.size(); ++i) {
        std::istringstream line(classes[i]);
        std::string word, name, window, cls, procedure, global;
        line >> word >> name >> window >> cls >> procedure >> global;
        EXPECT_EQ(window, cls) << classes[i];
        EXPECT_EQ(window, procedure) << classes[i];
        EXPECT_EQ("0", global) << classes[i];
        ++owners[name + " " + window];
    }
    for (const char* owner :
         {"WndButton Lunnet.DLL", "ArrowButton Lunnet.DLL", "Lunnet_SectionWnd Lunnet.DLL",
          "WndButton M.DLL", "ArrowButton M.DLL", "Lunnet_UserWnd M.DLL"}) {
        EXPECT_GT(owners[owner], 0) << owner;
    }
    for (const char* module : {"Vantor.exe", "M.DLL", "Lunnet.DLL"}) {
        EXPECT_EQ(1u, pc.Lines(std::string("registered ") + module + " 1").size()) << module;
    }

    // The plug-in's selector picks a user; the chart's row sends its click.
    const std::vector<std::string> selectorRows = pc.Lines("selector row", "selector_fixture ");
    ASSERT_FALSE(selectorRows.empty());
    std::istringstream row(selectorRows.back());
    std::string word;
    Place user;
    row >> word >> word >> user.id >> user.rect.left >> user.rect.top >> user.rect.right >>
        user.rect.bottom;
    const size_t picked = pc.Lines("picked", "selector_fixture ").size();
    ClickAt(user.Name());
    EXPECT_EQ("picked " + std::to_string(user.id),
              pc.WaitFor("picked", picked, "selector_fixture "));
    std::map<std::string, Place> rows = pc.Report();
    EXPECT_EQ("click 4 100", pc.ClickAndSee(rows["arrow users 100"].Centre(), "click"));

    PostMessageA(pc.mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, pc.program.WaitForExit());
}

// A user's favourites written on one PC are read on his other one; a user deleted on the
// first drops out of the list at the other's next start, which stores the list without him.
TEST(ChartProgram, FavouritesFollowTheUserToHisOtherPc)
{
    ChartPc a("chart_favourites_a", ChartPc::FolderMode("Data"));
    ASSERT_TRUE(a.chart);
    EXPECT_EQ("init user 10002 favourites ;;", a.WaitFor("init", 0));
    const std::string data = a.folder.Path() + "\\Data";
    for (int list : {1, 2, 3}) EXPECT_EQ(FavouritesItem::Write({}), StoredList(data, list));
    EXPECT_EQ("add 1 10005 1", a.Drive(OrgChartProbe::kAddFavourite, 1, 10005, "add"));
    EXPECT_EQ("add 1 10001 1", a.Drive(OrgChartProbe::kAddFavourite, 1, 10001, "add 1 10001"));
    EXPECT_EQ("add 3 200 1", a.Drive(OrgChartProbe::kAddFavourite, 3, 200, "add 3"));
    {
        ChartPc b("chart_favourites_b", ChartPc::FolderMode(data));
        ASSERT_TRUE(b.chart);
        EXPECT_EQ("init user 10002 favourites 10005,10001;;200", b.WaitFor("init", 0));
        PostMessageA(b.mainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, b.program.WaitForExit());
    }
    // The organisation changes only for an administrator.
    PostMessageA(a.mainWindow, WM_SYSCOMMAND, kSysAdminLogon, 0);
    VantorProcess::Box box;
    ASSERT_TRUE(a.program.AnswerBox(&box));
    EXPECT_EQ("notice 127", a.WaitFor("notice", 0));
    EXPECT_EQ("deleted 10005 11", a.Drive(OrgChartProbe::kDeleteUser, 10005, 0, "deleted"));
    ChartPc c("chart_favourites_c", ChartPc::FolderMode(data));
    ASSERT_TRUE(c.chart);
    EXPECT_EQ("init user 10002 favourites 10001;;200", c.WaitFor("init", 0));
    EXPECT_EQ(FavouritesItem::Write({10001}), StoredList(data, 1));
    for (ChartPc* pc : {&a, &c}) PostMessageA(pc->mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, a.program.WaitForExit());
    EXPECT_EQ(0, c.program.WaitForExit());
}

}  // namespace
