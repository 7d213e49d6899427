/*
 * Checks the byte-level rules of a stored log on images built in memory, without touching a
 * folder. Records made by ServiceRecord or BuildRecord are framed and masked by Entries into the
 * stored form, which the walkers, the generation lookup and the compaction take as input. What
 * compaction returns is in stored form again, so the tests unmask it with TransformEntries before
 * RecordsOf splits it for comparison. Damage is made by hand, by cutting images, appending broken
 * entries or overwriting a length. The tests share no state and can run in any order.
 */
#include "foundation/FieldRecord.h"
#include "foundation/ByteOrder.h"
#include "host/data/LocalStoreLog.h"
#include "host/data/XorTransform.h"

#include "LocalStoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace LocalStoreTest;

namespace {

// Builds a log image as it is stored: for each record a 4-byte length in the clear, then the
// record masked by XorTransform. The length has to stay readable because the mask is derived from
// it.
std::vector<uint8_t> Entries(const std::vector<std::vector<uint8_t>>& records)
{
    std::vector<uint8_t> image;
    for (const std::vector<uint8_t>& record : records) {
        // Kept as an index, not a pointer, because the resize below may move the buffer.
        const size_t at = image.size();
        image.resize(at + 4 + record.size());
        ByteOrder::Write32(image.data() + at, static_cast<int32_t>(record.size()));
        std::memcpy(image.data() + at + 4, record.data(), record.size());
        // Masks only this record's bytes, in the image, so the caller's records stay plain and can
        // still be compared.
        XorTransform(image.data() + at + 4, static_cast<int32_t>(record.size()));
    }
    return image;
}

}  // namespace

TEST(XorTransformTest, MasksWithLengthBelow255ElseWith255AndIsItsOwnInverse)
{
    // 254 and 255 lie on either side of the switch to a fixed mask. Starting from 0x0F, length 40
    // gives 0x27 and 254 gives 0xF1, while 255 and 300 both give 0xF0.
    for (int32_t length : {40, 254, 255, 300}) {
        std::vector<uint8_t> bytes(length, 0x0F);
        XorTransform(bytes.data(), length);
        EXPECT_EQ(bytes.front(), 0x0F ^ (length < 255 ? length : 255)) << length;
        XorTransform(bytes.data(), length);
        EXPECT_EQ(bytes, std::vector<uint8_t>(length, 0x0F));
    }
}

// Appends one tail at a time to a whole entry and checks how many entries are walked and where the
// walk ends. That offset is the end of the last whole entry, so damage behind it never counts as
// walked.
TEST(EntryWalkerTest, StopsBeforeEveryEntryItCannotStepOverWhole)
{
    const std::vector<uint8_t> good =
        Entries({ServiceRecord(kRecordKindSchedule, "T", 5, 1, kRecordAdd)});
    const int64_t goodSize = static_cast<int64_t>(good.size());
    struct Case {
        const char* what;
        std::vector<uint8_t> tail;
        int entries;     // whole entries walked
        int64_t offset;  // where the walk ends
    };
    // The prefix is little-endian: {0x00, 0x01, 0, 0} announces 256 bytes where 3 follow.
    // 0x7FFFFFFF would overflow 32 bits as soon as the 4 prefix bytes are added. Entries of 2 or 0
    // bytes are too small for a record but whole, so the walk steps over them, by 4 + 2 = 6 and by
    // 4 bytes.
    const Case cases[] = {
        {"nothing after", {}, 1, goodSize},
        {"cut length prefix", {0x10, 0}, 1, goodSize},
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2}, 1, goodSize},
        {"length past the end", {0x00, 0x01, 0, 0, 1, 2, 3}, 1, goodSize},
        {"huge length", {0xFF, 0xFF, 0xFF, 0x7F}, 1, goodSize},
        {"short entry stepped over", {2, 0, 0, 0, 9, 9}, 2, goodSize + 6},
        {"empty entry", {0, 0, 0, 0}, 2, goodSize + 4},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = good;
        image.insert(image.end(), c.tail.begin(), c.tail.end());
        LocalStoreLog::EntryWalker walker(image.data(), static_cast<int64_t>(image.size()));
        LocalStoreLog::Entry entry;
        int count = 0;
        while (walker.Next(&entry) == 1) {
            ++count;
        }
        EXPECT_EQ(count, c.entries) << c.what;
        EXPECT_EQ(walker.Offset(), c.offset) << c.what;
        // Unmasks the image in place and returns where it stopped, which must be the walker's
        // offset: both have to agree on where the usable part of a log ends.
        EXPECT_EQ(LocalStoreLog::TransformEntries(image.data(), static_cast<int64_t>(image.size())),
                  c.offset)
            << c.what;
    }
}

