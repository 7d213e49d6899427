// Mirrel.DLL's dialogs in the real Vantor.exe on PCs that share one data folder: 佐々木美咲
// (10002) on PC A makes an activity for 高橋大輔 (10003) of PC B, who finds it in his list; A
// then hands it to 山本健一 (10001), and the folder keeps it at its new worker's place only. A's
// desktop label and display deadline come back when A's user starts on a third PC. The
// dialogs are filled from the test as the user would (the focus in a party's field, a pick of
// the chart, texts, boxes); what was stored is read back from the folder.
#include "plugins/activity/ActivityTestSupport.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileWin.h"
#include "host/orgselect/OrgCommandSender.h"
#include "foundation/protocol/OrgLibraryMessages.h"
#include "host/shell/MainWindowCommands.h"
#include "plugins/activity/window/MirrelResources.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/ProgramFolder.h"
#include "support/ServiceDataSender.h"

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
        for (DWORD waited = 0; waited < kWaitMs; waited += 50) {
            HWND dialog = nullptr;
            while ((dialog = FindWindowExA(nullptr, dialog, "#32770", caption)) != nullptr) {
                DWORD owner = 0;
                GetWindowThreadProcessId(dialog, &owner);
                if (owner == process && GetDlgItem(dialog, control) != nullptr &&
                    IsWindowVisible(dialog))
                    return dialog;
            }
            Sleep(50);
        }
        return nullptr;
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
        struct Found {
            DWORD process;
            int count;
        } found = {0, 0};
        GetWindowThreadProcessId(mainWindow, &found.process);
        EnumWindows(
            [](HWND window, LPARAM lParam) -> BOOL {
                auto* found = reinterpret_cast<Found*>(lParam);
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                char name[64] = {};
                GetClassNameA(window, name, sizeof name);
                if (process == found->process && IsWindowVisible(window) &&
                    std::strncmp(name, "Mirrel_LabelWndClass", 20) == 0)
                    ++found->count;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found.count;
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
        PostMessageA(a.list, WM_COMMAND, 10134, 0);
        return a.WaitForDialog("完了表示期限", IDC_MIRREL_DEADLINE_LIST);
    }();
    ASSERT_TRUE(deadline);
    SendDlgItemMessageA(deadline, IDC_MIRREL_DEADLINE_LIST, CB_SETCURSEL, 0, 0);
    PostMessageA(deadline, WM_COMMAND, IDOK, 0);
    Sleep(500);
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
    PostMessageA(c.list, WM_COMMAND, 10134, 0);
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
    PostMessageA(a.list, WM_COMMAND, 10122, 0);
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
    PostMessageA(b.list, WM_COMMAND, 10131, 0);
    for (DWORD waited = 0; waited < 10000 && Workers(dataPath, 10003).size() < 2; waited += 200)
        Sleep(200);
    EXPECT_EQ((std::vector<int32_t>{10003, 10003}), Workers(dataPath, 10003));
    b.Close();
    a.Close();
}

}  // namespace
