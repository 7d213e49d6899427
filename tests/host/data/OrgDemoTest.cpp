/*
 * Runs the demo generator script, loads the folder it writes through OrgData on real files, and
 * checks the users, the authority matrix and the parent lookups. The save comes last: each of
 * three files is read, saved by OrgData and read again, and the bytes must match. The steps build
 * on each other, since the load needs the script's output and the save writes what that load read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileStdio.h"

namespace {

// The demo generator must write exactly what the save path writes, and an organisation that
// loads without a single problem.
TEST(OrgDemo, GeneratedFolderLoadsAndSavesUnchanged)
{
    std::string command = std::string("python3 ") + ORG_DEMO_SCRIPT + " demo >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    OrgFileStdio files;
    OrgData data(files);
    ASSERT_EQ(data.Init("demo", 1), 1);
    EXPECT_EQ(data.GetLoadProblems(), 0);
    EXPECT_EQ(data.SectionCount(), 10);
    EXPECT_EQ(data.UserCount(), 12);

    int administrators = 0;
    for (int i = 0; i < data.UserCount(); ++i) {
        const UserRecord* user = data.UserAt(i);
        EXPECT_EQ(data.IsActiveUser(user->id), 1) << user->id;
        // A flag is 0 or 1, so the sum counts the administrators.
        administrators += user->flag;
    }
    EXPECT_EQ(administrators, 1);
    ASSERT_NE(data.FindUser(10001), nullptr);
    EXPECT_STREQ(data.FindUser(10001)->name, "山本健一");
    EXPECT_STREQ(data.GetUserPassword(10001), "admin01");
    EXPECT_EQ(data.FindUser(10001)->level, 5);

    // LEVEL5 is the highest: the administrator changes everyone's entries and every user sees
    // everyone (row = the viewer's level, column = the other's).
    uint8_t matrix[OrgData::kAuthoritySize] = {};
    data.GetAuthorities(matrix);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            // The matrix is five rows of five: a level 5 viewer against level 1 is index 4 * 5 + 0
            // = 20 and expects 3, the reverse is index 4 and expects 1.
            EXPECT_EQ(matrix[row * 5 + column], column <= row ? 3 : 1) << row << "," << column;
        }
    }

    OrgCommandBlock block{311, 0, nullptr, nullptr};
    ASSERT_EQ(DispatchOrgCommand(data, ORG_GET_PARENT, &block), 1);
    EXPECT_EQ(block.result, 310);
    block = OrgCommandBlock{310, 0, nullptr, nullptr};
    ASSERT_EQ(DispatchOrgCommand(data, ORG_GET_PARENT, &block), 1);
    EXPECT_EQ(block.result, 300);
    block = OrgCommandBlock{10, 0, nullptr, nullptr};
    ASSERT_EQ(DispatchOrgCommand(data, ORG_COUNT_ALL_USERS, &block), 1);
    EXPECT_EQ(block.result, 12);

    std::string before[3];
    std::string after[3];
    for (int kind = OrgData::kSectionFile; kind <= OrgData::kRelationFile; ++kind) {
        // The old bytes must be taken before SaveFile replaces them. The file kinds run from 1 to
        // 3, hence the index kind - 1.
        ASSERT_EQ(files.ReadAll(data.FilePath(kind), false, before[kind - 1]), 1);
        ASSERT_EQ(data.SaveFile(kind), 1);
        ASSERT_EQ(files.ReadAll(data.FilePath(kind), false, after[kind - 1]), 1);
        EXPECT_EQ(after[kind - 1], before[kind - 1]) << data.FilePath(kind);
    }
}

}  // namespace
