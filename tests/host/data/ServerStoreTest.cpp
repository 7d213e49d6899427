/*
 * Runs ServerStore, and DataService on top of it, against a MemoryDataServer in the same process.
 * Script sets the status and data with which the server answers a given command, so the tests can
 * feed in stale, malformed and late replies and then check results, positions, stamps and forced
 * ends. The fixture gives each test its own folder with an UpdateInfo file, which passes from one
 * store to the next within a test. Later tests add a second store over ForwardingLink, as another
 * PC on the same server, and watch through the command log what an update really asks for.
 */
#include "host/data/ServerStore.h"

#include "foundation/DataRequest.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "host/data/DataService.h"
#include "foundation/FieldRecord.h"
#include "host/data/XorTransform.h"
#include "support/MemoryDataServer.h"

#include "LocalStoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <utility>

using namespace LocalStoreTest;
namespace fs = std::filesystem;

namespace {

const char* const kTag = "Schedule0100";
// The user logged in and, in most calls, also the owner of the records. As bytes it is 11 27 00
// 00, which is how it appears in the update tables written by hand below.
const int32_t kUser = 10001;
const int32_t kSession = 1000;

// Takes ints so that characters and hex values can be mixed without casts; only the low 8 bits of
// each are kept.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int value : values) out.push_back(static_cast<uint8_t>(value));
    return out;
}

// Low byte first: 10001 is appended as 11 27 00 00.
void PutInt(std::vector<uint8_t>* out, int32_t value, int width = 4)
{
    for (int i = 0; i < width; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Field 9 is the operation (0 adds, 1 changes, 2 deletes) and field 8 the number of the record
// meant, 0 for a new one. Field 10 is the mark by which the tests recognise a record when it comes
// back.
std::vector<uint8_t> Schedule(int32_t operation, int32_t number, int32_t serial)
{
    return BuildRecord(
        {{1, 1}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, number}, {9, operation}, {10, serial}}, kTag,
        "text " + std::to_string(serial));
}

// A data reply: generation, sequence, a byte, the count, then the items as given.
std::vector<uint8_t> DataReply(int32_t generation, int32_t sequence, int32_t count,
                               const std::vector<uint8_t>& items)
{
    // The head comes to 4 + 4 + 1 + 4 = 13 bytes. The count is written as passed and not taken
    // from the items, so a test can announce more than it sends.
    std::vector<uint8_t> out;
    PutInt(&out, generation);
    PutInt(&out, sequence);
    out.push_back(0);
    PutInt(&out, count);
    out.insert(out.end(), items.begin(), items.end());
    return out;
}

// The length at the front leaves itself out: 4 + 1 + 4 = 9 bytes of numbers and type, plus the
// record. The record is taken by value because XorTransform changes it in place, and the caller's
// copy must stay readable.
std::vector<uint8_t> Item(int32_t first, int type, int32_t second, std::vector<uint8_t> record)
{
    std::vector<uint8_t> out;
    PutInt(&out, 9 + static_cast<int32_t>(record.size()));
    PutInt(&out, first);
    out.push_back(static_cast<uint8_t>(type));
    PutInt(&out, second);
    XorTransform(record.data(), static_cast<int32_t>(record.size()));
    out.insert(out.end(), record.begin(), record.end());
    return out;
}

class ServerStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name keeps the folders apart. What an earlier run left is removed first,
        // since a store made on an old UpdateInfo file would start with that file's tables.
        folder_ = std::string("serverstore_") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        updateInfo_ = folder_ + "/UpdateInfo";
    }

    // The store owns the server; server_ only points at it, is replaced by each call, and is good
    // for as long as that store lives. Stores made in the same test share updateInfo_, so a later
    // one can start from what an earlier one wrote.
    std::unique_ptr<ServerStore> Make(int32_t user = kUser)
    {
        auto* server = new MemoryDataServer;
        server_ = server;
        return std::unique_ptr<ServerStore>(new ServerStore(
            user, kSession, std::unique_ptr<DataServerLink>(server),
            [this](int reason, int status) {
                forcedEnds_.push_back({reason, status});
            },
            SystemStoreFiles(), updateInfo_));
    }

    // Reads an item through both stages; the entries written, or the failing result.
    int Read(ServerStore& store, int32_t* position, uint32_t* stamps, std::vector<uint8_t>* out)
    {
        int32_t needed = 0;
        // The first stage gets the position by value and reports the room needed; only the second
        // stage can move the caller's position. On failure the second stage is not run and out
        // keeps its old content.
        int result = store.BeginRead(kRecordKindSchedule, kTag, kUser, *position, stamps, &needed);
        if (result != 1) return result;
        out->assign(static_cast<size_t>(needed), 0);
        int32_t bytes = 0;
        result = store.ReadRecords(kUser, position, out->data(), needed, stamps, &bytes, &needed);
        // Cut down to the bytes really written, so that RecordsOf does not run into the zeros of
        // the unused room.
        out->resize(static_cast<size_t>(bytes));
        return result;
    }

    std::string folder_;
    std::string updateInfo_;
    MemoryDataServer* server_ = nullptr;
    // Pairs of reason and status from the store's callback. They belong to the fixture, so they
    // outlive the store that raised them.
    std::vector<std::pair<int, int>> forcedEnds_;
};

