// Tobrin.DLL in the real Vantor.exe under Wine, with the build's help folder and the page-opener
// fixture as the plug-in: the character animating in its pane and chatting towards the plug-in
// area, the help button, F1 and the pane's side, pages in the help frame, the record on this PC
// and another, the boxes of missing files, a hidden start, the picture menu's items with a
// character chosen that comes back at the next logon, and a character with nothing to say.
#include "foundation/GdiOwners.h"
#include "plugins/assistant/model/FukidashiTalk.h"
#include "plugins/assistant/model/DibData.h"
#include "plugins/assistant/window/Tobrin_Assistant.h"

#include "host/shell/MainWindowCommands.h"
#include "plugins/assistant/window/AssistantHarness.h"
#include "plugins/assistant/window/Blackboard.h"
#include "plugins/assistant/window/ContentsWindow.h"
#include "support/FixtureProbes.h"
#include "support/PointerInput.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace AssistantHarness;
namespace Msg = MainWindowMessage;

namespace {

const DWORD kTimeoutMs = 20000;
const char kRecordFile[] = "Data\\10002\\Tobrin";
const uint32_t kBalloonColour = 0xFFFFAA;

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = kTimeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (condition()) return true;
        Sleep(50);
    }
    return condition();
}

// The pixels of a picture's rectangle, as 0x00RRGGBB row by row from its top.
std::vector<uint32_t> PixelsOf(const DibData& picture, int left, int top, int width, int height)
{
    int pictureWidth = 0;
    int pictureHeight = 0;
    picture.GetSize(&pictureWidth, &pictureHeight);
    const size_t stride = (static_cast<size_t>(pictureWidth) + 3) & ~static_cast<size_t>(3);
    std::vector<uint32_t> pixels;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            const unsigned char* e = picture.GetColourTable() +
                                     4 * picture.GetBits()[(pictureHeight - 1 - y) * stride + x];
            pixels.push_back((e[2] << 16) | (e[1] << 8) | e[0]);
        }
    }
    return pixels;
}

// A whole picture of the help folder's "bitmap", or nothing when it cannot be read.
std::vector<uint32_t> PictureOf(const char* name)
{
    DibData picture;
    if (!picture.Load((std::string(FW_HELP_DIR) + "\\bitmap\\" + name).c_str())) return {};
    int width = 0;
    int height = 0;
    picture.GetSize(&width, &height);
    return PixelsOf(picture, 0, 0, width, height);
}

