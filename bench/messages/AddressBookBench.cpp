// The address book at 1,000 to 5,000 entries, all filed under one kana row (the longest list a
// tab can show): opening the row's tab (ListIds), beside the same order made by inserting each
// entry before the first listed one it does not sort after, as a plain linear insertion does;
// and loading the book, registering one entry and deleting one, each of the last two written
// back whole, through the host's data service on a data folder.
// Run by hand: build/bench/bench/messages/address_book_bench
#include "host/data/DataService.h"
#include "plugins/messages/mailforms/AddressBook.h"
#include "plugins/messages/mailforms/KanaReading.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "tools/localdata/LocalDataSender.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

const int32_t kUser = 10002;
const char kFolder[] = "address_book_bench_data";
const DataService::LocalTime kStarted = {2026, 12, 1, 9, 0, 0};

// count entries whose readings begin with ｶ-ｺ and go on with 2 to 7 random half-width kana.
std::vector<AddressBookEntry> Entries(int count)
{
    std::mt19937 random(7);
    std::vector<AddressBookEntry> entries;
    for (int i = 0; i < count; ++i) {
        AddressBookEntry entry;
        entry.sortReading += static_cast<char>(0xB6 + random() % 5);
        const int length = 2 + static_cast<int>(random() % 6);
        for (int k = 0; k < length; ++k)
            entry.sortReading += static_cast<char>(0xB1 + random() % 45);
        entry.row = KanaRow(entry.sortReading.data(), entry.sortReading.size());
        entry.reading = entry.sortReading;
        entry.name = "name" + std::to_string(i);
        entry.address = "user" + std::to_string(i) + "@example.jp";
        entries.push_back(entry);
    }
    return entries;
}

// A data folder holding a book of count entries.
void StoreBook(int count)
{
    std::filesystem::remove_all(kFolder);
    std::filesystem::create_directory(kFolder);
    DataService service(kUser, 1, kFolder, kStarted);
    LocalDataSender sender(service);
    DataServiceLink link(sender);
    AddressBook book(link);
    book.Load(kUser);
    for (const AddressBookEntry& entry : Entries(count)) book.Add(entry);
    book.Save();
}

class NoHost : public DataMessageSender {
public:
    intptr_t Send(unsigned int, DataRequest*, intptr_t) override { return 0; }
};

void OpenKanaTab(benchmark::State& state)
{
    NoHost noHost;
    DataServiceLink link(noHost);
    AddressBook book(link);
    for (const AddressBookEntry& entry : Entries(static_cast<int>(state.range(0)))) book.Add(entry);
    for (auto _ : state) benchmark::DoNotOptimize(book.ListIds(2));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(OpenKanaTab)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// For comparison: each id inserted before the first listed one whose reading it does not
// sort after, the other reading compared afresh every time.
void OpenKanaTabByInsertion(benchmark::State& state)
{
    const std::vector<AddressBookEntry> entries = Entries(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<int> ids;
        for (size_t i = 0; i < entries.size(); ++i) {
            size_t at = 0;
            while (at < ids.size() &&
                   CompareReading(entries[i].sortReading,
                                  entries[static_cast<size_t>(ids[at])].sortReading) != 1)
                ++at;
            ids.insert(ids.begin() + static_cast<long>(at), static_cast<int>(i));
        }
        benchmark::DoNotOptimize(ids.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(OpenKanaTabByInsertion)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void Load(benchmark::State& state)
{
    StoreBook(static_cast<int>(state.range(0)));
    DataService service(kUser, 2, kFolder, kStarted);
    LocalDataSender sender(service);
    DataServiceLink link(sender);
    for (auto _ : state) {
        AddressBook book(link);
        book.Load(kUser);
        benchmark::DoNotOptimize(book.GetCount());
    }
}
BENCHMARK(Load)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Registering one entry and deleting the first one, each saved whole, so that the book
// keeps its size; the time of each apart.
void RegisterAndDelete(benchmark::State& state)
{
    StoreBook(static_cast<int>(state.range(0)));
    DataService service(kUser, 2, kFolder, kStarted);
    LocalDataSender sender(service);
    DataServiceLink link(sender);
    AddressBook book(link);
    book.Load(kUser);
    const AddressBookEntry added = Entries(1).front();
    const bool registering = state.range(1) == 0;
    for (auto _ : state) {
        if (!registering) state.PauseTiming();
        book.Add(added);
        book.Save();
        if (registering)
            state.PauseTiming();
        else
            state.ResumeTiming();
        book.Delete(AddressBook::kFirstId);  // the first: every later entry moves
        book.Save();
        if (registering) state.ResumeTiming();
    }
    state.SetLabel(registering ? "register" : "delete");
}
BENCHMARK(RegisterAndDelete)
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
