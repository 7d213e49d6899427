// Runs Vantor.exe with fixture plug-ins and fixed libraries and drives its desktop: the tool
// buttons, Alt+arrow keys, the split, font, pane and side commands, and a splitter drag.
#include "support/ProgramFolder.h"

#include "host/shell/MainWindowCommands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

namespace Msg = MainWindowMessage;

void LayOutDesktop(const ProgramFolder& folder)
{
    folder.AddFixture("fixture_plugin3", "A.DLL");
    folder.AddFixture("fixture_plugin3", "B.DLL");
    folder.AddFixture("fixture_plugin3", "C.DLL");
    folder.AddFixture("fixture_fixed2", "SYS\\Lunnet.DLL");
    folder.AddFixture("fixture_assistant", "SYS\\Tobrin.DLL");
    folder.AddFixture("fixture_fixed2", "SYS\\Fessil.DLL");
    // The registry outlives the folder: every run starts from the defaults. A "RATIO" of
    // another size counts as none.
    const int32_t fontSize = 3;
    const int32_t shortRatio = 7;
    folder.WriteBinary("FontSize", &fontSize, sizeof fontSize);
    folder.WriteBinary("RATIO", &shortRatio, sizeof shortRatio);
}

void Command(HWND mainWindow, int id)
{
    const HWND button = FindLauncherButton(mainWindow, id);
    ASSERT_NE(nullptr, button) << id;
    SendMessageA(mainWindow, WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(button));
}

// The log lines of one host message, as "<library> <wParam> <lParam>".
std::vector<std::string> Received(const std::vector<std::string>& log, unsigned message)
{
    const std::string tag = " msg " + std::to_string(message) + " ";
    std::vector<std::string> lines;
    for (const std::string& line : log) {
        const size_t at = line.find(tag);
        if (at != std::string::npos)
            lines.push_back(line.substr(0, at) + " " + line.substr(at + tag.size()));
    }
    return lines;
}

struct Ratio {
    int32_t paneBits, splitMode, sideBySide, stacked, threeWay, splitterX, side, orgCalendar;
};

// A fixed library's window in the main window's client coordinates.
RECT PaneOf(HWND mainWindow, const char* library)
{
    const std::string className = std::string("FixturePlugin_") + library;
    const HWND pane = FindWindowExA(mainWindow, nullptr, className.c_str(), nullptr);
    RECT rect = {};
    if (!pane || !IsWindowVisible(pane)) return rect;
    GetWindowRect(pane, &rect);
    MapWindowPoints(nullptr, mainWindow, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Waits until the organisation pane starts at left (the splitter + 1).
bool WaitForPaneLeft(HWND mainWindow, LONG left, int tries = 100)
{
    for (int i = 0; i < tries; ++i) {
        if (PaneOf(mainWindow, "Lunnet").left == left) return true;
        Sleep(50);
    }
    return false;
}

// Drags the splitter from fromX to toX and waits for the organisation pane to start at
// paneLeft. Programs of other tests on the same display can take the mouse capture, which
// cancels a drag, so it is tried again.
bool Drag(HWND mainWindow, int fromX, int toX, LONG paneLeft)
{
    const int y = 50;
    for (int attempt = 0; attempt < 5; ++attempt) {
        PostMessageA(mainWindow, WM_MOUSEMOVE, 0, MAKELPARAM(fromX, y));
        PostMessageA(mainWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(fromX, y));
        PostMessageA(mainWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toX, y));
        PostMessageA(mainWindow, WM_LBUTTONUP, 0, MAKELPARAM(toX, y));
        if (WaitForPaneLeft(mainWindow, paneLeft, 20)) return true;
    }
    return false;
}

TEST(VantorDesktop, ToolButtonsAndAltArrowsSwitchPlugInsInOrder)
{
    ProgramFolder folder("desktop_switch");
    LayOutDesktop(folder);
    VantorProcess program(folder);
    const HWND window = program.LogOnAndWait();
    ASSERT_NE(nullptr, window);
    // A real click on the launcher buttons of C and B, then Alt+Right twice and Alt+Left.
    for (int id : {202, 201}) {
        const HWND button = FindLauncherButton(window, id);
        ASSERT_NE(nullptr, button) << id;
        SendMessageA(button, BM_CLICK, 0, 0);
    }
    for (WPARAM key : {VK_RIGHT, VK_RIGHT, VK_LEFT}) {
        PostMessageA(window, WM_SYSKEYDOWN, key, 1 << 29);
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());
    const std::vector<std::string> expected = {"A 0 0", "C 0 0", "B 0 0",
                                               "C 0 0", "A 0 0", "C 0 0"};
    EXPECT_EQ(expected, Received(folder.FixtureLog(), 1048));
}

TEST(VantorDesktop, BroadcastsAndCloseKeepsTheArrangement)
{
    ProgramFolder folder("desktop_broadcast");
    LayOutDesktop(folder);
    VantorProcess program(folder);
    const HWND window = program.LogOnAndWait();
    ASSERT_NE(nullptr, window);
    Command(window, Msg::kCommandFontSize);
    Command(window, Msg::kCommandSplitMode);
    Command(window, Msg::kCommandSplitMode);
    Command(window, Msg::kCommandCalendarPane);
    Command(window, Msg::kCommandAssistantPane);
    // The calendar's own close hides its pane (hidden already); the organisation's toggles.
    EXPECT_EQ(1, SendMessageA(window, Msg::UM_PANE_CLOSED, 0, 1));
    EXPECT_EQ(1, SendMessageA(window, Msg::UM_PANE_CLOSED, 0, 0));
    EXPECT_EQ(1, SendMessageA(window, Msg::UM_PANE_CLOSED, 0, 0));
    SendMessageA(window, WM_SYSCOMMAND, Msg::kSysPanesLeft, 0);
    SendMessageA(window, WM_SYSCOMMAND, Msg::kSysPanesLeft, 0);
    SendMessageA(window, WM_SYSCOMMAND, Msg::kSysPanesRight, 0);
    // The desktop lock disables the plug-in windows and the launcher buttons.
    SendMessageA(window, WM_SYSCOMMAND, Msg::kSysLockDesktop, 0);
    const HWND plugIn = FindWindowExA(window, nullptr, "FixturePlugin_A", nullptr);
    ASSERT_NE(nullptr, plugIn);
    EXPECT_FALSE(IsWindowEnabled(plugIn));
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());

    const std::vector<std::string> log = folder.FixtureLog();
    // UM_FONT_SIZE: at start-up size 3, then 4, to all plug-ins in slot order, then the calendar.
    const std::vector<std::string> font = {"A 2 3", "B 2 3", "C 2 3", "Fessil 2 3",
                                           "A 2 4", "B 2 4", "C 2 4", "Fessil 2 4"};
    EXPECT_EQ(font, Received(log, 1030));
    EXPECT_EQ(std::vector<std::string>{"Tobrin 0 0"}, Received(log, 1069));  // assistant hidden
    // UM_PANE_SIDE only on a change of side.
    EXPECT_EQ((std::vector<std::string>{"Tobrin 0 0", "Tobrin 0 1"}), Received(log, 1067));

    Ratio ratio = {};
    ASSERT_TRUE(folder.ReadBinary("RATIO", &ratio, sizeof ratio));
    EXPECT_EQ(1, ratio.paneBits);  // organisation only
    EXPECT_EQ(2, ratio.splitMode);
    EXPECT_EQ(1, ratio.side);
    int32_t fontSize = 0;
    ASSERT_TRUE(folder.ReadBinary("FontSize", &fontSize, sizeof fontSize));
    EXPECT_EQ(4, fontSize);
}