// The 96 x 96 cells of a character's strips.
std::set<std::vector<uint32_t>> CellsOf(const char* folder)
{
    std::set<std::vector<uint32_t>> cells;
    WIN32_FIND_DATAA entry;
    const std::string base = std::string(FW_HELP_DIR) + "\\bitmap\\" + folder + "\\";
    HANDLE search = FindFirstFileA((base + "*.bmp").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return cells;
    do {
        DibData strip;
        if (!strip.Load((base + entry.cFileName).c_str())) continue;
        int width = 0;
        int height = 0;
        strip.GetSize(&width, &height);
        for (int top = 0; top + 96 <= height; top += 96) {
            for (int left = 0; left + 96 <= width; left += 96) {
                cells.insert(PixelsOf(strip, left, top, 96, 96));
            }
        }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return cells;
}

// One PC: a program folder with Tobrin.DLL, help and the page-opener fixture.
struct Pc {
    Pc(const std::string& name, const char* record, const std::string& dataPath = "",
       const std::function<void(const ProgramFolder&)>& prepare = nullptr)
        : folder(name), program(Prepared(folder, record, dataPath, prepare))
    {
    }
    ~Pc()
    {
        if (mainWindow) PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        program.WaitForExit(kTimeoutMs);
    }

    static const ProgramFolder& Prepared(const ProgramFolder& folder, const char* record,
                                         const std::string& dataPath,
                                         const std::function<void(const ProgramFolder&)>& prepare)
    {
        folder.AddFixture("fixture_page_opener", "Sample.DLL");
        CopyFileA(FW_TOBRIN_DLL, (folder.Path() + "\\SYS\\Tobrin.DLL").c_str(), FALSE);
        CopyHelpTo(folder.Path() + "\\help");
        folder.DeleteValue("RATIO");
        if (record != nullptr) {
            CreateDirectoryA((folder.Path() + "\\Data\\10002").c_str(), nullptr);
            folder.WriteFile(kRecordFile, record);
        }
        if (!dataPath.empty()) {
            folder.WriteFile("FERROWYN.INI", "DATA_PATH " + dataPath + "\r\nACCESS_MODE 1\r\n");
        }
        if (prepare) prepare(folder);
        return folder;
    }

    bool LogOn(const char* password = DemoLogon::kPassword)
    {
        if (program.LogOn(password)) mainWindow = program.WaitForMainWindow();
        Find();
        return mainWindow != nullptr;
    }
    void Find()
    {
        if (!mainWindow) return;
        // Above the windows of the tests running beside it, whose windows could cover what the
        // test reads from the screen.
        SetWindowPos(mainWindow, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        assistant = FindWindowExA(mainWindow, nullptr, "assistant", nullptr);
        plugin = FindWindowExA(mainWindow, nullptr, "FixturePlugin_Sample", nullptr);
    }
    HWND Balloon() const { return FindTopLevelOfClass(mainWindow, "fukidashi"); }
    HWND Frame() const { return FindTopLevelOfClass(mainWindow, "ContentsWindow"); }

    // The assistant's client area as the screen shows it, the program's window laid above those
    // of the tests running beside it first: a window they show later lies above it on the
    // display though it is the topmost.
    std::vector<uint32_t> Drawn() const
    {
        RaiseUntilShown(mainWindow, CentreOf(assistant), assistant, false);
        return ClientPixels(assistant);
    }
    // Whether the pane shows a cell of the character's strips within the bound (a test reads
    // another program's windows from the screen only some seconds after they first show).
    bool ShowsCharacter(const char* folder) const
    {
        const std::set<std::vector<uint32_t>> cells = CellsOf(folder);
        return WaitFor([&] { return cells.count(Drawn()) == 1; }, 30000);
    }

    // The last line of the fixture's log that starts with the text, or "".
    std::string WaitForLine(const std::string& prefix, size_t after = 0) const
    {
        const std::string start = "Sample " + prefix;
        std::string found;
        WaitFor([&] {
            const std::vector<std::string> log = folder.FixtureLog();
            for (size_t i = log.size(); i > after; --i) {
                if (log[i - 1].rfind(start, 0) == 0) {
                    found = log[i - 1].substr(7);
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    std::string TimerState()
    {
        const size_t before = folder.FixtureLog().size();
        PostMessageA(plugin, FixtureProbe::kAskAssistantTimer, 0, 0);
        return WaitForLine("assistant", before);
    }
    void OpenPage(const char* name)
    {
        const size_t before = folder.FixtureLog().size();
        SetWindowTextA(plugin, name);
        PostMessageA(plugin, FixtureProbe::kOpenAssistantPage, 0, 0);
        WaitForLine("page", before);
    }
    bool Command(int id) { return PressLauncherButton(mainWindow, id); }

    ProgramFolder folder;
    VantorProcess program;
    HWND mainWindow = nullptr;
    HWND assistant = nullptr;
    HWND plugin = nullptr;
};

std::string StoredRecord(const std::string& dataFolder)
{
    std::ifstream in(dataFolder + "\\10002\\Tobrin", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

RECT RectOf(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

TEST(AssistantProgram, TheCharacterAnimatesInItsPaneAndChatsTowardsThePlugIns)
{
    Pc pc("assistant_animates", "000100000001");
    ASSERT_TRUE(pc.LogOn());
    ASSERT_TRUE(pc.assistant);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(pc.assistant) != 0; }));
    const RECT own = RectOf(pc.assistant);
    EXPECT_EQ(98, own.right - own.left);
    EXPECT_EQ(98, own.bottom - own.top);
    RECT client = {};
    GetClientRect(pc.mainWindow, &client);
    POINT corner = {client.right, client.bottom};
    ClientToScreen(pc.mainWindow, &corner);
    EXPECT_LE(own.right, corner.x);
    EXPECT_GT(own.left, corner.x - 200) << "the pane on the right";
    EXPECT_EQ(corner.y, own.bottom) << "at the bottom of the desktop";

    // Its client area is one cell of Nokri's strips, pixel for pixel, and soon another.
    const std::set<std::vector<uint32_t>> cells = CellsOf("Nokri");
    ASSERT_FALSE(cells.empty());
    // A test reads another program's windows from the screen only some seconds after they
    // first show under Wine.
    EXPECT_TRUE(WaitFor([&] { return cells.count(pc.Drawn()) == 1; }, 30000));
    // A copy taken while the screen takes the next cell holds parts of both: the next cell is
    // waited for whole.
    const std::vector<uint32_t> first = pc.Drawn();
    EXPECT_TRUE(WaitFor(
        [&] {
            const std::vector<uint32_t> now = pc.Drawn();
            return now != first && cells.count(now) == 1;
        },
        5000));

    // Left idle, it chats in a balloon left of it, towards the plug-in area.
    ASSERT_TRUE(PointerAt(5, 5));
    ASSERT_TRUE(WaitFor([&] { return pc.Balloon() && IsWindowVisible(pc.Balloon()); }, 40000));
    const HWND balloon = pc.Balloon();
    const RECT box = RectOf(balloon);
    EXPECT_EQ(own.left + 8, box.right);
    EXPECT_EQ(own.top + 35, box.top);
    const GdiRegion shape(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(ERROR, GetWindowRgn(balloon, shape));
    RECT bounds = {};
    GetRgnBox(shape, &bounds);
    EXPECT_EQ(5, bounds.top);
    EXPECT_EQ(box.right - box.left - 1, bounds.right) << "the tail reaches the right edge";
    EXPECT_TRUE(PtInRegion(shape, 30, 40));
    EXPECT_FALSE(PtInRegion(shape, 2, 2));
    // Its pixels follow its region: its colour inside, what lies beneath outside. (Topmost, as
    // its owner, above the windows of tests running beside it.)
    SetWindowPos(balloon, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // (The screen shows another program's window a moment after it shows.)
    EXPECT_TRUE(WaitFor(
        [&] { return ScreenPixel(box.left + 30, box.bottom - 14) == kBalloonColour; }, 3000));
    EXPECT_NE(kBalloonColour, ScreenPixel(box.left + 2, box.top + 2));
    // At the next end of a pattern it hides again.
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(balloon); }, 15000));

    // The mouse in the balloon hides it.
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(balloon) != 0; }, 40000));
    ASSERT_TRUE(PointerAt(box.left + 40, box.top + 20));
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(balloon); }, 2000));
    ASSERT_TRUE(PointerAt(5, 5));

    // Input at the desktop holds the chatter until the host reports the user idle again.
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(balloon) != 0; }, 40000));
    PostMessageA(pc.mainWindow, WM_KEYDOWN, VK_SHIFT, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(balloon); }, 2000));
    EXPECT_FALSE(WaitFor([&] { return IsWindowVisible(balloon) != 0; }, 5000));
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(balloon) != 0; }, 40000));
}

