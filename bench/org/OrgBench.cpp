// Loading an organisation of 1,000 sections and 10,000 users from its folder, listing a section
// of 500 users through the command protocol, and a plain read of the same files as the floor.
// The program loads its organisation once, in a fresh process, where every page of memory is
// new: the load and the read are also timed as the first thing a new process of this benchmark
// does (*FreshProcess), beside their steady figures.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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

// The first thing a process does, asked for by its argument: "--fresh-load" or "--fresh-read"
// times one load or one read and prints its nanoseconds.
int RunFresh(const char* what)
{
    OrgFileStdio files;
    std::string bytes;
    const auto start = std::chrono::steady_clock::now();
    const bool done =
        std::strcmp(what, "--fresh-load") == 0 ? LoadOnce(files) == 1 : ReadOnce(files, bytes) > 0;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (!done) return 1;
    std::printf("%lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()));
    return 0;
}

// Starts this program again with the argument and reads the time it printed; a negative
// time when it failed.
double FreshProcessSeconds(const char* argument)
{
    int out[2];
    if (pipe(out) != 0) return -1;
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
    char text[32] = "";
    const ssize_t got = spawned == 0 ? read(out[0], text, sizeof text - 1) : -1;
    close(out[0]);
    int status = 1;
    if (spawned == 0) waitpid(child, &status, 0);
    if (got <= 0 || status != 0) return -1;
    text[got] = '\0';
    return std::atof(text) / 1e9;
}

void FreshProcess(benchmark::State& state, const char* argument)
{
    WriteOrganisation();
    for (auto _ : state) {
        const double seconds = FreshProcessSeconds(argument);
        if (seconds < 0) {
            state.SkipWithError("the fresh process failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK_CAPTURE(FreshProcess, LoadOrganisation, "--fresh-load")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FreshProcess, ReadFilesFloor, "--fresh-read")
    ->UseManualTime()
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
