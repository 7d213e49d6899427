// The recipient selector's rules and marks over many picks, with the organisation held in
// memory (a hand table answering every question in logarithmic time), so the figures are the
// model's own: marking the rows of a section of n users all picked, picking and dropping a
// favourites list of n users, and dropping one user of a picked section of n users (the
// section gives way to the n - 1 others). Each runs for n from 250 to 16,000 and reports the
// fitted growth; the rules look each row up in the selection, never the selection through
// for each row, which the reference beside the marks does. The counter "queries" gives the
// organisation questions per run.
#include "plugins/shared/selector/RecipientTreeModel.h"

#include "host/orgselect/CommandItem.h"
#include "host/orgselect/FakeOrganisation.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const int32_t kSection = 100;
const int32_t kFirstUser = 10001;

// The root with one section of n users.
struct Organisation {
    explicit Organisation(int users)
    {
        table.parents[kSection] = ORG_ROOT_SECTION;
        table.sections[ORG_ROOT_SECTION] = {kSection};
        for (int32_t i = 0; i < users; ++i) {
            const int32_t user = kFirstUser + i;
            ids.push_back(user);
            table.parents[user] = kSection;
            table.orders[user] = static_cast<uint32_t>(i);
        }
        table.users[kSection] = ids;
        table.orders[kSection] = 1;
    }
    TableSender table;
    std::vector<int32_t> ids;
};

void Report(benchmark::State& state, const Organisation& org, int startQueries)
{
    state.SetComplexityN(state.range(0));
    state.counters["queries"] = benchmark::Counter(
        static_cast<double>(org.table.sent - startQueries), benchmark::Counter::kAvgIterations);
}

void BM_MarkRowsOfAPickedSection(benchmark::State& state)
{
    Organisation org(static_cast<int>(state.range(0)));
    RecipientTreeModel model(org.table);
    model.BuildPath(kSection);
    model.LoadEntries(kSection);
    model.ApplySelection(static_cast<int>(org.ids.size()), org.ids.data());
    RecipientRows rows;
    rows.sectionPath = model.Path();
    rows.orgList = model.Entries();
    const int start = org.table.sent;
    for (auto _ : state) {
        RecipientMarks marks = model.MarkRows(rows);
        benchmark::DoNotOptimize(marks.orgList.data());
    }
    Report(state, org, start);
}

// The same marks found the other way round, as a reference in the same run: the selection
// searched through for every row (rows x picks).
// The marks of the rows the Part's way, the selection searched through for every row
// (rows x picks).
std::vector<char> MarksSearchingThePicks(RecipientTreeModel& model,
                                         const std::vector<int32_t>& rows)
{
    std::vector<char> marks(rows.size(), 0);
    for (int32_t id : model.Selection()) {
        int32_t parent = -1;
        if (model.Query().GetParent(id, &parent) != 1 || parent != kSection) continue;
        for (size_t r = 0; r < rows.size(); ++r) {
            if (rows[r] == id) marks[r] = 1;
        }
    }
    return marks;
}

// The same marks searched the other way round, as a reference in the same run.
void BM_MarkRowsSearchingThePicks(benchmark::State& state)
{
    Organisation org(static_cast<int>(state.range(0)));
    RecipientTreeModel model(org.table);
    model.BuildPath(kSection);
    model.LoadEntries(kSection);
    model.ApplySelection(static_cast<int>(org.ids.size()), org.ids.data());
    RecipientRows rows;
    rows.sectionPath = model.Path();
    rows.orgList = model.Entries();
    if (MarksSearchingThePicks(model, rows.orgList) != model.MarkRows(rows).orgList) {
        state.SkipWithError("the two ways mark differently");
    }
    const int start = org.table.sent;
    for (auto _ : state) {
        std::vector<char> marks = MarksSearchingThePicks(model, rows.orgList);
        benchmark::DoNotOptimize(marks.data());
    }
    Report(state, org, start);
}

void BM_PickAndDropAFavouritesList(benchmark::State& state)
{
    Organisation org(static_cast<int>(state.range(0)));
    RecipientTreeModel model(org.table);
    FavouriteLists lists;
    lists.Set(ORG_FIRST_FAVOURITES, org.ids);
    model.SetFavourites(lists);
    const int start = org.table.sent;
    for (auto _ : state) {
        model.Click(kFavouritesRowCommand, ORG_FIRST_FAVOURITES, 0);
        model.Click(kFavouritesRowCommand, ORG_FIRST_FAVOURITES, 1);
    }
    if (!model.Selection().empty()) state.SkipWithError("the list's picks stayed");
    Report(state, org, start);
}

void BM_DropOneUserOfAPickedSection(benchmark::State& state)
{
    Organisation org(static_cast<int>(state.range(0)));
    RecipientTreeModel model(org.table);
    const int start = org.table.sent;
    for (auto _ : state) {
        const int32_t section = kSection;
        model.ApplySelection(1, &section);
        model.Click(kUserRowCommand, org.ids.front(), 1);
    }
    if (model.Selection().size() + 1 != org.ids.size()) state.SkipWithError("wrong split");
    Report(state, org, start);
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    for (int n = 250; n <= 16000; n *= 2) bench->Arg(n);
}

BENCHMARK(BM_MarkRowsOfAPickedSection)->Apply(Sizes)->Complexity();
BENCHMARK(BM_MarkRowsSearchingThePicks)->Apply(Sizes)->Complexity();
BENCHMARK(BM_PickAndDropAFavouritesList)->Apply(Sizes)->Complexity();
BENCHMARK(BM_DropOneUserOfAPickedSection)->Apply(Sizes)->Complexity();

}  // namespace

BENCHMARK_MAIN();
