// Runs Vantor.exe in server mode against the test data server (tools/dataserver): the
// organisation comes from the server, the logon dialog opens a session there, and the close
// ends it.
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The server's saved state (sessions included), as text.
std::string ServerState()
{
    const char* folder = std::getenv("FW_DATASERVER_DIR");
    if (!folder) return "";
    std::ifstream in(std::string("Z:") + folder + "/state.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(VantorServerMode, LogsOnThroughTheDataServerAndLogsOffAtClose)
{
    const char* port = std::getenv("FW_DATASERVER_PORT");
    ASSERT_NE(nullptr, port);
    ProgramFolder folder("server");
    folder.AddFixture("fixture_plugin3", "A.DLL");
    folder.WriteFile("FERROWYN.INI", std::string("DATA_PATH Data\r\nACCESS_MODE 2\r\n"
                                                 "SV_ADDR 127.0.0.1\r\nSV_PORTNO ") +
                                         port + "\r\n");
    // The server's user 10001 (山田, section 100, password "pass").
    const DWORD user = 10001;
    ASSERT_TRUE(folder.WriteBinary("UserID", &user, sizeof user));

    VantorProcess program(folder);
    ASSERT_TRUE(program.Started());
    // A wrong password is refused by the server; the dialog stays for another try.
    ASSERT_TRUE(program.LogOn("wrong"));
    VantorProcess::Box box;
    ASSERT_TRUE(program.AnswerBox(&box));
    EXPECT_EQ("パスワードが正しくありません。", box.text);
    ASSERT_TRUE(program.LogOn("pass"));
    const HWND window = program.WaitForMainWindow();
    ASSERT_NE(nullptr, window);
    char title[128] = "";
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ("FERROWYN - A view - 山田", title);
    EXPECT_NE(std::string::npos, ServerState().find("\"user\": 10001"));

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());
    EXPECT_NE(std::string::npos, ServerState().find("\"sessions\": {}"));
    // Sessions live on the server: no slot file is used.
    EXPECT_FALSE(folder.Exists("ABENDINF"));
}

}  // namespace
