#include "host/data/ServerClient.h"

#include "foundation/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// Runs against the test data server (tools/dataserver) that the test's wrapper started.
namespace {

const int32_t kUser = 10001;
const char kPassword[] = "pass";

int ReadLE32(const unsigned char* bytes)
{
    return ByteOrder::ReadI32(bytes);
}

class ServerClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* port = std::getenv("FW_DATASERVER_PORT");
        const char* folder = std::getenv("FW_DATASERVER_DIR");
        ASSERT_TRUE(port && folder) << "run through tools/dataserver/with-dataserver.sh";
        port_ = std::atoi(port);
        folder_ =
            std::string("Z:") + folder;  // the server's Unix folder, seen through Wine's Z: drive
        SetControl("normal");
        ASSERT_EQ(1, client_.SetServer("127.0.0.1", port_, 5, 0));
    }
    void TearDown() override { SetControl("normal"); }

    void SetControl(const std::string& line)
    {
        std::ofstream control(folder_ + "/control", std::ios::trunc);
        control << line << "\n";
    }

    int RequestsLogged()
    {
        std::ifstream log(folder_ + "/requests.log");
        int lines = 0;
        for (std::string line; std::getline(log, line);) ++lines;
        return lines;
    }

    int port_ = 0;
    std::string folder_;
    ServerClient client_;
};

TEST_F(ServerClientTest, RoundTripOfOrganisationAndSessionCommands)
{
    const unsigned char zeroBlock[20] = {};
    ASSERT_EQ(1, client_.GetOrgData(0, zeroBlock, 20)) << client_.GetLastStatus();
    ASSERT_GT(client_.GetReplyDataLength(), 4);
    EXPECT_EQ(0, std::memcmp(client_.GetReplyData(), "ST01", 4));
    EXPECT_EQ(33, client_.GetRequestLength());
    EXPECT_EQ(client_.GetRawReplyLength(), client_.GetReplyDataLength() + 6);

    int32_t session = client_.Logon(kUser, kPassword);
    ASSERT_NE(0, session) << client_.GetLastStatus();
    EXPECT_EQ(session, client_.GetSessionWord());
    ASSERT_EQ(1, client_.GetLogonUsers(session));
    ASSERT_GE(client_.GetReplyDataLength(), 8);
    EXPECT_GE(ReadLE32(client_.GetReplyData() + 4), 1);

    // Organisation changes need the administrator session.
    EXPECT_EQ(0, client_.AddSection(session, "営業部", 100));
    EXPECT_EQ(3, client_.GetLastStatus());
    int32_t admin = client_.AdminLogon(kUser, kPassword);
    ASSERT_NE(0, admin) << client_.GetLastStatus();
    ASSERT_EQ(1, client_.AddSection(admin, "営業部", 100));
    ASSERT_EQ(4, client_.GetReplyDataLength());
    EXPECT_GE(ReadLE32(client_.GetReplyData()), 101);
    EXPECT_EQ(1, client_.AdminLogoff(admin));

    EXPECT_EQ(1, client_.Logoff(session));
    EXPECT_EQ(0, client_.Logoff(session));
    EXPECT_EQ(12, client_.GetLastStatus());
    EXPECT_EQ(0, client_.Logon(kUser, "wrong"));
    EXPECT_EQ(11, client_.GetLastStatus());
    EXPECT_FALSE(client_.IsBusy());
}

TEST_F(ServerClientTest, RoundTripOfDataCommands)
{
    int32_t session = client_.Logon(kUser, kPassword);
    ASSERT_NE(0, session);
    // One record "T" for owner 10001 with two data bytes.
    const unsigned char add[] = {0x01, 0x00, 'T',  0x00, 0x00, 0x01, 0x00, 0x11, 0x27,
                                 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xAA, 0xBB};
    ASSERT_EQ(1, client_.AddRecords(session, add, sizeof(add))) << client_.GetLastStatus();
    ASSERT_GE(client_.GetReplyDataLength(), 16);
    int number = ReadLE32(client_.GetReplyData() + 12);  // the tag's length + 11
    EXPECT_NE(0, number);

    const unsigned char query[] = {'T', 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x27, 0x00, 0x00};
    ASSERT_EQ(1, client_.GetData(session, query, sizeof(query), -1)) << client_.GetLastStatus();
    ASSERT_EQ(13 + 13 + 2, client_.GetReplyDataLength());
    const unsigned char* reply = client_.GetReplyData();
    EXPECT_EQ(1, ReadLE32(reply + 9));  // one item
    EXPECT_EQ(number, ReadLE32(reply + 17));
    EXPECT_EQ(0xAA, reply[26]);

    ASSERT_EQ(1, client_.GetUpdateTable(session));
    EXPECT_EQ(12, client_.GetReplyDataLength());
    EXPECT_EQ(kUser, ReadLE32(client_.GetReplyData() + 4));
    EXPECT_EQ(1, client_.DeleteData(session, "T", kUser));
}

