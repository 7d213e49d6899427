/*
 * Exercises ByteBuffer directly and compares its bytes, lengths, capacities and block addresses
 * with fixed expectations. Contents are read through Text, which goes by the stored length, so NUL
 * bytes count in a comparison. Only the failure test uses shared state: it clears g_boxes,
 * installs RecordBox as the message box handler, provokes the failure and restores the previous
 * handler before it looks at what was recorded.
 */
#include "plugins/messages/mailtransport/ByteBuffer.h"

#include "foundation/MessageBoxSeam.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Text(const ByteBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

// Holds copies of the strings, so the record stays readable after the handler's arguments are
// gone.
struct Box {
    std::string text;
    std::string caption;
    unsigned flags;
};
std::vector<Box> g_boxes;

int RecordBox(void*, const char* text, const char* caption, unsigned flags)
{
    g_boxes.push_back({text, caption, flags});
    return 1;
}

TEST(ByteBuffer, GrowthDoublesTheStep)
{
    ByteBuffer buffer;
    EXPECT_EQ(1024u, buffer.GetGrowStep());
    EXPECT_EQ(nullptr, buffer.GetData());
    buffer.Append('x');
    EXPECT_EQ(1024u, buffer.GetCapacity());

    ByteBuffer big;
    // Exactly one step of bytes is expected to give 2048, not 1024: content that fills the first
    // step already takes the next one, and the step itself doubles.
    std::vector<unsigned char> block(1024, 'a');
    big.Append(block.data(), 1024);
    EXPECT_EQ(2048u, big.GetCapacity());
    EXPECT_EQ(2048u, big.GetGrowStep());

    // A step below 1024 is raised to 1024, while 5000 is taken as given and not rounded.
    big.SetGrowStep(10);
    EXPECT_EQ(1024u, big.GetGrowStep());
    big.SetGrowStep(5000);
    EXPECT_EQ(5000u, big.GetGrowStep());
}

TEST(ByteBuffer, EmptyKeepsTheBlock)
{
    ByteBuffer buffer("hello");
    // The address is kept to compare after emptying; an equal address shows that the second text
    // went into the same block.
    const unsigned char* block = buffer.GetData();
    buffer.Empty();
    EXPECT_TRUE(buffer.IsEmpty());
    buffer.Append("again");
    EXPECT_EQ(block, buffer.GetData());
    EXPECT_EQ("again", Text(buffer));
}

TEST(ByteBuffer, AppendFormsAndOperators)
{
    ByteBuffer buffer('a');
    buffer += "bc";
    buffer += 'd';
    // The explicit length carries the NUL inside the literal: 1 + 2 + 1 + 3 gives the 7 bytes
    // expected below.
    buffer += ByteBuffer("e\0f", 3);
    EXPECT_EQ(std::string("abcde\0f", 7), Text(buffer));
    EXPECT_TRUE(buffer.Append(nullptr, 5));
    EXPECT_TRUE(buffer.Append("", 0));
    EXPECT_EQ(7u, buffer.GetLength());

    ByteBuffer sum = ByteBuffer("12") + ByteBuffer("34");
    EXPECT_EQ("1234", Text(sum));
    EXPECT_EQ('3', sum[2]);
    // Index 4 is the first one past "1234"; reading there or far beyond gives 0.
    EXPECT_EQ(0, sum.GetAt(4));
    EXPECT_EQ(0, sum.GetAt(1000));

    ByteBuffer copy(sum);
    // Self-assignment must not lose the content it is copying from.
    copy = copy;
    EXPECT_EQ("1234", Text(copy));
    copy = "xy";
    EXPECT_EQ("xy", Text(copy));
    copy = 'z';
    EXPECT_EQ("z", Text(copy));
}

TEST(ByteBuffer, AppendWithinOwnBytes)
{
    ByteBuffer buffer("abc");
    buffer.SetGrowStep(1024);
    std::vector<unsigned char> fill(1021, '.');
    buffer.Append(fill.data(), 1021);
    // The next append reallocates while the source is the old block.
    buffer.Append(buffer.GetData(), 3);
    EXPECT_EQ(1027u, buffer.GetLength());
    // 3 + 1021 = 1024, so the copied bytes start at offset 1024.
    EXPECT_EQ("abc", Text(buffer).substr(1024));
}

