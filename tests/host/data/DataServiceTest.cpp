/*
 * Drives DataService against real files in a folder and checks both its answers and what it leaves
 * on disk. Services opened on the same folder play separate PCs: one stores a record, and another
 * sees it through its first query or, once it holds the item, through FetchUpdates followed by a
 * query in mode 2. A store writes the key into the request's block, so later changes and deletions
 * are built from the block that came back. FaultyFiles takes the place of the plain file access
 * where a write has to fail or the size of the reads is measured.
 */
#include "host/data/DataService.h"

#include "foundation/DataRequest.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/FieldRecord.h"
#include "host/data/LocalStore.h"

#include "LocalStoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>

using namespace LocalStoreTest;
namespace fs = std::filesystem;
namespace Msg = MainWindowMessage;

namespace {

const char* const kTag = "Schedule0100";
const int32_t kUser = 10001;
const DataService::LocalTime kStarted = {2026, 12, 12, 9, 30, 15};
const int32_t kStartDate = 1261112;          // (2026 - 1900) * 10000 + 11 * 100 + 12
// 9 * 3600 + 30 * 60 + 15 = 34215 seconds. The counter in field 8 begins here and rises by one for
// each key given out, so the second store of a start gets 34215001.
const int32_t kStartCounter = 34215 * 1000;  // 9:30:15 in milliseconds

// The key fields 6, 7 and 8 start at zero because the store fills them in. Field 9 carries the
// operation and field 10 the number that a query in mode 1 looks for.
std::vector<uint8_t> NewRecord(int32_t kind, int32_t operation, int32_t number,
                               const std::string& text, int32_t first = 0, int32_t second = 0)
{
    std::map<int, int32_t> ints = {{1, kind}, {5, kUser},     {6, 0},      {7, 0},
                                   {8, 0},    {9, operation}, {10, number}};
    // Only kinds with owner fields get 40 and 42; for the others, first and second are ignored.
    if (HasOwnerFields(kind)) {
        ints[40] = first;
        ints[42] = second;
    }
    return BuildRecord(ints, kTag, text);
}

// Gives each test a folder of its own, named after the test and relative to the working directory.
// Nothing removes the folder afterwards, so its files can be looked at after a failure.
class DataServiceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataPath_ = std::string("service_") +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Logs only grow by appending, so a folder left by an earlier run would add its records to
        // the counts the tests expect.
        fs::remove_all(dataPath_);
        fs::create_directory(dataPath_);
    }

    // Stores one record through the service as a plug-in does; the block comes back with
    // its key.
    int Store(DataService& service, const std::vector<uint8_t>& record,
              std::vector<uint8_t>* stored = nullptr, int32_t kind = 1)
    {
        // The kind given here has to agree with field 1 of the record; tag and owner are fixed, so
        // records stored through this helper are asked for under kTag and kUser.
        DataRequest request(kind, kTag, kUser);
        request.AddBlock(record.data(), static_cast<unsigned>(record.size()));
        const int result = service.StoreRecords(&request);
        // Copied from the request and not from the argument, since the key is written into the
        // request's own block. After a refused store this is simply the block as the request holds
        // it.
        if (stored != nullptr) {
            stored->assign(request.GetBlock(0), request.GetBlock(0) + request.GetBlockLength(0));
        }
        return result;
    }

    // Mode 0 brings the whole item, mode 1 the records with the given number, and mode 2 the
    // changes fetched since they were last asked for. An empty list can mean an empty item or a
    // refused query; only result tells them apart, 1 for answered and 0 for refused.
    std::vector<std::vector<uint8_t>> Query(DataService& service, int mode, int32_t number = 0,
                                            int* result = nullptr)
    {
        DataRequest request(kRecordKindSchedule, kTag, kUser);
        request.SetRecordNo(number);
        const int answer = service.QueryItem(mode, &request);
        if (result != nullptr) {
            *result = answer;
        }
        std::vector<std::vector<uint8_t>> records;
        for (int i = 0; i < request.GetBlockCount(); ++i) {
            records.emplace_back(request.GetBlock(i),
                                 request.GetBlock(i) + request.GetBlockLength(i));
        }
        return records;
    }

    // The owner's number names the folder and the tag the file, as in
    // service_<test>/10001/Schedule0100.
    std::string LogPath() const
    {
        const char separator = SystemStoreFiles().Separator();
        return dataPath_ + separator + std::to_string(kUser) + separator + kTag;
    }

    std::string dataPath_;
};

}  // namespace