TEST_F(ServerClientTest, RefusedArgumentsNeverReachTheServer)
{
    int before = RequestsLogged();
    EXPECT_EQ(0, client_.Logon(kUser, "123456789"));
    EXPECT_EQ(2, client_.GetLastStatus());
    EXPECT_EQ(0, client_.Logoff(0));
    EXPECT_EQ(2, client_.GetLastStatus());
    EXPECT_EQ(0, client_.GetRequestLength());
    EXPECT_EQ(before, RequestsLogged());
}

TEST_F(ServerClientTest, UnreachablePortIsTriedThreeTimesThenStatus33)
{
    // A port that was free a moment ago: connects are refused at once.
    SOCKET probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = inet_addr("127.0.0.1");
    ASSERT_EQ(0, bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    int length = sizeof(address);
    ASSERT_EQ(0, getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length));
    closesocket(probe);
    ASSERT_EQ(1, client_.SetServer("127.0.0.1", ntohs(address.sin_port), 5, 0));

    DWORD started = GetTickCount();
    EXPECT_EQ(0, client_.Logoff(1));
    DWORD elapsed = GetTickCount() - started;
    EXPECT_EQ(33, client_.GetLastStatus());
    EXPECT_EQ(WSAECONNREFUSED, client_.GetSocketError());
    // Two pauses of 300 ms lie between the three attempts.
    EXPECT_GE(elapsed, 550u);
    // The client still works once a server is there.
    ASSERT_EQ(1, client_.SetServer("127.0.0.1", port_, 5, 0));
    EXPECT_NE(0, client_.Logon(kUser, kPassword));
}

TEST_F(ServerClientTest, ServerThatDoesNotAnswerInTimeGivesStatus52)
{
    ASSERT_EQ(1, client_.SetTimeout(0, 300000));
    for (const char* mode : {"stall", "silent", "stallhead"}) {
        SetControl(mode);
        EXPECT_EQ(0, client_.Logoff(1)) << mode;
        EXPECT_EQ(52, client_.GetLastStatus()) << mode;
        EXPECT_FALSE(client_.IsBusy());
    }
}

// Each connect attempt has the time-out, however long the system would try: against a
// listener that never accepts, three attempts and two pauses, then status 33.
TEST_F(ServerClientTest, AnAddressThatNeverAnswersAConnectGivesStatus33InBoundedTime)
{
    std::ifstream portFile(folder_ + "/full-port");
    int fullPort = 0;
    portFile >> fullPort;
    ASSERT_NE(0, fullPort);
    ASSERT_EQ(1, client_.SetServer("127.0.0.1", fullPort, 1, 0));
    const DWORD started = GetTickCount();
    EXPECT_EQ(0, client_.Logoff(1));
    const DWORD elapsed = GetTickCount() - started;
    EXPECT_EQ(33, client_.GetLastStatus());
    EXPECT_GE(elapsed, 3000u);
    EXPECT_LT(elapsed, 3 * 1000 + 2 * ServerClient::kConnectRetryDelay + 1500);
    EXPECT_FALSE(client_.IsBusy());
}

// The time-out bounds each wait and the exchange as a whole: a server that trickles its reply,
// or takes none of a long request, ends the request with status 52 within two time-outs.
TEST_F(ServerClientTest, AServerThatTricklesOrTakesNothingEndsTheRequestWithin2Timeouts)
{
    ASSERT_EQ(1, client_.SetTimeout(1, 0));
    std::vector<unsigned char> large;
    const int blockLength = 8 * 1024 * 1024;
    {
        const unsigned char head[] = {0x01, 0x00, 'T',  0x00, 0x00, 0x01,
                                      0x00, 0x11, 0x27, 0x00, 0x00};
        large.assign(head, head + sizeof head);
        for (int i = 0; i < 4; ++i)
            large.push_back(static_cast<unsigned char>(blockLength >> (8 * i)));
        large.resize(large.size() + blockLength, 0x5A);
    }
    struct Case {
        const char* control;
        bool largeRequest;
    };
    const Case cases[] = {
        {"trickle 0.3", false},  // never silent for a second, the reply takes 3 s
        {"silent", true},        // reads nothing, answers nothing
    };
    for (const Case& c : cases) {
        SetControl(c.control);
        const DWORD started = GetTickCount();
        if (c.largeRequest)
            EXPECT_EQ(0, client_.AddRecords(1, large.data(), static_cast<int>(large.size())));
        else
            EXPECT_EQ(0, client_.Logon(kUser, kPassword));
        const DWORD elapsed = GetTickCount() - started;
        EXPECT_EQ(52, client_.GetLastStatus()) << c.control;
        EXPECT_LT(elapsed, 2 * 1000 + 1000u) << c.control;
        EXPECT_FALSE(client_.IsBusy());
    }
}

