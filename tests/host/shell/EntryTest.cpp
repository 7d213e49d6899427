// Runs the program's entry inside the test process: the clock can be moved and the boxes
// are answered by the message-box driver. The test's working directory is the program
// folder.
#include "support/FixtureFiles.h"
#include "support/DemoLogon.h"
#include "support/DialogDriver.h"
#include "OwnMainWindow.h"
#include "support/WorkingFolder.h"
#include "foundation/GdiOwners.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/ProgramVersion.h"
#include "foundation/RegistryKey.h"
#include "foundation/protocol/DataItemName.h"
#include "host/shell/MainWindow.h"
#include "host/shell/MainWindowCommands.h"
#include "support/BoxRecorder.h"
#include "support/DcPixels.h"
#include "support/MessageBoxDriver.h"
#include "support/PointerInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char kNoticeCaption[] = "FERROWYN 通知";

int g_fakeYear = 2026;
int FakeYear()
{
    return g_fakeYear;
}

size_t CountLines(const std::vector<std::string>& log, const std::string& text)
{
    return static_cast<size_t>(std::count(log.begin(), log.end(), text));
}

// A clean program folder in the working directory with the given fixture plug-ins (names
// under "SYS\" are fixed libraries), starting from the default desktop arrangement.
void LayOut(const std::vector<std::pair<const char*, const char*>>& plugIns)
{
    DeleteMatching("*.DLL");
    DeleteMatching("SYS\\*.DLL");
    CreateDirectoryA("SYS", nullptr);
    DeleteFileA("fixture.log");
    DeleteFileA("FERROWYN.INI");
    std::ofstream("CustomKey.txt", std::ios::binary | std::ios::trunc) << "ShellEntryTest\r\n";
    const DWORD userId = DemoLogon::kUserId;
    RegistryKey().WriteBinary("Vantor", "UserID", &userId, sizeof userId);
    // A "RATIO" of another size counts as none.
    const int32_t shortRatio = 7;
    RegistryKey().WriteBinary("Vantor", "RATIO", &shortRatio, sizeof shortRatio);
    CopyDemoOrganisation("Data");
    for (const auto& plugIn : plugIns) {
        CopyFixture(plugIn.first, plugIn.second);
    }
}

// Runs the entry with a thread timer whose step is called from the message loop every
// 100 ms until it returns false.
std::function<bool(HWND)> g_step;
void CALLBACK StepTimer(HWND, UINT, UINT_PTR timer, DWORD)
{
    const HWND window = OwnLoggedOnMainWindow();
    if (window && !g_step(window)) KillTimer(nullptr, timer);
}

