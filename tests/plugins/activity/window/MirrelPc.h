#pragma once
// One PC running Mirrel.DLL in the real Vantor.exe, beside a stand-in plug-in "A.DLL" (first,
// so that the activity plug-in starts when the user switches to it) and a stand-in
// organisation pane that logs the selection it is told and watches what reaches the host's
// main window (its timer registrations and the activity plug-in's data messages). The
// settings item is read from or written to the data folder with the plug-ins' own settings
// class.
#include "foundation/ByteOrder.h"
#include "host/shell/MainWindowCommands.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/ProgramFolder.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

const DWORD kTimeoutMs = 30000;
const int32_t kUser = DemoLogon::kUserId;
// The host's period is the update interval of 10 seconds.
const DWORD kTimerValue = 10;
const WPARAM kShowFirst = MainWindowMessage::kCommandFirstPlugin;
const WPARAM kShowActivity = MainWindowMessage::kCommandFirstPlugin + 1;

using Entries = std::map<std::string, std::vector<uint8_t>>;

inline std::vector<uint8_t> Int32s(std::initializer_list<int32_t> values)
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

    // Logs on the folder's last user with his password (the demo user's by default).
    void Start(const char* password = nullptr)
    {
        program.reset(new VantorProcess(folder));
        mainWindow = password == nullptr        ? program->LogOnAndWait()
                     : program->LogOn(password) ? program->WaitForMainWindow()
                                                : nullptr;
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

    // The host's update interval at its longest, so that the test's own ticks are the only
    // ones and none comes between another PC's change and this one's store.
    void TickOnlyWhenAsked()
    {
        const DWORD longest = 7200;
        folder.WriteBinary("TimerValue", &longest, sizeof longest);
    }

    // Logs on and shows the list; whether it came up.
    bool OpenList(const char* password = nullptr)
    {
        Start(password);
        if (!mainWindow) return false;
        Show(kShowActivity);
        list = WaitForVisible("Mirrel_WINDOW");
        return list != nullptr;
    }

    // As the host's update button does: the changes fetched and the windows ticked.
    void Tick()
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(mainWindow, WM_COMMAND, MainWindowMessage::kCommandFetchUpdates, 0,
                            SMTO_NORMAL, kTimeoutMs, &result);
    }

    // The rows the list holds, from its scroll bar's range (1 to rows + 1).
    int Rows() const
    {
        const HWND bar = FindWindowExA(list, nullptr, "SCROLLBAR", nullptr);
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE;
        if (bar == nullptr || !GetScrollInfo(bar, SB_CTL, &info)) return -1;
        return info.nMax - 1;
    }

    // A key pressed and let go on the list.
    void Key(WPARAM key)
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(list, WM_KEYDOWN, key, 1, SMTO_NORMAL, kTimeoutMs, &result);
        SendMessageTimeoutA(list, WM_KEYUP, key, 0xC0000001, SMTO_NORMAL, kTimeoutMs, &result);
    }

    // A command of the list's menu on the cursor's row, done when this returns.
    void Command(int command)
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(list, WM_COMMAND, static_cast<WPARAM>(command), 0, SMTO_NORMAL,
                            kTimeoutMs, &result);
    }
    // The same for a command that opens a box, which the test answers.
    void PostCommand(int command)
    {
        PostMessageA(list, WM_COMMAND, static_cast<WPARAM>(command), 0);
    }

    // Waits until the list has ended what it did after the test answered its last box.
    void Settle()
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(list, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, &result);
    }

    // Waits until a message box of the program is open; whether one came.
    bool WaitForBox() const
    {
        for (DWORD waited = 0; waited < kTimeoutMs; waited += 50) {
            const HWND box = FindTopLevelOfClass(mainWindow, "#32770");
            if (box && IsWindowVisible(box) && GetDlgItem(box, 0xFFFF)) return true;
            Sleep(50);
        }
        return false;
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
    HWND list = nullptr;
};