// Follows records from the writer's store to the second service's query, and checks the three key
// fields: start date, slot and counter.
TEST_F(DataServiceFixture, StoresAssignKeysInTheRequestAndOtherPcsFetchThem)
{
    DataService service(kUser, 3, dataPath_.c_str(), kStarted);
    std::vector<uint8_t> stored;
    ASSERT_EQ(Store(service, NewRecord(kRecordKindSchedule, kRecordAdd, 5, "first"), &stored), 0);
    EXPECT_EQ(RecordInt(stored, 6), kStartDate);
    EXPECT_EQ(RecordInt(stored, 7), 3);
    EXPECT_EQ(RecordInt(stored, 8), kStartCounter);
    ASSERT_EQ(Store(service, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "second"), &stored), 0);
    EXPECT_EQ(RecordInt(stored, 8), kStartCounter + 1);

    // Another PC's service on the same folder.
    DataService other(kUser + 1, 4, dataPath_.c_str(), kStarted);
    const auto all = Query(other, 0);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(RecordInt(all[0], 8), kStartCounter);
    // The records read by the first full query do not count as changes.
    EXPECT_EQ(Query(other, 2).size(), 0u);
    EXPECT_EQ(Query(other, 1, 5).size(), 1u);
    // Number 0 is matched like any other value: it finds the second record, which was stored with
    // 0, and not both.
    EXPECT_EQ(Query(other, 1, 0).size(), 1u);
    EXPECT_EQ(Query(other, 1, 7).size(), 0u);

    ASSERT_EQ(Store(service, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "third"), &stored), 0);
    EXPECT_EQ(Query(other, 2).size(), 0u) << "nothing fetched yet";
    EXPECT_EQ(other.FetchUpdates(kEveryRecordKind, 1), 1);
    const auto changes = Query(other, 2);
    ASSERT_EQ(changes.size(), 1u);
    // The reader receives the very bytes the writer's request came back with, key included.
    EXPECT_EQ(changes[0], stored);
    EXPECT_EQ(Query(other, 2).size(), 0u);

    // A message's key keeps the plug-in's date part and adds the start date to it.
    std::map<int, int32_t> fields = {{1, 2}, {5, kUser}, {6, 7},      {7, 0},         {8, 0},
                                     {9, 0}, {10, 0},    {40, kUser}, {42, kUser + 1}};
    ASSERT_EQ(Store(service, BuildRecord(fields, kTag, "msg"), &stored, 2), 0);
    // 1261112 + 7 = 1261119. For the schedule records above, whose date field was 0, the result
    // was the start date itself.
    EXPECT_EQ(RecordInt(stored, 6), kStartDate + 7);
    // The three schedule records took the counters +0, +1 and +2; messages draw from the same
    // counter, so this one gets +3.
    EXPECT_EQ(RecordInt(stored, 8), kStartCounter + 3);
}

// Goes through the reasons for a refusal and checks that none of them leaves a log file behind,
// since a caller takes kStoreDone as proof that the record is on disk.
TEST_F(DataServiceFixture, AStoreAnswersStoredOnlyAfterAWrite)
{
    DataService service(kUser, 3, dataPath_.c_str(), kStarted);
    const std::string log = dataPath_ + SystemStoreFiles().Separator() + std::to_string(kUser) +
                            SystemStoreFiles().Separator() + kTag;
    EXPECT_EQ(service.StoreRecords(nullptr), Msg::kStoreNoRequest);
    DataRequest empty(1, kTag, kUser);
    EXPECT_EQ(service.StoreRecords(&empty), Msg::kStoreNotRecord);

    // Field 9 is missing, so the record does not say whether it adds, changes or deletes.
    std::map<int, int32_t> noOperation = {{1, 1}, {5, kUser}, {6, 0}, {7, 0}, {8, 0}};
    EXPECT_EQ(Store(service, BuildRecord(noOperation, kTag)), Msg::kStoreNotRecord);
    std::vector<uint8_t> cut = NewRecord(kRecordKindSchedule, kRecordAdd, 0, "text");
    // Two bytes short, the last text now runs past the end of the block.
    cut.resize(cut.size() - 2);
    EXPECT_EQ(Store(service, cut), Msg::kStoreNotRecord);
    // Kind 3 needs the owner fields 40 and 42, which are left out here.
    std::map<int, int32_t> noOwners = {{1, 3}, {5, kUser}, {6, 0}, {7, 0}, {8, 0}, {9, 0}};
    EXPECT_EQ(Store(service, BuildRecord(noOwners, kTag), nullptr, 3), Msg::kStoreNotRecord);
    EXPECT_FALSE(fs::exists(log));

    service.SetState(DataService::kSuspended);
    EXPECT_EQ(Store(service, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "x")),
              Msg::kStoreRefused);
    service.SetState(DataService::kRunning);
    EXPECT_FALSE(fs::exists(log));

    // The data folder itself is not created by a store; if it is missing, the write fails and the
    // caller is told so.
    DataService vanished(kUser, 3, (dataPath_ + "_gone").c_str(), kStarted);
    EXPECT_EQ(Store(vanished, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "x")),
              Msg::kStoreFolderWriteFailed);
}

