// Viewing rights and the shown users over the host's real organisation commands.
#include "plugins/schedule/model/ShownUserList.h"
#include "plugins/schedule/model/ViewRights.h"

#include "foundation/protocol/MainWindowMessages.h"
#include "host/data/OrgFixture.h"
#include "plugins/shared/orgselect/FakeOrganisation.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/datalink/HostMessageSender.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Ids = std::vector<int32_t>;

// The fixture organisation: 10000 level 5 (served by 10001, his secretary), 10001 level 3,
// 10002 level 2, 10003 level 1, 10004 level 4; sections 100 (10000-10002), 101 with 102
// (10003) and 103 (10004).
const int32_t kSecretary = 10001;

// The dispatcher, with a host that may withhold its rights table and with levels that tests
// set to anything the organisation could hold.
class Organisation : public OrgCommandSender {
public:
    explicit Organisation(OrgData& data) : dispatcher_(data) {}
    intptr_t Send(int code, OrgCommandBlock* block) override
    {
        if (code == ORG_GET_AUTHORITIES && !giveTable) return 0;
        if (code == ORG_GET_AUTHORITIES && !table.empty()) {
            std::memcpy(block->list, table.data(), table.size());
            return 1;
        }
        const intptr_t answer = dispatcher_.Send(code, block);
        if (code == ORG_GET_USER_INFO && answer == 1 && levels.count(block->id)) {
            static_cast<UserInfo*>(block->text)->level = levels[block->id];
        }
        return answer;
    }
    bool giveTable = true;
    std::vector<unsigned char> table;  // the host's table in place of the organisation's
    std::map<int32_t, int32_t> levels;

private:
    DispatchingSender dispatcher_;
};

// The host's organisation pane: what is picked there.
class Pane : public HostMessageSender {
public:
    intptr_t Send(unsigned int message, uintptr_t, intptr_t lParam) override
    {
        if (message == MainWindowMessage::UM_GET_SELECTION_COUNT)
            return static_cast<intptr_t>(picks.size());
        if (message == MainWindowMessage::UM_COPY_SELECTION) {
            if (!picks.empty())
                std::memcpy(reinterpret_cast<int32_t*>(lParam), picks.data(), picks.size() * 4);
            return 1;
        }
        if (message == MainWindowMessage::UM_SELECT_ENTRIES) {
            const int32_t* block = reinterpret_cast<const int32_t*>(lParam);
            reported.assign(block + 2, block + 2 + block[1]);
            return 1;
        }
        return 0;
    }
    Ids picks;
    Ids reported;
};

class ViewRightsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PutOrganisation(files_);
        ASSERT_EQ(1, data_.Init("data", 1));
        fs::remove_all(kFolder);
        fs::create_directory(kFolder);
    }
    static constexpr const char* kFolder = "rights_data";
    OrgMemoryFiles files_;
    OrgData data_{files_};
    Organisation org_{data_};
};

TEST_F(ViewRightsTest, TheDefaultTableGivesEachLevelItsOwnAndTheHigherLevels)
{
    org_.giveTable = false;
    struct Case {
        int32_t viewer, target;
        int right;
    };
    const Case cases[] = {
        {10002, 10002, 4},                               // himself
        {10002, 10003, 0},                               // level 2 over level 1
        {10002, 10001, 3},                               // level 2 over level 3
        {10002, 10000, 3},                               // over level 5
        {10003, 10002, 3},                               // level 1 sees everybody
        {10004, 10001, 0},                               // level 4 over level 3
        {10004, 10000, 3},      {kSecretary, 10000, 4},  // the secretary over the user he serves
        {kSecretary, 10003, 0}, {10002, 54321, -1},      // nobody
    };
    for (const Case& c : cases) {
        ViewRights rights(org_, c.viewer);
        EXPECT_EQ(c.right, rights.Rights(c.target)) << c.viewer << " over " << c.target;
    }
}

TEST_F(ViewRightsTest, TheHostsTableIsUsedWhenItGivesOne)
{
    ViewRights rights(org_, 10002);  // level 2: the host's default gives 1 one level down
    EXPECT_EQ(1, rights.Rights(10003));
    EXPECT_EQ(3, rights.Rights(10001));
}

// The host's table holds bytes, of which only 0-4 are rights: any other byte gives none, and
// every check that reads the right agrees (see, change, change frozen).
TEST_F(ViewRightsTest, BytesOutsideTheRightsGiveNoRight)
{
    for (unsigned char damaged : {5, 200, 255}) {
        org_.table.assign(25, 3);
        org_.table[1 * 5 + 0] = damaged;  // level 2 over level 1
        ViewRights rights(org_, 10002);
        EXPECT_EQ(0, rights.Rights(10003)) << int(damaged);
        EXPECT_EQ(0, rights.GetTable()[5]) << int(damaged);
        EXPECT_EQ(3, rights.Rights(10001)) << int(damaged);
    }
}

