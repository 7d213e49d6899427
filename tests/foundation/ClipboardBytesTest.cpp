#include <gtest/gtest.h>

#include "foundation/ClipboardBytes.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// Another thread's window holds the clipboard open: it opens it, signals opened, and closes
// it after holdMs, or once release is signalled when holdMs is INFINITE.
struct Holder {
    DWORD holdMs = 0;
    HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = nullptr;

    static DWORD WINAPI Run(void* self)
    {
        auto* holder = static_cast<Holder*>(self);
        const HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                            nullptr, nullptr);
        const bool open = window != nullptr && OpenClipboard(window);
        SetEvent(holder->opened);
        if (!open) return 0;
        // Bounded even when the test fails before releasing.
        WaitForSingleObject(holder->release, holder->holdMs == INFINITE ? 10000 : holder->holdMs);
        CloseClipboard();
        DestroyWindow(window);
        return 1;
    }

    bool Start(DWORD ms)
    {
        holdMs = ms;
        thread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
        // Opening may first bring the display's clipboard up to date, which can take seconds.
        return thread != nullptr && WaitForSingleObject(opened, 30000) == WAIT_OBJECT_0;
    }

    ~Holder()
    {
        SetEvent(release);
        if (thread != nullptr) {
            WaitForSingleObject(thread, 45000);
            CloseHandle(thread);
        }
        CloseHandle(opened);
        CloseHandle(release);
    }
};

std::string Text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end()).c_str();
}

TEST(ClipboardBytes, ClipboardHeldForAMomentIsWaitedFor)
{
    const HWND owner =
        CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner);
    ASSERT_EQ(1, ClipboardBytes::Put(owner, "first", 6));
    {
        Holder holder;
        ASSERT_TRUE(holder.Start(10));
        ASSERT_EQ(1, ClipboardBytes::Put(owner, "second", 7));
    }
    Holder holder;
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
    Holder holder;
    ASSERT_TRUE(holder.Start(INFINITE));
    std::vector<uint8_t> bytes = {1, 2, 3};
    const ULONGLONG before = GetTickCount64();
    EXPECT_EQ(0, ClipboardBytes::Get(owner, &bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(0, ClipboardBytes::Put(owner, "lost", 5));
    // Generous: the window thread is held for a moment only, never until the holder lets go.
    EXPECT_LT(GetTickCount64() - before, 5000u);
    SetEvent(holder.release);
    WaitForSingleObject(holder.thread, 5000);
    ASSERT_EQ(1, ClipboardBytes::Get(owner, &bytes));
    EXPECT_EQ("kept", Text(bytes));
    DestroyWindow(owner);
}

}  // namespace
