#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/data/OrgFileFormat.h"
#include "host/data/UserRecordBlock.h"

namespace {

bool IsZero(const UserRecord& record)
{
    static const UserRecord zero{};
    return std::memcmp(&record, &zero, sizeof record) == 0;
}

// A record stays zero until its first use fills it from its line, once; a record the block does
// not hold is given back as it is and deleted only by Release (the sanitizers see a leak or a
// wrong free).
TEST(UserRecordBlock, FillsEachRecordOnItsFirstUse)
{
    const std::string bytes = "10001,A,,1,0,0,,,,,,1\r\n10002,B,,2,0,0,,,,,,2\r\n";
    std::vector<OrgFileFormat::UserLine> lines;
    int problems = 0;
    OrgFileFormat::ScanUsers(bytes, true, lines, problems);
    UserRecordBlock block;
    ASSERT_EQ(1, block.Load(bytes, true, lines));
    ASSERT_EQ(2u, block.Size());
    EXPECT_STREQ("A", block.NameOf(block.At(0)));  // the name is read without the record
    EXPECT_TRUE(IsZero(*block.At(0)));
    EXPECT_TRUE(IsZero(*block.At(1)));

    UserRecord* second = block.Filled(block.At(1));
    EXPECT_EQ(second, block.At(1));
    EXPECT_EQ(10002, second->id);
    EXPECT_STREQ("B", second->name);
    EXPECT_TRUE(IsZero(*block.At(0)));
    EXPECT_EQ(1u, block.FilledCount());
    second->level = 5;  // a change made by a user of the record is not filled over
    EXPECT_EQ(5, block.Filled(second)->level);
    std::strcpy(second->name, "C");  // and the name is the record's once it is filled
    EXPECT_STREQ("C", block.NameOf(second));
    EXPECT_EQ(1u, block.FilledCount());
    EXPECT_EQ(10001, block.Filled(block.At(0))->id);
    EXPECT_EQ(2u, block.FilledCount());

    auto* alone = new UserRecord();
    EXPECT_EQ(alone, block.Filled(alone));
    EXPECT_TRUE(IsZero(*alone));
    EXPECT_TRUE(block.Holds(second));
    EXPECT_FALSE(block.Holds(alone));
    block.Release(second);
    block.Release(alone);

    // A new load gives the old records back.
    ASSERT_EQ(1, block.Load(std::string(), false, {}));
    EXPECT_EQ(0u, block.Size());
    EXPECT_FALSE(block.Holds(second));
}

}  // namespace