TEST_F(ServerStoreTest, ReadsRecordsAndDeletionsWithTheServersNumbers)
{
    auto store = Make();
    server_->Script(6, 0, DataReply(7, 40, 2, [] {
                        std::vector<uint8_t> items = Item(31, 0, 32, Schedule(0, 0, 5));
                        // A deletion is type 2 with no record, and its number, 29, is the second
                        // one; the first is 0.
                        const std::vector<uint8_t> deletion = Item(0, 2, 29, {});
                        items.insert(items.end(), deletion.begin(), deletion.end());
                        return items;
                    }()));
    int32_t position = 0;
    uint32_t stamps[2] = {0, 0};
    std::vector<uint8_t> out;
    ASSERT_EQ(1, Read(*store, &position, stamps, &out));
    // The position moves from 0 to the reply's sequence, and the first stamp takes its generation.
    EXPECT_EQ(40, position);
    EXPECT_EQ(7u, stamps[0]);
    const std::vector<std::vector<uint8_t>> entries = RecordsOf(out.data(), out.size());
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(31, RecordInt(entries[0], 8));  // added: the first number
    EXPECT_EQ(32, RecordInt(entries[0], 4));
    EXPECT_EQ(kUser, RecordInt(entries[0], 5));
    EXPECT_EQ(5, RecordInt(entries[0], 10));
    EXPECT_EQ(Bytes({29, 0, 0, 0}), entries[1]);  // a deletion is its number alone

    // A reply from another generation, or one behind the position, is stale.
    server_->Script(6, 0, DataReply(8, 41, 0, {}));
    EXPECT_EQ(ServerStore::kStale, Read(*store, &position, stamps, &out));
    // Each reply breaks one rule only. The one before had sequence 41, ahead of 40, but generation
    // 8 against the 7 kept; this one has the right generation but is behind with 39.
    server_->Script(6, 0, DataReply(7, 39, 0, {}));
    EXPECT_EQ(ServerStore::kStale, Read(*store, &position, stamps, &out));
    EXPECT_EQ(40, position);
}

TEST_F(ServerStoreTest, RepliesThatDoNotHoldWhatTheyAnnounceAreRefusedWhole)
{
    // One whole item, from which each variant below differs in a single byte of the length, so
    // nothing else can be the cause of the refusal.
    const std::vector<uint8_t> good = Item(1, 0, 1, Schedule(0, 0, 1));
    std::vector<uint8_t> pastTheEnd = good;
    // The length now claims one byte more than follows.
    pastTheEnd[0] += 1;
    std::vector<uint8_t> shortItem = good;
    shortItem[0] = 8;  // below the 9 bytes of an item's head
    std::vector<uint8_t> hugeItem = good;
    // With a top byte of 0x7F the length is still positive but above two billion, so testing for
    // negative lengths alone would let it through.
    hugeItem[3] = 0x7F;
    // The first reply has 9 bytes where the head alone takes 13; the second announces two items
    // and brings one.
    const struct {
        const char* what;
        std::vector<uint8_t> reply;
    } cases[] = {
        {"no head", Bytes({1, 0, 0, 0, 5, 0, 0, 0, 0})},
        {"count beyond the data", DataReply(1, 5, 2, good)},
        {"negative count", DataReply(1, 5, -1, good)},
        {"huge count", DataReply(1, 5, 0x7FFFFFFF, good)},
        {"item of length 8", DataReply(1, 5, 1, shortItem)},
        {"item past the end", DataReply(1, 5, 1, pastTheEnd)},
        {"item length near 2^31", DataReply(1, 5, 1, hugeItem)},
    };
    for (const auto& c : cases) {
        auto store = Make();
        server_->Script(6, 0, c.reply);
        int32_t position = 0;
        uint32_t stamps[2] = {0, 0};
        std::vector<uint8_t> out;
        EXPECT_EQ(ServerStore::kFailed, Read(*store, &position, stamps, &out)) << c.what;
        EXPECT_EQ(0, position) << c.what;
        // Asking for the second stage directly shows that the refused reply left nothing behind
        // that could still be handed out.
        int32_t bytes = 0, needed = 0;
        uint8_t buffer[64];
        EXPECT_EQ(ServerStore::kFailed,
                  store->ReadRecords(kUser, &position, buffer, sizeof buffer, stamps, &bytes,
                                     &needed))
            << c.what;  // nothing was kept
    }
}

