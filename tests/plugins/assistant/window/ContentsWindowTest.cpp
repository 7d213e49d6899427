// The help frame on its own under Wine, owned by a window that records what the frame posts:
// the history and its buttons, the close box and the board button, Enter just after a move,
// the modes that bring it up, and its end after its windows.
#include "plugins/assistant/model/AssistantCommands.h"
#include "plugins/assistant/window/ContentsWindow.h"
#include "plugins/assistant/pages/Wendle_Html.h"
#include "plugins/assistant/pages/Wendle_Window.h"

#include "plugins/assistant/window/AssistantHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace AssistantHarness;
using namespace AssistantCommand;

namespace {

// The owner: a window standing for the assistant, which records what the frame posts.
struct Owner {
    Owner() : recorder(nullptr, 0, 0, 10, 10), window(recorder.Window()) {}
    std::vector<std::string> Posted() const
    {
        Pump(20);
        return recorder.Of(UM_ASSISTANT_POPUP);
    }

    RecordingWindow recorder;
    HWND window;
};

std::string Page(const char* name)
{
    return (std::filesystem::current_path() / "help" / name).string();
}

class ContentsFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        CopyHelp();
        ASSERT_EQ(1, contents.Register());
        ASSERT_EQ(1, contents.Create(owner.window));
    }
    int Enabled(int id) const { return IsWindowEnabled(GetDlgItem(contents.GetWindow(), id)); }
    HWND ButtonOf(int id) const { return GetDlgItem(contents.GetWindow(), id); }
    std::string Shown() const
    {
        const Wendle_Html* page = contents.GetView()->GetCurrentPage();
        return page != nullptr ? std::string(page->GetPath()) : "-";
    }

    Owner owner;
    ContentsWindow contents{GetModuleHandleA(nullptr)};
};

TEST_F(ContentsFrame, OpeningAfterGoingBackCutsTheHistoryAndTheButtonsFollow)
{
    EXPECT_FALSE(IsWindowVisible(contents.GetWindow()));
    EXPECT_EQ(0, Enabled(ContentsWindow::kBackButton));
    EXPECT_EQ(0, Enabled(ContentsWindow::kForwardButton));
    const std::string a = Page("beginner\\b_view.html");
    const std::string b = Page("beginner\\b_read.html");
    const std::string c = Page("beginner\\b_send.html");
    const std::string d = Page("expert\\e_scale.html");
    contents.ShowMode(1);
    for (const std::string& page : {a, b, c}) contents.OpenPage(page.c_str());
    EXPECT_EQ(c, Shown());
    EXPECT_EQ(ButtonOf(ContentsWindow::kBoardButton), GetFocus());
    SendMessageA(contents.GetWindow(), WM_COMMAND, ContentsWindow::kBackButton, 0);
    SendMessageA(contents.GetWindow(), WM_COMMAND, ContentsWindow::kBackButton, 0);
    EXPECT_EQ(a, Shown());
    EXPECT_EQ(0, Enabled(ContentsWindow::kBackButton));
    EXPECT_EQ(ButtonOf(ContentsWindow::kForwardButton), GetFocus());
    contents.OpenPage(d.c_str());
    EXPECT_EQ(d, Shown());
    EXPECT_EQ(2, contents.GetHistory().GetSize());
    EXPECT_EQ(1, Enabled(ContentsWindow::kBackButton));
    EXPECT_EQ(0, Enabled(ContentsWindow::kForwardButton));
    // The page shown is not opened again.
    contents.OpenPage(d.c_str());
    EXPECT_EQ(2, contents.GetHistory().GetSize());
    SendMessageA(contents.GetWindow(), WM_COMMAND, ContentsWindow::kBackButton, 0);
    SendMessageA(contents.GetWindow(), WM_COMMAND, ContentsWindow::kForwardButton, 0);
    EXPECT_EQ(d, Shown());
    EXPECT_EQ(ButtonOf(ContentsWindow::kBackButton), GetFocus());
}

