// The messages plug-in's data libraries inside the real Vantor.exe on two PCs: two program
// folders on one data folder, two users of the demo organisation logged on, messages
// written, answered and deleted through the real data service in folder mode.
#include "MessagesPc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MessagesTwoPcs, AMessageIsSeenAnsweredAndDeletedAcrossPcs)
{
    MessagesPc a("messages_pc_a", "Data", 10002, "user02");
    ASSERT_TRUE(a.probe);
    WaitForNextSecond();
    MessagesPc b("messages_pc_b", a.folder.Path() + "\\Data", 10003, "user03");
    ASSERT_TRUE(b.probe);
    EXPECT_EQ("init user 10002 stores 12 item message0100", a.LastLine("init"));
    EXPECT_EQ("init user 10003 stores 12 item message0100", b.LastLine("init"));

    // The host holds message queries back for a moment after its start.
    for (MessagesPc* pc : {&a, &b}) {
        pc->WaitForRows();
        EXPECT_EQ("rows:", pc->LastLine("rows")) << pc->folder.Path();
    }

    EXPECT_EQ("sent 1 0", a.Drive(MessagesProbe::kSend, 10003, 1, "sent"));
    EXPECT_EQ("rows: message 1 from 10002", a.Tick());
    // The addressee sees it on the other PC after a tick.
    EXPECT_EQ("rows: message 1 from 10002", b.Tick());

    EXPECT_EQ("answered 1 0", b.Drive(MessagesProbe::kAnswer, 1, 0, "answered"));
    EXPECT_EQ("rows: message 1 from 10002 / answer from 10003", a.Tick());

    // A second message from the other side, then the first deleted by its sender: it
    // disappears on the other PC.
    EXPECT_EQ("sent 2 0", b.Drive(MessagesProbe::kSend, 10002, 2, "sent"));
    EXPECT_EQ("deleted 1 0", a.Drive(MessagesProbe::kDelete, 1, 0, "deleted"));
    EXPECT_EQ("rows: message 2 from 10003", b.Tick());
    EXPECT_EQ("rows: message 2 from 10003", a.Tick());

    for (MessagesPc* pc : {&a, &b}) PostMessageA(pc->mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, a.program.WaitForExit());
    EXPECT_EQ(0, b.program.WaitForExit());
}

}  // namespace
