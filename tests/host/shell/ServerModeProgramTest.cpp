// Runs Vantor.exe in server mode against the test data server (tools/dataserver): the
// organisation comes from the server, the logon dialog opens a session there, and the close
// ends it; two programs share their records through the server, and a restart reads only what
// changed.
// The client's header first: its Winsock header must come before <windows.h>.
#include "host/data/ServerClient.h"

#include "foundation/protocol/OrgLibraryMessages.h"
#include "host/data/DataService.h"
#include "host/data/ServerWait.h"
#include "host/shell/MainWindowCommands.h"
#include "support/FixtureProbes.h"
#include "support/PointerInput.h"
#include "support/ProgramFolder.h"
#include "support/ShownDialog.h"
#include "support/TestDataServer.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The server's saved state (sessions included), as text.
std::string ServerState()
{
    return TestDataServer::ReadFile("state.json");
}

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 50, Sleep(50)) {
        if (done()) return true;
    }
    return done();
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

// One PC in server mode with the data fixture, logged on as the server's user 10001.
struct ServerPc {
    // orgLibrary: a fixture stands in the organisation library's place and notes its commands.
    // programTimeout: SV_TIMEOUT is left out, so that the program's own (60 s) holds.
    explicit ServerPc(const std::string& name, bool orgLibrary = false, bool programTimeout = false)
        : folder(name), programTimeout(programTimeout)
    {
        if (orgLibrary) folder.AddFixture("fixture_fixed2", "SYS\\Lunnet.DLL");
        Start();
    }

    void Start()
    {
        folder.AddFixture("data_fixture", "D.DLL");
        // No automatic fetch: the test counts the requests of the fetches it asks for.
        TestDataServer::UseIn(folder);
        if (programTimeout) {
            folder.WriteFile("FERROWYN.INI",
                             std::string("DATA_PATH Data\r\nACCESS_MODE 2\r\nSV_ADDR 127.0.0.1\r\n"
                                         "SV_PORTNO ") +
                                 std::getenv("FW_DATASERVER_PORT") + "\r\n");
        }
        program.reset(new VantorProcess(folder));
        program->LogOn(TestDataServer::kPassword);
        mainWindow = program->WaitForMainWindow();
        probe = mainWindow ? FindDataProbe(mainWindow) : nullptr;
    }

