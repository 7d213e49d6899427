// Decoding and encoding 100,000 appointment records, beside a plain copy of the same bytes.
// Run by hand: build/bench/bench/schedule/schedule_codec_bench
// records/s is items_per_second; the ratio to the copy is what counts.
#include "plugins/schedule/model/AppointmentCodec.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const int kRecords = 100000;
const char kTag[] = "Schedule0100";

// Derives every field from serial alone, so the same serial gives the same record in each run.
// Serial 17 starts 9.5 hours after its dayKey: 9 * 3600 + 1 * 1800 seconds.
AppointmentRecord Sample(int serial)
{
    AppointmentRecord record = {};
    record.op = serial % 3;
    record.key1 = 20261214;
    record.key2 = 1 + serial % 20;
    record.key3 = serial;
    record.dayKey = 1796655600 + (serial % 365) * 86400;
    record.stamp = 1796690000 + serial;
    record.start = record.dayKey + 9 * 3600 + (serial % 16) * 1800;
    record.end = record.start + 3600;
    record.colour = 0x00FF8040u + static_cast<uint32_t>(serial % 7);
    const std::string text = "会議室Ａで打ち合わせ " + std::to_string(serial);
    // No terminator is copied; the zeroed record supplies it, which holds only while the text is
    // shorter than the field.
    std::memcpy(record.text, text.data(), text.size());
    return record;
}

// Encodes the records once, on the first call, and hands out the same blocks afterwards. Callers
// fetch them before their timed loop, so the encoding is not part of their time.
const std::vector<std::vector<uint8_t>>& Blocks()
{
    static const std::vector<std::vector<uint8_t>> blocks = [] {
        std::vector<std::vector<uint8_t>> made;
        for (int i = 0; i < kRecords; ++i)
            made.push_back(AppointmentCodec::Encode(kTag, 10000 + i % 100, 10002, Sample(i)));
        return made;
    }();
    return blocks;
}

// One iteration decodes the whole set into a single reused record, hence the item count of
// iterations times kRecords.
void Decode(benchmark::State& state)
{
    const auto& blocks = Blocks();
    AppointmentRecord record;
    for (auto _ : state) {
        for (const auto& block : blocks) {
            const int code = AppointmentCodec::DecodeBlock(
                block.data(), static_cast<int32_t>(block.size()), &record);
            benchmark::DoNotOptimize(code);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void Encode(benchmark::State& state)
{
    // Samples are made ahead so that formatting their text is not timed. The arguments to Encode
    // match those in Blocks, which keeps this comparable with the copies of those blocks.
    std::vector<AppointmentRecord> records;
    for (int i = 0; i < kRecords; ++i) records.push_back(Sample(i));
    for (auto _ : state) {
        for (int i = 0; i < kRecords; ++i) {
            std::vector<uint8_t> block =
                AppointmentCodec::Encode(kTag, 10000 + i % 100, 10002, records[i]);
            benchmark::DoNotOptimize(block.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// The same bytes copied into a buffer of their own, record by record: the floor.
void PlainCopy(benchmark::State& state)
{
    const auto& blocks = Blocks();
    // Must be at least as long as the longest block, since the copy below goes by the block's size
    // alone.
    std::vector<uint8_t> out(512);
    for (auto _ : state) {
        for (const auto& block : blocks) {
            std::memcpy(out.data(), block.data(), block.size());
            benchmark::DoNotOptimize(out.data());
            // Makes the compiler treat each copy as read; otherwise it could drop writes that the
            // next record overwrites.
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// Copying into a fresh block per record, as encoding must.
void AllocatingCopy(benchmark::State& state)
{
    const auto& blocks = Blocks();
    for (auto _ : state) {
        for (const auto& block : blocks) {
            // The allocation and the release at the end of each pass are both timed, as they are
            // for the vector that Encode returns.
            std::vector<uint8_t> copy(block.begin(), block.end());
            benchmark::DoNotOptimize(copy.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

BENCHMARK(Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(AllocatingCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