// Requests bounded as a whole by what one request may take: each one answered inside its own
// exchange, they run until the bound cuts one short with status 52; a request past the bound
// ends with 52 without reaching the server, and once the bound is lifted requests go through.
TEST_F(ServerClientTest, RequestsBoundAsAWholeEndAtTheBoundWithStatus52)
{
    ASSERT_EQ(1, client_.SetTimeout(1, 0));
    const DWORD bound = ServerClient::RequestLimit(timeval{1, 0});
    SetControl("trickle 0.15");  // a reply of 6 bytes in about 0.8 s
    client_.BoundRequests(1);
    const DWORD started = GetTickCount();
    int requests = 0;
    for (; requests < 20 && client_.GetLastStatus() != 52; ++requests) client_.Logoff(1);
    const DWORD elapsed = GetTickCount() - started;
    EXPECT_EQ(52, client_.GetLastStatus());
    EXPECT_GT(requests, 2);
    EXPECT_GE(elapsed + 50, bound);
    EXPECT_LT(elapsed, bound + 1000);
    const int logged = RequestsLogged();
    EXPECT_EQ(0, client_.Logoff(1));
    EXPECT_EQ(52, client_.GetLastStatus());
    EXPECT_EQ(logged, RequestsLogged());
    client_.BoundRequests(0);
    SetControl("normal");
    EXPECT_EQ(0, client_.Logoff(1));
    EXPECT_EQ(12, client_.GetLastStatus());  // the server's own answer: no such session
    EXPECT_FALSE(client_.IsBusy());
}

TEST_F(ServerClientTest, MalformedRepliesGiveStatus54)
{
    const char* modes[] = {"short",
                           "close",
                           "extra",
                           "length 0",
                           "length 5",
                           "length 2147483648",
                           "length 4294967295",
                           "length 67108865"};
    for (const char* mode : modes) {
        SetControl(mode);
        EXPECT_EQ(0, client_.Logoff(1)) << mode;
        EXPECT_EQ(54, client_.GetLastStatus()) << mode;
    }
    SetControl("normal");
    EXPECT_NE(0, client_.Logon(kUser, kPassword));
}

TEST_F(ServerClientTest, ServerStatusIsPassedOnAndHeadOnlyLogonFails)
{
    SetControl("status 4");
    EXPECT_EQ(0, client_.Logoff(1));
    EXPECT_EQ(4, client_.GetLastStatus());
    SetControl("status 0");
    EXPECT_EQ(1, client_.Logoff(1));
    EXPECT_EQ(0, client_.GetReplyDataLength());
    EXPECT_EQ(0, client_.Logon(kUser, kPassword));
    EXPECT_EQ(1, client_.GetLastStatus());
}

TEST_F(ServerClientTest, AddressesAreNormalisedOrLeftUnresolved)
{
    ASSERT_EQ(1, client_.SetServer("010.001.002.003", port_, 5, 0));
    EXPECT_STREQ("10.1.2.3", client_.GetHost());
    EXPECT_EQ(0, client_.SetServer("1.2.3.300", port_, 5, 0));
    EXPECT_EQ(2, client_.GetLastStatus());
    EXPECT_EQ(0, client_.Logoff(1));
    EXPECT_EQ(34, client_.GetLastStatus());
}

TEST_F(ServerClientTest, TimeoutsAreCheckedAndRestoredAfterCleanup)
{
    EXPECT_EQ(0, client_.SetTimeout(0, 0));
    EXPECT_EQ(2, client_.GetLastStatus());
    SetControl("status 0");
    EXPECT_EQ(1, client_.Cleanup(1, 2147483647, 0));
    EXPECT_EQ(5, client_.GetTimeoutSeconds());
    EXPECT_EQ(0, client_.GetTimeoutMicroseconds());
}

}  // namespace
