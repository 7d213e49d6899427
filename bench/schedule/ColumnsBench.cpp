// The month view's load without the program around it: 20 shown users over a data folder that
// holds a year of appointments from today (three a day) for 100 users, read by the column model
// through the host's data service, one query per visible day and user and one for the items
// that span days, the view's 13 months from today. Reports the time of LoadColumns(-1) and the
// data messages it sent: MonthViewFirstLoad with a new service, whose first queries read the
// folder; MonthViewLoadItemsHeld with the users' items already in the service's memory, as the
// program has them from its cache when the schedule starts (bench/schedule/measure.sh runs it
// beside the program's month view under Wine).
// Run by hand: build/bench/bench/schedule/schedule_columns_bench
#include "bench/schedule/ScheduleYear.h"
#include "foundation/protocol/DataItemName.h"
#include "host/data/DataService.h"
#include "plugins/shared/orgselect/OrgCommandSender.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "tools/localdata/LocalDataSender.h"
#include "plugins/schedule/model/AppointmentStore.h"
#include "foundation/LocalTime.h"
#include "plugins/schedule/model/ScheduleColumns.h"
#include "plugins/schedule/model/ViewRights.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const int32_t kFirstUser = 10001;
const int kUsers = 100;
const int kShown = 20;
const char kFolder[] = "schedule_columns_bench_data";

// Every user may be seen and changed: the organisation is not what is measured.
class EveryoneOrg : public OrgCommandSender {
public:
    intptr_t Send(int, OrgCommandBlock*) override { return 0; }
};

class Quiet : public StoreFeedback, public ColumnsFeedback {
public:
    void SetBusy(int) override {}
    void AlreadyDeleted() override {}
    void Tell(Notice) override {}
    int AskRetry(Failure, Cause) override { return 0; }
    int AskMakePublic() override { return 0; }
    void NudgeCursor() override {}
};

int32_t Today()
{
    return LocalTime::Midnight(static_cast<int32_t>(std::time(nullptr)));
}

void FillYear()
{
    std::filesystem::remove_all(kFolder);
    std::filesystem::create_directory(kFolder);
    DataService service(kFirstUser, 1, kFolder, {2026, 1, 1, 8, 0, 0});
    LocalDataSender sender(service);
    DataServiceLink link(sender);
    StoreScheduleYear(link, Today(), kFirstUser, kUsers);
}

// itemsHeld: the users' items are read into the service before the load is timed.
void MonthViewLoad(benchmark::State& state, bool itemsHeld)
{
    FillYear();
    const std::string tag = DataItemName::Build("Schedule");
    std::vector<int32_t> users;
    for (int i = 0; i < kShown; ++i) users.push_back(kFirstUser + i);
    long messages = 0;
    int records = 0;
    for (auto _ : state) {
        // A new program: its data service reads the folder afresh.
        state.PauseTiming();
        DataService service(kFirstUser, 2, kFolder, {2026, 6, 1, 8, 0, 0});
        LocalDataSender sender(service);
        DataServiceLink link(sender);
        Quiet quiet;
        EveryoneOrg org;
        ViewRights rights(org, kFirstUser);
        AppointmentStore store(link, tag, kFirstUser, quiet);
        if (itemsHeld) {
            for (int32_t user : users) store.QueryDay(user, 0);
        }
        ScheduleView view;
        view.scale.scale = TimeScale::kMonthScale;
        view.scale.pitch = 40;  // a day is a pixel: the area's 400 pixels hold 13 months
        view.scale.top = Today();
        view.areaHeight = 400;
        view.columnWidth = 40;
        view.shownCount = kShown;
        ScheduleColumns columns(store, rights, view, quiet, kFirstUser);
        columns.SetUsers(users);
        sender.sent = 0;
        state.ResumeTiming();
        columns.LoadColumns(-1);
        state.PauseTiming();
        messages = sender.sent;
        records = 0;
        for (int i = 0; i < columns.GetCount(); ++i)
            records += columns.GetColumn(i)->layout.RecordCount();
        state.ResumeTiming();
    }
    state.counters["data_messages"] = static_cast<double>(messages);
    state.counters["records"] = records;
}

void MonthViewFirstLoad(benchmark::State& state)
{
    MonthViewLoad(state, false);
}
BENCHMARK(MonthViewFirstLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void MonthViewLoadItemsHeld(benchmark::State& state)
{
    MonthViewLoad(state, true);
}
BENCHMARK(MonthViewLoadItemsHeld)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
