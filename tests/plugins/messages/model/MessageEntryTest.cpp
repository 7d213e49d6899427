// Stored message and answer entries: the encoder against the bytes of the entry tables,
// round trips, the limits, and hostile blocks.
#include "plugins/messages/model/MessageEntry.h"

#include "SampleEntries.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace SampleEntries;

// Reports a refused entry as a failure but still returns, since a fatal ASSERT cannot stand in a
// function with a return value; the caller then gets whatever the writer left in the vector.
std::vector<uint8_t> Encoded(const MessageEntry& entry, const char* itemName = kItemName)
{
    std::vector<uint8_t> bytes;
    EXPECT_EQ(1, MessageEntryFormat::Encode(entry, itemName, &bytes));
    return bytes;
}

int Decode(const std::vector<uint8_t>& bytes, MessageEntry* entry)
{
    return MessageEntryFormat::Decode(bytes.data(), static_cast<int32_t>(bytes.size()), entry);
}

// Compares field by field, with the message key, the answer fields and the message fields checked
// just for the kind that has them. Fields left out here are covered where a test encodes the read
// entry again and compares bytes.
void ExpectSameEntry(const MessageEntry& expected, const MessageEntry& actual)
{
    EXPECT_EQ(expected.entryKind, actual.entryKind);
    EXPECT_EQ(expected.operation, actual.operation);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(expected.key[i], actual.key[i]);
        if (expected.entryKind == MessageEntry::kAnswer) {
            EXPECT_EQ(expected.messageKey[i], actual.messageKey[i]);
        }
    }
    EXPECT_EQ(expected.sentTime, actual.sentTime);
    EXPECT_EQ(expected.sendTick, actual.sendTick);
    EXPECT_EQ(expected.time, actual.time);
    EXPECT_EQ(expected.validity, actual.validity);
    EXPECT_EQ(expected.senderId, actual.senderId);
    EXPECT_EQ(expected.receiverId, actual.receiverId);
    EXPECT_EQ(expected.text, actual.text);
    EXPECT_EQ(expected.subject, actual.subject);
    EXPECT_EQ(expected.name, actual.name);
    EXPECT_EQ(expected.values, actual.values);
    EXPECT_EQ(expected.valueCount, actual.valueCount);
    if (expected.entryKind == MessageEntry::kMessage) {
        EXPECT_EQ(expected.kind, actual.kind);
        EXPECT_EQ(expected.urgent, actual.urgent);
    } else {
        EXPECT_EQ(expected.answer, actual.answer);
        EXPECT_EQ(expected.replyUrgent, actual.replyUrgent);
        EXPECT_EQ(expected.answeredBy, actual.answeredBy);
    }
    for (int list = 0; list < 3; ++list) {
        // Fatal, as the loop below indexes both lists by the expected size; it leaves this helper,
        // not the calling test.
        ASSERT_EQ(expected.addresses.lists[list].size(), actual.addresses.lists[list].size());
        for (size_t i = 0; i < expected.addresses.lists[list].size(); ++i) {
            EXPECT_STREQ(expected.addresses.lists[list][i]->address,
                         actual.addresses.lists[list][i]->address);
            EXPECT_STREQ(expected.addresses.lists[list][i]->name,
                         actual.addresses.lists[list][i]->name);
        }
    }
}

TEST(MessageEntry, BothKindsAreWrittenAsTheirTablesLayThemOutAndReadBack)
{
    const struct {
        MessageEntry entry;
        const char* hex;
        // Written as sums of parts: 124 fixed bytes, 3 of text and subject, two values of 4 and a
        // pair list of 26 make a message of 161; the answer comes to 148 + 3 + 4 + 12 = 167.
        size_t size;
    } cases[] = {{Message(), kMessageHex, 124 + 3 + 4 * 2 + 26},
                 {Answer(), kAnswerHex, 148 + 3 + 4 * 1 + 12}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> golden = FromHex(c.hex);
        ASSERT_EQ(c.size, golden.size());
        // The hex is the fixed point: the writer must produce it and the reader must take it, so
        // an error made alike in both cannot cancel out as it could in a plain round trip.
        EXPECT_EQ(golden, Encoded(c.entry));
        MessageEntry read;
        ASSERT_EQ(1, Decode(golden, &read));
        ExpectSameEntry(c.entry, read);
        EXPECT_EQ(golden, Encoded(read));
        EXPECT_EQ(c.entry.entryKind, MessageEntryFormat::GetEntryKind(
                                         golden.data(), static_cast<int32_t>(golden.size())));
        // Each kind's own reader takes it, the other's refuses it.
        const int32_t size = static_cast<int32_t>(golden.size());
        const bool answer = c.entry.entryKind == MessageEntry::kAnswer;
        EXPECT_EQ(answer ? 1 : MessageEntryFormat::kNoData,
                  MessageEntryFormat::ReadAnswerEntry(golden.data(), size, &read));
        EXPECT_EQ(answer ? MessageEntryFormat::kNoData : 1,
                  MessageEntryFormat::ReadMessageEntry(golden.data(), size, &read));
    }
}

