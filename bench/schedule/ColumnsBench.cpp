// The month view's first load without the program around it: 20 shown users over a data folder
// that holds a year of appointments (three a day) for 100 users, read by the column model
// through the host's data service, one query per visible day and user and one for the items
// that span days. Reports the time of LoadColumns(-1) and the data messages it sent.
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
const int kYear = 2026;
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

void FillYear()
{
    std::filesystem::remove_all(kFolder);
    std::filesystem::create_directory(kFolder);
    DataService service(kFirstUser, 1, kFolder, {kYear, 1, 1, 8, 0, 0});
    LocalDataSender sender(service);
    DataServiceLink link(sender);
    StoreScheduleYear(link, kYear, kFirstUser, kUsers);
}

void MonthViewFirstLoad(benchmark::State& state)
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
        DataService service(kFirstUser, 2, kFolder, {kYear, 6, 1, 8, 0, 0});
        LocalDataSender sender(service);
        DataServiceLink link(sender);
        Quiet quiet;
        EveryoneOrg org;
        ViewRights rights(org, kFirstUser);
        AppointmentStore store(link, tag, kFirstUser, quiet);
        ScheduleView view;
        view.scale.scale = TimeScale::kMonthScale;
        view.scale.pitch = 40;  // a day is a pixel: the area's 400 pixels hold 13 months
        view.scale.top = LocalTime::Make(kYear, 1, 1, 0, 0, 0);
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
BENCHMARK(MonthViewFirstLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
