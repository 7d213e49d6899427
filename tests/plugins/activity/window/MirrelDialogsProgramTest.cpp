// Mirrel.DLL's dialogs in the real Vantor.exe on PCs that share one data folder: 佐々木美咲
// (10002) on PC A makes an activity for 高橋大輔 (10003) of PC B, who finds it in his list; A
// then hands it to 山本健一 (10001), and the folder keeps it at its new worker's place only. A's
// desktop label and display deadline come back when A's user starts on a third PC, and so do
// the header's widths and sort set on one PC. A re-logon through the administration panel
// reads the user's names anew. The dialogs are filled from the test as the user would (the
// focus in a party's field, a pick of the chart, texts, boxes); what was stored is read back
// from the folder.
#include "plugins/activity/model/ActivityTestSupport.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileWin.h"
#include "plugins/shared/orgselect/OrgCommandSender.h"
#include "foundation/protocol/OrgLibraryMessages.h"
#include "host/shell/MainWindowCommands.h"
#include "host/data/OrgDataRecords.h"
#include "plugins/activity/model/ActivityCommand.h"
#include "plugins/activity/window/MirrelResources.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/ProgramFolder.h"
#include "support/ServiceDataSender.h"
#include "support/ShownDialog.h"
#include "support/ShownWindows.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const DWORD kWaitMs = 30000;
const WPARAM kShowActivity = MainWindowMessage::kCommandFirstPlugin + 1;
const DWORD kTimerValue = 10;

// The organisation of the shared data folder, answered in the test's process.
class FolderOrganisation : public OrgCommandSender {
public:
    explicit FolderOrganisation(const std::string& dataPath) { data_.Init(dataPath, 1); }
    intptr_t Send(int code, OrgCommandBlock* block) override
    {
        return DispatchOrgCommand(data_, code, block);
    }

private:
    OrgFileWin files_;
    OrgData data_{files_};
};

struct Pc {
    Pc(const std::string& name, const std::string& dataPath) : folder(name)
    {
        folder.AddFixture("fixture_plugin3", "A.DLL");
        CopyFileA(FW_MIRREL_DLL, (folder.Path() + "\\Mirrel.DLL").c_str(), FALSE);
        folder.AddFixture("fixture_org_watch", "SYS\\Lunnet.DLL");
        folder.WriteBinary("TimerValue", &kTimerValue, sizeof kTimerValue);
        if (!dataPath.empty())
            folder.WriteFile("FERROWYN.INI", "DATA_PATH " + dataPath + "\r\nACCESS_MODE 1\r\n");
    }

    // Logs user on and shows the activity list; its window.
    HWND Start(DWORD user, const char* password)
    {
        folder.WriteBinary("UserID", &user, sizeof user);
        program.reset(new VantorProcess(folder));
        mainWindow = program->LogOn(password) ? program->WaitForMainWindow() : nullptr;
        if (mainWindow == nullptr) return nullptr;
        DWORD_PTR result = 0;
        SendMessageTimeoutA(mainWindow, WM_COMMAND, kShowActivity, 1, SMTO_NORMAL, kWaitMs,
                            &result);
        for (DWORD waited = 0; waited < kWaitMs; waited += 50) {
            list = FindChildOfClass(mainWindow, "Mirrel_WINDOW");
            if (list != nullptr && IsWindowVisible(list)) return list;
            Sleep(50);
        }
        return nullptr;
    }

    // A dialog of this PC's program with that caption and control, once it shows; or null.
    HWND WaitForDialog(const char* caption, int control) const
    {
        DWORD process = 0;
        GetWindowThreadProcessId(mainWindow, &process);
        return WaitForShownDialog(caption, control, process, kWaitMs);
    }

    // A list command that opens the edit dialog; the dialog.
    HWND OpenEdit(WPARAM command) const
    {
        PostMessageA(list, WM_COMMAND, command, 0);
        return WaitForDialog("アクティビティ", IDC_MIRREL_SELECTOR);
    }

    // The visible desktop labels of this PC's program.
    int LabelCount() const
    {
        DWORD process = 0;
        GetWindowThreadProcessId(mainWindow, &process);
        return static_cast<int>(ShownTopLevels(process, "Mirrel_LabelWndClass").size());
    }

