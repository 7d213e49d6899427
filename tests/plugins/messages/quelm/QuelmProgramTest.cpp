// Quelm.DLL in the real Vantor.exe on PC A, beside PC B running the messages fixture on the
// same data folder: what B stores for A's user shows in A's message window after one tick of
// A's host, goes again when B deletes it, and an urgent message brings its notice once.
#include "QuelmPc.h"

#include "foundation/ByteOrder.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginMessages.h"
#include "plugins/messages/MessageSettings.h"
#include "plugins/messages/view/MessageWindowCommands.h"
#include "plugins/messages/window/QuelmResources.h"
#include "plugins/shared/printsetup/PrintSetupResources.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/ProgramFolder.h"
#include "support/PointerInput.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(QuelmProgram, MessagesOfAnotherPcShowAfterOneTick)
{
    QuelmPc a("quelm_pc_a");
    ASSERT_TRUE(a.window) << "the message window in the plug-in pane";
    EXPECT_TRUE(IsWindowVisible(a.window));
    WaitForNextSecond();
    MessagesPc b("quelm_pc_b", a.folder.Path() + "\\Data", 10003, "user03");
    ASSERT_TRUE(b.probe);
    b.WaitForRows();
    EXPECT_FALSE(a.TickUntilRed(true)) << "nothing for A yet";

    EXPECT_EQ("sent 1 0", b.Drive(MessagesProbe::kSend, 10002, 1, "sent"));
    EXPECT_TRUE(a.TickUntilRed(true)) << "B's message listed on A";
    b.Tick();
    EXPECT_EQ("deleted 1 0", b.Drive(MessagesProbe::kDelete, 1, 0, "deleted"));
    EXPECT_TRUE(a.TickUntilRed(false)) << "B's deletion seen on A";

    // An urgent message: its notice once, though the host ticks on.
    b.folder.WriteFile("probe-records.txt", "10003 10002 0 1 0 -1 0 0 0|至急の確認|\r\n");
    EXPECT_EQ("stored 1 0", b.Drive(MessagesProbe::kStoreRecords, 0, 0, "stored"));
    a.Tick();
    VantorProcess::Box box;
    ASSERT_TRUE(a.program->AnswerBoxWith(&box, IDNO));
    EXPECT_EQ("FERROWYN  通知", box.caption);
    EXPECT_NE(std::string::npos, box.text.find("「至急の確認」\nいますぐ返答しますか？"))
        << box.text;
    a.Tick();
    a.Tick();
    EXPECT_FALSE(a.program->AnswerBox(&box, 3000)) << box.text;

    // Host messages out of their ranges and a tick of a key that is not the window's change
    // nothing and are answered; the window still lists the message.
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
    } odd[] = {
        {PluginMessage::UM_FONT_SIZE, 0, 3, 1},
        {PluginMessage::UM_FONT_SIZE, 3, 3, 1},
        {PluginMessage::UM_FONT_SIZE, 2, 0, 1},
        {PluginMessage::UM_FONT_SIZE, 2, 6, 1},
        {PluginMessage::UM_USER_ACTIVE, 0, 1, 1},
        {PluginMessage::UM_ASSISTANT_RESERVED, 0, 0, 1},
        {WM_TIMER, 999, 0, 0},
    };
    for (const auto& o : odd) {
        DWORD_PTR result = 0;
        ASSERT_TRUE(SendMessageTimeoutA(a.window, o.message, o.wParam, o.lParam, SMTO_NORMAL,
                                        kTimeoutMs, &result))
            << o.message;
        EXPECT_EQ(o.answer, static_cast<LRESULT>(result)) << o.message << " " << o.wParam;
    }
    EXPECT_TRUE(a.TickUntilRed(true));

    b.Close();
    a.Close();
}

