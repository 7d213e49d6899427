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

}  // namespace

// A close asked during a request gives that request up; the program's entry run again in the
// same process (a new main window) waits on its requests again.
TEST(ServerWait, ANewMainWindowBeginsWithNoCloseUnderWay)
{
    ServerWait& wait = ServerWait::Instance();
    wait.SetMainWindow(nullptr);
    ASSERT_TRUE(wait.Begin());
    EXPECT_TRUE(wait.Hold(nullptr, WM_CLOSE, 0, 0));
    EXPECT_FALSE(wait.Waiting());
    wait.End();
    DropPosted();
    wait.SetMainWindow(nullptr);
    EXPECT_TRUE(wait.Begin());
    EXPECT_TRUE(wait.Waiting());
    wait.End();
}
