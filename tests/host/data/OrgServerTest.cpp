/*
 * Exercises OrgData and OrgServer together against a running data server. A test builds the pair
 * over one shared file object, opens it through the fixture's Open, which links the two and
 * downloads the organisation, and then issues changes through the dispatcher or the server object.
 * Outcomes are read from four places: return values, the local data, the recorded message boxes
 * and the forced-end message posted to the fixture's window. Whatever a test changes stays on the
 * server after its objects are gone, so control settings and passwords are put back.
 */
#include "host/data/OrgServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/MessageBoxSeam.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileWin.h"
#include "support/BoxRecorder.h"
#include "foundation/protocol/MainWindowMessages.h"

// Runs against the test data server (tools/dataserver) that the test's wrapper started; its
// seed organisation is section 100 "総務部" under 10 with users 10001 (password "pass",
// level 5) and 10002, and an authority matrix of ones.
namespace {

// A reference to one list that outlives a single test, which is why SetUp empties it and tests
// empty it again before counting the boxes of a later step.
std::vector<RecordedBox>& g_boxes = RecordedBoxes();

class OrgServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* port = std::getenv("FW_DATASERVER_PORT");
        ASSERT_NE(nullptr, port) << "run through tools/dataserver/with-dataserver.sh";
        port_ = std::atoi(port);
        // Style 0 keeps the window invisible. It is needed only as a target for posted messages,
        // which wait in this thread's queue until ForcedEndPosted looks for them.
        window_ =
            CreateWindowA("STATIC", "main", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, window_);
        // The handler that was active before is kept so that TearDown can put it back; until then
        // boxes are recorded and no test stops to wait for a click.
        previous_ = SetMessageBoxHandler(RecordBox);
        g_boxes.clear();
    }
    void TearDown() override
    {
        SetMessageBoxHandler(previous_);
        DestroyWindow(window_);
    }

    // Opens the organisation in server mode as user 10001.
    int Open(OrgData& data, OrgServer& server, int port = 0)
    {
        // The server, the window and the credentials are set before Init, because Init itself
        // performs the download and reports its failure through them. A port of 0 means the
        // fixture's port; another value replaces it, as the test of the unreachable server does
        // with 1.
        data.SetServer(&server);
        data.SetMainWindow(window_);
        data.SetUserId(10001);
        data.SetPassword("pass");
        server.SetServer("127.0.0.1", port ? port : port_, 5);
        return data.Init("Data", 2);
    }

    // With the one reason of its cause: 1 for status 3, 2 for 33, 3 for 12.
    bool ForcedEndPosted(int status)
    {
        MSG msg;
        // Equal lower and upper filter values take out this message alone, and PM_REMOVE keeps it
        // from being found a second time. The result is false both when nothing waits and when the
        // message found carries another reason or status.
        if (!PeekMessageA(&msg, window_, MainWindowMessage::UM_FORCED_END,
                          MainWindowMessage::UM_FORCED_END, PM_REMOVE)) {
            return false;
        }
        const WPARAM reason = status == 3 ? 1 : status == 33 ? 2 : 3;
        return msg.wParam == reason && msg.lParam == status;
    }

    int port_ = 0;
    HWND window_ = nullptr;
    MessageBoxHandler previous_ = nullptr;
    // Handed to OrgData and OrgServer alike. As a fixture member it outlives the objects that a
    // test body declares.
    OrgFileWin files_;
};

