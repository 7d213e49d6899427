// The recipient selector's rules and marks over many picks, with the organisation held in
// memory: marking the rows of a section of n users all picked, picking and dropping a
// favourites list of n users, and dropping one user of a picked section of n users (the
// section gives way to the n - 1 others). Each runs for n from 250 to 16,000 and reports the
// fitted growth; the rules look each row up in the selection, never the selection through
// for each row, which the reference beside the marks does. The counter "queries" gives the
// organisation questions per run.
#include "plugins/shared/selector/RecipientTreeModel.h"

#include "plugins/shared/orgselect/CommandItem.h"
#include "plugins/shared/orgselect/OrgCommandSender.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

const int32_t kSection = 100;
const int32_t kFirstUser = 10001;

// The root with one section of n users, answered by arithmetic in constant time, so that the
// figures are the model's own and not those of an organisation's look-ups.
class Organisation : public OrgCommandSender {
public:
    explicit Organisation(int users) : users_(users)
    {
        for (int32_t i = 0; i < users; ++i) ids.push_back(kFirstUser + i);
    }

    intptr_t Send(int code, OrgCommandBlock* block) override
    {
        ++sent;
        const int32_t id = block->id;
        const bool user = id >= kFirstUser && id < kFirstUser + users_;
        switch (code) {
        case ORG_COUNT_SECTION_USERS:
        case ORG_COUNT_SUBTREE_USERS:
            block->result = id == kSection || id == ORG_ROOT_SECTION ? users_ : 0;
            return 1;
        case ORG_GET_SECTION_USERS:
        case ORG_GET_SUBTREE_USERS: std::copy(ids.begin(), ids.end(), block->list); return 1;
        case ORG_COUNT_CHILD_SECTIONS:
        case ORG_COUNT_SUBTREE_SECTIONS: block->result = id == ORG_ROOT_SECTION ? 1 : 0; return 1;
        case ORG_GET_CHILD_SECTIONS:
        case ORG_GET_SUBTREE_SECTIONS: block->list[0] = kSection; return 1;
        case ORG_GET_PARENT:
            block->result = user ? kSection : id == kSection ? ORG_ROOT_SECTION : -1;
            return block->result != -1 ? 1 : 0;
        case ORG_IS_SECTION: return id == kSection || id == ORG_ROOT_SECTION ? 1 : 0;
        case ORG_GET_USER_INFO:
            static_cast<UserInfo*>(block->text)->displayOrder = static_cast<uint32_t>(id);
            block->result = user ? 0 : 2;
            return 1;
        default: return 0;
        }
    }

    std::vector<int32_t> ids;
    int sent = 0;

private:
    int32_t users_;
};

void Report(benchmark::State& state, const Organisation& org, int startQueries)
{
    state.SetComplexityN(state.range(0));
    state.counters["queries"] = benchmark::Counter(static_cast<double>(org.sent - startQueries),
                                                   benchmark::Counter::kAvgIterations);
}

// A section of n users, all picked and shown in the organisation list.
struct PickedSection {
    explicit PickedSection(int users) : org(users), model(org)
    {
        model.BuildSectionPath(kSection);
        model.FillOrgList(kSection);
        model.ApplySelection(static_cast<int>(org.ids.size()), org.ids.data());
        rows.sectionPath = model.Path();
        rows.orgList = model.Entries();
    }
    Organisation org;
    RecipientTreeModel model;
    RecipientRows rows;
};

// The marks of the list's rows found the other way round, the selection searched through for
// every row (rows x picks).
std::vector<char> MarksSearchingThePicks(PickedSection& shown)
{
    const std::vector<int32_t>& rows = shown.rows.orgList;
    std::vector<char> marks(rows.size(), 0);
    for (int32_t id : shown.model.Selection()) {
        int32_t parent = -1;
        if (shown.model.Query().GetParent(id, &parent) != 1 || parent != kSection) continue;
        for (size_t r = 0; r < rows.size(); ++r) {
            if (rows[r] == id) marks[r] = 1;
        }
    }
    return marks;
}

void BM_MarkRowsOfAPickedSection(benchmark::State& state)
{
    PickedSection shown(static_cast<int>(state.range(0)));
    const int start = shown.org.sent;
    for (auto _ : state) {
        RecipientMarks marks = shown.model.MarkRows(shown.rows);
        benchmark::DoNotOptimize(marks.orgList.data());
    }
    Report(state, shown.org, start);
}

// The same marks searched the other way round, as a reference in the same run.
void BM_MarkRowsSearchingThePicks(benchmark::State& state)
{
    PickedSection shown(static_cast<int>(state.range(0)));
    if (MarksSearchingThePicks(shown) != shown.model.MarkRows(shown.rows).orgList) {
        state.SkipWithError("the two ways mark differently");
    }
    const int start = shown.org.sent;
    for (auto _ : state) {
        std::vector<char> marks = MarksSearchingThePicks(shown);
        benchmark::DoNotOptimize(marks.data());
    }
    Report(state, shown.org, start);
}

void BM_PickAndDropAFavouritesList(benchmark::State& state)
{
    Organisation org(static_cast<int>(state.range(0)));
    RecipientTreeModel model(org);
    FavouriteLists lists;
    lists.Set(ORG_FIRST_FAVOURITES, org.ids);
    model.SetFavourites(lists);
    const int start = org.sent;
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
    RecipientTreeModel model(org);
    const int start = org.sent;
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