    void Close()
    {
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, program->WaitForExit());
        program.reset();
    }

    // The fixture watches the items of six more owners (20001 on), each of which an update reads
    // when its owner changed; false when it did not say so within 30 s.
    bool WatchSixOwners() { return WatchOwners(20001, 6); }

    // The fixture stores a record (numbered as the owner) to each owner's item in turn and
    // watches it; false when it did not say so within 30 s.
    bool WatchOwners(int first, int count)
    {
        const std::string done =
            "data_fixture data watch " + std::to_string(first) + " " + std::to_string(count);
        const auto times = [&] {
            const std::vector<std::string> log = folder.FixtureLog();
            return std::count(log.begin(), log.end(), done);
        };
        const auto before = times();
        PostMessageA(probe, FixtureProbe::kWatchOwners, first, count);
        return WaitFor([&] { return times() > before; }, 30000);
    }

    // The record numbers (field 10) of a fetch of the updates followed by a full query of the
    // user's item, or of the owner's when one is given.
    std::vector<int> FetchAndQuery(int owner = 0)
    {
        DWORD_PTR result = 0;
        EXPECT_NE(0, SendMessageTimeoutA(
                         probe, owner ? FixtureProbe::kFetchQueryOwner : FixtureProbe::kFetchQuery,
                         owner, 0, SMTO_ABORTIFHUNG, 30000, &result));
        const std::string prefix =
            owner ? "data_fixture data owner 1:" : "data_fixture data all 1:";
        const std::vector<std::string> log = folder.FixtureLog();
        std::vector<int> numbers;
        for (auto line = log.rbegin(); line != log.rend(); ++line) {
            if (line->rfind(prefix, 0) != 0) continue;
            std::istringstream in(line->substr(prefix.size()));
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
    bool programTimeout;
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

    TestDataServer::WriteFile("control", "generation 7\n");
    EXPECT_EQ((std::vector<int>{first[0], 100, 101}), b.FetchAndQuery());
    EXPECT_EQ((std::vector<int>{first[0], 100, 101}), a.FetchAndQuery());
    TestDataServer::WriteFile("control", "");

    b.Close();
    EXPECT_TRUE(b.folder.Exists("UpdateInfo"));
    const size_t before = TestDataServer::ItemReads().size();
    b.Start();
    ASSERT_TRUE(b.probe);
    EXPECT_EQ((std::vector<int>{first[0], 100, 101}), b.FetchAndQuery());
    EXPECT_EQ(before, TestDataServer::ItemReads().size());  // nothing changed: nothing read
    ASSERT_TRUE(a.StoreBatch(102, 1));
    const size_t stored = TestDataServer::ItemReads().size();
    EXPECT_EQ((std::vector<int>{first[0], 100, 101, 102}), b.FetchAndQuery());
    EXPECT_EQ(stored + 1, TestDataServer::ItemReads().size());  // the changed owner's item alone

    a.Close();
    b.Close();
    a.folder.DeleteValue("AutoCheckUseage");
}

// The box of a request to the server that failed, up to its status.
const std::string kConnectError =
    "接続時にエラーが生じました。\n以下の原因が考えられますので御確認下さい。\n・サーバーが起動"
    "されていない。\n・IPアドレス,ポート番号の設定に誤りがある。\n・サーバーが高負荷の状態にある。"
    "\n・ネットワークが不正。\nErrCode:Msysd/";

// The data reads the server has logged, whatever it made of them.
size_t DataReadsLogged()
{
    const std::string log = TestDataServer::ReadFile("requests.log");
    size_t count = log.rfind("6 ", 0) == 0 ? 1 : 0;
    for (size_t at = log.find("\n6 "); at != std::string::npos; at = log.find("\n6 ", at + 1))
        ++count;
    return count;
}

// A server that stalls, answers with what its reply cannot hold, or drops the connection fails
// the update without hanging the program or losing a record: the user is told once, with the
// status of the request, and the update asks the server nothing more (its other items wait for
// the next one). The records another PC stored before the failed update, of the owner it read
// first and of the one it reads last, come with the next one.
TEST(VantorServerMode, AFailedUpdateIsToldOnceAndLosesNoRecord)
{
    const int kLastOwner = 20006;
    ServerPc a("server_fault_a");
    ASSERT_TRUE(a.probe);
    ServerPc b("server_fault_b");
    ASSERT_TRUE(b.probe);
    const std::vector<int> kept = a.FetchAndQuery();
    ASSERT_FALSE(kept.empty());
    ASSERT_TRUE(a.StoreBatch(200, 1));
    ASSERT_TRUE(a.WatchSixOwners());
    std::vector<int> all = a.FetchAndQuery();
    std::vector<int> lastOwners = a.FetchAndQuery(kLastOwner);
    ASSERT_EQ(std::vector<int>{kLastOwner}, lastOwners);
    struct Case {
        const char* control;
        int status;
        size_t reads;  // the data reads of the update
    };
    // The update table's request (23) goes first; the data reads (6) follow it.
    const Case cases[] = {
        {"@23 stall", 52, 0},
        {"@23 status 52", 52, 0},
        {"@23 short", 54, 0},
        {"@23 length 4294967295", 54, 0},
        {"@23 data 0100000011", 54, 0},
        {"@23 close", 54, 0},
        {"@6 length 2147483647", 54, 1},
        {"@6 short", 54, 1},
        {"@6 data 01", 54, 1},
        {"@6 close", 54, 1},
    };
    int number = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // The other PC stores a record of the user, which the update would read first, and
        // one of the owner it would read last.
        ASSERT_TRUE(b.StoreBatch(++number, 1));
        ASSERT_TRUE(b.WatchOwners(kLastOwner, 1));
        // For a failing read, every owner's data changed too: the update would read each.
        TestDataServer::WriteFile("control",
                                  std::string(c.reads ? "@23 touch\n" : "") + c.control + "\n");
        const size_t reads = DataReadsLogged();
        const DWORD start = GetTickCount();
        std::vector<int> fetched;
        std::thread fetching([&] { fetched = a.FetchAndQuery(); });
        VantorProcess::Box box;
        EXPECT_TRUE(a.program->AnswerBox(&box));
        EXPECT_EQ(kConnectError + std::to_string(c.status), box.text);
        fetching.join();
        EXPECT_EQ(all, fetched);
        EXPECT_LT(GetTickCount() - start, 15000u);  // within SV_TIMEOUT (5 s) and its retries
        EXPECT_EQ(c.reads, DataReadsLogged() - reads);
        // Told once: no other box follows.
        EXPECT_FALSE(a.program->AnswerBox(&box, 1000)) << box.text;
        TestDataServer::WriteFile("control", "");
        // The next update reads what the failed one did not.
        all.push_back(number);
        const std::vector<int> next = a.FetchAndQuery();
        EXPECT_EQ(all, next);
        all = next;
        lastOwners.push_back(kLastOwner);
        const std::vector<int> nextOfLast = a.FetchAndQuery(kLastOwner);
        EXPECT_EQ(lastOwners, nextOfLast) << "owner " << kLastOwner;
        lastOwners = nextOfLast;
    }
    b.Close();
    // The server forgets the session: the program ends with the box that names the cause.
    TestDataServer::WriteFile("control", "@23 status 12\n");
    PostMessageA(a.probe, FixtureProbe::kFetchQuery, 0, 0);
    VantorProcess::Box box;
    ASSERT_TRUE(a.program->AnswerBox(&box));
    EXPECT_EQ("強制終了します。起動し直してください。", box.text);
    TestDataServer::WriteFile("control", "");
    EXPECT_EQ(0, a.program->WaitForExit());
}

