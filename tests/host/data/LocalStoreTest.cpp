/*
 * Runs the store against real files in a folder of its own for each test and compares both what
 * the store reads back and the raw bytes on disk. Records go in through an append to a log per tag
 * and owner, and come out from a byte position together with two stamps that tell one generation
 * of a log from the next. Helper file layers count, refuse or cut off disk operations, so that
 * each step of an append, a clean-up or a block's replacement can fail in turn. The recurring
 * demand is that a failed operation leaves the old bytes in place.
 */
#include "host/data/LocalStore.h"
#include "foundation/ByteOrder.h"
#include "foundation/RecordKind.h"
#include "host/data/LocalStoreLog.h"
#include "host/data/XorTransform.h"

#include "LocalStoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace LocalStoreTest;
namespace fs = std::filesystem;

namespace {

const char* const kTag = "Schedule0100";
const int32_t kOwner = 10001;

// Gives each test an empty data folder and short ways to store and read records of one schedule
// log. Tests that loop over cases call SetUp again to begin each case with an empty folder.
class LocalStoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is relative to the working directory and named after the running test, so
        // tests do not see each other's logs. The name is the same on every run, which is why
        // leftovers are removed before the folder is created.
        dataPath_ =
            std::string("data_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dataPath_);
        fs::create_directory(dataPath_);
        // The clean-up's backup lies in the working directory, not in the data folder, so removing
        // the data folder does not remove it. One left by an earlier run would fail the tests that
        // expect none.
        fs::remove("FERROWYN.bak");
    }

    // Takes paths written with "/" and puts the platform's separator in place of each one,
    // including the one joining the data folder to the rest, so that the result equals the paths
    // the store builds itself.
    std::string Path(const std::string& relative) const
    {
        std::string path = dataPath_;
        for (char c : "/" + relative) {
            path += c == '/' ? SystemStoreFiles().Separator() : c;
        }
        return path;
    }
    std::string LogPath() const { return Path(std::to_string(kOwner) + "/" + kTag); }

    // Operation 0 adds, 1 changes and 2 deletes the record of the serial. Each call appends an
    // entry of its own; earlier entries of the same serial stay in the log until a clean-up.
    int Store(LocalStore& store, int32_t serial, int32_t operation = 0,
              const std::string& text = "text")
    {
        const std::vector<uint8_t> record =
            ServiceRecord(kRecordKindSchedule, kTag, kOwner, serial, operation, text);
        return store.StoreRecord(kRecordKindSchedule, kTag, kOwner, LocalStore::kAppend,
                                 record.data(), static_cast<int32_t>(record.size()), nullptr);
    }

    // Reads from the position with a buffer that fits; returns the result and advances the
    // position as the data service does.
    int Read(LocalStore& store, int32_t& position, uint32_t* stamps,
             std::vector<std::vector<uint8_t>>* records = nullptr)
    {
        std::vector<uint8_t> buffer(1 << 16);
        int32_t bytes = 0;
        int32_t recordBytes = 0;
        const int result =
            store.ReadRecords(kRecordKindSchedule, kTag, kOwner, position, buffer.data(),
                              static_cast<int32_t>(buffer.size()), stamps, &bytes, &recordBytes);
        // The position moves by the log bytes passed, not by the record bytes delivered: the log
        // also holds a marker entry and perhaps damage that yield no record. On any other result
        // the position stays, so a test can try the same position again.
        if (result == 1) {
            position += bytes;
            if (records != nullptr) {
                *records = RecordsOf(buffer.data(), recordBytes);
            }
        }
        return result;
    }

    // Appends the record's entry at the log's end as it finds it, as a program that does not
    // look at the log's end does.
    static void AppendAsFound(const std::string& path, const std::vector<uint8_t>& record)
    {
        // Rewriting the whole file with the entry at its very end leaves a torn tail in place,
        // with the new entry directly behind it. The store's own append would cut such a tail back
        // first.
        std::vector<uint8_t> log = ReadBytes(path);
        const std::vector<uint8_t> entry = StoredEntry(record);
        log.insert(log.end(), entry.begin(), entry.end());
        WriteBytes(path, log);
    }

    static bool StartsWith(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& start)
    {
        // The size is compared first because std::equal with three iterators reads as many bytes
        // from the second range as the first one has.
        return bytes.size() >= start.size() &&
               std::equal(start.begin(), start.end(), bytes.begin());
    }

    // The record's entry as a log holds it.
    static std::vector<uint8_t> StoredEntry(std::vector<uint8_t> record)
    {
        std::vector<uint8_t> entry(LocalStoreLog::kEntryHeader);
        ByteOrder::Write32(entry.data(), static_cast<int32_t>(record.size()));
        XorTransform(record.data(), static_cast<int32_t>(record.size()));
        entry.insert(entry.end(), record.begin(), record.end());
        return entry;
    }

    std::string dataPath_;
};

}  // namespace

TEST_F(LocalStoreFixture, ReadsOnlyWhatWasAppendedSinceThePosition)
{
    // The position and the stamps belong together: both start at 0, the first read fills them, and
    // each later read hands them back.
    LocalStore store(dataPath_.c_str());
    for (int32_t serial = 1; serial <= 3; ++serial) {
        ASSERT_EQ(Store(store, serial), 1);
    }
    int32_t position = 0;
    uint32_t stamps[2] = {0, 0};
    std::vector<std::vector<uint8_t>> records;
    ASSERT_EQ(Read(store, position, stamps, &records), 1);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2], ServiceRecord(kRecordKindSchedule, kTag, kOwner, 3, kRecordAdd, "text"));
    EXPECT_NE(stamps[0], 0u);
    // After a complete read the position is the log's size, although the three records alone do
    // not account for the marker entry in front of them.
    EXPECT_EQ(position, static_cast<int32_t>(fs::file_size(LogPath())));

    // Nothing new behind the position is a success with no records, not a failure; a caller that
    // polls the log depends on telling the two apart.
    ASSERT_EQ(Read(store, position, stamps, &records), 1);
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(Store(store, 4), 1);
    ASSERT_EQ(Read(store, position, stamps, &records), 1);
    ASSERT_EQ(records.size(), 1u);
    // Field 8 of a record is its serial, which the tests use throughout to tell records apart.
    EXPECT_EQ(RecordInt(records[0], 8), 4);

    // A buffer too small for what follows the position reports how much follows it.
    ASSERT_EQ(Store(store, 5), 1);
    // The store is called directly here, so the position stays before record 5. The size reported
    // is counted in log bytes from the position, that is, the whole entry of record 5 with its
    // length field.
    uint8_t small[16];
    int32_t needed = 0;
    int32_t recordBytes = 0;
    EXPECT_EQ(store.ReadRecords(kRecordKindSchedule, kTag, kOwner, position, small, sizeof small,
                                stamps, &needed, &recordBytes),
              LocalStore::kBufferTooSmall);
    EXPECT_EQ(needed, static_cast<int32_t>(fs::file_size(LogPath())) - position);
}