// RecordField gives a pointer to a field's value only if the wanted number of bytes fits between
// that value and the record's end, and null otherwise.
TEST(RecordFieldTest, RefusesValuesThatDoNotFitTheRecord)
{
    const std::vector<uint8_t> record =
        ServiceRecord(kRecordKindSchedule, "Schedule0100", 10001, 7, kRecordAdd, "");
    const int32_t length = static_cast<int32_t>(record.size());
    const uint8_t* owner = LocalStoreLog::RecordField(record.data(), length, 5, 16);
    ASSERT_NE(owner, nullptr);
    // The bytes from the owner's value to the end of the record: exactly that many may be asked
    // for, one more is refused.
    const int32_t tail = length - static_cast<int32_t>(owner - record.data());
    EXPECT_NE(LocalStoreLog::RecordField(record.data(), length, 5, tail), nullptr);
    EXPECT_EQ(LocalStoreLog::RecordField(record.data(), length, 5, tail + 1), nullptr);
    EXPECT_EQ(LocalStoreLog::RecordField(record.data(), length, 11, 4), nullptr);
    // A record cut short, or one whose length field announces more bytes than there are.
    EXPECT_EQ(LocalStoreLog::RecordField(record.data(), length - 2, 5, 4), nullptr);
    std::vector<uint8_t> text = ServiceRecord(kRecordKindSchedule, "T", 1, 1, kRecordAdd, "abc");
    // The last 7 bytes are the text's 4-byte length and its 3 characters. With 0x7FFFFFF0 in the
    // length, adding an offset of 16 or more would pass the 32-bit maximum, so a check that wraps
    // around would let the field through.
    ByteOrder::Write32(text.data() + text.size() - 7, 0x7FFFFFF0);
    EXPECT_EQ(LocalStoreLog::RecordField(text.data(), static_cast<int32_t>(text.size()), 49, 1),
              nullptr);
}

// A marker carries the log's generation as a record with operation 2 and zero in fields 6 and 7.
// Readers of the log can thus take it for a deletion that matches nothing.
TEST(GenerationMarkerTest, IsADeletionOfAKeyNoStoredRecordHas)
{
    uint8_t entry[LocalStoreLog::kMarkerEntrySize];
    LocalStoreLog::BuildMarkerEntry(1, "Schedule0100", 10001, 77, entry);
    EXPECT_EQ(LocalStoreLog::ImageGeneration(entry, sizeof entry), 77u);
    // Skips the 4-byte length prefix; the rest is masked like any other entry and must be unmasked
    // before its fields are read.
    std::vector<uint8_t> record(entry + 4, entry + sizeof entry);
    XorTransform(record.data(), static_cast<int32_t>(record.size()));
    EXPECT_EQ(RecordInt(record, 9), 2);
    EXPECT_EQ(RecordInt(record, 6), 0);
    EXPECT_EQ(RecordInt(record, 7), 0);
    EXPECT_EQ(RecordInt(record, 5), 10001);
    // 13 bytes are the tag's 12 characters and its terminating zero.
    EXPECT_EQ(std::memcmp(LocalStoreLog::RecordField(record.data(), 64, 2, 32), "Schedule0100", 13),
              0);

    // An ordinary deletion must not pass for a marker; an image without one has generation 0.
    const std::vector<uint8_t> plain =
        Entries({ServiceRecord(kRecordKindSchedule, "Schedule0100", 1, 1, kRecordDelete)});
    EXPECT_EQ(LocalStoreLog::ImageGeneration(plain.data(), static_cast<int64_t>(plain.size())), 0u);
}

