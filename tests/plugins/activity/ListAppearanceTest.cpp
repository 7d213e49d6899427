// The date pattern and font height that the host's messages set.
#include "plugins/activity/model/ListAppearance.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ListAppearance, PatternsAreCutToWholeCharactersAndSizesToTheirHeights)
{
    ListAppearance appearance;
    EXPECT_STREQ("%Y/%m/%d", appearance.DatePattern());
    // 38 bytes, a double-byte character across byte 39, and more: 100 bytes in all.
    const std::string across = std::string(38, 'Y') + "\x94\x4E" + std::string(60, 'm');
    // Here the double-byte character fills bytes 38 and 39, so 39 bytes are kept; in the pattern
    // above it would be split, so only 38 are.
    const std::string fits = std::string(37, 'Y') + "\x94\x4E" + std::string(61, 'm');
    const struct {
        std::string pattern;
        std::string kept;
    } patterns[] = {{across, std::string(38, 'Y')},
                    {fits, fits.substr(0, 39)},
                    {"%y年%m月%d日", "%y年%m月%d日"}};
    // One object takes all patterns in turn, so the short last one must fully replace the 39 bytes
    // before it.
    for (const auto& c : patterns) {
        appearance.SetDateFormat(1988, c.pattern.c_str());
        EXPECT_EQ(c.kept, appearance.DatePattern());
        EXPECT_EQ(1988, appearance.EraBase());
    }
    // A null pattern selects the Japanese one, not the initial "%Y/%m/%d".
    appearance.SetDateFormat(0, nullptr);
    EXPECT_EQ("%y年%m月%d日", std::string(appearance.DatePattern()));
    EXPECT_EQ(0, appearance.EraBase());

    // Levels outside 1 to 5 are not simply clamped: 6 must give 12, yet 9 gives 18.
    const struct {
        int level, height;
    } sizes[] = {{1, 11}, {2, 12}, {0, 12}, {6, 12}, {-1, 12}, {3, 14}, {4, 16}, {5, 18}, {9, 18}};
    for (const auto& c : sizes) EXPECT_EQ(c.height, appearance.SetFontLevel(c.level)) << c.level;
}

}  // namespace