TEST_F(ContentsFrame, ItsCloseBoxAndBoardButtonAskTheOwner)
{
    contents.ShowMode(1);
    contents.OpenPage(Page("beginner\\b_view.html").c_str());
    SendMessageA(contents.GetWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
    SendMessageA(contents.GetWindow(), WM_COMMAND, ContentsWindow::kBoardButton, 0);
    SendMessageA(contents.GetWindow(), WM_HELP, 0, 0);
    Pump(50);
    EXPECT_EQ((std::vector<std::string>{"4(0)", "3(0)", "3(0)"}), owner.Posted());
    EXPECT_TRUE(IsWindow(contents.GetWindow())) << "never destroyed by its close box";
    contents.ShowMode(0);
    EXPECT_FALSE(IsWindowVisible(contents.GetWindow()));
    EXPECT_EQ(0, contents.GetHistory().GetSize());
    EXPECT_EQ(0, Enabled(ContentsWindow::kBackButton));
}

TEST_F(ContentsFrame, EnterJustAfterAMoveDoesNothing)
{
    contents.ShowMode(1);
    // Each key acts on the button with the focus. A window of a test running beside this one
    // that comes to the front takes the focus from this thread while it pumps its messages, so
    // the focus is set just before each key, with no message pumped between.
    const HWND board = ButtonOf(ContentsWindow::kBoardButton);
    SetFocus(board);
    SendMessageA(contents.GetWindow(), WM_EXITSIZEMOVE, 0, 0);
    SendMessageA(contents.GetWindow(), WM_KEYUP, VK_RETURN, 0);
    Pump(20);
    EXPECT_TRUE(owner.Posted().empty());
    SetFocus(board);
    SendMessageA(contents.GetWindow(), WM_KEYUP, VK_RETURN, 0);
    Pump(20);
    EXPECT_EQ((std::vector<std::string>{"3(0)"}), owner.Posted());
    // Tab from the board button goes round to forward, which is disabled: back is tried next,
    // then the board button again.
    SetFocus(board);
    SendMessageA(contents.GetWindow(), WM_KEYUP, VK_TAB, 0);
    EXPECT_EQ(board, GetFocus());
}

TEST_F(ContentsFrame, ItComesUpCentredFromEveryShowState)
{
    const int left = GetSystemMetrics(SM_CXSCREEN) / 2 - 260;
    const int top = GetSystemMetrics(SM_CYSCREEN) / 2 - 300;
    EXPECT_EQ(1, contents.ModeToBringUp());
    contents.ShowMode(1);
    EXPECT_EQ(-1, contents.ModeToBringUp());
    ShowWindow(contents.GetWindow(), SW_MINIMIZE);
    EXPECT_EQ(2, contents.ModeToBringUp());
    contents.ShowMode(2);
    EXPECT_FALSE(IsIconic(contents.GetWindow()));
    ShowWindow(contents.GetWindow(), SW_MAXIMIZE);
    ShowWindow(contents.GetWindow(), SW_HIDE);
    EXPECT_EQ(4, contents.ModeToBringUp());
    contents.ShowMode(4);
    RECT rect;
    GetWindowRect(contents.GetWindow(), &rect);
    EXPECT_TRUE(IsWindowVisible(contents.GetWindow()));
    EXPECT_FALSE(IsZoomed(contents.GetWindow()));
    EXPECT_EQ(left, rect.left);
    EXPECT_EQ(top, rect.top);
    EXPECT_EQ(520, rect.right - rect.left);
    EXPECT_EQ(600, rect.bottom - rect.top);
}

TEST(ContentsFrameEnd, ItsWindowsGoBeforeThePaletteAndFontTheyUse)
{
    CopyHelp();
    Owner owner;
    const DWORD objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    HWND frame = nullptr;
    {
        ContentsWindow contents(GetModuleHandleA(nullptr));
        ASSERT_EQ(1, contents.Register());
        ASSERT_EQ(1, contents.Create(owner.window));
        contents.ShowMode(1);
        contents.OpenPage(Page("beginner\\b_view.html").c_str());
        frame = contents.GetWindow();
    }
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), objects + 2);
}

TEST(ContentsFrameEnd, WithoutDetailSpeakTheFrameCannotBeMade)
{
    CopyHelp();
    RemoveFile("help\\bitmap\\DetailSpeak.bmp");
    Owner owner;
    ContentsWindow contents(GetModuleHandleA(nullptr));
    ASSERT_EQ(1, contents.Register());
    EXPECT_EQ(0, contents.Create(owner.window));
    EXPECT_EQ(0, contents.Create(nullptr));
}

}  // namespace
