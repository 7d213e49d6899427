// The appointment record's bytes, field by field, and every refusal of the reader.
#include "plugins/schedule/model/AppointmentCodec.h"

#include "foundation/ByteOrder.h"
#include "foundation/FieldRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

const char kTag[] = "Schedule0100";

// Zeroes the record first, so writer stays 0 and the text is followed by zeros. The times differ
// from one another, so two swapped fields show up: the end is 3600 s after the start, and each
// result time is 900 s after its planned one. The text must fit the record's array, as the copy
// does not check.
AppointmentRecord Sample(const std::string& text)
{
    AppointmentRecord record = {};
    record.op = kOpChange;
    record.key1 = 20261214;
    record.key2 = 3;
    record.key3 = 77;
    record.dayKey = 1796655600;
    record.stamp = 1796690000;
    record.start = 1796688000;
    record.end = 1796691600;
    record.resultStart = 1796688900;
    record.resultEnd = 1796692500;
    record.colour = 0x00FF8040;
    std::memcpy(record.text, text.data(), text.size());
    return record;
}

// The record as the writers lay it out, from the format's own description.
std::vector<uint8_t> ExpectedBlock(const AppointmentRecord& r, int32_t user, int32_t writer,
                                   const std::string& text)
{
    std::vector<uint8_t> out = {0x7F, 0xEB, 0xC0, 0x80, 0x00, 0x80, 0xC0, 0x00};
    ByteOrder::Append32(&out, 1);
    // The tag takes a fixed 32 bytes: 12 characters without their terminator, then 20 zeros.
    std::vector<uint8_t> tag(32, 0);
    std::memcpy(tag.data(), kTag, sizeof kTag - 1);
    out.insert(out.end(), tag.begin(), tag.end());
    // Sixteen words in the order of the block, not of the struct: op follows the three keys, and
    // the text length stands directly before the text. With 8 + 4 + 32 bytes ahead of them the
    // text starts at byte 108, so 120 characters and the 4 closing zeros give 232.
    for (uint32_t value :
         {0u, 0u, static_cast<uint32_t>(user), static_cast<uint32_t>(r.key1),
          static_cast<uint32_t>(r.key2), static_cast<uint32_t>(r.key3), static_cast<uint32_t>(r.op),
          static_cast<uint32_t>(r.dayKey), static_cast<uint32_t>(r.stamp),
          static_cast<uint32_t>(r.start), static_cast<uint32_t>(r.end),
          static_cast<uint32_t>(r.resultStart), static_cast<uint32_t>(r.resultEnd), r.colour,
          static_cast<uint32_t>(writer), static_cast<uint32_t>(text.size())}) {
        ByteOrder::Append32(&out, value);
    }
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), 4, 0);
    return out;
}

TEST(AppointmentCodec, TextOf120CharactersMakesTheBlockOf232BytesByteForByte)
{
    const std::string text(120, 'x');
    const AppointmentRecord record = Sample(text);
    const std::vector<uint8_t> block = AppointmentCodec::Encode(kTag, 10002, 10003, record);
    ASSERT_EQ(232u, block.size());
    EXPECT_EQ(ExpectedBlock(record, 10002, 10003, text), block);

    AppointmentRecord back;
    ASSERT_EQ(
        1, AppointmentCodec::DecodeBlock(block.data(), static_cast<int32_t>(block.size()), &back));
    // The comparison stops before writer because that field does not come from the record: the
    // sample has 0, while the block carries the 10003 given to Encode.
    EXPECT_EQ(0, std::memcmp(&record, &back, offsetof(AppointmentRecord, writer)));
    EXPECT_EQ(10003, back.writer);
    EXPECT_EQ(record.start, back.start);
    EXPECT_EQ(record.resultEnd, back.resultEnd);
    EXPECT_EQ(record.colour, back.colour);
    EXPECT_EQ(text, back.text);
}

