// Runs Vantor.exe in program folders laid out by the tests, with fixture plug-ins that log
// every call and message, and compares the logs with the expected tables.
#include "foundation/RecordKind.h"
#include "support/FixtureProbes.h"
#include "support/ProgramFolder.h"

#include "host/shell/MainWindowCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Checks the program from outside, as a separate process. Each test lays out a ProgramFolder with
// fixture libraries and settings, starts a VantorProcess in it, usually logs on, and steers the
// main window by messages. Results are read after the process has ended: the fixtures' log,
// Log.txt, and the RECT and FACE files. The folder therefore has to be complete before the process
// is created, and files written during the close can be trusted only after WaitForExit has
// returned.
const char kNoticeCaption[] = "FERROWYN 通知";
const char kDataFolderMissing[] = "FERROWYN.INI内で指定されたデータフォルダは存在しません。";
// A timer id, used as the wParam of WM_TIMER in the test of late messages.
const UINT_PTR kSlotCheckTimer = 9;

// Everything before the first Init call (loading, whose order follows the directory) as a
// sorted list, and the rest as it came.
void SplitLog(const std::vector<std::string>& log, std::vector<std::string>* loading,
              std::vector<std::string>* rest)
{
    // The search text has a leading space and matches InitChildWindow, InitChildWindow2 and
    // InitChildWindow3 alike. If there is no such line, the iterator is the end: the whole log
    // counts as loading and rest stays empty. For "C load", "A load", "A InitChildWindow" the
    // sorted part is "A load", "C load".
    auto firstInit = std::find_if(log.begin(), log.end(), [](const std::string& line) {
        return line.find(" Init") != std::string::npos;
    });
    loading->assign(log.begin(), firstInit);
    std::sort(loading->begin(), loading->end());
    rest->assign(firstInit, log.end());
}

// The close is posted, so the test doesn't hang inside a send while the program shuts down.
// Waiting for the exit also makes sure that the logs and saved files are finished before the
// caller reads them.
void CloseAndExpectExit(VantorProcess& program, HWND window)
{
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());
}

// Mirrors the 16 bytes of the RECT file and is written and read as raw memory, so the order and
// size of the fields must not change. Unlike the Windows RECT it holds width and height, not the
// right and bottom edges.
struct Place {
    int32_t x, y, width, height;
};

