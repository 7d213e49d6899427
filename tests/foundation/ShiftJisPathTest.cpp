/*
 * Checks path splitting and separator replacement on Shift-JIS text, where the trail byte of a
 * character can equal the backslash. A plain byte search would cut inside such a character or
 * overwrite half of it.
 */
#include "foundation/ShiftJisPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "表" is 95 5C and "ソ" 83 5C: their trail byte is the byte of "\".
const std::string kHyo = "\x95\x5C";
const std::string kSo = "\x83\x5C";

TEST(ShiftJisPath, CutsOnlyAtSeparatorsOfTheirOwn)
{
    // Both kinds of separator count, and the last one splits: "a/b\c" is cut at index 3. The
    // folder comes without that separator, so "C:\x\" gives an empty name and "C:\x".
    const struct {
        std::string path;
        std::string fileName;
        std::string folder;
    } cases[] = {
        {"C:\\x\\" + kHyo + ".txt", kHyo + ".txt", "C:\\x"},
        {"C:\\" + kSo + "\\" + kSo + "\x83t\x83g.doc", kSo + "\x83t\x83g.doc", "C:\\" + kSo},
        {kSo, kSo, ""},
        {"a/b\\c", "c", "a/b"},
        {"dir/" + kHyo, kHyo, "dir"},
        {"C:\\x\\", "", "C:\\x"},
        {"name", "name", ""},
        {"\\\x83", "\x83", ""},  // a lead byte at the end is one byte
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.fileName, ShiftJisPath::FileName(c.path)) << c.path;
        EXPECT_EQ(c.folder, ShiftJisPath::Folder(c.path)) << c.path;
    }
    // The one 0x5C here is the trail byte at index 3, so no backslash is found; the slash stands
    // at index 1.
    EXPECT_EQ(ShiftJisPath::kNone, ShiftJisPath::LastSeparator("a/" + kSo, "\\"));
    EXPECT_EQ(1u, ShiftJisPath::LastSeparator("a/" + kSo, "/"));
    EXPECT_EQ(ShiftJisPath::kNone, ShiftJisPath::LastSeparator(nullptr, 3));
}

TEST(ShiftJisPath, TurnsSeparatorsButNoTrailByte)
{
    EXPECT_EQ("help/" + kHyo + "/a.bmp",
              ShiftJisPath::WithSeparators("help\\" + kHyo + "\\a.bmp", '/'));
    EXPECT_EQ("a\\b\\" + kSo, ShiftJisPath::WithSeparators("a/b\\" + kSo, '\\'));
}

}  // namespace