    void Close()
    {
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, program->WaitForExit(kWaitMs));
    }

    ProgramFolder folder;
    std::unique_ptr<VantorProcess> program;
    HWND mainWindow = nullptr;
    HWND list = nullptr;
};

// As the user does: the focus in the worker's user field, then a user picked in the chart.
void PickWorker(HWND dialog, int32_t user)
{
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_MIRREL_WORKER_USER, EN_SETFOCUS),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_MIRREL_WORKER_USER)));
    SendMessageA(dialog, SelectorAnchorMessage::UM_SELECTION_CHANGED, 1, user);
}

std::string Text(HWND dialog, int id)
{
    char text[256] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// The workers of owner's activities as the folder holds them.
std::vector<int32_t> Workers(const std::string& dataPath, int32_t owner)
{
    ServiceDataSender reader(owner, 17, dataPath);
    DataServiceLink link(reader);
    FolderOrganisation org(dataPath);
    std::vector<int32_t> workers;
    for (const ActivityItem& item : StoredActivities(link, org, owner))
        workers.push_back(item.Data().worker.user);
    return workers;
}

TEST(MirrelDialogsProgram, AnActivityMadeOnOnePcIsFoundAndMovedOnTheOthers)
{
    Pc a("mirrel_dialogs_a", "");
    ASSERT_TRUE(a.Start(10002, "user02"));
    const std::string dataPath = a.folder.Path() + "\\Data";

    // A: a new activity for B's user, stuck to the desktop.
    HWND dialog = a.OpenEdit(10123);
    ASSERT_TRUE(dialog);
    PickWorker(dialog, 10003);
    EXPECT_EQ("高橋大輔", Text(dialog, IDC_MIRREL_WORKER_USER));
    SetDlgItemTextA(dialog, IDC_MIRREL_TITLE, "二台の仕事");
    SendDlgItemMessageA(dialog, IDC_MIRREL_TO_DESKTOP, BM_SETCHECK, BST_CHECKED, 0);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    for (DWORD waited = 0; waited < kWaitMs && Workers(dataPath, 10003).empty(); waited += 200)
        Sleep(200);
    EXPECT_EQ(std::vector<int32_t>{10003}, Workers(dataPath, 10003));
    for (DWORD waited = 0; waited < kWaitMs && a.LabelCount() == 0; waited += 100) Sleep(100);
    EXPECT_EQ(1, a.LabelCount());

    // B finds it in his list: the change command on his first row opens it.
    Pc b("mirrel_dialogs_b", dataPath);
    ASSERT_TRUE(b.Start(10003, "user03"));
    dialog = b.OpenEdit(10124);
    ASSERT_TRUE(dialog);
    EXPECT_EQ("二台の仕事", Text(dialog, IDC_MIRREL_TITLE));
    EXPECT_EQ("佐々木美咲", Text(dialog, IDC_MIRREL_REQUESTER_USER));
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);

    // A hands it to a third user: it leaves B's place and is kept at 10001's and A's.
    const HWND deadline = [&] {
        PostMessageA(a.list, WM_COMMAND, ActivityCommand::kDeadline, 0);
        return a.WaitForDialog("完了表示期限", IDC_MIRREL_DEADLINE_LIST);
    }();
    ASSERT_TRUE(deadline);
    SendDlgItemMessageA(deadline, IDC_MIRREL_DEADLINE_LIST, CB_SETCURSEL, 0, 0);
    PostMessageA(deadline, WM_COMMAND, IDOK, 0);
    for (DWORD waited = 0; IsWindow(deadline) && waited < kWaitMs; waited += 50) Sleep(50);
    ASSERT_FALSE(IsWindow(deadline));
    dialog = a.OpenEdit(10124);
    ASSERT_TRUE(dialog);
    PickWorker(dialog, 10001);
    EXPECT_EQ("山本健一", Text(dialog, IDC_MIRREL_WORKER_USER));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    for (DWORD waited = 0; waited < kWaitMs && Workers(dataPath, 10001).empty(); waited += 200)
        Sleep(200);
    EXPECT_EQ(std::vector<int32_t>{10001}, Workers(dataPath, 10001));
    EXPECT_EQ(std::vector<int32_t>{10001}, Workers(dataPath, 10002));
    EXPECT_TRUE(Workers(dataPath, 10003).empty());
    b.Close();
    a.Close();

    // A's user on a third PC: his label and his deadline come back.
    Pc c("mirrel_dialogs_c", dataPath);
    ASSERT_TRUE(c.Start(10002, "user02"));
    for (DWORD waited = 0; waited < kWaitMs && c.LabelCount() == 0; waited += 100) Sleep(100);
    EXPECT_EQ(1, c.LabelCount());
    PostMessageA(c.list, WM_COMMAND, ActivityCommand::kDeadline, 0);
    const HWND kept = c.WaitForDialog("完了表示期限", IDC_MIRREL_DEADLINE_LIST);
    ASSERT_TRUE(kept);
    EXPECT_EQ("今日中", Text(kept, IDC_MIRREL_DEADLINE_LIST));
    PostMessageA(kept, WM_COMMAND, IDCANCEL, 0);
    c.Close();
}

