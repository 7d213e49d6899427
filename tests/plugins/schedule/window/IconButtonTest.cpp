// The page button in real time: the mouse pressed and released through the input queue, the
// commands timed by the real clock (tolerantly: the machine may be loaded).
#include "plugins/schedule/window/IconButton.h"

#include "support/PointerInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<DWORD> g_commands;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && wParam == 5) g_commands.push_back(GetTickCount());
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(IconButton, AClickSendsOnceAndAHeldPressRepeats)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterTestClass("IconButtonTestParent", ParentProc);
    const TestWindow parent("IconButtonTestParent", WS_POPUP | WS_VISIBLE, {100, 100, 300, 200});
    ASSERT_NE(nullptr, parent);
    IconButton button(5);
    ASSERT_EQ(1, button.Create(0, 0, 40, 20, parent, instance));
    ASSERT_TRUE(BringUnderPointer(parent, {120, 110}, parent));
    ASSERT_TRUE(PointerAt(120, 110));

    g_commands.clear();
    Mouse(MOUSEEVENTF_LEFTDOWN);
    Pump(100);
    Mouse(MOUSEEVENTF_LEFTUP);
    PumpUntil([] { return !g_commands.empty(); }, 5000);
    Pump(300);
    EXPECT_EQ(1u, g_commands.size());

    g_commands.clear();
    const DWORD pressed = GetTickCount();
    Mouse(MOUSEEVENTF_LEFTDOWN);
    Pump(1900);
    Mouse(MOUSEEVENTF_LEFTUP);
    Pump(300);
    // 1300, 1500 and 1700 ms after the press; the release adds nothing.
    ASSERT_GE(g_commands.size(), 2u);
    EXPECT_LE(g_commands.size(), 4u);
    EXPECT_GE(g_commands[0] - pressed, 1250u);
    EXPECT_EQ(nullptr, GetCapture());
}

}  // namespace
