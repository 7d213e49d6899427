/*
 * Checks that an external function answers 1 and that narrow literals are compiled to Shift-JIS
 * bytes.
 */
#include <gtest/gtest.h>
#include <cstring>
int FoundationSmoke();
TEST(Smoke, Works) { EXPECT_EQ(1, FoundationSmoke()); EXPECT_EQ(0, std::strcmp("通知", "\x92\xca\x92\x6d")); }
