// Laying out one column: adding N appointments to its layout and arranging them, for N from
// 250 to 4,000 (1,000 is the case that counts); the growth over N shows whether it stays near
// n log n. Run by hand: build/bench/bench/schedule/schedule_layout_bench
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/schedule/model/AppointmentLayout.h"
#include "plugins/schedule/model/AppointmentStore.h"
#include "foundation/LocalTime.h"
#include "plugins/schedule/model/TimeScale.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

class NoSender : public DataMessageSender {
public:
    intptr_t Send(unsigned int, DataRequest*, intptr_t) override { return 0; }
};

class Silent : public StoreFeedback {
public:
    void SetBusy(int) override {}
    void AlreadyDeleted() override {}
};

// N appointments over one month, a third of them overlapping their neighbours, one in ten
// with a result.
std::vector<AppointmentRecord> Month(int count)
{
    const int32_t first = LocalTime::Make(2026, 12, 1, 0, 0, 0);
    std::vector<AppointmentRecord> records;
    for (int i = 0; i < count; ++i) {
        AppointmentRecord record = {};
        record.key1 = 20261201;
        record.key2 = 1;
        record.key3 = i + 1;
        record.stamp = first + i;
        record.start = first + (i * 2593) % (31 * 86400);
        record.end = record.start + 1800 + (i % 3) * 3600;
        if (i % 10 == 0) {
            record.resultStart = record.start + 600;
            record.resultEnd = record.end;
        }
        record.colour = 0x80C0FF;
        std::snprintf(record.text, sizeof record.text, "打ち合わせ %d", i);
        records.push_back(record);
    }
    return records;
}

void AddAndArrange(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<AppointmentRecord> records = Month(count);
    NoSender sender;
    DataServiceLink link(sender);
    Silent silent;
    AppointmentStore store(link, "Schedule0100", 10002, silent);
    TimeScale scale;
    scale.scale = TimeScale::kMonthScale;
    scale.pitch = 600;
    scale.top = LocalTime::Make(2026, 12, 1, 0, 0, 0);
    store.SetShownPeriod(scale.top, scale.YToTime(700, 1, 0));
    const LayoutView view = {&scale, 1, 0, 0, scale.top + 40 * 86400};
    // One layout for every iteration, emptied outside the timed part: a layout made and freed
    // in each iteration gave its memory back to the system, and the next faulted it in again,
    // which hid the growth over N.
    AppointmentLayout layout;
    for (auto _ : state) {
        state.PauseTiming();
        layout.Clear();
        state.ResumeTiming();
        for (const AppointmentRecord& record : records) layout.Add(record, store, 1);
        layout.Arrange({0, 0, 200, 700}, view);
        benchmark::DoNotOptimize(layout.Entries().data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(AddAndArrange)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond);

// Arranging alone, as every paint does.
void Arrange(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    NoSender sender;
    DataServiceLink link(sender);
    Silent silent;
    AppointmentStore store(link, "Schedule0100", 10002, silent);
    TimeScale scale;
    scale.scale = TimeScale::kMonthScale;
    scale.pitch = 600;
    scale.top = LocalTime::Make(2026, 12, 1, 0, 0, 0);
    store.SetShownPeriod(scale.top, scale.YToTime(700, 1, 0));
    const LayoutView view = {&scale, 1, 0, 0, scale.top + 40 * 86400};
    AppointmentLayout layout;
    for (const AppointmentRecord& record : Month(count)) layout.Add(record, store, 1);
    for (auto _ : state) layout.Arrange({0, 0, 200, 700}, view);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(Arrange)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