// Whether a change is refused depends on what the storing service has fetched: the same block is
// accepted before the deletion is fetched and refused after it.
TEST_F(DataServiceFixture, ChangingARecordFetchedAsDeletedIsRefusedButChangingANewOneIsNot)
{
    DataService service(kUser, 3, dataPath_.c_str(), kStarted);
    DataService other(kUser + 1, 4, dataPath_.c_str(), kStarted);
    std::vector<uint8_t> added;
    ASSERT_EQ(Store(service, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "added"), &added), 0);
    Query(service, 0);
    ASSERT_EQ(Query(other, 0).size(), 1u);

    // The change of a record whose addition is still among the changes is written.
    std::vector<uint8_t> change = added;
    // Only the operation is altered, 1 for a change and 2 for a deletion; the key stays, and it is
    // the key that ties the block to the stored record.
    WriteInt32At(change, 9, 1);
    ASSERT_EQ(Store(other, change), 0);
    // Storing the same change twice is no conflict, because the record still exists.
    ASSERT_EQ(Store(other, change), 0);

    std::vector<uint8_t> deletion = added;
    WriteInt32At(deletion, 9, 2);
    ASSERT_EQ(Store(service, deletion), 0);
    // Without this fetch the other service would not yet hold the deletion that the two refusals
    // below rest on.
    ASSERT_EQ(other.FetchUpdates(kEveryRecordKind, 1), 1);
    // The size is taken before the refused stores, so that an entry appended in spite of the
    // refusal would show.
    const auto sizeBefore =
        fs::file_size(dataPath_ + SystemStoreFiles().Separator() + std::to_string(kUser) +
                      SystemStoreFiles().Separator() + kTag);
    EXPECT_EQ(Store(other, change), Msg::kStoreChangeConflict);
    EXPECT_EQ(Store(other, deletion), Msg::kStoreDeletionConflict);
    EXPECT_EQ(fs::file_size(dataPath_ + SystemStoreFiles().Separator() + std::to_string(kUser) +
                            SystemStoreFiles().Separator() + kTag),
              sizeBefore);
    EXPECT_EQ(Query(other, 0).size(), 0u);
}

// A reader remembers how far it has read a log. Compaction rewrites the entries before that point,
// so reading on from there would miss records or start in the middle of an entry.
TEST_F(DataServiceFixture, AnItemWhoseLogWasCompactedIsReadAgainFromTheStart)
{
    DataService service(kUser, 3, dataPath_.c_str(), kStarted);
    std::vector<uint8_t> first;
    ASSERT_EQ(Store(service, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "one"), &first), 0);
    ASSERT_EQ(Store(service, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "two")), 0);
    WriteInt32At(first, 9, 2);
    ASSERT_EQ(Store(service, first), 0);

    DataService reader(kUser + 1, 4, dataPath_.c_str(), kStarted);
    // The log has three entries, two additions and a deletion, which leave one record. The reader
    // has now read all three.
    ASSERT_EQ(Query(reader, 0).size(), 1u);

    LocalStore cleaner(dataPath_.c_str());
    const char separator = SystemStoreFiles().Separator();
    cleaner.Compact((dataPath_ + separator + std::to_string(kUser) + separator + kTag).c_str());
    ASSERT_EQ(cleaner.GetLastStatus(), 1);
    // One entry is left after compaction, and five more make six against the three the reader had
    // read. The log is longer than before, so its length alone cannot show that it was rewritten.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(Store(service, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "after")), 0);
    }
    EXPECT_EQ(reader.FetchUpdates(kEveryRecordKind, 1), DataService::kFetchStale);
    // After the stale answer the query reads the log anew: the surviving record and the five
    // stored after it.
    EXPECT_EQ(Query(reader, 0).size(), 6u);
    EXPECT_EQ(reader.FetchUpdates(kEveryRecordKind, 1), 1);
}