// The dialog of the caption when it shows now, or null.
HWND ShownNow(const char* caption)
{
    return WaitForShownDialog(caption, 0, 0, 0);
}

// Clicks a line of the administrator's panel with the pointer, as he does, until done holds
// (within 5 s of a click); whether it did. The window thread drops a click that comes while a
// server request waits (ServerWait), as it drops his, so a click that led to nothing is made
// again. One taken late, once the dialog it opened is up, reaches a main window that the
// dialog has disabled: it opens no second one.
bool ClickPanelLineUntil(ServerPc& pc, HWND panel, int line, const std::function<bool()>& done)
{
    POINT point = PanelLinePoint(line);
    ClientToScreen(panel, &point);
    for (int click = 0; click < 6; ++click) {
        if (!RaiseUntilShown(pc.mainWindow, point, panel, false)) return done();
        ClickAt(point);
        if (WaitFor(done, 5000)) return true;
    }
    return false;
}

std::string ControlText(HWND dialog, int control)
{
    char text[64] = "";
    GetDlgItemTextA(dialog, control, text, sizeof text);
    return text;
}

// The administrator logon of the system menu, its confirmation (*box) answered: the panel
// once it shows within 10 s, or null.
HWND AdministratorPanel(ServerPc& pc, VantorProcess::Box* box)
{
    PostMessageA(pc.mainWindow, WM_SYSCOMMAND, MainWindowMessage::kSysAdminLogon, 0);
    if (!pc.program->AnswerBox(box)) return nullptr;
    HWND panel = nullptr;
    WaitFor([&] { return (panel = FindAdminPanel(pc.mainWindow)) != nullptr; }, 10000);
    return panel;
}

// SV_TIMEOUT of the program folders of these tests (TestDataServer::UseIn) and the bounds
// that follow from it: each wait for the server and each connect attempt, and a request's
// exchange as a whole in two of them.
const DWORD kTimeoutMs = 5000;
const DWORD kExchangeMs = 2 * kTimeoutMs;
// What a start of the program under Wine may take before its first request, on a busy machine
// (a two-core machine running the whole Wine suite at once has taken more than 9 s).
const DWORD kStartMs = 15000;
// What a busy machine may add before the window takes a message once its wait has ended (1.4 s
// was seen on eight processors running the whole test command beside other work): well below
// what a wait without the bound would hold it, the server's 30 s.
const DWORD kLateMs = kTimeoutMs;

// Whether the window answers a message within timeoutMs; elapsed gets the time it took.
bool Answers(HWND window, DWORD timeoutMs, DWORD* elapsed)
{
    const DWORD start = GetTickCount();
    DWORD_PTR result = 0;
    const bool answered =
        SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
    *elapsed = GetTickCount() - start;
    return answered;
}

// The lines of the data server's request log.
size_t RequestsLogged()
{
    const std::string log = TestDataServer::ReadFile("requests.log");
    return static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
}

DWORD WINAPI FetchOnThread(void* pc)
{
    static_cast<ServerPc*>(pc)->FetchAndQuery();
    return 0;
}

// A server that trickles its reply, never silent for the time-out, holds the program no
// longer than the exchange's bound; one that holds it silent, no longer than the time-out.
TEST(VantorServerMode, AServerThatTricklesOrHoldsAReplyHoldsTheWindowWithinItsBound)
{
    ServerPc a("server_bound_a");
    ASSERT_TRUE(a.probe);
    ASSERT_FALSE(a.FetchAndQuery().empty());
    for (const char* control : {"@23 trickle 1", "@23 hold 30"}) {
        SCOPED_TRACE(control);
        TestDataServer::WriteFile("control", std::string(control) + "\n");
        const size_t before = RequestsLogged();
        const HANDLE fetch = CreateThread(nullptr, 0, FetchOnThread, &a, 0, nullptr);
        ASSERT_TRUE(fetch);
        // From the moment the request reached the server.
        for (int i = 0; i < 100 && RequestsLogged() == before; ++i) Sleep(50);
        DWORD elapsed = 0;
        EXPECT_TRUE(Answers(a.mainWindow, kExchangeMs + kLateMs + 3000, &elapsed));
        EXPECT_LT(elapsed, kExchangeMs + kLateMs);
        // The fetch ended at the time-out, which the user is told.
        VantorProcess::Box box;
        EXPECT_TRUE(a.program->AnswerBox(&box));
        EXPECT_EQ(kConnectError + "52", box.text);
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(fetch, 40000));
        CloseHandle(fetch);
    }
    TestDataServer::WriteFile("control", "");
    a.Close();
}

