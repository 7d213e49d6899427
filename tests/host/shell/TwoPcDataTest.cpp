// Two Vantor.exe processes, each in a program folder of its own, sharing one data folder the
// way two PCs do (also one named by 255 characters), with the data-message fixture driven
// through its probe window.
#include "foundation/WidePath.h"
#include "support/FixtureFiles.h"
#include "support/ProgramFolder.h"
#include "support/FixtureProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

const DWORD kTimeoutMs = 30000;

// One PC: its folder, the running program and the fixture's probe window in it.
struct Pc {
    Pc(const std::string& name, const std::string& dataPath)
        : folder(name), program(Prepared(folder, dataPath))
    {
        mainWindow = program.LogOnAndWait();
        if (mainWindow) probe = FindDataProbe(mainWindow);
    }

    // The folder with the fixture and a settings file naming the data folder.
    static const ProgramFolder& Prepared(const ProgramFolder& folder, const std::string& dataPath)
    {
        folder.AddFixture("data_fixture", "D.DLL");
        folder.WriteFile("FERROWYN.INI", "DATA_PATH " + dataPath + "\r\nACCESS_MODE 1\r\n");
        return folder;
    }

    // The record numbers of a fetch followed by a query in the mode, in the order given.
    std::vector<int> FetchAndQuery(int mode)
    {
        DWORD_PTR result = 0;
        EXPECT_NE(0, SendMessageTimeoutA(probe, FixtureProbe::kFetchQuery, mode, 0,
                                         SMTO_ABORTIFHUNG, kTimeoutMs, &result));
        return Numbers(LastLine(mode == 2 ? "changes 1:" : "all 1:"));
    }

    void PostBatch(int first, int count)
    {
        EXPECT_NE(0, PostMessageA(probe, FixtureProbe::kStoreBatch, first, count));
    }

    // Polls the fixture's log for the end of a batch; false when it did not come in time.
    bool WaitForBatch(int first, int count)
    {
        const std::string line = "batch " + std::to_string(first) + " " + std::to_string(count);
        for (DWORD waited = 0; waited < kTimeoutMs; waited += 50) {
            if (!LastLine(line).empty()) return true;
            Sleep(50);
        }
        return false;
    }

    std::string LastLine(const std::string& prefix) const
    {
        const std::vector<std::string> log = folder.FixtureLog();
        for (auto line = log.rbegin(); line != log.rend(); ++line) {
            if (line->rfind("data_fixture data " + prefix, 0) == 0) return line->substr(18);
        }
        return "";
    }

    int StoredCount() const
    {
        const std::vector<std::string> log = folder.FixtureLog();
        return static_cast<int>(
            std::count(log.begin(), log.end(), "data_fixture data store 0 keyed=1"));
    }

    static std::vector<int> Numbers(const std::string& line)
    {
        std::istringstream in(line.substr(std::min(line.size(), line.find(':') + 1)));
        std::vector<int> numbers;
        for (int number; in >> number;) numbers.push_back(number);
        return numbers;
    }

    ProgramFolder folder;
    VantorProcess program;
    HWND mainWindow = nullptr;
    HWND probe = nullptr;
};

std::vector<int> Range(int first, int count)
{
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(first + i);
    return numbers;
}

// Keys are told apart by start time to the second; the second PC starts after a tick.
void WaitForNextSecond()
{
    SYSTEMTIME start;
    GetLocalTime(&start);
    for (int waited = 0; waited < 1500; waited += 10) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        if (now.wSecond != start.wSecond) return;
        Sleep(10);
    }
}

