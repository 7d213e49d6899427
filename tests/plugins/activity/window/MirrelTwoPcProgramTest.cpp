// Mirrel.DLL in the real Vantor.exe on PC B (MirrelPc.h) beside PC A running the activity
// fixture (ActivityPcs.h) on the same data: what A stores reaches B's list at B's tick, what B
// completes, un-completes and deletes reaches A at A's tick, a record A deleted meanwhile is
// told on B, and a store that fails offers Retry and Cancel and is never taken as stored.
#include "../model/ActivityPcs.h"
#include "MirrelPc.h"
#include "plugins/activity/model/ActivityCommand.h"
#include "support/TestDataServer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kGone = "すでに削除、もしくは変更されています。";
// Folder mode: no server failed, and the box names none.
const std::string kCompleteFailed = "アクティビティを完了にできません。";

// The number of A's rows that end in " done", and of all of them.
struct Seen {
    int rows = 0;
    int done = 0;
};

Seen Count(const std::string& rows)
{
    Seen seen;
    if (rows == "rows:") return seen;
    for (size_t at = 0; at != std::string::npos; at = rows.find(" | ", at + 1)) ++seen.rows;
    for (size_t at = rows.find(" done"); at != std::string::npos; at = rows.find(" done", at + 1))
        ++seen.done;
    return seen;
}

