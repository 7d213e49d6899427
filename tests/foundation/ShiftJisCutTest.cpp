#include "foundation/ShiftJisCut.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// "あ" is 82 A0; 0x5C ("\") may be a trail byte.
const std::string kA = "\x82\xA0";
const std::string kSo = "\x83\x5C";

TEST(ShiftJisCut, CountsOnlyWholeCharacters)
{
    const struct {
        std::string text;
        size_t length, limit, expected;
    } cases[] = {
        {"abc", 3, 10, 3},
        {"abc", 3, 2, 2},
        {"a" + kA, 3, 2, 1},   // the limit falls inside the character
        {"a" + kA, 2, 10, 1},  // the length ends after its lead byte
        {kA + kSo, 4, 3, 2},   // a backslash trail is no character of its own
        {kA + kSo, 4, 4, 4},
        {std::string("a\0b", 3), 3, 3, 3},  // with a length, a NUL is a character
        {"", 0, 5, 0},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(test.expected,
                  ShiftJisCut::WholeLength(test.text.data(), test.length, test.limit))
            << test.text << " " << test.limit;
    }
    EXPECT_EQ(0u, ShiftJisCut::WholeLength(nullptr, 5, 5));
}

TEST(ShiftJisCut, NulTerminatedTextsStopAtTheirEndAndALoneLeadByte)
{
    const struct {
        std::string text;
        size_t limit, expected;
    } cases[] = {
        {"abc", 10, 3},   {"abc", 1, 1},    {kA + "b", 1, 0},
        {kA + "b", 2, 2}, {"a\x82", 10, 1},  // a lead byte before the NUL
    };
    for (const auto& test : cases) {
        EXPECT_EQ(test.expected, ShiftJisCut::WholeLength(test.text.c_str(), test.limit))
            << test.text;
    }
    EXPECT_EQ(0u, ShiftJisCut::WholeLength(nullptr, 5));
}

TEST(ShiftJisCut, CopyFillsTheBufferWithWholeCharactersAndNuls)
{
    char buffer[4];
    std::memset(buffer, 'x', sizeof buffer);
    ShiftJisCut::Copy(buffer, sizeof buffer, ("ab" + kA).c_str());
    EXPECT_EQ(std::string("ab\0\0", 4), std::string(buffer, sizeof buffer));
    ShiftJisCut::Copy(buffer, sizeof buffer, nullptr);
    EXPECT_EQ(std::string(4, '\0'), std::string(buffer, sizeof buffer));
    ShiftJisCut::Copy(buffer, 0, "abc");  // nothing written
}

}  // namespace