// Entries of every shape, Japanese texts with bytes 0x5C and NUL-free binary included,
// come back byte for byte.
TEST(MessageEntry, GeneratedEntriesRoundTripByteForByte)
{
    // A fixed seed repeats the same 300 entries on every run, so the round number in a failure is
    // enough to find the entry again.
    std::mt19937 random(17);
    // Gives 0 to most bytes, each from 1 to 255. Zero is kept out because the addresses pass
    // through c_str() and would end at it.
    auto text = [&](int most) {
        std::string out(random() % (most + 1), ' ');
        for (char& ch : out) ch = static_cast<char>(1 + random() % 255);
        return out;
    };
    for (int round = 0; round < 300; ++round) {
        MessageEntry entry = round % 2 ? Answer() : Message();
        entry.operation = static_cast<int32_t>(random() % 3);
        entry.key[0] = static_cast<int32_t>(random());
        entry.time = static_cast<int32_t>(random());
        entry.text = text(300);
        entry.subject = text(40);
        entry.name = text(31);
        // At least one value, because an answer's first value is its write time and the writer
        // refuses an answer without it.
        entry.values.assign(1 + random() % MessageEntry::kMaxValues, 0);
        entry.values[0] = static_cast<int32_t>(random());
        // Encode takes the entry as const and cannot set this, so the count is kept equal to the
        // vector by hand; ExpectSameEntry compares it with the count that was read.
        entry.valueCount = static_cast<int32_t>(entry.values.size());
        for (auto& list : entry.addresses.lists) {
            list.clear();
            for (unsigned i = random() % 4; i > 0; --i) {
                const std::string address = text(20);
                const std::string name = text(20);
                list.emplace_back(Address(address.c_str(), name.c_str()));
            }
        }
        const std::vector<uint8_t> bytes = Encoded(entry);
        MessageEntry read;
        ASSERT_EQ(1, Decode(bytes, &read)) << round;
        ExpectSameEntry(entry, read);
        EXPECT_EQ(bytes, Encoded(read)) << round;
    }
}