TEST_F(OrgServerTest, LoadsTheOrganisationTheServerHolds)
{
    OrgData data(files_);
    OrgServer server(data, files_);
    ASSERT_EQ(1, Open(data, server));
    EXPECT_FALSE(files_.Exists(data.FilePath(OrgData::kUserFile)));  // snapshots removed
    ASSERT_EQ(1, data.SectionCount());
    EXPECT_STREQ("総務部", data.FindSection(100)->name);
    EXPECT_EQ(10, data.PrimaryParent(100));
    ASSERT_EQ(2, data.UserCount());
    EXPECT_STREQ("山田", data.FindUser(10001)->name);
    EXPECT_EQ(5, data.FindUser(10001)->level);
    // The server knows this user's password as "pass", but the loaded user record shows an empty
    // one.
    EXPECT_STREQ("", data.FindUser(10001)->password);
    EXPECT_EQ(100, data.PrimaryParent(10002));
    uint8_t matrix[25];
    data.GetAuthorities(matrix);
    // Both strings are built with an explicit length of 25, so a zero byte in the matrix would
    // count as a difference and not as an end.
    EXPECT_EQ(std::string(25, '\1'), std::string(reinterpret_cast<char*>(matrix), 25));
    // The stamp is compared as four bytes in memory, not as a number: on a little-endian machine
    // "ST01" reads as 0x31305453.
    uint32_t stamp = server.GetStamp(1);
    EXPECT_EQ(0, std::memcmp("ST01", &stamp, 4));
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(OrgServerTest, ChangesOfAnAdministratorReachTheServer)
{
    OrgData data(files_);
    OrgServer server(data, files_);
    ASSERT_EQ(1, Open(data, server));
    ASSERT_NE(0, server.Logon(0, nullptr));
    // The administrator logon follows the ordinary one and yields a second session. The normal
    // session is kept beside it, so the two getters must differ from here on.
    ASSERT_NE(0, server.AdminLogon());
    EXPECT_NE(server.GetCurrentSession(), server.GetNormalSession());

    SectionInfo section{};
    section.parentId = 100;
    std::strcpy(section.name, "開発部");
    OrgCommandBlock add{0, 0, &section, nullptr};
    ASSERT_EQ(1, DispatchOrgCommand(data, ORG_ADD_SECTION, &add)) << server.GetLastStatus();
    // The add command writes the id of the new section back into the SectionInfo it was given, and
    // the change below reuses that same structure with the id in it.
    int32_t newSection = section.sectionId;
    EXPECT_EQ(100, data.PrimaryParent(newSection));

    std::strcpy(section.name, "企画部");
    section.parentId = 10;
    // The block's first value is the parent the section has now, and section.parentId is the one
    // it shall get: the section moves from 100 to 10 and is renamed in one command.
    OrgCommandBlock change{100, 0, &section, nullptr};
    ASSERT_EQ(1, DispatchOrgCommand(data, ORG_CHANGE_SECTION, &change)) << server.GetLastStatus();

    OrgCommandBlock link{10001, 10002, nullptr, nullptr};
    ASSERT_EQ(1, DispatchOrgCommand(data, ORG_ADD_LINK, &link)) << server.GetLastStatus();
    uint8_t matrix[25];
    // Gives 0, 1, 2, 3, 0 and so on up to index 24, which is 0 again. The pattern differs from the
    // seeded ones, so a matrix that was not stored would show in the comparison below.
    for (int i = 0; i < 25; ++i) matrix[i] = static_cast<uint8_t>(i % 4);
    ASSERT_EQ(1, server.ServerSetAuthorities(matrix));
    EXPECT_EQ(1, server.ServerCleanup());
    EXPECT_EQ(1, server.AdminLogoff());
    // Logging off the administrator leaves no normal session either.
    EXPECT_EQ(0, server.GetNormalSession());

    // A second pair downloads everything anew, so the checks below see what the server stored and
    // not the values the first OrgData changed locally.
    OrgData again(files_);
    OrgServer secondServer(again, files_);
    ASSERT_EQ(1, Open(again, secondServer));
    ASSERT_NE(nullptr, again.FindSection(newSection));
    EXPECT_STREQ("企画部", again.FindSection(newSection)->name);
    EXPECT_EQ(10, again.PrimaryParent(newSection));
    EXPECT_NE(nullptr, again.FindRelation(10001, 10002, 5));
    uint8_t loaded[25];
    again.GetAuthorities(loaded);
    EXPECT_EQ(0, std::memcmp(matrix, loaded, 25));
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(OrgServerTest, RefusedChangesLeaveTheLocalValues)
{
    OrgData data(files_);
    OrgServer server(data, files_);
    ASSERT_EQ(1, Open(data, server));
    ASSERT_NE(0, server.Logon(0, nullptr));  // no administrator session: the server refuses changes

    SectionInfo section{};
    section.sectionId = 100;
    section.parentId = 10;
    std::strcpy(section.name, "改名");
    section.displayOrder = 77;
    OrgCommandBlock change{10, 0, &section, nullptr};
    // Copied as a value before the command, so that the later comparison does not read the same
    // field twice.
    uint32_t order = data.FindSection(100)->displayOrder;
    EXPECT_EQ(0, DispatchOrgCommand(data, ORG_CHANGE_SECTION, &change));
    EXPECT_STREQ("総務部", data.FindSection(100)->name);
    EXPECT_EQ(order, data.FindSection(100)->displayOrder);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("他のユーザーが管理機能で作業中です。しばらく待って使用してください。",
              g_boxes[0].text);
    EXPECT_EQ("FERROWYN 通知", g_boxes[0].caption);
    EXPECT_EQ(unsigned(MB_ICONINFORMATION | MB_TASKMODAL), g_boxes[0].flags);
    EXPECT_TRUE(ForcedEndPosted(3));

    auto user = std::make_unique<UserInfo>();
    std::memset(user.get(), 0, sizeof(UserInfo));
    user->sectionId = 100;
    user->userId = 10002;
    std::strcpy(user->name, "別名");
    std::strcpy(user->password, "secret");
    user->level = 4;
    // 100 is the section the user is in now, the same as in the record, so only name, password and
    // level would change.
    OrgCommandBlock changeUser{100, 0, user.get(), nullptr};
    EXPECT_EQ(0, DispatchOrgCommand(data, ORG_CHANGE_USER, &changeUser));
    EXPECT_STREQ("佐藤", data.FindUser(10002)->name);
    EXPECT_EQ(1, data.FindUser(10002)->level);
    EXPECT_STREQ("", data.FindUser(10002)->password);

    uint8_t before[25];
    uint8_t zeros[25] = {};
    // The matrix is compared with its own earlier state, not with the seeded ones, so the check
    // holds whichever matrix the server has at that moment.
    data.GetAuthorities(before);
    EXPECT_EQ(0, server.ServerSetAuthorities(zeros));
    uint8_t after[25];
    data.GetAuthorities(after);
    EXPECT_EQ(0, std::memcmp(before, after, 25));

    // A password change that the server refuses keeps the password it still holds.
    g_boxes.clear();
    // The password held locally is the one the server checks as the old one. After the refusal it
    // must still be "wrong" and not "newpw".
    data.SetPassword("wrong");
    EXPECT_EQ(0, server.ChangePassword("newpw"));
    EXPECT_EQ("wrong", data.GetPassword());
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("パスワードが正しくありません。", g_boxes[0].text);
    EXPECT_FALSE(ForcedEndPosted(11));
    data.SetPassword("pass");
    // Changing "pass" to itself runs the accepted path and leaves the server's password as other
    // tests expect it.
    EXPECT_EQ(1, server.ChangePassword("pass"));
}

TEST_F(OrgServerTest, LogonRefusedAndServerUnreachable)
{
    OrgData data(files_);
    OrgServer server(data, files_);
    ASSERT_EQ(1, Open(data, server));
    // Set after Open, so the download succeeds and only the logon is refused. Both session values
    // must then stay 0.
    data.SetPassword("bad");
    EXPECT_EQ(0, server.Logon(0, nullptr));
    EXPECT_EQ(0, server.GetNormalSession());
    EXPECT_EQ(0, server.GetCurrentSession());
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("パスワードが正しくありません。", g_boxes[0].text);

    g_boxes.clear();
    OrgData unreachable(files_);
    OrgServer nowhere(unreachable, files_);
    // A failed download, told by its box.
    EXPECT_EQ(OrgData::kDownloadFailed, Open(unreachable, nowhere, 1));
    EXPECT_EQ(33, nowhere.GetLastStatus());
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_NE(std::string::npos, g_boxes[0].text.find("接続時にエラーが生じました。"));
    // The suffix has 17 bytes: one for the line break, 8 for "ErrCode:", 5 for "Msysd" and 3 for
    // "/33". Finding it at size minus 17 proves that the text ends with it.
    EXPECT_EQ(g_boxes[0].text.size() - 17, g_boxes[0].text.rfind("\nErrCode:Msysd/33"));
    EXPECT_EQ(unsigned(MB_ICONSTOP | MB_TASKMODAL), g_boxes[0].flags);
    EXPECT_TRUE(ForcedEndPosted(33));
}

TEST_F(OrgServerTest, VersionRefusedAtTheDownload)
{
    const char* folder = std::getenv("FW_DATASERVER_DIR");
    ASSERT_NE(nullptr, folder);
    std::string control = std::string("Z:") + folder + "/control";
    // The control line has to be in place before Open, since it decides how the server answers the
    // download.
    ASSERT_EQ(1, files_.WriteAll(control, "status 9\n"));
    OrgData data(files_);
    OrgServer server(data, files_);
    EXPECT_EQ(OrgData::kDownloadFailed, Open(data, server));  // a failed download, told by its box
    // Put back before the first assertion that can leave the test early; otherwise a failure below
    // would keep the server answering 9 in later tests.
    files_.WriteAll(control, "normal\n");
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ(
        "バージョンが違うため、現サーバーに対応していません。\n正しいバージョンを再インストールして"
        "ください。"
        "\nErrCode:Msysd/9",
        g_boxes[0].text);
    EXPECT_EQ(unsigned(MB_ICONSTOP | MB_TASKMODAL), g_boxes[0].flags);
    EXPECT_FALSE(ForcedEndPosted(9));
}

TEST_F(OrgServerTest, LoggedOnUsersAndForcedLogoff)
{
    OrgData data(files_);
    OrgServer server(data, files_);
    ASSERT_EQ(1, Open(data, server));
    int32_t session = server.Logon(0, nullptr);
    ASSERT_NE(0, session);
    // In this test 2 comes back for a list that differs from the last one, 1 for a repeat without
    // change and 0 for a failed request.
    ASSERT_EQ(2, server.RefreshLogonUsers());
    LoggedOnUsers& list = server.LogonUsers();
    int mine = -1;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Session(i) == session) mine = i;
    }
    ASSERT_NE(-1, mine);
    EXPECT_EQ(10001, list.User(mine));
    EXPECT_STREQ("127.  0.  0.  1", list.Address(mine));
    EXPECT_EQ(50, list.Capacity());
    // The selection is set between two refreshes to show that a refresh of an unchanged list keeps
    // it.
    list.SetSelected(mine, 1);
    EXPECT_EQ(1, server.RefreshLogonUsers());
    EXPECT_EQ(1, list.IsSelected(mine));

    EXPECT_EQ(1, server.Logoff(session));
    EXPECT_EQ(0, server.RefreshLogonUsers());  // the session is gone: the request fails
    int32_t other = server.Logon(0, nullptr);
    ASSERT_NE(0, other);
    EXPECT_EQ(2, server.RefreshLogonUsers());
    // The new logon has another session, and the refreshed list must no longer hold the ended one:
    // a refresh replaces entries and does not just add to them.
    for (int i = 0; i < list.Count(); ++i) EXPECT_NE(session, list.Session(i));
}

}  // namespace
