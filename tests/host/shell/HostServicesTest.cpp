// The host's timer multiplexer and organisation service seen from fixture plug-ins, with the
// program's entry running inside the test. A second of the update interval lasts 20 ms here,
// so "TimerValue" 10 gives every registration a period of 200 ms.
#include "support/FixtureFiles.h"
#include "support/DemoLogon.h"
#include "support/DialogDriver.h"
#include "OwnMainWindow.h"
#include "support/WorkingFolder.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/RegistryKey.h"
#include "foundation/protocol/OrgCommandBlock.h"
#include "host/shell/HostTimers.h"
#include "host/shell/MainWindow.h"
#include "host/shell/MainWindowCommands.h"
#include "support/BoxRecorder.h"
#include "support/MessageBoxDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace Msg = MainWindowMessage;

const unsigned kSecondMs = 20;
const DWORD kTimerValue = 10;

int TestYear()
{
    return 2026;
}

int CountLines(const std::string& text)
{
    const std::vector<std::string> log = ReadFixtureLog();
    return static_cast<int>(std::count(log.begin(), log.end(), text));
}

int CountPrefix(const std::string& prefix)
{
    int count = 0;
    for (const std::string& line : ReadFixtureLog()) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

// A program folder in the working directory: the plug-ins, the settings file, the data
// folder with the demo organisation (unless withOrganisation is false) and "TimerValue".
void LayOut(const std::vector<std::pair<const char*, const char*>>& plugIns, const char* ini = "",
            bool withOrganisation = true)
{
    DeleteMatching("*.DLL");
    DeleteMatching("Data\\*");
    DeleteFileA("fixture.log");
    std::ofstream("CustomKey.txt", std::ios::binary | std::ios::trunc) << "HostServicesTest\r\n";
    const DWORD userId = DemoLogon::kUserId;
    RegistryKey().WriteBinary("Vantor", "UserID", &userId, sizeof userId);
    std::ofstream("FERROWYN.INI", std::ios::binary | std::ios::trunc) << ini;
    CreateDirectoryA("Data", nullptr);
    if (withOrganisation) {
        ASSERT_TRUE(CopyDemoOrganisation("Data"));
    }
    ASSERT_EQ(1,
              RegistryKey().WriteBinary("Vantor", "TimerValue", &kTimerValue, sizeof kTimerValue));
    for (const auto& plugIn : plugIns) {
        ASSERT_TRUE(CopyFixture(plugIn.first, plugIn.second));
    }
}

// Runs the entry; step is called from its message loop every 100 ms with the main window
// and the step number until it returns false, and then the window is closed.
std::function<bool(HWND, int)> g_step;
int g_stepNumber = 0;

void CALLBACK StepTimer(HWND, UINT, UINT_PTR timer, DWORD)
{
    const HWND window = OwnLoggedOnMainWindow();
    if (!window) return;
    if (!g_step(window, g_stepNumber++)) {
        KillTimer(nullptr, timer);
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
}

int RunWithSteps(std::function<bool(HWND, int)> step)
{
    HostTimers::SetSecondLength(kSecondMs);
    g_step = std::move(step);
    g_stepNumber = 0;
    DialogDriver logon(DemoLogon::kPasswordEdit, DemoLogon::TypePassword);
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, StepTimer);
    const int code = RunVantor(GetModuleHandleA(nullptr), "", SW_SHOWNORMAL, TestYear);
    KillTimer(nullptr, timer);
    return code;
}

HWND PlugInWindow(HWND host, const char* name)
{
    return FindWindowExA(host, nullptr, (std::string("FixturePlugin_") + name).c_str(), nullptr);
}

// Two registered plug-ins get WM_TIMER with their own keys, once per 200 ms period and not
// once per 20 ms tick of the host timer.
TEST(HostTimers, EachRegisteredWindowIsTickedOncePerPeriodWithItsKey)
{
    LayOut({{"fixture_timer", "T1.DLL"}, {"fixture_timer", "T2.DLL"}});
    int before[2] = {};
    int after[2] = {};
    EXPECT_EQ(0, RunWithSteps([&](HWND, int step) {
                  if (step == 3) {
                      before[0] = CountLines("T1 timer 1");
                      before[1] = CountLines("T2 timer 2");
                  }
                  if (step < 13) return true;
                  after[0] = CountLines("T1 timer 1");
                  after[1] = CountLines("T2 timer 2");
                  return false;
              }));
    EXPECT_EQ(1, CountLines("T1 registered 1"));
    EXPECT_EQ(1, CountLines("T2 registered 2"));
    for (int i = 0; i < 2; ++i) {
        // 1000 ms hold five periods; a loaded machine may deliver fewer ticks, never more.
        EXPECT_GE(after[i] - before[i], 2) << i;
        EXPECT_LE(after[i] - before[i], 6) << i;
    }
    EXPECT_EQ(0, CountLines("T1 timer 2"));
    EXPECT_EQ(0, CountLines("T2 timer 1"));
}

// Each way of holding the host's timers, with its way of resuming them: a plug-in dialog, a
// press in the main window, and the desktop lock ended by Escape.
TEST(HostTimers, HeldTimersTickNobodyUntilResumed)
{
    struct Input {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const struct {
        Input hold;
        Input resume;
    } cases[] = {
        {{Msg::UM_TIMERS_ENABLE, 0, 0}, {Msg::UM_TIMERS_ENABLE, 0, 1}},
        {{WM_LBUTTONDOWN, MK_LBUTTON, 0}, {WM_LBUTTONUP, 0, 0}},
        {{WM_SYSCOMMAND, Msg::kSysLockDesktop, 0}, {WM_KEYDOWN, VK_ESCAPE, 0}},
    };
    // The resumed ticks are counted over 900 ms (steps 6 to 15 of 100 ms): on a loaded
    // machine the 200 ms periods come late, and half a second saw only one of them.
    const int kCaseSteps = 16;
    const int count = static_cast<int>(sizeof cases / sizeof cases[0]);
    LayOut({{"fixture_timer", "T1.DLL"}});
    std::vector<int> heldTicks(count, -1);
    std::vector<int> resumedTicks(count, -1);
    int mark = 0;
    EXPECT_EQ(0, RunWithSteps([&](HWND window, int step) {
                  const int index = step / kCaseSteps - 1;
                  const int phase = step % kCaseSteps;
                  if (index < 0) return true;
                  if (index >= count) return false;
                  const int ticks = CountPrefix("T1 timer");
                  if (phase == 0) {
                      const Input& hold = cases[index].hold;
                      SendMessageA(window, hold.message, hold.wParam, hold.lParam);
                      mark = CountPrefix("T1 timer");
                  } else if (phase == 6) {
                      heldTicks[index] = ticks - mark;
                      const Input& resume = cases[index].resume;
                      SendMessageA(window, resume.message, resume.wParam, resume.lParam);
                      mark = ticks;
                  } else if (phase == kCaseSteps - 1) {
                      resumedTicks[index] = ticks - mark;
                  }
                  return true;
              }));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(0, heldTicks[i]) << i;
        EXPECT_GE(resumedTicks[i], 2) << i;
    }
}

// A plug-in window destroyed without removing its registration is dropped at its next tick,
// so that its key is free again; the other registration keeps ticking.
TEST(HostTimers, StaleRegistrationIsDroppedAndItsKeyReused)
{
    LayOut({{"fixture_timer", "T1.DLL"}, {"fixture_timer", "T2.DLL"}});
    LRESULT newKey = -1;
    LRESULT setAnswer = -1;
    int t2AtDrop = 0;
    HWND probe = nullptr;
    EXPECT_EQ(0, RunWithSteps([&](HWND window, int step) {
                  if (step == 2) {
                      DestroyWindow(PlugInWindow(window, "T1"));
                      t2AtDrop = CountLines("T2 timer 2");
                  }
                  if (step < 6) return true;
                  probe = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, window, nullptr,
                                          nullptr, nullptr);
                  newKey = SendMessageA(window, Msg::UM_REGISTER_TIMER, 0,
                                        reinterpret_cast<LPARAM>(probe));
                  setAnswer =
                      SendMessageA(window, Msg::UM_SET_TIMER, static_cast<WPARAM>(newKey), 0);
                  return false;
              }));
    EXPECT_EQ(1, newKey);
    EXPECT_EQ(1, setAnswer);
    EXPECT_GT(CountLines("T2 timer 2"), t2AtDrop);
}

