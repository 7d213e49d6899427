// Vantor.exe as installed: the six plug-ins under the names and in the folders the host looks
// for, and the help folder. The demo user logs on to the desktop, the panes and each tool's
// plug-in show their windows, and the program closes cleanly.
#include "host/shell/MainWindowCommands.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

const DWORD kTimeoutMs = 20000;

struct Module {
    const char* built;
    const char* installed;
};

const Module kPlugins[] = {
    {FW_DRAVIK_DLL, "Dravik.DLL"},      {FW_MIRREL_DLL, "Mirrel.DLL"},
    {FW_QUELM_DLL, "Quelm.DLL"},        {FW_TOBRIN_DLL, "SYS\\Tobrin.DLL"},
    {FW_FESSIL_DLL, "SYS\\Fessil.DLL"}, {FW_LUNNET_DLL, "SYS\\Lunnet.DLL"},
};

// The visible window of the class among the main window's children, or null after the bound.
HWND WaitForShown(HWND mainWindow, const char* className)
{
    for (DWORD waited = 0; waited < kTimeoutMs; waited += 50) {
        const HWND window = FindChildOfClass(mainWindow, className);
        if (window && IsWindowVisible(window)) return window;
        Sleep(50);
    }
    return nullptr;
}

void LayOut(const ProgramFolder& folder)
{
    for (const Module& plugin : kPlugins) {
        ASSERT_TRUE(
            CopyFileA(plugin.built, (folder.Path() + "\\" + plugin.installed).c_str(), FALSE))
            << plugin.installed;
    }
    std::error_code error;
    std::filesystem::copy(FW_HELP_DIR, folder.Path() + "\\help",
                          std::filesystem::copy_options::recursive, error);
    ASSERT_FALSE(error) << error.message();
    // The demo user has met the assistant: no introduction before the desktop.
    CreateDirectoryA((folder.Path() + "\\Data\\10002").c_str(), nullptr);
    folder.WriteFile("Data\\10002\\Tobrin", "000100000001");
}

}  // namespace

TEST(InstalledProgram, TheDemoUserReachesTheDesktopWithEveryPlugInAndClosesIt)
{
    ProgramFolder folder("installed_program");
    ASSERT_NO_FATAL_FAILURE(LayOut(folder));
    VantorProcess program(folder);
    ASSERT_TRUE(program.Started());
    const HWND mainWindow = program.LogOnAndWait();
    ASSERT_TRUE(mainWindow);

    for (const char* pane : {"assistant", "Calendar", "組織図"}) {
        EXPECT_TRUE(WaitForShown(mainWindow, pane)) << pane;
    }
    // The tool buttons in the order of the plug-ins' files: schedule, activities, messages.
    const char* const tools[] = {"RedWndClass", "Mirrel_WINDOW", "MessageWindow"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PressLauncherButton(mainWindow, MainWindowMessage::kCommandFirstPlugin + i));
        EXPECT_TRUE(WaitForShown(mainWindow, tools[i])) << tools[i];
    }

    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit(kTimeoutMs));
}