std::string ClassOf(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The right button below the rows offers "メッセージ作成", which opens the message dialog with
// its recipient selector; a row of the selector clicked with the pointer becomes a recipient,
// and "送信" closes the dialog. The Yes of an urgent message's notice opens the answer dialog
// over the message's popup.
TEST(QuelmProgram, TheMenuAndTheUrgentNoticeOpenTheMessageDialogs)
{
    QuelmPc a("quelm_commands");
    ASSERT_TRUE(a.window);
    SetWindowPos(a.mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(a.mainWindow);
    RECT client = {};
    GetClientRect(a.window, &client);
    POINT below = {client.right / 2, client.bottom - 12};
    ClientToScreen(a.window, &below);
    ClickAt(below, true);
    ASSERT_TRUE(WaitUntil([&] { return a.program->FindWindowOfClass("#32768", true) != nullptr; }))
        << "the right-button menu";
    Key(VK_DOWN);
    Key(VK_RETURN);
    const HWND dialog = WaitForDialogWith(*a.program, 1060);
    ASSERT_TRUE(dialog) << "dialog 4010";
    const HWND selector = GetDlgItem(dialog, 1060);
    EXPECT_EQ("LUNNET_QUELM_SelectUser", ClassOf(selector));
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump(300);
    // Rows of 20 pixels: "いつもの", the organisation's root, then its first entry.
    POINT row = {30, 50};
    ClientToScreen(selector, &row);
    ClickAt(row);
    const HWND box = GetDlgItem(dialog, 1059);
    EXPECT_TRUE(WaitUntil([&] { return SendMessageA(box, CB_GETCOUNT, 0, 0) == 1; }))
        << "the picked row in the recipient box";
    SendMessageA(GetDlgItem(dialog, 1004), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>("会議室の予約をお願いします"));
    PostMessageA(dialog, WM_COMMAND, 1068, 0);
    VantorProcess::Box notice;
    EXPECT_TRUE(WaitUntil([&] {
        a.program->AnswerBox(&notice, 50);
        return !IsWindow(dialog);
    })) << "送信 closes the dialog";

    // A click on the selected empty row below the rows writes a new message too.
    ClickAt(below);
    HWND again = WaitForDialogWith(*a.program, 1060, 2000);
    if (again == nullptr) {  // the first click only selected the row
        ClickAt(below);
        again = WaitForDialogWith(*a.program, 1060);
    }
    ASSERT_TRUE(again) << "dialog 4010 from the empty row";
    PostMessageA(again, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(again); }));

    // "返答表示期限" after the creation items: the period chosen is kept in the settings.
    ClickAt(below, true);
    ASSERT_TRUE(WaitUntil([&] { return a.program->FindWindowOfClass("#32768", true) != nullptr; }));
    Key(VK_UP);
    Key(VK_UP);
    Key(VK_UP);
    Key(VK_RETURN);
    const HWND period = WaitForDialogWith(*a.program, 1033);
    ASSERT_TRUE(period) << "dialog 4003";
    SendMessageA(GetDlgItem(period, 1033), CB_SETCURSEL, 8, 0);
    PostMessageA(period, WM_COMMAND, 1068, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(period); }));

    WaitForNextSecond();
    MessagesPc b("quelm_commands_b", a.folder.Path() + "\\Data", 10003, "user03");
    ASSERT_TRUE(b.probe);
    b.WaitForRows();
    b.folder.WriteFile("probe-records.txt", "10003 10002 0 1 0 -1 0 0 0|至急の確認|\r\n");
    EXPECT_EQ("stored 1 0", b.Drive(MessagesProbe::kStoreRecords, 0, 0, "stored"));
    a.Tick();
    VantorProcess::Box box2;
    ASSERT_TRUE(a.program->AnswerBoxWith(&box2, IDYES));
    const HWND answer = WaitForDialogWith(*a.program, 1014);
    ASSERT_TRUE(answer) << "dialog 4007";
    EXPECT_TRUE(a.program->FindWindowOfClass("Pelmo_INST_RICH", true)) << "the message's popup";
    PostMessageA(answer, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] {
        return !IsWindow(answer) && !a.program->FindWindowOfClass("Pelmo_INST_RICH", true);
    })) << "the popup closes with the dialog";

    b.Close();
    a.Close();
    EXPECT_EQ(Int32s({15}), a.Settings()["DisplayDays"]) << "two weeks, kept at the close";
}

