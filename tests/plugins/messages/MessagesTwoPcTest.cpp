// The messages plug-in's data libraries inside the real Vantor.exe on two PCs: two program
// folders on one data folder, two users of the demo organisation logged on, messages
// written, answered and deleted through the real data service in folder mode.
#include "support/MessagesProbe.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const DWORD kTimeoutMs = 30000;

// One PC: its folder with the messages fixture, the user logged on and the probe window.
struct Pc {
    Pc(const std::string& name, const std::string& dataPath, DWORD user, const char* password)
        : folder(name), program(Prepared(folder, dataPath, user))
    {
        if (program.LogOn(password)) mainWindow = program.WaitForMainWindow();
        if (mainWindow) probe = FindChildOfClass(mainWindow, MessagesProbe::kClassName);
    }

    static const ProgramFolder& Prepared(const ProgramFolder& folder, const std::string& dataPath,
                                         DWORD user)
    {
        folder.AddFixture("messages_fixture", "M.DLL");
        folder.WriteFile("FERROWYN.INI", "DATA_PATH " + dataPath + "\r\nACCESS_MODE 1\r\n");
        folder.WriteBinary("UserID", &user, sizeof user);
        return folder;
    }

    // Posts a probe message and waits for the fixture's next log line that begins with
    // prefix; the line, or "" when none came in time.
    std::string Drive(UINT message, WPARAM wParam, LPARAM lParam, const std::string& prefix)
    {
        const size_t before = Lines(prefix).size();
        EXPECT_NE(0, PostMessageA(probe, message, wParam, lParam));
        for (DWORD waited = 0; waited < kTimeoutMs; waited += 50) {
            const std::vector<std::string> lines = Lines(prefix);
            if (lines.size() > before) return lines[before];
            Sleep(50);
        }
        return "";
    }

    // The rows logged by the tick that the probe asks of the host.
    std::string Tick() { return Drive(MessagesProbe::kTick, 0, 0, "rows"); }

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

    ProgramFolder folder;
    VantorProcess program;
    HWND mainWindow = nullptr;
    HWND probe = nullptr;
};

// Keys are told apart by start time to the second; the second PC starts after a tick.
void WaitForNextSecond()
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

TEST(MessagesTwoPcs, AMessageIsSeenAnsweredAndDeletedAcrossPcs)
{
    Pc a("messages_pc_a", "Data", 10002, "user02");
    ASSERT_TRUE(a.probe);
    WaitForNextSecond();
    Pc b("messages_pc_b", a.folder.Path() + "\\Data", 10003, "user03");
    ASSERT_TRUE(b.probe);
    EXPECT_EQ("init user 10002 stores 12 item message0100", a.LastLine("init"));
    EXPECT_EQ("init user 10003 stores 12 item message0100", b.LastLine("init"));

    // The host holds message queries back for a moment after its start.
    for (Pc* pc : {&a, &b}) {
        for (int tick = 0; tick < 20 && pc->Tick() == "rows refused"; ++tick) Sleep(500);
        EXPECT_EQ("rows:", pc->LastLine("rows")) << pc->folder.Path();
    }

    EXPECT_EQ("sent 1 0", a.Drive(MessagesProbe::kSend, 10003, 1, "sent"));
    EXPECT_EQ("rows: message 1 from 10002", a.Tick());
    // The addressee sees it on the other PC after a tick.
    EXPECT_EQ("rows: message 1 from 10002", b.Tick());

    EXPECT_EQ("answered 1 0", b.Drive(MessagesProbe::kAnswer, 1, 0, "answered"));
    EXPECT_EQ("rows: message 1 from 10002 / answer from 10003", a.Tick());

    // A second message from the other side, then the first deleted by its sender: it
    // disappears on the other PC.
    EXPECT_EQ("sent 2 0", b.Drive(MessagesProbe::kSend, 10002, 2, "sent"));
    EXPECT_EQ("deleted 1 0", a.Drive(MessagesProbe::kDelete, 1, 0, "deleted"));
    EXPECT_EQ("rows: message 2 from 10003", b.Tick());
    EXPECT_EQ("rows: message 2 from 10003", a.Tick());

    for (Pc* pc : {&a, &b}) PostMessageA(pc->mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, a.program.WaitForExit());
    EXPECT_EQ(0, b.program.WaitForExit());
}

}  // namespace
