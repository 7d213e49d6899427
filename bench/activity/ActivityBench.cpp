// The activity list's load without the program around it: 10,000 records of 100 users (as
// the host hands them over) decoded, turned into items with their organisation names by the
// real dispatcher over an organisation of 100 users, merged in bulk, sorted by key and into
// rows; and 1,000 changes merged one by one. Each step runs for 1,250 to 10,000 records, so
// that its growth shows against n log n.
#include "bench/activity/ActivityWorkload.h"

#include "foundation/protocol/MainWindowMessages.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileFormat.h"
#include "host/data/OrgFileStdio.h"
#include "plugins/shared/orgselect/OrgCommandSender.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "plugins/activity/model/ActivityClock.h"
#include "plugins/activity/model/ActivityCollection.h"
#include "plugins/activity/model/ActivityStoreLink.h"
#include "plugins/activity/model/HeaderColumns.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/datalink/HostMessageSender.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// User ids run from 10001 to 10100. The moment is fixed too, so the generated start and update
// times don't depend on the day of the run.
const int32_t kFirstUser = 10001;
const int kUsers = 100;
const int32_t kNow = 1767225600;
const char kFolder[] = "activity-bench-org";

// 100 users, level 1, in five sections of 20.
void WriteOrganisation()
{
    // Each benchmark builds a Fixture of its own, and the library may call a benchmark function
    // several times; the flag keeps the files to one writing per process.
    static bool written = false;
    if (written) return;
    // The result is not looked at, because a folder left by an earlier run makes mkdir fail
    // although it can be used.
    mkdir(kFolder, 0755);
    std::string sections, users, relations;
    SectionRecord root{};
    root.id = 10;
    std::strcpy(root.name, "本社");
    OrgFileFormat::AppendSection(sections, root);
    for (int s = 1; s <= 5; ++s) {
        SectionRecord section{};
        section.id = 100 * s;
        std::snprintf(section.name, sizeof section.name, "第%d部", s);
        section.displayOrder = static_cast<uint32_t>(s);
        OrgFileFormat::AppendSection(sections, section);
        OrgFileFormat::AppendRelation(relations, RelationRecord{10, section.id, 0, 0});
    }
    auto user = std::make_unique<UserRecord>();
    for (int i = 0; i < kUsers; ++i) {
        // One heap record serves all the users, so it is cleared first; otherwise bytes of the
        // previous user would stay behind the new name.
        std::memset(user.get(), 0, sizeof(UserRecord));
        user->id = kFirstUser + i;
        std::snprintf(user->name, sizeof user->name, "社員%03d", i + 1);
        user->level = 1;
        user->displayOrder = static_cast<uint32_t>(i);
        OrgFileFormat::AppendUser(users, *user, true);
        // Integer division makes the sections: users 0 to 19 go to section 100, user 20 to 200 and
        // user 99 to 500. More than 100 users would need more sections in the loop above.
        OrgFileFormat::AppendRelation(relations,
                                      RelationRecord{100 * (1 + i / 20), user->id, 0, 0});
    }
    OrgFileStdio files;
    files.WriteAll(std::string(kFolder) + "/SECTION10", sections);
    files.WriteAll(std::string(kFolder) + "/USER10", users);
    files.WriteAll(std::string(kFolder) + "/RELATION10", relations);
    written = true;
}

// Calls the dispatcher directly where the program would send a window message, so the cost of
// messages is left out. The counter lets BM_ToItem tell how many commands a record takes. It holds
// a reference, so the OrgData must outlive it.
class Dispatcher : public OrgCommandSender {
public:
    explicit Dispatcher(OrgData& data) : data_(data) {}
    intptr_t Send(int code, OrgCommandBlock* block) override
    {
        ++commands;
        return DispatchOrgCommand(data_, code, block);
    }
    int64_t commands = 0;

private:
    OrgData& data_;
};

// Answers 0 to everything, so neither a window nor a data service is needed. The two overloads
// differ in their second parameter, one for each interface.
class QuietHost : public HostMessageSender, public DataMessageSender {
public:
    intptr_t Send(unsigned int, uintptr_t, intptr_t) override { return 0; }
    intptr_t Send(unsigned int, DataRequest*, intptr_t) override { return 0; }
};

// The header's first order: start date, latest first.
class StartOrder : public ActivityRowOrder {
public:
    int Compare(const ActivityItem& a, const ActivityItem& b) override
    {
        // Compared rather than subtracted, as a difference of two 32-bit times could overflow.
        // Starts 200 and 100 give -1, which puts the later one first; equal starts give 0.
        const int32_t first = a.Data().start, second = b.Data().start;
        return first == second ? 0 : (first > second ? -1 : 1);
    }
};