// Stored values outside their ranges come back inside them after a run, and what the window
// keeps survives the restart: the password still inverted, the picked users whole ids only.
TEST(QuelmProgram, SettingsComeBackInTheirRangesAfterARestart)
{
    QuelmPc a("quelm_settings", false);
    std::vector<uint8_t> organization = Int32s({kUser});
    organization.insert(organization.end(), {1, 2, 3});
    const Entries stored = {
        {"RowHeight", Int32s({9})},     {"SendTime", Int32s({0})},
        {"SendName", Int32s({-5})},     {"SortState", Int32s({8})},
        {"DisplayDays", Int32s({40})},  {"Dispatch", Int32s({100})},
        {"ReloadTime", Int32s({30})},   {"Password", Bytes(InvertPassword("pw-alice"))},
        {"Organization", organization},
    };
    a.Settings(&stored);
    for (int run = 0; run < 2; ++run) {
        a.Start();
        ASSERT_TRUE(a.window) << run;
        a.Close();
        const Entries saved = a.Settings();
        const Entries expected = {
            {"RowHeight", Int32s({6})},        {"SendTime", Int32s({1})},
            {"SendName", Int32s({1})},         {"ReplyTime", Int32s({100})},
            {"ReplyName", Int32s({100})},      {"DisplayDays", Int32s({31})},
            {"SortState", Int32s({7})},        {"Dispatch", Int32s({99})},
            {"ReloadTime", Int32s({30})},      {"Password", Bytes(InvertPassword("pw-alice"))},
            {"Organization", Int32s({kUser})},
        };
        for (const auto& entry : expected) {
            ASSERT_TRUE(saved.count(entry.first)) << entry.first;
            EXPECT_EQ(entry.second, saved.at(entry.first)) << entry.first << " run " << run;
        }
    }
}

// A dialog of the program with the caption and a control, once it shows; or null.
HWND WaitForDialog(const char* caption, int control)
{
    for (DWORD waited = 0; waited < kTimeoutMs; waited += 50) {
        const HWND dialog = FindWindowA("#32770", caption);
        if (dialog != nullptr && GetDlgItem(dialog, control) != nullptr) return dialog;
        Sleep(50);
    }
    return nullptr;
}

bool WaitUntilClosed(HWND dialog)
{
    for (DWORD waited = 0; waited < kTimeoutMs; waited += 50) {
        if (!IsWindow(dialog)) return true;
        Sleep(50);
    }
    return false;
}

// The menu's mail settings are saved at once, the password with its bytes inverted; the
// print command's dialog says that an empty list has nothing to print.
TEST(QuelmProgram, MailSettingsAreSavedAtOnceAndAnEmptyListHasNothingToPrint)
{
    QuelmPc a("quelm_commands");
    ASSERT_TRUE(a.window);
    PostMessageA(a.window, WM_COMMAND, MessageWindowCommand::kMailSettings, 0);
    HWND dialog = WaitForDialog("メール設定", IDC_QUELM_SETTINGS_INTERVAL);
    ASSERT_TRUE(dialog);
    SendDlgItemMessageA(dialog, IDC_QUELM_SETTINGS_PASSWORD, WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>("pw-alice"));
    SendDlgItemMessageA(dialog, IDC_QUELM_SETTINGS_INTERVAL, WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>("5"));
    PostMessageA(dialog, WM_COMMAND, IDC_QUELM_SETTINGS_OK, 0);
    ASSERT_TRUE(WaitUntilClosed(dialog));
    // The window's thread answers once the command has run.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(a.window, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, &result);
    const Entries saved = a.Settings();
    ASSERT_TRUE(saved.count("Password"));
    EXPECT_EQ(Bytes(InvertPassword("pw-alice")), saved.at("Password"));
    EXPECT_EQ(Int32s({5}), saved.at("Dispatch"));

    PostMessageA(a.window, WM_COMMAND, MessageWindowCommand::kPrint, 0);
    const char* printer = std::getenv("FW_PRINT_OUT");
    if (printer != nullptr) {
        dialog = WaitForDialog("印刷", IDC_PRINTSETUP_SUMMARY);
        ASSERT_TRUE(dialog);
        char summary[1024] = {};
        GetDlgItemTextA(dialog, IDC_PRINTSETUP_SUMMARY, summary, sizeof summary);
        EXPECT_EQ(0u, std::string(summary).find("印刷するものがありません")) << summary;
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_PRINTSETUP_PRINT)));
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(WaitUntilClosed(dialog));
    }
    a.Close();
}

}  // namespace