// A viewer whose level lies outside 1-5 has no row of the table: he sees himself and those
// he serves, nobody else.
TEST_F(ViewRightsTest, AViewerOfAnUnknownLevelSeesOnlyHimselfAndThoseHeServes)
{
    for (int32_t level : {0, -1, 6}) {
        org_.levels[kSecretary] = level;
        ViewRights rights(org_, kSecretary);
        EXPECT_EQ(-1, rights.GetViewerLevel());
        EXPECT_EQ(4, rights.Rights(kSecretary)) << level;
        EXPECT_EQ(4, rights.Rights(10000)) << level;
        for (int32_t other : {10002, 10003, 10004}) {
            EXPECT_EQ(0, rights.Rights(other)) << level << " over " << other;
        }
    }
}

class ShownUsersTest : public ViewRightsTest {
protected:
    ServiceDataSender service_{10002, 1, kFolder};
    DataServiceLink link_{service_};
    Pane pane_;
};

TEST_F(ShownUsersTest, WithoutSettingsTheOwnerAloneIsShownAndPicksFollowThePane)
{
    UserSettings settings(link_, 1, "Dravik", 10002, 0x10000);
    settings.Load();
    org_.giveTable = false;
    ViewRights rights(org_, 10002);
    {
        ShownUserList users(org_, pane_, settings, rights, 10002);
        users.Load();
        EXPECT_EQ(Ids({10002}), users.GetUsers());
        EXPECT_EQ(std::vector<std::string>({"鈴木一郎"}), users.GetNames());

        // Section 100 picked: its members the viewer may see come after the selected column;
        // picking it again moves them there without doubles.
        Ids added;
        Ids removed;
        pane_.picks = {10002, 100};
        users.OnSelectionChanged(100, 1, 0, &added, &removed);
        EXPECT_EQ(Ids({10000, 10001, 10002}), users.GetUsers());
        EXPECT_EQ(Ids({10000, 10001}), added);
        added.clear();
        users.OnSelectionChanged(100, 1, 2, &added, &removed);
        EXPECT_EQ(Ids({10000, 10001, 10002}), users.GetUsers());
        EXPECT_TRUE(added.empty());
        // Section 101: 10003 is level 1, hidden from a level-2 viewer.
        pane_.picks = {10002, 100, 101};
        users.OnSelectionChanged(101, 1, 0, &added, &removed);
        EXPECT_EQ(Ids({10000, 10004, 10001, 10002}), users.GetUsers());
        // Unpicking a user drops his column and reports it.
        pane_.picks = {100, 101};
        users.OnSelectionChanged(10004, 0, 0, &added, &removed);
        EXPECT_EQ(Ids({10004}), removed);
        EXPECT_EQ(Ids({10000, 10001, 10002}), users.GetUsers());
        EXPECT_EQ(1, users.ReportSelection());
        EXPECT_EQ(Ids({100, 101}), pane_.reported);
    }
    // Written back: a new list starts from the saved picks and users.
    ShownUserList again(org_, pane_, settings, rights, 10002);
    EXPECT_EQ(Ids({10000, 10001, 10002}), again.GetUsers());
    again.Load();
    EXPECT_EQ(Ids({100, 101}), again.GetPicks());
    EXPECT_EQ(Ids({10000, 10001, 10002, 10004}), again.GetUsers());
}

TEST_F(ShownUsersTest, AnEmptySavedListShowsNobody)
{
    UserSettings settings(link_, 1, "Dravik", 10002, 0x10000);
    settings.Set("UserArray", 0, "");
    ViewRights rights(org_, 10002);
    ShownUserList users(org_, pane_, settings, rights, 10002);
    EXPECT_EQ(0, users.GetCount());
}

// The header's drag moves a user with his name and right; what the list keeps is the new
// order.
TEST_F(ShownUsersTest, AMovedUserTakesHisNameAndRightAlongAndTheOrderIsKept)
{
    UserSettings settings(link_, 1, "Dravik", 10002, 0x10000);
    const int32_t shown[] = {10002, 10000, 10001};
    settings.Set("UserArray", sizeof shown, shown);
    ViewRights rights(org_, 10002);
    {
        ShownUserList users(org_, pane_, settings, rights, 10002);
        users.RefreshNames();
        const std::vector<std::string> names = users.GetNames();
        const std::vector<int> levels = users.GetRights();
        ASSERT_EQ(3u, names.size());
        ASSERT_EQ(std::vector<int>({4, 3, 3}), levels);
        users.MoveEntry(0, 2);
        EXPECT_EQ(Ids({10000, 10001, 10002}), users.GetUsers());
        EXPECT_EQ(std::vector<std::string>({names[1], names[2], names[0]}), users.GetNames());
        EXPECT_EQ(std::vector<int>({3, 3, 4}), users.GetRights());
        users.MoveEntry(2, 5);  // out of range: nothing moves
        EXPECT_EQ(Ids({10000, 10001, 10002}), users.GetUsers());
        users.SetVisibleCount(7);
    }
    ShownUserList again(org_, pane_, settings, rights, 10002);
    EXPECT_EQ(Ids({10000, 10001, 10002}), again.GetUsers());
    EXPECT_EQ(7, again.GetVisibleCount());
}