int RunWithSteps(std::function<bool(HWND)> step)
{
    g_step = std::move(step);
    DialogDriver logon(DemoLogon::kPasswordEdit, DemoLogon::TypePassword);
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, StepTimer);
    const int code = RunVantor(GetModuleHandleA(nullptr), "", SW_SHOWNORMAL, FakeYear);
    KillTimer(nullptr, timer);
    MSG stray;
    EXPECT_FALSE(PeekMessageA(&stray, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        << "a second quit message was left behind";
    return code;
}

TEST(VantorEntry, YearOutsideTheSupportedRangeShowsStringFiftyEightAndEnds)
{
    LayOut({{"fixture_plugin3", "A.DLL"}});
    for (int year : {1989, 2030}) {
        g_fakeYear = year;
        MessageBoxDriver driver(IDOK);
        ASSERT_TRUE(driver.IsHooked());
        EXPECT_EQ(0, RunVantor(GetModuleHandleA(nullptr), "", SW_SHOWNORMAL, FakeYear));
        ASSERT_EQ(1u, driver.Boxes().size()) << year;
        EXPECT_EQ(kNoticeCaption, driver.Boxes()[0].caption);
        EXPECT_EQ(
            "FERROWYNは1990～2029年の期間のみの対応となっております。\n"
            "現在のシステム時刻では使用できません。",
            driver.Boxes()[0].text);
    }
    EXPECT_TRUE(ReadFixtureLog().empty());
    g_fakeYear = 2026;
}

TEST(VantorEntry, CommandLineEndsSilently)
{
    LayOut({{"fixture_plugin3", "A.DLL"}});
    MessageBoxDriver driver(IDOK);
    EXPECT_EQ(0, RunVantor(GetModuleHandleA(nullptr), "x", SW_SHOWNORMAL, FakeYear));
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_TRUE(ReadFixtureLog().empty());
}

// A second end-of-session query, after the program has closed, must not veto the
// shutdown; the close sequence runs once.
TEST(VantorEntry, QueryEndSessionAgreesBeforeAndAfterClosing)
{
    LayOut({{"fixture_plugin3", "A.DLL"}});
    std::vector<LRESULT> answers;
    EXPECT_EQ(0, RunWithSteps([&](HWND window) {
                  answers.push_back(SendMessageA(window, WM_QUERYENDSESSION, 0, 0));
                  answers.push_back(SendMessageA(window, WM_QUERYENDSESSION, 0, 0));
                  answers.push_back(SendMessageA(window, WM_CLOSE, 0, 0));
                  return false;
              }));
    EXPECT_EQ((std::vector<LRESULT>{TRUE, TRUE, 0}), answers);
    const std::vector<std::string> log = ReadFixtureLog();
    EXPECT_EQ(1u, CountLines(log, "A msg 1065 0 0"));
    EXPECT_EQ(1u, CountLines(log, "A FinishChildWindow 1"));
    EXPECT_EQ(1u, CountLines(log, "A unload"));
}

std::vector<RecordedBox>& g_boxes = RecordedBoxes();

// Task-modal boxes are recorded through the message-box seam.
TEST(VantorEntry, ForcedEndShowsItsReasonAndCloses)
{
    LayOut({{"fixture_plugin3", "A.DLL"}});
    g_boxes.clear();
    const MessageBoxHandler previous = SetMessageBoxHandler(RecordBox);
    LRESULT dataAnswer = -1;
    EXPECT_EQ(0, RunWithSteps([&](HWND window) {
                  SendMessageA(window, MainWindowMessage::UM_FORCED_END, 3, 0);
                  dataAnswer = SendMessageA(window, MainWindowMessage::UM_DATA_QUERY, 0, 0);
                  return false;
              }));
    SetMessageBoxHandler(previous);
    EXPECT_EQ(0, dataAnswer);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ(kNoticeCaption, g_boxes[0].caption);
    EXPECT_EQ("強制終了します。起動し直してください。", g_boxes[0].text);
    EXPECT_EQ(static_cast<unsigned>(MB_TASKMODAL | MB_ICONINFORMATION), g_boxes[0].flags);
    EXPECT_EQ(1u, CountLines(ReadFixtureLog(), "A FinishChildWindow 1"));
}

// A plug-in whose first Init call fails is initialised again by timer 2 (3 s after start).
TEST(VantorEntry, FailedInitIsRetriedByTheStartUpTimer)
{
    LayOut({{"fixture_plugin3_flaky", "F.DLL"}});
    int steps = 0;
    EXPECT_EQ(0, RunWithSteps([&](HWND window) {
                  const size_t inits =
                      CountLines(ReadFixtureLog(), "F InitChildWindow3 user=10002 section=110");
                  if (inits < 2 && ++steps < 100) return true;
                  PostMessageA(window, WM_CLOSE, 0, 0);
                  return false;
              }));
    const std::vector<std::string> log = ReadFixtureLog();
    EXPECT_EQ(2u, CountLines(log, "F InitChildWindow3 user=10002 section=110"));
    EXPECT_EQ(1u, CountLines(log, "F FinishChildWindow 1"));
}

std::string Title(HWND window)
{
    char title[128] = "";
    GetWindowTextA(window, title, sizeof title);
    return title;
}

// Alt+Right and Alt+Left wrap around; a plug-in command not sent by a control does nothing.
TEST(VantorEntry, SwitchesPlugInsByKeyAndCommand)
{
    LayOut(
        {{"fixture_plugin3", "A.DLL"}, {"fixture_plugin3", "B.DLL"}, {"fixture_plugin3", "C.DLL"}});
    std::vector<std::string> titles;
    EXPECT_EQ(0, RunWithSteps([&](HWND window) {
                  const struct {
                      UINT message;
                      WPARAM wParam;
                      bool fromControl;
                  } inputs[] = {
                      {WM_SYSKEYDOWN, VK_RIGHT, false},
                      {WM_SYSKEYDOWN, VK_RIGHT, false},
                      {WM_SYSKEYDOWN, VK_RIGHT, false},
                      {WM_SYSKEYDOWN, VK_LEFT, false},
                      {WM_COMMAND, MainWindowMessage::kCommandFirstPlugin + 1, false},
                      {WM_COMMAND, MainWindowMessage::kCommandFirstPlugin + 1, true},
                      {WM_SYSCOMMAND, MainWindowMessage::kSysFirstPlugin, false},
                  };
                  for (const auto& input : inputs) {
                      SendMessageA(window, input.message, input.wParam,
                                   input.fromControl ? reinterpret_cast<LPARAM>(window) : 0);
                      titles.push_back(Title(window));
                  }
                  PostMessageA(window, WM_CLOSE, 0, 0);
                  return false;
              }));
    // The title ends with the logged-on user's name.
    std::vector<std::string> expectedTitles;
    for (const char* plugIn : {"B", "C", "A", "C", "C", "B", "A"}) {
        expectedTitles.push_back(std::string("FERROWYN - ") + plugIn + " view - 佐々木美咲");
    }
    EXPECT_EQ(expectedTitles, titles);
    std::vector<std::string> activations;
    for (const std::string& line : ReadFixtureLog()) {
        if (line.find(" msg 1048 ") != std::string::npos) activations.push_back(line.substr(0, 1));
    }
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "A", "C", "B", "A"}), activations);
}

