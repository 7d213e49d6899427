// Two PCs storing into one data folder at the same moment, each a process of the append tool:
// on one file server (both in this test's Wine), and on two (the second in a Wine prefix of
// its own, whose wineserver keeps its own opens, as another PC's file server does).
#include "host/data/LocalStore.h"

#include "LocalStoreTestSupport.h"
#include "foundation/ShiftJisPath.h"
#include "support/UnixProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int kRounds = 50;
const DWORD kRunMs = 240000;

std::string ToolPath()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string self(path, length);
    return ShiftJisPath::Folder(self) + "\\localstore_append_tool.exe";
}

std::string FullPath(const std::string& relative)
{
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(relative.c_str(), MAX_PATH, full, nullptr);
    return std::string(full, length);
}

// The build machine's path of a path on drive Z:, which is the machine's root in every prefix.
std::string UnixPath(const std::string& windowsPath)
{
    std::string path = windowsPath.substr(2);
    for (char& c : path) c = c == '\\' ? '/' : c;
    return path;
}

// Each argument in quotes: double ones for a Windows command line, single ones for the shell.
std::string ToolArguments(const std::string& dataPath, int pc, const std::string& sync,
                          const char* quote = "\"")
{
    std::string arguments;
    for (const std::string& argument :
         {FullPath(dataPath), std::to_string(pc), std::to_string(kRounds), FullPath(sync)}) {
        arguments += std::string(" ") + quote + argument + quote;
    }
    return arguments;
}

// The tool in this test's Wine: its process handle.
HANDLE StartHere(const std::string& dataPath, int pc, const std::string& sync)
{
    std::string command = "\"" + ToolPath() + "\"" + ToolArguments(dataPath, pc, sync);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        return nullptr;
    }
    CloseHandle(info.hThread);
    return info.hProcess;
}

// The tool in the second prefix, under a wineserver of its own (the test's is not handed on);
// it leaves "exit<pc>" with its status in the sync folder.
bool StartInSecondPrefix(const std::string& dataPath, int pc, const std::string& sync)
{
    const std::string exitFile = UnixPath(FullPath(sync)) + "/exit" + std::to_string(pc);
    return StartUnixProgram(
        "/bin/sh -c \"env -u WINESERVERSOCKET FW_WINEPREFIX='" FW_SECOND_WINEPREFIX
        "' FW_WINE_UNMANAGED=1 '" FW_WINE_RUN "' '" FW_APPEND_TOOL "'" +
        ToolArguments(dataPath, pc, sync, "'") + " >/dev/null 2>&1; echo $? > '" + exitFile +
        ".new' && mv '" + exitFile + ".new' '" + exitFile + "'\"");
}

bool WaitForFiles(const std::vector<std::string>& paths, DWORD timeoutMs)
{
    const auto all = [&] {
        for (const std::string& path : paths) {
            if (!fs::exists(path)) return false;
        }
        return true;
    };
    // By the clock: the PCs' wait for the word, which this one must stay within, is too.
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        if (all()) return true;
        Sleep(50);
    }
    return all();
}

// The exit code of a tool in this test's Wine, once it ended within kRunMs; -1 when it did not.
long ExitCode(HANDLE process)
{
    DWORD code = 0;
    const bool ended =
        WaitForSingleObject(process, kRunMs) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return ended ? static_cast<long>(code) : -1;
}

std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// How often each serial stands in the log of the item.
std::map<int32_t, int> SerialsInLog(const std::string& dataPath, int32_t kind, const char* tag,
                                    int32_t owner)
{
    LocalStore store(dataPath.c_str());
    std::vector<uint8_t> buffer(1 << 24);
    uint32_t stamps[2] = {0, 0};
    int32_t bytes = 0;
    int32_t recordBytes = 0;
    std::map<int32_t, int> serials;
    EXPECT_EQ(store.ReadRecords(kind, tag, owner, 0, buffer.data(),
                                static_cast<int32_t>(buffer.size()), stamps, &bytes, &recordBytes),
              1);
    EXPECT_EQ(recordBytes, bytes) << "damage in the log";
    for (const auto& record : LocalStoreTest::RecordsOf(buffer.data(), recordBytes)) {
        ++serials[LocalStoreTest::RecordInt(record, 8)];
    }
    return serials;
}

