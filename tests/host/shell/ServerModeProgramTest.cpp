// Runs Vantor.exe in server mode against the test data server (tools/dataserver): the
// organisation comes from the server, the logon dialog opens a session there, and the close
// ends it; two programs share their records through the server, and a restart reads only what
// changed.
#include "support/FixtureProbes.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>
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

std::string ServerFile(const char* name)
{
    const char* folder = std::getenv("FW_DATASERVER_DIR");
    std::ifstream in(std::string("Z:") + (folder ? folder : "") + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteServerFile(const char* name, const std::string& text)
{
    const char* folder = std::getenv("FW_DATASERVER_DIR");
    std::ofstream(std::string("Z:") + (folder ? folder : "") + "/" + name, std::ios::binary)
        << text;
}

// The data requests (SRV_GET_DATA) the server has answered so far.
size_t DataRequests()
{
    const std::string log = ServerFile("requests.log");
    size_t count = 0;
    for (size_t at = log.find("6 "); at != std::string::npos; at = log.find("\n6 ", at + 1)) {
        ++count;
    }
    return count;
}

// One PC in server mode with the data fixture, logged on as the server's user 10001.
struct ServerPc {
    explicit ServerPc(const std::string& name) : folder(name) { Start(); }

    void Start()
    {
        folder.AddFixture("data_fixture", "D.DLL");
        folder.WriteFile("FERROWYN.INI", std::string("DATA_PATH Data\r\nACCESS_MODE 2\r\n"
                                                     "SV_ADDR 127.0.0.1\r\nSV_TIMEOUT 5\r\n"
                                                     "SV_PORTNO ") +
                                             std::getenv("FW_DATASERVER_PORT") + "\r\n");
        const DWORD user = 10001;
        folder.WriteBinary("UserID", &user, sizeof user);
        // No automatic fetch: the test counts the requests of the fetches it asks for.
        const DWORD autoCheckOff = 1;
        folder.WriteBinary("AutoCheckUseage", &autoCheckOff, sizeof autoCheckOff);
        program.reset(new VantorProcess(folder));
        program->LogOn("pass");
        mainWindow = program->WaitForMainWindow();
        probe = mainWindow ? FindDataProbe(mainWindow) : nullptr;
    }

    void Close()
    {
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, program->WaitForExit());
        program.reset();
    }

    // The record numbers (field 10) of a fetch of the updates followed by a full query.
    std::vector<int> FetchAndQuery()
    {
        DWORD_PTR result = 0;
        EXPECT_NE(0, SendMessageTimeoutA(probe, FixtureProbe::kFetchQuery, 0, 0, SMTO_ABORTIFHUNG,
                                         30000, &result));
        const std::vector<std::string> log = folder.FixtureLog();
        std::vector<int> numbers;
        for (auto line = log.rbegin(); line != log.rend(); ++line) {
            if (line->rfind("data_fixture data all 1:", 0) != 0) continue;
            std::istringstream in(line->substr(24));
            for (int number; in >> number;) numbers.push_back(number);
            break;
        }
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

    bool StoreBatch(int first, int count)
    {
        PostMessageA(probe, FixtureProbe::kStoreBatch, first, count);
        const std::string done =
            "data_fixture data batch " + std::to_string(first) + " " + std::to_string(count);
        for (int waited = 0; waited < 30000; waited += 50, Sleep(50)) {
            const std::vector<std::string> log = folder.FixtureLog();
            if (std::find(log.begin(), log.end(), done) != log.end()) return true;
        }
        return false;
    }

    ProgramFolder folder;
    std::unique_ptr<VantorProcess> program;
    HWND mainWindow = nullptr;
    HWND probe = nullptr;
};

// What one program stores, the other fetches once the update table names the owner; a rebuilt
// server (a new generation) makes both read everything again; and a restart with its cache and
// "UpdateInfo" asks the server for nothing until an owner changes.
TEST(VantorServerMode, TwoProgramsShareRecordsThroughTheServer)
{
    ASSERT_NE(nullptr, std::getenv("FW_DATASERVER_PORT"));
    ServerPc a("server_data_a");
    ASSERT_TRUE(a.probe);
    ServerPc b("server_data_b");
    ASSERT_TRUE(b.probe);
    const std::vector<int> first = b.FetchAndQuery();
    ASSERT_EQ(1u, first.size());  // the record the fixture stored at A's first start

    ASSERT_TRUE(a.StoreBatch(100, 2));
    EXPECT_EQ((std::vector<int>{first[0], 100, 101}), b.FetchAndQuery());

    WriteServerFile("control", "generation 7\n");
    EXPECT_EQ((std::vector<int>{first[0], 100, 101}), b.FetchAndQuery());
    EXPECT_EQ((std::vector<int>{first[0], 100, 101}), a.FetchAndQuery());
    WriteServerFile("control", "");

    b.Close();
    EXPECT_TRUE(b.folder.Exists("UpdateInfo"));
    const size_t before = DataRequests();
    b.Start();
    ASSERT_TRUE(b.probe);
    EXPECT_EQ((std::vector<int>{first[0], 100, 101}), b.FetchAndQuery());
    EXPECT_EQ(before, DataRequests());  // nothing changed: nothing read
    ASSERT_TRUE(a.StoreBatch(102, 1));
    const size_t stored = DataRequests();
    EXPECT_EQ((std::vector<int>{first[0], 100, 101, 102}), b.FetchAndQuery());
    EXPECT_EQ(stored + 1, DataRequests());  // the changed owner's item alone

    a.Close();
    b.Close();
    a.folder.DeleteValue("AutoCheckUseage");
}

// A server that stalls, or answers with what its reply cannot hold, never hangs the program:
// the fetch answers within the time-out and the records stay.
TEST(VantorServerMode, AStalledOrMisbehavingServerNeitherHangsNorLosesRecords)
{
    ServerPc a("server_fault_a");
    ASSERT_TRUE(a.probe);
    const std::vector<int> kept = a.FetchAndQuery();
    ASSERT_FALSE(kept.empty());
    ASSERT_TRUE(a.StoreBatch(200, 1));
    const std::vector<int> all = a.FetchAndQuery();
    for (const char* control : {"@23 stall", "@23 short", "@23 length 4294967295",
                                "@23 data 0100000011", "@6 data 01", "@23 status 52"}) {
        SCOPED_TRACE(control);
        WriteServerFile("control", std::string(control) + "\n");
        const DWORD start = GetTickCount();
        EXPECT_EQ(all, a.FetchAndQuery());
        EXPECT_LT(GetTickCount() - start, 15000u);  // within SV_TIMEOUT (5 s) and its retries
    }
    WriteServerFile("control", "");
    // The server forgets the session: the program ends with the box that names the cause.
    WriteServerFile("control", "@23 status 12\n");
    PostMessageA(a.probe, FixtureProbe::kFetchQuery, 0, 0);
    VantorProcess::Box box;
    ASSERT_TRUE(a.program->AnswerBox(&box));
    EXPECT_EQ("強制終了します。起動し直してください。", box.text);
    WriteServerFile("control", "");
    EXPECT_EQ(0, a.program->WaitForExit());
}

}  // namespace