TEST(VantorProgram, StartsAndClosesThePlugInsInOrder)
{
    ProgramFolder folder("protocol");
    // The libraries are added out of name order, so the sorted order expected below can't simply
    // be the order in which they were created.
    folder.AddFixture("fixture_plugin3", "C.DLL");
    folder.AddFixture("fixture_plugin_block", "A.DLL");
    folder.AddFixture("fixture_plugin3_nofinish", "B.DLL");
    folder.AddFixture("fixture_no_entry", "N.DLL");
    // Has the right extension but no library inside, so the loader must pass over it and still
    // start the others.
    folder.WriteFile("BAD.DLL", "this is a text file, not a library\r\n");
    folder.AddFixture("fixture_fixed2", "SYS\\Lunnet.DLL");
    folder.AddFixture("fixture_assistant", "SYS\\Tobrin.DLL");
    folder.AddFixture("fixture_fixed2", "SYS\\Fessil.DLL");

    VantorProcess program(folder);
    ASSERT_TRUE(program.Started());
    const HWND window = program.LogOnAndWait();
    // Without a window there is nothing to close, and the rest of the test would wait for an exit
    // that nobody asked for.
    ASSERT_NE(nullptr, window);
    char title[128] = "";
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ("FERROWYN - A view - 佐々木美咲", title);
    CloseAndExpectExit(program, window);

    std::vector<std::string> loading, rest;
    // Read only after the exit, since the unload lines are written at the very end.
    SplitLog(folder.FixtureLog(), &loading, &rest);
    // The library without entry points is loaded and let go at once; BAD.DLL never loads.
    const std::vector<std::string> expectedLoading = {"A load",      "B load",      "C load",
                                                      "Fessil load", "Lunnet load", "N load",
                                                      "N unload",    "Tobrin load"};
    EXPECT_EQ(expectedLoading, loading);
    // The order is part of the contract with the plug-ins, so the lines are compared one by one
    // and not just counted. Closing does not mirror starting: Tobrin starts before Fessil but is
    // unloaded after it. All FinishChildWindow calls come before the first unload.
    const std::vector<std::string> expected = {
        // Slots sorted by file name; A exports InitChildWindow, which goes first.
        "A InitChildWindow user=\"佐々木美咲\" section=\"人事課\"",
        "B InitChildWindow3 user=10002 section=110",
        "C InitChildWindow3 user=10002 section=110",
        "Lunnet InitChildWindow2 user=10002 section=110",
        "Tobrin StartAssistant name=\"A\" side=1 mode=1 user=10002 splash=1",
        "Fessil InitChildWindow2 user=10002 section=110",
        "Tobrin msg 1066 0 \"A\"",     // UM_ACTIVE_PLUGIN
        "Fessil msg 1072 0 window=1",  // UM_CALENDAR_ATTACH with the plug-in's window
        "A msg 1048 0 0",              // UM_ACTIVATED
        "A msg 1030 2 3",              // UM_FONT_SIZE to all, then the calendar
        "B msg 1030 2 3",
        "C msg 1030 2 3",
        "Fessil msg 1030 2 3",
        "A msg 1029 0 \"%m/%d\"",  // UM_DATE_FORMAT, date format 3
        "B msg 1029 0 \"%m/%d\"",
        "C msg 1029 0 \"%m/%d\"",
        "Fessil msg 1029 0 \"%m/%d\"",
        "A msg 1065 0 0",  // UM_HOST_CLOSING to all, then the assistant
        "B msg 1065 0 0",
        "C msg 1065 0 0",
        "Tobrin msg 1065 0 0",
        "A FinishChildWindow 1",  // B exports none; the assistant exports none
        "C FinishChildWindow 1",
        "Lunnet FinishChildWindow 1",
        "Fessil FinishChildWindow 1",
        // Every window is gone before its library, B's and the assistant's too.
        "A unload",
        "B unload",
        "C unload",
        "Lunnet unload",
        "Fessil unload",
        "Tobrin unload",
    };
    EXPECT_EQ(expected, rest);
    // A library that fails to load is reported in the program's own log, which is separate from
    // the log the fixtures write.
    EXPECT_NE(std::string::npos, folder.ReadFile("Log.txt").find("BAD.DLL not loaded"));
}

TEST(VantorProgram, LoadsAtMostTwentyPlugIns)
{
    ProgramFolder folder("twenty");
    // Two files more than the limit are laid out. The two-digit number makes name order agree with
    // number order; without the padding, P10 would sort before P2.
    for (int i = 1; i <= 22; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "P%02d.DLL", i);
        folder.AddFixture("fixture_plugin3_nofinish", name);
    }
    VantorProcess program(folder);
    const HWND window = program.LogOnAndWait();
    ASSERT_NE(nullptr, window);
    CloseAndExpectExit(program, window);

    std::vector<std::string> loading, rest;
    SplitLog(folder.FixtureLog(), &loading, &rest);
    // Counts every line before the first Init, so a library that was loaded and dropped again
    // would raise the number above 20.
    EXPECT_EQ(20u, loading.size());
    std::vector<std::string> inits;
    for (const std::string& line : rest) {
        if (line.find("InitChildWindow3") != std::string::npos) inits.push_back(line);
    }
    ASSERT_EQ(20u, inits.size());
    // Requires name order among those that were started, but not which 20 of the 22 they are.
    EXPECT_TRUE(std::is_sorted(inits.begin(), inits.end()));
}