TEST_F(LocalStoreFixture, EntriesAreStoredTransformedWithTheirLength)
{
    LocalStore store(dataPath_.c_str());
    std::vector<std::vector<uint8_t>> records;
    // The two lengths lie on either side of the mask's limit: the second record comes to 300
    // bytes, more than a one-byte mask can express.
    for (size_t text : {8u, 228u}) {
        records.push_back(ServiceRecord(kRecordKindSchedule, kTag, kOwner, 1, kRecordAdd,
                                        std::string(text, 'x')));
        ASSERT_EQ(store.StoreRecord(kRecordKindSchedule, kTag, kOwner, LocalStore::kAppend,
                                    records.back().data(),
                                    static_cast<int32_t>(records.back().size()), nullptr),
                  1);
    }
    ASSERT_EQ(records[1].size(), 300u);
    const std::vector<uint8_t> raw = ReadBytes(LogPath());
    // A log the store creates begins with a marker entry, so the first record's entry starts
    // behind it and not at 0.
    size_t at = LocalStoreLog::kMarkerEntrySize;
    for (const std::vector<uint8_t>& record : records) {
        ASSERT_EQ(ByteOrder::ReadI32(raw.data() + at), static_cast<int32_t>(record.size()));
        // Every byte of a record is XORed with one mask, the record's length capped at 255. The
        // 300-byte record is therefore masked with 255, and its first byte lies at 4 bytes behind
        // the entry's start.
        const uint8_t mask = static_cast<uint8_t>(record.size() < 255 ? record.size() : 255);
        for (size_t i = 0; i < record.size(); ++i) {
            ASSERT_EQ(raw[at + 4 + i], record[i] ^ mask) << record.size() << " at " << i;
        }
        at += 4 + record.size();
    }
    EXPECT_EQ(at, raw.size());
}

TEST_F(LocalStoreFixture, MessageRecordsGoToTheLogOfEachOwner)
{
    LocalStore store(dataPath_.c_str());
    // The owner field is 0 and the two owners come last. One store call has to write two logs,
    // each holding a copy whose field 5 names the owner of that log.
    const std::vector<uint8_t> record =
        ServiceRecord(kRecordKindMessage, "Message0100", 0, 1, kRecordAdd, "hello", 10001, 10002);
    ASSERT_EQ(store.StoreRecord(kRecordKindMessage, "Message0100", 0, LocalStore::kAppend,
                                record.data(), static_cast<int32_t>(record.size()), nullptr),
              1);
    for (int32_t owner : {10001, 10002}) {
        std::vector<uint8_t> buffer(4096);
        uint32_t stamps[2] = {0, 0};
        int32_t bytes = 0;
        int32_t recordBytes = 0;
        ASSERT_EQ(store.ReadRecords(kRecordKindMessage, "Message0100", owner, 0, buffer.data(),
                                    4096, stamps, &bytes, &recordBytes),
                  1);
        const auto records = RecordsOf(buffer.data(), recordBytes);
        ASSERT_EQ(records.size(), 1u) << owner;
        EXPECT_EQ(RecordInt(records[0], 5), owner);
    }
    EXPECT_EQ(RecordInt(record, 5), 0) << "the caller's record is left as it was";

    // Without two owners named in the record there is no log to put a message into, so the store
    // refuses it with 0.
    const std::vector<uint8_t> noOwners =
        ServiceRecord(kRecordKindSchedule, "Message0100", 0, 2, kRecordAdd);
    EXPECT_EQ(store.StoreRecord(kRecordKindMessage, "Message0100", 0, LocalStore::kAppend,
                                noOwners.data(), static_cast<int32_t>(noOwners.size()), nullptr),
              0);
}

TEST_F(LocalStoreFixture, AReaderLearnsThatItsLogWasReplaced)
{
    LocalStore store(dataPath_.c_str());
    for (int32_t serial = 1; serial <= 4; ++serial) {
        // The texts of the two generations differ in length, and the second has more records, so
        // the new log ends behind the old position. Size alone then cannot show the replacement;
        // only the stamps can.
        ASSERT_EQ(Store(store, serial, 0, "first generation"), 1);
    }
    int32_t position = 0;
    uint32_t stamps[2] = {0, 0};
    ASSERT_EQ(Read(store, position, stamps), 1);

    // Deleted and created anew, and grown past the reader's position again.
    fs::remove(LogPath());
    for (int32_t serial = 1; serial <= 6; ++serial) {
        ASSERT_EQ(Store(store, 100 + serial, 0, "second generation"), 1);
    }
    ASSERT_GT(static_cast<int64_t>(fs::file_size(LogPath())), position);
    int32_t stale = position;
    EXPECT_EQ(Read(store, stale, stamps), LocalStore::kStale);

    // Compacted under the reader, then grown past its position again.
    position = 0;
    // A read from position 0 succeeds although the stamps still come from the deleted log.
    // Starting over is how a reader told that it is stale gets back in step.
    ASSERT_EQ(Read(store, position, stamps), 1);
    // The deletion gives the clean-up something to drop: of the six records 101 to 106, five
    // survive.
    ASSERT_EQ(Store(store, 101, 2), 1);
    int32_t beforeCompaction = position;
    // The reader passes the deletion as well, so its position is the end of the seven entries
    // before the clean-up. Five survivors and four more records, nine entries, then reach beyond
    // it.
    ASSERT_EQ(Read(store, beforeCompaction, stamps), 1);
    store.Compact(LogPath().c_str());
    ASSERT_EQ(store.GetLastStatus(), 1);
    for (int32_t serial = 1; serial <= 4; ++serial) {
        ASSERT_EQ(Store(store, 200 + serial), 1);
    }
    ASSERT_GT(static_cast<int64_t>(fs::file_size(LogPath())), beforeCompaction);
    EXPECT_EQ(Read(store, beforeCompaction, stamps), LocalStore::kStale);

    // From the start it reads the new generation.
    position = 0;
    std::vector<std::vector<uint8_t>> records;
    ASSERT_EQ(Read(store, position, stamps, &records), 1);
    EXPECT_EQ(records.size(), 5u + 4u);
    EXPECT_EQ(Read(store, position, stamps), 1);

    // A log shorter than the position, and one that is gone.
    fs::resize_file(LogPath(), position - 10);
    int32_t shrunk = position;
    EXPECT_EQ(Read(store, shrunk, stamps), LocalStore::kStale);
    fs::remove(LogPath());
    EXPECT_EQ(Read(store, shrunk, stamps), LocalStore::kStale);
    // A missing log is stale for a reader that has already read from it, but a plain failure for
    // one that starts at 0, since starting over would not help it.
    int32_t start = 0;
    EXPECT_EQ(Read(store, start, stamps), LocalStore::kFailed);
}