TEST(AssistantProgram, TheHelpButtonAndF1HideAndShowItAndThePaneSideMovesTheBalloonAcross)
{
    Pc pc("assistant_button", "000200000001");
    ASSERT_TRUE(pc.LogOn());
    ASSERT_TRUE(pc.assistant);
    ASSERT_TRUE(pc.plugin);
    EXPECT_EQ("assistant timer 1", pc.TimerState());
    ASSERT_TRUE(pc.Command(Msg::kCommandAssistantPane));
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(pc.assistant); }));
    EXPECT_EQ("assistant timer 0", pc.TimerState());
    pc.Command(Msg::kCommandAssistantPane);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(pc.assistant) != 0; }));
    EXPECT_EQ("assistant timer 1", pc.TimerState());
    pc.Command(Msg::kCommandAssistantPane);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(pc.assistant); }));
    // F1 while hidden: the pane comes back with the board open; "終わる" closes it.
    PostMessageA(pc.mainWindow, WM_KEYDOWN, VK_F1, 0);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(pc.assistant) != 0; }));
    EXPECT_EQ("assistant timer 1", pc.TimerState());
    const HWND board = pc.program.FindWindowOfClass("Blackboard", true);
    ASSERT_TRUE(board);
    PostMessageA(board, WM_COMMAND, MAKEWPARAM(Blackboard::kEndId, BN_CLICKED), 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(board); }));

    // The panes to the left: the balloon then opens right of the character.
    PostMessageA(pc.mainWindow, WM_SYSCOMMAND, Msg::kSysPanesLeft, 0);
    RECT client = {};
    GetClientRect(pc.mainWindow, &client);
    POINT origin = {0, 0};
    ClientToScreen(pc.mainWindow, &origin);
    ASSERT_TRUE(WaitFor([&] { return RectOf(pc.assistant).left < origin.x + 200; }));
    ASSERT_TRUE(PointerAt(5, 5));
    ASSERT_TRUE(WaitFor([&] { return pc.Balloon() && IsWindowVisible(pc.Balloon()); }, 40000));
    EXPECT_EQ(RectOf(pc.assistant).right - 8, RectOf(pc.Balloon()).left);
}

TEST(AssistantProgram, PagesOpenInTheHelpFrameAndWalkItsHistory)
{
    Pc pc("assistant_pages", "000100000001");
    ASSERT_TRUE(pc.LogOn());
    ASSERT_TRUE(pc.plugin);
    pc.OpenPage("beginner\\b_view");
    ASSERT_TRUE(WaitFor([&] { return pc.Frame() && IsWindowVisible(pc.Frame()); }));
    const HWND frame = pc.Frame();
    char title[64] = "";
    GetWindowTextA(frame, title, sizeof title);
    EXPECT_STREQ("FERROWYN 相談", title);
    const RECT place = RectOf(frame);
    EXPECT_EQ(520, place.right - place.left);
    EXPECT_EQ(600, place.bottom - place.top);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN) / 2 - 260, place.left);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN) / 2 - 300, place.top);
    const HWND back = GetDlgItem(frame, ContentsWindow::kBackButton);
    const HWND forward = GetDlgItem(frame, ContentsWindow::kForwardButton);
    EXPECT_FALSE(IsWindowEnabled(back));
    pc.OpenPage("beginner\\b_read");
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(back) != 0; }));
    PostMessageA(frame, WM_COMMAND, ContentsWindow::kBackButton, 0);
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(forward) && !IsWindowEnabled(back); }));
    PostMessageA(frame, WM_COMMAND, ContentsWindow::kForwardButton, 0);
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(back) && !IsWindowEnabled(forward); }));
    // The close box hides it; the next page starts a new history.
    PostMessageA(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(frame); }));
    EXPECT_TRUE(IsWindow(frame));
    pc.OpenPage("expert\\e_attach");
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(frame) != 0; }));
    EXPECT_FALSE(IsWindowEnabled(back));
}

