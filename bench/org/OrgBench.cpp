// Loading an organisation of 1,000 sections and 10,000 users from its folder, listing a section
// of 500 users through the command protocol, and a plain read of the same files as the floor.

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileFormat.h"
#include "host/data/OrgFileStdio.h"

namespace {

constexpr int kSections = 1000;
constexpr int kUsers = 10000;
constexpr int kBigSection = 100;
constexpr int kBigSectionUsers = 500;
const char kFolder[] = "org-bench-data";

std::string PathOf(const char* name)
{
    return std::string(kFolder) + "/" + name;
}

// Sections 100..1099 in a tree ten wide under the root; 500 users in section 100, the rest
// spread over the other sections.
void WriteOrganisation()
{
    static bool written = false;
    if (written) return;
    mkdir(kFolder, 0755);
    std::string sections;
    std::string users;
    std::string relations;
    SectionRecord root{};
    root.id = 10;
    std::strcpy(root.name, "本社");
    root.displayOrder = 10;
    OrgFileFormat::AppendSection(sections, root);
    for (int i = 0; i < kSections; ++i) {
        SectionRecord section{};
        section.id = 100 + i;
        std::snprintf(section.name, sizeof section.name, "第%d課", i);
        section.displayOrder = static_cast<uint32_t>(10 + i % 10);
        OrgFileFormat::AppendSection(sections, section);
        int32_t parent = i < 10 ? 10 : 100 + (i - 10) / 10;
        OrgFileFormat::AppendRelation(relations, RelationRecord{parent, section.id, 0, 0});
    }
    auto user = std::make_unique<UserRecord>();
    for (int i = 0; i < kUsers; ++i) {
        std::memset(user.get(), 0, sizeof(UserRecord));
        user->id = 10000 + i;
        std::snprintf(user->name, sizeof user->name, "社員%d", i);
        std::snprintf(user->password, sizeof user->password, "pw%d", i);
        std::strcpy(user->text1, "内線 1234 / 東京本社 3 階");
        user->level = 1 + i % 5;
        user->displayOrder = static_cast<uint32_t>(10 + i);
        OrgFileFormat::AppendUser(users, *user, true);
        int32_t section = i < kBigSectionUsers ? kBigSection : 101 + i % (kSections - 1);
        OrgFileFormat::AppendRelation(relations, RelationRecord{section, user->id, 0, 0});
    }
    OrgFileStdio files;
    files.WriteAll(PathOf("SECTION10"), sections);
    files.WriteAll(PathOf("USER10"), users);
    files.WriteAll(PathOf("RELATION10"), relations);
    files.Remove(PathOf("AUTHOR10"));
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
