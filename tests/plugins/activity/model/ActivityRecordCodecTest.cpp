// The activity record: its bytes, what the reader makes of sound and of damaged records, and
// records stored through the host's real data service and read on another PC.
#include "plugins/activity/model/ActivityRecordCodec.h"

#include "foundation/ByteOrder.h"
#include "foundation/DataRequest.h"
#include "foundation/FieldRecord.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The kind name passed to the writers and to the other PC's queries alike, so the records one side
// stores are the ones the other asks for. In the record it fills a field of 32 bytes, padded with
// NULs.
const char kKindName[] = "activity0100";

// "a" and fifteen double-byte characters whose second byte is 0x5C ("\"): 31 bytes.
std::string LongName()
{
    std::string name = "a";
    for (int i = 0; i < 15; ++i) name += "\x83\x5C";
    return name;
}

// Shared starting values for the tests. The texts are pointers to literals, so the copy that is
// returned stays valid; a test that puts in its own string must keep that string alive until the
// record is encoded. The worker's names stay at their defaults, which the layout test expects as
// 32 zero bytes each.
ActivityFields SampleFields()
{
    ActivityFields fields;
    fields.lastUpdate = 1767225600;
    fields.updatedBy = 10002;
    fields.completed = 1;
    fields.important = 1;
    fields.requester = 10002;
    fields.worker = 10003;
    fields.start = 1767139200;
    // No end time: -1 goes into the record as 0xFFFFFFFF.
    fields.end = -1;
    fields.title = "見積";
    fields.details = "xyz";
    fields.requesterSection = "外部";
    fields.requesterUser = "田中";
    fields.field5 = 10002;
    return fields;
}

// Appends a field of fixed width: shorter text is padded with NULs and longer text is cut at
// width.
void Append(std::vector<uint8_t>* out, const std::string& bytes, size_t width)
{
    std::string field = bytes;
    field.resize(width, '\0');
    out->insert(out->end(), field.begin(), field.end());
}

// A record built field by field through the host's writer, leaving out one field, with the
// flag field 64 (and so field 0) when asked.
std::vector<uint8_t> WrittenRecord(int leftOut, bool withField0, const char* names, int kind = 3)
{
    // A leftOut of 0 keeps the record complete, since no entry below has that number. Only the
    // integers in the list and field 49 can be left out; fields 2, 32, 33 and 51 are written
    // whatever is asked.
    FieldRecordWriter writer(kind);
    const std::pair<int, int32_t> ints[] = {
        {3, 0},     {4, 0},     {5, 10002}, {6, 7},      {7, 8},      {8, 9},     {9, 1},
        {10, 1000}, {12, 2000}, {14, 3000}, {40, 10002}, {42, 10003}, {44, 10002}};
    for (const auto& value : ints) {
        if (value.first != leftOut) writer.SetInt32(value.first, value.second);
    }
    writer.SetText(2, kKindName);
    writer.SetInt16(32, 1);
    writer.SetInt16(33, 0);
    // SetBytes stores a length as well as the bytes: the length of field 49 is found as field 48,
    // which the FindField test relies on.
    if (leftOut != 49) writer.SetBytes(49, "title", 5);
    writer.SetBytes(51, "details", 7);
    // With names null, fields 56 to 59 stay out of the record altogether; otherwise all of them
    // get the same text, so a test can check any one of them.
    for (int field = 56; names != nullptr && field <= 59; ++field) {
        // A message record's field 57 is the length of field 58.
        if (kind == 2 && field == 57) {
            // The one SetBytes call stands for fields 57 and 58. The extra step in the loop skips
            // 58, so that field 59 is the next to be written as text.
            writer.SetBytes(58, names, static_cast<int32_t>(std::strlen(names)));
            ++field;
            continue;
        }
        writer.SetText(field, names);
    }
    if (withField0) writer.SetFlag(64);
    return writer.Build();
}

