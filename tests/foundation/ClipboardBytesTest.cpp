/*
 * Both tests put a known text on the clipboard, let a ClipboardHolder keep it busy, and check what
 * Put and Get do meanwhile. A brief hold must be waited out, a lasting one must end in failure
 * within a bounded time.
 */
#include <gtest/gtest.h>

#include "foundation/ClipboardBytes.h"
#include "support/ClipboardHolder.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

std::string Text(const std::vector<uint8_t>& bytes)
{
    // Going through c_str() cuts at the first NUL, so the stored NUL and whatever follows it stay
    // out of the comparison.
    return std::string(bytes.begin(), bytes.end()).c_str();
}

TEST(ClipboardBytes, ClipboardHeldForAMomentIsWaitedFor)
{
    const HWND owner =
        CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner);
    ASSERT_EQ(1, ClipboardBytes::Put(owner, "first", 6));
    {
        // The inner block ends this holder before the next one starts.
        ClipboardHolder holder;
        ASSERT_TRUE(holder.Start(10));
        ASSERT_EQ(1, ClipboardBytes::Put(owner, "second", 7));
    }
    ClipboardHolder holder;
    ASSERT_TRUE(holder.Start(10));
    std::vector<uint8_t> bytes;
    ASSERT_EQ(1, ClipboardBytes::Get(owner, &bytes));
    EXPECT_EQ("second", Text(bytes));
    DestroyWindow(owner);
}

TEST(ClipboardBytes, ClipboardHeldLongerFailsPromptly)
{
    const HWND owner =
        CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner);
    ASSERT_EQ(1, ClipboardBytes::Put(owner, "kept", 5));
    ClipboardHolder holder;
    ASSERT_TRUE(holder.Start(INFINITE));
    // Filled beforehand, to show that a failed Get empties the vector.
    std::vector<uint8_t> bytes = {1, 2, 3};
    const ULONGLONG before = GetTickCount64();
    EXPECT_EQ(0, ClipboardBytes::Get(owner, &bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(0, ClipboardBytes::Put(owner, "lost", 5));
    // Generous: the window thread is held for a moment only, never until the holder lets go.
    EXPECT_LT(GetTickCount64() - before, 5000u);
    SetEvent(holder.release);
    // Waiting for the thread makes sure the clipboard is free again; reading "kept" then proves
    // that the failed Put replaced nothing.
    WaitForSingleObject(holder.thread, 5000);
    ASSERT_EQ(1, ClipboardBytes::Get(owner, &bytes));
    EXPECT_EQ("kept", Text(bytes));
    DestroyWindow(owner);
}

}  // namespace