// Two writers that give out the same keys (one slot, one start): the second record stored under
// a key the reader holds is not taken, nor told as a change that would take the held record's
// place in a plug-in's view; a new start keeps the same record.
TEST_F(DataServiceFixture, AnAdditionUnderAKeyAlreadyHeldLeavesTheHeldRecord)
{
    DataService first(kUser, 1, dataPath_.c_str(), kStarted);
    ASSERT_EQ(Store(first, NewRecord(kRecordKindSchedule, kRecordAdd, 5, "audit")), 0);
    DataService reader(kUser + 1, 4, dataPath_.c_str(), kStarted);
    ASSERT_EQ(Query(reader, 0).size(), 1u);

    // This service stores without having queried the item, so it cannot know that the key is taken
    // and gives out the counter 34215000 a second time. In the next test the query comes first.
    DataService second(kUser, 1, dataPath_.c_str(), kStarted);
    std::vector<uint8_t> stored;
    ASSERT_EQ(Store(second, NewRecord(kRecordKindSchedule, kRecordAdd, 6, "other"), &stored), 0);
    ASSERT_EQ(RecordInt(stored, 8), kStartCounter);
    ASSERT_EQ(reader.FetchUpdates(kEveryRecordKind, 1), 1);
    EXPECT_EQ(Query(reader, 2).size(), 0u);
    // The result has to be the same for the reader, which held the first record when the second
    // arrived, and for the second writer, which reads both entries from the log only now.
    for (DataService* service : {&reader, &second}) {
        const auto held = Query(*service, 0);
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(RecordInt(held[0], 10), 5);
    }
}

// A second start of the slot whose clock reads the first start's time again gives out keys
// past those its owner's item holds: the first start's record stays, and so does the new one.
TEST_F(DataServiceFixture, AStartOfTheSameSlotAtTheSameClockTimePassesOverTheKeysItsItemHolds)
{
    DataService first(kUser, 1, dataPath_.c_str(), kStarted);
    ASSERT_EQ(Query(first, 0).size(), 0u);
    ASSERT_EQ(Store(first, NewRecord(kRecordKindSchedule, kRecordAdd, 5, "audit")), 0);

    DataService again(kUser, 1, dataPath_.c_str(), kStarted);
    // This query loads the item with the key ending in 34215000; the store below then passes over
    // that counter and takes 34215001.
    ASSERT_EQ(Query(again, 0).size(), 1u);
    std::vector<uint8_t> stored;
    ASSERT_EQ(Store(again, NewRecord(kRecordKindSchedule, kRecordAdd, 6, "visit"), &stored), 0);
    EXPECT_EQ(RecordInt(stored, 8), kStartCounter + 1);
    ASSERT_EQ(again.FetchUpdates(kEveryRecordKind, 1), 1);
    std::vector<int32_t> numbers;
    for (const auto& record : Query(again, 0)) {
        numbers.push_back(RecordInt(record, 10));
    }
    EXPECT_EQ(numbers, (std::vector<int32_t>{5, 6}));
}

// Named blocks answer 1 for success and 0 for failure, unlike StoreRecords, where 0 means stored.
TEST_F(DataServiceFixture, NamedBlocksFailWithZeroOnEveryBackEndFailure)
{
    DataService service(kUser, 3, dataPath_.c_str(), kStarted);
    std::vector<uint8_t> block(5000, 0x5A);
    DataRequest write(kRecordKindNone, "Settings", kUser);
    write.AddBlock(block.data(), static_cast<unsigned>(block.size()));
    ASSERT_EQ(service.WriteFile(&write), 1);

    DataRequest read(kRecordKindNone, "Settings", kUser);
    ASSERT_EQ(service.ReadFile(&read), 1);
    ASSERT_EQ(read.GetBlockCount(), 1);
    EXPECT_EQ(std::vector<uint8_t>(read.GetBlock(0), read.GetBlock(0) + read.GetBlockLength(0)),
              block);
    EXPECT_EQ(service.FreeBlocks(&read), 1);

    // As a file name this tag would mean the parent folder, so reading, writing and deleting are
    // each refused.
    DataRequest bad(kRecordKindNone, "..", kUser);
    EXPECT_EQ(service.ReadFile(&bad), 0);
    EXPECT_EQ(bad.GetBlockCount(), 0);
    bad.AddBlock(block.data(), 4);
    EXPECT_EQ(service.WriteFile(&bad), 0);
    EXPECT_EQ(service.DeleteFile(&bad), 0);

    DataRequest remove(kRecordKindNone, "Settings", kUser);
    EXPECT_EQ(service.DeleteFile(&remove), 1);
    // The block is already gone; deleting or reading a missing block is a failure and not an empty
    // success.
    EXPECT_EQ(service.DeleteFile(&remove), 0);
    EXPECT_EQ(service.ReadFile(&remove), 0);
}

