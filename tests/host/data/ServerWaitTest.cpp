#include "host/data/ServerWait.h"

#include <gtest/gtest.h>

namespace {

// Takes the thread's messages that the wait posted again at its end.
void DropPosted()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// A request that a close asked for gives up at once.
void AskClose(ServerWait& wait)
{
    ASSERT_TRUE(wait.Begin());
    EXPECT_TRUE(wait.Hold(nullptr, WM_CLOSE, 0, 0));
    EXPECT_FALSE(wait.Waiting());
    wait.End();
    DropPosted();
}

// A close sequence that began and spent its time: its requests give up.
void SpendClose(ServerWait& wait)
{
    wait.BeginClose();
    ASSERT_TRUE(wait.Begin());
    const DWORD start = GetTickCount();
    while (wait.Waiting() && GetTickCount() - start < 4 * ServerWait::kCloseRequestsMs) Sleep(20);
    EXPECT_FALSE(wait.Waiting());
    wait.End();
    DropPosted();
}

}  // namespace

// A close asked during a request gives that request up, and a close sequence whose time is
// spent gives up every request; the program's entry run again in the same process (a new main
// window) waits on its requests again.
TEST(ServerWait, ANewMainWindowBeginsWithNoCloseUnderWay)
{
    struct Case {
        const char* name;
        void (*close)(ServerWait&);
    };
    for (const Case& c : {Case{"asked", AskClose}, Case{"begun", SpendClose}}) {
        SCOPED_TRACE(c.name);
        ServerWait& wait = ServerWait::Instance();
        wait.SetMainWindow(nullptr);
        c.close(wait);
        wait.SetMainWindow(nullptr);
        EXPECT_TRUE(wait.Begin());
        EXPECT_TRUE(wait.Waiting());
        wait.End();
    }
}