// Everything a load needs, made once per benchmark run.
struct Fixture {
    Fixture()
        : data(files),
          org(data),
          proxy(org),
          link(host),
          clock(kNow, 9 * 3600),
          store(link, host, proxy, clock, 0x00010000)
    {
        // The files have to be in the folder before data is initialised on it.
        WriteOrganisation();
        data.Init(kFolder, 1);
    }

    // n records of 100 users as stored blocks, keys in storage order by index.
    std::vector<std::vector<uint8_t>> Records(int n)
    {
        ActivityWorkload workload(kFirstUser, kUsers, kNow);
        std::vector<std::vector<uint8_t>> records;
        for (int i = 0; i < n; ++i) {
            // The index as last word keeps the keys unique, while the middle word cycles through 1
            // to 20: index 19 has 20, and index 20 has 1 again.
            const int32_t key[3] = {20260101, 1 + i % 20, i};
            std::vector<uint8_t> block =
                ActivityRecordCodec::Encode("activity0100", 0, workload.Make(i), key);
            // Decode is given the block without the last four bytes that Encode returns. The block
            // must have at least four, since the unsigned size would wrap below zero.
            block.resize(block.size() - 4);
            records.push_back(std::move(block));
        }
        return records;
    }

    std::vector<std::unique_ptr<DecodedActivity>> Decoded(
        const std::vector<std::vector<uint8_t>>& records)
    {
        std::vector<std::unique_ptr<DecodedActivity>> decoded;
        for (const std::vector<uint8_t>& record : records) {
            decoded.emplace_back(new DecodedActivity());
            ActivityRecordCodec::Decode(record.data(), static_cast<int32_t>(record.size()),
                                        decoded.back().get());
        }
        return decoded;
    }

    std::vector<std::unique_ptr<ActivityItem>> Items(int n)
    {
        std::vector<std::unique_ptr<ActivityItem>> items;
        // The raw blocks are a temporary of this expression and may be gone before the loop body
        // runs, so the code relies on decoded records that don't point into them. The same holds
        // in BM_ToItem.
        for (const auto& record : Decoded(Records(n))) {
            items.emplace_back(new ActivityItem());
            store.ToItem(items.back().get(), *record);
        }
        return items;
    }

    // Members are constructed in this order, whatever the initialiser list says, and the later
    // ones take references to the earlier: data needs files, org needs data, proxy needs org, and
    // store needs link, host, proxy and clock. Moving one up could hand out a reference to an
    // object not yet constructed.
    OrgFileStdio files;
    OrgData data;
    Dispatcher org;
    OrgQueryProxy proxy;
    QuietHost host;
    DataServiceLink link;
    FixedActivityClock clock;
    ActivityStoreLink store;
    StartOrder order;
};

// The items merged in bulk into a new collection, in the order the host hands them over.
std::unique_ptr<ActivityCollection> Merged(Fixture& f,
                                           const std::vector<std::unique_ptr<ActivityItem>>& items)
{
    std::unique_ptr<ActivityCollection> collection(
        new ActivityCollection(f.clock, f.proxy, f.host, kFirstUser));
    collection->SetViews(nullptr, &f.order);
    // The collection takes ownership of what it is given, so it gets copies and the caller's items
    // can serve the next round. Nothing is sorted here; callers run the sorting steps themselves.
    for (const auto& item : items)
        collection->AddOrUpdate(std::unique_ptr<ActivityItem>(new ActivityItem(*item)),
                                ActivityCollection::kBulkLoad);
    return collection;
}

void BM_Decode(benchmark::State& state)
{
    // What stands before the loop over state is not timed, so making the records doesn't count.
    // All records are decoded into the same object, which leaves the allocation of results out of
    // the figure.
    Fixture f;
    const auto records = f.Records(static_cast<int>(state.range(0)));
    DecodedActivity read;
    for (auto _ : state) {
        for (const auto& record : records)
            ActivityRecordCodec::Decode(record.data(), static_cast<int32_t>(record.size()), &read);
        benchmark::DoNotOptimize(read.key[2]);
    }
    state.SetComplexityN(state.range(0));
}