TEST(VantorProgram, CommandLineEndsAtOnce)
{
    ProgramFolder folder("cmdline");
    folder.AddFixture("fixture_plugin3", "A.DLL");
    // The argument has no meaning of its own; any text on the command line is meant to end the
    // program before the logon.
    VantorProcess program(folder, "/anything");
    EXPECT_EQ(0, program.WaitForExit());
    // The fixtures create this log when they are loaded, so its absence shows that the program
    // ended before it touched a plug-in.
    EXPECT_FALSE(folder.Exists("fixture.log"));
}

// An end the program did not choose leaves its line in the log: a fault in a timer or on a
// worker thread, an uncaught exception, a quit posted by a library.
TEST(VantorProgram, AnEndThatWasNotTheCloseLeavesALogLine)
{
    // fault travels in the wParam of the message to the fixture, and line is the part of Log.txt
    // that must appear afterwards. The number in the quit line is the exit code the library
    // posted.
    struct Case {
        const char* name;
        int fault;
        const char* line;
    } cases[] = {
        {"timer", FixtureProbe::kFaultInTimer, "ended: unhandled exception C0000005"},
        {"worker", FixtureProbe::kFaultInWorker, "ended: unhandled exception C0000005"},
        {"throw", FixtureProbe::kThrowInWorker,
         "ended: unhandled exception 20474343 (a C++ exception)"},
        {"quit", FixtureProbe::kForeignQuit, "ended: a quit (7) came before the close"},
    };
    for (const Case& c : cases) {
        // Each case has its own folder, so a line found in Log.txt can't come from the case
        // before.
        ProgramFolder folder(std::string("fatal_") + c.name);
        folder.AddFixture("fixture_fault", "F.DLL");
        VantorProcess program(folder);
        const HWND window = program.LogOnAndWait();
        ASSERT_NE(nullptr, window) << c.name;
        // The window class carries the name of the library file, F for F.DLL, which is how the
        // fixture's window is found among the main window's children.
        const HWND fixture = FindChildOfClass(window, "FixturePlugin_F");
        ASSERT_NE(nullptr, fixture) << c.name;
        // Posted, because the receiver may take its process down while handling the message, and a
        // send would be waiting for that answer.
        PostMessageA(fixture, FixtureProbe::kForceFault, static_cast<WPARAM>(c.fault), 0);
        // The exit code itself is left open, as it differs with the way the program ends; what
        // matters is that it ends.
        EXPECT_NE(-1, program.WaitForExit()) << c.name;
        EXPECT_NE(std::string::npos, folder.ReadFile("Log.txt").find(c.line))
            << c.name << ": " << folder.ReadFile("Log.txt");
    }
}

// One settings file and its expected outcome. The name becomes part of the folder name and of the
// test's name, so it has to be unique and made of letters and digits.
struct SettingsCase {
    const char* name;
    // Written to FERROWYN.INI byte for byte, so it may also hold zero bytes or no text at all.
    std::string ini;
    bool starts;
};

// Needs no members: all that differs between the tests comes from GetParam.
class VantorSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(VantorSettings, StartsOrRefusesClearly)
{
    const SettingsCase& c = GetParam();
    ProgramFolder folder(std::string("ini_") + c.name);
    folder.AddFixture("fixture_plugin3", "A.DLL");
    folder.WriteFile("FERROWYN.INI", c.ini);
    VantorProcess program(folder);
    // With usable settings the program must come up fully and close normally; the return keeps
    // these cases from waiting for a box that won't appear.
    if (c.starts) {
        const HWND window = program.LogOnAndWait();
        ASSERT_NE(nullptr, window);
        CloseAndExpectExit(program, window);
        EXPECT_FALSE(folder.FixtureLog().empty());
        return;
    }
    VantorProcess::Box box;
    // The box stops the program until it is answered, so it has to be dismissed before the exit
    // can be awaited.
    ASSERT_TRUE(program.AnswerBox(&box));
    EXPECT_EQ(kNoticeCaption, box.caption);
    EXPECT_EQ(kDataFolderMissing, box.text);
    // Refusing the settings is an orderly end, so the exit code is 0, just as after a normal
    // close.
    EXPECT_EQ(0, program.WaitForExit());
    // Nothing was loaded before the settings were refused.
    EXPECT_FALSE(folder.Exists("fixture.log"));
}

