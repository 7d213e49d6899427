#include "host/data/DataService.h"

#include "foundation/DataRequest.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/DataItemName.h"
#include "foundation/FieldRecord.h"
#include "host/data/LocalStore.h"

#include "LocalStoreTestSupport.h"
#include "support/ScheduleRecord.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

using namespace LocalStoreTest;
namespace fs = std::filesystem;

namespace {

// The schedule item as the program names it.
const std::string kTagName = DataItemName::Build("Schedule");
const char* const kTag = kTagName.c_str();
const int32_t kUser = 10001;
const DataService::LocalTime kStarted = {2026, 12, 12, 9, 30, 15};

std::vector<std::string> g_boxes;

int RecordBox(void*, const char* text, const char*, unsigned)
{
    g_boxes.push_back(text);
    return 1;
}

std::vector<uint8_t> NewSchedule(int32_t number, const char* tag = kTag, int32_t owner = kUser)
{
    return TestScheduleRecord(number, tag, owner);
}

class DataCacheFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataPath_ =
            std::string("cache_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dataPath_);
        fs::create_directory(dataPath_);
        fs::remove("LocalFile");
        fs::remove("LocalLogFile");
        g_boxes.clear();
        previous_ = SetMessageBoxHandler(RecordBox);
    }
    void TearDown() override { SetMessageBoxHandler(previous_); }

    // Stores into the item (kind 1, tag, owner) a record that names that item itself unless
    // record says otherwise.
    int Store(DataService& service, int32_t number, const char* tag = kTag, int32_t owner = kUser,
              const std::vector<uint8_t>& record = {})
    {
        const std::vector<uint8_t> block =
            record.empty() ? NewSchedule(number, tag, owner) : record;
        DataRequest request(kRecordKindSchedule, tag, owner);
        request.AddBlock(block.data(), static_cast<unsigned>(block.size()));
        return service.StoreRecords(&request);
    }

    // The record numbers (field 10) of the query's blocks.
    std::vector<int32_t> Query(DataService& service, int mode, const char* tag = kTag,
                               int32_t owner = kUser)
    {
        DataRequest request(kRecordKindSchedule, tag, owner);
        EXPECT_EQ(1, service.QueryItem(mode, &request));
        std::vector<int32_t> numbers;
        for (int i = 0; i < request.GetBlockCount(); ++i) {
            int32_t number = -1;
            ReadRecordInt32(request.GetBlock(i), static_cast<int32_t>(request.GetBlockLength(i)),
                            10, &number);
            numbers.push_back(number);
        }
        return numbers;
    }

    // One run that stores two records and closes, leaving the cache behind.
    void FirstRun()
    {
        DataService service(kUser, 1, dataPath_.c_str(), kStarted);
        ASSERT_EQ(1, service.LoadCache());
        ASSERT_TRUE(Query(service, 0).empty());
        ASSERT_EQ(0, Store(service, 1));
        ASSERT_EQ(0, Store(service, 2));
    }

    // Appends a record to the shared folder as another PC would.
    void StoreElsewhere(int32_t number)
    {
        DataService other(kUser + 1, 2, dataPath_.c_str(), kStarted);
        ASSERT_EQ(0, Store(other, number));
    }

    std::string dataPath_;
    MessageBoxHandler previous_ = nullptr;
};

TEST_F(DataCacheFixture, RestartTakesTheCacheAndFetchesOnlyWhatChanged)
{
    FirstRun();
    EXPECT_GT(fs::file_size("LocalFile"), 0u);
    EXPECT_EQ(52u, fs::file_size("LocalLogFile"));
    StoreElsewhere(3);

    DataService service(kUser, 1, dataPath_.c_str(), kStarted);
    ASSERT_EQ(1, service.LoadCache());
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(1, service.GetItemCount());
    // Records from the cache are no changes; only the one appended since was fetched.
    EXPECT_EQ(std::vector<int32_t>({3}), Query(service, 2));
    EXPECT_EQ(std::vector<int32_t>({1, 2, 3}), Query(service, 0));
}

