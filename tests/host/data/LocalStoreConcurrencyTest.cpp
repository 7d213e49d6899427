#include "host/data/LocalStore.h"

#include "LocalStoreTestSupport.h"
#include "foundation/ShiftJisPath.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

std::string ToolPath()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string self(path, length);
    return ShiftJisPath::Folder(self) + "\\localstore_append_tool.exe";
}

HANDLE StartTool(const std::string& dataPath, int process, int count)
{
    std::string command = "\"" + ToolPath() + "\" " + dataPath + " " + std::to_string(process) +
                          " " + std::to_string(count);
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

}  // namespace

// Two processes append to one log at once; the sharing modes keep their entries apart.
TEST(LocalStoreConcurrencyTest, TwoProcessesAppendingToOneLogLoseNoRecord)
{
    const std::string dataPath = "shared";
    std::filesystem::remove_all(dataPath);
    std::filesystem::create_directory(dataPath);
    const int count = 1500;
    HANDLE processes[2] = {StartTool(dataPath, 1, count), StartTool(dataPath, 2, count)};
    ASSERT_NE(processes[0], nullptr);
    ASSERT_NE(processes[1], nullptr);
    ASSERT_EQ(WaitForMultipleObjects(2, processes, TRUE, 120000), WAIT_OBJECT_0);
    for (HANDLE process : processes) {
        DWORD code = 99;
        GetExitCodeProcess(process, &code);
        EXPECT_EQ(code, 0u);
        CloseHandle(process);
    }

    LocalStore store(dataPath.c_str());
    std::vector<uint8_t> buffer(1 << 20);
    uint32_t stamps[2] = {0, 0};
    int32_t bytes = 0;
    int32_t recordBytes = 0;
    ASSERT_EQ(store.ReadRecords(1, "Schedule0100", 10001, 0, buffer.data(),
                                static_cast<int32_t>(buffer.size()), stamps, &bytes, &recordBytes),
              1);
    EXPECT_EQ(static_cast<uintmax_t>(bytes),
              std::filesystem::file_size(dataPath + "\\10001\\Schedule0100"));
    EXPECT_EQ(recordBytes, bytes);
    std::set<int32_t> serials;
    for (const auto& record : LocalStoreTest::RecordsOf(buffer.data(), recordBytes)) {
        EXPECT_TRUE(serials.insert(LocalStoreTest::RecordInt(record, 8)).second);
    }
    EXPECT_EQ(serials.size(), 2u * count);
}
