// The activity plug-in's data libraries inside the real Vantor.exe in server mode: two program
// folders against the test data server, as two PCs of its user 10001. A record stored on one
// reaches the other at its next read of the changes, after a fetch of the update table.
#include "ActivityPcs.h"

#include "host/shell/MainWindowCommands.h"
#include "support/TestDataServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct ServerPc : ActivityPc {
    explicit ServerPc(const std::string& name) : ActivityPc(name) { TestDataServer::UseIn(folder); }

    std::string Start()
    {
        return ActivityPc::Start(TestDataServer::kUserId, TestDataServer::kPassword);
    }

    // What the update button brings: the update table, and the windows' ticks.
    void FetchUpdates()
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(mainWindow, WM_COMMAND, MainWindowMessage::kCommandFetchUpdates, 0,
                            SMTO_NORMAL, kActivityTimeoutMs, &result);
    }
};

TEST(ActivityServer, ARecordStoredOnOnePcReachesTheOtherAtItsNextRead)
{
    ASSERT_NE(nullptr, std::getenv("FW_DATASERVER_PORT"));
    ServerPc a("activity_server_a");
    EXPECT_EQ("start deadline 8 pairs 1 rows:", a.Start());
    ServerPc b("activity_server_b");
    EXPECT_EQ("start deadline 8 pairs 1 rows:", b.Start());
    ASSERT_TRUE(a.probe && b.probe);

    EXPECT_EQ("stored 1 0", a.Drive(ActivityProbe::kStore, 1, 10002, "stored"));
    const std::string row = " activity 1/総務部 山田/総務部 佐藤";
    EXPECT_EQ("rows:" + row, a.Tick());
    b.FetchUpdates();
    EXPECT_EQ("rows:" + row, b.Tick());
    a.Close();
    b.Close();
}

}  // namespace