TEST_F(DataCacheFixture, DamagedOrMismatchedCacheIsDiscardedAndFetchedAgain)
{
    struct Case {
        const char* name;
        const char* file;
        int cutFromEnd;  // bytes cut; -1 overwrites the file with garbage
        size_t boxes;    // an emptied file is a save cut short, not damage: no box
    };
    const Case cases[] = {
        {"records cut", "LocalFile", 5, 1},
        {"records garbage", "LocalFile", -1, 1},
        {"log cut", "LocalLogFile", 1, 1},
        {"log garbage", "LocalLogFile", -1, 1},
        {"log emptied, records left", "LocalLogFile", 52, 0},
    };
    for (const Case& test : cases) {
        fs::remove_all(dataPath_);
        fs::create_directory(dataPath_);
        fs::remove("LocalFile");
        fs::remove("LocalLogFile");
        g_boxes.clear();
        FirstRun();
        std::vector<uint8_t> bytes = ReadBytes(test.file);
        if (test.cutFromEnd < 0) {
            bytes.assign(bytes.size() + 3, 0xC5);
        } else {
            bytes.resize(bytes.size() - static_cast<size_t>(test.cutFromEnd));
        }
        WriteBytes(test.file, bytes);

        DataService service(kUser, 1, dataPath_.c_str(), kStarted);
        ASSERT_EQ(1, service.LoadCache()) << test.name;
        EXPECT_EQ(test.boxes, g_boxes.size()) << test.name;
        EXPECT_EQ(0, service.GetItemCount()) << test.name;
        EXPECT_EQ(0u, fs::file_size("LocalFile")) << test.name;
        // Fetched from the start: every record arrives as a change.
        EXPECT_EQ(std::vector<int32_t>({1, 2}), Query(service, 2)) << test.name;
    }
}

// A record that the next start would refuse never reaches "LocalFile": its item alone is
// fetched from the start again, and the rest of the cache is kept, without a box.
TEST_F(DataCacheFixture, RecordsTheNextStartWouldRefuseAreLeftOutOfTheCache)
{
    const std::string otherVersion =
        DataItemName::Build("Schedule", DataItemName::kMajor, DataItemName::kMinor + 1);
    struct Case {
        const char* name;
        const char* itemTag;
        int32_t itemOwner;
        std::vector<uint8_t> record;
    };
    const Case cases[] = {
        {"another version's schedule", otherVersion.c_str(), kUser,
         NewSchedule(9, otherVersion.c_str())},
        {"a record naming another owner", kTag, kUser + 1, NewSchedule(9, kTag, kUser)},
    };
    for (const Case& test : cases) {
        fs::remove_all(dataPath_);
        fs::create_directory(dataPath_);
        fs::remove("LocalFile");
        fs::remove("LocalLogFile");
        g_boxes.clear();
        {
            DataService service(kUser, 1, dataPath_.c_str(), kStarted);
            ASSERT_EQ(1, service.LoadCache()) << test.name;
            ASSERT_TRUE(Query(service, 0).empty()) << test.name;
            ASSERT_TRUE(Query(service, 0, test.itemTag, test.itemOwner).empty()) << test.name;
            ASSERT_EQ(0, Store(service, 1)) << test.name;
            ASSERT_EQ(0, Store(service, 9, test.itemTag, test.itemOwner, test.record)) << test.name;
        }

        DataService service(kUser, 1, dataPath_.c_str(), kStarted);
        ASSERT_EQ(1, service.LoadCache()) << test.name;
        EXPECT_TRUE(g_boxes.empty()) << test.name;
        EXPECT_EQ(2, service.GetItemCount()) << test.name;
        EXPECT_TRUE(Query(service, 2).empty()) << test.name;
        EXPECT_EQ(std::vector<int32_t>({1}), Query(service, 0)) << test.name;
        EXPECT_EQ(std::vector<int32_t>({9}), Query(service, 2, test.itemTag, test.itemOwner))
            << test.name;
    }
}