// Each serial is reduced to its final state, written as an addition. Serial 1 keeps its place
// ahead of 3 although its change came after 3, serial 2 vanishes with its deletion, and serial 4
// becomes an addition although only a change of it was there.
TEST(CompactImageTest, KeepsTheSurvivorsInOrderBehindANewGeneration)
{
    const char* tag = "Schedule0100";
    const std::vector<uint8_t> image = Entries({
        ServiceRecord(kRecordKindSchedule, tag, 10001, 1, kRecordAdd, "A"),
        ServiceRecord(kRecordKindSchedule, tag, 10001, 3, kRecordAdd, "C"),
        ServiceRecord(kRecordKindSchedule, tag, 10001, 1, kRecordChange, "A changed"),
        ServiceRecord(kRecordKindSchedule, tag, 10001, 2, kRecordAdd, "B"),
        ServiceRecord(kRecordKindSchedule, tag, 10001, 2, kRecordDelete, "B"),
        BuildRecord({{1, 1}, {5, 10001}}, tag),  // no operation: dropped
        ServiceRecord(kRecordKindSchedule, tag, 10001, 4, kRecordChange, "D changed, never added"),
    });
    std::vector<uint8_t> out;
    ASSERT_EQ(
        LocalStoreLog::CompactImage(image.data(), static_cast<int64_t>(image.size()), tag, out), 1);
    // The input has no marker and so counts as generation 0; compaction raises it by one.
    EXPECT_EQ(LocalStoreLog::ImageGeneration(out.data(), static_cast<int64_t>(out.size())), 1u);
    // Unmasks a copy, because the second compaction below needs the image in its stored form.
    std::vector<uint8_t> plain = out;
    LocalStoreLog::TransformEntries(plain.data(), static_cast<int64_t>(plain.size()));
    const auto records = RecordsOf(plain.data(), static_cast<int64_t>(plain.size()));
    // The marker in front is not among the records that RecordsOf returns.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0],
              ServiceRecord(kRecordKindSchedule, tag, 10001, 1, kRecordAdd, "A changed"));
    EXPECT_EQ(records[1], ServiceRecord(kRecordKindSchedule, tag, 10001, 3, kRecordAdd, "C"));
    EXPECT_EQ(records[2], ServiceRecord(kRecordKindSchedule, tag, 10001, 4, kRecordAdd,
                                        "D changed, never added"));

    // Compacting again: nothing left to remove, so the log (and every reader's position in it)
    // stays as it is.
    std::vector<uint8_t> again;
    EXPECT_EQ(LocalStoreLog::CompactImage(out.data(), static_cast<int64_t>(out.size()), tag, again),
              0);
}

TEST(CompactImageTest, TheExampleOfAddChangeAddDeleteLeavesOneAddition)
{
    const char* tag = "activity0100";
    const std::vector<uint8_t> image = Entries({
        ServiceRecord(kRecordKindActivity, tag, 10001, 1, kRecordAdd, "A", 10001, 10002),
        ServiceRecord(kRecordKindActivity, tag, 10001, 1, kRecordChange, "A2", 10001, 10002),
        ServiceRecord(kRecordKindActivity, tag, 10001, 2, kRecordAdd, "B", 10001, 10002),
        ServiceRecord(kRecordKindActivity, tag, 10001, 2, kRecordDelete, "B", 10001, 10002),
    });
    std::vector<uint8_t> out;
    ASSERT_EQ(
        LocalStoreLog::CompactImage(image.data(), static_cast<int64_t>(image.size()), tag, out), 1);
    LocalStoreLog::TransformEntries(out.data(), static_cast<int64_t>(out.size()));
    const auto records = RecordsOf(out.data(), static_cast<int64_t>(out.size()));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0],
              ServiceRecord(kRecordKindActivity, tag, 10001, 1, kRecordAdd, "A2", 10001, 10002));
}

TEST(CompactImageTest, LeavesForeignAndDamagedLogsAlone)
{
    const char* tag = "Schedule0100";
    // An addition and its deletion give compaction something to remove, so the 0 expected below
    // comes from the wrong tag or the damage, not from a log that is already compact.
    const std::vector<uint8_t> good =
        Entries({ServiceRecord(kRecordKindSchedule, tag, 1, 1, kRecordAdd),
                 ServiceRecord(kRecordKindSchedule, tag, 1, 1, kRecordDelete)});
    std::vector<uint8_t> out;
    EXPECT_EQ(
        LocalStoreLog::CompactImage(good.data(), static_cast<int64_t>(good.size()), "Other", out),
        0);
    // The three kinds of damage: a whole entry too short for a record, an entry announcing 40
    // bytes with 3 present, and a log that ends inside its first entry. Even the first, which a
    // plain walk steps over, stops compaction.
    std::vector<uint8_t> shortEntry = good;
    shortEntry.insert(shortEntry.end(), {3, 0, 0, 0, 1, 2, 3});
    std::vector<uint8_t> partial = good;
    partial.insert(partial.end(), {40, 0, 0, 0, 1, 2, 3});
    std::vector<uint8_t> cutFirst(good.begin(), good.begin() + 30);
    for (const auto& image : {shortEntry, partial, cutFirst}) {
        EXPECT_EQ(
            LocalStoreLog::CompactImage(image.data(), static_cast<int64_t>(image.size()), tag, out),
            0);
    }
}