// Sets up one log with a deleted record, two with a changed record and one named block, then
// checks that the clean-up shortens the logs and does not take the block for one of them.
TEST_F(DataServiceFixture, TheCleanUpCompactsTheLogsOfEveryOwnerAndLeavesBlocksAlone)
{
    DataService service(kUser, 3, dataPath_.c_str(), kStarted);
    std::vector<uint8_t> added;
    ASSERT_EQ(Store(service, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "one"), &added), 0);
    WriteInt32At(added, 9, 2);
    ASSERT_EQ(Store(service, added), 0);
    std::map<int, int32_t> fields = {{1, 3}, {5, kUser}, {6, 0},      {7, 0},
                                     {8, 0}, {9, 0},     {40, kUser}, {42, kUser + 5}};
    // A record with two owners is written to the logs of both, here 10001 and 10006, although it
    // is stored by one request.
    DataRequest add(kRecordKindActivity, "activity0100", kUser);
    const std::vector<uint8_t> todo = BuildRecord(fields, "activity0100", "todo");
    add.AddBlock(todo.data(), static_cast<unsigned>(todo.size()));
    ASSERT_EQ(service.StoreRecords(&add), 0);
    // The change must carry the key the store gave out, so it is built from the returned block.
    std::vector<uint8_t> activity(add.GetBlock(0), add.GetBlock(0) + add.GetBlockLength(0));
    WriteInt32At(activity, 9, 1);
    DataRequest change(kRecordKindActivity, "activity0100", kUser);
    change.AddBlock(activity.data(), static_cast<unsigned>(activity.size()));
    ASSERT_EQ(service.StoreRecords(&change), 0);
    DataRequest block(kRecordKindNone, "Settings", kUser);
    // 22 is the length of the text without its closing NUL.
    block.AddBlock("plain bytes of a block", 22);
    ASSERT_EQ(service.WriteFile(&block), 1);
    const char separator = SystemStoreFiles().Separator();
    const std::string blockPath =
        dataPath_ + separator + std::to_string(kUser) + separator + "Settings";
    const std::vector<uint8_t> blockBytes = ReadBytes(blockPath);

    // Three logs: the schedule log and the activity logs of both owners.
    EXPECT_EQ(service.CleanUpData(), 3);
    EXPECT_EQ(ReadBytes(blockPath), blockBytes);
    // Nothing is left to compact, so a second run counts no log.
    EXPECT_EQ(service.CleanUpData(), 0);

    DataService reader(kUser + 5, 4, dataPath_.c_str(), kStarted);
    DataRequest query(kRecordKindActivity, "activity0100", kUser + 5);
    ASSERT_EQ(reader.QueryItem(0, &query), 1);
    ASSERT_EQ(query.GetBlockCount(), 1);
    // Compaction folds the change into the addition, so the record comes back with operation 0.
    // The copy in the second owner's log names that owner in field 5, and the expected bytes are
    // adjusted for both.
    WriteInt32At(activity, 9, 0);
    WriteInt32At(activity, 5, kUser + 5);
    EXPECT_EQ(std::vector<uint8_t>(query.GetBlock(0), query.GetBlock(0) + query.GetBlockLength(0)),
              activity);

    DataService vanished(kUser, 3, (dataPath_ + "_gone").c_str(), kStarted);
    EXPECT_EQ(vanished.CleanUpData(), LocalStore::kFailed);
}

namespace {

// While suspended, the service still reads and writes named blocks but refuses queries, stores,
// fetches and the deletion of blocks. What others store in the meantime must not be lost.
TEST_F(DataServiceFixture, SuspendedServiceServesOnlyNamedBlocksUntilResumed)
{
    DataService service(kUser, 3, dataPath_.c_str(), kStarted);
    DataService other(kUser + 1, 4, dataPath_.c_str(), kStarted);
    ASSERT_EQ(Store(service, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "before")), 0);
    ASSERT_EQ(Query(other, 0).size(), 1u);
    DataRequest write(kRecordKindNone, "Settings", kUser);
    write.AddBlock("block", 5);