TEST_F(LocalStoreFixture, APartialEntryAtTheEndWaitsForItsRest)
{
    LocalStore store(dataPath_.c_str());
    ASSERT_EQ(Store(store, 1), 1);
    ASSERT_EQ(Store(store, 2), 1);
    const std::vector<uint8_t> whole = ReadBytes(LogPath());
    ASSERT_EQ(Store(store, 3), 1);
    const std::vector<uint8_t> complete = ReadBytes(LogPath());
    // The cut lies halfway through the third entry: the first two are whole and the third has lost
    // its end.
    const size_t cut = whole.size() + (complete.size() - whole.size()) / 2;
    WriteBytes(LogPath(), std::vector<uint8_t>(complete.begin(), complete.begin() + cut));

    int32_t position = 0;
    uint32_t stamps[2] = {0, 0};
    std::vector<std::vector<uint8_t>> records;
    ASSERT_EQ(Read(store, position, stamps, &records), 1);
    EXPECT_EQ(records.size(), 2u);
    // The position stops where the torn entry begins. Had it moved past the torn bytes, the next
    // read would start in the middle of record 3 and lose it.
    EXPECT_EQ(position, static_cast<int32_t>(whole.size()));

    // The file is written anew with the same leading bytes, and the reader's stamps still hold: an
    // entry that is completed later is growth, not a new generation.
    WriteBytes(LogPath(), complete);
    ASSERT_EQ(Read(store, position, stamps, &records), 1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(RecordInt(records[0], 8), 3);
}

TEST_F(LocalStoreFixture, DamagedLogsAreReadUpToTheDamageAndNeverCompacted)
{
    LocalStore store(dataPath_.c_str());
    ASSERT_EQ(Store(store, 1), 1);
    // Record 1 is added and deleted again, so a clean-up of the good entries would have something
    // to remove. When the log is left alone below, it is because of the damage.
    ASSERT_EQ(Store(store, 1, 2), 1);
    const std::vector<uint8_t> good = ReadBytes(LogPath());
    std::vector<uint8_t> garbage(3000);
    for (size_t i = 0; i < garbage.size(); ++i) {
        // Gives the same bytes on every run: for i = 1, 7919 >> 3 is 989, of which the low byte
        // 221 is kept; for i = 2 it is 187.
        garbage[i] = static_cast<uint8_t>(i * 7919u >> 3);
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Lengths are stored low byte first. The oversized one reads as 2147483632, only 15 below the
    // largest signed 32-bit value, so that adding an offset to it can overflow. The short entries
    // claim 1, 2 and 3 bytes, too few for a record, and the last one has only 2 of its 3.
    std::vector<Case> cases = {
        {"garbage", garbage},
        {"cut inside the first entry", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"oversized length", {0xF0, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"negative length", {0x00, 0x00, 0x00, 0x80, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"short entries", {1, 0, 0, 0, 9, 2, 0, 0, 0, 9, 9, 3, 0, 0, 0, 1, 2}},
    };
    Case followed = {"good entries then garbage", good};
    followed.bytes.insert(followed.bytes.end(), garbage.begin(), garbage.end());
    cases.push_back(followed);
    for (const Case& c : cases) {
        WriteBytes(LogPath(), c.bytes);
        int32_t position = 0;
        uint32_t stamps[2] = {0, 0};
        // Damage is no error to the reader: it gets what can be read, and its position never goes
        // beyond the file's end.
        EXPECT_EQ(Read(store, position, stamps), 1) << c.what;
        EXPECT_LE(position, static_cast<int32_t>(c.bytes.size())) << c.what;
        store.Compact(LogPath().c_str());
        // Status 0 says that the clean-up did nothing. No whole entry follows the damage in these
        // logs, unlike in the next test, where the clean-up does go ahead.
        EXPECT_EQ(store.GetLastStatus(), 0) << c.what;
        EXPECT_EQ(ReadBytes(LogPath()), c.bytes) << c.what;
    }
}

TEST_F(LocalStoreFixture, DamageInTheMiddleOfALogHidesNothingBehindIt)
{
    struct Case {
        const char* what;
        size_t kept;  // bytes of an entry that reached the log, or 0 for the bytes below
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"half an entry", 2, {}},
        {"a cut length", 0, {0x50, 0x00}},
        {"a length past the end", 0, {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"a negative length", 0, {0x00, 0x00, 0x00, 0x80, 1, 2, 3, 4, 5}},
        {"a record that is no record", 0, {16,   0,    0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                           0xFF, 0xFF, 1, 2, 3,    4,    5,    6,    7,    8}},
    };
    for (const Case& c : cases) {
        SetUp();
        LocalStore store(dataPath_.c_str());
        ASSERT_EQ(Store(store, 1), 1);
        ASSERT_EQ(Store(store, 2), 1);
        const std::vector<uint8_t> before = ReadBytes(LogPath());
        // This reader has read up to the point where the damage will begin, so its next read
        // starts on damaged bytes. The second reader further down comes upon the damage from the
        // start of the log.
        int32_t reader = 0;
        uint32_t readerStamps[2] = {0, 0};
        ASSERT_EQ(Read(store, reader, readerStamps), 1);

        std::vector<uint8_t> damaged = before;
        if (c.kept != 0) {
            ASSERT_EQ(Store(store, 99), 1);
            const std::vector<uint8_t> grown = ReadBytes(LogPath());
            // The entry's length is divided by kept: with 2, the first half of the entry of record
            // 99 is put behind the good entries. The log on disk, which holds that entry whole, is
            // then overwritten.
            damaged.insert(damaged.end(), grown.begin() + before.size(),
                           grown.begin() + before.size() + (grown.size() - before.size()) / c.kept);
        }
        damaged.insert(damaged.end(), c.bytes.begin(), c.bytes.end());
        WriteBytes(LogPath(), damaged);
        // Appended behind the damage as a program that does not cut it back first does.
        for (int32_t serial : {3, 4}) {
            AppendAsFound(LogPath(),
                          ServiceRecord(kRecordKindSchedule, kTag, kOwner, serial, kRecordAdd));
        }

        std::vector<std::vector<uint8_t>> records;
        ASSERT_EQ(Read(store, reader, readerStamps, &records), 1) << c.what;
        // Records 3 and 4 are found although no length leads to them: the reader has to look for
        // the next whole entry behind the damage.
        ASSERT_EQ(records.size(), 2u) << c.what;
        EXPECT_EQ(records[0],
                  ServiceRecord(kRecordKindSchedule, kTag, kOwner, 3, kRecordAdd, "text"))
            << c.what;
        // The bytes of the damage count as passed, so the reader does not meet them again on its
        // next read.
        EXPECT_EQ(reader, static_cast<int32_t>(fs::file_size(LogPath()))) << c.what;
        int32_t position = 0;
        uint32_t stamps[2] = {0, 0};
        ASSERT_EQ(Read(store, position, stamps, &records), 1) << c.what;
        EXPECT_EQ(records.size(), 4u) << c.what;

        // The clean-up drops the damage and keeps every record; readers start again.
        store.Compact(LogPath().c_str());
        // No record was deleted here, so the damage alone is reason enough for the clean-up to
        // rewrite the log.
        EXPECT_EQ(store.GetLastStatus(), 1) << c.what;
        EXPECT_FALSE(fs::exists("FERROWYN.bak")) << c.what;
        // The rewritten log is shorter and its entries have moved, so a position from before the
        // clean-up may lie inside an entry.
        EXPECT_EQ(Read(store, reader, readerStamps), LocalStore::kStale) << c.what;
        position = 0;
        ASSERT_EQ(Read(store, position, stamps, &records), 1) << c.what;
        EXPECT_EQ(records.size(), 4u) << c.what;
        EXPECT_EQ(position, static_cast<int32_t>(fs::file_size(LogPath()))) << c.what;
    }
}

// A log cut short in the middle of an append (a power cut, a lost network share), then stored
// into again: by this store, which cuts the torn tail back first, and by a program that
// appends at the end as it finds it. Read back from the start, the log holds every whole
// record, each as it was stored, and every record stored after the cut; never the cut record.
TEST_F(LocalStoreFixture, AnAppendBehindACutLogLosesNoRecordAndReadsNoneTorn)
{
    struct Log {
        int32_t kind;
        const char* tag;
        int32_t owner;  // whose log is cut
    };
    const Log logs[] = {{kRecordKindSchedule, kTag, kOwner},
                        {kRecordKindActivity, "activity0100", 10002}};
    // The values index cutAt further down, so both must keep the same order.
    enum Cut { kInsideLength, kOneByteShort, kHundredShort, kMiddleOfRecord };
    const std::pair<Cut, const char*> cuts[] = {
        {kInsideLength, "inside the length field"},
        {kOneByteShort, "one byte short"},
        {kHundredShort, "100 bytes short"},
        {kMiddleOfRecord, "in the middle of a long record"}};
    for (const Log& log : logs) {
        for (const auto& cut : cuts) {
            for (bool repairingStore : {true, false}) {
                SCOPED_TRACE(std::string(log.tag) + ", " + cut.second +
                             (repairingStore ? ", stored here" : ", appended as found"));
                SetUp();
                LocalStore store(dataPath_.c_str());
                const std::string path = Path(std::to_string(log.owner) + "/" + log.tag);
                auto record = [&](int32_t serial) {
                    // Record 3 is the one that gets cut. Its 600 characters make sure that even a
                    // cut 100 bytes before the end stays inside its entry and does not reach
                    // record 2.
                    const std::string text = serial == 3 ? std::string(600, 'y') : "text";
                    // The record carries the owner of the log it is read from, so the copy read
                    // back can be compared with it byte for byte.
                    return ServiceRecord(log.kind, log.tag, log.owner, serial, kRecordAdd, text,
                                         10002, 10003);
                };
                auto store1 = [&](int32_t serial) {
                    const std::vector<uint8_t> bytes = record(serial);
                    return store.StoreRecord(log.kind, log.tag, log.owner, LocalStore::kAppend,
                                             bytes.data(), static_cast<int32_t>(bytes.size()),
                                             nullptr);
                };
                ASSERT_EQ(store1(1), 1);
                ASSERT_EQ(store1(2), 1);
                // The size before the third store is the offset at which the third entry begins.
                const size_t lastAt = fs::file_size(path);
                ASSERT_EQ(store1(3), 1);
                const size_t size = fs::file_size(path);
                const size_t lastLength = size - lastAt - LocalStoreLog::kEntryHeader;
                // The first cut leaves 2 of the 4 bytes of the length field. The last one leaves
                // the whole length field and half of the record it announces.
                const size_t cutAt[] = {lastAt + 2, size - 1, size - 100,
                                        lastAt + 4 + lastLength / 2};
                fs::resize_file(path, cutAt[cut.first]);

                // Ten records supply more bytes than any of the cuts took away. A reader that
                // trusted the torn entry's length would fill the gap from the records behind it,
                // handing out a torn record 3 and losing some of the later ones.
                for (int32_t serial = 4; serial <= 13; ++serial) {
                    if (repairingStore) {
                        ASSERT_EQ(store1(serial), 1);
                        continue;
                    }
                    AppendAsFound(path, record(serial));
                }

                std::vector<uint8_t> buffer(1 << 16);
                uint32_t stamps[2] = {0, 0};
                int32_t bytes = 0;
                int32_t recordBytes = 0;
                ASSERT_EQ(store.ReadRecords(log.kind, log.tag, log.owner, 0, buffer.data(),
                                            static_cast<int32_t>(buffer.size()), stamps, &bytes,
                                            &recordBytes),
                          1);
                // Each record read by its serial, "!" after one that is not as it was stored.
                std::string serials;
                for (const std::vector<uint8_t>& read : RecordsOf(buffer.data(), recordBytes)) {
                    const int32_t serial = RecordInt(read, 8);
                    serials += " " + std::to_string(serial) + (read == record(serial) ? "" : "!");
                }
                // One string shows lost, repeated, reordered and torn records together. Record 3
                // is missing from it because its entry never became whole.
                EXPECT_EQ(serials, " 1 2 4 5 6 7 8 9 10 11 12 13");
                EXPECT_EQ(bytes, static_cast<int32_t>(fs::file_size(path)));
            }
        }
    }
}

// An append looks at the end of the log it appends to, not at the whole log: a log of 10,000
// records whose last one is short or longer than a few kilobytes.
TEST_F(LocalStoreFixture, AnAppendReadsTheEndOfALogNotAllOfIt)
{
    for (size_t lastText : {size_t{4}, size_t{20000}}) {
        SCOPED_TRACE("last text of " + std::to_string(lastText) + " bytes");
        // The log is built in memory and written in one go instead of through 10,000 stores. It
        // has no marker entry, and the owner's folder must exist before the file can be written.
        SetUp();
        std::vector<uint8_t> log;
        for (int32_t serial = 1; serial <= 10000; ++serial) {
            const std::string text = serial == 10000 ? std::string(lastText, 'y') : "text";
            const std::vector<uint8_t> entry = StoredEntry(
                ServiceRecord(kRecordKindSchedule, kTag, kOwner, serial, kRecordAdd, text));
            log.insert(log.end(), entry.begin(), entry.end());
        }
        fs::create_directory(Path(std::to_string(kOwner)));
        WriteBytes(LogPath(), log);
        // Declared before the store, so it outlives the store that works through it.
        FaultyFiles files;
        LocalStore store(dataPath_.c_str(), files);

        ASSERT_EQ(Store(store, 10001), 1);
        // The log has some 800,000 bytes, so a tenth is about 80,000. That leaves room to read the
        // last record even at 20,000 characters, but not to walk through the log.
        EXPECT_LT(files.bytesRead, static_cast<int64_t>(log.size() / 10));
        const std::vector<uint8_t> stored = ReadBytes(LogPath());
        EXPECT_TRUE(StartsWith(stored, log));
        // The log grows by exactly one entry: the store adds no marker to a log that already has
        // content.
        EXPECT_EQ(stored.size(),
                  log.size() + StoredEntry(ServiceRecord(kRecordKindSchedule, kTag, kOwner, 10001,
                                                         kRecordAdd, "text"))
                                   .size());
    }
}

// A record's text may hold the bytes of a whole record of its own log, as a user can write
// them. Reading the log, they read as the record and the text around them as damage, and the
// end of the log's last record looks as if it lay inside that text: the record holding them,
// short or longer than a few kilobytes, is never cut by the append behind it, whether the log
// ends with it or with a record cut short.
TEST_F(LocalStoreFixture, AnAppendNeverCutsARecordHoldingTheBytesOfAnother)
{
    const std::vector<uint8_t> inner =
        StoredEntry(ServiceRecord(kRecordKindSchedule, kTag, kOwner, 99, kRecordAdd, "inner"));
    for (size_t textLength : {size_t{600}, size_t{20000}}) {
        for (bool cutBehind : {false, true}) {
            SCOPED_TRACE("text of " + std::to_string(textLength) + " bytes" +
                         (cutBehind ? ", a record cut short behind it" : ""));
            SetUp();
            // The record's bytes are stored under the mask of its length, 255 at that length.
            std::string text(textLength, 'y');
            // XOR with 255 twice gives the byte back: 0x4D becomes 0xB2 in the text, and masking
            // the record turns it into 0x4D again. The log thus holds the inner entry byte for
            // byte, with its own length field. It starts 400 bytes before the text's end, so plain
            // text lies on both sides of it.
            for (size_t i = 0; i < inner.size(); ++i) {
                text[textLength - 400 + i] = static_cast<char>(inner[i] ^ 0xFF);
            }
            LocalStore store(dataPath_.c_str());
            ASSERT_EQ(Store(store, 1), 1);
            ASSERT_EQ(Store(store, 2, kRecordAdd, text), 1);
            // Taken before the cut record is added, because that is the state the append has to
            // return to: everything up to the end of record 2, and nothing of record 3.
            const std::vector<uint8_t> before = ReadBytes(LogPath());
            if (cutBehind) {
                ASSERT_EQ(Store(store, 3, kRecordAdd, std::string(300, 'z')), 1);
                fs::resize_file(LogPath(), fs::file_size(LogPath()) - 100);
            }

            ASSERT_EQ(Store(store, 4), 1);
            const std::vector<uint8_t> after = ReadBytes(LogPath());
            EXPECT_TRUE(StartsWith(after, before))
                << before.size() << " bytes before the append, " << after.size() << " after";
            // The expected size is the same in both cases. A larger one would mean that torn bytes
            // stayed in the log, a smaller one that part of record 2 was cut away.
            EXPECT_EQ(after.size(),
                      before.size() + StoredEntry(ServiceRecord(kRecordKindSchedule, kTag, kOwner,
                                                                4, kRecordAdd, "text"))
                                          .size());
        }
    }
}

namespace {

// Stops the program in the middle of a store as a kill does: at the write into the file whose
// path ends with diesAt (or at its removal), every handle is closed and nothing more is done.
class DyingFiles : public FaultyFiles {
public:
    // A type of its own, so that the test can tell the planned stop from any other exception.
    struct Killed {};
    std::string diesAt;
    bool atRemoval = false;

    int Open(const std::string& path, OpenMode mode, intptr_t* handle) override
    {
        const int opened = FaultyFiles::Open(path, mode, handle);
        // Writes name only a handle, so the path is kept for each successful open. The same map
        // tells which handles are still to be closed at the stop.
        if (opened == 1) open_[*handle] = path;
        return opened;
    }
    int Close(intptr_t handle) override
    {
        open_.erase(handle);
        return FaultyFiles::Close(handle);
    }
    int WriteAt(intptr_t handle, int64_t offset, const void* data, int32_t count) override
    {
        // The check comes before the write, so none of its bytes reach the file. Everything
        // written earlier stays, as it would after a kill.
        if (!atRemoval) DieAt(open_[handle]);
        return FaultyFiles::WriteAt(handle, offset, data, count);
    }
    int RemoveFile(const std::string& path) override
    {
        if (atRemoval) DieAt(path);
        return FaultyFiles::RemoveFile(path);
    }

private:
    // Does nothing unless the path ends with diesAt. The lengths are compared first, since
    // subtracting the longer from the shorter would wrap around.
    void DieAt(const std::string& path)
    {
        if (diesAt.empty() || path.size() < diesAt.size() ||
            path.compare(path.size() - diesAt.size(), std::string::npos, diesAt) != 0) {
            return;
        }
        // The handles are closed below the counting layer, as the system does for a killed
        // program. Left open, they would block the store that comes next.
        for (const auto& open : open_) SystemStoreFiles().Close(open.first);
        open_.clear();
        // Cleared before the throw, so the stop happens once and calls made while the exception
        // unwinds do not throw again.
        diesAt.clear();
        throw Killed();
    }

    std::map<intptr_t, std::string> open_;
};

}  // namespace

// A store of an activity, which lies in the logs of both its owners, killed on its way: the
// owners' lists agree again at the next start or the next store for the two, on the state the
// last completed store left.
TEST_F(LocalStoreFixture, AStoreOfTwoOwnersKilledOnItsWayIsSettledToTheLastCompletedState)
{
    const std::string sep(1, SystemStoreFiles().Separator());
    // The owners' logs are written in ascending order, so a stop at the log of 10003 leaves the
    // change in the log of 10002 only.
    const std::string higherLog = "10003" + sep + "activity0100";
    const std::string note = "activity0100..10002-10003";
    struct Case {
        const char* what;
        int32_t serial;
        int32_t operation;
        const char* text;
        std::string diesAt;
        bool atRemoval;
        const char* settled;  // both lists after the settling
    };
    // The cases follow the order of such a store: write the note, write the lower owner's log,
    // write the higher owner's, remove the note. Up to the third step the store is undone. Once
    // both logs hold the change, only the note's removal is outstanding, and settling must keep
    // the change.
    const Case cases[] = {
        {"an addition between the logs", 2, kRecordAdd, "new", higherLog, false, " 1:text"},
        {"a change between the logs", 1, kRecordChange, "changed", higherLog, false, " 1:text"},
        {"a deletion between the logs", 1, kRecordDelete, "text", higherLog, false, " 1:text"},
        {"a change before either log", 1, kRecordChange, "changed", note, false, " 1:text"},
        {"a change after both logs", 1, kRecordChange, "changed", note, true, " 1:changed"},
    };
    auto activity = [](int32_t serial, int32_t operation, const char* text) {
        // The higher owner is named first on purpose: the note's name and the order of the logs go
        // by the owners' numbers, not by the fields.
        return ServiceRecord(kRecordKindActivity, "activity0100", 0, serial, operation, text, 10003,
                             10002);
    };
    auto store1 = [](LocalStore& store, const std::vector<uint8_t>& record) {
        return store.StoreRecord(kRecordKindActivity, "activity0100", 0, LocalStore::kAppend,
                                 record.data(), static_cast<int32_t>(record.size()), nullptr);
    };
    for (const Case& c : cases) {
        for (bool byStart : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (byStart ? ", the next start" : ", the next store"));
            SetUp();
            {
                DyingFiles files;
                LocalStore killed(dataPath_.c_str(), files);
                ASSERT_EQ(store1(killed, activity(1, kRecordAdd, "text")), 1);
                // Set only after the first store, which has to complete and leave record 1 as the
                // state to return to.
                files.diesAt = c.diesAt;
                files.atRemoval = c.atRemoval;
                EXPECT_THROW(store1(killed, activity(c.serial, c.operation, c.text)),
                             DyingFiles::Killed);
            }
            // A new store with the system's own files takes the part of the restarted program. The
            // inner scope has ended the stopped one by then.
            LocalStore store(dataPath_.c_str());
            std::string expected = c.settled;
            if (byStart) {
                EXPECT_EQ(store.SettleInterruptedStores(), 1);
            } else {
                // No settling is asked for here: a store for the same two owners must do it before
                // it appends, or record 3 would land on lists that disagree.
                ASSERT_EQ(store1(store, activity(3, kRecordAdd, "later")), 1);
                expected += " 3:later";
            }
            EXPECT_EQ(ListOf(store, kRecordKindActivity, "activity0100", 10002), expected);
            EXPECT_EQ(ListOf(store, kRecordKindActivity, "activity0100", 10003), expected);
            // A note left behind would have the same store settled again later, over records added
            // since.
            EXPECT_FALSE(fs::exists(Path(note)));
        }
    }
}

TEST_F(LocalStoreFixture, AFailedAppendLeavesTheLogAsItWas)
{
    // The changes of one store: the owner folder, the log's open, the entry's write.
    const int kWriteOfTheStore = 3;
    // With 1 the log does not exist yet when the write fails; with 2 it already holds a record
    // that must survive.
    for (int32_t failing : {1, 2}) {
        SetUp();
        FaultyFiles files;
        LocalStore store(dataPath_.c_str(), files);
        for (int32_t serial = 1; serial < failing; ++serial) {
            ASSERT_EQ(Store(store, serial), 1);
        }
        const std::vector<uint8_t> before = ReadBytes(LogPath());
        // Changes are counted from the creation of the file layer, so the steps of the stores
        // already done are added to reach the third step of the next one.
        files.failAt = files.changes + kWriteOfTheStore;
        EXPECT_EQ(Store(store, failing), 0) << failing;
        EXPECT_EQ(ReadBytes(LogPath()), before) << failing;
    }
    // A message stored for two owners is stored for both or for neither.
    FaultyFiles files;
    LocalStore store(dataPath_.c_str(), files);
    const std::vector<uint8_t> message =
        ServiceRecord(kRecordKindMessage, "Message0100", 0, 1, kRecordAdd, "hello", 10001, 10002);
    ASSERT_EQ(store.StoreRecord(kRecordKindMessage, "Message0100", 0, LocalStore::kAppend,
                                message.data(), static_cast<int32_t>(message.size()), nullptr),
              1);
    const std::string first = Path("10001/Message0100");
    const std::string second = Path("10002/Message0100");
    const std::vector<uint8_t> firstBefore = ReadBytes(first);
    const std::vector<uint8_t> secondBefore = ReadBytes(second);
    // Two folders and two opens, then the first owner's write and the second's.
    files.failAt = files.changes + 6;
    EXPECT_EQ(store.StoreRecord(kRecordKindMessage, "Message0100", 0, LocalStore::kAppend,
                                message.data(), static_cast<int32_t>(message.size()), nullptr),
              0);
    EXPECT_EQ(ReadBytes(first), firstBefore);
    EXPECT_EQ(ReadBytes(second), secondBefore);
}

TEST_F(LocalStoreFixture, CompactionLeavesTheSurvivorsAndNoBackup)
{
    LocalStore store(dataPath_.c_str());
    ASSERT_EQ(Store(store, 1, 0, "A"), 1);
    ASSERT_EQ(Store(store, 1, 1, "A changed"), 1);
    ASSERT_EQ(Store(store, 2, 0, "B"), 1);
    ASSERT_EQ(Store(store, 2, 2, "B"), 1);
    store.Compact(LogPath().c_str());
    ASSERT_EQ(store.GetLastStatus(), 1);
    EXPECT_FALSE(fs::exists("FERROWYN.bak"));
    int32_t position = 0;
    uint32_t stamps[2] = {0, 0};
    std::vector<std::vector<uint8_t>> records;
    ASSERT_EQ(Read(store, position, stamps, &records), 1);
    ASSERT_EQ(records.size(), 1u);
    // The change is folded into the record: the survivor is an addition with the changed text, so
    // a reader starting at 0 needs no earlier entry to apply it to.
    EXPECT_EQ(records[0],
              ServiceRecord(kRecordKindSchedule, kTag, kOwner, 1, kRecordAdd, "A changed"));

    // Logs of other names, and files that are no logs, are left alone.
    const std::vector<uint8_t> compacted = ReadBytes(LogPath());
    // The same bytes under another name show that the clean-up goes by the log's name and not only
    // by its content.
    const std::string other = Path(std::to_string(kOwner) + "/Other");
    WriteBytes(other, compacted);
    store.Compact(other.c_str());
    EXPECT_EQ(store.GetLastStatus(), 0);
    EXPECT_EQ(ReadBytes(other), compacted);
    store.Compact(Path("missing").c_str());
    EXPECT_EQ(store.GetLastStatus(), 0);
}

TEST_F(LocalStoreFixture, AFailureAtAnyCompactionStepLeavesTheLogAsItWas)
{
    int failures = 0;
    // Each round lets the next change fail and starts from a fresh log. The loop ends with the
    // first round in which the clean-up gets through because it has fewer changes than failAt.
    for (int failAt = 1; failAt < 20; ++failAt) {
        fs::remove_all(dataPath_);
        fs::create_directory(dataPath_);
        // The log is written through the system's own files, so that these stores do not use up
        // the count of changes.
        LocalStore writer(dataPath_.c_str());
        ASSERT_EQ(Store(writer, 1, 0, "A"), 1);
        ASSERT_EQ(Store(writer, 2, 0, "B"), 1);
        ASSERT_EQ(Store(writer, 2, 2, "B"), 1);
        const std::vector<uint8_t> before = ReadBytes(LogPath());

        FaultyFiles files;
        files.failAt = failAt;
        LocalStore store(dataPath_.c_str(), files);
        store.Compact(LogPath().c_str());
        if (store.GetLastStatus() == 1) {
            // A success is accepted only if the planned failure was never reached; otherwise the
            // clean-up would have hidden a failed step.
            EXPECT_LT(files.changes, failAt) << "succeeded although a step failed";
            break;
        }
        ++failures;
        EXPECT_EQ(store.GetLastStatus(), LocalStore::kFailed) << failAt;
        EXPECT_EQ(ReadBytes(LogPath()), before) << failAt;
        EXPECT_FALSE(fs::exists("FERROWYN.bak")) << failAt;
    }
    // Guards against a loop that proves nothing: at least four different steps must have failed
    // before the first success.
    EXPECT_GE(failures, 4);
}

// A PC reading the log holds it open: the clean-up skips it, and an append waits until the
// reader lets go.
TEST_F(LocalStoreFixture, ABusyLogIsSkippedAndAnAppendWaitsForItsReader)
{
    LocalStore store(dataPath_.c_str());
    ASSERT_EQ(Store(store, 1), 1);
    ASSERT_EQ(Store(store, 1, 2), 1);
    intptr_t reader = 0;
    ASSERT_EQ(SystemStoreFiles().Open(LogPath(), LocalStoreFiles::kReadShared, &reader), 1);
    store.Compact(LogPath().c_str());
    EXPECT_EQ(store.GetLastStatus(), LocalStore::kBusy);
    // Closes the handle from a second thread, because the store below blocks the first one while
    // it waits.
    std::thread closing([reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        SystemStoreFiles().Close(reader);
    });
    EXPECT_EQ(Store(store, 2), 1);
    // A thread that is still joinable when it is destroyed ends the program, so no assertion that
    // returns early may stand between its start and this join.
    closing.join();
    int32_t position = 0;
    uint32_t stamps[2] = {0, 0};
    std::vector<std::vector<uint8_t>> records;
    ASSERT_EQ(Read(store, position, stamps, &records), 1);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(RecordInt(records[2], 8), 2);
}

// Another PC appending to a log holds its lock, which keeps out the PCs of other file servers
// too: a store waits for it within its bound and is done once, or not at all.
TEST_F(LocalStoreFixture, AnAppendWaitsForAnotherPcsLockWithinItsBound)
{
    FaultyFiles files;
    LocalStore store(dataPath_.c_str(), files);
    ASSERT_EQ(Store(store, 1), 1);
    // The lock is refused 20 times and then granted. The store must try again each time, yet
    // record 2 may appear in the log only once.
    files.lockRefusals = 20;
    ASSERT_EQ(Store(store, 2), 1);
    EXPECT_EQ(files.lockRefusals, 0);
    files.heldElsewhere = kTag;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Store(store, 3), 0);
    // The lower bound shows that the store used up its waiting time before giving up; a steady
    // clock is not moved by changes to the system time.
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(LocalStore::kLockWaitMs));
    int32_t position = 0;
    uint32_t stamps[2] = {0, 0};
    std::vector<std::vector<uint8_t>> records;
    // Reading works while the log's lock is still held elsewhere: readers do not wait for it.
    ASSERT_EQ(Read(store, position, stamps, &records), 1);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(RecordInt(records[1], 8), 2);

    // A record of two owners: their logs are locked in the owners' order, whichever field
    // names which, and a record whose second log another PC holds reaches neither log.
    const char* const tag = "activity0100";
    const std::string second = std::string("10003") + SystemStoreFiles().Separator() + tag;
    files.heldElsewhere.clear();
    files.locked.clear();
    // The owners are named as 10003, 10002, but the locks must be taken as 10002, 10003. If two
    // PCs locked the same pair in opposite orders, each could hold one log and wait for the other.
    const std::vector<uint8_t> both =
        ServiceRecord(kRecordKindActivity, tag, 0, 4, kRecordAdd, "text", 10003, 10002);
    ASSERT_EQ(store.StoreRecord(kRecordKindActivity, tag, 0, LocalStore::kAppend, both.data(),
                                static_cast<int32_t>(both.size()), nullptr),
              1);
    EXPECT_EQ(files.locked, (std::vector<std::string>{Path(std::string("10002/") + tag),
                                                      Path(std::string("10003/") + tag)}));
    // The first log, that of 10002, can be locked and only the second is refused. Nothing may be
    // written until both locks are held, or the owners' lists would differ.
    files.heldElsewhere = second;
    const std::vector<uint8_t> refused =
        ServiceRecord(kRecordKindActivity, tag, 0, 5, kRecordAdd, "text", 10002, 10003);
    EXPECT_EQ(store.StoreRecord(kRecordKindActivity, tag, 0, LocalStore::kAppend, refused.data(),
                                static_cast<int32_t>(refused.size()), nullptr),
              0);
    for (int32_t owner : {10002, 10003}) {
        std::vector<uint8_t> buffer(4096);
        uint32_t ownerStamps[2] = {0, 0};
        int32_t bytes = 0;
        int32_t recordBytes = 0;
        ASSERT_EQ(store.ReadRecords(kRecordKindActivity, tag, owner, 0, buffer.data(), 4096,
                                    ownerStamps, &bytes, &recordBytes),
                  1);
        const auto stored = RecordsOf(buffer.data(), recordBytes);
        ASSERT_EQ(stored.size(), 1u) << owner;
        EXPECT_EQ(RecordInt(stored[0], 8), 4) << owner;
    }
}

TEST_F(LocalStoreFixture, NamedBlocksLieUnderTheirKeysAndTheirFoldersGoWhenEmpty)
{
    LocalStore store(dataPath_.c_str());
    std::vector<uint8_t> block(5000);
    for (size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<uint8_t>(i);
    }
    // Neither 1234 nor 567 exists yet, and one write creates one level at most. The two writes
    // that follow create them one after the other.
    ASSERT_EQ(store.WriteFile("Settings", 1234, 5, 6, 7, 5000, block.data()), LocalStore::kFailed)
        << "only the last folder level is created";
    ASSERT_EQ(store.WriteFile("Settings", 1234, 0, 0, 0, 5000, block.data()), 1);
    ASSERT_EQ(store.WriteFile("Settings", 1234, 5, 6, 7, 5000, block.data()), 1);
    EXPECT_EQ(ReadBytes(Path("1234/Settings")), block);
    EXPECT_EQ(ReadBytes(Path("1234/567/Settings")), block);

    std::vector<uint8_t> buffer(4096);
    int32_t bytes = 0;
    EXPECT_EQ(store.ReadFile("Settings", 1234, 5, 6, 7, 4096, buffer.data(), &bytes),
              LocalStore::kBufferTooSmall);
    // The size is reported even when the buffer is too small, so the caller can provide one that
    // fits and read again.
    EXPECT_EQ(bytes, 5000);
    buffer.resize(5000);
    ASSERT_EQ(store.ReadFile("Settings", 1234, 5, 6, 7, 5000, buffer.data(), &bytes), 1);
    EXPECT_EQ(buffer, block);

    // A block of no bytes is a valid block: a null pointer is accepted along with length 0, and
    // reading it is a success and not a missing file.
    ASSERT_EQ(store.WriteFile("Empty", 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(store.ReadFile("Empty", 0, 0, 0, 0, 0, nullptr, &bytes), 1);
    EXPECT_EQ(bytes, 0);

    EXPECT_EQ(store.DeleteFile("Settings", 1234, 5, 6, 7), 1);
    // The folder goes together with its last block. The second deletion then fails like that of
    // any missing block.
    EXPECT_FALSE(fs::exists(Path("1234/567")));
    EXPECT_EQ(store.DeleteFile("Settings", 1234, 5, 6, 7), LocalStore::kFailed);
    EXPECT_EQ(store.ReadFile("Settings", 1234, 5, 6, 7, 5000, buffer.data(), &bytes),
              LocalStore::kFailed);
}

TEST_F(LocalStoreFixture, ABlockIsReplacedWholeOrNotAtAll)
{
    const std::vector<uint8_t> old(5000, 0x11);
    const std::vector<uint8_t> renewed(7000, 0x22);
    const std::string path = Path("1234/Settings");
    int failures = 0;
    for (int failAt = 1; failAt < 20; ++failAt) {
        LocalStore writer(dataPath_.c_str());
        // Puts the old block back before each round, so every failure is measured against the same
        // 5000 bytes.
        ASSERT_EQ(writer.WriteFile("Settings", 1234, 0, 0, 0, 5000, old.data()), 1);
        FaultyFiles files;
        files.failAt = failAt;
        LocalStore store(dataPath_.c_str(), files);
        const int result = store.WriteFile("Settings", 1234, 0, 0, 0, 7000, renewed.data());
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Path("1234"))) {
            names.push_back(entry.path().filename().string());
        }
        // The folder may hold nothing besides the block, so a new version written next to it must
        // be gone after a failure as well as after a success.
        EXPECT_EQ(names, std::vector<std::string>{"Settings"}) << failAt;
        if (result == 1) {
            EXPECT_EQ(ReadBytes(path), renewed);
            break;
        }
        ++failures;
        EXPECT_EQ(result, LocalStore::kFailed) << failAt;
        EXPECT_EQ(ReadBytes(path), old) << failAt;
    }
    EXPECT_GE(failures, 3);

    // A PC reading the block meanwhile reads one whole block, and so does the next reader.
    LocalStore store(dataPath_.c_str());
    ASSERT_EQ(store.WriteFile("Settings", 1234, 0, 0, 0, 5000, old.data()), 1);
    intptr_t reader = 0;
    ASSERT_EQ(SystemStoreFiles().Open(path, LocalStoreFiles::kReadShared, &reader), 1);
    // Whether a block can be replaced while it is open is left to the system, so both results are
    // accepted. What counts is that the open reader still sees the old block whole and that the
    // path holds the version matching the result.
    const int result = store.WriteFile("Settings", 1234, 0, 0, 0, 7000, renewed.data());
    std::vector<uint8_t> seen(5000);
    EXPECT_EQ(SystemStoreFiles().ReadAt(reader, 0, seen.data(), 5000), 1);
    SystemStoreFiles().Close(reader);
    EXPECT_EQ(seen, old);
    EXPECT_EQ(ReadBytes(path), result == 1 ? renewed : old);
}

TEST_F(LocalStoreFixture, NamesThatCouldLeaveTheDataFolderAreRefused)
{
    LocalStore store(dataPath_.c_str());
    const std::vector<uint8_t> record =
        ServiceRecord(kRecordKindSchedule, "x", kOwner, 1, kRecordAdd);
    uint8_t buffer[64];
    int32_t bytes = 0;
    uint32_t stamps[2] = {0, 0};
    for (const char* name :
         {"..", "..\\..\\x", "a/b", "a\\b", "c:x", "", "12345678901234567890123456789012"}) {
        EXPECT_EQ(store.ReadRecords(kRecordKindSchedule, name, kOwner, 0, buffer, 64, stamps,
                                    &bytes, &bytes),
                  LocalStore::kBadArgument)
            << name;
        // Storing a record reports a refused name with 0, like any other store that did not
        // happen, while the other calls return a code of their own.
        EXPECT_EQ(store.StoreRecord(kRecordKindSchedule, name, kOwner, LocalStore::kAppend,
                                    record.data(), static_cast<int32_t>(record.size()), nullptr),
                  0)
            << name;
        EXPECT_EQ(store.ReadFile(name, 0, 0, 0, 0, 64, buffer, &bytes), LocalStore::kBadArgument)
            << name;
        EXPECT_EQ(store.WriteFile(name, 0, 0, 0, 0, 1, buffer), LocalStore::kBadArgument) << name;
        EXPECT_EQ(store.DeleteFile(name, 0, 0, 0, 0), LocalStore::kBadArgument) << name;
    }
    LocalStore noFolder("");
    EXPECT_EQ(noFolder.ReadFile("x", 0, 0, 0, 0, 64, buffer, &bytes), LocalStore::kBadArgument);
    EXPECT_EQ(noFolder.WriteFile("x", 0, 0, 0, 0, 1, buffer), LocalStore::kBadArgument);
    // The names are refused before anything is created: not even an owner's folder has appeared.
    EXPECT_TRUE(fs::is_empty(dataPath_));
}

TEST_F(LocalStoreFixture, AReadOnlyDataFolderFailsEveryWriteAndKeepsItsData)
{
    LocalStore writer(dataPath_.c_str());
    ASSERT_EQ(Store(writer, 1), 1);
    ASSERT_EQ(Store(writer, 1, 2), 1);
    const std::vector<uint8_t> before = ReadBytes(LogPath());

    // The first two records come from a writer without this limit, so there is data to keep and a
    // deletion for the clean-up to work on.
    FaultyFiles files;
    files.readOnly = true;
    LocalStore store(dataPath_.c_str(), files);
    EXPECT_EQ(Store(store, 2), 0);
    uint8_t block[4] = {1, 2, 3, 4};
    EXPECT_EQ(store.WriteFile("Block", 0, 0, 0, 0, 4, block), LocalStore::kFailed);
    EXPECT_EQ(store.WriteFile("Block", kOwner, 0, 0, 0, 4, block), LocalStore::kFailed);
    store.Compact(LogPath().c_str());
    EXPECT_EQ(store.GetLastStatus(), LocalStore::kFailed);
    EXPECT_EQ(ReadBytes(LogPath()), before);
    int32_t position = 0;
    uint32_t stamps[2] = {0, 0};
    // Reading needs no change to the folder and must go on working.
    EXPECT_EQ(Read(store, position, stamps), 1);
}

TEST_F(LocalStoreFixture, AVanishedDataFolderFailsWithoutCreatingIt)
{
    const std::string gone = dataPath_ + "_gone";
    LocalStore store(gone.c_str());
    int32_t position = 0;
    uint32_t stamps[2] = {0, 0};
    EXPECT_EQ(store.ReadRecords(kRecordKindSchedule, kTag, kOwner, 0, nullptr, 0, stamps, &position,
                                &position),
              LocalStore::kFailed);
    uint8_t buffer[64];
    int32_t bytes = 0;
    // With a position above 0 the missing log counts as replaced. The reader starts over at 0 and
    // then gets the plain failure of the call before.
    EXPECT_EQ(store.ReadRecords(kRecordKindSchedule, kTag, kOwner, 100, buffer, 64, stamps, &bytes,
                                &bytes),
              LocalStore::kStale);
    const std::vector<uint8_t> record =
        ServiceRecord(kRecordKindSchedule, kTag, kOwner, 1, kRecordAdd);
    EXPECT_EQ(store.StoreRecord(kRecordKindSchedule, kTag, kOwner, LocalStore::kAppend,
                                record.data(), static_cast<int32_t>(record.size()), nullptr),
              0);
    // A record kind of none is refused with the same 0 as a store that fails on disk.
    EXPECT_EQ(store.StoreRecord(kRecordKindNone, kTag, kOwner, LocalStore::kAppend, record.data(),
                                static_cast<int32_t>(record.size()), nullptr),
              0);
    EXPECT_EQ(store.ReadFile("Block", 0, 0, 0, 0, 64, buffer, &bytes), LocalStore::kFailed);
    EXPECT_EQ(store.WriteFile("Block", 0, 0, 0, 0, 4, buffer), LocalStore::kFailed);
    EXPECT_EQ(store.WriteFile("Block", kOwner, 0, 0, 0, 4, buffer), LocalStore::kFailed);
    EXPECT_EQ(store.DeleteFile("Block", 0, 0, 0, 0), LocalStore::kFailed);
    // Created anew, the folder would look like an empty but working store and hide that the data
    // has gone.
    EXPECT_FALSE(fs::exists(gone));
}
