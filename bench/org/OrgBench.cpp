// Loading an organisation of 1,000 sections and 10,000 users from its folder, listing a section
// of 500 users through the command protocol, and a plain read of the same files as the floor.

#include <benchmark/benchmark.h>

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

void BM_LoadOrganisation(benchmark::State& state)
{
    WriteOrganisation();
    OrgFileStdio files;
    for (auto _ : state) {
        OrgData data(files);
        if (data.Init(kFolder, 1) != 1) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(data.UserCount());
    }
}
BENCHMARK(BM_LoadOrganisation)->Unit(benchmark::kMillisecond);

void BM_ReadFilesFloor(benchmark::State& state)
{
    WriteOrganisation();
    OrgFileStdio files;
    std::string bytes;
    for (auto _ : state) {
        size_t total = 0;
        for (const char* name : {"SECTION10", "USER10", "RELATION10", "AUTHOR10"}) {
            files.ReadAll(PathOf(name), false, bytes);
            total += bytes.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadFilesFloor)->Unit(benchmark::kMillisecond);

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

BENCHMARK_MAIN();