// A user whose level changed so that the viewer lost his rights is dropped at the re-logon
// and, at the next start, is in the lost list that the notice names.
TEST_F(ShownUsersTest, AUserWhoseRightsAreLostIsDroppedAndListedAsLost)
{
    UserSettings settings(link_, 1, "Dravik", 10004, 0x10000);
    org_.giveTable = false;
    const int32_t shown[] = {10004, 10000, 10001};
    settings.Set("UserArray", sizeof shown, shown);
    const int32_t picks[] = {10004, 10000, 10001};
    settings.Set("SectionData", sizeof picks, picks);
    ViewRights rights(org_, 10004);  // level 4: 10001 (level 3) is not his to see
    ShownUserList users(org_, pane_, settings, rights, 10004);
    users.Load();
    EXPECT_EQ(Ids({10004, 10000}), users.GetUsers());
    EXPECT_EQ(Ids({10001}), users.GetLost());

    org_.levels[10000] = 1;  // between two ticks 10000 went to level 1
    Ids removed;
    pane_.picks = {10004, 10000};
    users.DropUnviewable(&removed);
    EXPECT_EQ(Ids({10000}), removed);
    EXPECT_EQ(Ids({10004}), users.GetUsers());
}

// The host's answers with one more section, 900, holding kCrowd users of level 5 whom the
// level-2 viewer may see: the size of a whole large organisation.
class CrowdedOrganisation : public OrgCommandSender {
public:
    static const int32_t kSection = 900;
    static const int32_t kFirst = 20000;
    static const int32_t kCrowd = 30000;
    explicit CrowdedOrganisation(OrgCommandSender& next) : next_(next) {}
    intptr_t Send(int code, OrgCommandBlock* block) override
    {
        const bool member = block->id >= kFirst && block->id < kFirst + kCrowd;
        if (block->id == kSection && code == ORG_GET_ID_KIND) return Answer(block, 1);
        if (block->id == kSection && code == ORG_COUNT_SUBTREE_USERS) return Answer(block, kCrowd);
        if (block->id == kSection && code == ORG_GET_SUBTREE_USERS) {
            int32_t* ids = static_cast<int32_t*>(block->list);
            for (int32_t i = 0; i < kCrowd; ++i) ids[i] = kFirst + i;
            return Answer(block, kCrowd);
        }
        if (member && code == ORG_GET_USER_INFO) {
            static_cast<UserInfo*>(block->text)->level = 5;
            return Answer(block, 0);
        }
        if (member && code == ORG_GET_USER_NAME) {
            std::snprintf(static_cast<char*>(block->text), 32, "社員%d", block->id);
            return 1;
        }
        return next_.Send(code, block);
    }

private:
    static intptr_t Answer(OrgCommandBlock* block, int32_t result)
    {
        block->result = result;
        return 1;
    }
    OrgCommandSender& next_;
};

// Picking, picking again and unpicking a section of a whole large organisation each take time
// in proportion to its users (a pass over them, no pass per user). A pass per user over these
// 30,000 is some 900 million steps; one pass takes a small part of a second even under the
// sanitizers, so the bound leaves room for a loaded machine.
TEST_F(ShownUsersTest, APickOfAWholeOrganisationTakesTimeInProportionToIt)
{
    const double kPickBoundSeconds = 5.0;
    UserSettings settings(link_, 1, "Dravik", 10002, 0x10000);
    CrowdedOrganisation crowd(org_);
    ViewRights rights(crowd, 10002);
    ShownUserList users(crowd, pane_, settings, rights, 10002);
    users.Load();
    const int32_t section = CrowdedOrganisation::kSection;
    pane_.picks = {10002, section};
    struct Step {
        int flag;
        size_t added, removed, shown;
    };
    const size_t many = CrowdedOrganisation::kCrowd;
    const Step steps[] = {{1, many, 0, many + 1}, {1, 0, 0, many + 1}, {0, 0, many, 1}};
    for (const Step& step : steps) {
        Ids added;
        Ids removed;
        const auto start = std::chrono::steady_clock::now();
        users.OnSelectionChanged(section, step.flag, 0, &added, &removed);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(step.added, added.size()) << step.flag;
        EXPECT_EQ(step.removed, removed.size()) << step.flag;
        EXPECT_EQ(step.shown, users.GetUsers().size()) << step.flag;
        EXPECT_LT(took.count() / kPickBoundSeconds, 1.0) << "flag " << step.flag;
    }
    EXPECT_EQ(Ids({10002}), users.GetUsers());
}

}  // namespace