    other.Suspend();
    int answer = -1;
    // The item was loaded before the suspension and holds a record, so the empty list comes from
    // the refusal, as the answer 0 confirms.
    EXPECT_TRUE(Query(other, 0, 0, &answer).empty());
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(Store(other, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "while")),
              Msg::kStoreRefused);
    ASSERT_EQ(Store(service, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "elsewhere")), 0);
    EXPECT_EQ(other.FetchUpdates(kEveryRecordKind, 1), 0);
    EXPECT_EQ(other.FetchUpdates(kEveryRecordKind, 0), 0);
    EXPECT_EQ(other.WriteFile(&write), 1);
    DataRequest read(kRecordKindNone, "Settings", kUser);
    EXPECT_EQ(other.ReadFile(&read), 1);
    EXPECT_EQ(read.GetBlockCount(), 1);
    // The block exists, having just been read; the same request succeeds after the resume.
    EXPECT_EQ(other.DeleteFile(&read), 0);
    // Blocks are not taken back while suspended; the request keeps them.
    EXPECT_EQ(other.FreeBlocks(&read), 0);
    EXPECT_EQ(read.GetBlockCount(), 1);

    other.Resume();
    // The fetch goes on where the last reading of the log ended, so the record stored during the
    // suspension arrives as one change.
    EXPECT_EQ(other.FetchUpdates(kEveryRecordKind, 1), 1);
    EXPECT_EQ(Query(other, 2).size(), 1u);
    EXPECT_EQ(Store(other, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "after")), 0);
    EXPECT_EQ(other.DeleteFile(&read), 1);
    EXPECT_EQ(other.FreeBlocks(&read), 1);
}

// Resume ends only a suspension. If it set the service running whatever its state, a suspend and
// resume would let a refused session back in.
TEST_F(DataServiceFixture, ARefusedSessionStaysRefusedThroughSuspendAndResume)
{
    DataService service(kUser, 3, dataPath_.c_str(), kStarted);
    service.SetState(DataService::kRefused);
    service.Suspend();
    service.Resume();
    int answer = -1;
    Query(service, 0, 0, &answer);
    // A running service answers 1 even for an item without records, so 0 means that the refusal
    // still holds.
    EXPECT_EQ(answer, 0);
    DataRequest read(kRecordKindNone, "Settings", kUser);
    EXPECT_EQ(service.ReadFile(&read), 0);
    EXPECT_EQ(service.FetchUpdates(kEveryRecordKind, 0), 0);
}

// A fetch answers 1 even if it finds nothing new, so its answer cannot tell whether data came; the
// time can, and stays at -1 until then.
TEST_F(DataServiceFixture, TheLastUpdateTimeIsSetOnlyByAFetchThatBroughtData)
{
    DataService service(kUser, 3, dataPath_.c_str(), kStarted);
    DataService other(kUser + 1, 4, dataPath_.c_str(), kStarted);
    EXPECT_EQ(other.GetLastUpdateTime(), -1);
    Query(other, 0);
    EXPECT_EQ(other.FetchUpdates(kEveryRecordKind, 1), 1);
    EXPECT_EQ(other.GetLastUpdateTime(), -1) << "an empty log brings no data";

    ASSERT_EQ(Store(service, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "one")), 0);
    // The clock is read on both sides of the fetch, because the second may change in between and
    // an exact comparison would then fail.
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    EXPECT_EQ(other.FetchUpdates(kEveryRecordKind, 1), 1);
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    EXPECT_GE(other.GetLastUpdateTime(), before);
    EXPECT_LE(other.GetLastUpdateTime(), after);
}

TEST_F(DataServiceFixture, WhileMinimisedOnlyTheUsersOwnMessagesAreFetched)
{
    const char* const kMessageTag = "Message0100";
    DataService writer(kUser, 3, dataPath_.c_str(), kStarted);
    DataService reader(kUser + 1, 4, dataPath_.c_str(), kStarted);
    // Both items are queried before the window is minimised, so whatever mode 2 shows later came
    // with a fetch after this point.
    ASSERT_TRUE(Query(reader, 0).empty());
    DataRequest ownMessages(kRecordKindMessage, kMessageTag, kUser + 1);
    ASSERT_EQ(reader.QueryItem(0, &ownMessages), 1);

    reader.SetMinimized(true);
    ASSERT_EQ(Store(writer, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "schedule")), 0);
    std::map<int, int32_t> fields = {{1, 2}, {5, kUser + 1}, {6, 0},      {7, 0},         {8, 0},
                                     {9, 0}, {10, 0},        {40, kUser}, {42, kUser + 1}};
    const std::vector<uint8_t> message = BuildRecord(fields, kMessageTag, "hello");
    DataRequest send(kRecordKindMessage, kMessageTag, kUser + 1);
    send.AddBlock(message.data(), static_cast<unsigned>(message.size()));
    ASSERT_EQ(writer.StoreRecords(&send), 0);

    // The fetch counts as successful although it leaves the schedule record out; only the mode 2
    // queries below show which of the two items was updated.
    EXPECT_EQ(reader.FetchUpdates(kEveryRecordKind, 1), 1);
    DataRequest messages(kRecordKindMessage, kMessageTag, kUser + 1);
    ASSERT_EQ(reader.QueryItem(2, &messages), 1);
    EXPECT_EQ(messages.GetBlockCount(), 1);
    EXPECT_TRUE(Query(reader, 2).empty());

    // Restoring the window fetches at once what was held back.
    reader.SetMinimized(false);
    EXPECT_EQ(Query(reader, 2).size(), 1u);
}

}  // namespace

