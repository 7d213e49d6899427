/*
 * Checks how ValueArray grows, shifts and refuses: each test builds an array with a grow step,
 * changes it and reads it back by index, often through Values. Refused calls return 0.
 */
#include <gtest/gtest.h>

#include "plugins/messages/model/ValueArray.h"

namespace {

std::vector<int32_t> Values(const ValueArray& array)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < array.GetCount(); ++i) out.push_back(array.GetAt(i));
    return out;
}

TEST(ValueArrayTest, InsertShiftsAndGrowsByStep)
{
    ValueArray array(10);
    ASSERT_EQ(1, array.InsertAt(0, 5));
    EXPECT_EQ(11, array.GetCapacity());  // max(0, 0) + 10 + 1
    ASSERT_EQ(1, array.InsertAt(0, 3));
    ASSERT_EQ(1, array.Add(9));
    ASSERT_EQ(1, array.InsertAt(1, 4));
    EXPECT_EQ((std::vector<int32_t>{3, 4, 5, 9}), Values(array));
    ASSERT_EQ(1, array.RemoveAt(1, 2));
    EXPECT_EQ((std::vector<int32_t>{3, 9}), Values(array));
    // Two values from index 1 would pass the count of 2, so nothing is removed. GetAt also gives 0
    // outside the count, just as for a stored 0.
    EXPECT_EQ(0, array.RemoveAt(1, 2));
    EXPECT_EQ(0, array.GetAt(2));
}

TEST(ValueArrayTest, InsertBeyondCountZeroFillsAndNeverWritesPastTheBlock)
{
    ValueArray array(2);
    ASSERT_EQ(1, array.Add(1));  // capacity 3, count 1: not full
    // One step of 2 from capacity 3 would not reach index 40, so growth has to follow the index.
    ASSERT_EQ(1, array.InsertAt(40, 7));
    EXPECT_EQ(41, array.GetCount());
    EXPECT_GE(array.GetCapacity(), 41);
    EXPECT_EQ(1, array.GetAt(0));
    for (int32_t i = 1; i < 40; ++i) EXPECT_EQ(0, array.GetAt(i)) << i;
    EXPECT_EQ(7, array.GetAt(40));
    EXPECT_EQ(0, array.InsertAt(-1, 1));
}

TEST(ValueArrayTest, ZeroStepRefusesGrowthButSetCapacityWorks)
{
    ValueArray array(0);
    EXPECT_EQ(0, array.Add(1));
    ASSERT_EQ(1, array.SetCapacity(2, 0));
    EXPECT_EQ(1, array.Add(1));
    EXPECT_EQ(1, array.Add(2));
    EXPECT_EQ(0, array.Add(3));
    // A capacity below the count drops the values at the end.
    ASSERT_EQ(1, array.SetCapacity(1, 4));
    EXPECT_EQ((std::vector<int32_t>{1}), Values(array));
    EXPECT_EQ(4, array.GetGrowStep());
    ASSERT_EQ(1, array.SetCapacity(0, 4));
    EXPECT_EQ(0, array.GetCount());
}

}  // namespace
