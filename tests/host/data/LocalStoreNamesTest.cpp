#include "host/data/LocalStoreNames.h"

#include <gtest/gtest.h>

TEST(LocalStoreNamesTest, RefusesNamesThatCouldLeaveTheirFolder)
{
    struct Case {
        const char* name;
        int result;
    };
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
    EXPECT_EQ(BlockPath("D", '\\', "n", 1234, 5, 6, 7), "D\\1234\\567\\n");
    EXPECT_EQ(BlockPath("D", '\\', "n", 1234, 0, 6, 7), "D\\1234\\067\\n");
    EXPECT_EQ(std::string(LastPart("D\\10001\\Schedule0100", '\\')), "Schedule0100");
    EXPECT_EQ(std::string(LastPart("D\\表示", '\\')), "表示");
}