// The bound of an update as a whole: what one request may take on its own with the tests'
// time-out (its three connect attempts with their pauses, and its exchange).
const DWORD kUpdateBoundMs =
    DataService::kUpdateBoundRequests *
    (ServerClient::kConnectAttempts * kTimeoutMs +
     (ServerClient::kConnectAttempts - 1) * ServerClient::kConnectRetryDelay +
     ServerClient::kExchangeTimeouts * kTimeoutMs);

// The lines of the data server's request log for a data read served as trickled.
size_t TrickledReads()
{
    const std::string log = TestDataServer::ReadFile("requests.log");
    size_t count = 0;
    for (size_t at = log.find("6 trickle"); at != std::string::npos;
         at = log.find("6 trickle", at + 1)) {
        if (at == 0 || log[at - 1] == '\n') ++count;
    }
    return count;
}

// A window of a thread of the test's own that answers at once: the time it takes to answer is
// the machine's, which a loaded machine makes long for any window.
struct ReferenceWindow {
    ReferenceWindow()
        : pumping([this] {
              threadId = GetCurrentThreadId();
              window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       nullptr, nullptr);
              made = true;
              MSG msg;
              while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
              DestroyWindow(window);
          })
    {
        while (!made) Sleep(1);
    }
    ~ReferenceWindow()
    {
        PostThreadMessageA(threadId, WM_QUIT, 0, 0);
        pumping.join();
    }
    std::atomic<bool> made{false};
    DWORD threadId = 0;
    HWND window = nullptr;
    std::thread pumping;
};

// Asks the window again and again whether it answers, each time for at most boundMs, until
// stopped: the longest it took, and whether it ever did not answer. In each round a thread of
// its own asks a reference window the same at the same moment; what the window took beyond the
// reference in its round is the program's own (a loaded machine delays both), and the longest
// of that is kept too.
struct WindowProber {
    explicit WindowProber(HWND window, DWORD boundMs = kUpdateBoundMs + 2000)
        : boundMs(boundMs),
          asking([this] { AskReference(); }),
          probing([this, window] { Probe(window); })
    {
    }
    ~WindowProber()
    {
        stop = true;
        probing.join();
        SetEvent(askNow);
        asking.join();
        CloseHandle(askNow);
        CloseHandle(asked);
    }

    void Probe(HWND window)
    {
        while (!stop) {
            SetEvent(askNow);
            DWORD elapsed = 0;
            if (!Answers(window, boundMs, &elapsed)) silent = true;
            longest = std::max(longest.load(), elapsed);
            // The reference's question is bounded as the window's: a round it did not end
            // within that leaves nothing to tell the machine's share by.
            if (WaitForSingleObject(asked, boundMs + kLateMs) != WAIT_OBJECT_0 ||
                !referenceAnswered) {
                silent = true;
                return;
            }
            const DWORD beyond = elapsed > referenceElapsed ? elapsed - referenceElapsed : 0;
            longestBeyondReference = std::max(longestBeyondReference.load(), beyond);
            Sleep(50);
        }
    }

    void AskReference()
    {
        while (WaitForSingleObject(askNow, INFINITE) == WAIT_OBJECT_0 && !stop) {
            DWORD elapsed = 0;
            referenceAnswered = Answers(reference.window, boundMs, &elapsed);
            referenceElapsed = elapsed;
            SetEvent(asked);
        }
    }

    ReferenceWindow reference;
    const DWORD boundMs;
    const HANDLE askNow = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const HANDLE asked = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::atomic<bool> stop{false};
    std::atomic<bool> silent{false};
    std::atomic<DWORD> longest{0};
    std::atomic<DWORD> longestBeyondReference{0};
    std::atomic<bool> referenceAnswered{false};
    std::atomic<DWORD> referenceElapsed{0};
    std::thread asking;
    std::thread probing;
};

