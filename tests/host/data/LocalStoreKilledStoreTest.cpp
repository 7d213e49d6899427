// Two PCs, each with a Wine of its own, on one data folder. PC B stores an activity, which lies
// in the logs of its worker (10002) and its requester (10003), and is killed (SIGKILL) after
// the worker's log and before the requester's. PC A then starts, as the program does, and
// both owners' lists agree again on what the last completed store left.
#include "foundation/RecordKind.h"
#include "host/data/DataService.h"
#include "host/data/LocalStore.h"

#include "LocalStoreTestSupport.h"
#include "support/OtherPc.h"
#include "support/UnixProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <map>
#include <string>

using namespace LocalStoreTest;

namespace {

const char kOtherPcTest[] = "LocalStoreKilledStore.DISABLED_OtherPc";
const char kStalledFile[] = "stalled";
const char kTag[] = "activity0100";
// B's first start may make its Wine prefix.
const DWORD kStartMs = 300000;
// How long B waits at the requester's log to be killed before it gives up.
const DWORD kKillWaitMs = 120000;

std::vector<uint8_t> Activity(int32_t serial, const char* text)
{
    return ServiceRecord(kRecordKindActivity, kTag, 0, serial, kRecordAdd, text, 10003, 10002);
}

int Store(LocalStore& store, const std::vector<uint8_t>& record)
{
    return store.StoreRecord(kRecordKindActivity, kTag, 0, LocalStore::kAppend, record.data(),
                             static_cast<int32_t>(record.size()), nullptr);
}

// B's process on the build machine: the one whose command line is this program's with B's
// test. A shell lists it in the shared folder, one number a line.
std::string FindB(const std::string& shared)
{
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string unixProgram = program + 2;  // drive Z: is the build machine's root
    for (char& c : unixProgram) c = c == '\\' ? '/' : c;
    std::ofstream(shared + "\\find-b.sh", std::ios::binary)
        << "for p in /proc/[0-9]*; do\n"
        << "  case \"$(tr '\\0' ' ' <$p/cmdline 2>/dev/null)\" in\n"
        << "    '" << unixProgram << " '*" << kOtherPcTest << "*) echo ${p#/proc/} ;;\n"
        << "  esac\n"
        << "done >found.part\nmv found.part found\n";
    if (!StartUnixProgram("Z:\\bin\\sh find-b.sh", shared.c_str())) return "";
    const std::string found = shared + "\\found";
    for (DWORD waited = 0; waited < kStartMs; waited += 100) {
        if (GetFileAttributesA(found.c_str()) != INVALID_FILE_ATTRIBUTES) break;
        Sleep(100);
    }
    std::ifstream in(found);
    std::string pid, more;
    in >> pid >> more;
    return more.empty() ? pid : "";
}

// Holds the store at its write into the log whose path ends with stallAt, as a PC stopped
// there, and says so in the shared folder.
class StallingFiles : public FaultyFiles {
public:
    explicit StallingFiles(std::string shared) : shared_(std::move(shared)) {}

    std::string stallAt;  // "" while nothing is held

    int Open(const std::string& path, OpenMode mode, intptr_t* handle) override
    {
        const int opened = FaultyFiles::Open(path, mode, handle);
        if (opened == 1) paths_[*handle] = path;
        return opened;
    }
    int WriteAt(intptr_t handle, int64_t offset, const void* data, int32_t count) override
    {
        const std::string& path = paths_[handle];
        if (!stallAt.empty() && path.size() >= stallAt.size() &&
            path.compare(path.size() - stallAt.size(), std::string::npos, stallAt) == 0) {
            OtherPc::Publish(shared_, kStalledFile, "stalled");
            for (DWORD waited = 0; waited < kKillWaitMs; waited += 100) Sleep(100);
            return kFailed;
        }
        return FaultyFiles::WriteAt(handle, offset, data, count);
    }

private:
    std::string shared_;
    std::map<intptr_t, std::string> paths_;
};

}  // namespace

TEST(LocalStoreKilledStore, AnActivityKilledBetweenItsOwnersLogsIsSettledAtTheNextStart)
{
    OtherPc b("killed_store_b", kOtherPcTest);
    ASSERT_TRUE(b.Started());
    const std::string stalled = b.WaitFor(
        kStalledFile, [](const std::string& text) { return !text.empty(); }, kStartMs);
    ASSERT_FALSE(stalled.empty()) << b.Log();
    const std::string pid = FindB(b.Folder());
    ASSERT_FALSE(pid.empty()) << b.Read("found");
    // Only B's own process is killed.
    std::string command;
    std::getline(std::ifstream("Z:\\proc\\" + pid + "\\cmdline"), command);
    ASSERT_NE(command.find(kOtherPcTest), std::string::npos) << pid << ": " << command;
    ASSERT_TRUE(StartUnixProgram("Z:\\bin\\kill -KILL " + pid));
    EXPECT_EQ(b.Stop(), 128 + 9) << b.Log();

    const std::string data = b.Folder() + "\\Data";
    LocalStore store(data.c_str());
    EXPECT_EQ(ListOf(store, kRecordKindActivity, kTag, 10002), " 1:text 2:killed");
    EXPECT_EQ(ListOf(store, kRecordKindActivity, kTag, 10003), " 1:text");

    // The next start of the program on A, a user of the two logged on.
    DeleteFileA("LocalFile");
    DeleteFileA("LocalLogFile");
    {
        const DataService::LocalTime started = {2026, 12, 15, 9, 0, 0};
        DataService service(10003, 1, data.c_str(), started);
        EXPECT_EQ(service.LoadCache(), 1);
    }
    EXPECT_EQ(ListOf(store, kRecordKindActivity, kTag, 10002), " 1:text");
    EXPECT_EQ(ListOf(store, kRecordKindActivity, kTag, 10003), " 1:text");
}

// B: stores an activity whole, then one that it is killed in.
TEST(LocalStoreKilledStore, DISABLED_OtherPc)
{
    const std::string shared = OtherPc::OwnFolder();
    ASSERT_FALSE(shared.empty());
    const std::string data = shared + "\\Data";
    CreateDirectoryA(data.c_str(), nullptr);
    StallingFiles files(shared);
    LocalStore store(data.c_str(), files);
    ASSERT_EQ(Store(store, Activity(1, "text")), 1);
    files.stallAt = "\\10003\\activity0100";
    Store(store, Activity(2, "killed"));
    ADD_FAILURE() << "not killed at the requester's log";
}
