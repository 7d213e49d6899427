#pragma once
// One PC running the activity fixture plug-in (tests/fixtures/ActivityFixturePlugin.cpp) in
// the real Vantor.exe, logged on as a user, driven through the fixture's probe window.
#include "support/ActivityProbe.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

const DWORD kActivityTimeoutMs = 30000;

struct ActivityPc {
    explicit ActivityPc(const std::string& name) : folder(name)
    {
        folder.AddFixture("activity_fixture", "M.DLL");
    }

    // Starts the program logged on as user and finds the probe; the start's log line.
    std::string Start(DWORD user, const char* password)
    {
        folder.WriteBinary("UserID", &user, sizeof user);
        const size_t before = Lines("start").size();
        program.reset(new VantorProcess(folder));
        mainWindow = program->LogOn(password) ? program->WaitForMainWindow() : nullptr;
        probe = mainWindow ? FindChildOfClass(mainWindow, ActivityProbe::kClassName) : nullptr;
        const std::vector<std::string> lines = Lines("start");
        return lines.size() > before ? lines.back() : "";
    }

    // Posts a probe message and waits for the fixture's next line that begins with prefix;
    // the line, or "" when none came in time.
    std::string Drive(UINT message, WPARAM wParam, LPARAM lParam, const std::string& prefix)
    {
        const size_t before = Lines(prefix).size();
        EXPECT_NE(0, PostMessageA(probe, message, wParam, lParam));
        for (DWORD waited = 0; waited < kActivityTimeoutMs; waited += 50) {
            const std::vector<std::string> lines = Lines(prefix);
            if (lines.size() > before) return lines[before];
            Sleep(50);
        }
        return "";
    }

    // The rows after the host fetched the other PCs' changes and ticked the fixture.
    std::string Tick()
    {
        const std::string line = Drive(ActivityProbe::kTick, 0, 0, "ticked rows");
        return line.empty() ? line : line.substr(7);
    }

    std::vector<std::string> Lines(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : folder.FixtureLog()) {
            if (line.rfind("activity_fixture " + prefix, 0) == 0) lines.push_back(line.substr(17));
        }
        return lines;
    }

    void Close()
    {
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, program->WaitForExit(kActivityTimeoutMs));
    }

    ProgramFolder folder;
    std::unique_ptr<VantorProcess> program;
    HWND mainWindow = nullptr;
    HWND probe = nullptr;
};