// A window of the program shown, kept above the windows of tests running beside it.
HWND WaitForShown(const VantorProcess& program, const char* className, DWORD timeoutMs = kTimeoutMs)
{
    HWND found = nullptr;
    WaitFor([&] { return (found = program.FindWindowOfClass(className, true)) != nullptr; },
            timeoutMs);
    if (found) {
        SetWindowPos(found, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return found;
}

// Before the pointer goes to a point of the screen on a window of the program. Tests running
// beside this one keep windows above the others too: the window's own top-level window is
// raised again, and the pointer waits until that window is the one at the point, or its moves
// and clicks would go to theirs.
void Uncover(HWND window, POINT screen)
{
    const HWND top = GetAncestor(window, GA_ROOT);
    SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    WaitFor([&] { return GetAncestor(WindowFromPoint(screen), GA_ROOT) == top; }, 5000);
}

void ClickOnto(HWND window, POINT screen)
{
    Uncover(window, screen);
    ClickAt(screen);
}

void ClickCentre(HWND window)
{
    ClickOnto(window, CentreOf(window));
}

TEST(AssistantProgram, AFirstStartIntroducesTheCharacterAndAsksTheLevelBeforeTheDesktop)
{
    std::string sharedData;
    {
        Pc a("assistant_pc_a", nullptr);
        ASSERT_TRUE(a.program.LogOn());
        sharedData = a.folder.Path() + "\\Data";
        // The character alone in the middle of the screen, before the desktop, at the end of
        // the start.
        const HWND first = WaitForShown(a.program, "FirstAssistant", kProgramWaitMs);
        ASSERT_TRUE(first);
        EXPECT_EQ(nullptr, a.program.FindWindowOfClass("Ferrowyn_Vantor_Main", true));
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN) / 2 - 49, RectOf(first).left);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN) / 2 - 49, RectOf(first).top);
        EXPECT_EQ("000000000001", a.folder.ReadFile(kRecordFile));
        // "終わる" in its balloon ends the talk; the level choice asks.
        const HWND balloon = WaitForShown(a.program, "fukidashi");
        ASSERT_TRUE(balloon);
        ClickCentre(GetDlgItem(balloon, 1002));
        const HWND level = WaitForShown(a.program, "FirstHelpLevel");
        ASSERT_TRUE(level);
        EXPECT_EQ(nullptr, a.program.FindWindowOfClass("Ferrowyn_Vantor_Main", true));
        POINT beginner = {81, 183};
        ClientToScreen(level, &beginner);
        // Another test's window shown between the uncovering and the click takes the click:
        // it is made again, with a bound, until the level window has gone.
        for (int click = 0; click < 5 && IsWindowVisible(level); ++click) {
            Uncover(level, beginner);
            ClickAt(beginner);
            WaitFor([&] { return !IsWindowVisible(level); }, 3000);
        }
        // The desktop, with the assistant shown at the level chosen.
        a.mainWindow = a.program.WaitForMainWindow();
        a.Find();
        ASSERT_TRUE(a.mainWindow);
        ASSERT_TRUE(a.assistant);
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(a.assistant) != 0; }));
        EXPECT_EQ(nullptr, a.program.FindWindowOfClass("FirstAssistant", false));
    }
    EXPECT_EQ("000100000001", StoredRecord(sharedData));
    {
        // The next logon, here on another PC, asks nothing.
        Pc b("assistant_pc_b", nullptr, sharedData);
        ASSERT_TRUE(b.LogOn());
        ASSERT_TRUE(b.assistant);
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(b.assistant) != 0; }));
        EXPECT_EQ(nullptr, b.program.FindWindowOfClass("FirstAssistant", false));
    }
    {
        // A program closed during the first start comes back at beginner without asking.
        Pc c("assistant_pc_c", nullptr);
        ASSERT_TRUE(c.program.LogOn());
        sharedData = c.folder.Path() + "\\Data";
        ASSERT_TRUE(WaitForShown(c.program, "FirstAssistant", kProgramWaitMs));
        PostMessageA(c.program.FindWindowOfClass("Ferrowyn_Vantor_Main", false), WM_CLOSE, 0, 0);
        EXPECT_EQ(0, c.program.WaitForExit(kTimeoutMs));
    }
    EXPECT_EQ("000000000001", StoredRecord(sharedData));
    {
        Pc d("assistant_pc_d", nullptr, sharedData);
        ASSERT_TRUE(d.LogOn());
        ASSERT_TRUE(d.assistant);
        EXPECT_EQ(nullptr, d.program.FindWindowOfClass("FirstAssistant", false));
    }
    EXPECT_EQ("000100000001", StoredRecord(sharedData));
    {
        Pc a("assistant_pc_a2", "000200010001");
        ASSERT_TRUE(a.LogOn());
        sharedData = a.folder.Path() + "\\Data";
    }
    {
        Pc b("assistant_pc_b2", nullptr, sharedData);
        ASSERT_TRUE(b.LogOn());
        ASSERT_TRUE(b.assistant);
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(b.assistant) != 0; }));
        EXPECT_TRUE(b.ShowsCharacter("man")) << "character 1 on PC B";
    }
    EXPECT_EQ("000200010001", StoredRecord(sharedData));
}

// Enter in the logon dialog is let go after the first start's balloon took the focus: the
// release must not turn its first page ("はじめまして！"), which the user has not seen yet.
TEST(AssistantProgram, AFirstStartLoggedOnWithEnterShowsTheFirstGreeting)
{
    Pc pc("assistant_enter_logon", nullptr);
    const HWND dialog = pc.program.WaitForLogonDialog();
    ASSERT_TRUE(dialog);
    const HWND password = GetDlgItem(dialog, DemoLogon::kPasswordEdit);
    SetWindowTextA(password, DemoLogon::kPassword);
    ASSERT_TRUE(BroughtInFront(dialog, [&] { ClickCentre(password); }));
    Key(VK_RETURN);

    const HWND balloon = WaitForShown(pc.program, "fukidashi");
    ASSERT_TRUE(balloon);
    const HWND next = GetDlgItem(balloon, FukidashiTalk::kNextButton);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(next) != 0; }));
    // The press comes after Enter's release in the input: once the button shows it pushed, the
    // release has been handled and the balloon shows the page it left.
    const POINT centre = CentreOf(next);
    Uncover(next, centre);
    MouseTo(centre);
    Sleep(60);
    Mouse(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(WaitFor([&] { return (SendMessageA(next, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }));
    // The text above the buttons, which the pushed button does not change.
    RECT button = RectOf(next);
    MapWindowPoints(nullptr, balloon, reinterpret_cast<POINT*>(&button), 2);
    RECT client = {};
    GetClientRect(balloon, &client);
    const auto text = [&] {
        std::vector<uint32_t> pixels = ClientPixels(balloon);
        pixels.resize(std::min(
            pixels.size(), static_cast<size_t>(client.right) * static_cast<size_t>(button.top)));
        return pixels;
    };
    const std::vector<uint32_t> first = text();
    Mouse(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(WaitFor([&] { return text() != first; }));
    // Nokri's introduction has three pages; the first start's last one has no "終わる".
    const HWND end = GetDlgItem(balloon, FukidashiTalk::kEndButton);
    EXPECT_TRUE(IsWindowVisible(end)) << "the first page was skipped";
    ClickOnto(next, centre);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(end); })) << "the third page";
    MouseTo(POINT{5, 5});
    pc.mainWindow = nullptr;
    PostMessageA(pc.program.FindWindowOfClass("Ferrowyn_Vantor_Main", false), WM_CLOSE, 0, 0);
}

