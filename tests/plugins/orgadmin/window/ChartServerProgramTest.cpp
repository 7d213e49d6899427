// The chart's favourites in server mode: two program folders against the test data server, as
// two PCs of its user 10001. The lists one writes the other reads, a first start stores three
// empty ones, and a user deleted on one drops out of the list at the next PC's start, which
// stores the list without him.
#include "ChartPc.h"

#include "plugins/shared/favourites/FavouritesItem.h"
#include "support/TestDataServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const UINT kSysAdminLogon = 135;

ChartPc::Layout ServerMode()
{
    return [](const ProgramFolder& folder) { TestDataServer::UseIn(folder); };
}

// The bytes the server keeps for the favourites list n of its user, or "none".
std::string StoredList(int list)
{
    const std::string state = TestDataServer::ReadFile("state.json");
    const std::string item =
        "\"Custom" + std::to_string(list) + "|" + std::to_string(TestDataServer::kUserId) + "\": [";
    const size_t at = state.find(item);
    const size_t data = at == std::string::npos ? at : state.find("\"data\": \"", at);
    if (data == std::string::npos || state.find(']', at) < data) return "none";
    return state.substr(data + 9, state.find('"', data + 9) - data - 9);
}

std::string Hex(const std::vector<int32_t>& ids)
{
    std::string hex;
    const char digits[] = "0123456789abcdef";
    for (uint8_t byte : FavouritesItem::Write(ids)) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

TEST(ChartServerProgram, FavouritesFollowTheUserThroughTheServer)
{
    ASSERT_NE(nullptr, std::getenv("FW_DATASERVER_PORT"));
    ChartPc a("chart_server_a", ServerMode(), TestDataServer::kPassword);
    ASSERT_TRUE(a.chart);
    EXPECT_EQ("init user 10001 favourites ;;", a.WaitFor("init", 0));
    for (int list : {1, 2, 3}) EXPECT_EQ(Hex({}), StoredList(list)) << list;
    EXPECT_EQ("add 1 10002 1", a.Drive(OrgChartProbe::kAddFavourite, 1, 10002, "add"));
    EXPECT_EQ("add 1 100 1", a.Drive(OrgChartProbe::kAddFavourite, 1, 100, "add 1 100"));
    EXPECT_EQ(Hex({10002, 100}), StoredList(1));
    {
        ChartPc b("chart_server_b", ServerMode(), TestDataServer::kPassword);
        ASSERT_TRUE(b.chart);
        EXPECT_EQ("init user 10001 favourites 10002,100;;", b.WaitFor("init", 0));
        PostMessageA(b.mainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, b.program.WaitForExit());
    }
    PostMessageA(a.mainWindow, WM_SYSCOMMAND, kSysAdminLogon, 0);
    VantorProcess::Box box;
    ASSERT_TRUE(a.program.AnswerBox(&box));
    EXPECT_EQ("notice 127", a.WaitFor("notice", 0));
    // In server mode the files' save succeeds without effect.
    EXPECT_EQ("deleted 10002 11", a.Drive(OrgChartProbe::kDeleteUser, 10002, 0, "deleted"));
    ChartPc c("chart_server_c", ServerMode(), TestDataServer::kPassword);
    ASSERT_TRUE(c.chart);
    EXPECT_EQ("init user 10001 favourites 100;;", c.WaitFor("init", 0));
    EXPECT_EQ(Hex({100}), StoredList(1));
    for (ChartPc* pc : {&a, &c}) PostMessageA(pc->mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, a.program.WaitForExit());
    EXPECT_EQ(0, c.program.WaitForExit());
}

}  // namespace
