// Quelm.DLL in the real Vantor.exe on PC A, beside PC B running the messages fixture on the
// same data folder: what B stores for A's user shows in A's message window after one tick of
// A's host, goes again when B deletes it, and an urgent message brings its notice once.
#include "../MessagesPc.h"

#include "foundation/ByteOrder.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginMessages.h"
#include "plugins/messages/MessageSettings.h"
#include "plugins/messages/window/MessageWindowCommands.h"
#include "plugins/messages/window/QuelmResources.h"
#include "plugins/shared/printsetup/PrintSetupResources.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/ProgramFolder.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const DWORD kUser = 10002;
// The program's version word, which names the settings item.
const uint32_t kVersion = 0x00010000;

using Entries = std::map<std::string, std::vector<uint8_t>>;

// The pixels of a colour in a rectangle of a window's client area, as the screen shows it
// (copied in one piece: a pixel at a time takes minutes under Wine).
int CountColour(HWND window, const RECT& rect, COLORREF colour)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return 0;
    POINT origin = {rect.left, rect.top};
    ClientToScreen(window, &origin);
    const HDC screen = GetDC(nullptr);
    const HDC copy = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    int count = 0;
    const DWORD* pixels = static_cast<const DWORD*>(bits);
    const DWORD wanted = GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
    for (int i = 0; pixels && i < width * height; ++i) count += (pixels[i] & 0xFFFFFF) == wanted;
    SelectObject(copy, old);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(nullptr, screen);
    return count;
}

struct QuelmPc {
    explicit QuelmPc(const std::string& name, bool start = true) : folder(name)
    {
        CopyFileA(FW_QUELM_DLL, (folder.Path() + "\\Quelm.DLL").c_str(), FALSE);
        folder.WriteFile("FERROWYN.INI", "DATA_PATH Data\r\nACCESS_MODE 1\r\n");
        folder.WriteBinary("UserID", &kUser, sizeof kUser);
        if (start) Start();
    }

    void Start()
    {
        program.reset(new VantorProcess(folder));
        if (program->LogOn("user02")) mainWindow = program->WaitForMainWindow();
        if (mainWindow) window = FindChildOfClass(mainWindow, "MessageWindow");
    }

    void Close()
    {
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, program->WaitForExit());
    }

    // The user's settings item as the data folder holds it, or a write of entries into it.
    Entries Settings(const Entries* write = nullptr) const
    {
        ServiceDataSender service(kUser, 19, folder.Path() + "\\Data");
        DataServiceLink link(service);
        UserSettings settings = MessageSettings::Item(link, kUser, kVersion);
        if (write != nullptr) {
            for (const auto& entry : *write)
                settings.Set(entry.first.c_str(), static_cast<int32_t>(entry.second.size()),
                             entry.second.data());
            settings.Save();
            return *write;
        }
        settings.Load();
        Entries entries;
        for (const char* key :
             {"RowHeight", "SendTime", "SendName", "ReplyTime", "ReplyName", "DisplayDays",
              "SortState", "Dispatch", "Password", "Organization", "ReloadTime"}) {
            uint32_t length = 0;
            if (settings.Get(key, &length, nullptr) != 1) continue;
            std::vector<uint8_t> data(length + 1);
            settings.Get(key, &length, data.data());
            data.resize(length);
            entries[key] = data;
        }
        return entries;
    }

    // As the host's update command does: the changes fetched and every window ticked.
    void Tick()
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(mainWindow, MainWindowMessage::UM_FETCH_UPDATES, 2, 0, SMTO_NORMAL,
                            kTimeoutMs, &result);
        PostMessageA(mainWindow, MainWindowMessage::UM_FIRE_TIMERS, 0, 0);
    }

    // Red text in the list: the messages to the user that wait for an answer.
    int RedPixels()
    {
        SetWindowPos(mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        DWORD_PTR result = 0;
        SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, &result);
        Sleep(400);
        RECT client = {};
        GetClientRect(window, &client);
        client.top = 24;
        return CountColour(window, client, kRed);
    }

    // Ticks until the list shows red or not; whether it did.
    bool TickUntilRed(bool red)
    {
        for (int tick = 0; tick < 20; ++tick) {
            Tick();
            if ((RedPixels() > 0) == red) return true;
        }
        return false;
    }

    ProgramFolder folder;
    std::unique_ptr<VantorProcess> program;
    HWND mainWindow = nullptr;
    HWND window = nullptr;
};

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

std::vector<uint8_t> Int32s(std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> bytes;
    for (int32_t value : values) ByteOrder::Append32(&bytes, static_cast<uint32_t>(value));
    return bytes;
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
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