// The launcher bar's right-click on the calendar and update buttons asks which dialog to offer.
TEST(VantorEntry, RightClickOffersTheSettingsDialogs)
{
    LayOut({{"fixture_plugin3", "A.DLL"}});
    MainWindowMessage::RightClickOffer calendar = {0, "old"};
    MainWindowMessage::RightClickOffer update = {0, "old"};
    EXPECT_EQ(0, RunWithSteps([&](HWND window) {
                  SendMessageA(window, WM_COMMAND, MainWindowMessage::kCommandCalendarRightClick,
                               reinterpret_cast<LPARAM>(&calendar));
                  SendMessageA(window, WM_COMMAND, MainWindowMessage::kCommandUpdateRightClick,
                               reinterpret_cast<LPARAM>(&update));
                  PostMessageA(window, WM_CLOSE, 0, 0);
                  return false;
              }));
    EXPECT_EQ(1004, calendar.id);
    EXPECT_STREQ("日付形式", calendar.text);
    EXPECT_EQ(1003, update.id);
    EXPECT_STREQ("最新情報取得設定", update.text);
}

// A fixture plug-in's window among the main window's children.
HWND PlugInWindow(HWND mainWindow, const char* name)
{
    const std::string className = std::string("FixturePlugin_") + name;
    return FindWindowExA(mainWindow, nullptr, className.c_str(), nullptr);
}

// What one library received of one host message, as "<wParam> <lParam>" lines.
std::vector<std::string> Received(const std::vector<std::string>& log, const std::string& library,
                                  unsigned message)
{
    const std::string prefix = library + " msg " + std::to_string(message) + " ";
    std::vector<std::string> lines;
    for (const std::string& line : log) {
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        lines.push_back(line.substr(prefix.size()));
    }
    return lines;
}

// The libraries that received UM_ACTIVATED, in order.
std::vector<std::string> Activated(const std::vector<std::string>& log)
{
    std::vector<std::string> libraries;
    for (const std::string& line : log) {
        const size_t at = line.find(" msg 1048 ");
        if (at != std::string::npos) libraries.push_back(line.substr(0, at));
    }
    return libraries;
}

