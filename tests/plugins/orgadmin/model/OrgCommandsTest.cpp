// The chart's organisation commands through the shared proxy, answered by the host's real
// dispatcher over an organisation in memory.
#include "ChartOrganisation.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

class OrgCommands : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(1, org_.loaded); }
    ChartOrganisation org_;
    OrgMemoryFiles& files_ = org_.files;
    DispatchingSender& sender_ = org_.sender;
    OrgQueryProxy proxy_{org_.sender};
};

TEST_F(OrgCommands, SecretaryLinksAreSavedOrSaidWhyNot)
{
    EXPECT_EQ(1, proxy_.AddLink(10002, 10003));
    EXPECT_EQ(1, proxy_.GetLinkChildCount(10002));
    int32_t secretary = 0;
    // The buffer must have room for as many ids as the count above says, here one.
    EXPECT_EQ(1, proxy_.GetLinkChildren(10002, &secretary));
    EXPECT_EQ(10003, secretary);
    // The third field is 1 for a secretary link, where a section's member has 0.
    EXPECT_NE(std::string::npos, files_.files[OrgPath("RELATION10")].find("10002,10003,1"));
    EXPECT_EQ(1, proxy_.RemoveLink(10002, 10003));
    EXPECT_EQ(0, proxy_.GetLinkChildCount(10002));

    // 2 is a refusal, here of a user as his own secretary and of a link already removed; 3 further
    // down is a change that could not be saved.
    EXPECT_EQ(2, proxy_.AddLink(10002, 10002));
    EXPECT_EQ(2, proxy_.RemoveLink(10002, 10003));
    files_.shortWritePath = OrgPath("RELATION.NEW");
    EXPECT_EQ(3, proxy_.AddLink(10002, 10003));

    // The number of sent commands shows that the missing buffer is caught in the proxy, before
    // anything reaches the host.
    const int sent = sender_.sent;
    EXPECT_EQ(-1, proxy_.GetLinkChildren(10002, nullptr));
    EXPECT_EQ(sent, sender_.sent);
}

TEST_F(OrgCommands, SectionsAndUsersAreAddedChangedAndDeleted)
{
    SectionInfo section{};
    section.parentId = 101;
    std::strcpy(section.name, "第三課");
    ASSERT_EQ(1, proxy_.AddSection(&section));
    const int32_t added = section.sectionId;
    EXPECT_GE(added, ORG_FIRST_SECTION);
    section.parentId = 100;
    std::strcpy(section.name, "営業課");
    // The first argument is the section's old parent; its id and the new parent stand in the
    // record.
    EXPECT_EQ(1, proxy_.ChangeSection(101, &section));
    int32_t parent = -1;
    proxy_.GetParent(added, &parent);
    EXPECT_EQ(100, parent);
    EXPECT_EQ(1, proxy_.SaveSections());
    EXPECT_NE(std::string::npos, files_.files[OrgPath("SECTION10")].find("営業課"));
    EXPECT_EQ(1, proxy_.DeleteSection(&section));

    std::unique_ptr<UserInfo> user(new UserInfo{});
    user->sectionId = 102;
    user->level = 3;
    std::strcpy(user->name, "伊藤四郎");
    std::strcpy(user->password, "pass1");
    ASSERT_EQ(1, proxy_.AddUser(user.get()));
    const int32_t newUser = user->userId;
    user->sectionId = 103;
    std::strcpy(user->password, "\n");
    EXPECT_EQ(1, proxy_.ChangeUser(newUser, 102, user.get()));
    proxy_.GetParent(newUser, &parent);
    EXPECT_EQ(103, parent);
    EXPECT_EQ(1, proxy_.SaveUsers());
    EXPECT_NE(std::string::npos, files_.files[OrgPath("USER10")].find("伊藤四郎"));
    EXPECT_EQ(1, proxy_.DeleteUser(user.get()));
    int32_t status = -1;
    proxy_.GetUserInfoStatus(newUser, &status);
    // A deleted user still answers to his id, with status 1.
    EXPECT_EQ(1, status);

    // A refused change, a failed save and no record at all.
    user->sectionId = 4242;
    EXPECT_EQ(0, proxy_.AddUser(user.get()));
    files_.shortWritePath = OrgPath("RELATION.NEW");
    EXPECT_EQ(0, proxy_.SaveUsers());
    const int sent = sender_.sent;
    EXPECT_EQ(0, proxy_.AddSection(nullptr));
    EXPECT_EQ(0, proxy_.ChangeUser(10000, 100, nullptr));
    EXPECT_EQ(sent, sender_.sent);
}

TEST_F(OrgCommands, MovesByKind)
{
    const struct {
        int32_t id;
        // Kinds 0 and 1 are tried on sections, 2 and 3 on users; 0 and 2 are refused for the first
        // of each, 100 and 10000. Kind -1, which MoveKind gives for a command that is no move, is
        // refused too.
        int kind;
        int canMove;
    } cases[] = {
        {101, 0, 1},   {101, 1, 1},   {100, 0, 0},   {10001, 2, 1},
        {10001, 3, 1}, {10000, 2, 0}, {10000, 4, 0}, {101, -1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.canMove, proxy_.CanMove(c.id, c.kind)) << c.id << " kind " << c.kind;
    }
    const int sent = sender_.sent;
    // CanMove takes no kind 4, while Move accepts 7 but not 8; both refusals are made without
    // asking the host.
    EXPECT_EQ(0, proxy_.CanMove(10000, 4));
    EXPECT_EQ(0, proxy_.Move(10000, 8));
    EXPECT_EQ(sent, sender_.sent);

    EXPECT_EQ(1, proxy_.Move(101, 0));
    // 101 stood behind 100 and is now first, so the same move has nowhere left to go.
    EXPECT_EQ(0, proxy_.CanMove(101, 0));
    EXPECT_EQ(1, proxy_.Move(10000, 7));
    // Kind 7 took 10000 from first place to the end of his section, so neither a step down nor the
    // same move again is possible.
    EXPECT_EQ(0, proxy_.CanMove(10000, 3));
    EXPECT_EQ(0, proxy_.Move(10000, 7));
}

}  // namespace