TEST(ActivityRecordCodec, TheWritersLayoutByteForByte)
{
    // Three different values, so that swapped key parts would show up in the comparison of the
    // bytes.
    const int32_t key[3] = {20260101, 3, 0x01020304};
    const std::vector<uint8_t> block =
        ActivityRecordCodec::Encode(kKindName, 1, SampleFields(), key);
    // The expected bytes are put together by hand rather than with the host's writer, so that a
    // mistake shared by writer and reader can't hide here. The bitmap of present fields comes
    // first, then the record kind 3.
    std::vector<uint8_t> expected = {0x7F, 0xEA, 0x00, 0x00, 0xC0, 0xA8, 0xF0, 0xF0};
    ByteOrder::Append32(&expected, 3);
    Append(&expected, kKindName, 32);
    // In order: two zeros, field5, the three key parts, the operation (1), lastUpdate, start and
    // end. A new field in the record has to be placed here at its position in the bitmap.
    for (uint32_t value :
         {0u, 0u, 10002u, 20260101u, 3u, 0x01020304u, 1u, 1767225600u, 1767139200u, 0xFFFFFFFFu})
        ByteOrder::Append32(&expected, value);
    // completed and important take 16 bits each, so what follows is the requester at offset 88 and
    // the title's length at offset 100, the offset that the test of damaged records patches.
    ByteOrder::Append16(&expected, 1);
    ByteOrder::Append16(&expected, 1);
    // The requester, the worker, updatedBy and then the title's length. The length 4 holds only if
    // the compiler stores the two characters of the title literal in two bytes each.
    for (uint32_t value : {10002u, 10003u, 10002u, 4u}) ByteOrder::Append32(&expected, value);
    Append(&expected, "見積", 4);
    ByteOrder::Append32(&expected, 3);
    Append(&expected, "xyz", 3);
    for (const char* name : {"外部", "田中", "", ""}) Append(&expected, name, 32);
    // Four zero bytes follow the record; they are part of the block but not of the record's
    // measured length.
    expected.resize(expected.size() + 4, 0);
    EXPECT_EQ(expected, block);
    EXPECT_EQ(240u + 4 + 3, block.size());
    // The host measures the record without the 4 bytes behind it.
    EXPECT_EQ(static_cast<int32_t>(block.size() - 4),
              MeasureFieldRecord(block.data(), static_cast<int32_t>(block.size())));

    // With empty texts the size is the fixed part: 104 bytes up to and including the title's
    // length, 4 for the length of the details, 4 x 32 for the names and 4 behind the record make
    // 240.
    const int32_t zero[3] = {};
    ActivityFields empty;
    EXPECT_EQ(240u, ActivityRecordCodec::Encode(kKindName, 0, empty, zero).size());
}

