/*
 * Times appending to, fetching from and cleaning up one owner's schedule log through LocalStore,
 * on real files in the working directory. Except in StoreThenReadAll, which appends every record
 * through the store, the log is built in memory by LogImage and put on disk by WriteLog, so a
 * large log costs no timed appends. Fetch and FetchToEnd do the reads, carrying a byte position
 * forward. Where an iteration alters the log in a way the next must not see, the log is put back
 * while the timer is paused.
 */
#include "foundation/protocol/DataItemName.h"
#include "foundation/ByteOrder.h"
#include "foundation/FieldRecord.h"
#include "foundation/RecordKind.h"
#include "host/data/LocalStore.h"
#include "host/data/LocalStoreLog.h"
#include "host/data/XorTransform.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The schedule item as the program names it.
const std::string kTagName = DataItemName::Build("Schedule");
// Points into kTagName's own buffer, so it has to be defined after that string, in this same file.
const char* const kTag = kTagName.c_str();
const int32_t kOwner = 10001;

// The serial goes into field 8 and the operation into field 9, so a change record names the record
// it changes by carrying the same serial. Field 10 only varies the content, from 0 to 30.
std::vector<uint8_t> Record(int32_t serial, int32_t operation = kRecordAdd)
{
    FieldRecordWriter writer(kRecordKindSchedule);
    writer.SetText(2, kTag);
    writer.SetInt32(5, kOwner);
    writer.SetInt32(6, 1261111);
    writer.SetInt32(7, 3);
    writer.SetInt32(8, serial);
    writer.SetInt32(9, operation);
    writer.SetInt32(10, serial % 31);
    static const char text[] = "会議室Ａで打ち合わせ";
    writer.SetBytes(49, text, sizeof text - 1);
    return writer.Build();
}

// Builds the record on each call, so a benchmark that times Store also times that building.
int Store(LocalStore& store, int32_t serial)
{
    const std::vector<uint8_t> record = Record(serial);
    return store.StoreRecord(kRecordKindSchedule, kTag, kOwner, LocalStore::kAppend, record.data(),
                             static_cast<int32_t>(record.size()), nullptr);
}