TEST(AssistantProgram, RestingClickingAndKeysLeadFromTheBoardToAPageAndBack)
{
    Pc pc("assistant_board", "000100000000");
    ASSERT_TRUE(pc.LogOn());
    ASSERT_TRUE(pc.assistant);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(pc.assistant) != 0; }));
    // Resting on the character raises the signboard; a click opens the board above it.
    Uncover(pc.assistant, CentreOf(pc.assistant));
    MouseTo(CentreOf(pc.assistant));
    const HWND signboard = WaitForShown(pc.program, "kanban");
    ASSERT_TRUE(signboard);
    EXPECT_EQ(RectOf(pc.assistant).top - 40, RectOf(signboard).top);
    ClickCentre(pc.assistant);
    const HWND board = WaitForShown(pc.program, "Blackboard");
    ASSERT_TRUE(board);
    EXPECT_EQ(RectOf(pc.assistant).top - 240, RectOf(board).top);
    // The plug-in in front, the page opener, names no topic: the first topic.
    EXPECT_EQ(0, SendMessageA(GetDlgItem(board, 100), CB_GETCURSEL, 0, 0));
    // Arrows pick the messages and their second question, Tab reaches "教えて", Enter opens it.
    // A click on the board's picture, away from its controls, gives the focus to its first
    // list.
    POINT title = {85, 10};
    ClientToScreen(board, &title);
    // The keys go to the window in front: the board, once the click has brought it there.
    ASSERT_TRUE(BroughtInFront(board, [&] { ClickOnto(board, title); }));
    Key(VK_DOWN);
    Key(VK_TAB);
    Key(VK_TAB);
    Key(VK_DOWN);
    Key(VK_TAB);
    Key(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return pc.Frame() && IsWindowVisible(pc.Frame()); }));
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(board); }));
    // "相談に戻る" brings the board back; Esc closes it.
    PostMessageA(pc.Frame(), WM_COMMAND, ContentsWindow::kBoardButton, 0);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(board) != 0; }));
    ASSERT_TRUE(BroughtInFront(board, [&] { ClickOnto(board, title); }));
    Key(VK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(board); }));
    MouseTo(POINT{5, 5});
}

// After "相談に戻る" and the board's "終わる" the help frame, still in front, is the active
// window: Alt+F4 closes it and not the program; brought up again by a page, Escape closes it.
// Which window the program puts in front is seen only with no other test's windows beside it
// (fw_alone_cases).
TEST(AssistantProgram, TheHelpFrameInFrontTakesAltF4AndEscape)
{
    Pc pc("assistant_frame_keys", "000100000000");
    ASSERT_TRUE(pc.LogOn());
    ASSERT_TRUE(pc.assistant);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(pc.assistant) != 0; }));
    HWND board = nullptr;
    const auto openPage = [&] {
        // As above: resting on the character raises the signboard, a click opens the board.
        Uncover(pc.assistant, CentreOf(pc.assistant));
        MouseTo(CentreOf(pc.assistant));
        ASSERT_TRUE(WaitForShown(pc.program, "kanban"));
        ClickCentre(pc.assistant);
        board = WaitForShown(pc.program, "Blackboard");
        ASSERT_TRUE(board);
        // As above: the messages' second question, opened with Enter on "教えて".
        POINT title = {85, 10};
        ClientToScreen(board, &title);
        ASSERT_TRUE(BroughtInFront(board, [&] { ClickOnto(board, title); }));
        for (WORD key : {VK_DOWN, VK_TAB, VK_TAB, VK_DOWN, VK_TAB, VK_RETURN}) Key(key);
        ASSERT_TRUE(WaitFor([&] { return pc.Frame() && IsWindowVisible(pc.Frame()); }));
        ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(board); }));
    };
    openPage();
    const HWND frame = pc.Frame();
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ClickCentre(GetDlgItem(frame, 102));  // "相談に戻る"
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(board) != 0; }));
    ClickCentre(GetDlgItem(board, 250));  // "終わる"
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(board); }));
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == frame; }));
    KeyWith(VK_MENU, VK_F4);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(frame); }));
    EXPECT_EQ(-1, pc.program.WaitForExit(0));
    ASSERT_TRUE(IsWindowVisible(pc.mainWindow));

    openPage();
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == frame; }));
    Key(VK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(frame); }));
    EXPECT_TRUE(IsWindowVisible(pc.mainWindow));
    MouseTo(POINT{5, 5});
}

