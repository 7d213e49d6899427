// The organisation chart's rights over an organisation of 10,000 users answered by the host's
// dispatcher: the rights over each user of a section of 1,000 users with and without the
// viewer's facts kept, the subtree pick of the root, and one layout of the user list of that
// section (1,000 users and 20 child sections) with its path, a click that picks the root and
// one that deselects a user below it, and the read of a favourites list of n users through the
// host's data service. Each reports the organisation commands it sends.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "BenchOrganisation.h"
#include "foundation/DataRequest.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileStdio.h"
#include "plugins/shared/orgselect/FakeOrganisation.h"
#include "plugins/orgadmin/model/ChartEdits.h"
#include "plugins/orgadmin/model/ChartLayout.h"
#include "plugins/orgadmin/model/ChartPicks.h"
#include "plugins/orgadmin/model/OrgLink.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/favourites/FavouritesItem.h"
#include "support/ServiceDataSender.h"

namespace {

const char kFolder[] = "org-chart-bench-data";
constexpr int32_t kViewer = BenchOrganisation::kChartViewer;

// The organisation is loaded once for all the benchmarks.
OrgData& Organisation()
{
    static OrgFileStdio files;
    static OrgData* data = nullptr;
    if (data == nullptr) {
        BenchOrganisation::Chart().Write(kFolder);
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

// A click on the root in multiple-pick mode: until the notice for the host is known.
void BM_PickRoot(benchmark::State& state)
{
    DispatchingSender sender(Organisation());
    OrgLink link(sender, kViewer);
    link.ReadViewer();
    int commands = 0;
    PickNotice notice;
    for (auto _ : state) {
        link.ClearSelection();
        const int before = sender.sent;
        notice = ChartPicks::ClickEntry(link, ORG_ROOT_SECTION, false, ChartPicks::kMultiplePick);
        commands = sender.sent - before;
    }
    state.counters["told"] = notice.send;
    state.counters["selected"] = static_cast<double>(link.Selection().size());
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_PickRoot)->Unit(benchmark::kMillisecond);

// The last user deselected under the selected root: the root is split into the rest of every
// level from the user's section up.
void BM_DeselectUnderRoot(benchmark::State& state)
{
    DispatchingSender sender(Organisation());
    OrgLink link(sender, kViewer);
    link.ReadViewer();
    const int32_t user = 10000 + BenchOrganisation::kUsers - 1;
    int commands = 0;
    for (auto _ : state) {
        state.PauseTiming();
        link.ClearSelection();
        link.AddToSelection(ORG_ROOT_SECTION);
        state.ResumeTiming();
        const int before = sender.sent;
        ChartPicks::ClickEntry(link, user, true, ChartPicks::kMultiplePick);
        commands = sender.sent - before;
    }
    state.counters["selected"] = static_cast<double>(link.Selection().size());
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_DeselectUnderRoot)->Unit(benchmark::kMillisecond);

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

// The viewer's list 1 holding n users, all of them in the organisation: each read looks every
// id up once and stores nothing. Twice the ids should take twice the time.
void BM_FavouritesRead(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    DispatchingSender sender(Organisation());
    ServiceDataSender pc(kViewer, 1, kFolder);
    DataServiceLink data(pc);
    std::vector<int32_t> ids;
    for (int i = 0; i < count; ++i) ids.push_back(10000 + i);
    const std::vector<uint8_t> item = FavouritesItem::Write(ids);
    DataRequest request(kRecordKindNone, "Custom1", kViewer);
    request.AddBlock(item.data(), static_cast<unsigned>(item.size()));
    if (data.WriteFile(&request) != 1) state.SkipWithError("the list was not stored");
    request.Clear();
    OrgLink link(sender, kViewer, &data);
    int commands = 0;
    for (auto _ : state) {
        const int before = sender.sent;
        if (link.ReadFavourites(1) != 1) state.SkipWithError("the list was not read");
        commands = sender.sent - before;
    }
    state.counters["entries"] = static_cast<double>(link.Favourites(1).size());
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_FavouritesRead)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

// A user added in folder mode as the add dialog's OK does it, and the chart refreshed for the
// section: the host's change, its save of the user and relation files, and the section's path
// and user list read again, each share reported in milliseconds. Registered last: it grows the
// organisation the other benchmarks read.
void BM_AddUser(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    DispatchingSender sender(Organisation());
    OrgQueryProxy query(sender);
    OrgLink link(sender, kViewer);
    link.ReadViewer();
    const int32_t section = BenchOrganisation::kBigSection + 1;
    double change = 0;
    double save = 0;
    double refresh = 0;
    int done = 0;
    for (auto _ : state) {
        UserInfo info;
        std::memset(&info, 0, sizeof info);
        info.sectionId = section;
        std::strcpy(info.name, "benchuser");
        std::strcpy(info.password, "pw");
        info.level = 3;
        const Clock::time_point start = Clock::now();
        const int added = query.AddUser(&info);
        const Clock::time_point changed = Clock::now();
        const int saved = added == 1 ? query.SaveUsers() : 0;
        const Clock::time_point stored = Clock::now();
        link.BuildPath(section);
        link.BuildUserList(section);
        const Clock::time_point shown = Clock::now();
        done += added == 1 && saved == 1 ? 1 : 0;
        change += std::chrono::duration<double, std::milli>(changed - start).count();
        save += std::chrono::duration<double, std::milli>(stored - changed).count();
        refresh += std::chrono::duration<double, std::milli>(shown - stored).count();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["done"] = done / runs;
    state.counters["change_ms"] = change / runs;
    state.counters["save_ms"] = save / runs;
    state.counters["refresh_ms"] = refresh / runs;
}
BENCHMARK(BM_AddUser)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