TEST(AppointmentCodec, PrivateTextKeepsItsHeaderAndIsReadBackIntact)
{
    // An 8-byte header: a TAB in the second byte, the colour in the last four. Its first byte is
    // zero, so string functions would take the text for empty; that is why it is copied by size
    // and why TextLength must give 8 + 120 = 128.
    std::string text(8, '\0');
    text[1] = '\t';
    const uint32_t colour = 0x123456;
    std::memcpy(&text[4], &colour, 4);
    text += std::string(120, 'p');
    AppointmentRecord record = Sample("");
    std::memcpy(record.text, text.data(), text.size());
    EXPECT_EQ(128, AppointmentCodec::TextLength(record.text));
    const std::vector<uint8_t> block = AppointmentCodec::Encode(kTag, 10002, 10002, record);
    int32_t length = 0;
    ASSERT_EQ(1, ReadRecordInt32(block.data(), static_cast<int32_t>(block.size()), 48, &length));
    EXPECT_EQ(128, length);
    AppointmentRecord back;
    ASSERT_EQ(
        1, AppointmentCodec::DecodeBlock(block.data(), static_cast<int32_t>(block.size()), &back));
    // Compares the whole array, so the bytes after the text must come back as zeros too.
    EXPECT_EQ(0, std::memcmp(record.text, back.text, sizeof record.text));
}

TEST(AppointmentCodec, GeneratedRecordsRoundTrip)
{
    // A fixed seed gives the same 500 records on every run, so a reported record number can be
    // reproduced.
    std::mt19937 random(13);
    for (int i = 0; i < 500; ++i) {
        AppointmentRecord record = {};
        // Fills the fields through a pointer to op, which needs eleven 4-byte fields standing
        // together from there on. A change to the struct's order or field sizes changes what this
        // loop writes.
        int32_t* ints = &record.op;
        for (int k = 0; k < 11; ++k) ints[k] = static_cast<int32_t>(random());
        // Set after the loop, which has just put an arbitrary number here; the remainder keeps op
        // within 0 to 2.
        record.op = static_cast<int32_t>(random() % 3);
        record.colour = static_cast<uint32_t>(random());
        const size_t length = random() % 129;
        // Lengths run from 0 to 128 and the bytes from 1 to 255, so no zero falls inside the
        // filled part.
        for (size_t k = 0; k < length; ++k) record.text[k] = static_cast<char>(1 + random() % 255);
        const std::vector<uint8_t> block =
            AppointmentCodec::Encode(kTag, 10002, record.writer, record);
        AppointmentRecord back;
        ASSERT_EQ(1, AppointmentCodec::DecodeBlock(block.data(), static_cast<int32_t>(block.size()),
                                                   &back));
        const size_t kept = static_cast<size_t>(AppointmentCodec::TextLength(record.text));
        // Whatever TextLength does not count is not expected back, so it is cleared before the
        // comparison with the decoded record.
        std::memset(record.text + kept, 0, sizeof record.text - kept);
        EXPECT_EQ(
            0, std::memcmp(&record, &back, offsetof(AppointmentRecord, text) + sizeof record.text))
            << "record " << i;
    }
}

// A record of kind 1 with every schedule field but those left out.
std::vector<uint8_t> RecordWithout(std::set<int> absent, int32_t textLength = 4)
{
    FieldRecordWriter writer(kRecordKindSchedule);
    writer.SetText(2, kTag);
    for (int field : {3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 15, 16, 17, 24, 40}) {
        if (!absent.count(field)) writer.SetInt32(field, field);
    }
    const std::string text(static_cast<size_t>(textLength), 't');
    if (!absent.count(48)) writer.SetBytes(49, text.data(), textLength);
    std::vector<uint8_t> block = writer.Build();
    // Adds the 4 closing zeros that the writers' blocks also have; WithoutText counts on them when
    // it cuts from the end.
    block.resize(block.size() + 4, 0);
    return block;
}

// A text length without its text: field 49's bit cleared and its 4 bytes taken out.
std::vector<uint8_t> WithoutText()
{
    std::vector<uint8_t> block = RecordWithout({});
    // The bits count from the high end of each byte: 49 is 6 * 8 + 1, so byte 6 and 0x80 >> 1 =
    // 0x40. Field 48 keeps its bit and still says 4.
    block[6] &= static_cast<uint8_t>(~0x40);
    block.erase(block.end() - 8, block.end() - 4);
    return block;
}