std::string HugeIni()
{
    // Repeats a 15-byte line until the text is longer than 70000 bytes. 4666 lines make 69990, so
    // one more is added and the result is 70005 bytes. The table expects a file of this size to be
    // refused.
    std::string ini;
    while (ini.size() <= 70000) ini += "ACCESS_MODE 1\r\n";
    return ini;
}

std::string BinaryIni()
{
    std::string bytes;
    // Computed rather than random, so each run gets the same bytes. The values run from 0 to 250,
    // starting with 0 and then 138, so the file has zero bytes and bytes outside ASCII. The
    // largest product, 4095 * 7919, still fits in an int.
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 7919) % 251));
    return bytes;
}

// The last argument names each test after its case, so a failure shows as Huge or MissingFolder
// and not as a number. Empty and Binary are expected to start, which shows that a file without
// usable settings is no reason to refuse.
INSTANTIATE_TEST_SUITE_P(
    Table, VantorSettings,
    ::testing::Values(SettingsCase{"Empty", "", true}, SettingsCase{"Binary", BinaryIni(), true},
                      SettingsCase{"MissingFolder", "DATA_PATH Nowhere\r\n", false},
                      SettingsCase{"PathTooLong", "DATA_PATH " + std::string(300, 'x'), false},
                      SettingsCase{"Huge", HugeIni(), false}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

// Call it only after the program has exited, as the file is rewritten during the close. A failed
// read is reported, but the function still returns, and the zeroed record then gives a place of
// all zeros.
Place ReadPlace(const ProgramFolder& folder)
{
    unsigned char record[16] = {};
    EXPECT_TRUE(folder.ReadBinary("RECT", record, sizeof record));
    Place place;
    // Copying the bytes avoids reading a char buffer through a Place pointer, whose alignment
    // isn't guaranteed.
    std::memcpy(&place, record, sizeof place);
    return place;
}

// Starts from -1, which is neither of the two states the tests expect, so a file that couldn't be
// read can't pass for 0 or 1.
int32_t ReadFace(const ProgramFolder& folder)
{
    int32_t face = -1;
    EXPECT_TRUE(folder.ReadBinary("FACE", &face, sizeof face));
    return face;
}

TEST(VantorPlace, RectOutOfRangeFallsBackToTheDefaultPlace)
{
    ProgramFolder folder("rect_range");
    folder.AddFixture("fixture_plugin3", "A.DLL");
    // Both coordinates lie beyond the 2048 that the checks below allow, while the size is an
    // ordinary one. The position has to be replaced and the size kept.
    const Place saved = {5000, 5000, 640, 480};
    ASSERT_TRUE(folder.WriteBinary("RECT", &saved, sizeof saved));
    VantorProcess program(folder);
    const HWND window = program.LogOnAndWait();
    ASSERT_NE(nullptr, window);
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_LT(rect.left, 2048);
    EXPECT_LT(rect.top, 2048);
    EXPECT_EQ(640, rect.right - rect.left);
    EXPECT_EQ(480, rect.bottom - rect.top);
    CloseAndExpectExit(program, window);
    const Place written = ReadPlace(folder);
    // Compared with the rectangle seen on screen, because the default position itself isn't fixed
    // by this test.
    EXPECT_EQ(rect.left, written.x);
    EXPECT_EQ(640, written.width);
    // 0 stands for a window that was not maximised when it closed; the test below uses 1 for the
    // maximised state.
    EXPECT_EQ(0, ReadFace(folder));
}

TEST(VantorPlace, CloseWritesTheMovedPlaceBack)
{
    ProgramFolder folder("rect_move");
    folder.AddFixture("fixture_plugin3", "A.DLL");
    const Place saved = {100, 120, 500, 400};
    ASSERT_TRUE(folder.WriteBinary("RECT", &saved, sizeof saved));
    VantorProcess program(folder);
    const HWND window = program.LogOnAndWait();
    ASSERT_NE(nullptr, window);
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(100, rect.left);
    EXPECT_EQ(120, rect.top);
    EXPECT_EQ(500, rect.right - rect.left);
    // The two zeros are ignored because of SWP_NOSIZE, so the saved 500 by 400 must come back
    // unchanged. Without SWP_ASYNCWINDOWPOS the move is complete before the close is posted.
    SetWindowPos(window, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CloseAndExpectExit(program, window);
    // Expects 200 and 150, not the 100 and 120 the program started with, so the values must have
    // been taken from the window at the close.
    const Place written = ReadPlace(folder);
    EXPECT_EQ(200, written.x);
    EXPECT_EQ(150, written.y);
    EXPECT_EQ(500, written.width);
    EXPECT_EQ(400, written.height);
    EXPECT_EQ(0, ReadFace(folder));
}

// With an assistant, the window is placed at its first report and then maximised.
TEST(VantorPlace, FaceRestoresTheMaximisedState)
{
    ProgramFolder folder("face");
    folder.AddFixture("fixture_plugin3", "A.DLL");
    folder.AddFixture("fixture_assistant", "SYS\\Tobrin.DLL");
    // The place to which the window returns when it is no longer maximised. It is smaller than the
    // maximised window, so the two can't be confused in the checks below.
    const Place saved = {100, 120, 500, 400};
    const int32_t maximised = 1;
    ASSERT_TRUE(folder.WriteBinary("RECT", &saved, sizeof saved));
    ASSERT_TRUE(folder.WriteBinary("FACE", &maximised, sizeof maximised));
    VantorProcess program(folder);
    const HWND window = program.LogOnAndWait();
    ASSERT_NE(nullptr, window);
    // Maximising waits for the assistant's report, which may come after LogOnAndWait has returned.
    // The loop allows 100 rounds of 50 ms, about five seconds, and ends early once the state is
    // reached.
    for (int i = 0; i < 100 && !IsZoomed(window); ++i) Sleep(50);
    EXPECT_TRUE(IsZoomed(window));
    CloseAndExpectExit(program, window);
    EXPECT_EQ(1, ReadFace(folder));
    // The file must keep the restored place and not the full-screen rectangle; otherwise the
    // window would have no normal size to return to at the next start.
    const Place written = ReadPlace(folder);
    EXPECT_EQ(100, written.x);
    EXPECT_EQ(120, written.y);
    EXPECT_EQ(500, written.width);
    EXPECT_EQ(400, written.height);
}

// Messages that reach the main window after its close sequence freed the application (a late
// menu pick, key or timer, posted behind WM_CLOSE) find no application and do nothing.
TEST(VantorProgram, MessagesAfterTheCloseSequenceFindNoApplication)
{
    ProgramFolder folder("late");
    folder.AddFixture("fixture_plugin3", "A.DLL");
    VantorProcess program(folder);
    const HWND window = program.LogOnAndWait();
    ASSERT_NE(nullptr, window);
    namespace Msg = MainWindowMessage;
    // In WM_COMMAND a non-zero lParam marks a control as the sender, while 0 means a menu or
    // accelerator. The window's own handle is enough to give the first form.
    const LPARAM fromControl = reinterpret_cast<LPARAM>(window);
    // Covers the kinds of input that can still be queued: system menu, buttons, keys, mouse,
    // sizing, timers and the program's own messages. UM_ORG_COMMAND is given 0 where a command
    // block would normally be, so a handler that still ran would have nothing to read. A new
    // message that reaches into the application belongs in this list.
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } late[] = {
        {WM_SYSCOMMAND, Msg::kSysAdminLogon, 0},
        {WM_SYSCOMMAND, Msg::kSysLockDesktop, 0},
        {WM_SYSCOMMAND, Msg::kSysPanesLeft, 0},
        {WM_SYSCOMMAND, Msg::kSysFirstPlugin, 0},
        {WM_SYSCOMMAND, Msg::kSysComplaintMail, 0},
        {WM_COMMAND, Msg::kCommandFirstPlugin, fromControl},
        {WM_COMMAND, Msg::kCommandOrganisationPane, fromControl},
        {WM_COMMAND, Msg::kCommandFontSize, fromControl},
        {WM_COMMAND, Msg::kCommandSplitMode, fromControl},
        {WM_COMMAND, Msg::kCommandFetchUpdates, 0},
        {WM_KEYDOWN, VK_F1, 0},
        {WM_KEYDOWN, VK_ESCAPE, 0},
        {WM_SYSKEYDOWN, VK_RIGHT, 0},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)},
        {WM_MOUSEMOVE, 0, MAKELPARAM(6, 6)},
        {WM_LBUTTONUP, 0, MAKELPARAM(6, 6)},
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300)},
        {WM_TIMER, Msg::kTimerMultiplexer, 0},
        {WM_TIMER, Msg::kTimerInitRetry, 0},
        {WM_TIMER, Msg::kTimerLoadPlugin, 0},
        {WM_TIMER, Msg::kTimerSaveCache, 0},
        {WM_TIMER, Msg::kTimerUserIdle, 0},
        {WM_TIMER, kSlotCheckTimer, 0},
        {Msg::UM_RELOGON_REQUEST, 0, 0},
        {Msg::UM_ORG_COMMAND, 40, 0},
        {Msg::UM_ORG_COMPARE_ORDER, 10004, 10005},
        {Msg::UM_DATA_QUERY, 0, 0},
        {Msg::UM_FETCH_UPDATES, kEveryRecordKind, 0},
        {Msg::UM_FIRE_TIMERS, 0, 0},
        {Msg::UM_TIMERS_ENABLE, 0, 1},
        {Msg::UM_PANE_CLOSED, 0, 0},
        {Msg::UM_ASSISTANT_SHOWN, 0, 1},
        {Msg::UM_ASSISTANT_PANE_SHOW, 0, 0},
        {Msg::UM_FORCED_END, 100, 0},
    };
    // Has to be posted first. Posted messages are taken from the queue in order, so the others are
    // reached only behind the close.
    PostMessageA(window, WM_CLOSE, 0, 0);
    for (const auto& message : late) {
        // The result is not checked: if the window has already gone, the post fails, and that is
        // an acceptable outcome here too.
        PostMessageA(window, message.message, message.wParam, message.lParam);
    }
    EXPECT_EQ(0, program.WaitForExit());
    const std::vector<std::string> log = folder.FixtureLog();
    // Exactly one call: none would mean that the close was cut short, two that a late message had
    // started it again.
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "A FinishChildWindow 1"));
}

TEST(VantorProgram, QueryEndSessionAgreesAndCloses)
{
    ProgramFolder folder("endsession");
    folder.AddFixture("fixture_plugin3", "A.DLL");
    VantorProcess program(folder);
    const HWND window = program.LogOnAndWait();
    ASSERT_NE(nullptr, window);
    DWORD_PTR answer = 0;
    // The query is answered across processes, so the wait is limited to 10 seconds. A return of 0
    // means that no answer came, and then answer would hold nothing useful.
    ASSERT_NE(0, SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, 10000, &answer));
    EXPECT_EQ(TRUE, static_cast<BOOL>(answer));
    // No WM_CLOSE is posted in this test; agreeing to the end of the session has to start the
    // close by itself.
    EXPECT_EQ(0, program.WaitForExit());
    const std::vector<std::string> log = folder.FixtureLog();
    // The plug-in must get its normal finish call here as well, and only once.
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "A FinishChildWindow 1"));
}

}  // namespace