// Random records of every size read back with every value they were written with.
TEST(ActivityRecordCodec, WhatIsWrittenReadsBack)
{
    // A fixed seed, so a failing round comes up again on the next run.
    std::mt19937 random(33);
    // Makes text of 0 to maxBytes bytes out of letters and double-byte characters. A pair is added
    // only while two bytes are still free, so the text never ends in half a character. The second
    // byte runs from 0x40 to 0x7E and so can be 0x5C, the backslash; no byte is NUL, so c_str()
    // carries the whole text.
    const auto text = [&](size_t maxBytes) {
        std::string out;
        const size_t wanted = random() % (maxBytes + 1);
        while (out.size() < wanted) {
            if (random() % 3 == 0 && out.size() + 2 <= wanted) {
                out += static_cast<char>(0x88 + random() % 8);
                out += static_cast<char>(0x40 + random() % 0x3F);
            } else {
                out += static_cast<char>('a' + random() % 26);
            }
        }
        return out;
    };
    for (int round = 0; round < 300; ++round) {
        // The limits 80, 600 and 20 stay within what the reader keeps, so nothing is cut and the
        // texts must come back equal. The fields below only point into these strings, which
        // therefore live through the whole round.
        const std::string title = text(80), details = text(600);
        const std::string names[4] = {text(20), text(20), text(20), text(20)};
        ActivityFields fields;
        fields.lastUpdate = static_cast<int32_t>(random());
        fields.updatedBy = static_cast<int32_t>(random());
        // The conversion to 16 bits gives negative values too, so a reader that lost the sign
        // would fail here.
        fields.completed = static_cast<int16_t>(random());
        fields.important = static_cast<int16_t>(random());
        fields.requester = static_cast<int32_t>(random());
        fields.worker = static_cast<int32_t>(random());
        fields.start = static_cast<int32_t>(random());
        fields.end = static_cast<int32_t>(random());
        fields.field5 = static_cast<int32_t>(random());
        fields.title = title.c_str();
        fields.details = details.c_str();
        fields.requesterSection = names[0].c_str();
        fields.requesterUser = names[1].c_str();
        fields.workerSection = names[2].c_str();
        fields.workerUser = names[3].c_str();
        const int32_t key[3] = {static_cast<int32_t>(random()), static_cast<int32_t>(random()),
                                static_cast<int32_t>(random())};
        const int32_t operation = static_cast<int32_t>(random() % 3);
        const std::vector<uint8_t> block =
            ActivityRecordCodec::Encode(kKindName, operation, fields, key);
        DecodedActivity read;
        ASSERT_EQ(1, ActivityRecordCodec::Decode(block.data(), static_cast<int32_t>(block.size()),
                                                 &read));
        EXPECT_EQ(operation, read.operation);
        EXPECT_EQ(fields.lastUpdate, read.lastUpdate);
        EXPECT_EQ(fields.updatedBy, read.updatedBy);
        EXPECT_EQ(fields.completed, read.completed);
        EXPECT_EQ(fields.important, read.important);
        EXPECT_EQ(fields.requester, read.requester);
        EXPECT_EQ(fields.worker, read.worker);
        EXPECT_EQ(fields.start, read.start);
        EXPECT_EQ(fields.end, read.end);
        EXPECT_EQ(fields.field5, read.field5);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(key[i], read.key[i]);
        EXPECT_EQ(title, read.title);
        EXPECT_EQ(details, read.details);
        EXPECT_EQ(names[0], read.requesterSection);
        EXPECT_EQ(names[1], read.requesterUser);
        EXPECT_EQ(names[2], read.workerSection);
        EXPECT_EQ(names[3], read.workerUser);
        // The free-text flag is not written by the caller: the reader reports 1 as soon as the
        // section or the user name of that party is not empty.
        EXPECT_EQ(!names[0].empty() || !names[1].empty(), read.requesterFreeText == 1);
        EXPECT_EQ(!names[2].empty() || !names[3].empty(), read.workerFreeText == 1);
    }
}