// What a log holds against what the PCs were told was stored: records missing, records held
// more than once, records held that were refused. Empty when they agree.
std::string Mismatches(const std::map<int32_t, int>& inLog, const std::map<int32_t, int>& told)
{
    std::string text;
    for (const auto& entry : told) {
        const auto found = inLog.find(entry.first);
        if (found == inLog.end()) text += " missing " + std::to_string(entry.first);
    }
    for (const auto& entry : inLog) {
        if (entry.second > 1) text += " twice " + std::to_string(entry.first);
        if (!told.count(entry.first)) text += " refused " + std::to_string(entry.first);
    }
    return text;
}

}  // namespace

// Every store a PC is told was done lies once in each log it belongs to, none that it was told
// was refused lies in any, and every PC reads the shared block whole.
TEST(LocalStoreConcurrencyTest, TwoPcsStoringAtOnceLoseNoRecordTheyWereToldWasStored)
{
    struct Case {
        const char* name;
        bool twoServers;
    };
    for (const Case& c : {Case{"one file server", false}, Case{"two file servers", true}}) {
        SCOPED_TRACE(c.name);
        const std::string dataPath = "shared";
        const std::string sync = "sync";
        for (const std::string& folder : {dataPath, sync}) {
            fs::remove_all(folder);
            fs::create_directory(folder);
        }
        HANDLE here = StartHere(dataPath, 1, sync);
        ASSERT_NE(here, nullptr);
        HANDLE second = nullptr;
        if (c.twoServers) {
            ASSERT_TRUE(StartInSecondPrefix(dataPath, 2, sync));
        } else {
            second = StartHere(dataPath, 2, sync);
            ASSERT_NE(second, nullptr);
        }
        // The second prefix's Wine may take its time to start: both begin together, and each
        // waits for the word longer than this.
        ASSERT_TRUE(
            WaitForFiles({sync + "\\ready1", sync + "\\ready2"}, LocalStoreTest::kPcsReadyMs));
        std::ofstream(sync + "\\go").put('\n');
        EXPECT_EQ(ExitCode(here), 0) << "PC 1";
        if (second) {
            EXPECT_EQ(ExitCode(second), 0) << "PC 2";
        } else {
            ASSERT_TRUE(WaitForFiles({sync + "\\exit2"}, kRunMs));
            EXPECT_EQ(Lines(sync + "\\exit2"), std::vector<std::string>{"0"}) << "PC 2";
        }

        std::map<std::string, std::map<int32_t, int>> stored;
        int blocksWritten = 0;
        for (int pc : {1, 2}) {
            const std::vector<std::string> report = Lines(sync + "\\report" + std::to_string(pc));
            EXPECT_FALSE(report.empty()) << "PC " << pc << " left no report";
            for (const std::string& line : report) {
                const size_t space = line.rfind(' ');
                if (line.rfind("stored ", 0) == 0) {
                    ++stored[line.substr(7, space - 7)][std::stoi(line.substr(space + 1))];
                } else if (line == "block written") {
                    ++blocksWritten;
                } else if (line != "block refused") {
                    ADD_FAILURE() << "PC " << pc << ": " << line;
                }
            }
        }
        // Nothing waits longer than its bound here: every store is done.
        const size_t all = 2u * kRounds * 10;
        EXPECT_EQ(stored["schedule"].size(), all);
        EXPECT_EQ(stored["activity"].size(), all);
        EXPECT_GT(blocksWritten, 0);
        EXPECT_EQ(Mismatches(SerialsInLog(dataPath, 1, "Schedule0100", 10001), stored["schedule"]),
                  "");
        for (int32_t owner : {10002, 10003}) {
            SCOPED_TRACE(owner);
            EXPECT_EQ(
                Mismatches(SerialsInLog(dataPath, 3, "activity0100", owner), stored["activity"]),
                "");
        }
    }
}
