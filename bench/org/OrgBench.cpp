// Loading an organisation of 1,000 sections and 10,000 users from its folder, listing a section
// of 500 users through the command protocol, and a plain read of the same files as the floor.
// The program loads its organisation once, in a fresh process, where every page of memory is
// new: the load and the read are also timed as the first thing a new process of this benchmark
// does (*FreshProcess), beside their steady figures. Both fresh figures leave the start of the
// process out alike: each is timed from just before the load or read to just after it, as wall
// time, as the process's processor time (steadier on a busy machine) and in page faults. The
// load fills a user record only when it is first used: the first search through every user
// after a load, timed the same way, shows that part of the cost, and LoadAndFirstFullUse times
// load and search together beside a plain read (x_read: their ratio).
// Run: build/bench/bench/org/org_bench --benchmark_filter=FreshProcess --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchOrganisation.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileStdio.h"

namespace {

constexpr int kBigSection = BenchOrganisation::kBigSection;
constexpr int kBigSectionUsers = 500;
const char kFolder[] = "org-bench-data";
// Runs of each fresh-process figure: a search that no longer fills records takes well under a
// millisecond, and timing it until a minimum time passed would start thousands of processes.
constexpr int kFreshRuns = 5;

std::string PathOf(const char* name)
{
    return std::string(kFolder) + "/" + name;
}

// The tree ten wide, 500 users in section 100.
void WriteOrganisation()
{
    static bool written = false;
    if (written) return;
    BenchOrganisation organisation;
    organisation.bigSectionUsers = kBigSectionUsers;
    organisation.Write(kFolder);
    written = true;
}

int LoadOnce(OrgFileStdio& files)
{
    OrgData data(files);
    const int loaded = data.Init(kFolder, 1);
    benchmark::DoNotOptimize(data.UserCount());
    return loaded;
}

size_t ReadOnce(OrgFileStdio& files, std::string& bytes)
{
    size_t total = 0;
    for (const char* name : {"SECTION10", "USER10", "RELATION10", "AUTHOR10"}) {
        files.ReadAll(PathOf(name), false, bytes);
        total += bytes.size();
    }
    benchmark::DoNotOptimize(total);
    return total;
}

void BM_LoadOrganisation(benchmark::State& state)
{
    WriteOrganisation();
    OrgFileStdio files;
    for (auto _ : state) {
        if (LoadOnce(files) != 1) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadOrganisation)->Unit(benchmark::kMillisecond);

void BM_ReadFilesFloor(benchmark::State& state)
{
    WriteOrganisation();
    OrgFileStdio files;
    std::string bytes;
    for (auto _ : state) ReadOnce(files, bytes);
}
BENCHMARK(BM_ReadFilesFloor)->Unit(benchmark::kMillisecond);

// What one load or read in a fresh process cost.
struct FreshCost {
    double seconds;
    double processorSeconds;
    double pageFaults;
};

double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// A search for a name no user has: the first command after a load that reads every user.
int FindNoUser(OrgData& data)
{
    char name[] = "no such user";
    OrgCommandBlock block{0, 0, name, nullptr};
    return DispatchOrgCommand(data, ORG_FIND_USER, &block) == 0 ? 1 : 0;
}

// A load and the first search through every user, as the program meets them.
int LoadAndFindNoUser(OrgFileStdio& files)
{
    OrgData data(files);
    return data.Init(kFolder, 1) == 1 ? FindNoUser(data) : 0;
}

// The first thing a process does, asked for by its argument: "--fresh-load" or "--fresh-read"
// times one load or one read, "--fresh-find-user" the first search through every user after
// an untimed load, "--fresh-load-find-user" both together; each prints its wall and processor
// seconds and its page faults.
int RunFresh(const char* what)
{
    OrgFileStdio files;
    std::string bytes;
    OrgData data(files);
    const bool find = std::strcmp(what, "--fresh-find-user") == 0;
    if (find && data.Init(kFolder, 1) != 1) return 1;
    const long faults = PageFaults();
    const double processor = ProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    const bool done = find                                     ? FindNoUser(data) == 1
                      : std::strcmp(what, "--fresh-load") == 0 ? LoadOnce(files) == 1
                      : std::strcmp(what, "--fresh-load-find-user") == 0
                          ? LoadAndFindNoUser(files) == 1
                          : ReadOnce(files, bytes) > 0;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!done) return 1;
    std::printf("%.9f %.9f %ld\n", elapsed.count(), ProcessorSeconds() - processor,
                PageFaults() - faults);
    return 0;
}

// Starts this program again with the argument and reads the cost it printed; a negative
// time when it failed.
FreshCost FreshProcessCost(const char* argument)
{
    const FreshCost failed{-1, 0, 0};
    int out[2];
    if (pipe(out) != 0) return failed;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, const_cast<char*>(argument), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char text[96] = "";
    const ssize_t got = spawned == 0 ? read(out[0], text, sizeof text - 1) : -1;
    close(out[0]);
    int status = 1;
    if (spawned == 0) waitpid(child, &status, 0);
    if (got <= 0 || status != 0) return failed;
    text[got] = '\0';
    FreshCost cost{};
    if (std::sscanf(text, "%lf %lf %lf", &cost.seconds, &cost.processorSeconds, &cost.pageFaults) !=
        3)
        return failed;
    return cost;
}

void FreshProcess(benchmark::State& state, const char* argument)
{
    WriteOrganisation();
    double processorSeconds = 0;
    double pageFaults = 0;
    for (auto _ : state) {
        const FreshCost cost = FreshProcessCost(argument);
        if (cost.seconds < 0) {
            state.SkipWithError("the fresh process failed");
            return;
        }
        state.SetIterationTime(cost.seconds);
        processorSeconds += cost.processorSeconds;
        pageFaults += cost.pageFaults;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["processor_ms"] = processorSeconds * 1000 / runs;
    state.counters["page_faults"] = pageFaults / runs;
}
BENCHMARK_CAPTURE(FreshProcess, LoadOrganisation, "--fresh-load")
    ->UseManualTime()
    ->Iterations(kFreshRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FreshProcess, ReadFilesFloor, "--fresh-read")
    ->UseManualTime()
    ->Iterations(kFreshRuns)
    ->Unit(benchmark::kMillisecond);
// Records are filled when first used: this is where the cost of filling every one goes.
BENCHMARK_CAPTURE(FreshProcess, FindUserAfterLoad, "--fresh-find-user")
    ->UseManualTime()
    ->Iterations(kFreshRuns)
    ->Unit(benchmark::kMillisecond);

// Load and first full use together, each beside a plain read in a fresh process of the same
// iteration, so that their ratio holds on a machine whose load changes during the run.
void FreshLoadAndFirstFullUse(benchmark::State& state)
{
    WriteOrganisation();
    FreshCost read{0, 0, 0};
    FreshCost used{0, 0, 0};
    for (auto _ : state) {
        const FreshCost readOnce = FreshProcessCost("--fresh-read");
        const FreshCost usedOnce = FreshProcessCost("--fresh-load-find-user");
        if (readOnce.seconds < 0 || usedOnce.seconds < 0) {
            state.SkipWithError("the fresh process failed");
            return;
        }
        state.SetIterationTime(usedOnce.seconds);
        read.seconds += readOnce.seconds;
        read.processorSeconds += readOnce.processorSeconds;
        used.seconds += usedOnce.seconds;
        used.processorSeconds += usedOnce.processorSeconds;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["read_ms"] = read.seconds * 1000 / runs;
    state.counters["x_read"] = read.seconds > 0 ? used.seconds / read.seconds : 0;
    // The same in processor time, steadier on a busy machine.
    state.counters["x_read_processor"] =
        read.processorSeconds > 0 ? used.processorSeconds / read.processorSeconds : 0;
}
BENCHMARK(FreshLoadAndFirstFullUse)
    ->Name("FreshProcess/LoadAndFirstFullUse")
    ->UseManualTime()
    ->Iterations(kFreshRuns)
    ->Unit(benchmark::kMillisecond);

void BM_ListSectionUsers(benchmark::State& state)
{
    WriteOrganisation();
    OrgFileStdio files;
    OrgData data(files);
    if (data.Init(kFolder, 1) != 1) {
        state.SkipWithError("load failed");
        return;
    }
    std::vector<int32_t> ids;
    for (auto _ : state) {
        OrgCommandBlock block{kBigSection, 0, nullptr, nullptr};
        DispatchOrgCommand(data, ORG_COUNT_SECTION_USERS, &block);
        ids.resize(static_cast<size_t>(block.result));
        block.list = ids.data();
        DispatchOrgCommand(data, ORG_GET_SECTION_USERS, &block);
        if (block.result != kBigSectionUsers) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(ids.data());
    }
}
BENCHMARK(BM_ListSectionUsers)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strncmp(argv[1], "--fresh-", 8) == 0) return RunFresh(argv[1]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