TEST(AssistantProgram, MissingFilesGiveTheirBoxesAndLogLines)
{
    struct Case {
        const char* name;
        const char* folder;
        const char* record;
        const char* remove;
        const char* box;
        bool assistant;
        const char* log;
        const char* stored;
    } cases[] = {
        {"no help folder", "assistant_no_help", "000100000001", "help",
         "ヘルプを起動出来ません。\nパソコンが不安定なため、再起動して下さい。", false,
         "Tobrin Tobrin_Assistant(10)", "000100000001"},
        {"the stored character's patterns", "assistant_no_man", "000100010001",
         "help\\bitmap\\man\\m_patarndata.dat",
         "前回のキャラクタで立ち上げられません。\n再インストールすれば元に戻ります。", true,
         "Tobrin Tobrin_AnmBitmap(1)", "000100020001"},
        {"no usable character", "assistant_no_speech", "000100000001", "speech",
         "ヘルプを起動出来ません。\nパソコンが不安定なため、再起動して下さい。", false,
         "Tobrin Tobrin_Assistant(20)", "000100000001"},
    };
    for (const Case& c : cases) {
        Pc pc(c.folder, c.record, "", [&](const ProgramFolder& folder) {
            const std::string path = folder.Path() + "\\";
            if (std::string(c.remove) == "speech") {
                for (const char* f : {"Nokrispeech", "manspeech", "womanspeech"}) {
                    DeleteFileA((path + "help\\text\\" + f + ".dat").c_str());
                }
            } else if (std::string(c.remove) == "help") {
                std::error_code ignored;
                std::filesystem::remove_all(path + "help", ignored);
            } else {
                DeleteFileA((path + c.remove).c_str());
            }
        });
        ASSERT_TRUE(pc.program.LogOn()) << c.name;
        VantorProcess::Box box;
        ASSERT_TRUE(pc.program.AnswerBox(&box)) << c.name;
        EXPECT_EQ(c.box, box.text) << c.name;
        EXPECT_EQ("FERROWYN 通知", box.caption) << c.name;
        pc.mainWindow = pc.program.WaitForMainWindow();
        pc.Find();
        ASSERT_TRUE(pc.mainWindow) << c.name;
        EXPECT_EQ(c.assistant, pc.assistant != nullptr) << c.name;
        EXPECT_NE(std::string::npos, pc.folder.ReadFile("Log.txt").find(c.log)) << c.name;
        PostMessageA(pc.mainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, pc.program.WaitForExit(kTimeoutMs)) << c.name;
        pc.mainWindow = nullptr;
        EXPECT_EQ(c.stored, pc.folder.ReadFile(kRecordFile)) << c.name;
    }
}

// A run without the assistant leaves no trace in the desktop's arrangement: the next start,
// with the library back, shows its pane as the user left it.
TEST(AssistantProgram, ARunWithoutTheAssistantKeepsItsPaneForTheNextStart)
{
    struct Case {
        const char* name;
        const char* remove;
        bool box;
    } cases[] = {
        {"Tobrin.DLL missing", "SYS\\Tobrin.DLL", false},
        {"the start fails", "help", true},
    };
    for (const Case& c : cases) {
        Pc pc(std::string("assistant_pane_kept_") + (c.box ? "failed" : "missing"), "000100000001",
              "", [&](const ProgramFolder& folder) {
                  std::error_code ignored;
                  std::filesystem::remove_all(folder.Path() + "\\" + c.remove, ignored);
              });
        ASSERT_TRUE(pc.program.LogOn()) << c.name;
        VantorProcess::Box box;
        if (c.box) {
            ASSERT_TRUE(pc.program.AnswerBox(&box)) << c.name;
        }
        pc.mainWindow = pc.program.WaitForMainWindow();
        pc.Find();
        ASSERT_TRUE(pc.mainWindow) << c.name;
        EXPECT_EQ(nullptr, pc.assistant) << c.name;
        PostMessageA(pc.mainWindow, WM_CLOSE, 0, 0);
        ASSERT_EQ(0, pc.program.WaitForExit(kTimeoutMs)) << c.name;
        pc.mainWindow = nullptr;

        CopyFileA(FW_TOBRIN_DLL, (pc.folder.Path() + "\\SYS\\Tobrin.DLL").c_str(), FALSE);
        CopyHelpTo(pc.folder.Path() + "\\help");
        VantorProcess next(pc.folder);
        ASSERT_TRUE(next.LogOn()) << c.name;
        const HWND mainWindow = next.WaitForMainWindow();
        ASSERT_TRUE(mainWindow) << c.name;
        const HWND assistant = FindWindowExA(mainWindow, nullptr, "assistant", nullptr);
        ASSERT_TRUE(assistant) << c.name;
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(assistant) != 0; })) << c.name;
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, next.WaitForExit(kTimeoutMs)) << c.name;
    }
}

TEST(AssistantProgram, AUserWhosePaneIsHiddenGetsTheDesktopWithoutTheTimer)
{
    Pc pc("assistant_hidden", "000100000001", "", [](const ProgramFolder& folder) {
        // The desktop's arrangement with the assistant's pane off (pane bits 3).
        const int32_t arrangement[8] = {3, 0, 500, 500, 666, 600, 1, 500};
        unsigned char bytes[32];
        for (int i = 0; i < 32; ++i)
            bytes[i] = static_cast<unsigned char>(arrangement[i / 4] >> (8 * (i % 4)));
        folder.WriteBinary("RATIO", bytes, sizeof bytes);
    });
    ASSERT_TRUE(pc.LogOn());
    ASSERT_TRUE(pc.assistant);
    EXPECT_TRUE(IsWindowVisible(pc.mainWindow));
    EXPECT_FALSE(IsWindowVisible(pc.assistant));
    EXPECT_EQ("assistant timer 0", pc.TimerState());
    pc.Command(Msg::kCommandAssistantPane);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(pc.assistant) != 0; }));
    EXPECT_EQ("assistant timer 1", pc.TimerState());
}

