// Tobrin.DLL in the real Vantor.exe in server mode: two program folders against the test data
// server, as two PCs of its user. The record a first start writes is the server's, and the
// other PC's start reads it.
#include "plugins/assistant/window/AssistantHarness.h"
#include "support/ProgramFolder.h"
#include "support/TestDataServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const DWORD kTimeoutMs = 20000;

std::string Hex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

// A PC of the server's user; the assistant's window after the logon, or null. At a first
// start the desktop waits for the user's answer: the main window is then the hidden one.
struct ServerPc {
    explicit ServerPc(const std::string& name) : folder(name), program(Prepared(folder))
    {
        if (!program.LogOn(TestDataServer::kPassword)) return;
        // Either comes at the end of the start.
        for (DWORD waited = 0; waited < kProgramWaitMs && !mainWindow; waited += 50) {
            firstStart = program.FindWindowOfClass("FirstAssistant", true);
            mainWindow = program.FindWindowOfClass("Ferrowyn_Vantor_Main", firstStart == nullptr);
            if (!mainWindow) Sleep(50);
        }
        if (mainWindow && !firstStart) {
            assistant = FindWindowExA(mainWindow, nullptr, "assistant", nullptr);
        }
    }
    ~ServerPc()
    {
        if (mainWindow) PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        program.WaitForExit(kTimeoutMs);
    }
    static const ProgramFolder& Prepared(const ProgramFolder& folder)
    {
        folder.AddFixture("fixture_page_opener", "Sample.DLL");
        CopyFileA(FW_TOBRIN_DLL, (folder.Path() + "\\SYS\\Tobrin.DLL").c_str(), FALSE);
        AssistantHarness::CopyHelpTo(folder.Path() + "\\help");
        folder.DeleteValue("RATIO");
        TestDataServer::UseIn(folder);
        return folder;
    }

    ProgramFolder folder;
    VantorProcess program;
    HWND mainWindow = nullptr;
    HWND assistant = nullptr;
    HWND firstStart = nullptr;
};

TEST(AssistantServerProgram, TheRecordOfOneStartIsReadByTheOther)
{
    {
        ServerPc a("assistant_server_a");
        ASSERT_TRUE(a.mainWindow);
        // Closed during the first start: the record keeps level 0.
        EXPECT_NE(nullptr, a.firstStart) << "a first start";
    }
    EXPECT_NE(std::string::npos, TestDataServer::ReadFile("state.json").find(Hex("000000000001")));
    {
        ServerPc b("assistant_server_b");
        ASSERT_TRUE(b.mainWindow);
        EXPECT_EQ(nullptr, b.firstStart) << "the record was read: no first start";
        EXPECT_NE(nullptr, b.assistant);
    }
    EXPECT_NE(std::string::npos, TestDataServer::ReadFile("state.json").find(Hex("000100000001")));
}

}  // namespace