// The path is relative to the working directory, and whatever an earlier or broken-off run left
// there is deleted. Each benchmark or fixture therefore uses a folder name of its own.
std::string FreshFolder(const std::string& name)
{
    const std::string path = name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

// Has to name the very file the store uses for this owner and tag, because benchmarks write,
// truncate and compact the log through this path.
std::string LogPath(const std::string& folder)
{
    return folder + "/" + std::to_string(kOwner) + "/" + kTag;
}

// The bytes of a log as the store leaves it after count appends: its generation's marker, then
// the records 1 to count; with changes, the second half changes the first half's records.
std::vector<uint8_t> LogImage(int32_t count, bool changes = false)
{
    std::vector<uint8_t> image(LocalStoreLog::kMarkerEntrySize);
    LocalStoreLog::BuildMarkerEntry(kRecordKindSchedule, kTag, kOwner, 1, image.data());
    // With changes and a count of 10,000, entries 1 to 5,000 add serials 1 to 5,000, and entry
    // 5,001 is a change of serial 1, entry 5,002 of serial 2, and so on.
    const int32_t added = changes ? count / 2 : count;
    for (int32_t i = 1; i <= count; ++i) {
        std::vector<uint8_t> record = i <= added ? Record(i) : Record(i - added, kRecordChange);
        const int32_t length = static_cast<int32_t>(record.size());
        // Only the record's bytes are transformed; the length in front of them is written plain.
        XorTransform(record.data(), length);
        const size_t at = image.size();
        // Room for the length is made first and the pointer taken afterwards from the offset,
        // since growing the vector may move its storage.
        image.resize(at + LocalStoreLog::kEntryHeader);
        ByteOrder::Write32(image.data() + at, length);
        image.insert(image.end(), record.begin(), record.end());
    }
    return image;
}

void WriteLog(const std::string& folder, const std::vector<uint8_t>& image)
{
    // The stream creates the file but not its directory, so the owner's folder has to exist first.
    std::filesystem::create_directories(folder + "/" + std::to_string(kOwner));
    std::ofstream out(LogPath(folder), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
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
    // On this result bytes holds the size needed, and the second call reads from the same
    // position. Any other result but 1 becomes -1, which keeps a failure apart from a read of 0
    // bytes.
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
    int32_t serial = static_cast<int32_t>(state.range(0));
    WriteLog(folder, LogImage(serial));
    LocalStore store(folder.c_str());
    uint32_t stamps[2] = {0, 0};
    std::vector<uint8_t> buffer;
    // The read began at 0, so the bytes it returned are also the position where the next fetch
    // starts.
    int32_t position = Fetch(store, 0, stamps, buffer);
    if (position <= 0) {
        state.SkipWithError("first fetch failed");
    }
    for (auto _ : state) {
        // The append is left out of the timing, so only the fetch of the new record counts. The
        // log keeps growing by one record per iteration: with 1,000 at the start, the first append
        // is serial 1,001.
        state.PauseTiming();
        const int stored = Store(store, ++serial);
        state.ResumeTiming();
        if (stored != 1) {
            state.SkipWithError(("store failed at " + std::to_string(serial)).c_str());
            // SkipWithError does not end a range-for loop by itself, so the break is needed.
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
        // Opening the store, the 10,000 appends and the read back are all timed; only emptying the
        // folder is not. The items per second therefore include the cost of the final read.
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
        WriteLog(folder_, LogImage(kBulk));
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
        // The stamps start at zero in each pass, so no pass carries over what the previous read
        // left in them.
        uint32_t stamps[2] = {0, 0};
        benchmark::DoNotOptimize(Fetch(store, 0, stamps, buffer));
    }
    // After a read of more than 256 bytes the buffer has the size the store asked for, so its size
    // gives the bytes of one pass.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}

BENCHMARK_F(BulkLog, PlainSequentialRead)(benchmark::State& state)
{
    const std::string path = LogPath(folder_);
    std::vector<char> buffer(static_cast<size_t>(std::filesystem::file_size(path)));
    for (auto _ : state) {
        // The file is opened anew in each pass, so the figure includes the open as well as the
        // read.
        std::ifstream in(path, std::ios::binary);
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}

// The sizes of a schedule log: the demo week's (a user's few appointments), and large ones.
void LogSizes(benchmark::internal::Benchmark* bench)
{
    bench->Arg(8)->Arg(10000)->Arg(50000);
}

// One append to a log of the given records, the log put back to that size between appends.
void AppendToLog(benchmark::State& state)
{
    const std::string folder = FreshFolder("store_bench_append");
    const std::vector<uint8_t> image = LogImage(static_cast<int32_t>(state.range(0)));
    WriteLog(folder, image);
    LocalStore store(folder.c_str());
    const int32_t serial = static_cast<int32_t>(state.range(0)) + 1;
    for (auto _ : state) {
        if (Store(store, serial) != 1) {
            state.SkipWithError("store failed");
            break;
        }
        state.PauseTiming();
        // Cutting the file at the image's size removes just the appended entry, so with 8 records
        // each timed append is serial 9 on the same log.
        std::filesystem::resize_file(LogPath(folder), image.size());
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(AppendToLog)->Apply(LogSizes)->Unit(benchmark::kMicrosecond);

// Reads from the position to the log's end in the steps the data service reads; the records'
// bytes read.
int64_t FetchToEnd(LocalStore& store, int32_t position, std::vector<uint8_t>& buffer)
{
    uint32_t stamps[2] = {1, 0};
    int64_t records = 0;
    for (;;) {
        // Ends at the first fetch that brings nothing. A failure gives -1 even after successful
        // steps, and callers take 0 as a failure too, since they start where records are expected.
        const int32_t bytes = Fetch(store, position, stamps, buffer);
        if (bytes <= 0) {
            return bytes < 0 ? -1 : records;
        }
        records += bytes;
        position += bytes;
    }
}

// The whole log read from its start, as a first fetch.
void ReadLogFromStart(benchmark::State& state)
{
    const std::string folder = FreshFolder("store_bench_start");
    WriteLog(folder, LogImage(static_cast<int32_t>(state.range(0))));
    LocalStore store(folder.c_str());
    std::vector<uint8_t> buffer;
    for (auto _ : state) {
        if (FetchToEnd(store, 0, buffer) <= 0) {
            state.SkipWithError("read failed");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(ReadLogFromStart)->Apply(LogSizes)->Unit(benchmark::kMicrosecond);

// The data service's fetch of the last ten records from their position.
void FetchLateInLog(benchmark::State& state)
{
    const std::string folder = FreshFolder("store_bench_late");
    const int32_t count = static_cast<int32_t>(state.range(0));
    const std::vector<uint8_t> image = LogImage(count);
    WriteLog(folder, image);
    // Both images share the marker and the first count - 10 records, so the difference is the
    // exact size of the last ten entries, headers included. For 10,000 records the fetch starts
    // where a log of 9,990 would end.
    const int32_t lastTen = static_cast<int32_t>(image.size() - LogImage(count - 10).size());
    LocalStore store(folder.c_str());
    std::vector<uint8_t> buffer;
    for (auto _ : state) {
        if (FetchToEnd(store, static_cast<int32_t>(image.size()) - lastTen, buffer) <= 0) {
            state.SkipWithError("fetch failed");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(FetchLateInLog)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The clean-up of a log whose second half changes its first half's records.
void CompactLog(benchmark::State& state)
{
    const std::string folder = FreshFolder("store_bench_compact");
    const std::vector<uint8_t> image = LogImage(static_cast<int32_t>(state.range(0)), true);
    LocalStore store(folder.c_str());
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass needs the log in its state before the clean-up, so it is written again,
        // untimed, before Compact runs.
        WriteLog(folder, image);
        state.ResumeTiming();
        store.Compact(LogPath(folder).c_str());
        if (store.GetLastStatus() != 1) {
            state.SkipWithError("clean-up failed");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(CompactLog)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