// The clipboard between two programs: a copy made on A is pasted on B's empty row as a second
// activity of the same content.
TEST(MirrelDialogsProgram, ACopyMadeInOneProgramIsPastedInAnother)
{
    Pc a("mirrel_clip_a", "");
    ASSERT_TRUE(a.Start(10002, "user02"));
    const std::string dataPath = a.folder.Path() + "\\Data";
    const HWND dialog = a.OpenEdit(10123);
    ASSERT_TRUE(dialog);
    PickWorker(dialog, 10003);
    SetDlgItemTextA(dialog, IDC_MIRREL_TITLE, "写し元");
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    for (DWORD waited = 0; waited < kWaitMs && Workers(dataPath, 10003).empty(); waited += 200)
        Sleep(200);
    ASSERT_EQ(1u, Workers(dataPath, 10003).size());
    PostMessageA(a.list, WM_COMMAND, ActivityCommand::kCopy, 0);
    SIZE_T size = 0;
    for (DWORD waited = 0; waited < kWaitMs && size == 0; waited += 100) {
        Sleep(100);
        if (!OpenClipboard(nullptr)) continue;
        const HANDLE block = GetClipboardData(CF_TEXT);
        size = block != nullptr ? GlobalSize(block) : 0;
        CloseClipboard();
    }
    EXPECT_GE(size, 804u);

    Pc b("mirrel_clip_b", dataPath);
    ASSERT_TRUE(b.Start(10003, "user03"));
    SendMessageA(b.list, WM_KEYDOWN, VK_END, 0);
    SendMessageA(b.list, WM_KEYUP, VK_END, 0xC0000000);
    PostMessageA(b.list, WM_COMMAND, ActivityCommand::kPaste, 0);
    for (DWORD waited = 0; waited < 10000 && Workers(dataPath, 10003).size() < 2; waited += 200)
        Sleep(200);
    EXPECT_EQ((std::vector<int32_t>{10003, 10003}), Workers(dataPath, 10003));
    b.Close();
    a.Close();
}

// The header's button of a column (0 check, 1 requester, ... 6 end date) of a PC's list.
HWND HeaderButton(HWND list, int column)
{
    const HWND header = FindWindowExA(list, nullptr, "HeaderControlClass", nullptr);
    const std::string name = "HeaderButtonClass" + std::to_string(column);
    return header != nullptr ? FindWindowExA(header, nullptr, name.c_str(), nullptr) : nullptr;
}

int WidthOf(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect.right - rect.left;
}

// A press on a point of a header button and its release there or dx further on, as the mouse
// gives them, each handled before the next.
void PressAndRelease(HWND button, POINT at, int dx)
{
    const HWND header = GetParent(button);
    POINT end = at;
    MapWindowPoints(button, header, &end, 1);
    end.x += dx;
    DWORD_PTR result = 0;
    SendMessageTimeoutA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y), SMTO_NORMAL,
                        kWaitMs, &result);
    SendMessageTimeoutA(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end.x, end.y), SMTO_NORMAL,
                        kWaitMs, &result);
    SendMessageTimeoutA(header, WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y), SMTO_NORMAL, kWaitMs,
                        &result);
}

std::vector<int32_t> StoredHeaderEntry(const std::string& dataPath, const char* key)
{
    ServiceDataSender reader(10002, 18, dataPath);
    DataServiceLink link(reader);
    return StoredSettingsEntry(link, 10002, key);
}