// Passes a message through the main loop's filter, as the loop does with every message it
// takes; pt is where the mouse was, in screen coordinates.
void Filter(HWND target, UINT message, POINT pt)
{
    MSG msg = {};
    msg.hwnd = target;
    msg.message = message;
    msg.wParam = message == WM_LBUTTONDOWN ? MK_LBUTTON : 0;
    msg.time = GetTickCount();
    msg.pt = pt;
    CallMsgFilterA(&msg, MainWindowMessage::kLoopFilterCode);
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Plug-in B fails its first Init call at start-up and is initialised later: when the user
// switches to it before the start-up timer's retry, or by that retry. Either way its window
// is laid out like the others' and it gets the font size and date format they got.
struct LateInitCase {
    const char* name;
    bool byTimer;
};

class VantorLateInit : public ::testing::TestWithParam<LateInitCase> {};

TEST_P(VantorLateInit, PlugInIsLaidOutAndToldTheDisplaySettings)
{
    const bool byTimer = GetParam().byTimer;
    LayOut({{"fixture_plugin3", "A.DLL"}, {"fixture_plugin3_flaky", "B.DLL"}});
    const std::string bInit = "B InitChildWindow3 user=10002 section=110";
    int steps = 0;
    bool hiddenUntilSwitched = true;
    RECT pane = {};
    RECT placed = {};
    EXPECT_EQ(0, RunWithSteps([&](HWND window) {
                  const HWND a = PlugInWindow(window, "A");
                  const bool waiting = !IsWindowVisible(window) || !a ||
                                       (byTimer && CountLines(ReadFixtureLog(), bInit) < 2);
                  if (waiting && ++steps < 150) return true;
                  const HWND b = PlugInWindow(window, "B");
                  if (byTimer) hiddenUntilSwitched = b && !IsWindowVisible(b);
                  GetWindowRect(a, &pane);
                  SendMessageA(window, WM_SYSKEYDOWN, VK_RIGHT, 1 << 29);
                  GetWindowRect(PlugInWindow(window, "B"), &placed);
                  PostMessageA(window, WM_CLOSE, 0, 0);
                  return false;
              }));
    const std::vector<std::string> log = ReadFixtureLog();
    EXPECT_EQ(2u, CountLines(log, bInit));
    EXPECT_TRUE(hiddenUntilSwitched);
    EXPECT_TRUE(SameRect(pane, placed))
        << placed.left << "," << placed.top << " " << placed.right - placed.left << "x"
        << placed.bottom - placed.top;
    for (unsigned message : {1030u, 1029u}) {  // UM_FONT_SIZE, UM_DATE_FORMAT
        ASSERT_EQ(1u, Received(log, "A", message).size()) << message;
        EXPECT_EQ(Received(log, "A", message), Received(log, "B", message)) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, VantorLateInit,
                         ::testing::Values(LateInitCase{"SwitchedTo", false},
                                           LateInitCase{"RetriedByTimer", true}),
                         [](const ::testing::TestParamInfo<LateInitCase>& info) {
                             return info.param.name;
                         });

// In the split area a click makes the plug-in of its pane current and activates it; clicks in
// the pane whose plug-in is current already activate nothing.
TEST(VantorEntry, ClickInASplitPaneActivatesItsPlugInOnce)
{
    LayOut(
        {{"fixture_plugin3", "A.DLL"}, {"fixture_plugin3", "B.DLL"}, {"fixture_plugin3", "C.DLL"}});
    EXPECT_EQ(0, RunWithSteps([&](HWND window) {
                  SendMessageA(window, WM_COMMAND, MainWindowMessage::kCommandSplitMode,
                               reinterpret_cast<LPARAM>(window));  // A and B side by side
                  // A click activates the window before it reaches the pane.
                  SetActiveWindow(window);
                  for (const char* plugIn : {"A", "A", "A", "B", "B", "B", "A"}) {
                      const HWND pane = PlugInWindow(window, plugIn);
                      Filter(pane, WM_LBUTTONDOWN, CentreOf(pane));
                      Filter(pane, WM_LBUTTONUP, CentreOf(pane));
                  }
                  PostMessageA(window, WM_CLOSE, 0, 0);
                  return false;
              }));
    EXPECT_EQ((std::vector<std::string>{"A", "B", "A"}), Activated(ReadFixtureLog()));
}

// Every input restarts the idle period: a mouse that moves every half second for longer than
// that period keeps the user active, and the user turns idle once it rests.
TEST(VantorEntry, UserStaysActiveWhileTheMouseMoves)
{
    LayOut({{"fixture_plugin3", "A.DLL"}, {"fixture_assistant", "SYS\\Tobrin.DLL"}});
    const DWORD kMovingMs = 15000;
    const DWORD kRestingMs = 30000;
    DWORD start = 0;
    DWORD lastMove = 0;
    int moves = 0;
    bool stopped = false;
    std::vector<std::string> whileMoving;
    EXPECT_EQ(0, RunWithSteps([&](HWND window) {
                  const DWORD now = GetTickCount();
                  if (!start) start = now;
                  if (now - start < kMovingMs) {
                      if (moves == 0 || now - lastMove >= 500) {
                          Filter(window, WM_MOUSEMOVE, POINT{100 + moves % 2, 100});
                          ++moves;
                          lastMove = now;
                      }
                      return true;
                  }
                  const std::vector<std::string> received =
                      Received(ReadFixtureLog(), "Tobrin", 1073);
                  if (!stopped) whileMoving = received;
                  stopped = true;
                  if (received.size() < 2 && now - start < kMovingMs + kRestingMs) return true;
                  PostMessageA(window, WM_CLOSE, 0, 0);
                  return false;
              }));
    // UM_USER_ACTIVE to the assistant.
    EXPECT_EQ(std::vector<std::string>{"0 1"}, whileMoving);
    EXPECT_EQ((std::vector<std::string>{"0 1", "0 0"}), Received(ReadFixtureLog(), "Tobrin", 1073));
}

struct ButtonSearch {
    int id;
    HWND found;
};

BOOL CALLBACK MatchButton(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<ButtonSearch*>(lParam);
    if (GetDlgCtrlID(window) != search->id) return TRUE;
    search->found = window;
    return FALSE;
}

// A plug-in library without icons gets the launcher's default button picture, icon 122.
TEST(VantorEntry, PlugInWithoutIconsShowsTheDefaultButtonPicture)
{
    LayOut({{"fixture_plugin3", "A.DLL"}});
    std::vector<DWORD> shown, expected;
    int steps = 0;
    EXPECT_EQ(
        0, RunWithSteps([&](HWND window) {
            ButtonSearch search = {MainWindowMessage::kCommandFirstPlugin, nullptr};
            EnumChildWindows(window, MatchButton, reinterpret_cast<LPARAM>(&search));
            const HWND button = search.found;
            if ((!button || !IsWindowVisible(button)) && ++steps < 100) return true;
            if (!button) {
                PostMessageA(window, WM_CLOSE, 0, 0);
                return false;
            }
            // The picture inside the button's 2-pixel frame, and icon 122 drawn there over the
            // face of a push button.
            RECT rect = {};
            GetClientRect(button, &rect);
            const int inset = 2;
            const int width = rect.right - 2 * inset;
            const int height = rect.bottom - 2 * inset;
            RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            shown = DrawnPixels(width, height, [&](HDC dc) {
                BitBlt(dc, 0, 0, width, height, WindowDC(button), inset, inset, SRCCOPY);
            });
            const HICON icon = static_cast<HICON>(LoadImageA(
                GetModuleHandleA(nullptr), MAKEINTRESOURCEA(122), IMAGE_ICON, 32, 32, LR_SHARED));
            expected = DrawnPixels(width, height, [&](HDC dc) {
                SetViewportOrgEx(dc, -inset, -inset, nullptr);
                RECT face = rect;
                DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH);
                DrawIconEx(dc, inset, inset, icon, width, height, 0, nullptr, DI_NORMAL);
            });
            // Windows of other tests on the display may hide the button for a while.
            if (shown != expected && ++steps < 100) return true;
            PostMessageA(window, WM_CLOSE, 0, 0);
            return false;
        }));
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(expected == shown);
}

// The names that plug-ins build from the version resource are the ones the cache expects.
TEST(ProgramVersion, ReadsTheProductVersionThatNamesTheDataItems)
{
    int major = 0;
    int minor = 0;
    ASSERT_EQ(1, ProgramVersion::Read(GetModuleHandleA(nullptr), &major, &minor));
    EXPECT_EQ(DataItemName::kMajor, major);
    EXPECT_EQ(DataItemName::kMinor, minor);
    EXPECT_EQ("Schedule0100", DataItemName::Build("Schedule", major, minor));
    EXPECT_EQ(0, ProgramVersion::Read(GetModuleHandleA(nullptr), nullptr, &minor));
}

// The layout's splitter and divider cursors come from the program itself, 32 pixels with the
// hot spot on the bar.
TEST(LayoutCursors, AreTheProgramsOwnWithTheHotSpotInTheMiddle)
{
    for (int id = 135; id <= 138; ++id) {
        const HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
        ASSERT_NE(nullptr, cursor) << id;
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(cursor, &info)) << id;
        const GdiBitmap maskBitmap(info.hbmMask);
        const GdiBitmap colourBitmap(info.hbmColor);
        BITMAP mask = {};
        GetObjectA(info.hbmMask, sizeof mask, &mask);
        EXPECT_FALSE(info.fIcon) << id;
        EXPECT_EQ(15u, info.xHotspot) << id;
        EXPECT_EQ(15u, info.yHotspot) << id;
        EXPECT_EQ(32, mask.bmWidth) << id;
    }
}

}  // namespace
