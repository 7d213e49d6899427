// Runs Vantor.exe with a plug-in that uses only the data messages, over several starts in
// one program folder, so that the data-service cache carries records from run to run.
#include "support/ProgramFolder.h"

#include "foundation/protocol/DataItemName.h"
#include "foundation/FieldRecord.h"
#include "host/data/LocalStore.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The fixture's lines of one run, dropped from the log afterwards.
std::vector<std::string> RunOnce(const ProgramFolder& folder, const char* expectedBox = nullptr)
{
    VantorProcess program(folder);
    EXPECT_TRUE(program.Started());
    EXPECT_TRUE(program.LogOn());
    // The cache is read once the user is known.
    if (expectedBox) {
        VantorProcess::Box box;
        EXPECT_TRUE(program.AnswerBox(&box));
        EXPECT_EQ("Ferrowyn通知", box.caption);
        EXPECT_EQ(expectedBox, box.text);
    }
    const HWND window = program.WaitForMainWindow();
    EXPECT_NE(nullptr, window);
    if (window) PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());
    std::vector<std::string> lines = folder.FixtureLog();
    folder.WriteFile("fixture.log", "");
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line) {
                                   return line.rfind("data_fixture data ", 0) != 0;
                               }),
                lines.end());
    for (std::string& line : lines) line.erase(0, 18);
    return lines;
}

// Another PC appends schedule record number 2 to the shared folder.
void AppendElsewhere(const ProgramFolder& folder)
{
    const std::string tag = DataItemName::Build("Schedule");
    FieldRecordWriter writer(kRecordKindSchedule);
    writer.SetText(2, tag.c_str());
    for (int field = 3; field <= 10; ++field) {
        writer.SetInt32(field, field == 5    ? 10001
                               : field == 6  ? 1261212
                               : field == 7  ? 9
                               : field == 8  ? 77
                               : field == 10 ? 2
                                             : 0);
    }
    for (int field : {12, 14, 15, 16, 17, 24, 40}) writer.SetInt32(field, 1);
    writer.SetBytes(49, "memo", 4);
    const std::vector<uint8_t> record = writer.Build();
    LocalStore store((folder.Path() + "\\Data").c_str());
    ASSERT_EQ(1, store.StoreRecord(kRecordKindSchedule, tag.c_str(), 10001, LocalStore::kAppend,
                                   record.data(), static_cast<int32_t>(record.size()), nullptr));
}

TEST(VantorData, CacheCarriesRecordsAcrossStartsAndABadOneIsFetchedAgain)
{
    ProgramFolder folder("data");
    folder.AddFixture("data_fixture", "D.DLL");

    // First start: nothing cached, nothing stored; the host assigns the record's key. The
    // fixture names its item from the program's version resource, as the plug-ins do.
    const std::vector<std::string> first = {"changes 1:",   "all 1:",   "store 0 keyed=1",
                                            "number1 1: 1", "all 1: 1", "free null 0"};
    EXPECT_EQ(first, RunOnce(folder));
    EXPECT_TRUE(folder.Exists("Data\\10001\\" + DataItemName::Build("Schedule")));
    EXPECT_EQ(52u, folder.ReadFile("LocalLogFile").size());
    EXPECT_FALSE(folder.ReadFile("LocalFile").empty());

    // Second start: record 1 comes from the cache (no box, nothing fetched from the start);
    // only record 2, appended since, is fetched.
    AppendElsewhere(folder);
    const std::vector<std::string> second = {"changes 1: 2", "all 1: 1 2", "number1 1: 1",
                                             "all 1: 1 2", "free null 0"};
    EXPECT_EQ(second, RunOnce(folder));

    // A damaged cache is shown, dropped and everything fetched from the start.
    std::string image = folder.ReadFile("LocalFile");
    image.resize(image.size() - 7);
    folder.WriteFile("LocalFile", image);
    const std::vector<std::string> third = {"changes 1: 1 2", "all 1: 1 2", "number1 1: 1",
                                            "all 1: 1 2", "free null 0"};
    EXPECT_EQ(third,
              RunOnce(folder, "キャッシュファイルのデータが不正の為\n全てのデータを再取得します"));
}

TEST(VantorData, ForcedEndRefusesQueriesButTakesBlocksBack)
{
    ProgramFolder folder("forced");
    folder.AddFixture("data_fixture", "D.DLL");
    folder.WriteFile("forced_end.txt", "");
    VantorProcess program(folder);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.LogOn());
    // The forced end closes the program by itself.
    EXPECT_EQ(0, program.WaitForExit());
    const std::vector<std::string> log = folder.FixtureLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ("data_fixture data forced end: query 1 then 0, free 1 blocks 0", log.back());
}

}  // namespace