// An update whose reads of six items the server trickles ends at its first read not answered
// in time, or once its reads as a whole reach the update's bound: the window answers within
// that bound throughout, the server sees no further read of that update, and the user is
// told once.
TEST(VantorServerMode, AnUpdateOfTrickledReadsEndsAtItsFirstTimeOutWithinOneBound)
{
    ServerPc a("server_update_bound");
    ASSERT_TRUE(a.probe);
    const int kOwners = 6;
    ASSERT_TRUE(a.WatchSixOwners());
    struct Case {
        const char* control;
        size_t reads;  // 0: fewer than the items, however many the bound let through
    };
    const Case cases[] = {
        // A byte a second: each read runs into its exchange's bound.
        {"@6 trickle 1", 1},
        // Each read of 19 bytes just inside its exchange's bound: the update's bound ends them.
        {"@6 trickle 0.4", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        TestDataServer::WriteFile("control", std::string(c.control) + "\n");
        const size_t before = TrickledReads();
        DWORD longest = 0;
        VantorProcess::Box box;
        bool told = false;
        {
            WindowProber prober(a.mainWindow);
            PostMessageA(a.mainWindow, WM_COMMAND, MainWindowMessage::kCommandFetchUpdates, 0);
            told = a.program->AnswerBox(&box, kUpdateBoundMs + 10000);
            TestDataServer::WriteFile("control", "");
            DWORD elapsed = 0;
            EXPECT_TRUE(Answers(a.mainWindow, 5000, &elapsed));
            EXPECT_FALSE(prober.silent);
            longest = prober.longest;
        }
        ASSERT_TRUE(told);
        EXPECT_EQ(kConnectError + "52", box.text);
        const double ratio = static_cast<double>(longest) / kUpdateBoundMs;
        std::printf("%s: the window took at most %lu ms to answer, %.2f of the bound of %lu ms\n",
                    c.control, static_cast<unsigned long>(longest), ratio,
                    static_cast<unsigned long>(kUpdateBoundMs));
        EXPECT_LT(ratio, 1.1);
        const size_t reads = TrickledReads() - before;
        if (c.reads != 0) {
            EXPECT_EQ(c.reads, reads);
        } else {
            EXPECT_GE(reads, 1u);
            EXPECT_LT(reads, static_cast<size_t>(kOwners));
        }
        // One box: no other follows.
        EXPECT_FALSE(a.program->AnswerBox(&box, 1000)) << box.text;
    }
    a.Close();
}

// At the start, a server that cannot be reached (it never accepts the connection) or that
// trickles the organisation ends the program within the bounds, with the box that names the
// connection and its status, not another administrator's logon; an organisation that came
// whole but cannot be read ends it with the box that says so.
TEST(VantorServerMode, AnOrganisationThatCannotBeHadEndsTheStartWithTheConnectionBox)
{
    struct Case {
        const char* name;
        bool unreachable;
        const char* control;
        std::string box;
        DWORD boundMs;
    };
    const std::string unreadable = "ユーザー管理データの初期化に失敗しました。";
    const Case cases[] = {
        {"unreachable", true, "", kConnectError + "33", 3 * kTimeoutMs + 2 * 300 + kStartMs},
        {"trickled", false, "@1 trickle 1", kConnectError + "52", kExchangeMs + kStartMs},
        {"unreadable", false, "@1 data 00", unreadable, kExchangeMs + kStartMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder(std::string("server_start_") + c.name);
        folder.AddFixture("fixture_plugin3", "A.DLL");
        TestDataServer::UseIn(folder);
        if (c.unreachable) {
            folder.WriteFile("FERROWYN.INI",
                             "DATA_PATH Data\r\nACCESS_MODE 2\r\nSV_ADDR 127.0.0.1\r\n"
                             "SV_TIMEOUT 5\r\nSV_PORTNO " +
                                 std::to_string(TestDataServer::FullPort()) + "\r\n");
        }
        TestDataServer::WriteFile("control", std::string(c.control) + "\n");
        const DWORD start = GetTickCount();
        VantorProcess program(folder);
        ASSERT_TRUE(program.Started());
        VantorProcess::Box box;
        ASSERT_TRUE(program.AnswerBox(&box, kProgramWaitMs + c.boundMs));
        EXPECT_LT(GetTickCount() - start, c.boundMs);
        EXPECT_EQ(c.box, box.text);
        // Whatever else the program says on its way out, it ends.
        for (int boxes = 0; boxes < 3 && program.WaitForExit(1000) < 0; ++boxes)
            program.AnswerBox(&box, 5000);
        EXPECT_EQ(0, program.WaitForExit(10000));
        TestDataServer::WriteFile("control", "");
    }
}

// The data clean-up is a long server job: while the server works, the program's window keeps
// answering; a connection that breaks off is named in its box, and the program goes back to
// the normal user.
TEST(VantorServerMode, TheDataCleanUpKeepsTheWindowAliveAndNamesABrokenConnection)
{
    ASSERT_NE(nullptr, std::getenv("FW_DATASERVER_PORT"));
    ServerPc admin("server_cleanup", true);
    ASSERT_TRUE(admin.probe);
    struct Case {
        const char* control;
        std::string text;
    };
    const Case cases[] = {
        {"@12 close", kConnectError + "54"},
        {"@12 hold 4", "データ整理が終了しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        PostMessageA(admin.mainWindow, WM_SYSCOMMAND, MainWindowMessage::kSysAdminLogon, 0);
        VantorProcess::Box box;
        ASSERT_TRUE(admin.program->AnswerBox(&box));
        ASSERT_TRUE(WaitFor([&] { return FindAdminPanel(admin.mainWindow) != nullptr; }, 10000));
        TestDataServer::WriteFile("control", std::string(c.control) + "\n");
        PostMessageA(admin.mainWindow, WM_SYSCOMMAND, MainWindowMessage::kSysDataCleanUp, 0);
        ASSERT_TRUE(admin.program->AnswerBox(&box));
        EXPECT_EQ("FERROWYN 確認", box.caption);
        Sleep(500);
        // A window held by the job would answer after the server's 4 s, past this bound; a
        // window that answers may still wait its turn on two busy processors.
        DWORD elapsed = 0;
        EXPECT_TRUE(Answers(admin.mainWindow, 2500, &elapsed));
        ASSERT_TRUE(admin.program->AnswerBox(&box));
        EXPECT_EQ(c.text, box.text);
        TestDataServer::WriteFile("control", "");
        // A failed clean-up returns to the normal user.
        if (c.text != "データ整理が終了しました。") {
            EXPECT_TRUE(WaitFor([&] { return !FindAdminPanel(admin.mainWindow); }, 10000));
        }
    }
    admin.Close();
}

// In server mode the administrator logs on through the server and has his panel: a user pick
// reaches the organisation library, the logged-on users dialog lists the server's sessions,
// picks up a new one within its refresh and logs it off; the panel's last line leads back.
TEST(VantorServerMode, TheAdministratorSeesTheLoggedOnUsersAndLogsOneOff)
{
    ASSERT_NE(nullptr, std::getenv("FW_DATASERVER_PORT"));
    ServerPc admin("server_admin", true);
    ASSERT_TRUE(admin.probe);
    VantorProcess::Box box;
    const HWND panel = AdministratorPanel(admin, &box);
    EXPECT_EQ("FERROWYN 確認", box.caption);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(IsWindowEnabled(admin.probe));

    // Line 4 names a user in the pick dialog; the organisation library gets WM_COMMAND 134.
    HWND pick = nullptr;
    ASSERT_TRUE(ClickPanelLineUntil(
        admin, panel, 4, [&] { return (pick = ShownNow("どこのユーザー？")) != nullptr; }));
    SendMessageA(pick, SelectorAnchorMessage::UM_SELECTION_CHANGED, 0, 10002);
    PostMessageA(pick, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitFor(
        [&] {
            const std::vector<std::string> log = admin.folder.FixtureLog();
            return std::any_of(log.begin(), log.end(), [](const std::string& line) {
                return line.find(" msg 273 134") != std::string::npos;
            });
        },
        10000));

    // Line 7: the logged-on users; the administrator's session is not among them, and his
    // user's session made way for it.
    HWND users = nullptr;
    ASSERT_TRUE(ClickPanelLineUntil(
        admin, panel, 7, [&] { return (users = ShownNow("ログオンユーザー管理")) != nullptr; }));
    const int kList = 1036, kCount = 1037, kLogoff = 1021, kSelectAll = 1022, kEnd = 1024;
    EXPECT_TRUE(WaitFor([&] { return ControlText(users, kCount) == "0 / 50"; }, 5000))
        << ControlText(users, kCount);

    const std::string state = ServerState();
    const size_t at = state.find("\"next_session\": ");
    ASSERT_NE(std::string::npos, at);
    const std::string nextSession = std::to_string(std::atoi(state.c_str() + at + 16));
    ServerPc other("server_admin_other");
    ASSERT_TRUE(other.probe);
    EXPECT_NE(std::string::npos, ServerState().find("\"" + nextSession + "\": {"));
    // The dialog refreshes every 3 s.
    ASSERT_TRUE(WaitFor([&] { return ControlText(users, kCount) == "1 / 50"; }, 10000))
        << ControlText(users, kCount);
    const HWND list = GetDlgItem(users, kList);
    EXPECT_EQ(1, SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    // Picked with the dialog's button: a key's effect on the list depends on the state of
    // Ctrl and Shift, which other tests' keys on the same display may change meanwhile.
    PostMessageA(users, WM_COMMAND, kSelectAll, 0);
    ASSERT_TRUE(WaitFor([&] { return SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) == 1; }, 5000));
    PostMessageA(users, WM_COMMAND, kLogoff, 0);
    EXPECT_TRUE(WaitFor([&] { return ControlText(users, kCount) == "0 / 50"; }, 10000))
        << ControlText(users, kCount);
    EXPECT_EQ(std::string::npos, ServerState().find("\"" + nextSession + "\": {"));

    PostMessageA(users, WM_COMMAND, kEnd, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(users); }, 10000));
    EXPECT_TRUE(
        ClickPanelLineUntil(admin, panel, 9, [&] { return !FindAdminPanel(admin.mainWindow); }));
    EXPECT_TRUE(IsWindowEnabled(admin.probe));
    admin.Close();
}

// The focus of another program's thread.
HWND FocusOf(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

// The logged-on users dialog keeps its list in focus (a paint gives it back from a button),
// takes a capacity the server overstates for no more than a number to show, and tells the
// administrator a logoff that the server refuses: he is then back to normal use.
TEST(VantorServerMode, TheUsersDialogTellsARefusedLogoff)
{
    ASSERT_NE(nullptr, std::getenv("FW_DATASERVER_PORT"));
    ServerPc admin("server_users_admin", true);
    ASSERT_TRUE(admin.probe);
    VantorProcess::Box box;
    const HWND panel = AdministratorPanel(admin, &box);
    ASSERT_TRUE(panel);
    // The dialog opens on a capacity of 2^31 - 1 sessions, none of them logged on.
    TestDataServer::WriteFile("control", "@25 data ffffff7f00000000\n");
    HWND users = nullptr;
    ASSERT_TRUE(ClickPanelLineUntil(
        admin, panel, 7, [&] { return (users = ShownNow("ログオンユーザー管理")) != nullptr; }));
    const int kList = 1036, kCount = 1037, kLogoff = 1021, kSelectAll = 1022, kEnd = 1024;
    const HWND list = GetDlgItem(users, kList);
    EXPECT_TRUE(WaitFor([&] { return ControlText(users, kCount) == "0 / 2147483647"; }, 10000))
        << ControlText(users, kCount);
    TestDataServer::WriteFile("control", "");

    // The focus moved to a button comes back to the list at the next paint. The dialog keeps a
    // focus only while it is in front: another test's window that comes in front meanwhile
    // takes it, and only that lets the step be done again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        ASSERT_TRUE(TakeForeground(users));
        DWORD_PTR moved = 0;
        SendMessageTimeoutA(users, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(users, kEnd)),
                            TRUE, SMTO_NORMAL, 10000, &moved);
        InvalidateRect(users, nullptr, TRUE);
        if (WaitFor([&] { return FocusOf(users) == list; }, 5000)) break;
        ASSERT_NE(users, GetForegroundWindow()) << "the focus stayed on " << FocusOf(users);
    }
    EXPECT_EQ(list, FocusOf(users));

    ServerPc other("server_users_other");
    ASSERT_TRUE(other.probe);
    ASSERT_TRUE(WaitFor([&] { return ControlText(users, kCount) == "1 / 50"; }, 10000))
        << ControlText(users, kCount);
    TestDataServer::WriteFile("control", "@3 status 2\n");
    // Picked with the dialog's button, not a key (see above).
    PostMessageA(users, WM_COMMAND, kSelectAll, 0);
    ASSERT_TRUE(WaitFor([&] { return SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) == 1; }, 5000));
    PostMessageA(users, WM_COMMAND, kLogoff, 0);
    ASSERT_TRUE(admin.program->AnswerBox(&box));
    TestDataServer::WriteFile("control", "");
    EXPECT_EQ(
        "他の管理者ログオンにより管理者機能から強制ログオフされたため、ログオンユーザー管理機能を使"
        "用できません。",
        box.text);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(users); }, 10000));
    EXPECT_TRUE(WaitFor([&] { return !FindAdminPanel(admin.mainWindow); }, 10000));
    other.Close();
    admin.Close();
}

