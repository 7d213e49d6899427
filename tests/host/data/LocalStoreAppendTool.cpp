// One PC of several storing into one data folder at once, as fast as it can: rounds of
// schedule records (one log), activity records (the logs of two owners, named in either
// order) and a named block that every PC writes and reads back. It stores each record once and
// notes what it was told. Arguments: data folder, PC number, rounds, and a folder where it
// says it is ready, waits for "go" and leaves its report "report<PC number>", a line each:
//   stored|refused schedule|activity <serial>; block written|refused; torn block; block unread
//   <answer of the read>.
#include "host/data/LocalStore.h"

#include "foundation/ByteOrder.h"
#include "foundation/RecordKind.h"
#include "LocalStoreTestSupport.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const int kRecordsPerRound = 10;
const int32_t kBlockSize = 16384;
const DWORD kGoWaitMs = 2 * LocalStoreTest::kPcsReadyMs;

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A block of one writer's round: the same 4-byte word throughout.
std::vector<uint8_t> Block(int32_t word)
{
    std::vector<uint8_t> block(kBlockSize);
    for (int32_t at = 0; at < kBlockSize; at += 4) ByteOrder::Write32(block.data() + at, word);
    return block;
}

bool IsWhole(const std::vector<uint8_t>& block)
{
    for (size_t at = 4; at < block.size(); at += 4) {
        if (ByteOrder::ReadI32(block.data() + at) != ByteOrder::ReadI32(block.data())) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) return 2;
    LocalStore store(argv[1]);
    const int32_t pc = std::atoi(argv[2]);
    const int rounds = std::atoi(argv[3]);
    const std::string sync = argv[4];
    std::ofstream(sync + "\\ready" + std::to_string(pc)).put('\n');
    const DWORD start = GetTickCount();
    while (!Exists(sync + "\\go")) {
        if (GetTickCount() - start > kGoWaitMs) return 3;
        Sleep(10);
    }
    std::vector<std::string> report;
    int32_t serial = pc * 100000;
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < kRecordsPerRound; ++i) {
            ++serial;
            const std::vector<uint8_t> schedule =
                LocalStoreTest::ServiceRecord(kRecordKindSchedule, "Schedule0100", 10001, serial,
                                              kRecordAdd, std::string(serial % 97, 'x'));
            const int stored =
                store.StoreRecord(kRecordKindSchedule, "Schedule0100", 10001, LocalStore::kAppend,
                                  schedule.data(), static_cast<int32_t>(schedule.size()), nullptr);
            report.push_back((stored == 1 ? "stored schedule " : "refused schedule ") +
                             std::to_string(serial));
            const bool swapped = (serial + pc) % 2 == 0;
            const std::vector<uint8_t> activity = LocalStoreTest::ServiceRecord(
                kRecordKindActivity, "activity0100", 0, serial, kRecordAdd, "activity",
                swapped ? 10003 : 10002, swapped ? 10002 : 10003);
            const int both =
                store.StoreRecord(kRecordKindActivity, "activity0100", 0, LocalStore::kAppend,
                                  activity.data(), static_cast<int32_t>(activity.size()), nullptr);
            report.push_back((both == 1 ? "stored activity " : "refused activity ") +
                             std::to_string(serial));
        }
        const std::vector<uint8_t> block = Block(pc * 1000 + round);
        const int written = store.WriteFile("Shared", 0, 0, 0, 0, kBlockSize, block.data());
        report.push_back(written == 1 ? "block written" : "block refused");
        std::vector<uint8_t> seen(kBlockSize);
        int32_t bytes = 0;
        const int read = store.ReadFile("Shared", 0, 0, 0, 0, kBlockSize, seen.data(), &bytes);
        if (read != 1) {
            report.push_back("block unread " + std::to_string(read));
        } else if (bytes != kBlockSize || !IsWhole(seen)) {
            report.push_back("torn block");
        }
    }
    std::ofstream out(sync + "\\report" + std::to_string(pc));
    for (const std::string& line : report) out << line << '\n';
    return out ? 0 : 1;
}
