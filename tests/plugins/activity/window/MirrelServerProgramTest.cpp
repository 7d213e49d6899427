// Mirrel.DLL in the real Vantor.exe in server mode (MirrelPc.h) beside the activity fixture on
// a second PC of the same user, against the test data server: a store the server refuses with
// an error status offers Retry and Cancel, is not taken as stored when cancelled, and is
// stored by Retry once the server stores again.
#include "../model/ActivityPcs.h"
#include "MirrelPc.h"
#include "plugins/activity/model/ActivityCommand.h"
#include "support/TestDataServer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

const std::string kCompleteFailed =
    "大変申し訳ありません。サーバーに異常が発生し、アクティビティを完了にできません。";
// The server's answer to every change of a record (command 8): status 2.
const char kRefuseChanges[] = "@8 status 2\n";

TEST(MirrelServer, AStoreTheServerRefusesOffersRetryAndCancel)
{
    ASSERT_NE(nullptr, std::getenv("FW_DATASERVER_PORT"));
    MirrelPc b("mirrel_server_b");
    TestDataServer::UseIn(b.folder);
    b.TickOnlyWhenAsked();
    ASSERT_TRUE(b.OpenList(TestDataServer::kPassword));
    ActivityPc a("mirrel_server_a");
    TestDataServer::UseIn(a.folder);
    a.Start(TestDataServer::kUserId, TestDataServer::kPassword);
    ASSERT_TRUE(a.probe);
    // The user's own to-do, which the server keeps under his id alone.
    EXPECT_EQ("stored 1 0", a.Drive(ActivityProbe::kStore, 1, TestDataServer::kUserId, "stored"));
    b.Tick();
    ASSERT_EQ(1, b.Rows());
    b.Key(VK_HOME);

    // Refused and cancelled: nothing stored, and B's next completion is a completion again.
    TestDataServer::WriteFile("control", kRefuseChanges);
    b.PostCommand(ActivityCommand::kComplete);
    VantorProcess::Box box;
    ASSERT_TRUE(b.program->AnswerBoxWith(&box, IDCANCEL, kTimeoutMs));
    EXPECT_EQ(kCompleteFailed, box.text);
    b.Settle();
    EXPECT_EQ(1, b.Rows());
    const std::string open = "rows: activity 1/総務部 山田/総務部 山田";
    EXPECT_EQ(open, a.Tick());

    // Refused again, then Retry once the server stores.
    b.PostCommand(ActivityCommand::kComplete);
    ASSERT_TRUE(b.program->AnswerBoxWith(&box, IDRETRY, kTimeoutMs));
    EXPECT_EQ(kCompleteFailed, box.text);
    ASSERT_TRUE(b.WaitForBox()) << "asked again";
    TestDataServer::WriteFile("control", "normal\n");
    ASSERT_TRUE(b.program->AnswerBoxWith(&box, IDRETRY, kTimeoutMs));
    EXPECT_FALSE(b.program->AnswerBox(&box, 2000)) << box.text;
    b.Settle();
    DWORD_PTR result = 0;
    SendMessageTimeoutA(a.mainWindow, WM_COMMAND, MainWindowMessage::kCommandFetchUpdates, 0,
                        SMTO_NORMAL, kTimeoutMs, &result);
    EXPECT_EQ(open + " done", a.Tick());
    a.Close();
    b.Close();
}

}  // namespace
