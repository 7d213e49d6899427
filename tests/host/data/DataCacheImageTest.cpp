/*
 * Checks the stored form of a record cache: the byte scrambling, a log of fixed-size entries, and
 * an image in which each record follows its length. The helpers build well-formed schedule,
 * activity and message records, and ImageOf strings them together. Tests then unpack the image as
 * it is, or damage it at a known offset first. A single bad record refuses the whole image and
 * leaves the output empty.
 */
#include "host/data/DataCacheImage.h"

#include "foundation/protocol/DataItemName.h"
#include "foundation/FieldRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using DataCacheImage::Record;

// The item names that the program's plug-ins build from its version.
const std::string kScheduleTag = DataItemName::Build("Schedule");
const std::string kActivityTag = DataItemName::Build("activity");

// Kind 1, with the owner in field 5 and the counter in field 8. The tag can be replaced to get a
// record that is well formed but named for another version.
std::vector<uint8_t> ScheduleRecord(int32_t owner, int32_t counter,
                                    const char* tag = kScheduleTag.c_str())
{
    FieldRecordWriter writer(1);
    for (int field = 3; field <= 10; ++field) {
        writer.SetInt32(field, 0);
    }
    writer.SetText(2, tag);
    writer.SetInt32(5, owner);
    writer.SetInt32(6, 1261212);
    writer.SetInt32(7, 3);
    writer.SetInt32(8, counter);
    for (int field : {12, 14, 15, 16, 17, 24, 40}) {
        writer.SetInt32(field, 7);
    }
    writer.SetBytes(49, "memo", 4);
    return writer.Build();
}

// Kind 3. Fields 56 to 59 hold texts, and the corruption test overwrites field 57 in place, so
// that field has to be present here.
std::vector<uint8_t> ActivityRecord(int32_t owner, int32_t counter)
{
    FieldRecordWriter writer(3);
    writer.SetText(2, kActivityTag.c_str());
    for (int field = 3; field <= 10; ++field) {
        writer.SetInt32(field, field == 5 ? owner : field == 8 ? counter : 1);
    }
    for (int field : {12, 14, 40, 42, 44}) {
        writer.SetInt32(field, 1);
    }
    writer.SetInt16(32, 1);
    writer.SetInt16(33, 2);
    writer.SetBytes(49, "a", 1);
    writer.SetBytes(51, "", 0);
    for (int field = 56; field <= 59; ++field) {
        writer.SetText(field, "name");
    }
    return writer.Build();
}

// Kind 2. Without withNumber, field 10 is left out and nothing else changes, so its absence is the
// one reason for a refusal.
std::vector<uint8_t> MessageRecord(int32_t owner, int32_t counter, bool withNumber = true)
{
    FieldRecordWriter writer(2);
    writer.SetText(2, "Message0100");
    for (int field = 3; field <= 9; ++field) {
        writer.SetInt32(field, field == 5 ? owner : field == 8 ? counter : 0);
    }
    if (withNumber) {
        writer.SetInt32(10, 0);
    }
    return writer.Build();
}

std::vector<uint8_t> ImageOf(const std::vector<std::vector<uint8_t>>& records)
{
    std::vector<uint8_t> image;
    for (const auto& record : records) {
        DataCacheImage::AppendRecord(&image, record.data(), static_cast<int32_t>(record.size()));
    }
    return image;
}

// Overwrites four bytes from offset on, lowest byte first, so 8 becomes 08 00 00 00. The caller
// must keep offset + 4 within the image.
void PutLength(std::vector<uint8_t>* image, size_t offset, uint32_t length)
{
    for (int i = 0; i < 4; ++i) {
        (*image)[offset + i] = static_cast<uint8_t>(length >> (8 * i));
    }
}

TEST(DataCacheImage, ScrambleRoundTripsAndChangesTheBytes)
{
    // Lengths run 0, 7, 14 up to 294, so the empty buffer and sizes on and off a multiple of four
    // are tried. The pattern wraps at a byte: i = 9 gives 284, stored as 28.
    for (int32_t length = 0; length < 300; length += 7) {
        std::vector<uint8_t> plain(static_cast<size_t>(length));
        for (int32_t i = 0; i < length; ++i) {
            plain[i] = static_cast<uint8_t>(i * 31 + 5);
        }
        std::vector<uint8_t> bytes = plain;
        DataCacheImage::Scramble(bytes.data(), length, DataCacheImage::kRecordSeed);
        // An empty buffer has no byte to change and would compare equal.
        if (length > 0) {
            EXPECT_NE(plain, bytes) << length;
        }
        DataCacheImage::Unscramble(bytes.data(), length, DataCacheImage::kRecordSeed);
        EXPECT_EQ(plain, bytes) << length;
    }
}

