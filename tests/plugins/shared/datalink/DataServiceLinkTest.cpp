// The link's wrappers against the host's real data service, two PCs on one data folder.
#include "plugins/shared/datalink/DataServiceLink.h"

#include "foundation/DataRequest.h"
#include "foundation/protocol/DataItemName.h"
#include "support/ScheduleRecord.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const int32_t kUser = 10002;

class DataServiceLinkTest : public ::testing::Test {
protected:
    // Each test starts with an empty folder, so a query cannot find records of an earlier run. The
    // path is relative to the working directory, and remove_all accepts a folder that does not
    // exist yet.
    void SetUp() override
    {
        fs::remove_all(kFolder);
        fs::create_directory(kFolder);
    }

    static constexpr const char* kFolder = "link_data";
    const std::string tag_ =
        DataItemName::Build("Schedule", DataItemName::kMajor, DataItemName::kMinor);
};

TEST_F(DataServiceLinkTest, RecordsStoredOnOnePcAreQueriedOnTheOther)
{
    // Both senders have the same user and folder and differ in the second argument, 1 and 2. A
    // record stored through A can therefore reach B through the folder they share.
    ServiceDataSender pcA(kUser, 1, kFolder);
    ServiceDataSender pcB(kUser, 2, kFolder);
    DataServiceLink linkA(pcA);
    DataServiceLink linkB(pcB);

    DataRequest store(kRecordKindSchedule, tag_.c_str(), kUser);
    const std::vector<uint8_t> record = TestScheduleRecord(20261214, tag_.c_str(), kUser);
    ASSERT_EQ(0, store.AddBlock(record.data(), static_cast<unsigned>(record.size())));
    EXPECT_EQ(0, linkA.Store(&store));
    // The host wrote the key it assigned into block 0: field 7 is A's logon slot.
    int32_t slot = 0;
    ASSERT_EQ(1, ReadRecordInt32(store.GetBlock(0), static_cast<int32_t>(store.GetBlockLength(0)),
                                 7, &slot));
    EXPECT_EQ(1, slot);
    store.Clear();

    DataRequest query(kRecordKindSchedule, tag_.c_str(), kUser);
    EXPECT_NE(0, linkB.Query(&query, kQueryAllRecords));
    ASSERT_EQ(1, query.GetBlockCount());
    // Only the length is compared, because the key the host assigned may make the stored bytes
    // differ from the original record.
    EXPECT_EQ(record.size(), query.GetBlockLength(0));
    EXPECT_EQ(1, linkB.FreeBlocks(&query));
    EXPECT_EQ(0, query.GetBlockCount());
    // FreeBlocks has emptied the request but not ended its watch; that takes Release, which
    // answers 1 once and then 0.
    EXPECT_EQ(1, linkB.Release(&query));
    EXPECT_EQ(0, linkB.Release(&query));  // no longer watched
}

TEST_F(DataServiceLinkTest, NamedBlocksAreWrittenReadAndDeleted)
{
    ServiceDataSender pcA(kUser, 1, kFolder);
    ServiceDataSender pcB(kUser, 2, kFolder);
    DataServiceLink linkA(pcA);
    DataServiceLink linkB(pcB);
    const char settings[] = "settings block";

    DataRequest write("Dravik0100", 0);
    write.SetKeys(kUser, 0, 0, 0);
    // The size includes the terminating zero, so 15 bytes are written and expected back.
    ASSERT_EQ(0, write.AddBlock(settings, sizeof settings));
    // Success is 1 here, whereas Store reports it as 0.
    EXPECT_EQ(1, linkA.WriteFile(&write));
    write.Clear();

    // The reader is a separate request, so it must repeat the name and keys of the writer to reach
    // the same block.
    DataRequest read("Dravik0100", 0);
    read.SetKeys(kUser, 0, 0, 0);
    EXPECT_NE(0, linkB.ReadFile(&read, 0));
    ASSERT_EQ(1, read.GetBlockCount());
    ASSERT_EQ(sizeof settings, read.GetBlockLength(0));
    EXPECT_EQ(0, std::memcmp(settings, read.GetBlock(0), sizeof settings));
    EXPECT_EQ(1, linkB.FreeBlocks(&read));

    // The request keeps its name and keys after FreeBlocks, so it can be used again to delete the
    // block and then to show that A no longer finds it.
    EXPECT_EQ(1, linkB.DeleteFile(&read));
    EXPECT_EQ(0, linkA.ReadFile(&read, 0));
    EXPECT_EQ(0, read.GetBlockCount());
}

}  // namespace