// The picture menu opened by a right click on the character. The character may be busy a moment
// (a level switch plays, a balloon closes), so the click is tried again.
HWND OpenPictureMenu(Pc& pc)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        Uncover(pc.assistant, CentreOf(pc.assistant));
        MouseTo(CentreOf(pc.assistant));
        Sleep(300);
        ClickAt(CentreOf(pc.assistant), true);
        const auto shown = [&] {
            return pc.program.FindWindowOfClass("DetailOmakeKanban", true) != nullptr;
        };
        if (WaitFor(shown, 2000)) {
            return WaitForShown(pc.program, "DetailOmakeKanban");
        }
    }
    return nullptr;
}

// A click of a point of a window's client area, after a move onto it that the window sees
// (a hot spot takes a press only once the pointer has moved onto it).
void ClickClientPoint(HWND window, POINT point)
{
    ClientToScreen(window, &point);
    Uncover(window, point);
    MouseTo(POINT{point.x - 3, point.y});
    Sleep(150);
    MouseTo(point);
    Sleep(250);
    ClickAt(point);
}

void ClickMenuItem(HWND menu, int item)
{
    ClickClientPoint(menu, POINT{60, 25 + 26 * item});
}

void ClickButton(HWND dialog, int id)
{
    ClickCentre(GetDlgItem(dialog, id));
}

// Clicks a button of a window (the balloon, a dialog) that hides it, until it has (ActedOn):
// another test's window that takes the activation meanwhile ends the button's press.
bool ClickClosing(HWND window, int id)
{
    return ActedOn(
        window,
        [&] {
            ClickButton(window, id);
            return true;
        },
        [&] { return !IsWindowVisible(window); });
}