// Records that did not come from the writers: each is refused with its code or read within
// the image's sizes; nothing reads past the block.
TEST(ActivityRecordCodec, DamagedAndForeignRecords)
{
    // 79 letters and one double-byte character are 81 bytes. A cut at 80 would split the
    // character, so 79 bytes are what may remain.
    const std::string title81 = std::string(79, 't') + "\x83\x5C";  // a character across 80
    std::string details603(603, 'd');
    ActivityFields fields = SampleFields();
    fields.title = title81.c_str();
    const int32_t key[3] = {};
    std::vector<uint8_t> sound = ActivityRecordCodec::Encode(kKindName, 0, fields, key);
    // The writers keep 80 bytes of whole characters: 79.
    EXPECT_EQ(79, ByteOrder::ReadI32(&sound[100]));

    // Title and details longer than the image holds, as another writer could store them.
    std::vector<uint8_t> longTexts = {0x7F, 0xEA, 0x00, 0x00, 0xC0, 0xA8, 0xF0, 0x00};
    // Bytes 8 to 99 of the sound record are the fixed fields in front of the title's length. They
    // are reused unchanged; only the last bitmap byte differs, and as it is 0 the record ends
    // after the details without any names.
    longTexts.insert(longTexts.end(), sound.begin() + 8, sound.begin() + 100);
    ByteOrder::Append32(&longTexts, 81);
    longTexts.insert(longTexts.end(), title81.begin(), title81.end());
    ByteOrder::Append32(&longTexts, 603);
    longTexts.insert(longTexts.end(), details603.begin(), details603.end());

    const std::string noNul(32, 'n');
    // The double-byte character takes bytes 20 and 21, so a name cut to 20 bytes must drop it
    // whole and keep the 19 letters.
    const std::string across = std::string(19, 'x') + "\x83\x5C" + "y";
    // Rows for refused records give only the code; the remaining values keep their defaults and
    // are not compared.
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        int result;
        std::string title = "", details = "", requesterUser = "";
        int freeText = 0;
    };
    // Changes one 32-bit value in a copy, so that sound stays intact for the other cases and for
    // the cuts at the end.
    auto patched = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> record = sound;
        ByteOrder::Write32(&record[offset], value);
        return record;
    };
    // Changes only the marks in the bitmap and leaves the name bytes in the block. With 0x00 or
    // 0x80 the record still reads, but the requester's user name is empty and the free-text flag
    // is 0.
    auto byte7 = [&](uint8_t value) {
        std::vector<uint8_t> record = sound;
        record[7] = value;
        return record;
    };
    // The title's length L1 is at offset 100. The sound title has 79 bytes, so the details' length
    // L2 follows at 104 + 79 = 183. Overlong texts are not refused but shortened: the title to 79
    // bytes because of its last character, the details from 603 to 602 bytes, and the names to at
    // most 20.
    const Case cases[] = {
        {"sound", sound, 1, std::string(79, 't'), "xyz", "田中", 1},
        {"L1 negative", patched(100, 0xFFFFFFFFu), ActivityRecordCodec::kCorrupt},
        {"L1 past the block", patched(100, 500), ActivityRecordCodec::kCorrupt},
        {"L2 negative", patched(104 + 79, 0x80000000u), ActivityRecordCodec::kCorrupt},
        {"L1 81, L2 603", longTexts, 1, std::string(79, 't'), std::string(602, 'd'), "", 0},
        {"bitmap byte 7 00", byte7(0x00), 1, std::string(79, 't'), "xyz", "", 0},
        {"bitmap byte 7 80", byte7(0x80), 1, std::string(79, 't'), "xyz", "", 0},
        {"field 0 present", WrittenRecord(0, true, "n"), 1, "title", "details", "n", 1},
        {"no field 5", WrittenRecord(5, false, "n"), ActivityRecordCodec::kNoField5},
        {"no field 44", WrittenRecord(44, false, "n"), ActivityRecordCodec::kMissingFields},
        {"no title", WrittenRecord(49, false, "n"), ActivityRecordCodec::kMissingFields},
        {"names of a message record", WrittenRecord(0, false, "n", 2),
         ActivityRecordCodec::kMissingFields},
        {"names of 32 bytes without NUL", WrittenRecord(0, false, noNul.c_str()), 1, "title",
         "details", std::string(20, 'n'), 1},
        {"a character across byte 20", WrittenRecord(0, false, across.c_str()), 1, "title",
         "details", std::string(19, 'x'), 1},
    };
    for (const Case& c : cases) {
        DecodedActivity read;
        const int result = ActivityRecordCodec::Decode(
            c.record.data(), static_cast<int32_t>(c.record.size()), &read);
        EXPECT_EQ(c.result, result) << c.what;
        // After a refusal the output is not looked at; callers can rely on its values only when
        // the result is 1.
        if (result != 1) continue;
        EXPECT_EQ(c.title, read.title) << c.what;
        EXPECT_EQ(c.details, read.details) << c.what;
        EXPECT_EQ(c.requesterUser, read.requesterUser) << c.what;
        EXPECT_EQ(c.freeText, read.requesterFreeText) << c.what;
    }

    // Every cut of the record short of its end is refused whole.
    const int32_t recordLength = static_cast<int32_t>(sound.size() - 4);
    // The sound record is 240 + 79 + 3 = 322 bytes with the 4 behind it, so the lengths 0 to 317
    // must be refused and 318 is the first that reads. The 4 bytes behind the record are not
    // needed for reading.
    for (int32_t length = 0; length < recordLength; ++length) {
        DecodedActivity read;
        EXPECT_EQ(ActivityRecordCodec::kCorrupt,
                  ActivityRecordCodec::Decode(sound.data(), length, &read))
            << length;
    }
    DecodedActivity read;
    EXPECT_EQ(1, ActivityRecordCodec::Decode(sound.data(), recordLength, &read));
    // A missing block gives kNoLink and a missing output kBadArgument. The static Decode works
    // without a link, while ReadRecord on a codec without one gives kNoLink even for a sound
    // record.
    EXPECT_EQ(ActivityRecordCodec::kNoLink, ActivityRecordCodec::Decode(nullptr, 10, &read));
    EXPECT_EQ(ActivityRecordCodec::kBadArgument,
              ActivityRecordCodec::Decode(sound.data(), recordLength, nullptr));
    EXPECT_EQ(ActivityRecordCodec::kNoLink,
              ActivityRecordCodec(nullptr).ReadRecord(sound.data(), recordLength, &read));
}