TEST(VantorTwoPcs, RecordsStoredOnBothArriveOnBothExactlyOnce)
{
    Pc a("two_pc_a", "Data");
    ASSERT_TRUE(a.probe);
    WaitForNextSecond();
    Pc b("two_pc_b", a.folder.Path() + "\\Data");
    ASSERT_TRUE(b.probe);
    // A stored record 1 at its start, into the empty folder; B found it there.
    EXPECT_EQ(std::vector<int>{1}, b.Numbers(b.LastLine("all 1:")));

    a.PostBatch(1001, 5);
    ASSERT_TRUE(a.WaitForBatch(1001, 5));
    EXPECT_EQ(Range(1001, 5), b.FetchAndQuery(2));
    EXPECT_TRUE(b.FetchAndQuery(2).empty());

    // Both write the same record log at once; a store refused for that is retried.
    a.PostBatch(2001, 50);
    b.PostBatch(3001, 50);
    ASSERT_TRUE(a.WaitForBatch(2001, 50));
    ASSERT_TRUE(b.WaitForBatch(3001, 50));
    EXPECT_EQ(1 + 5 + 50, a.StoredCount());
    EXPECT_EQ(50, b.StoredCount());

    std::vector<int> expected = {1};
    for (int first : {1001, 2001, 3001}) {
        const std::vector<int> batch = Range(first, first == 1001 ? 5 : 50);
        expected.insert(expected.end(), batch.begin(), batch.end());
    }
    for (Pc* pc : {&a, &b}) {
        std::vector<int> all = pc->FetchAndQuery(0);
        std::sort(all.begin(), all.end());
        EXPECT_EQ(expected, all) << pc->folder.Path();
    }
    for (Pc* pc : {&a, &b}) PostMessageA(pc->mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, a.program.WaitForExit());
    EXPECT_EQ(0, b.program.WaitForExit());
}

// A data folder in parent named by exactly length characters, in folders of up to 100
// characters, with the demo organisation; "" when parent leaves no room.
std::string DataFolderOfLength(const std::string& parent, size_t length)
{
    if (parent.size() + 2 > length) return "";
    std::string path = parent;
    while (path.size() < length) {
        const size_t room = length - path.size();
        path += "\\" + std::string(room > 101 ? 99 : room - 1, 'd');
        CreateDirectoryW(WidePath::Of(path).c_str(), nullptr);
    }
    return CopyDemoOrganisation(path) ? path : "";
}

// The longest DATA_PATH, 255 characters: the files beneath it lie beyond the 260 characters
// that the code page file calls reach. Both PCs log on there and see each other's records.
TEST(VantorTwoPcs, ADataFolderOf255CharactersServesBothPcs)
{
    const ProgramFolder shared("two_pc_long");
    const std::string data = DataFolderOfLength(shared.Path(), 255);
    ASSERT_EQ(255u, data.size()) << shared.Path();
    Pc a("two_pc_long_a", data);
    ASSERT_TRUE(a.probe);
    WaitForNextSecond();
    Pc b("two_pc_long_b", data);
    ASSERT_TRUE(b.probe);
    EXPECT_EQ(std::vector<int>{1}, b.Numbers(b.LastLine("all 1:")));

    a.PostBatch(1001, 5);
    ASSERT_TRUE(a.WaitForBatch(1001, 5));
    EXPECT_EQ(Range(1001, 5), b.FetchAndQuery(2));
    b.PostBatch(2001, 5);
    ASSERT_TRUE(b.WaitForBatch(2001, 5));
    std::vector<int> expected = {1};
    for (int first : {1001, 2001}) {
        const std::vector<int> batch = Range(first, 5);
        expected.insert(expected.end(), batch.begin(), batch.end());
    }
    std::vector<int> all = a.FetchAndQuery(0);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(expected, all);
    // The record log lies in the owner's folder beneath the long one.
    WIN32_FIND_DATAW entry;
    const HANDLE log = FindFirstFileW(WidePath::Of(data + "\\10001\\Schedule*").c_str(), &entry);
    EXPECT_NE(INVALID_HANDLE_VALUE, log);
    if (log != INVALID_HANDLE_VALUE) FindClose(log);
    for (Pc* pc : {&a, &b}) PostMessageA(pc->mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, a.program.WaitForExit());
    EXPECT_EQ(0, b.program.WaitForExit());
}

}  // namespace
