/*
 * Checks what LogWriter leaves in Log.txt in the working directory: stamped lines, the limits on
 * file and message size, and the cases in which nothing is written. The fixture removes the file
 * before each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "foundation/LogFile.h"
#include "foundation/LogWriter.h"

namespace {

std::string ReadLog()
{
    std::ifstream in("Log.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteLog(const std::string& content)
{
    std::ofstream out("Log.txt", std::ios::binary | std::ios::trunc);
    out << content;
}

bool LogExists()
{
    return std::ifstream("Log.txt").good();
}

// Bytes that tell their own offset, so a dropped range shows.
std::string Pattern(size_t length)
{
    std::string text(length, '\0');
    for (size_t i = 0; i < length; ++i) {
        // 7 shares no factor with 26, so 26 bytes in a row all differ, and i / 26 shifts each
        // following row. The pattern repeats after 676 bytes, and 8192 is no multiple of that.
        text[i] = static_cast<char>('A' + (i * 7 + i / 26) % 26);
    }
    return text;
}

// The dot matches no line break, so two lines together do not pass as one.
const std::regex kStampedLine("\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d (.*)\r\n");

std::string MessageOf(const std::string& line)
{
    std::smatch match;
    if (!std::regex_match(line, match, kStampedLine)) {
        // Returned as text so that the failed comparison shows the line.
        return "<not a stamped line: " + line + ">";
    }
    return match[1];
}

class LogWriterTest : public ::testing::Test {
protected:
    void SetUp() override { std::remove("Log.txt"); }
};

TEST_F(LogWriterTest, LinesAreStampedAndAppended)
{
    LogWriter log(1);
    log.Write("start %d %s", 42, "通知");
    log.Write("second");
    // The writer is still alive, so Write itself must have brought the lines into the file.
    std::string content = ReadLog();
    size_t firstEnd = content.find("\r\n") + 2;
    EXPECT_EQ("start 42 通知", MessageOf(content.substr(0, firstEnd)));
    EXPECT_EQ("second", MessageOf(content.substr(firstEnd)));
    EXPECT_EQ(18u, content.find("start"));
}

TEST_F(LogWriterTest, NothingIsWrittenWithoutFormatOrWhenDisabled)
{
    LogWriter log(1);
    const char* empty = "";
    log.Write(empty);
    log.Write(nullptr);
    EXPECT_EQ(0, log.Enable(0));
    log.Write("while disabled");
    // The file must not even have been created.
    EXPECT_FALSE(LogExists());
    EXPECT_EQ(1, log.Enable(1));
    log.Write("enabled again");
    EXPECT_EQ("enabled again", MessageOf(ReadLog()));
}

TEST_F(LogWriterTest, FullFileLosesItsFirst8192BytesBeforeTheLine)
{
    struct Case {
        // 16384 bytes are still kept whole; at 16385 the first 8192 go and 8193 stay.
        size_t size;
        size_t kept_from;
    } cases[] = {{16384, 0}, {16385, 8192}, {20000, 8192}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string old = Pattern(c.size);
        WriteLog(old);
        LogWriter(1).Write("tail");
        std::string content = ReadLog();
        std::string kept = old.substr(c.kept_from);
        // 18 bytes of stamp, then "tail" and the line break with 6.
        ASSERT_EQ(kept.size() + 18 + 6, content.size());
        EXPECT_EQ(kept, content.substr(0, kept.size()));
        EXPECT_EQ("tail", MessageOf(content.substr(kept.size())));
    }
}

TEST_F(LogWriterTest, LongMessagesAreCutAt1024BytesOnACharacterBoundary)
{
    std::string wide = "通";  // two bytes in Shift_JIS
    struct Case {
        std::string message;
        // In the third case byte 1024 is the first half of a character, so the cut moves back to
        // 1023. In the fourth a character ends exactly at 1024 and stays.
        std::string expected;
    } cases[] = {
        {std::string(5000, 'x'), std::string(1024, 'x')},
        {std::string(1024, 'y'), std::string(1024, 'y')},
        {std::string(1023, 'z') + wide, std::string(1023, 'z')},
        {std::string(1022, 'z') + wide + wide, std::string(1022, 'z') + wide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.size());
        std::remove("Log.txt");
        LogWriter(1).Write("%s", c.message.c_str());
        EXPECT_EQ(c.expected, MessageOf(ReadLog()));
    }
}

TEST_F(LogWriterTest, LineIsLostWhileAnotherWriterHoldsTheFile)
{
    WriteLog("before\r\n");
    LogFile other;
    ASSERT_EQ(1, other.OpenExisting("Log.txt"));
    // The line is dropped, not kept for later: the file is unchanged after the other writer closes
    // it.
    LogWriter(1).Write("lost");
    other.Close();
    EXPECT_EQ("before\r\n", ReadLog());
}

}  // namespace