// FindField returns a pointer into the block at the field's bytes, or null when the field is
// absent, its number is out of range or the block is missing. Field 64 is the highest number: 65
// is not found even when 64 is set.
TEST(ActivityRecordCodec, FindFieldIsTheBoundedReader)
{
    const std::vector<uint8_t> plain = WrittenRecord(0, false, nullptr);
    const std::vector<uint8_t> flagged = WrittenRecord(0, true, nullptr);
    const int32_t plainLength = static_cast<int32_t>(plain.size());
    const int32_t flaggedLength = static_cast<int32_t>(flagged.size());
    EXPECT_EQ(nullptr, ActivityRecordCodec::FindField(plain.data(), plainLength, 64));
    EXPECT_NE(nullptr, ActivityRecordCodec::FindField(flagged.data(), flaggedLength, 64));
    EXPECT_EQ(nullptr, ActivityRecordCodec::FindField(flagged.data(), flaggedLength, 65));
    EXPECT_EQ(nullptr, ActivityRecordCodec::FindField(plain.data(), plainLength, 65));
    EXPECT_EQ(nullptr, ActivityRecordCodec::FindField(plain.data(), plainLength, -1));
    EXPECT_EQ(nullptr, ActivityRecordCodec::FindField(nullptr, plainLength, 5));
    const uint8_t* field5 = ActivityRecordCodec::FindField(plain.data(), plainLength, 5);
    ASSERT_NE(nullptr, field5);
    EXPECT_EQ(10002, ByteOrder::ReadI32(field5));
    // Behind a negative length nothing is found.
    std::vector<uint8_t> negative = plain;
    // The pointer is turned into an offset in plain, which is also valid in its copy. To reach
    // field 51 the reader has to step over the title, and a title length of -1 gives it no place
    // to go on from.
    const uint8_t* length = ActivityRecordCodec::FindField(plain.data(), plainLength, 48);
    ByteOrder::Write32(&negative[static_cast<size_t>(length - plain.data())], 0xFFFFFFFFu);
    EXPECT_EQ(nullptr, ActivityRecordCodec::FindField(negative.data(), plainLength, 51));
}

// Two PCs with different user ids, 10002 and 10003, share one data folder. Tests store through
// codec_ on the first PC and read through otherLink_ on the second, which has to call FetchUpdates
// before it can be expected to see what was stored.
class ActivityStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Empties the folder so that records of an earlier test or run don't count in this one.
        // The members below are already constructed when SetUp runs, so the senders exist before
        // the folder is made anew.
        fs::remove_all(kFolder);
        fs::create_directory(kFolder);
    }

    // The owner's records as another PC reads them.
    std::vector<std::vector<uint8_t>> ReadOnOtherPc(int32_t owner)
    {
        // Asks for all records of the owner, not only the new ones, so within one test the result
        // grows with each record stored for that owner.
        DataRequest request(kRecordKindActivity, kKindName, owner);
        request.SetKeys(owner, 0, 0, 0);
        otherLink_.Query(&request, kQueryAllRecords);
        std::vector<std::vector<uint8_t>> records;
        // The blocks are copied out before FreeBlocks gives them back; pointers into the request
        // must not be used after that.
        for (int i = 0; i < request.GetBlockCount(); ++i)
            records.emplace_back(request.GetBlock(i),
                                 request.GetBlock(i) + request.GetBlockLength(i));
        otherLink_.FreeBlocks(&request);
        return records;
    }

    static constexpr const char* kFolder = "activity_store_data";
    // The order of these members matters: each link refers to its sender and the codec to link_,
    // so each has to be declared after what it uses. Members are destroyed in the reverse order.
    ServiceDataSender pc_{10002, 1, kFolder};
    DataServiceLink link_{pc_};
    ServiceDataSender otherPc_{10003, 2, kFolder};
    DataServiceLink otherLink_{otherPc_};
    ActivityRecordCodec codec_{&link_};
};