// (Last: a server that took no connection keeps the sessions it could not end.)
// At the program's own SV_TIMEOUT (60 s), a server that does not answer an update's request
// (it holds the request, or takes no connection at all) leaves the window painting and
// answering within ServerWait::kAnswerMs, and a close ends the program within
// ServerWait::kCloseMs, its cache and update table written. A server that takes no connection
// is dialled once by the update, and the connection's box ends the program within the same
// bound once the user has read it.
TEST(VantorServerMode, AServerThatDoesNotAnswerHoldsNeitherTheWindowNorTheClose)
{
    ASSERT_NE(nullptr, std::getenv("FW_DATASERVER_PORT"));
    const DWORD kProgramTimeoutMs = 60000;
    // What a busy machine may take from the posted command to its request at the server.
    const DWORD kSentMs = 15000;
    struct Case {
        const char* folder;
        const char* control;
        bool waitForTheEnd;  // the connect's time-out ends the program; else the user closes it
    };
    const Case cases[] = {
        {"server_silent", "@23 stall", false},
        {"server_deaf", "deaf", false},
        {"server_deaf_end", "deaf", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ServerPc pc(c.folder, false, true);
        ASSERT_TRUE(pc.probe);
        ASSERT_FALSE(pc.FetchAndQuery().empty());
        TestDataServer::WriteFile("control", std::string(c.control) + "\n");
        const bool deaf = std::string(c.control) == "deaf";
        ASSERT_TRUE(!deaf ||
                    WaitFor([] { return !TestDataServer::ReadFile("deaf").empty(); }, 5000));
        const size_t before = RequestsLogged();
        const DWORD start = GetTickCount();
        PostMessageA(pc.mainWindow, WM_COMMAND, MainWindowMessage::kCommandFetchUpdates, 0);
        DWORD longest = 0;
        DWORD own = 0;
        bool boxShown = false;
        {
            WindowProber prober(pc.mainWindow, ServerWait::kAnswerMs * 50);
            // The update's request reached the server (one held, or a connection attempt that
            // a deaf server leaves waiting): the window is measured while it waits.
            ASSERT_TRUE(WaitFor([&] { return RequestsLogged() > before; }, kSentMs))
                << "the update's request never reached the server";
            if (c.waitForTheEnd) {
                // The wait ends as the box comes up: from there on the window holds the user,
                // not the server.
                boxShown = WaitFor([&] { return pc.program->FindDialogWith(0xFFFF) != nullptr; },
                                   2 * kProgramTimeoutMs);
            } else {
                Sleep(3000);
            }
            EXPECT_FALSE(prober.silent);
            longest = prober.longest;
            // What the machine's load added to any window's answer at that moment is not the
            // program's.
            own = prober.longestBeyondReference;
        }
        const double answerRatio = static_cast<double>(own) / ServerWait::kAnswerMs;
        std::printf(
            "%s: the window answered within %lu ms, at most %lu ms later than a window of the "
            "test's own asked at the same moment: %.2f of the bound of %lu ms\n",
            c.folder, static_cast<unsigned long>(longest), static_cast<unsigned long>(own),
            answerRatio, static_cast<unsigned long>(ServerWait::kAnswerMs));
        EXPECT_LT(answerRatio, 1.0);
        if (c.waitForTheEnd) {
            ASSERT_TRUE(boxShown);
            VantorProcess::Box box;
            ASSERT_TRUE(pc.program->AnswerBox(&box));
            EXPECT_EQ(
                "接続時にエラーが生じました。\n以下の原因が考えられますので御確認下さい。\n"
                "・サーバーが起動されていない。\n・IPアドレス,ポート番号の設定に誤りがある。"
                "\n・サーバーが高負荷の状態にある。\n・ネットワークが不正。\nErrCode:Logout/33",
                box.text);
            // One connect attempt of 60 s, not three.
            EXPECT_LT(GetTickCount() - start, kProgramTimeoutMs + kProgramTimeoutMs / 2);
        }
        const DWORD closing = GetTickCount();
        if (!c.waitForTheEnd) PostMessageA(pc.mainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, pc.program->WaitForExit(3 * ServerWait::kCloseMs));
        const DWORD closed = GetTickCount() - closing;
        const double closeRatio = static_cast<double>(closed) / ServerWait::kCloseMs;
        std::printf("%s: the program ended %lu ms after the close, %.2f of the bound of %lu ms\n",
                    c.folder, static_cast<unsigned long>(closed), closeRatio,
                    static_cast<unsigned long>(ServerWait::kCloseMs));
        EXPECT_LT(closeRatio, 1.0);
        pc.program.reset();
        TestDataServer::WriteFile("control", "");
        // What the program keeps locally was written on the way out.
        EXPECT_TRUE(pc.folder.Exists("UpdateInfo"));
        EXPECT_FALSE(pc.folder.ReadFile("LocalFile").empty());
    }
}

}  // namespace
