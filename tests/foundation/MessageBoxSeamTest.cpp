/*
 * Checks that the message box functions pass their arguments to an installed handler and return
 * its result. Recorder copies each call into g_shown, which the test empties first and reads once
 * the earlier handler is back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/MessageBoxSeam.h"

namespace {

struct Shown {
    void* owner;
    std::string text;
    std::string caption;
    unsigned flags;
};

std::vector<Shown> g_shown;

int Recorder(void* owner, const char* text, const char* caption, unsigned flags)
{
    g_shown.push_back(Shown{owner, text, caption, flags});
    return 7;
}

TEST(MessageBoxSeam, InstalledHandlerGetsEveryBoxUntilRemoved)
{
    g_shown.clear();
    MessageBoxHandler previous = SetMessageBoxHandler(Recorder);
    int owner = 0;
    EXPECT_EQ(7, ShowMessageBox(&owner, "保存できません", "FERROWYN 通知", 0x31));
    // A box with the module's own icon says so with the user-icon flag.
    EXPECT_EQ(7, ShowIconMessageBox(&owner, "捨てますか", "FERROWYN 捨てる", 0x1, nullptr, 5004));
    EXPECT_EQ(Recorder, SetMessageBoxHandler(previous));
    ASSERT_EQ(2u, g_shown.size());
    // The icon call asked for 0x1; the user-icon flag 0x80 is added, giving 0x81.
    EXPECT_EQ(0x81u, g_shown[1].flags);
    EXPECT_EQ(&owner, g_shown[0].owner);
    EXPECT_EQ("保存できません", g_shown[0].text);
    EXPECT_EQ("FERROWYN 通知", g_shown[0].caption);
    EXPECT_EQ(0x31u, g_shown[0].flags);
    EXPECT_EQ(PlatformMessageBox, SetMessageBoxHandler(nullptr));
}

}  // namespace