// A text length that runs past the block: 4 bytes of text stand there, the length says 100.
std::vector<uint8_t> TextPastTheBlock()
{
    std::vector<uint8_t> block = RecordWithout({});
    const int32_t length = static_cast<int32_t>(block.size());
    // The finder returns a const pointer into the block. Writing through it is allowed because the
    // vector itself is not const, and the block keeps its size.
    uint8_t* textLength = const_cast<uint8_t*>(FindRecordField(block.data(), length, 48));
    ByteOrder::Write32(textLength, 100);
    return block;
}

TEST(AppointmentCodec, EveryDecodeCodeIsReached)
{
    struct Case {
        std::vector<uint8_t> block;
        int code;
    };
    // The code -6 has two causes: 129 is one more than the longest text of 128, while 100 would be
    // allowed but is more than the block holds.
    const Case cases[] = {
        {RecordWithout({9}), -3},
        {RecordWithout({10}), -4},
        {RecordWithout({40}), -5},
        {RecordWithout({12}), -8},
        {RecordWithout({14}), -9},
        {RecordWithout({24}), -10},
        {RecordWithout({48, 49}), -12},
        {RecordWithout({}, 129), -6},
        {TextPastTheBlock(), -6},
        {WithoutText(), -13},
        {RecordWithout({6}), -17},
        {RecordWithout({7}), -18},
        {RecordWithout({8}), -19},
        {RecordWithout({24, 48, 49}), -10},  // no colour: refused before the text is read
        {RecordWithout({}), 1},
    };
    for (const Case& c : cases) {
        AppointmentRecord out;
        EXPECT_EQ(c.code, AppointmentCodec::DecodeBlock(
                              c.block.data(), static_cast<int32_t>(c.block.size()), &out));
    }
    const std::vector<uint8_t> good = RecordWithout({});
    AppointmentRecord out;
    EXPECT_EQ(-1, AppointmentCodec::DecodeBlock(nullptr, 100, &out));
    EXPECT_EQ(-2, AppointmentCodec::DecodeBlock(good.data(), 100, nullptr));
    // A codec built on a null pointer refuses the very block that decodes to 1 in the table's last
    // case.
    AppointmentCodec unlinked(nullptr);
    EXPECT_EQ(-1, unlinked.Decode(good.data(), static_cast<int32_t>(good.size()), &out));
    EXPECT_EQ(0, unlinked.Change(3, kTag, 10002, 10002, out));
}

// Every read stays inside the block: a cut block is refused, never read past its end, in the
// writers' layout and in any other.
TEST(AppointmentCodec, CutBlocksAreRefusedWithinTheirLength)
{
    for (const std::vector<uint8_t>& good :
         {AppointmentCodec::Encode(kTag, 1, 2, Sample("abc")), RecordWithout({})}) {
        // The last 4 bytes are closing zeros, and a block that lost only those still has its whole
        // text, so such cuts are not tried. For "abc" the block has 115 bytes and the longest cut
        // 110, one byte short of the text's end.
        for (size_t length = 0; length + 4 < good.size(); ++length) {
            // A copy of just the cut bytes, so a read past the end leaves the allocation instead
            // of finding the rest of the good block.
            std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(length));
            AppointmentRecord out;
            EXPECT_LT(
                AppointmentCodec::DecodeBlock(cut.data(), static_cast<int32_t>(cut.size()), &out),
                0)
                << "length " << length << " of " << good.size();
        }
    }
    // The times are read as one run of 16 bytes from the start's place: with the end, the
    // results and the text gone, the block ends 4 bytes short of that run.
    std::vector<uint8_t> shortTimes = RecordWithout({15, 16, 17, 48, 49});
    // Fields 14, 24 and 40 remain from the start's place on, 12 bytes in all. The closing zeros
    // would make up the 16, so they have to go. The start is present, yet the answer is the same
    // -9 as for a missing one.
    shortTimes.resize(shortTimes.size() - 4);
    AppointmentRecord out;
    EXPECT_EQ(-9, AppointmentCodec::DecodeBlock(shortTimes.data(),
                                                static_cast<int32_t>(shortTimes.size()), &out));
}

}  // namespace
