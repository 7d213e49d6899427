#include "plugins/shared/tabtext/TabExpansion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TabExpansion, TabsGoToStopsCountedInBytes)
{
    struct Case {
        std::string text;
        int length;
        std::string expanded;
        int tabs;
    };
    const Case cases[] = {
        {"a\tb", -1, "a       b", 1},
        {"\t", -1, "        ", 1},
        {"\x82\xa0\t|", -1, "\x82\xa0      |", 1},  // a double-byte character then a TAB
        {"\x81\x09x", -1, "\x81\x09x", 0},          // 0x09 as a second byte is no TAB
        {"12345678\tx", -1, "12345678        x", 1},
        {"a\tb\tc", 3, "a       b", 1},
        // A lead byte that ends the given length is copied alone; the TAB behind it lies
        // outside and nothing past the length is read.
        {std::string("ab\x82\t", 4), 3, "ab\x82", 0},
        {std::string("\t\x82", 2), 2, std::string("        \x82"), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.tabs, TabExpansion::CountTabs(c.text.c_str(), c.length)) << c.text;
        EXPECT_EQ(c.expanded, TabExpansion::Expand(c.text.c_str(), c.length, 8, ' ')) << c.text;
    }
    EXPECT_EQ("a--b", TabExpansion::Expand("a\tb", -1, 3, '-'));
}

}  // namespace
