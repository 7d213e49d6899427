// A user file of any bytes: each record filled on first use is the record its line gives, every
// text ends within its field, and what a save writes loads back to the same users.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/data/OrgData.h"
#include "host/data/OrgFileFormat.h"
#include "host/data/OrgMemoryFiles.h"

namespace {

const char kSections[] = "10,root,10\r\n";
const char kRelations[] = "";

// The other three files stay fixed, so the fuzz input decides nothing but the user file.
void Put(OrgMemoryFiles& files, const std::string& users)
{
    files.Put("data/SECTION10", kSections);
    files.Put("data/USER10", users);
    files.Put("data/RELATION10", kRelations);
    files.Put("data/AUTHOR10", std::string(25, '\3'));
}

// strnlen stops at the capacity, so a result equal to it means no terminator: in a 4-byte field
// "abc" gives 3 and passes, "abcd" gives 4 and fails.
bool Terminated(const char* field, size_t capacity)
{
    return ::strnlen(field, capacity) < capacity;
}

void Check(const std::string& users)
{
    OrgMemoryFiles files;
    Put(files, users);
    OrgData data(files);
    // Input that the load refuses is no failure; the checks below need loaded data.
    if (data.Init("data", 1) != 1) return;
    std::vector<OrgFileFormat::UserLine> lines;
    int problems = 0;
    std::set<int32_t> first;
    OrgFileFormat::ScanUsers(users, true, lines, problems);
    for (const OrgFileFormat::UserLine& line : lines) {
        // Zeroed first, because the memcmp below also compares the bytes behind each text's end.
        UserRecord eager{};
        OrgFileFormat::FillUser(users, line.start, true, eager);
        if (eager.id != line.id || std::strcmp(eager.name, line.name) != 0) std::abort();
        const UserRecord* lazy = data.FindUser(line.id);
        // This holds for repeated lines too, so it comes before the skip of duplicates.
        if (IsUserId(line.id) != (lazy != nullptr)) std::abort();
        if (!lazy || !first.insert(line.id).second) continue;  // the first record of an id wins
        if (std::memcmp(lazy, &eager, sizeof eager) != 0) std::abort();
        for (auto [field, capacity] : {std::make_pair(lazy->name, sizeof lazy->name),
                                       std::make_pair(lazy->password, sizeof lazy->password),
                                       std::make_pair(lazy->text1, sizeof lazy->text1),
                                       std::make_pair(lazy->text2, sizeof lazy->text2),
                                       std::make_pair(lazy->text3, sizeof lazy->text3),
                                       std::make_pair(lazy->text4, sizeof lazy->text4),
                                       std::make_pair(lazy->text5, sizeof lazy->text5)}) {
            if (!Terminated(field, capacity)) std::abort();
        }
    }
    // The save goes into the same in-memory files, which the second OrgData then loads; only the
    // user counts are compared.
    if (data.SaveFile(OrgData::kUserFile) != 1) std::abort();
    OrgData reloaded(files);
    if (reloaded.Init("data", 1) != 1 || reloaded.UserCount() != data.UserCount()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built with its size, so zero bytes inside the input do not cut it short.
    Check(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