// An owner's folder that cannot be written, or that can again: the folder moved aside and a
// file put in its place, or the folder put back. (The tests run with every right to the files,
// so a read-only attribute would not stop the store.)
void Block(const std::string& folder, bool blocked)
{
    const std::string aside = folder + ".aside";
    if (blocked) {
        ASSERT_TRUE(MoveFileA(folder.c_str(), aside.c_str())) << folder;
        const HANDLE file = CreateFileA(folder.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        CloseHandle(file);
        return;
    }
    ASSERT_TRUE(DeleteFileA(folder.c_str())) << folder;
    ASSERT_TRUE(MoveFileA(aside.c_str(), folder.c_str())) << folder;
}

// B's first row completed while the folder of its owner cannot be written: the store asks.
void CompleteFirstRowBlocked(MirrelPc& b, const std::string& owner)
{
    b.Key(VK_HOME);
    Block(owner, true);
    b.PostCommand(ActivityCommand::kComplete);
}

// B (佐々木美咲, the list) and A (高橋大輔, the fixture) on one data folder in folder mode. A
// asks B's user for three activities.
TEST(MirrelTwoPcs, ChangesOnEachPcReachTheOtherAndFailedStoresAreNeverTakenAsStored)
{
    MirrelPc b("mirrel_pc_b");
    b.TickOnlyWhenAsked();
    ASSERT_TRUE(b.OpenList());
    EXPECT_EQ(0, b.Rows());
    ActivityPc a("mirrel_pc_a");
    const std::string data = b.folder.Path() + "\\Data";
    a.folder.WriteFile("FERROWYN.INI", "DATA_PATH " + data + "\r\nACCESS_MODE 1\r\n");
    a.Start(10003, "user03");
    ASSERT_TRUE(a.probe);
    for (int serial = 1; serial <= 3; ++serial)
        EXPECT_EQ("stored " + std::to_string(serial) + " 0",
                  a.Drive(ActivityProbe::kStore, serial, kUser, "stored"));
    EXPECT_EQ(3, Count(a.Tick()).rows);

    // B's list holds them after its tick, not before.
    EXPECT_EQ(0, b.Rows());
    b.Tick();
    EXPECT_EQ(3, b.Rows());

    // The first row completed, un-completed, then deleted after B's yes; A sees each.
    b.Key(VK_HOME);
    b.Command(ActivityCommand::kComplete);
    Seen seen = Count(a.Tick());
    EXPECT_EQ(3, seen.rows);
    EXPECT_EQ(1, seen.done);
    b.Command(ActivityCommand::kUncomplete);
    EXPECT_EQ(0, Count(a.Tick()).done);
    b.PostCommand(ActivityCommand::kDelete);
    VantorProcess::Box box;
    ASSERT_TRUE(b.program->AnswerBoxWith(&box, IDOK, kTimeoutMs));
    EXPECT_NE(std::string::npos, box.text.find("activity ")) << box.text;
    b.Settle();
    EXPECT_EQ(2, b.Rows());
    EXPECT_EQ(2, Count(a.Tick()).rows);

    // A deletes what is left while B, not ticked since, still lists it: B's completion is told
    // that the record is gone, and B's list follows.
    const std::string left = a.Tick();
    for (int serial = 1; serial <= 3; ++serial) {
        if (left.find("activity " + std::to_string(serial) + "/") == std::string::npos) continue;
        EXPECT_EQ("deleted " + std::to_string(serial) + " 0",
                  a.Drive(ActivityProbe::kDelete, serial, 0, "deleted"));
    }
    EXPECT_EQ(2, b.Rows());
    b.PostCommand(ActivityCommand::kComplete);
    ASSERT_TRUE(b.program->AnswerBox(&box, kTimeoutMs));
    EXPECT_EQ("FERROWYN 通知", box.caption);
    EXPECT_EQ(kGone, box.text);
    b.Settle();
    EXPECT_EQ(0, b.Rows());
    EXPECT_EQ(0, Count(a.Tick()).rows);

    // The requester's folder, where the record is stored too, cannot be written: B's completion
    // is offered Retry and Cancel. Cancelled, it is not stored, and B does not take it as
    // stored: its next completion of the row is a completion again, which Retry stores once
    // the folder can be written.
    EXPECT_EQ("stored 4 0", a.Drive(ActivityProbe::kStore, 4, kUser, "stored"));
    b.Tick();
    ASSERT_EQ(1, b.Rows());
    const std::string owner = data + "\\10003";
    CompleteFirstRowBlocked(b, owner);
    ASSERT_TRUE(b.program->AnswerBoxWith(&box, IDCANCEL, kTimeoutMs));
    EXPECT_EQ(kCompleteFailed, box.text);
    b.Settle();
    EXPECT_EQ(0, Count(a.Tick()).done);
    EXPECT_EQ(1, b.Rows());
    b.PostCommand(ActivityCommand::kComplete);
    ASSERT_TRUE(b.program->AnswerBoxWith(&box, IDRETRY, kTimeoutMs));
    EXPECT_EQ(kCompleteFailed, box.text);
    ASSERT_TRUE(b.WaitForBox()) << "asked again";
    Block(owner, false);
    ASSERT_TRUE(b.program->AnswerBoxWith(&box, IDRETRY, kTimeoutMs));
    EXPECT_FALSE(b.program->AnswerBox(&box, 2000)) << box.text;
    b.Settle();
    EXPECT_EQ("rows: activity 4/営業部 高橋大輔/人事課 佐々木美咲 done", a.Tick());

    a.Close();
    b.Close();
}

// The program is closed while B's failed store still asks Retry or Cancel: the box goes as a
// Cancel, and the program ends cleanly rather than under the store that asked.
TEST(MirrelTwoPcs, ClosingWhileAFailedStoreAsksEndsTheProgramCleanly)
{
    MirrelPc b("mirrel_close_b");
    b.TickOnlyWhenAsked();
    ASSERT_TRUE(b.OpenList());
    ActivityPc a("mirrel_close_a");
    const std::string data = b.folder.Path() + "\\Data";
    a.folder.WriteFile("FERROWYN.INI", "DATA_PATH " + data + "\r\nACCESS_MODE 1\r\n");
    a.Start(10003, "user03");
    ASSERT_TRUE(a.probe);
    EXPECT_EQ("stored 1 0", a.Drive(ActivityProbe::kStore, 1, kUser, "stored"));
    a.Close();
    b.Tick();
    ASSERT_EQ(1, b.Rows());
    const std::string owner = data + "\\10003";
    CompleteFirstRowBlocked(b, owner);
    ASSERT_TRUE(b.WaitForBox());
    PostMessageA(b.mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, b.program->WaitForExit(kTimeoutMs));
    Block(owner, false);
}

}  // namespace