TEST(AssistantProgram, ThePictureMenuWalksItsItemsAndAChosenCharacterComesBackAtTheNextLogon)
{
    std::string sharedData;
    {
        Pc pc("assistant_menu", "000100000001");
        ASSERT_TRUE(pc.LogOn());
        ASSERT_TRUE(pc.assistant);
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(pc.assistant) != 0; }));
        sharedData = pc.folder.Path() + "\\Data";

        // The menu left of the pointer and above it, in the picture of the chatter on.
        HWND menu = OpenPictureMenu(pc);
        ASSERT_TRUE(menu);
        EXPECT_LT(RectOf(menu).left, RectOf(pc.assistant).left + 49);
        EXPECT_LT(RectOf(menu).top, RectOf(pc.assistant).top);
        EXPECT_TRUE(WaitFor([&] { return ClientPixels(menu) == PictureOf("DetailSpeak.bmp"); }));
        // Escape closes it, and the character opens it again. The menu takes the keys as it
        // opens, but another test's window may take them back before the key.
        EXPECT_TRUE(KeyHiding(menu, VK_ESCAPE)) << "Escape";
        menu = OpenPictureMenu(pc);
        ASSERT_TRUE(menu);

        // Introduction: "次へ" through its texts, then only "終わる", which closes it.
        ClickMenuItem(menu, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(menu); }));
        const HWND balloon = WaitForShown(pc.program, "fukidashi");
        ASSERT_TRUE(balloon);
        const HWND next = GetDlgItem(balloon, 1001);
        const HWND end = GetDlgItem(balloon, 1002);
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(next) != 0; }));
        for (int page = 0; page < 30 && IsWindowVisible(next); ++page) {
            ClickButton(balloon, 1001);
            Sleep(200);
        }
        EXPECT_FALSE(IsWindowVisible(next));
        EXPECT_TRUE(IsWindowVisible(end));
        EXPECT_TRUE(ClickClosing(balloon, 1002));

        // Level question: "はい" switches to the expert's board.
        menu = OpenPictureMenu(pc);
        ASSERT_TRUE(menu);
        ClickMenuItem(menu, 1);
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(balloon) && IsWindowVisible(next); }));
        // "はい" drawn on the screen: none of its pixels has the balloon's colour.
        EXPECT_TRUE(WaitFor(
            [&] {
                const std::vector<uint32_t> pixels = ClientPixels(next);
                return std::count(pixels.begin(), pixels.end(), kBalloonColour) == 0;
            },
            10000));
        EXPECT_TRUE(ClickClosing(balloon, 1001));

        // Chatter off: the menu shows its silent picture; on again: the chatter's.
        for (const char* picture : {"DetailSilent.bmp", "DetailSpeak.bmp"}) {
            menu = OpenPictureMenu(pc);
            ASSERT_TRUE(menu) << picture;
            ClickMenuItem(menu, 3);
            EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(menu); })) << picture;
            menu = OpenPictureMenu(pc);
            ASSERT_TRUE(menu) << picture;
            EXPECT_TRUE(WaitFor([&] { return ClientPixels(menu) == PictureOf(picture); }))
                << picture;
            MouseTo(POINT{5, 5});
            EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(menu); })) << picture;
        }

        // Version: its window over the desktop; a click rolls the credits until they stop;
        // OK closes it.
        menu = OpenPictureMenu(pc);
        ASSERT_TRUE(menu);
        ClickMenuItem(menu, 5);
        const HWND version = WaitForShown(pc.program, "#32770");
        ASSERT_TRUE(version);
        const HWND roll = FindWindowExA(version, nullptr, "StaffRoll", nullptr);
        ASSERT_TRUE(roll);
        EXPECT_FALSE(IsWindowVisible(roll));
        // Its whole picture, with its OK button below it.
        const std::vector<uint32_t> picture = PictureOf("version.bmp");
        RECT client = {};
        GetClientRect(version, &client);
        const size_t pictureWidth = 320;
        const size_t rows = picture.size() / pictureWidth;
        const size_t width = static_cast<size_t>(client.right);
        EXPECT_TRUE(WaitFor([&] {
            const std::vector<uint32_t> pixels = ClientPixels(version);
            if (picture.empty() || width < pictureWidth || pixels.size() < width * rows)
                return false;
            for (size_t row = 0; row < rows; ++row) {
                if (!std::equal(picture.begin() + row * pictureWidth,
                                picture.begin() + (row + 1) * pictureWidth,
                                pixels.begin() + row * width))
                    return false;
            }
            return true;
        })) << client.right
            << "x" << client.bottom;
        RECT ok = RectOf(GetDlgItem(version, IDOK));
        MapWindowPoints(nullptr, version, reinterpret_cast<POINT*>(&ok), 2);
        EXPECT_GE(static_cast<size_t>(ok.top) * client.right, picture.size());
        EXPECT_LE(ok.bottom, client.bottom);
        ClickClientPoint(version, POINT{10, 10});
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(roll) != 0; }));
        std::vector<uint32_t> shown = ClientPixels(roll);
        EXPECT_TRUE(WaitFor([&] { return ClientPixels(roll) != shown; }, 10000)) << "rolling";
        EXPECT_TRUE(WaitFor(
            [&] {
                shown = ClientPixels(roll);
                Sleep(1500);
                return ClientPixels(roll) == shown;
            },
            90000))
            << "stopped at its end";
        EXPECT_TRUE(ClickClosing(version, IDOK));
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(version); }));
        EXPECT_TRUE(IsWindowEnabled(pc.mainWindow));

        // Character choice: the man's figure; he animates in the pane.
        menu = OpenPictureMenu(pc);
        ASSERT_TRUE(menu);
        ClickMenuItem(menu, 2);
        const HWND choice = WaitForShown(pc.program, "CharaSelect");
        ASSERT_TRUE(choice);
        ClickClientPoint(choice, POINT{280, 150});
        EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(choice); }));
        EXPECT_TRUE(pc.ShowsCharacter("man"));

        // Hide: the pane goes and its timer stops; one press of the help button brings it back.
        menu = OpenPictureMenu(pc);
        ASSERT_TRUE(menu);
        ClickMenuItem(menu, 4);
        EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(pc.assistant); }));
        EXPECT_EQ("assistant timer 0", pc.TimerState());
        pc.Command(Msg::kCommandAssistantPane);
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(pc.assistant) != 0; }));
        EXPECT_EQ("assistant timer 1", pc.TimerState());
        MouseTo(POINT{5, 5});
    }
    // Expert, the man, the chatter held while the user is active.
    EXPECT_EQ("000200010002", StoredRecord(sharedData));
    {
        Pc again("assistant_menu_again", nullptr, sharedData);
        ASSERT_TRUE(again.LogOn());
        ASSERT_TRUE(again.assistant);
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(again.assistant) != 0; }));
        EXPECT_TRUE(again.ShowsCharacter("man")) << "the man again at the next logon";
    }
}

// A character whose speech file has no entries has nothing to say: the picture menu's
// introduction and level question open no balloon (an empty one with "次へ" and "終わる", or
// "はい" and "いいえ", opened before), and the level stays.
TEST(AssistantProgram, WithNothingToSayTheIntroductionAndTheLevelQuestionOpenNoBalloon)
{
    Pc pc("assistant_quiet", "000100000001", "", [](const ProgramFolder& folder) {
        // A comment alone, its bytes inverted as in every text file of the assistant.
        std::string quiet = "// nothing to say\r\n";
        for (char& c : quiet) c = static_cast<char>(~c);
        for (const char* name : {"Nokrispeech", "manspeech", "womanspeech"})
            folder.WriteFile(std::string("help\\text\\") + name + ".dat", quiet);
    });
    ASSERT_TRUE(pc.LogOn());
    ASSERT_TRUE(pc.assistant);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(pc.assistant) != 0; }));
    for (int item : {0, 1}) {
        const HWND menu = OpenPictureMenu(pc);
        ASSERT_TRUE(menu) << item;
        ClickMenuItem(menu, item);
        EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(menu); })) << item;
        // The item is done once the assistant's thread takes the next message.
        DWORD_PTR done = 0;
        SendMessageTimeoutA(pc.assistant, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, &done);
        const HWND balloon = pc.Balloon();
        EXPECT_FALSE(balloon != nullptr && IsWindowVisible(balloon)) << item;
    }
    MouseTo(POINT{5, 5});
    PostMessageA(pc.mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, pc.program.WaitForExit(kTimeoutMs));
    pc.mainWindow = nullptr;
    EXPECT_EQ("0001", pc.folder.ReadFile(kRecordFile).substr(0, 4));
}

}  // namespace
