#include <gtest/gtest.h>

#include "foundation/MessageBoxSeam.h"
#include "support/MessageBoxDriver.h"
#include "support/TestWindow.h"

#include <atomic>
#include <thread>

namespace {

TEST(MessageBoxThroughSeam, RealBoxShowsJapaneseTextAndCaptionAndIsAnswered)
{
    // Japanese texts are only right under code page 932.
    ASSERT_EQ(932u, GetACP());
    MessageBoxDriver driver(IDNO);
    ASSERT_TRUE(driver.IsHooked());
    EXPECT_EQ(IDNO, ShowMessageBox(nullptr, "予定を削除しますか？", "FERROWYN 通知",
                                   MB_YESNO | MB_ICONQUESTION));
    driver.SetAnswer(IDOK);
    EXPECT_EQ(IDOK, ShowMessageBox(nullptr, "保存しました", "FERROWYN 確認", MB_OK));
    ASSERT_EQ(2u, driver.Boxes().size());
    EXPECT_EQ("FERROWYN 通知", driver.Boxes()[0].caption);
    EXPECT_EQ("予定を削除しますか？", driver.Boxes()[0].text);
    EXPECT_EQ("FERROWYN 確認", driver.Boxes()[1].caption);
    EXPECT_EQ("保存しました", driver.Boxes()[1].text);
}

// Refuses every activation, before the driver's hook sees it, as when the box opens behind
// another program's window.
LRESULT CALLBACK RefuseActivation(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct Watchdog {
    DWORD threadId = GetCurrentThreadId();
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
};

// Closes the thread's boxes when the test is not done within a bound, so a driver that
// misses a box fails the test (the box answers IDCANCEL) in place of blocking it.
DWORD WINAPI CloseBoxesLate(void* watchdog)
{
    const auto* dog = static_cast<const Watchdog*>(watchdog);
    if (WaitForSingleObject(dog->done, 10000) != WAIT_TIMEOUT) return 0;
    EnumThreadWindows(
        dog->threadId,
        [](HWND window, LPARAM) -> BOOL {
            PostMessageA(window, WM_CLOSE, 0, 0);
            return TRUE;
        },
        0);
    return 0;
}

TEST(MessageBoxThroughSeam, BoxNeverActivatedIsStillAnswered)
{
    MessageBoxDriver driver(IDNO);
    const HHOOK refuse = SetWindowsHookExA(WH_CBT, RefuseActivation, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, refuse);
    Watchdog dog;
    const HANDLE watcher = CreateThread(nullptr, 0, CloseBoxesLate, &dog, 0, nullptr);
    ASSERT_NE(nullptr, watcher);
    EXPECT_EQ(IDNO, ShowMessageBox(nullptr, "送信しますか？", "FERROWYN 確認",
                                   MB_YESNOCANCEL | MB_ICONQUESTION));
    UnhookWindowsHookEx(refuse);
    SetEvent(dog.done);
    WaitForSingleObject(watcher, 5000);
    CloseHandle(watcher);
    CloseHandle(dog.done);
    ASSERT_EQ(1u, driver.Boxes().size());
    EXPECT_EQ("送信しますか？", driver.Boxes()[0].text);
}

// The first shown window of the thread, or null.
HWND ShownWindowOf(DWORD thread)
{
    HWND found = nullptr;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM found) -> BOOL {
            if (!IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A box of another thread, as another program's, is seen by this thread's hook when this
// thread activates it (as Wine does when one of its windows closes above it); it is neither
// recorded nor answered.
TEST(MessageBoxThroughSeam, AnotherThreadsBoxIsLeftToIt)
{
    std::atomic<DWORD> thread{0};
    std::atomic<int> answer{0};
    std::thread other([&] {
        thread = GetCurrentThreadId();
        answer = MessageBoxA(nullptr, "別の確認", "FERROWYN 確認", MB_OKCANCEL);
    });
    HWND box = nullptr;
    PumpUntil([&] { return thread != 0 && (box = ShownWindowOf(thread)) != nullptr; }, 10000);
    if (box != nullptr) {
        MessageBoxDriver driver(IDOK);
        SetActiveWindow(box);
        EXPECT_FALSE(PumpUntil([box] { return !IsWindow(box); }, 500)) << "answered";
        EXPECT_TRUE(driver.Boxes().empty());
        PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    }
    other.join();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(IDCANCEL, answer.load());
}

}  // namespace