// Lets the entry's write fail in the first or the second of four stores. If the remains of the
// failed entry stayed in the way, readers could not get past them to the records stored later.
TEST_F(DataServiceFixture, AFailedStoreHidesNoRecordStoredAfterIt)
{
    // The changes of one store: the owner folder, the log's open, the entry's write.
    const int kWriteOfTheStore = 3;
    for (int failing : {1, 2}) {
        // The second round needs an empty folder again, or the three records of the first would be
        // counted with its own.
        SetUp();
        FaultyFiles files;
        DataService service(kUser, 3, dataPath_.c_str(), kStarted, files);
        for (int store = 1; store <= 4; ++store) {
            if (store == failing) {
                // The count runs on across stores, so the failing change is set relative to it:
                // with 3 changes made so far, the sixth fails, which is the third of this store.
                files.failAt = files.changes + kWriteOfTheStore;
            }
            EXPECT_EQ(Store(service, NewRecord(kRecordKindSchedule, kRecordAdd, 0,
                                               "record " + std::to_string(store))),
                      store == failing ? Msg::kStoreFolderWriteFailed : Msg::kStoreDone)
                << failing;
        }
        // A service that reads the log for the first time and the writer itself must agree on the
        // three records that were stored.
        DataService other(kUser + 1, 4, dataPath_.c_str(), kStarted);
        EXPECT_EQ(Query(other, 0).size(), 3u) << failing;
        EXPECT_EQ(Query(service, 0).size(), 3u) << failing;
    }
}

// The date comes from a plug-in and may be any 32-bit value, so adding the start date has to wrap
// around and must not overflow a signed integer.
TEST_F(DataServiceFixture, AMessageDateNearTheTopOfTheRangeWraps)
{
    DataService service(kUser, 3, dataPath_.c_str(), kStarted);
    // The second value is the smallest that passes the top: 2146222536 + 1261112 = 2147483648,
    // which wraps to INT32_MIN. With -1 the sum stays in range and gives 1261111.
    for (int32_t date : {INT32_MAX, INT32_MAX - kStartDate + 1, -1}) {
        std::map<int, int32_t> fields = {{1, 2}, {5, kUser}, {6, date},   {7, 0},     {8, 0},
                                         {9, 0}, {10, 0},    {40, kUser}, {42, kUser}};
        std::vector<uint8_t> stored;
        ASSERT_EQ(Store(service, BuildRecord(fields, kTag, "msg"), &stored, 2), 0) << date;
        // Compared as unsigned numbers, because the signed sum would be undefined behaviour in the
        // test itself.
        EXPECT_EQ(static_cast<uint32_t>(RecordInt(stored, 6)),
                  static_cast<uint32_t>(date) + static_cast<uint32_t>(kStartDate))
            << date;
    }
}