// One record of each shape, stored on this PC: read on the other with the same values, under
// both parties, with the key the host assigned.
TEST_F(ActivityStoreTest, EachShapeIsReadOnTheOtherPcAsStored)
{
    // These strings must outlive the table, which keeps only pointers to them. 80 and 600 bytes
    // have to come back uncut.
    const std::string longTitle(80, 'T');
    const std::string longDetails(600, 'D');
    struct Shape {
        const char* what;
        int32_t requester, worker;
        const char *title, *details, *names[4];
    };
    // The shapes vary who is requester and worker, including the case where the reading PC's own
    // user 10003 is the requester and the storing PC's user the worker.
    const Shape shapes[] = {
        {"empty texts, one user", 10002, 10002, "", "", {"", "", "", ""}},
        {"two users", 10002, 10003, "打ち合わせ", "資料の準備", {"", "", "", ""}},
        {"longest texts", 10003, 10002, longTitle.c_str(), longDetails.c_str(), {"", "", "", ""}},
        {"typed-in requester", 10002, 10002, "依頼", "", {"外部", "田中様", "", ""}},
        {"typed-in worker", 10002, 10002, "作業", "", {"", "", "協力会社", "鈴木"}},
    };
    for (const Shape& shape : shapes) {
        ActivityFields fields = SampleFields();
        fields.requester = shape.requester;
        fields.worker = shape.worker;
        fields.field5 = shape.requester;
        fields.title = shape.title;
        fields.details = shape.details;
        fields.requesterSection = shape.names[0];
        fields.requesterUser = shape.names[1];
        fields.workerSection = shape.names[2];
        fields.workerUser = shape.names[3];
        // Starts at zero so that the check on key[0] proves that AddRecord filled in the key the
        // host assigned.
        int32_t key[3] = {};
        ASSERT_EQ(0, codec_.AddRecord(kKindName, fields, key)) << shape.what;
        EXPECT_NE(0, key[0]) << shape.what;
        otherPc_.FetchUpdates();
        // The record must be found under either party. When both are the same user, the same query
        // simply runs twice.
        for (int32_t owner : {shape.requester, shape.worker}) {
            const std::vector<std::vector<uint8_t>> records = ReadOnOtherPc(owner);
            ASSERT_FALSE(records.empty()) << shape.what;
            DecodedActivity read;
            // The folder is not emptied between shapes, so an owner's list also holds the earlier
            // records. The last one is taken as the one just stored, and the comparison of the
            // keys confirms it.
            ASSERT_EQ(1, codec_.ReadRecord(records.back().data(),
                                           static_cast<int32_t>(records.back().size()), &read));
            for (int i = 0; i < 3; ++i) EXPECT_EQ(key[i], read.key[i]) << shape.what;
            EXPECT_STREQ(shape.title, read.title) << shape.what;
            EXPECT_STREQ(shape.details, read.details) << shape.what;
            EXPECT_STREQ(shape.names[1], read.requesterUser) << shape.what;
            EXPECT_STREQ(shape.names[3], read.workerUser) << shape.what;
            EXPECT_EQ(shape.requester, read.requester) << shape.what;
            EXPECT_EQ(shape.worker, read.worker) << shape.what;
            EXPECT_EQ(fields.lastUpdate, read.lastUpdate) << shape.what;
            // A record that was added carries operation 0; changes and deletions carry 1 and 2.
            EXPECT_EQ(0, read.operation) << shape.what;
        }
    }
}

