// Runs with the sanitizers' allocator refusing every block above 1 GiB (tests/host/data/
// CMakeLists.txt), as the heap of the 32-bit program refuses blocks of that size.
#include "host/data/DataService.h"

#include "foundation/ByteOrder.h"
#include "foundation/RecordKind.h"
#include "foundation/DataRequest.h"
#include "host/data/LocalStoreLog.h"

#include "LocalStoreTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace LocalStoreTest;
namespace fs = std::filesystem;

namespace {

const char* const kTag = "Schedule0100";
const int32_t kUser = 10001;
const DataService::LocalTime kStarted = {2026, 12, 12, 9, 30, 15};
// Larger than any block the allocator hands out here; the files holding it are sparse.
const int32_t kHuge = int32_t{3} << 29;

}  // namespace

TEST(DataMemoryTest, AnAllocationThatFailsFailsTheRequestAndNotTheProgram)
{
    const std::string folder = "memory";
    fs::remove_all(folder);
    fs::create_directory(folder);
    DataService writer(kUser, 3, folder.c_str(), kStarted);
    const std::vector<uint8_t> record =
        BuildRecord({{1, 1}, {5, kUser}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}}, kTag, "one");
    DataRequest store(kRecordKindSchedule, kTag, kUser);
    store.AddBlock(record.data(), static_cast<unsigned>(record.size()));
    ASSERT_EQ(writer.StoreRecords(&store), 0);

    // Behind the record, an entry whose length is that of a whole record too large to hold.
    const std::string log = folder + "/" + std::to_string(kUser) + "/" + kTag;
    std::vector<uint8_t> bytes = ReadBytes(log);
    const uintmax_t recordsEnd = bytes.size();
    bytes.resize(bytes.size() + LocalStoreLog::kEntryHeader);
    ByteOrder::Write32(bytes.data() + recordsEnd, kHuge);
    WriteBytes(log, bytes);
    fs::resize_file(log, recordsEnd + LocalStoreLog::kEntryHeader + kHuge);

    DataService reader(kUser + 1, 4, folder.c_str(), kStarted);
    DataRequest query(kRecordKindSchedule, kTag, kUser);
    EXPECT_EQ(reader.QueryItem(0, &query), 1);
    EXPECT_EQ(query.GetBlockCount(), 1);
    EXPECT_EQ(reader.FetchUpdates(kEveryRecordKind, 1), 0);

    WriteBytes(folder + "/Huge", {1, 2, 3});
    fs::resize_file(folder + "/Huge", kHuge);
    DataRequest read(kRecordKindNone, "Huge", 0);
    EXPECT_EQ(reader.ReadFile(&read), 0);
    EXPECT_EQ(read.GetBlockCount(), 0);
    fs::remove_all(folder);
}
