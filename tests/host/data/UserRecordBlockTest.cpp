#include <gtest/gtest.h>

#include <cstring>

#include "host/data/UserRecordBlock.h"

namespace {

bool IsZero(const UserRecord& record)
{
    static const UserRecord zero{};
    return std::memcmp(&record, &zero, sizeof record) == 0;
}

// A block hands out zeroed records of its own, then, once full, records it does not hold; each
// is given back only where it belongs (the sanitizers see a leak or a wrong free).
TEST(UserRecordBlock, TakesZeroedRecordsAndFallsBackWhenFull)
{
    UserRecordBlock block;
    ASSERT_EQ(1, block.Reserve(2));
    UserRecord* first = block.Take();
    UserRecord* second = block.Take();
    UserRecord* extra = block.Take();
    EXPECT_TRUE(block.Holds(first));
    EXPECT_TRUE(block.Holds(second));
    EXPECT_FALSE(block.Holds(extra));
    for (UserRecord* record : {first, second, extra}) EXPECT_TRUE(IsZero(*record));
    first->id = 10001;
    second->text5[0] = 'x';

    // A new block gives the old one back, as a new load does; the stray record is the caller's.
    UserRecordBlock next;
    next.Swap(block);
    EXPECT_TRUE(next.Holds(first));
    EXPECT_FALSE(block.Holds(first));
    next.Release(first);
    next.Release(extra);
    ASSERT_EQ(1, next.Reserve(0));
    EXPECT_FALSE(next.Holds(second));
    UserRecord* alone = next.Take();
    EXPECT_TRUE(IsZero(*alone));
    next.Release(alone);
}

}  // namespace
