/*
 * Checks the rules that turn names, owners and keys into paths, and those that read a file name
 * back into the tag and owner pair it was made from. Both directions lean on one rule: a name with
 * two dots in a row is refused, so a note's name, which puts two dots between tag and owners, can
 * never be the name a caller gives to a log or block.
 */
#include "host/data/LocalStoreNames.h"

#include <gtest/gtest.h>

TEST(LocalStoreNamesTest, RefusesNamesThatCouldLeaveTheirFolder)
{
    struct Case {
        const char* name;
        int result;
    };
    // The two digit strings mark the length limit: 31 bytes pass, 32 are refused.
    const Case cases[] = {
        {"Schedule0100", 1},
        {"a.b", 1},
        {"予定", 1},
        {"表示", 1},  // 95 5C: the trail byte is "\"
        {"1234567890123456789012345678901", 1},
        {"12345678901234567890123456789012", LocalStoreNames::kBadName},
        {nullptr, LocalStoreNames::kBadName},
        {"", LocalStoreNames::kBadName},
        {"..", LocalStoreNames::kBadName},
        {"a..b", LocalStoreNames::kBadName},
        {"..\\x", LocalStoreNames::kBadName},
        {"a\\b", LocalStoreNames::kBadName},
        {"a/b", LocalStoreNames::kBadName},
        {"c:x", LocalStoreNames::kBadName},
        {"\x95", LocalStoreNames::kBadName},  // a lead byte without its trail byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalStoreNames::CheckName(c.name), c.result) << (c.name ? c.name : "null");
    }
}

TEST(LocalStoreNamesTest, BuildsThePathsOfLogsAndBlocks)
{
    using namespace LocalStoreNames;
    EXPECT_EQ(RecordLogPath("D", '\\', 0, "T", 5), "D\\T");
    EXPECT_EQ(RecordLogPath("D", '\\', 1, "T", 10001), "D\\10001\\T");
    EXPECT_EQ(BlockPath("D", '\\', "n", 0, 5, 6, 7), "D\\n");
    EXPECT_EQ(BlockPath("D", '\\', "n", 1234, 0, 0, 0), "D\\1234\\n");
    // The last three keys are written side by side as one folder name. It is left out for 0, 0, 0,
    // but 0, 6, 7 still gives 067.
    EXPECT_EQ(BlockPath("D", '\\', "n", 1234, 5, 6, 7), "D\\1234\\567\\n");
    EXPECT_EQ(BlockPath("D", '\\', "n", 1234, 0, 6, 7), "D\\1234\\067\\n");
    EXPECT_EQ(std::string(LastPart("D\\10001\\Schedule0100", '\\')), "Schedule0100");
    // The first character's trail byte equals the separator, so a plain byte search for the last
    // separator would cut this name inside a character.
    EXPECT_EQ(std::string(LastPart("D\\表示", '\\')), "表示");
}

// The data folder's files are read as notes of stores of two owners only when their names are
// such notes whole; a file of any other name is left alone.
TEST(LocalStoreNamesTest, ReadsBackOnlyTheNamesOfNotes)
{
    using namespace LocalStoreNames;
    EXPECT_EQ(PairNoteName("activity0100", 10002, 10003), "activity0100..10002-10003");
    struct Case {
        const char* name;
        int result;
    };
    // The first owner must be lower than the second and both must fit 32 signed bits: 2147483647
    // passes, 2147483648 does not.
    const Case cases[] = {
        {"activity0100..10002-10003", 1},
        {"予定..1-2147483647", 1},
        {"activity0100..10003-10002", 0},  // owners out of order
        {"activity0100..10002-10002", 0},
        {"activity0100..10002-2147483648", 0},
        {"activity0100..10002-", 0},
        {"activity0100..-10003", 0},
        {"activity0100..1000a-10003", 0},
        {"activity0100.10002-10003", 0},
        {"..10002-10003", 0},
        {"a/b..10002-10003", 0},
        {"Shared..new123", 0},  // a block being written
        {"Schedule0100", 0},
    };
    for (const Case& c : cases) {
        std::string tag;
        int32_t first = 0, second = 0;
        EXPECT_EQ(ReadPairNoteName(c.name, &tag, &first, &second), c.result) << c.name;
    }
    std::string tag;
    int32_t first = 0, second = 0;
    ASSERT_EQ(ReadPairNoteName("activity0100..10002-10003", &tag, &first, &second), 1);
    EXPECT_EQ(tag, "activity0100");
    EXPECT_EQ(first, 10002);
    EXPECT_EQ(second, 10003);
}
