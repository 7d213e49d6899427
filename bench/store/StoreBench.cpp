#include "foundation/protocol/DataItemName.h"
#include "foundation/FieldRecord.h"
#include "host/data/LocalStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The schedule item as the program names it.
const std::string kTagName = DataItemName::Build("Schedule");
const char* const kTag = kTagName.c_str();
const int32_t kOwner = 10001;

std::vector<uint8_t> Record(int32_t serial)
{
    FieldRecordWriter writer(kRecordKindSchedule);
    writer.SetText(2, kTag);
    writer.SetInt32(5, kOwner);
    writer.SetInt32(6, 1261111);
    writer.SetInt32(7, 3);
    writer.SetInt32(8, serial);
    writer.SetInt32(9, 0);
    writer.SetInt32(10, serial % 31);
    static const char text[] = "会議室Ａで打ち合わせ";
    writer.SetBytes(49, text, sizeof text - 1);
    return writer.Build();
}

int Store(LocalStore& store, int32_t serial)
{
    const std::vector<uint8_t> record = Record(serial);
    return store.StoreRecord(kRecordKindSchedule, kTag, kOwner, LocalStore::kAppend, record.data(),
                             static_cast<int32_t>(record.size()), nullptr);
}

std::string FreshFolder(const std::string& name)
{
    const std::string path = name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

// Reads from the position as the data service does: a small buffer first, then one of the
// size the store asks for.
int32_t Fetch(LocalStore& store, int32_t position, uint32_t* stamps, std::vector<uint8_t>& buffer)
{
    buffer.resize(256);
    int32_t bytes = 0;
    int32_t recordBytes = 0;
    int result = store.ReadRecords(kRecordKindSchedule, kTag, kOwner, position, buffer.data(), 256,
                                   stamps, &bytes, &recordBytes);
    if (result == LocalStore::kBufferTooSmall) {
        buffer.resize(static_cast<size_t>(bytes));
        result = store.ReadRecords(kRecordKindSchedule, kTag, kOwner, position, buffer.data(),
                                   bytes, stamps, &bytes, &recordBytes);
    }
    return result == 1 ? bytes : -1;
}

void FetchAfterOneAppend(benchmark::State& state)
{
    const std::string folder = FreshFolder("store_bench_fetch");
    LocalStore store(folder.c_str());
    int32_t serial = 0;
    while (serial < state.range(0)) {
        Store(store, ++serial);
    }
    uint32_t stamps[2] = {0, 0};
    std::vector<uint8_t> buffer;
    int32_t position = Fetch(store, 0, stamps, buffer);
    if (position <= 0) {
        state.SkipWithError("first fetch failed");
    }
    for (auto _ : state) {
        state.PauseTiming();
        const int stored = Store(store, ++serial);
        state.ResumeTiming();
        if (stored != 1) {
            state.SkipWithError(("store failed at " + std::to_string(serial)).c_str());
            break;
        }
        const int32_t bytes = Fetch(store, position, stamps, buffer);
        if (bytes <= 0) {
            state.SkipWithError(("fetch failed at " + std::to_string(position)).c_str());
            break;
        }
        position += bytes;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(FetchAfterOneAppend)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

const int32_t kBulk = 10000;

void StoreThenReadAll(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const std::string folder = FreshFolder("store_bench_bulk");
        state.ResumeTiming();
        LocalStore store(folder.c_str());
        for (int32_t serial = 1; serial <= kBulk; ++serial) {
            Store(store, serial);
        }
        uint32_t stamps[2] = {0, 0};
        std::vector<uint8_t> buffer;
        benchmark::DoNotOptimize(Fetch(store, 0, stamps, buffer));
    }
    state.SetItemsProcessed(state.iterations() * kBulk);
}
BENCHMARK(StoreThenReadAll)->Unit(benchmark::kMillisecond);

// Reading the whole log back through the store versus reading its bytes plainly.
class BulkLog : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override
    {
        folder_ = FreshFolder("store_bench_read");
        LocalStore store(folder_.c_str());
        for (int32_t serial = 1; serial <= kBulk; ++serial) {
            Store(store, serial);
        }
    }
    void TearDown(const benchmark::State&) override { std::filesystem::remove_all(folder_); }

protected:
    std::string folder_;
};

BENCHMARK_F(BulkLog, ReadAllThroughStore)(benchmark::State& state)
{
    LocalStore store(folder_.c_str());
    std::vector<uint8_t> buffer;
    for (auto _ : state) {
        uint32_t stamps[2] = {0, 0};
        benchmark::DoNotOptimize(Fetch(store, 0, stamps, buffer));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}

BENCHMARK_F(BulkLog, PlainSequentialRead)(benchmark::State& state)
{
    const std::string path = folder_ + "/" + std::to_string(kOwner) + "/" + kTag;
    std::vector<char> buffer(static_cast<size_t>(std::filesystem::file_size(path)));
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}

}  // namespace
BENCHMARK_MAIN();