TEST_F(ServerStoreTest, StatusesMapToResultsAndEachForcedEndHasItsReason)
{
    const struct {
        int status;
        int result;
        // Reason first, then the status that caused it: 3 gives reason 1, 33 gives 2 and 12 gives
        // 3. Status 34 makes the store unusable without raising a forced end.
        std::pair<int, int> forcedEnd;  // {0, 0}: none
        int usable;
    } cases[] = {
        {3, ServerStore::kRefused, {1, 3}, 1},
        {5, ServerStore::kConflictStatus5, {0, 0}, 1},
        {6, ServerStore::kConflictStatus6, {0, 0}, 1},
        {12, ServerStore::kRefused, {3, 12}, 1},
        {14, ServerStore::kConflictStatus14, {0, 0}, 1},
        {33, ServerStore::kFailed, {2, 33}, 0},
        {34, ServerStore::kFailed, {0, 0}, 0},
        {52, ServerStore::kTimedOut, {0, 0}, 1},
        {0, ServerStore::kFailed, {0, 0}, 1},
    };
    for (const auto& c : cases) {
        // Each status needs a fresh store, because 33 and 34 leave theirs unusable.
        auto store = Make();
        // The list belongs to the fixture and would otherwise still hold the forced end of an
        // earlier row.
        forcedEnds_.clear();
        EXPECT_EQ(c.result, store->MapStatus(c.status)) << c.status;
        if (c.forcedEnd.first == 0) {
            EXPECT_TRUE(forcedEnds_.empty()) << c.status;
        } else {
            ASSERT_EQ(1u, forcedEnds_.size()) << c.status;
            EXPECT_EQ(c.forcedEnd, forcedEnds_[0]) << c.status;
        }
        EXPECT_EQ(c.usable, store->IsUsable()) << c.status;
    }
    // An unusable store sends nothing more.
    auto store = Make();
    store->MapStatus(33);
    int32_t needed = 0;
    uint32_t stamps[2] = {0, 0};
    EXPECT_EQ(ServerStore::kFailed,
              store->BeginRead(kRecordKindSchedule, kTag, kUser, 0, stamps, &needed));
    // The count of commands proves that the failure came before anything was sent.
    EXPECT_EQ(0, server_->commands);
}

TEST_F(ServerStoreTest, StoresTakeTheServersNumberFromTheReply)
{
    auto store = Make();
    std::vector<uint8_t> record = Schedule(0, 0, 1);
    int32_t number = 0;
    ASSERT_EQ(1, store->StoreRecord(kRecordKindSchedule, kTag, kUser, record.data(),
                                    static_cast<int32_t>(record.size()), &number));
    EXPECT_EQ(1, number);
    // The store writes the number it was given into the caller's own buffer, in field 8, as well
    // as into number.
    EXPECT_EQ(1, RecordInt(record, 8));
    // Operation 1 with the number just given: a change keeps its number, so 1 comes back again.
    std::vector<uint8_t> change = Schedule(1, number, 1);
    ASSERT_EQ(1, store->StoreRecord(kRecordKindSchedule, kTag, kUser, change.data(),
                                    static_cast<int32_t>(change.size()), &number));
    EXPECT_EQ(1, number);
    // A change of a record the server does not hold is its conflict status.
    std::vector<uint8_t> unknown = Schedule(1, 77, 1);
    EXPECT_EQ(ServerStore::kConflictStatus14,
              store->StoreRecord(kRecordKindSchedule, kTag, kUser, unknown.data(),
                                 static_cast<int32_t>(unknown.size()), &number));
    // A message to two owners takes the number given to the owner asked for.
    std::vector<uint8_t> message = BuildRecord(
        {{1, 3}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {40, 10002}, {42, kUser}}, kTag,
        "to two");
    ASSERT_EQ(1, store->StoreRecord(kRecordKindActivity, kTag, kUser, message.data(),
                                    static_cast<int32_t>(message.size()), &number));
    // The server numbers on across kinds and owners. The schedule took 1, its change and the
    // refused change took none, so the two copies of this message get 2 and 3.
    EXPECT_EQ(3, number);  // 10002 got 2, the owner asked for 3
    // A reply too short to hold the number fails the store, never reads past it.
    server_->Script(7, 0, Bytes({'S', 0, 0, 1, 0, 0}));
    EXPECT_EQ(0, store->StoreRecord(kRecordKindSchedule, kTag, kUser, record.data(),
                                    static_cast<int32_t>(record.size()), &number));
}

TEST_F(ServerStoreTest, NamedBlocksGoUnderTheirStoredName)
{
    // A number other than 0 goes in front of the name, so 12 and Settings make 12Settings; 0
    // leaves the name as it is.
    EXPECT_EQ("12Settings", ServerStore::StoredName("Settings", 12));
    EXPECT_EQ("Settings", ServerStore::StoredName("Settings", 0));
    auto store = Make();
    const std::vector<uint8_t> block = Bytes({1, 2, 3, 4, 5});
    ASSERT_EQ(1, store->WriteFile("Settings", kUser, 12, 5, block.data()));
    uint8_t buffer[8] = {};
    int32_t length = 0;
    EXPECT_EQ(ServerStore::kBufferTooSmall,
              store->ReadFile("Settings", kUser, 12, 4, buffer, &length));
    // The length needed, 5, is reported even though a buffer of 4 is refused, so a caller can come
    // back with enough room.
    EXPECT_EQ(5, length);
    ASSERT_EQ(1, store->ReadFile("Settings", kUser, 12, sizeof buffer, buffer, &length));
    EXPECT_EQ(block, std::vector<uint8_t>(buffer, buffer + length));
    // With 0 the name looked up is Settings, and the block written above is under 12Settings.
    EXPECT_EQ(ServerStore::kFailed,
              store->ReadFile("Settings", kUser, 0, sizeof buffer, buffer, &length));
    ASSERT_EQ(1, store->DeleteFile("Settings", kUser, 12));
    EXPECT_EQ(ServerStore::kFailed,
              store->ReadFile("Settings", kUser, 12, sizeof buffer, buffer, &length));
    EXPECT_EQ(ServerStore::kBadArgument,
              store->ReadFile("", kUser, 0, sizeof buffer, buffer, &length));
}

