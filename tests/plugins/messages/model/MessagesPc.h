#pragma once
// One PC running the messages fixture plug-in ("M.DLL") in the real Vantor.exe: its program
// folder on a data folder, a demo user logged on, and the fixture's probe window, driven with
// the probe messages of support/MessagesProbe.h and read back from "fixture.log".
#include "support/MessagesProbe.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

const DWORD kTimeoutMs = 30000;

struct MessagesPc {
    // extra runs on the folder before the program starts (registry values, files).
    template <typename Prepare>
    MessagesPc(const std::string& name, const std::string& dataPath, DWORD user,
               const char* password, Prepare extra)
        : folder(name), program(Prepared(folder, dataPath, user, extra))
    {
        if (program.LogOn(password)) mainWindow = program.WaitForMainWindow();
        if (mainWindow) probe = FindChildOfClass(mainWindow, MessagesProbe::kClassName);
    }
    MessagesPc(const std::string& name, const std::string& dataPath, DWORD user,
               const char* password)
        : MessagesPc(name, dataPath, user, password, [](const ProgramFolder&) {})
    {
    }

    template <typename Prepare>
    static const ProgramFolder& Prepared(const ProgramFolder& folder, const std::string& dataPath,
                                         DWORD user, Prepare extra)
    {
        folder.AddFixture("messages_fixture", "M.DLL");
        folder.WriteFile("FERROWYN.INI", "DATA_PATH " + dataPath + "\r\nACCESS_MODE 1\r\n");
        folder.WriteBinary("UserID", &user, sizeof user);
        extra(folder);
        return folder;
    }

    // Posts a probe message and waits for the fixture's next log line that begins with
    // prefix; the line, or "" when none came in time.
    std::string Drive(UINT message, WPARAM wParam, LPARAM lParam, const std::string& prefix,
                      DWORD timeoutMs = kTimeoutMs)
    {
        const size_t before = Lines(prefix).size();
        EXPECT_NE(0, PostMessageA(probe, message, wParam, lParam));
        return NextLine(prefix, before, timeoutMs);
    }

    // The fixture's log line with the given prefix after the first `before` of them.
    std::string NextLine(const std::string& prefix, size_t before,
                         DWORD timeoutMs = kTimeoutMs) const
    {
        for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
            const std::vector<std::string> lines = Lines(prefix);
            if (lines.size() > before) return lines[before];
            Sleep(50);
        }
        return "";
    }

    // The rows logged by the tick that the probe asks of the host.
    std::string Tick() { return Drive(MessagesProbe::kTick, 0, 0, "rows"); }

    // Ticks until the host stops holding message queries back after its start.
    void WaitForRows()
    {
        for (int tick = 0; tick < 20 && Tick() == "rows refused"; ++tick) Sleep(500);
    }

    std::vector<std::string> Lines(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : folder.FixtureLog()) {
            if (line.rfind("messages_fixture " + prefix, 0) == 0) lines.push_back(line.substr(17));
        }
        return lines;
    }

    std::string LastLine(const std::string& prefix) const
    {
        const std::vector<std::string> lines = Lines(prefix);
        return lines.empty() ? "" : lines.back();
    }

    void Close()
    {
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, program.WaitForExit());
    }

    ProgramFolder folder;
    VantorProcess program;
    HWND mainWindow = nullptr;
    HWND probe = nullptr;
};

// Keys are told apart by start time to the second; a second PC starts after a tick.
inline void WaitForNextSecond()
{
    SYSTEMTIME start;
    GetLocalTime(&start);
    for (int waited = 0; waited < 1500; waited += 10) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        if (now.wSecond != start.wSecond) return;
        Sleep(10);
    }
}