TEST_F(DataServiceFixture, ATagWithoutItsEndIsRefusedByEveryRequest)
{
    DataService service(kUser, 3, dataPath_.c_str(), kStarted);
    const std::vector<uint8_t> record = NewRecord(kRecordKindSchedule, kRecordAdd, 0, "text");
    const char kMark[] = "TagOfThisTest";
    // A plug-in's own code may leave all 32 bytes of the tag without a NUL.
    auto unended = [&](DataRequest& request) {
        char* bytes = reinterpret_cast<char*>(&request);
        // Looks for the tag in the bytes of the request, so the test need not know where it lies.
        // sizeof kMark takes in the closing NUL, and a request has to be built with kMark for the
        // search to succeed.
        char* tag = std::search(bytes, bytes + sizeof request, kMark, kMark + sizeof kMark);
        ASSERT_NE(tag, bytes + sizeof request);
        std::memset(tag, 'S', DataRequest::kTagSize);
    };
    for (int mode : {0, 1, 2}) {
        DataRequest query(kRecordKindSchedule, kMark, kUser);
        unended(query);
        EXPECT_EQ(service.QueryItem(mode, &query), 0) << mode;
        EXPECT_EQ(query.GetBlockCount(), 0) << mode;
    }
    DataRequest store(kRecordKindSchedule, kMark, kUser);
    unended(store);
    // The block is a complete record, so the refusal of the store can only come from the tag.
    store.AddBlock(record.data(), static_cast<unsigned>(record.size()));
    EXPECT_EQ(service.StoreRecords(&store), Msg::kStoreNotRecord);
    EXPECT_EQ(service.WriteFile(&store), 0);
    EXPECT_EQ(service.ReadFile(&store), 0);
    EXPECT_EQ(service.DeleteFile(&store), 0);
    EXPECT_EQ(service.ReleaseItem(&store), 0);
    // No request may leave an item in memory or a file in the folder under a name read past the
    // end of the tag.
    EXPECT_EQ(service.GetItemCount(), 0);
    EXPECT_TRUE(fs::is_empty(dataPath_));
}

TEST_F(DataServiceFixture, ALargeLogIsReadInStepsOfBoundedSize)
{
    DataService service(kUser, 3, dataPath_.c_str(), kStarted);
    ASSERT_EQ(Store(service, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "before")), 0);
    // A stretch of zeros, as a log grown sparse shows: entries of length 0.
    fs::resize_file(LogPath(), fs::file_size(LogPath()) + 24 * LocalStoreFiles::kReadStep);
    ASSERT_EQ(Store(service, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "after")), 0);

    FaultyFiles files;
    DataService other(kUser + 1, 4, dataPath_.c_str(), kStarted, files);
    // The second record lies behind the zeros, so it is found only if entries of length 0 are
    // passed over and do not end the reading.
    EXPECT_EQ(Query(other, 0).size(), 2u);
    ASSERT_EQ(Store(service, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "later")), 0);
    EXPECT_EQ(other.FetchUpdates(kEveryRecordKind, 1), 1);
    EXPECT_EQ(Query(other, 2).size(), 1u);
    // The log is longer than 24 steps, so a reader that took it in one piece would show here.
    EXPECT_LE(files.largestRead, LocalStoreFiles::kReadStep);
}

namespace {

int g_cacheBoxes = 0;

// Counts the box instead of showing it, so that the test does not stop to wait for an answer.
int CountBox(void*, const char*, const char*, unsigned)
{
    ++g_cacheBoxes;
    return 1;
}

}  // namespace

// The cache only saves reading the logs again, so a file that cannot be held is emptied, reported
// once and replaced by a fresh reading from the data folder.
TEST_F(DataServiceFixture, ACacheFileTooLargeToHoldIsFetchedAgainUnread)
{
    // The cache files lie in the working directory and not in the test's folder, so SetUp does not
    // remove them.
    fs::remove("LocalFile");
    fs::remove("LocalLogFile");
    {
        // The inner block ends this service before the size of its cache file is changed.
        DataService first(kUser, 3, dataPath_.c_str(), kStarted);
        ASSERT_EQ(first.LoadCache(), 1);
        ASSERT_EQ(Store(first, NewRecord(kRecordKindSchedule, kRecordAdd, 0, "one")), 0);
        ASSERT_EQ(Query(first, 0).size(), 1u);
    }
    // 3 * 2^29 bytes are 1.5 GiB. The unsigned 64-bit type keeps the shift clear of the range of
    // int.
    fs::resize_file("LocalFile", uintmax_t{3} << 29);

    g_cacheBoxes = 0;
    const MessageBoxHandler previous = SetMessageBoxHandler(CountBox);
    FaultyFiles files;
    {
        DataService service(kUser, 3, dataPath_.c_str(), kStarted, files);
        EXPECT_EQ(service.LoadCache(), 1);
        EXPECT_EQ(g_cacheBoxes, 1);
        EXPECT_EQ(fs::file_size("LocalFile"), 0u);
        // With the cache file emptied, the record can only come from the log in the data folder.
        EXPECT_EQ(Query(service, 0).size(), 1u);
    }
    SetMessageBoxHandler(previous);
    EXPECT_LE(files.largestRead, LocalStoreFiles::kReadStep);
    // Other tests run in the same working directory and would load these files as their own cache.
    fs::remove("LocalFile");
    fs::remove("LocalLogFile");
}