std::vector<RecordedBox>& g_boxes = RecordedBoxes();

// Another PC frees every logon slot. The automatic fetch checks the slot before it fetches, as
// the data requests do, so the program ends with the forced-end notice within an update
// interval, long before the quarter-hour slot check would see it.
TEST(HostTimers, AutomaticFetchFindsTheSlotFreedAndEndsTheProgram)
{
    LayOut({{"fixture_timer", "T1.DLL"}});
    // The notice is task-modal; it is recorded through the message-box seam.
    g_boxes.clear();
    const MessageBoxHandler previous = SetMessageBoxHandler(RecordBox);
    int stepsAfterFreeing = 0;
    EXPECT_EQ(0, RunWithSteps([&](HWND, int step) {
                  if (step == 3) {
                      std::ifstream in("Data\\LOGON", std::ios::binary);
                      std::string slots((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
                      in.close();
                      // The state field of every 20-byte record.
                      for (size_t at = 4; at + 4 <= slots.size(); at += 20)
                          slots.replace(at, 4, 4, '\0');
                      std::ofstream("Data\\LOGON", std::ios::binary | std::ios::trunc) << slots;
                  }
                  if (step > 3) ++stepsAfterFreeing;
                  return step < 40;
              }));
    SetMessageBoxHandler(previous);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("FERROWYN 通知", g_boxes[0].caption);
    EXPECT_EQ(
        "管理者から強制終了の通知が来ました。\nFERROWYNを終了します。しばらく待って使用してください"
        "。",
        g_boxes[0].text);
    // Ended by itself, not by the step limit.
    EXPECT_LT(stepsAfterFreeing, 36);
    EXPECT_EQ(1, CountLines("T1 FinishChildWindow 1"));
}

// The selector's way of asking: a count code, then the list code with room for that count.
TEST(OrganisationService, AnswersCountThenListFromTheDemoOrganisation)
{
    LayOut({{"fixture_org_query", "O.DLL"}});
    LRESULT compare[4] = {};
    LRESULT linkAdded = -1;
    LRESULT linkRemoved = -1;
    EXPECT_EQ(0, RunWithSteps([&](HWND window, int) {
                  const std::pair<WPARAM, LPARAM> pairs[4] = {
                      {10004, 10005}, {10005, 10004}, {10001, 10004}, {10004, 77777}};
                  for (int i = 0; i < 4; ++i) {
                      compare[i] = SendMessageA(window, Msg::UM_ORG_COMPARE_ORDER, pairs[i].first,
                                                pairs[i].second);
                  }
                  OrgCommandBlock block = {200, 10004, nullptr, nullptr};
                  linkAdded = SendMessageA(window, Msg::UM_ORG_COMMAND, ORG_ADD_LINK,
                                           reinterpret_cast<LPARAM>(&block));
                  block = {200, 10009, nullptr, nullptr};
                  linkRemoved = SendMessageA(window, Msg::UM_ORG_COMMAND, ORG_REMOVE_LINK,
                                             reinterpret_cast<LPARAM>(&block));
                  return false;
              }));
    const std::vector<std::string> expected = {
        "O org 3 id=210 answer=1 count=2",
        "O org 4 id=210 answer=1 ids=10004,10005",
        "O org 13 id=0 answer=1 count=12",
        "O org 14 id=0 answer=1 ids=10001,10002,10003,10004,10005,10006,10007,10008,10009,"
        "10010,10011,10012",
        "O org 1 id=10004 answer=1 name=伊藤直子",
    };
    std::vector<std::string> answers;
    for (const std::string& line : ReadFixtureLog()) {
        if (line.rfind("O org", 0) == 0) answers.push_back(line);
    }
    EXPECT_EQ(expected, answers);
    EXPECT_EQ((std::vector<LRESULT>{-1, 1, -1, 0}), std::vector<LRESULT>(compare, compare + 4));
    // Only the link that was added tells the plug-ins.
    EXPECT_EQ(1, linkAdded);
    EXPECT_EQ(0, linkRemoved);
    EXPECT_EQ(1, CountLines("O msg 1055 0 0"));
}

TEST(OrganisationService, MissingOrganisationFailsStartUpWithStringThirtyOne)
{
    LayOut({{"fixture_plugin3", "A.DLL"}}, "", false);
    MessageBoxDriver driver(IDOK);
    ASSERT_TRUE(driver.IsHooked());
    EXPECT_EQ(0, RunWithSteps([](HWND, int) { return false; }));
    ASSERT_EQ(1u, driver.Boxes().size());
    EXPECT_EQ("FERROWYN 通知", driver.Boxes()[0].caption);
    EXPECT_EQ("ユーザー管理データの初期化に失敗しました。", driver.Boxes()[0].text);
    EXPECT_EQ(0, CountPrefix("A InitChildWindow3"));
}

// Server mode skips the data-folder check; with no data server to fetch the organisation
// from, the connection error is shown and start-up ends before the logon.
TEST(OrganisationService, ServerModeWithoutServerShowsTheConnectionError)
{
    LayOut({{"fixture_plugin3", "A.DLL"}},
           "DATA_PATH Nowhere\r\nACCESS_MODE 2\r\nSV_ADDR 127.0.0.1\r\nSV_PORTNO 1\r\n", false);
    MessageBoxDriver driver(IDOK);
    EXPECT_EQ(0, RunWithSteps([](HWND, int) { return false; }));
    std::string shown;
    for (const MessageBoxDriver::Box& box : driver.Boxes()) shown += "[" + box.text + "] ";
    ASSERT_EQ(1u, driver.Boxes().size()) << shown;
    EXPECT_EQ("FERROWYN 通知", driver.Boxes()[0].caption);
    const std::string& text = driver.Boxes()[0].text;
    EXPECT_EQ(0u, text.find("接続時にエラーが生じました。"));
    EXPECT_NE(std::string::npos, text.find("\nErrCode:Msysd/33"));
    EXPECT_EQ(0, CountPrefix("A InitChildWindow3"));
}

}  // namespace
