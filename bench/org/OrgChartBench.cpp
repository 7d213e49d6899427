// The organisation chart's rights over an organisation of 10,000 users answered by the host's
// dispatcher: the rights over each user of a section of 1,000 users with and without the
// viewer's facts kept, the subtree pick of the root, and one layout of the user list of that
// section (1,000 users and 20 child sections) with its path. Each reports the organisation
// commands it sends.

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchOrganisation.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileStdio.h"
#include "host/orgselect/FakeOrganisation.h"
#include "plugins/orgadmin/model/ChartLayout.h"
#include "plugins/orgadmin/model/OrgLink.h"

namespace {

const char kFolder[] = "org-chart-bench-data";
constexpr int kSectionUsers = 1000;
// A viewer of level 3 outside section 100 who serves two of its users.
constexpr int32_t kViewer = 10000 + kSectionUsers + 2;

// The organisation is loaded once for all the benchmarks.
OrgData& Organisation()
{
    static OrgFileStdio files;
    static OrgData* data = nullptr;
    if (data == nullptr) {
        BenchOrganisation organisation;
        organisation.bigSectionUsers = kSectionUsers;
        organisation.width = 20;
        organisation.links = {{10000, kViewer}, {10001, kViewer}};
        organisation.Write(kFolder);
        data = new OrgData(files);
        data->Init(kFolder, 1);
    }
    return *data;
}

std::vector<int32_t> SectionUsers(DispatchingSender& sender)
{
    int count = 0;
    OrgQueryProxy proxy(sender);
    proxy.GetSectionUserCount(BenchOrganisation::kBigSection, &count);
    std::vector<int32_t> users(static_cast<size_t>(count));
    proxy.GetSectionUsers(BenchOrganisation::kBigSection, users.data());
    return users;
}

void PermissionOverSection(benchmark::State& state, bool kept)
{
    DispatchingSender sender(Organisation());
    const std::vector<int32_t> users = SectionUsers(sender);
    OrgLink link(sender, kViewer);
    link.ReadViewer();
    int commands = 0;
    long permitted = 0;
    for (auto _ : state) {
        const int before = sender.sent;
        OrgLink::RightsScope* scope = kept ? new OrgLink::RightsScope(link) : nullptr;
        permitted = 0;
        for (int32_t user : users) permitted += link.GetPermission(user) != 0 ? 1 : 0;
        delete scope;
        commands = sender.sent - before;
    }
    state.counters["users"] = static_cast<double>(users.size());
    state.counters["permitted"] = static_cast<double>(permitted);
    state.counters["commands"] = static_cast<double>(commands);
    state.counters["per_user"] = static_cast<double>(commands) / users.size();
}

void BM_PermissionEachAsked(benchmark::State& state)
{
    PermissionOverSection(state, false);
}
BENCHMARK(BM_PermissionEachAsked)->Unit(benchmark::kMillisecond);

void BM_PermissionViewerKept(benchmark::State& state)
{
    PermissionOverSection(state, true);
}
BENCHMARK(BM_PermissionViewerKept)->Unit(benchmark::kMillisecond);

void BM_SubtreeRightsOfRoot(benchmark::State& state)
{
    DispatchingSender sender(Organisation());
    OrgLink link(sender, kViewer);
    link.ReadViewer();
    int commands = 0;
    int rights = 0;
    for (auto _ : state) {
        link.ClearSelection();
        const int before = sender.sent;
        rights = link.GetSubtreeRights(ORG_ROOT_SECTION);
        commands = sender.sent - before;
    }
    state.counters["rights"] = rights;
    state.counters["selected"] = static_cast<double>(link.Selection().size());
    state.counters["commands"] = static_cast<double>(commands);
    state.counters["per_entry"] =
        static_cast<double>(commands) / (BenchOrganisation::kUsers + BenchOrganisation::kSections);
}
BENCHMARK(BM_SubtreeRightsOfRoot)->Unit(benchmark::kMillisecond);

// A window 600 pixels high: the strip closed, the path root / 100, the user list below it.
void BM_UserListLayout(benchmark::State& state)
{
    DispatchingSender sender(Organisation());
    OrgLink link(sender, kViewer);
    link.ReadViewer();
    ChartRowLayout layout(link, "いつもの");
    const ChartArea area{0, 0, 180, 600};
    int commands = 0;
    size_t rows = 0;
    for (auto _ : state) {
        const int before = sender.sent;
        link.BuildPath(BenchOrganisation::kBigSection);
        link.BuildUserList(BenchOrganisation::kBigSection);
        ChartEntryCounts counts{1, 0, static_cast<int>(link.Path().size()),
                                static_cast<int>(link.UserList().size())};
        OrgLink::RightsScope scope(link);
        layout.Path(area.right, ChartLayout::PathRoom(area, counts));
        const int room = ChartLayout::UserListRoom(area, counts);
        rows = layout.UserList(ChartLayout::RebuildScroll(counts.users, room), area.right, room)
                   .rows.size();
        commands = sender.sent - before;
    }
    state.counters["entries"] = static_cast<double>(link.UserList().size());
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_UserListLayout)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
