#include "host/data/DataService.h"

#include "foundation/DataRequest.h"
#include "host/data/DataServiceHandle.h"
#include "foundation/FieldRecord.h"
#include "foundation/MessageBoxSeam.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

LRESULT Send(DataServiceHandle& handle, UINT message, DataRequest* request, LPARAM lParam = 0)
{
    LRESULT answer = -99;
    EXPECT_EQ(1, handle.Serve(message, reinterpret_cast<WPARAM>(request), lParam, &answer))
        << message;
    return answer;
}

TEST(DataServiceHandle, ServesOnlyTheDataMessages)
{
    DataServiceHandle handle({10001, 0, "handle_data", 0});
    LRESULT answer = 0;
    for (UINT other : {1054u, 1079u, 1083u, 1125u}) {
        EXPECT_EQ(0, handle.Serve(other, 0, 0, &answer)) << other;
    }
}

std::vector<std::string> g_boxes;

int RecordBox(void*, const char* text, const char*, unsigned)
{
    g_boxes.push_back(text);
    return 1;
}

// A server-mode handle whose server is not configured: the service stands, every request
// fails at once (status 34) and hands out nothing; nothing waits for a connection.
TEST(DataServiceHandle, AServerThatCannotBeReachedBringsNothing)
{
    DataServiceHandle handle({10001, 5, "handle_none", 31000});
    ASSERT_TRUE(handle.HasService());
    EXPECT_EQ(1, handle.LoadCache());
    DataRequest request(kRecordKindSchedule, "Schedule0100", 10001);
    EXPECT_EQ(1, Send(handle, 1074, &request, 0));
    EXPECT_EQ(0, request.GetBlockCount());
    const uint8_t block[] = {1, 2, 3};
    request.AddBlock(block, sizeof block);
    const MessageBoxHandler previous = SetMessageBoxHandler(RecordBox);
    g_boxes.clear();
    for (UINT message : {1076u, 1077u, 1081u, 1124u, 1124u}) {
        EXPECT_EQ(0, Send(handle, message, &request, 0)) << message;
    }
    SetMessageBoxHandler(previous);
    // Found unusable at the start, the server is asked nothing more: no update fails a
    // request, and none says so.
    EXPECT_TRUE(g_boxes.empty());
}

TEST(DataServiceHandle, FreeTakesBackTheHostsBlocks)
{
    // A data folder left by an earlier run would add its record to the query.
    std::filesystem::remove_all("handle_free");
    CreateDirectoryA("handle_free", nullptr);
    DataServiceHandle handle({10001, 0, "handle_free", 0});
    ASSERT_TRUE(handle.HasService());

    FieldRecordWriter writer(1);
    writer.SetText(2, "Schedule0100");
    for (int field = 5; field <= 10; ++field) writer.SetInt32(field, field == 5 ? 10001 : 0);
    const std::vector<uint8_t> record = writer.Build();
    DataRequest store(kRecordKindSchedule, "Schedule0100", 10001);
    store.AddBlock(record.data(), static_cast<unsigned>(record.size()));
    EXPECT_EQ(0, Send(handle, 1075, &store));
    store.Clear();

    DataRequest query(kRecordKindSchedule, "Schedule0100", 10001);
    EXPECT_EQ(1, Send(handle, 1074, &query, 0));
    EXPECT_EQ(1, query.GetBlockCount());
    EXPECT_EQ(1, Send(handle, 1078, &query));
    EXPECT_EQ(0, query.GetBlockCount());
    EXPECT_EQ(0, Send(handle, 1078, nullptr));
    EXPECT_EQ(0, Send(handle, 1124, nullptr, 0));
    EXPECT_EQ(1, Send(handle, 1080, &query));
    EXPECT_EQ(0, Send(handle, 1080, &query));
}

// In server mode the new-data flag is the server back end's; the clean-up is the server's own.
TEST(DataServiceHandle, InServerModeTheNewDataFlagIsTheServersAndTheTimeMinusOne)
{
    DataServiceHandle handle({10001, 5, "handle_none", 31000});
    handle.Suspend(7);
    handle.Resume(7);
    handle.SetMinimized(SIZE_MINIMIZED);
    EXPECT_EQ(1, handle.HasNewData());
    handle.SetNewData(0);
    EXPECT_EQ(0, handle.HasNewData());
    EXPECT_EQ(-1, handle.GetLastUpdateTime());
    EXPECT_EQ(0, handle.CleanUpData());
}

// Only SIZE_MINIMIZED limits the fetches to the user's own messages; a maximised window
// fetches everything, and a suspended service nothing.
TEST(DataServiceHandle, SizeTypesAndSuspensionDecideWhatAFetchBrings)
{
    std::filesystem::remove_all("handle_size");
    CreateDirectoryA("handle_size", nullptr);
    DataServiceHandle handle({10002, 0, "handle_size", 0});
    ASSERT_TRUE(handle.HasService());
    EXPECT_EQ(1, handle.HasNewData());
    EXPECT_EQ(-1, handle.GetLastUpdateTime());
    DataRequest query(kRecordKindSchedule, "Schedule0100", 10001);
    ASSERT_EQ(1, Send(handle, 1074, &query, 0));

    DataService writer(10001, 0, "handle_size", {2026, 12, 12, 10, 0, 0});
    FieldRecordWriter record(1);
    record.SetText(2, "Schedule0100");
    for (int field = 5; field <= 10; ++field) record.SetInt32(field, field == 5 ? 10001 : 0);
    const auto storeOne = [&] {
        const std::vector<uint8_t> bytes = record.Build();
        DataRequest store(kRecordKindSchedule, "Schedule0100", 10001);
        store.AddBlock(bytes.data(), static_cast<unsigned>(bytes.size()));
        return writer.StoreRecords(&store);
    };
    const auto changes = [&] {
        DataRequest request(kRecordKindSchedule, "Schedule0100", 10001);
        EXPECT_EQ(1, Send(handle, 1074, &request, 2));
        return request.GetBlockCount();
    };

    struct Case {
        int sizeType;
        bool suspended;
        int fetched;
        int changes;
    } cases[] = {
        {SIZE_MINIMIZED, false, 1, 0},
        {SIZE_MAXIMIZED, false, 1, 1},
        {SIZE_RESTORED, false, 1, 1},
        {SIZE_RESTORED, true, 0, 0},
    };
    for (const Case& c : cases) {
        handle.SetMinimized(c.sizeType);
        ASSERT_EQ(0, storeOne());
        if (c.suspended) handle.Suspend(3);
        EXPECT_EQ(c.fetched, handle.FetchUpdates(kEveryRecordKind)) << c.sizeType;
        if (c.suspended) handle.Resume(3);
        EXPECT_EQ(c.changes, changes()) << c.sizeType << c.suspended;
        // What was held back arrives with the restore or the next fetch.
        handle.SetMinimized(SIZE_RESTORED);
        handle.FetchUpdates(kEveryRecordKind);
        changes();
    }
    EXPECT_GT(handle.GetLastUpdateTime(), 0);
    // Only additions: no log has anything to compact.
    EXPECT_EQ(0, handle.CleanUpData());
    DataServiceHandle gone({10002, 0, "handle_gone", 0});
    EXPECT_EQ(LocalStore::kFailed, gone.CleanUpData());
}

}  // namespace
