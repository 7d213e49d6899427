// The activity plug-in's data libraries inside the real Vantor.exe on two PCs: two program
// folders on one data folder in folder mode, two users of the demo organisation, activities
// stored, changed and deleted through the real data service, and the settings following the
// user to the other PC.
#include "ActivityPcs.h"

#include "foundation/ByteOrder.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

namespace {

// 佐々木美咲 of 人事課 on PC A, 高橋大輔 of 営業部 on PC B.
const std::string kA = "人事課 佐々木美咲";
const std::string kB = "営業部 高橋大輔";
const std::string kTyped = "外部 田中";

std::string Row(const std::string& title, const std::string& requester, const std::string& worker)
{
    return title + "/" + requester + "/" + worker;
}

TEST(ActivityTwoPcs, ActivitiesStoredOnOnePcAreSeenOnTheOther)
{
    ActivityPc a("activity_pc_a");
    const std::string dataPath = a.folder.Path() + "\\Data";
    EXPECT_EQ("start deadline 8 pairs 1 rows:", a.Start(10002, "user02"));
    ASSERT_TRUE(a.probe);
    // B's saved selection: himself and the user of A.
    {
        ServiceDataSender writer(10003, 19, dataPath);
        DataServiceLink link(writer);
        UserSettings settings(link, 3, "Mirrel", 10003, 0x00010000);
        std::vector<uint8_t> ids;
        ByteOrder::Append32(&ids, 10003);
        ByteOrder::Append32(&ids, 10002);
        settings.Set("SELECTSYS", static_cast<int32_t>(ids.size()), ids.data());
        settings.Save();
    }

    EXPECT_EQ("stored 1 0", a.Drive(ActivityProbe::kStore, 1, 10002, "stored"));
    EXPECT_EQ("stored 2 0", a.Drive(ActivityProbe::kStore, 2, 10003, "stored"));
    EXPECT_EQ("stored 3 0", a.Drive(ActivityProbe::kStore, 3, 0, "stored"));
    EXPECT_EQ("stored 4 0", a.Drive(ActivityProbe::kStore, 4, 10002, "stored"));
    EXPECT_EQ("changed 1 0", a.Drive(ActivityProbe::kChange, 1, 0, "changed"));
    EXPECT_EQ("deleted 4 0", a.Drive(ActivityProbe::kDelete, 4, 0, "deleted"));
    const std::string rows = " " + Row("activity 1 changed", kA, kA) + " | " +
                             Row("activity 2", kA, kB) + " | " + Row("activity 3", kTyped, kA);
    EXPECT_EQ("rows:" + rows, a.Tick());

    // B's start loads exactly those records.
    ActivityPc b("activity_pc_b");
    b.folder.WriteFile("FERROWYN.INI", "DATA_PATH " + dataPath + "\r\nACCESS_MODE 1\r\n");
    EXPECT_EQ("start deadline 8 pairs 2 rows:" + rows, b.Start(10003, "user03"));
    ASSERT_TRUE(b.probe);

    // Changes on A reach B's next read of the changes.
    EXPECT_EQ("changed 2 0", a.Drive(ActivityProbe::kChange, 2, 0, "changed"));
    EXPECT_EQ("deleted 3 0", a.Drive(ActivityProbe::kDelete, 3, 0, "deleted"));
    EXPECT_EQ("stored 5 0", a.Drive(ActivityProbe::kStore, 5, 10003, "stored"));
    const std::string after = " " + Row("activity 1 changed", kA, kA) + " | " +
                              Row("activity 2 changed", kA, kB) + " | " + Row("activity 5", kA, kB);
    EXPECT_EQ("rows:" + after, b.Tick());
    EXPECT_EQ("rows:" + after, a.Tick());

    // A keeps a deadline of its own and closes; its settings go to the data folder.
    EXPECT_EQ("deadline 3", a.Drive(ActivityProbe::kDeadline, 3, 0, "deadline"));
    a.Close();
    b.Close();
    // The same user on B reads them; A's program restarts on its cache without a complaint.
    b.folder.WriteFile("fixture.log", "");
    EXPECT_EQ("start deadline 3 pairs 1 rows:" + after, b.Start(10002, "user02"));
    b.Close();
    EXPECT_EQ("start deadline 3 pairs 1 rows:" + after, a.Start(10002, "user02"));
    VantorProcess::Box box;
    EXPECT_FALSE(a.program->AnswerBox(&box, 3000)) << box.caption << ": " << box.text;
    a.Close();
}

}  // namespace