TEST_F(ActivityStoreTest, WritersRefuseBadArgumentsAndStoreNothing)
{
    // 32 bytes, one more than a name may have: a name field is 32 bytes wide and its last byte is
    // kept for the NUL.
    const std::string name32 = LongName() + "b";
    const std::string name31 = LongName();
    ActivityFields fields = SampleFields();
    int32_t key[3] = {};
    fields.workerUser = name32.c_str();
    EXPECT_EQ(ActivityRecordCodec::kNameTooLong, codec_.AddRecord(kKindName, fields, key));
    EXPECT_EQ(ActivityRecordCodec::kNameTooLong, codec_.StoreRecord(kKindName, 1, fields, key));
    fields.workerUser = nullptr;
    EXPECT_EQ(ActivityRecordCodec::kBadArgument, codec_.AddRecord(kKindName, fields, key));
    // Puts back a valid name, so that the refusals that follow come from the argument under test
    // and not from the name.
    fields.workerUser = "";
    EXPECT_EQ(ActivityRecordCodec::kBadArgument, codec_.AddRecord(nullptr, fields, key));
    EXPECT_EQ(ActivityRecordCodec::kBadArgument, codec_.AddRecord(kKindName, fields, nullptr));
    // Without a link the two writers answer differently: AddRecord gives kBadArgument and
    // StoreRecord kNoLink.
    EXPECT_EQ(ActivityRecordCodec::kBadArgument,
              ActivityRecordCodec(nullptr).AddRecord(kKindName, fields, key));
    EXPECT_EQ(ActivityRecordCodec::kNoLink,
              ActivityRecordCodec(nullptr).StoreRecord(kKindName, 1, fields, key));
    // Operation 3 is the first value past the known 0 to 2.
    EXPECT_EQ(ActivityRecordCodec::kBadArgument, codec_.StoreRecord(kKindName, 3, fields, key));
    // A null title is refused by StoreRecord with kNoLink, although a link is there; callers can't
    // take that code as proof that the link is missing.
    fields.title = nullptr;
    EXPECT_EQ(ActivityRecordCodec::kNoLink, codec_.StoreRecord(kKindName, 1, fields, key));
    otherPc_.FetchUpdates();
    // The refused calls named 10002 as requester, so a record stored in spite of the error code
    // would appear in this list.
    EXPECT_TRUE(ReadOnOtherPc(10002).empty());

    // 31 bytes are a name.
    fields = SampleFields();
    fields.requesterUser = name31.c_str();
    ASSERT_EQ(0, codec_.AddRecord(kKindName, fields, key));
    otherPc_.FetchUpdates();
    // Exactly one record also shows that none of the refused calls left something behind that
    // arrived late.
    ASSERT_EQ(1u, ReadOnOtherPc(10002).size());
}

// A change and a deletion of the key reach the other PC's next read of the changes.
TEST_F(ActivityStoreTest, ChangesAndDeletionsFollowTheKey)
{
    ActivityFields fields = SampleFields();
    int32_t key[3] = {};
    ASSERT_EQ(0, codec_.AddRecord(kKindName, fields, key));
    otherPc_.FetchUpdates();
    ASSERT_EQ(1u, ReadOnOtherPc(10003).size());
    // Fetches and returns the operations of the records that changed since the previous call,
    // checking that each still has the key of the added record. The check on ReadRecord is an
    // EXPECT because the lambda returns a value, which the ASSERT macros don't allow.
    auto changes = [&] {
        otherPc_.FetchUpdates();
        DataRequest request(kRecordKindActivity, kKindName, 10003);
        request.SetKeys(10003, 0, 0, 0);
        otherLink_.Query(&request, kQueryChanges);
        std::vector<int32_t> operations;
        for (int i = 0; i < request.GetBlockCount(); ++i) {
            DecodedActivity read;
            EXPECT_EQ(1, codec_.ReadRecord(request.GetBlock(i),
                                           static_cast<int32_t>(request.GetBlockLength(i)), &read));
            EXPECT_EQ(key[2], read.key[2]);
            operations.push_back(read.operation);
        }
        otherLink_.FreeBlocks(&request);
        return operations;
    };
    // Called for its effect only: it uses up the addition, so that the next call returns the
    // change alone.
    changes();
    fields.title = "変更";
    // The key the host assigned is passed on unchanged; it is what ties the change, and later the
    // deletion, to the stored record.
    ASSERT_EQ(0, codec_.StoreRecord(kKindName, 1, fields, key));
    EXPECT_EQ(std::vector<int32_t>{1}, changes());
    ASSERT_EQ(0, codec_.StoreRecord(kKindName, 2, fields, key));
    EXPECT_EQ(std::vector<int32_t>{2}, changes());
    // The deletion is reported once as a change, and after it the query for all records no longer
    // returns the record.
    EXPECT_TRUE(ReadOnOtherPc(10003).empty());
}

}  // namespace