// The header's widths and sort set on PC A come back for the same user on PC B, started after
// A has closed: B shows the widths and keeps the sort.
TEST(MirrelDialogsProgram, TheHeaderSetOnOnePcComesBackOnTheUsersOther)
{
    Pc a("mirrel_header_a", "");
    ASSERT_TRUE(a.Start(10002, "user02"));
    const std::string dataPath = a.folder.Path() + "\\Data";
    const HWND check = HeaderButton(a.list, 0);
    const HWND requester = HeaderButton(a.list, 1);
    ASSERT_TRUE(check && requester);
    const int checkWidth = WidthOf(check);
    const int requesterWidth = WidthOf(requester);
    // The boundary between the check and the requester carried 30 px right, then a click on
    // the requester's title.
    PressAndRelease(check, {checkWidth - 1, 5}, 30);
    PressAndRelease(requester, {WidthOf(requester) / 2, 5}, 0);
    EXPECT_NEAR(checkWidth + 30, WidthOf(check), 2);
    EXPECT_NEAR(requesterWidth - 30, WidthOf(requester), 2);
    a.Close();
    const std::vector<int32_t> ratios = StoredHeaderEntry(dataPath, "HD_RATIO");
    EXPECT_EQ((std::vector<int32_t>{0, 1, 0, 0, 0, 0, 0}), StoredHeaderEntry(dataPath, "HD_SORT"));

    Pc b("mirrel_header_b", dataPath);
    ASSERT_TRUE(b.Start(10002, "user02"));
    EXPECT_NEAR(checkWidth + 30, WidthOf(HeaderButton(b.list, 0)), 2);
    EXPECT_NEAR(requesterWidth - 30, WidthOf(HeaderButton(b.list, 1)), 2);
    b.Close();
    EXPECT_EQ(ratios, StoredHeaderEntry(dataPath, "HD_RATIO"));
    EXPECT_EQ((std::vector<int32_t>{0, 1, 0, 0, 0, 0, 0}), StoredHeaderEntry(dataPath, "HD_SORT"));
}

// The administrator's name and his section's renamed in the folder while he works: the list
// goes on with the names it read at the start until he returns from the administration panel
// by its last line; from then on a new activity names him as the organisation does now.
TEST(MirrelDialogsProgram, AReLogonReadsTheUsersNamesAnew)
{
    Pc a("mirrel_relogon", "");
    ASSERT_TRUE(a.Start(10001, "admin01"));
    const std::string dataPath = a.folder.Path() + "\\Data";
    const auto requester = [&] {
        const HWND dialog = a.OpenEdit(10123);
        if (dialog == nullptr) return std::string("no dialog");
        const std::string names = Text(dialog, IDC_MIRREL_REQUESTER_SECTION) + " " +
                                  Text(dialog, IDC_MIRREL_REQUESTER_USER);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        for (DWORD waited = 0; waited < kWaitMs && IsWindow(dialog); waited += 50) Sleep(50);
        return names;
    };
    EXPECT_EQ("総務部 山本健一", requester());
    {
        OrgFileWin files;
        OrgData org(files);
        ASSERT_EQ(1, org.Init(dataPath, 1));
        std::strcpy(org.FindUser(10001)->name, "山本健二");
        std::strcpy(org.FindSection(100)->name, "総務本部");
        ASSERT_EQ(1, org.SaveFile(OrgData::kUserFile));
        ASSERT_EQ(1, org.SaveFile(OrgData::kSectionFile));
    }
    EXPECT_EQ("総務部 山本健一", requester());

    PostMessageA(a.mainWindow, WM_SYSCOMMAND, MainWindowMessage::kSysAdminLogon, 0);
    VantorProcess::Box box;
    ASSERT_TRUE(a.program->AnswerBox(&box));
    HWND panel = nullptr;
    for (DWORD waited = 0; waited < kWaitMs && !panel; waited += 50, Sleep(50))
        panel = FindAdminPanel(a.mainWindow);
    ASSERT_TRUE(panel);
    ClickPanelLine(panel, 9);
    for (DWORD waited = 0; waited < kWaitMs && FindAdminPanel(a.mainWindow); waited += 50)
        Sleep(50);
    ASSERT_FALSE(FindAdminPanel(a.mainWindow));
    for (DWORD waited = 0; waited < kWaitMs && !IsWindowVisible(a.list); waited += 50) Sleep(50);
    EXPECT_EQ("総務本部 山本健二", requester());
    a.Close();
}

}  // namespace
