#include "host/shell/SettingsFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The path and address are bare pointers, so their text must outlive the row, as kLongPath does at
// namespace scope.
struct SettingsCase {
    const char* name;
    std::string file;
    int result;
    const char* dataPath;
    int accessMode;
    const char* address;
    int timeout;
    int port;
};

class SettingsFileCases : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFileCases, ParsesOverDefaults)
{
    const SettingsCase& c = GetParam();
    SettingsFile settings;
    EXPECT_EQ(c.result, settings.Parse(c.file.data(), c.file.size()));
    EXPECT_EQ(c.dataPath, settings.DataPath());
    EXPECT_EQ(c.accessMode, settings.AccessMode());
    EXPECT_EQ(c.address, settings.ServerAddress());
    EXPECT_EQ(c.timeout, settings.TimeoutSeconds());
    EXPECT_EQ(c.port, settings.Port());
}

// 255 characters, the longest path a data folder may have.
const std::string kLongPath(255, 'p');

// Parse answers 0 only for the binary path and the oversized buffer, and both leave the defaults;
// a bad number such as 12x just keeps its own default. A keyword counts in the middle of a line
// too, so the port after "# comment" is read as 99. The binary rows pass their lengths, 15 and 20,
// because a plain literal would end at its first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFileCases,
    ::testing::Values(
        SettingsCase{"Empty", "", 1, "Data", 1, "127.0.0.1", 60, 31000},
        SettingsCase{"AllKeys",
                     "DATA_PATH \\\\srv\\share\r\nACCESS_MODE 2\r\nSV_ADDR 10.1.2.3\r\n"
                     "SV_TIMEOUT 30\r\nSV_PORTNO 4000\r\n",
                     1, "\\\\srv\\share", 2, "10.1.2.3", 30, 4000},
        SettingsCase{"PathWithBlanks", "DATA_PATH  \t  My Data\\x y\nACCESS_MODE 1\n", 1,
                     "My Data\\x y", 1, "127.0.0.1", 60, 31000},
        SettingsCase{"OnlyAccessMode", "ACCESS_MODE 2", 1, "Data", 2, "127.0.0.1", 60, 31000},
        SettingsCase{"UnknownWordsSkipped", "# comment SV_PORTNO 99\nFOO bar\n", 1, "Data", 1,
                     "127.0.0.1", 60, 99},
        SettingsCase{"BadNumbersKeepDefaults",
                     "SV_TIMEOUT 12x\nSV_PORTNO 99999999999\nACCESS_MODE\n", 1, "Data", 1,
                     "127.0.0.1", 60, 31000},
        // A Shift_JIS path whose trail bytes are "\" (0x5C) and "@" stays whole.
        SettingsCase{"ShiftJisPath", "DATA_PATH \x95\x5C\\\x83\x40\r\n", 1, "\x95\x5C\\\x83\x40", 1,
                     "127.0.0.1", 60, 31000},
        SettingsCase{"LongestPath", "DATA_PATH " + kLongPath + "\n", 1, kLongPath.c_str(), 1,
                     "127.0.0.1", 60, 31000},
        // A longer path names no folder; the rest of the file is still read.
        SettingsCase{"TooLongPathEmpty", "DATA_PATH " + kLongPath + "q\nSV_PORTNO 7\n", 1, "", 1,
                     "127.0.0.1", 60, 7},
        SettingsCase{"BinaryPathRefused", std::string("DATA_PATH a\0b\x01\n", 15), 0, "Data", 1,
                     "127.0.0.1", 60, 31000},
        SettingsCase{"BinaryNoise", std::string("\xff\xfe\0\x81\x01\x02 SV_PORTNO 7 \x9f", 20), 1,
                     "Data", 1, "127.0.0.1", 60, 7},
        SettingsCase{"TooLargeRefused", std::string(SettingsFile::kMaxFileSize + 1, ' '), 0, "Data",
                     1, "127.0.0.1", 60, 31000}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

TEST(SettingsFile, ServerAddressIsCutWithoutSplittingACharacter)
{
    // 126 ASCII bytes, then a double-byte character that would need bytes 127 and 128.
    const std::string address = std::string(126, 'a') + "\x82\xa0" + "zz";
    const std::string file = "SV_ADDR " + address;
    SettingsFile settings;
    ASSERT_EQ(1, settings.Parse(file.data(), file.size()));
    // A single "z" would fit the spare byte, but the copy must end at the first character that
    // does not fit.
    EXPECT_EQ(std::string(126, 'a'), settings.ServerAddress());
}

}  // namespace