TEST_F(DataCacheFixture, NoItemsLeaveBothFilesEmpty)
{
    {
        DataService service(kUser, 1, dataPath_.c_str(), kStarted);
        ASSERT_EQ(1, service.LoadCache());
    }
    EXPECT_EQ(0u, fs::file_size("LocalFile"));
    EXPECT_EQ(0u, fs::file_size("LocalLogFile"));
}

TEST_F(DataCacheFixture, AStartOnTheSharedFolderDropsTheServersUpdateTable)
{
    FirstRun();
    std::FILE* table = std::fopen("UpdateInfo", "wb");
    ASSERT_NE(nullptr, table);
    std::fputs("left by a server-mode run", table);
    std::fclose(table);

    DataService service(kUser, 1, dataPath_.c_str(), kStarted);
    ASSERT_EQ(1, service.LoadCache());
    EXPECT_FALSE(fs::exists("UpdateInfo"));
}

TEST_F(DataCacheFixture, StaleCachedPositionIsFetchedFromTheStart)
{
    FirstRun();
    // The shared folder was replaced: the cached position belongs to a log that is gone.
    fs::remove_all(dataPath_);
    fs::create_directory(dataPath_);
    StoreElsewhere(7);

    DataService service(kUser, 1, dataPath_.c_str(), kStarted);
    ASSERT_EQ(1, service.LoadCache());
    EXPECT_EQ(std::vector<int32_t>({7}), Query(service, 0));
}

// Two starts of one PC on the same day and slot whose clock read the same time give their
// messages the same key. The owner's message item then goes without the cache: the next start
// reads its log again and hands every message on.
TEST_F(DataCacheFixture, AMessageLogHoldingTwoMessagesOfOneKeyIsReadAgainAtTheNextStart)
{
    const char kMessageTag[] = "Message0100";
    const auto store = [&](const char* text) {
        DataService writer(kUser, 1, dataPath_.c_str(), kStarted);
        const std::map<int, int32_t> fields = {
            {1, kRecordKindMessage}, {5, kUser}, {6, 0},      {7, 0},         {8, 0},
            {9, kRecordAdd},         {10, 0},    {40, kUser}, {42, kUser + 1}};
        const std::vector<uint8_t> record = BuildRecord(fields, kMessageTag, text);
        DataRequest request(kRecordKindMessage, kMessageTag, kUser);
        request.AddBlock(record.data(), static_cast<unsigned>(record.size()));
        ASSERT_EQ(0, writer.StoreRecords(&request)) << text;
    };
    const auto texts = [&](DataService& service) {
        DataRequest request(kRecordKindMessage, kMessageTag, kUser);
        EXPECT_EQ(1, service.QueryItem(2, &request));
        std::vector<std::string> found;
        for (int i = 0; i < request.GetBlockCount(); ++i) {
            const std::string block(reinterpret_cast<const char*>(request.GetBlock(i)),
                                    request.GetBlockLength(i));
            found.push_back(block.find("second") != std::string::npos ? "second" : "first");
        }
        return found;
    };
    store("first");
    store("second");
    {
        DataService service(kUser, 2, dataPath_.c_str(), kStarted);
        ASSERT_EQ(1, service.LoadCache());
        EXPECT_EQ(std::vector<std::string>({"first", "second"}), texts(service));
    }
    {
        DataService service(kUser, 2, dataPath_.c_str(), kStarted);
        ASSERT_EQ(1, service.LoadCache());
        EXPECT_TRUE(g_boxes.empty());
        EXPECT_EQ(std::vector<std::string>({"first", "second"}), texts(service))
            << "after the restart";
    }
}

}  // namespace