void BM_ToItem(benchmark::State& state)
{
    Fixture f;
    const auto decoded = f.Decoded(f.Records(static_cast<int>(state.range(0))));
    ActivityItem item;
    int64_t commands = 0, rounds = 0;
    for (auto _ : state) {
        // The difference around the inner loop counts the commands of this round alone. With 1,250
        // records and 3 rounds, 7,500 commands would be reported as 2 per record.
        const int64_t before = f.org.commands;
        for (const auto& record : decoded) f.store.ToItem(&item, *record);
        commands += f.org.commands - before;
        ++rounds;
    }
    state.counters["commands/record"] =
        static_cast<double>(commands) / static_cast<double>(rounds * state.range(0));
    state.SetComplexityN(state.range(0));
}

void BM_BulkMerge(benchmark::State& state)
{
    Fixture f;
    const auto items = f.Items(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The time includes constructing the collection and copying the items, as Merged does
        // both.
        auto collection = Merged(f, items);
        benchmark::DoNotOptimize(collection->ItemCount());
        // Destroying the collection is kept out of the time; without the reset here it would
        // happen at the end of the scope, with the clock running.
        state.PauseTiming();
        collection.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// One of the sorting steps after a bulk load: 0 SortByKey, 1 RebuildShown, 2 RebuildRows.
template <int Step>
void BM_Sorting(benchmark::State& state)
{
    Fixture f;
    const auto items = f.Items(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A step leaves its collection already processed, so each round starts from a new one. The
        // steps before the measured one run with the clock stopped: for Step 2, SortByKey and
        // RebuildShown come first and RebuildRows alone is timed.
        state.PauseTiming();
        auto collection = Merged(f, items);
        if (Step > 0) collection->SortByKey();
        if (Step > 1) collection->RebuildShown();
        state.ResumeTiming();
        if (Step == 0) collection->SortByKey();
        if (Step == 1) collection->RebuildShown();
        if (Step == 2) collection->RebuildRows();
        benchmark::DoNotOptimize(collection->RowCount());
        state.PauseTiming();
        collection.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// The whole load of n records: decoded, made items, merged, sorted into rows.
void BM_WholeLoad(benchmark::State& state)
{
    Fixture f;
    const auto records = f.Records(static_cast<int>(state.range(0)));
    DecodedActivity read;
    for (auto _ : state) {
        std::unique_ptr<ActivityCollection> collection(
            new ActivityCollection(f.clock, f.proxy, f.host, kFirstUser));
        collection->SetViews(nullptr, &f.order);
        for (const auto& record : records) {
            ActivityRecordCodec::Decode(record.data(), static_cast<int32_t>(record.size()), &read);
            // The new item is moved into the collection, so unlike the rounds that use Merged this
            // one pays for no copy. The decoded record is reused, as in BM_Decode.
            std::unique_ptr<ActivityItem> item(new ActivityItem());
            f.store.ToItem(item.get(), read);
            collection->AddOrUpdate(std::move(item), ActivityCollection::kBulkLoad);
        }
        collection->SortRows();
        benchmark::DoNotOptimize(collection->RowCount());
        state.PauseTiming();
        collection.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// 1,000 changes of a mode-2 read merged into n items: half changes, a quarter deletions, a
// quarter new items.
void BM_Changes(benchmark::State& state)
{
    Fixture f;
    const int n = static_cast<int>(state.range(0));
    const auto items = f.Items(n);
    std::vector<std::unique_ptr<ActivityItem>> changes;
    for (int i = 0; i < 1000; ++i) {
        // The step 7919 is prime and divides none of the sizes used, so the 1,000 changes hit
        // different items spread over the list while n is at least 1,000. For n = 1250, i = 1
        // takes item 419 and i = 2 item 838. The largest product, 999 * 7919, still fits an int.
        changes.emplace_back(new ActivityItem(*items[static_cast<size_t>((i * 7919) % n)]));
        ActivityItem::Values values = changes.back()->Data();
        // Remainder 0 is a deletion, 1 becomes a new item below, and 2 and 3 stay changes: 250,
        // 250 and 500 of the thousand.
        values.state = i % 4 == 0 ? ActivityItem::kDeleted : ActivityItem::kChanged;
        values.title += " 変更";
        // The start is what StartOrder compares, so moving it by an hour can change the row's
        // place as well as its text.
        values.start += 3600;
        if (i % 4 == 1) {
            values.state = ActivityItem::kNew;
            // The first word differs from the 20260101 of the loaded records, so these keys match
            // none of them. The other changes pass no key and rely on the one copied with the
            // item.
            const ActivityKey key = ActivityKey::FromWords(20270101, 1, i);
            changes.back()->Set(&key, values, kNow);
        } else {
            changes.back()->Set(nullptr, values, kNow);
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The changes alter the collection, so each round begins again with the same n items,
        // merged and sorted off the clock.
        auto collection = Merged(f, items);
        collection->SortRows();
        state.ResumeTiming();
        for (const auto& change : changes)
            collection->AddOrUpdate(std::unique_ptr<ActivityItem>(new ActivityItem(*change)),
                                    ActivityCollection::kSingleChange);
        benchmark::DoNotOptimize(collection->RowCount());
        state.PauseTiming();
        collection.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// The host's display order of two users, scripted: by id, counting the questions.
class OrderHost : public HostMessageSender {
public:
    intptr_t Send(unsigned int message, uintptr_t wParam, intptr_t lParam) override
    {
        // Other messages get 0 and are not counted, so asked holds comparisons of users alone.
        if (message != MainWindowMessage::UM_ORG_COMPARE_ORDER) return 0;
        ++asked;
        const int32_t first = static_cast<int32_t>(wParam), second = static_cast<int32_t>(lParam);
        return first == second ? 0 : (first < second ? -1 : 1);
    }
    int64_t asked = 0;
};

// The rows of 5,000 activities sorted by one column of the header (ascending), the host
// answering the users' order; "asked/sort" counts its messages. Remember 1: as the list sorts,
// each pair of users asked once per sort; 0: asked at every comparison, for the count beside.
template <bool Remember>
void BM_HeaderSort(benchmark::State& state)
{
    Fixture f;
    const auto items = f.Items(5000);
    OrderHost host;
    HeaderColumns header(&host, nullptr);
    // The menu is opened on the column first, as SortBy is told only the direction.
    header.OpenMenu(static_cast<int>(state.range(0)));
    header.SortBy(HeaderColumns::kAscending);
    auto collection = Merged(f, items);
    // Merged has set the start order; the header must replace it before the rows are built.
    collection->SetViews(nullptr, &header);
    collection->SortByKey();
    collection->RebuildShown();
    collection->RebuildRows();
    // Building the rows above may already have asked the host, and those questions don't belong to
    // the measured sorts.
    host.asked = 0;
    std::vector<ActivityItem*> rows;
    for (int i = 0; i < collection->RowCount(); ++i) rows.push_back(collection->RowAt(i));
    int64_t sorts = 0;
    for (auto _ : state) {
        if (Remember) {
            collection->RebuildRows();
        } else {
            // std::sort works in place, so each round sorts a fresh copy and starts from the same
            // order.
            std::vector<ActivityItem*> sorted = rows;
            std::sort(sorted.begin(), sorted.end(), [&header](ActivityItem* a, ActivityItem* b) {
                // Strictly less than zero, because std::sort needs equal elements to compare false
                // both ways.
                return header.Compare(*a, *b) < 0;
            });
            benchmark::DoNotOptimize(sorted.data());
        }
        benchmark::DoNotOptimize(collection->RowCount());
        ++sorts;
    }
    state.counters["asked/sort"] = static_cast<double>(host.asked) / static_cast<double>(sorts);
}

// The library fills the range with powers of the multiplier, not with doublings of the lower
// bound: 1250, 2048, 4096, 8192 and 10000.
#define ACTIVITY_RANGE RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond)
// The curve is given, not detected: the library fits the times to it, using the size from
// SetComplexityN, and reports how far they stray.
BENCHMARK(BM_Decode)->ACTIVITY_RANGE->Complexity(benchmark::oN);
BENCHMARK(BM_ToItem)->ACTIVITY_RANGE->Complexity(benchmark::oN);
BENCHMARK(BM_BulkMerge)->ACTIVITY_RANGE->Complexity(benchmark::oN);
BENCHMARK_TEMPLATE(BM_Sorting, 0)->ACTIVITY_RANGE->Complexity(benchmark::oNLogN);
BENCHMARK_TEMPLATE(BM_Sorting, 1)->ACTIVITY_RANGE->Complexity(benchmark::oN);
BENCHMARK_TEMPLATE(BM_Sorting, 2)->ACTIVITY_RANGE->Complexity(benchmark::oNLogN);
BENCHMARK(BM_WholeLoad)->ACTIVITY_RANGE->Complexity(benchmark::oNLogN);
BENCHMARK(BM_Changes)->ACTIVITY_RANGE->Complexity(benchmark::oNLogN);
// DenseRange includes both ends, so seven columns are measured; the variant without remembering
// runs for column 1 alone.
BENCHMARK_TEMPLATE(BM_HeaderSort, true)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_HeaderSort, false)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