TEST(MessageEntry, WriterRefusesWhatNoEntryCanHold)
{
    auto encodes = [](const MessageEntry& entry, const char* name) {
        std::vector<uint8_t> bytes;
        return MessageEntryFormat::Encode(entry, name, &bytes);
    };
    const std::string name31(31, 'm');
    const std::string name32(32, 'm');
    MessageEntry manyAttachments = Message();
    // The limit is 255 values for either kind. A message's values are all attachments, so 255
    // attachments pass and 256 do not.
    manyAttachments.values.assign(255, 0);
    MessageEntry tooMany = Message();
    tooMany.values.assign(256, 0);
    MessageEntry answer254 = Answer();
    // Here one of the 255 values is the write time, which leaves room for 254 attachments.
    answer254.values.assign(255, 0);
    MessageEntry answer255 = Answer();
    answer255.values.assign(256, 0);
    MessageEntry answerWithoutWriteTime = Answer();
    answerWithoutWriteTime.values.clear();
    MessageEntry badOperation = Message();
    badOperation.operation = 3;
    MessageEntry badKind = Message();
    badKind.entryKind = 3;
    const struct {
        int encoded;
        int expected;
        const char* what;
    } cases[] = {
        {encodes(Message(), name31.c_str()), 1, "a name of 31 characters"},
        {encodes(Message(), name32.c_str()), 0, "a name of 32"},
        {encodes(Message(), ""), 0, "an empty name"},
        {encodes(Message(), nullptr), 0, "no name"},
        {encodes(manyAttachments, kItemName), 1, "255 attachments"},
        {encodes(tooMany, kItemName), 0, "256 attachments"},
        {encodes(answer254, kItemName), 1, "an answer with 254 attachments"},
        {encodes(answer255, kItemName), 0, "an answer with 255"},
        {encodes(answerWithoutWriteTime, kItemName), 0, "an answer without the write time"},
        {encodes(badOperation, kItemName), 0, "operation 3"},
        {encodes(badKind, kItemName), 0, "entry kind 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, c.encoded) << c.what;
}

// What was written is read: an answer with 254 attachments has 1020 bytes of values.
TEST(MessageEntry, AnAnswerWithTwoHundredFiftyFourAttachmentsReadsBack)
{
    MessageEntry answer = Answer();
    answer.values.assign(255, 0);
    // Four different bytes with the top bit of the lowest set, so a swapped or sign-extended byte
    // would change the number.
    answer.values[0] = 0x12345680;
    answer.valueCount = 255;
    MessageEntry read;
    ASSERT_EQ(1, Decode(Encoded(answer), &read));
    EXPECT_EQ(255, read.valueCount);
    EXPECT_EQ(0x12345680, read.values[0]);
}

TEST(MessageEntry, EmptyTextsAndListsTakeTheirLengthsOnly)
{
    MessageEntry entry = Message();
    entry.text.clear();
    entry.subject.clear();
    entry.addresses.Clear();
    entry.values.clear();
    const std::vector<uint8_t> bytes = Encoded(entry);
    // Fatal, because the tail is taken by stepping 32 bytes back from the end. The 12 bytes are
    // the pair list, which keeps its three counts even when no address follows.
    ASSERT_EQ(124u + 12, bytes.size());
    // L1, L2, L3, field 54, then P = 12 and three zero counts.
    const std::vector<uint8_t> tail = FromHex(
        "00000000 00000000 00000000 00000000 0C000000"
        "00000000 00000000 00000000");
    EXPECT_EQ(tail, std::vector<uint8_t>(bytes.end() - 32, bytes.end()));
}

// Entries of an older writer have no pair list: field 54 is then the number of values.
TEST(MessageEntry, AMessageWithoutPairListReadsWithFieldFiftyFourAsTheCount)
{
    std::vector<uint8_t> bytes = FromHex(kMessageHex);
    bytes[7] = 0x00;  // no fields 57 and 58 (byte 7 holds fields 56-63)
    // The tail of the sample is field 54 with 4 bytes, the values with 8, the pair list's length
    // with 4 and the list with 26. The two cuts take all 42 bytes off, and 6 new ones bring the
    // block to 161 - 42 + 6 = 125.
    bytes.resize(bytes.size() - 4 - 26);
    // Field 54 says 2 values; the walk then gives field 55 two bytes.
    bytes.resize(bytes.size() - 4 - 8);
    for (uint8_t byte : FromHex("02 00 00 00  00 00")) bytes.push_back(byte);
    MessageEntry read;
    ASSERT_EQ(1, Decode(bytes, &read));
    EXPECT_EQ(2, read.valueCount);
    for (const auto& list : read.addresses.lists) EXPECT_TRUE(list.empty());
    EXPECT_EQ("hi", read.text);
}

TEST(MessageEntry, EveryTruncationIsRefusedWithoutReadingPastIt)
{
    for (const char* hex : {kMessageHex, kAnswerHex}) {
        const std::vector<uint8_t> whole = FromHex(hex);
        // Compares the pointers and not the text, which works because the loop runs over these
        // same two constants.
        const bool answer = hex == kAnswerHex;
        for (size_t length = 0; length < whole.size(); ++length) {
            // A copy of exactly that length, so that the sanitizer sees any read past it.
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
            MessageEntry read;
            // An answer of 167 bytes is thus read from length 163 up, while 162 is refused; a
            // message of 161 is refused at every shorter length.
            const int result = MessageEntryFormat::Decode(cut.empty() ? nullptr : cut.data(),
                                                          static_cast<int32_t>(length), &read);
            // Only the 4 unread bytes of an answer's field 59 may go.
            EXPECT_EQ(answer && length >= whole.size() - 4 ? 1 : 0, result == 1 ? 1 : 0) << length;
        }
    }
}

TEST(MessageEntry, HostileLengthsAreRefused)
{
    const std::vector<uint8_t> golden = FromHex(kMessageHex);
    // Counted back from the end of the 161 bytes: field 54 starts at 119 and the pair list at 135.
    const size_t field54 = golden.size() - 4 - 26 - 8 - 4;
    const size_t pairs = golden.size() - 26;
    // Overwrites bytes in place and keeps the size, so a refusal comes from the changed number and
    // not from a short block.
    auto patched = [&](size_t at, const char* hex) {
        std::vector<uint8_t> bytes = golden;
        const std::vector<uint8_t> patch = FromHex(hex);
        std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    // In the pair list three counts take 12 bytes and A, the first address's length, takes 4,
    // which leaves 10 of 26. An A of 11 runs past them, while FF FF FF FF plus one for the NUL
    // wraps to 0 in 32 bits and would look short enough. The first address has 3 characters, so
    // its NUL is at offset 12 + 4 + 3.
    const struct {
        std::vector<uint8_t> bytes;
        int expected;
        const char* what;
    } cases[] = {
        {patched(104, "FF FF FF 7F"), MessageEntryFormat::kNoData, "a text length past the block"},
        {patched(field54, "FF FF FF FF"), MessageEntryFormat::kNoData, "field 54 of -1"},
        {patched(pairs + 12, "FF FF FF FF"), MessageEntryFormat::kBadPairList, "A + 1 wraps"},
        {patched(pairs + 12, "0B 00 00 00"), MessageEntryFormat::kBadPairList, "A past the list"},
        {patched(pairs, "FF FF FF 7F"), MessageEntryFormat::kBadPairList, "a count past the list"},
        {patched(pairs + 12 + 4 + 3, "41"), MessageEntryFormat::kBadPairList,
         "no NUL after the address"},
        {patched(8 + 4 + 32 + 8 + 4 + 12 + 4 + 12, "05 00 00 00"), -1, "no entry kind 1 or 2"},
    };
    for (const auto& c : cases) {
        MessageEntry read;
        EXPECT_EQ(c.expected, Decode(c.bytes, &read)) << c.what;
    }
}

}  // namespace