TEST(VantorDesktop, StoredArrangementOutOfRangeFallsBackAndSplitterDragsClamp)
{
    ProgramFolder folder("desktop_drag");
    LayOutDesktop(folder);
    // A font size out of range and a button size of the wrong width fall back to 3 and 1.
    const int32_t fontSize = 9;
    const int16_t buttonSize = 2;
    ASSERT_TRUE(folder.WriteBinary("FontSize", &fontSize, sizeof fontSize));
    ASSERT_TRUE(folder.WriteBinary("ToolBtnSize", &buttonSize, sizeof buttonSize));
    VantorProcess program(folder);
    const HWND window = program.LogOnAndWait();
    ASSERT_NE(nullptr, window);
    const HWND fontButton = FindLauncherButton(window, Msg::kCommandFontSize);
    ASSERT_NE(nullptr, fontButton);
    RECT button;
    GetClientRect(fontButton, &button);
    // The large buttons: 36 pixels less the bar's border.
    EXPECT_GT(button.right, 30);

    RECT client;
    GetClientRect(window, &client);
    // Without "RATIO" the side area is on the right and 98 pixels wide.
    const LONG splitter = client.right - 98;
    ASSERT_TRUE(WaitForPaneLeft(window, splitter + 1));
    EXPECT_TRUE(Drag(window, splitter, splitter - 100, splitter - 99));
    // Dropped by the tool column: the plug-in area keeps the system's minimum width.
    const LONG least = 36 + GetSystemMetrics(SM_CXMINTRACK);
    EXPECT_TRUE(Drag(window, splitter - 100, 40, least + 1)) << PaneOf(window, "Lunnet").left;
    // Dropped within 97 pixels of the right edge: the side area is 98 wide.
    EXPECT_TRUE(Drag(window, least, client.right - 10, splitter + 1));
    // Escape ends a drag without applying it.
    PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(splitter, 50));
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(splitter, 50));
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(splitter - 100, 50));
    EXPECT_FALSE(WaitForPaneLeft(window, splitter - 99, 20));
    EXPECT_EQ(splitter + 1, PaneOf(window, "Lunnet").left);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());

    Ratio ratio = {};
    ASSERT_TRUE(folder.ReadBinary("RATIO", &ratio, sizeof ratio));
    EXPECT_EQ(7, ratio.paneBits);
    EXPECT_EQ(1, ratio.side);
    int32_t stored = 0;
    ASSERT_TRUE(folder.ReadBinary("FontSize", &stored, sizeof stored));
    EXPECT_EQ(3, stored);
    ASSERT_TRUE(folder.ReadBinary("ToolBtnSize", &stored, sizeof stored));
    EXPECT_EQ(1, stored);
}

}  // namespace
