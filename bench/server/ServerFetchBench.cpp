// The periodic fetch of the data service with 1,000 watched owners of which 3 changed since the
// last fetch: in server mode (a data server in memory behind the data commands' link: commands
// sent and reply bytes received are counted) beside the shared folder's fetch of the same change.
#include "foundation/DataRequest.h"
#include "foundation/protocol/DataItemName.h"
#include "host/data/DataService.h"
#include "foundation/FieldRecord.h"
#include "support/MemoryDataServer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kTagName = DataItemName::Build("Schedule");
const char* const kTag = kTagName.c_str();
const int kOwners = 1000;
const int kChanged = 3;
const int32_t kFirstOwner = 10001;

std::vector<uint8_t> Record(int32_t owner, int32_t serial)
{
    FieldRecordWriter writer(kRecordKindSchedule);
    writer.SetText(2, kTag);
    for (int field = 4; field <= 8; ++field) writer.SetInt32(field, field == 5 ? owner : 0);
    writer.SetInt32(9, 0);
    writer.SetInt32(10, serial);
    static const char text[] = "会議室Ａで打ち合わせ";
    writer.SetBytes(49, text, sizeof text - 1);
    return writer.Build();
}

void Store(DataService& service, int32_t owner, int32_t serial)
{
    std::vector<uint8_t> record = Record(owner, serial);
    DataRequest request(kRecordKindSchedule, kTag, owner);
    request.AddBlock(record.data(), static_cast<unsigned>(record.size()));
    service.StoreRecords(&request);
    request.Clear();
}

void Watch(DataService& service, int32_t owner)
{
    DataRequest request(kRecordKindSchedule, kTag, owner);
    service.QueryItem(0, &request);
    request.Clear();
}

// Another PC's service on the same data: it stores the changes.
void ServerFetch(benchmark::State& state)
{
    std::filesystem::remove_all("bench_server");
    std::filesystem::create_directory("bench_server");
    auto* server = new MemoryDataServer;
    DataService service(kFirstOwner, std::unique_ptr<ServerStore>(new ServerStore(
                                         kFirstOwner, 1000, std::unique_ptr<DataServerLink>(server),
                                         nullptr, SystemStoreFiles(), "bench_server/UpdateInfo")));
    for (int i = 0; i < kOwners; ++i) Store(service, kFirstOwner + i, 1);
    for (int i = 0; i < kOwners; ++i) Watch(service, kFirstOwner + i);
    service.FetchUpdates(kEveryRecordKind, 1);
    int serial = 2;
    int64_t commands = 0, bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kChanged; ++i) Store(service, kFirstOwner + 300 * i, serial++);
        // The stores fetched their own owners; the table still names them as changed for the
        // next periodic fetch, as it would after another PC's stores.
        const int before = server->commands;
        const int64_t bytesBefore = server->replyBytes;
        state.ResumeTiming();
        service.FetchUpdates(kEveryRecordKind, 1);
        state.PauseTiming();
        commands += server->commands - before;
        bytes += server->replyBytes - bytesBefore;
        state.ResumeTiming();
    }
    state.counters["commands"] =
        benchmark::Counter(static_cast<double>(commands), benchmark::Counter::kAvgIterations);
    state.counters["reply_bytes"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ServerFetch)->Unit(benchmark::kMicrosecond);

void FolderFetch(benchmark::State& state)
{
    std::filesystem::remove_all("bench_folder");
    std::filesystem::create_directory("bench_folder");
    DataService writer(kFirstOwner, 1, "bench_folder", {2026, 1, 5, 9, 0, 0});
    DataService reader(kFirstOwner, 2, "bench_folder", {2026, 1, 5, 9, 0, 1});
    for (int i = 0; i < kOwners; ++i) Store(writer, kFirstOwner + i, 1);
    for (int i = 0; i < kOwners; ++i) Watch(reader, kFirstOwner + i);
    int serial = 2;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kChanged; ++i) Store(writer, kFirstOwner + 300 * i, serial++);
        state.ResumeTiming();
        reader.FetchUpdates(kEveryRecordKind, 1);
    }
}
BENCHMARK(FolderFetch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