TEST(ByteBuffer, ReserveAndGrow)
{
    ByteBuffer buffer("ab");
    // Room for 3000 bytes behind the 2 present needs a capacity of 3002. The length stays 2 until
    // Grow counts the bytes written there.
    unsigned char* room = buffer.Reserve(3000);
    ASSERT_NE(nullptr, room);
    EXPECT_GE(buffer.GetCapacity(), 3002u);
    EXPECT_EQ(2u, buffer.GetLength());
    std::memcpy(room, "cd", 2);
    buffer.Grow(2);
    EXPECT_EQ("abcd", Text(buffer));
    const unsigned char* block = buffer.GetData();
    EXPECT_EQ(block + 4, buffer.Reserve(10));  // room that is there is not made again
}

TEST(ByteBuffer, FindAndReverseFind)
{
    ByteBuffer header("Content-Type: text/plain; content-type");
    EXPECT_EQ(0u, header.Find("content-type"));
    // Starting at 1 passes over the match at 0, so the one at 26 is found.
    EXPECT_EQ(26u, header.Find("CONTENT-TYPE", 1));
    EXPECT_EQ(26u, header.ReverseFind("Content-Type"));
    EXPECT_EQ(0u, header.ReverseFind("Content-Type", 0, 25));
    // The second match ends at 38; an end of 37 cuts off its last byte.
    EXPECT_EQ(ByteBuffer::kNotFound, header.Find("Content-Type", 1, 26 + 11));
    EXPECT_EQ(ByteBuffer::kNotFound, header.Find("", 0));
    EXPECT_EQ(ByteBuffer::kNotFound, header.Find("t", 1000));
    EXPECT_EQ(ByteBuffer::kNotFound, header.Find(static_cast<const void*>(nullptr), 3, 0));
    EXPECT_EQ(13u, header.Find(static_cast<unsigned char>(' ')));

    // ReverseFind with start = end - n tests exactly one position.
    ByteBuffer abc("xabcx");
    EXPECT_EQ(1u, abc.ReverseFind("abc", 1, 4));
    EXPECT_EQ(ByteBuffer::kNotFound, abc.ReverseFind("abc", 2, 5));
}

TEST(ByteBuffer, OnlyAsciiLettersFold)
{
    // '@' (0x40) and '`' (0x60) differ by 0x20 but are not letters.
    EXPECT_EQ(ByteBuffer::kNotFound, ByteBuffer("@").Find("`"));
    EXPECT_EQ(ByteBuffer::kNotFound, ByteBuffer("[").Find("{"));
    // Shift_JIS bytes are compared byte for byte: 0x82 0xA0 is not 0x82 0x80.
    EXPECT_EQ(ByteBuffer::kNotFound, ByteBuffer("\x82\xa0").Find("\x82\x80"));
    EXPECT_TRUE(ByteBuffer("abc") == ByteBuffer("ABC"));
    EXPECT_FALSE(ByteBuffer("abc") == ByteBuffer("abcd"));
    // Two empty buffers do not compare equal, although an object equals itself.
    EXPECT_FALSE(ByteBuffer() == ByteBuffer());
    ByteBuffer self("x");
    EXPECT_TRUE(self == self);
}

TEST(ByteBuffer, ImpossibleGrowthShowsTheNoticeAndKeepsContent)
{
    g_boxes.clear();
    MessageBoxHandler previous = SetMessageBoxHandler(RecordBox);
    ByteBuffer buffer("keep");
    // In 32 bits 4 + 0xFFFFFFFF would wrap to 3, which would look like a small request.
    unsigned char byte = 0;
    // A length past 4 GiB in total is refused before any byte is read.
    EXPECT_FALSE(buffer.Append(&byte, 0xFFFFFFFFu));
    // Restored before the checks, because a failing ASSERT leaves the test at once and would leave
    // RecordBox installed.
    SetMessageBoxHandler(previous);

    EXPECT_EQ("keep", Text(buffer));
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ(
        "メモリ確保失敗の為、Ferrowynの処理を続行できません。十分な空き領域を用意して下さい。",
        g_boxes[0].text);
    EXPECT_EQ("FERROWYN 通知", g_boxes[0].caption);
    EXPECT_EQ(0x10010u, g_boxes[0].flags);
}

}  // namespace