TEST(DataCacheImage, LogRoundTripsAndRefusesPartialEntries)
{
    std::vector<CacheLogEntry> entries(2);
    std::memset(entries.data(), 0, sizeof(CacheLogEntry) * 2);
    entries[0] = {kRecordKindSchedule, "Schedule0100", 10001, 52, {0xDEADBEEFu, 0}};
    entries[1] = {kRecordKindMessage, "Message0100", 10002, 0, {0, 7}};
    const std::vector<uint8_t> bytes = DataCacheImage::EncodeLog(entries);
    // An entry takes 52 bytes, so two make 104. The cut to 100 further down leaves the second
    // entry 4 bytes short.
    ASSERT_EQ(104u, bytes.size());

    std::vector<CacheLogEntry> read;
    ASSERT_EQ(1, DataCacheImage::DecodeLog(bytes, &read));
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ(0, std::memcmp(entries.data(), read.data(), sizeof(CacheLogEntry) * 2));

    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 100);
    // The vector still holds the two entries of the good read, so finding it empty shows that a
    // failed decode clears its output.
    EXPECT_EQ(0, DataCacheImage::DecodeLog(cut, &read));
    EXPECT_TRUE(read.empty());

    // A tag that fills its 32 bytes without a NUL is no entry this program wrote.
    std::memset(entries[1].tag, 'x', sizeof entries[1].tag);
    EXPECT_EQ(0, DataCacheImage::DecodeLog(DataCacheImage::EncodeLog(entries), &read));
}

TEST(DataCacheImage, UnpacksEveryRecordOfAGoodImage)
{
    const std::vector<std::vector<uint8_t>> records = {
        ScheduleRecord(10001, 1), MessageRecord(10001, 2), ActivityRecord(10002, 3)};
    std::vector<uint8_t> image = ImageOf(records);
    std::vector<Record> unpacked;
    ASSERT_EQ(1, DataCacheImage::Unpack(&image, &unpacked));
    ASSERT_EQ(3u, unpacked.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i],
                  std::vector<uint8_t>(unpacked[i].data, unpacked[i].data + unpacked[i].length));
    }
    // An empty image is valid, not damaged: it unpacks to no records, and the three from the call
    // before must be gone.
    std::vector<uint8_t> empty;
    EXPECT_EQ(1, DataCacheImage::Unpack(&empty, &unpacked));
    EXPECT_TRUE(unpacked.empty());
}

TEST(DataCacheImage, RefusesCorruptImages)
{
    const std::vector<uint8_t> good = ImageOf({ScheduleRecord(10001, 1), ScheduleRecord(10001, 2)});
    // Offset of the second record's length: the first length takes 4 bytes, then comes the first
    // record.
    const size_t second = 4 + ScheduleRecord(10001, 1).size();
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
    };
    std::vector<Case> cases;
    cases.push_back({"cut inside a record", {good.begin(), good.end() - 3}});
    // Keeps the first record whole and 2 of the 4 length bytes of the second.
    cases.push_back({"cut inside a length", {good.begin(), good.begin() + second + 2}});
    std::vector<uint8_t> image = good;
    // The largest int32_t: adding an offset to it in 32 bits would overflow, so a bounds check has
    // to compare with the bytes left instead.
    PutLength(&image, second, 0x7FFFFFFFu);
    cases.push_back({"length far past the end", image});
    image = good;
    // Behind the length there are good.size() - second - 4 bytes, so taking off 3 claims exactly
    // one byte too many.
    PutLength(&image, second, static_cast<uint32_t>(good.size() - second - 3));
    cases.push_back({"length one past the end", image});
    image = good;
    // Read as an int32_t this is -16, which a check against the upper bound alone would let
    // through.
    PutLength(&image, 0, 0xFFFFFFF0u);
    cases.push_back({"negative length", image});
    image = good;
    PutLength(&image, 0, 8);
    cases.push_back({"length below a record", image});
    cases.push_back({"garbage", std::vector<uint8_t>(200, 0x5A)});
    cases.push_back(
        {"schedule of another version", ImageOf({ScheduleRecord(10001, 1, "Schedule0200")})});
    std::vector<uint8_t> activity = ActivityRecord(10001, 1);
    // The pointer leads into activity itself, so the record is damaged before ImageOf packs it.
    // Casting const away is allowed because the vector is not const.
    uint8_t* text = const_cast<uint8_t*>(
        FindRecordField(activity.data(), static_cast<int32_t>(activity.size()), 57));
    std::memset(text, 'x', 32);
    cases.push_back({"activity text without NUL", ImageOf({activity})});
    // A message ended the check before; what follows it is checked all the same now.
    cases.push_back({"bad record behind a message",
                     ImageOf({MessageRecord(10001, 1), ScheduleRecord(10001, 2, "Other0100")})});
    cases.push_back({"message without its number", ImageOf({MessageRecord(10001, 1, false)})});
    // A record of kind 9 without any field set; the tests' good records use kinds 1, 2 and 3.
    FieldRecordWriter otherKind(9);
    cases.push_back({"unknown kind", ImageOf({otherKind.Build()})});
    image = good;
    // Past the 4 length bytes, this is the tenth byte of the second record. One bit is flipped
    // while both lengths stay right, so the refusal has to come from the content.
    image[second + 4 + 9] ^= 0x40;
    cases.push_back({"flipped byte", image});

    // Unpack takes its image through a non-const pointer, so each case owns a copy and the loop
    // variable cannot be const.
    for (Case& test : cases) {
        std::vector<Record> records;
        EXPECT_EQ(0, DataCacheImage::Unpack(&test.image, &records)) << test.name;
        EXPECT_TRUE(records.empty()) << test.name;
    }
}

}  // namespace