// A window that ends within the bytes that would show a record starting inside its last
// entry (a read step of a longer log) stops before that entry once it has yielded another, so
// that the next step, starting there, can tell a cut entry from a whole one.
TEST(LogWalkerTest, LeavesAnEntryEndingAtTheWindowsEdgeToTheNextStep)
{
    const char* tag = "Schedule0100";
    const std::vector<uint8_t> image =
        Entries({ServiceRecord(kRecordKindSchedule, tag, 10001, 1, kRecordAdd),
                 ServiceRecord(kRecordKindSchedule, tag, 10001, 2, kRecordAdd)});
    const int64_t size = static_cast<int64_t>(image.size());
    const int64_t first = 4 + ServiceRecord(kRecordKindSchedule, tag, 10001, 1, kRecordAdd).size();
    struct Case {
        const char* what;
        int64_t available;  // the log's bytes from the window's start
        int records;
        int64_t offset;
    };
    // Both cases walk the same bytes. Only when 100 more are said to follow the window is the
    // second entry left over, with the offset at its start.
    const Case cases[] = {
        {"the whole log", size, 2, size},
        {"a step of a longer log", size + 100, 1, first},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> copy = image;
        LocalStoreLog::LogWalker walker(copy.data(), size, c.available, tag);
        LocalStoreLog::Entry entry;
        int records = 0;
        while (walker.Next(&entry) == 1) ++records;
        EXPECT_EQ(records, c.records) << c.what;
        EXPECT_EQ(walker.Offset(), c.offset) << c.what;
    }
}

// An append cut short in the middle of a record's text, with records appended behind it: the
// cut entry is never yielded, and the records behind it are, in a log of a few hundred bytes
// and in a step of one of more than 16 MB (whose lengths may fill all four bytes).
TEST(LogWalkerTest, YieldsTheRecordsStartingInsideAnEntryCutShort)
{
    const char* tag = "Schedule0100";
    auto record = [&](int32_t serial) {
        return ServiceRecord(kRecordKindSchedule, tag, 10001, serial, kRecordAdd,
                             std::string(serial == 1 ? 300 : 200, 'y'));
    };
    std::vector<uint8_t> image = Entries({record(1)});
    // Drops the last 200 of the 300 text characters but leaves the length prefix as it was. The
    // entry therefore claims the first 200 bytes of what follows, and stepping over it by its
    // length would land inside record 2.
    image.resize(image.size() - 200);
    const std::vector<uint8_t> behind = Entries({record(2), record(3), record(4)});
    image.insert(image.end(), behind.begin(), behind.end());
    const int64_t size = static_cast<int64_t>(image.size());
    struct Case {
        const char* what;
        int64_t available;
        const char* serials;
    };
    // In the step, record 4 ends at the window's edge and is left to the next one. The 32 MB added
    // exceed 2^24 bytes, the point from which a length's top byte may be other than zero.
    const Case cases[] = {
        {"the whole log", size, " 2 3 4"},
        {"a step of a log of more than 16 MB", size + (int64_t{32} << 20), " 2 3"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> copy = image;
        LocalStoreLog::LogWalker walker(copy.data(), size, c.available, tag);
        LocalStoreLog::Entry entry;
        std::string serials;
        while (walker.Next(&entry) == 1) {
            // The walker hands out entries already unmasked, so the serial in field 8 can be read
            // directly.
            serials += " " + std::to_string(RecordInt(
                                 std::vector<uint8_t>(entry.data, entry.data + entry.length), 8));
        }
        EXPECT_EQ(serials, c.serials) << c.what;
    }
}