// A rewritten block (plug-in settings, the holiday table) is never deleted before the new one
// is taken: whatever the server refuses, the old block reads back whole.
TEST_F(ServerStoreTest, ARewrittenBlockStaysWholeWhenTheServerRefusesTheNewOne)
{
    auto store = Make();
    const std::vector<uint8_t> first = Bytes({1, 2, 3});
    const std::vector<uint8_t> second = Bytes({7, 8, 9, 10});
    const std::vector<uint8_t> third = Bytes({5});
    uint8_t buffer[16] = {};
    int32_t length = 0;
    ASSERT_EQ(1, store->WriteFile("Settings", kUser, 0, 3, first.data()));
    // A second write under the same name replaces the block: the read that follows gives the four
    // new bytes and nothing of the first three.
    ASSERT_EQ(1, store->WriteFile("Settings", kUser, 0, 4, second.data()));
    ASSERT_EQ(1, store->ReadFile("Settings", kUser, 0, sizeof buffer, buffer, &length));
    EXPECT_EQ(second, std::vector<uint8_t>(buffer, buffer + length));
    struct Case {
        const char* name;
        int command;
        int status;
        int result;
    };
    // The last row works because a write also reads the block's records: a time-out scripted for
    // command 6 comes back as the result of WriteFile.
    const Case cases[] = {
        {"the new block refused", 8, 5, ServerStore::kConflictStatus5},
        {"the new block's reply lost", 8, 54, ServerStore::kFailed},
        {"the block's records not answered in time", 6, 52, ServerStore::kTimedOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whichever command the store uses for the new block, the server refuses it.
        server_->Script(c.command, c.status);
        // An add and a change are different commands, so both are set to refuse and the row holds
        // whichever way the block is rewritten.
        if (c.command == 8) server_->Script(7, c.status);
        EXPECT_EQ(c.result, store->WriteFile("Settings", kUser, 0, 1, third.data()));
        // After each refusal the whole second block must still be there, so the rows can follow
        // one another on the same store without writing it anew.
        ASSERT_EQ(1, store->ReadFile("Settings", kUser, 0, sizeof buffer, buffer, &length));
        EXPECT_EQ(second, std::vector<uint8_t>(buffer, buffer + length));
    }
}

TEST_F(ServerStoreTest, TheUpdateTableTellsWhichOwnersChanged)
{
    auto store = Make();
    std::vector<uint8_t> record = Schedule(0, 0, 1);
    int32_t number = 0;
    store->StoreRecord(kRecordKindSchedule, kTag, 10002, record.data(),
                       static_cast<int32_t>(record.size()), &number);
    EXPECT_EQ(ServerStore::kFirstTable, store->RefreshUpdateTable());  // the first table
    // Asking also has an effect: the store remembers the owner's stamp, and the next question is
    // answered against it. The first question about an owner therefore says changed.
    EXPECT_EQ(0, store->IsOwnerUnchanged(10002, 1));
    EXPECT_EQ(0, store->IsOwnerUnchanged(kUser, 1));
    EXPECT_EQ(0, store->RefreshUpdateTable());  // the same table
    EXPECT_EQ(1, store->IsOwnerUnchanged(10002, 1));
    // kUser has no record on the server yet. Having been asked about once, it counts as unchanged
    // all the same.
    EXPECT_EQ(1, store->IsOwnerUnchanged(kUser, 1));
    store->StoreRecord(kRecordKindSchedule, kTag, kUser, record.data(),
                       static_cast<int32_t>(record.size()), &number);
    EXPECT_EQ(0, store->RefreshUpdateTable());  // kUser came in behind 10002
    EXPECT_EQ(1, store->IsOwnerUnchanged(10002, 1));
    // Only the owner whose stamp moved since it was last asked about is reported, and this
    // question settles it, which is why kUser is unchanged again after the next refresh.
    EXPECT_EQ(0, store->IsOwnerUnchanged(kUser, 1));
    store->StoreRecord(kRecordKindSchedule, kTag, 10002, record.data(),
                       static_cast<int32_t>(record.size()), &number);
    EXPECT_EQ(0, store->RefreshUpdateTable());
    EXPECT_EQ(0, store->IsOwnerUnchanged(10002, 1));
    EXPECT_EQ(1, store->IsOwnerUnchanged(kUser, 1));

    server_->StartGeneration(2);
    EXPECT_EQ(ServerStore::kTableRebuilt, store->RefreshUpdateTable());
    // Stamps of an old generation cannot be compared with those of a new one, so the owners
    // remembered so far are dropped.
    EXPECT_EQ(0, store->GetOwnerCount());
}

TEST_F(ServerStoreTest, AnUnusableUpdateTableCountsEveryOwnerAsChanged)
{
    // A table is four bytes followed by pairs of owner and stamp, eight bytes each. One pair would
    // make 4 + 8 = 12 bytes; this has 11, since the stamp 5 of owner 10001 lacks its last byte.
    const std::vector<uint8_t> odd = Bytes({1, 0, 0, 0, 0x11, 0x27, 0, 0, 5, 0, 0});
    for (const auto& reply : {odd, std::vector<uint8_t>()}) {
        // The file from the round before would give the new store a table, and kFirstTable would
        // not be returned.
        fs::remove(updateInfo_);
        auto store = Make();
        EXPECT_EQ(ServerStore::kFirstTable, store->RefreshUpdateTable());
        // Called for its effect only: it has the store remember the owner's stamp, without which
        // the answer after the next refresh would be 0.
        store->IsOwnerUnchanged(kUser, 1);
        EXPECT_EQ(0, store->RefreshUpdateTable());
        EXPECT_EQ(1, store->IsOwnerUnchanged(kUser, 1));
        server_->Script(23, 0, reply);
        EXPECT_EQ(ServerStore::kFailed, store->RefreshUpdateTable());
        // Cleared after the failed refresh, so the 1 read back below can only have been set by the
        // question in between.
        store->SetNewData(0);
        EXPECT_EQ(0, store->IsOwnerUnchanged(kUser, 1));
        EXPECT_EQ(1, store->GetNewData());
        EXPECT_EQ(0, store->RefreshUpdateTable());  // the table kept before stands
        // The failure did not touch the remembered stamp either: with the table usable again, the
        // owner is unchanged without being read.
        EXPECT_EQ(1, store->IsOwnerUnchanged(kUser, 1));
    }
}

TEST_F(ServerStoreTest, UpdateInfoCarriesBothTablesToTheNextRun)
{
    {
        // The block ends this store before the file is read and before the next store is made on
        // it.
        auto store = Make();
        std::vector<uint8_t> record = Schedule(0, 0, 1);
        int32_t number = 0;
        store->StoreRecord(kRecordKindSchedule, kTag, kUser, record.data(),
                           static_cast<int32_t>(record.size()), &number);
        store->RefreshUpdateTable();
        store->IsOwnerUnchanged(kUser, 1);
    }
    const std::vector<uint8_t> written = ReadBytes(updateInfo_);
    // Four numbers of 4 bytes make 16, the table with one pair is 4 + 8 = 12, and the room for
    // owners makes up the rest.
    ASSERT_EQ(16u + 12u + ServerStore::kOwnerTableStep, written.size());
    {
        auto store = Make();
        EXPECT_EQ(1, store->GetOwnerCount());
        // The first question to a new store normally says changed; this answer can only come from
        // the owner stamps loaded from the file.
        EXPECT_EQ(1, store->IsOwnerUnchanged(kUser, 1));
        EXPECT_EQ(12u, store->GetUpdateTable().size());
    }
    // Another user's file, and files that do not hold what they announce, are ignored.
    std::vector<uint8_t> tooManyOwners = written;
    // The owner count starts at byte 8 + 12 + 4 = 24. Setting its third byte to 0x7F turns the
    // count of 1 into 0x7F0001, over eight million.
    tooManyOwners[8 + 12 + 4 + 2] = 0x7F;  // owner count far beyond the capacity
    std::vector<uint8_t> tableTooLong = written;
    // Byte 4 starts the length of the update table: 0xF0 announces 240 bytes where 12 are stored.
    tableTooLong[4] = 0xF0;
    std::vector<uint8_t> truncated(written.begin(), written.begin() + 40);
    std::vector<uint8_t> oddTable = written;
    // 13 would fit in the file but is not 4 plus whole pairs of 8.
    oddTable[4] = 13;
    int index = 0;
    for (const auto& image : {std::vector<uint8_t>(), Bytes({1, 2, 3}), truncated, tooManyOwners,
                              tableTooLong, oddTable}) {
        // The images have no names, so a failure shows its place in the list: 0 is the empty file,
        // 2 the truncated one.
        SCOPED_TRACE(index++);
        WriteBytes(updateInfo_, image);
        auto store = Make();
        EXPECT_EQ(0, store->GetOwnerCount());
        EXPECT_TRUE(store->GetUpdateTable().empty());
    }
    // The good file is put back, so that the user is the only thing that does not match.
    WriteBytes(updateInfo_, written);
    auto other = Make(10002);
    EXPECT_EQ(0, other->GetOwnerCount());
}

// A second PC's link to the same server.
class ForwardingLink : public DataServerLink {
public:
    // Holds a reference and owns nothing, so a store that takes this link can be destroyed while
    // the server behind it lives on. The server must outlive the link.
    explicit ForwardingLink(DataServerLink& to) : to_(to) {}
    int GetData(int32_t s, const unsigned char* p, int l, int32_t a) override
    {
        return to_.GetData(s, p, l, a);
    }
    int AddRecords(int32_t s, const unsigned char* p, int l) override
    {
        return to_.AddRecords(s, p, l);
    }
    int ChangeRecords(int32_t s, const unsigned char* p, int l) override
    {
        return to_.ChangeRecords(s, p, l);
    }
    int DeleteRecords(int32_t s, const unsigned char* p, int l) override
    {
        return to_.DeleteRecords(s, p, l);
    }
    int DeleteData(int32_t s, const char* t, int32_t v) override { return to_.DeleteData(s, t, v); }
    int GetUpdateTable(int32_t s) override { return to_.GetUpdateTable(s); }
    void BoundRequests(int requests) override { to_.BoundRequests(requests); }
    // Status and reply belong to the one server behind both links, so a command sent through one
    // link can replace what the other would read.
    int GetLastStatus() const override { return to_.GetLastStatus(); }
    const unsigned char* GetReplyData() const override { return to_.GetReplyData(); }
    int GetReplyDataLength() const override { return to_.GetReplyDataLength(); }

private:
    DataServerLink& to_;
};

// The data service on the server back end, as a plug-in sees it.
class ServerServiceTest : public ServerStoreTest {
protected:
    std::unique_ptr<DataService> Service(MemoryDataServer** server)
    {
        // Make has to run first, since it sets server_. The service owns the store and through it
        // the server, so the pointer handed out is good only while the service lives.
        std::unique_ptr<DataService> service(new DataService(kUser, Make()));
        *server = server_;
        return service;
    }

    // Collects field 10 of each block. In these tests mode 0 brings the owner's present records,
    // and mode 2 just what has come since the last query, deletions included.
    static int Query(DataService& service, int mode, std::vector<int32_t>* serials)
    {
        DataRequest request(kRecordKindSchedule, kTag, kUser);
        const int answer = service.QueryItem(mode, &request);
        serials->clear();
        for (int i = 0; i < request.GetBlockCount(); ++i) {
            // A block without the field shows up as 0, a mark that no test gives to a record.
            int32_t serial = 0;
            ReadRecordInt32(request.GetBlock(i), static_cast<int32_t>(request.GetBlockLength(i)),
                            10, &serial);
            serials->push_back(serial);
        }
        request.Clear();
        return answer;
    }

    // Returns 0 for success, unlike ServerStore::StoreRecord, which returns 1. The number is read
    // back from the request's block and not from record, and it is read after a failure too.
    static int Store(DataService& service, std::vector<uint8_t> record, int32_t* number)
    {
        DataRequest request(kRecordKindSchedule, kTag, kUser);
        request.AddBlock(record.data(), static_cast<unsigned>(record.size()));
        const int result = service.StoreRecords(&request);
        ReadRecordInt32(request.GetBlock(0), static_cast<int32_t>(request.GetBlockLength(0)), 8,
                        number);
        request.Clear();
        return result;
    }
};

TEST_F(ServerServiceTest, StoresChangesAndDeletionsComeBackThroughFetches)
{
    MemoryDataServer* server = nullptr;
    auto service = Service(&server);
    std::vector<int32_t> serials;
    ASSERT_EQ(1, Query(*service, 0, &serials));
    EXPECT_TRUE(serials.empty());
    int32_t first = 0, second = 0;
    ASSERT_EQ(0, Store(*service, Schedule(0, 0, 11), &first));
    ASSERT_EQ(0, Store(*service, Schedule(0, 0, 12), &second));
    EXPECT_NE(first, second);
    ASSERT_EQ(1, Query(*service, 0, &serials));
    EXPECT_EQ((std::vector<int32_t>{11, 12}), serials);
    // Operation 2 names the record by the number it was given when stored; the mark 11 is sent
    // along and comes back with the deletion.
    ASSERT_EQ(0, Store(*service, Schedule(2, first, 11), &first));
    ASSERT_EQ(1, Query(*service, 2, &serials));
    EXPECT_EQ((std::vector<int32_t>{11}), serials);  // the deletion
    ASSERT_EQ(1, Query(*service, 0, &serials));
    EXPECT_EQ((std::vector<int32_t>{12}), serials);
}

TEST_F(ServerServiceTest, APeriodicFetchReadsOnlyTheOwnersWhoseStampChanged)
{
    MemoryDataServer* server = nullptr;
    auto service = Service(&server);
    std::vector<int32_t> serials;
    // The query makes the owner's item known to the service, and the fetch after it settles the
    // stamps. Only then can the next fetch show what an idle update costs.
    Query(*service, 0, &serials);
    ASSERT_EQ(1, service->FetchUpdates(kEveryRecordKind, 1));
    server->commandLog.clear();
    ASSERT_EQ(1, service->FetchUpdates(kEveryRecordKind, 1));
    EXPECT_EQ(std::vector<int>{23}, server->commandLog);  // the table alone

    // Another PC stores for the owner: the next fetch reads the owner's item.
    std::vector<uint8_t> record = Schedule(0, 0, 21);
    // The payload is built by hand and given straight to the server, so the service has no part in
    // the store and can learn of it only through the update table. The record goes in transformed,
    // as it would from a real store.
    XorTransform(record.data(), static_cast<int32_t>(record.size()));
    std::vector<uint8_t> payload = {1, 0};
    // The + 1 takes in the terminating null, so the name ends itself in the payload.
    payload.insert(payload.end(), kTag, kTag + std::strlen(kTag) + 1);
    payload.insert(payload.end(), {0, 1, 0});
    PutInt(&payload, kUser);
    PutInt(&payload, static_cast<int32_t>(record.size()));
    payload.insert(payload.end(), record.begin(), record.end());
    server->AddRecords(kSession, payload.data(), static_cast<int>(payload.size()));
    // Cleared after the store, so that the log holds the commands of the fetch alone.
    server->commandLog.clear();
    ASSERT_EQ(1, service->FetchUpdates(kEveryRecordKind, 1));
    EXPECT_EQ((std::vector<int>{23, 6}), server->commandLog);
    ASSERT_EQ(1, Query(*service, 2, &serials));
    EXPECT_EQ(std::vector<int32_t>{21}, serials);

    // A new generation: every item is read again from the start.
    server->StartGeneration(5);
    server->commandLog.clear();
    ASSERT_EQ(1, service->FetchUpdates(kEveryRecordKind, 1));
    EXPECT_EQ((std::vector<int>{23, 6}), server->commandLog);
    ASSERT_EQ(1, Query(*service, 0, &serials));
    // Reading again from the start replaces what was held: the record is there once, not twice.
    EXPECT_EQ(std::vector<int32_t>{21}, serials);
}

// The boxes the service shows, and the service they came from: a box's own loop may run an
// update meanwhile.
std::vector<std::string> g_boxes;
// While this is null the handler only records; when it is set, each box also tries an update from
// inside the one that showed it.
DataService* g_boxService = nullptr;
// Starts at 1, the result of a good update, so a 0 found later must have come from the attempt
// made while the box was up.
int g_updateDuringBox = 1;

// Stands in for the message box and keeps caption, text and flags joined by bars, so that a test
// can compare the whole box as one string.
int RecordTimeOutBox(void*, const char* text, const char* caption, unsigned flags)
{
    g_boxes.push_back(std::string(caption) + "|" + text + "|" + std::to_string(flags));
    if (g_boxService) g_updateDuringBox = g_boxService->FetchUpdates(kEveryRecordKind, 1);
    return 1;
}

TEST_F(ServerServiceTest, AServerThatFailsLeavesWhatIsStoredAndEndsTheSessionWhenItSaysSo)
{
    MemoryDataServer* server = nullptr;
    auto service = Service(&server);
    std::vector<int32_t> serials;
    int32_t number = 0;
    Query(*service, 0, &serials);
    ASSERT_EQ(0, Store(*service, Schedule(0, 0, 31), &number));
    ASSERT_EQ(1, Query(*service, 0, &serials));
    ASSERT_EQ(std::vector<int32_t>{31}, serials);
    ASSERT_EQ(1, service->FetchUpdates(kEveryRecordKind, 1));

    // Another PC stores; the fetch that would bring it gets a reply whose count runs past its
    // data, and an update table of half a pair.
    std::vector<uint8_t> other = Schedule(0, 0, 32);
    int32_t otherNumber = 0;
    // The second store lives for this one statement and takes just its link with it. It has its
    // own UpdateInfo file, because sharing would disturb the tables of the service under test.
    ServerStore(kUser, kSession, std::unique_ptr<DataServerLink>(new ForwardingLink(*server)),
                nullptr, SystemStoreFiles(), folder_ + "/Other")
        .StoreRecord(kRecordKindSchedule, kTag, kUser, other.data(),
                     static_cast<int32_t>(other.size()), &otherNumber);
    g_boxes.clear();
    const MessageBoxHandler previous = SetMessageBoxHandler(RecordTimeOutBox);
    // Three items are announced and none follows.
    server->Script(6, 0, DataReply(1, 1, 3, {}));
    EXPECT_EQ(DataService::kFetchFailed, service->FetchUpdates(kEveryRecordKind, 1));
    ASSERT_EQ(1, Query(*service, 0, &serials));
    EXPECT_EQ(std::vector<int32_t>{31}, serials);  // nothing stored was lost, nothing half-read
    // Six bytes: the leading four and half of owner 10001, where one whole pair would need 12.
    server->Script(23, 0, Bytes({1, 0, 0, 0, 0x11, 0x27}));
    EXPECT_EQ(DataService::kFetchFailed, service->FetchUpdates(kEveryRecordKind, 1));
    SetMessageBoxHandler(previous);
    // Each failed update was told once, as a reply that did not hold what it announced.
    ASSERT_EQ(2u, g_boxes.size());
    for (const std::string& box : g_boxes) {
        // Both replies were scripted with status 0, so the 54 does not come from the server: it is
        // set on this side when a reply does not hold what it announces.
        EXPECT_NE(std::string::npos, box.find("ErrCode:Msysd/54|")) << box;
    }
    ASSERT_EQ(1, service->FetchUpdates(kEveryRecordKind, 1));  // the next good reply brings it
    ASSERT_EQ(1, Query(*service, 0, &serials));
    // The failed updates did not mark the owner as read, otherwise its stamp would look unchanged
    // and record 32 would not be fetched.
    EXPECT_EQ((std::vector<int32_t>{31, 32}), serials);

    server->Script(7, 52);  // the server did not answer in time
    EXPECT_EQ(MainWindowMessage::kStoreUnreachable, Store(*service, Schedule(0, 0, 33), &number));
    // A store that times out is reported to the caller, but the session goes on.
    EXPECT_EQ(DataService::kRunning, service->GetState());

    server->Script(7, 12);  // the server no longer knows the session
    EXPECT_EQ(MainWindowMessage::kStoreRefused, Store(*service, Schedule(0, 0, 34), &number));
    EXPECT_EQ(DataService::kRefused, service->GetState());
    // A single entry also shows that the time-out before it raised no forced end.
    ASSERT_EQ(1u, forcedEnds_.size());
    EXPECT_EQ(std::make_pair(3, 12), forcedEnds_[0]);
    EXPECT_EQ(0, Query(*service, 0, &serials));
}

// The first read of an update that the server does not answer in time ends the update, under
// one bound for all its requests: the user is told once, the items after it are not read, and
// the next update reads every item the failed one left.
TEST_F(ServerServiceTest, AnUpdateEndsAtItsFirstReadNotAnsweredInTime)
{
    MemoryDataServer* server = nullptr;
    auto service = Service(&server);
    const int32_t owners[] = {20001, 20002, 20003};
    // Stores a record for each owner from a second PC, then queries the owner through the service,
    // so that the item is among those an update looks after.
    auto storeAndWatch = [&](int32_t serial) {
        for (int32_t owner : owners) {
            std::vector<uint8_t> record = Schedule(0, 0, serial);
            int32_t number = 0;
            ServerStore(kUser, kSession,
                        std::unique_ptr<DataServerLink>(new ForwardingLink(*server)), nullptr,
                        SystemStoreFiles(), folder_ + "/Other")
                .StoreRecord(kRecordKindSchedule, kTag, owner, record.data(),
                             static_cast<int32_t>(record.size()), &number);
            DataRequest request(kRecordKindSchedule, kTag, owner);
            service->QueryItem(0, &request);
            request.Clear();
        }
    };
    storeAndWatch(1);
    ASSERT_EQ(1, service->FetchUpdates(kEveryRecordKind, 1));
    storeAndWatch(2);  // every owner's stamp moves: the next update reads the three items

    g_boxes.clear();
    // From here the box tries an update of its own, as a message loop might while the user has not
    // yet answered.
    g_boxService = service.get();
    const MessageBoxHandler previous = SetMessageBoxHandler(RecordTimeOutBox);
    server->Script(6, 52);
    server->commandLog.clear();
    server->bounds.clear();
    EXPECT_EQ(DataService::kFetchTimedOut, service->FetchUpdates(kEveryRecordKind, 1));
    SetMessageBoxHandler(previous);
    g_boxService = nullptr;
    // The table, then the first of three items, and no more. A second 23 would mean that the
    // attempt made from inside the box had reached the server.
    EXPECT_EQ((std::vector<int>{23, 6}), server->commandLog);
    // The bound is set once for the whole update and lifted again with 0, even though the update
    // failed.
    EXPECT_EQ((std::vector<int>{DataService::kUpdateBoundRequests, 0}), server->bounds);
    ASSERT_EQ(1u, g_boxes.size());
    // The handler writes the flags in decimal: 0x10 | 0x2000 is 0x2010, so the string ends in
    // 8208.
    EXPECT_EQ(
        "FERROWYN 通知|接続時にエラーが生じました。\n以下の原因が考えられますので御確認下さい。\n"
        "・サーバーが起動されていない。\n・IPアドレス,ポート番号の設定に誤りがある。\n・サーバー"
        "が高負荷の状態にある。\n・ネットワークが不正。\nErrCode:Msysd/52|" +
            std::to_string(0x10 | 0x2000),
        g_boxes[0]);
    EXPECT_EQ(0, g_updateDuringBox);  // no update while the box is up
    EXPECT_EQ(DataService::kRunning, service->GetState());

    // A table request not answered in time ends the update as well.
    server->Script(23, 52);
    g_boxes.clear();
    SetMessageBoxHandler(RecordTimeOutBox);
    // This time the update stops before any item is read, and the box still appears just once.
    EXPECT_EQ(DataService::kFetchTimedOut, service->FetchUpdates(kEveryRecordKind, 1));
    SetMessageBoxHandler(previous);
    EXPECT_EQ(1u, g_boxes.size());

    server->commandLog.clear();
    ASSERT_EQ(1, service->FetchUpdates(kEveryRecordKind, 1));
    // All three items are read, the one that timed out included: neither failed update recorded a
    // stamp for an item it had not read.
    EXPECT_EQ((std::vector<int>{23, 6, 6, 6}), server->commandLog);
    for (int32_t owner : owners) {
        DataRequest request(kRecordKindSchedule, kTag, owner);
        ASSERT_EQ(1, service->QueryItem(0, &request));
        // One record from each round of storeAndWatch: the second has arrived and the first was
        // not doubled.
        EXPECT_EQ(2, request.GetBlockCount()) << owner;
        request.Clear();
    }
}

}  // namespace
