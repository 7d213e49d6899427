// The proxy's queries of the plug-ins that ask for names into their own buffers, levels,
// rights and secretary links, against the real dispatcher; single answers can be replaced by
// what the organisation database would refuse.
#include "FakeOrganisation.h"
#include "host/data/OrgFixture.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Lets the dispatcher answer, then overwrites the name or level of just the ids in its maps, so
// the rest of each answer stays real.
class OddSender : public DispatchingSender {
public:
    using DispatchingSender::DispatchingSender;
    // Each value must hold at least 32 bytes, because Send copies that many whatever its length.
    std::map<int32_t, std::string> names;  // the 32 bytes written as the name
    std::map<int32_t, int32_t> levels;
    bool answering = true;

    intptr_t Send(int code, OrgCommandBlock* block) override
    {
        if (!answering) {
            // Counted by hand, because the base Send that counts otherwise is not reached.
            ++sent;
            return 0;
        }
        const intptr_t answer = DispatchingSender::Send(code, block);
        if ((code == ORG_GET_USER_NAME || code == ORG_GET_SECTION_NAME) && names.count(block->id)) {
            std::memcpy(block->text, names[block->id].data(), 32);
            // A replaced name is answered with 1 even where the dispatcher refused the id.
            return 1;
        }
        if (code == ORG_GET_USER_INFO && levels.count(block->id))
            static_cast<UserInfo*>(block->text)->level = levels[block->id];
        return answer;
    }
};

class OrgQueryProxyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // User 10004 is deleted: in section 90.
        std::string relations = kOrgRelations;
        // Turns the row into "90,10004" and leaves what follows it as it was. The fixture must
        // hold this row: with no match, replace would throw std::out_of_range.
        relations.replace(relations.find("103,10004"), 4, "90,");
        PutOrganisation(files_, kOrgSections, kOrgUsers, relations.c_str());
        // The escapes are octal, \10 being 8 and \31 being 25: each byte's value is its place
        // counted from 1, so the right that comes back tells which byte was read.
        files_.Put(OrgPath("AUTHOR10"),
                   std::string(
                       "\1\2\3\4\5\6\7\10\11\12\13\14\15\16\17\20\21\22\23\24\25\26\27\30\31", 25));
        ASSERT_EQ(1, data_.Init("data", 1));
    }
    // The order matters: members are built as declared, and each one below takes a reference to
    // the one above it.
    OrgMemoryFiles files_;
    OrgData data_{files_};
    OddSender sender_{data_};
    OrgQueryProxy proxy_{sender_};
};

TEST_F(OrgQueryProxyTest, NamesAreCutToTheCallersBufferOnACharacterBoundary)
{
    sender_.names[10000] = std::string(32, 'n');                                      // no NUL
    // A buffer of 21 holds 20 bytes and the NUL. The 19 x's fill bytes 0 to 18 and the two-byte
    // character would take 19 and 20, so it is dropped whole and 19 bytes remain.
    sender_.names[10001] = std::string(19, 'x') + "\x83\x5C" + std::string(11, 'y');  // across 20
    // The same character well inside the buffer must come back whole, though its second byte on
    // its own is a backslash.
    sender_.names[102] = std::string("a\x83\x5C", 3) + std::string(29, '\0');
    struct Case {
        int32_t id;
        int isSection;
        int answer;
        std::string name;
    };
    // The deleted section is known and answers 1 with an empty name; the unknown 4242 and 54321
    // give the same empty text with answer 0.
    const Case cases[] = {
        {10000, 0, 1, std::string(20, 'n')},
        {10001, 0, 1, std::string(19, 'x')},
        {102, 1, 1, "a\x83\x5C"},
        {ORG_DELETED_SECTION, 1, 1, ""},
        {4242, 1, 0, ""},
        {54321, 0, 0, ""},
        {10002, 0, 1, "鈴木一郎"},
    };
    for (const Case& c : cases) {
        // The filler is not zero, so a byte the proxy leaves untouched shows up in the check of
        // the tail.
        std::vector<char> buffer(21, '\x7F');  // exactly 21: ASan sees any byte written past it
        EXPECT_EQ(c.answer, proxy_.GetNameText(c.id, c.isSection, buffer.data(), 21)) << c.id;
        EXPECT_EQ(c.name, std::string(buffer.data())) << c.id;
        // The whole rest of the buffer must be zero, not just the byte after the name: 19 letters
        // leave two zeros.
        EXPECT_EQ(std::string(21 - c.name.size(), '\0'),
                  std::string(buffer.data() + c.name.size(), 21 - c.name.size()));
    }
    EXPECT_EQ(0, proxy_.GetNameText(10002, 0, nullptr, 21));
}

TEST_F(OrgQueryProxyTest, KindsStatusesAndLevels)
{
    const std::pair<int32_t, int32_t> kinds[] = {{10, 1}, {101, 1}, {10003, 2},   {31, 3},
                                                 {33, 3}, {0, 0},   {99999999, 0}};
    for (const auto& c : kinds) {
        // Starts at a value that is no expected kind, so a kind left unwritten fails, also for the
        // ids that must read as 0.
        int32_t kind = -1;
        proxy_.GetIdKind(c.first, &kind);
        EXPECT_EQ(c.second, kind) << c.first;
    }
    // All three lie outside 1 to 5: the level then reads as -1 while the status stays 0, as for
    // any user with a record.
    sender_.levels = {{10000, 0}, {10001, 6}, {10002, -1}};
    struct Case {
        int32_t user;
        int32_t status, level;
    };
    const Case cases[] = {{10003, 0, 1},  {10004, 1, -1}, {12345, 2, -1},
                          {10000, 0, -1}, {10001, 0, -1}, {10002, 0, -1}};
    for (const Case& c : cases) {
        int32_t status = -5, level = -5;
        proxy_.GetUserInfoStatus(c.user, &status);
        proxy_.GetUserLevel(c.user, &level);
        EXPECT_EQ(c.status, status) << c.user;
        EXPECT_EQ(c.level, level) << c.user;
    }
    sender_.answering = false;
    int32_t status = -5;
    EXPECT_EQ(0, proxy_.GetUserInfoStatus(10003, &status));
    // Without an answer the status reads 2, just as for user 12345, who has no record: only the
    // return value tells the two apart.
    EXPECT_EQ(2, status);
}

// Byte (level - 1) x 5 + (target - 1) of the matrix, whose bytes here are 1 to 25; a level
// outside 1-5 on either side gives right 0 without asking.
TEST_F(OrgQueryProxyTest, AuthorityIsReadOnlyInsideTheMatrix)
{
    const struct {
        int32_t level, target, answer, right;
    } cases[] = {{1, 5, 1, 5}, {5, 1, 1, 21}, {3, 3, 1, 13}, {0, 3, 0, 0},
                 {3, 6, 0, 0}, {-1, 1, 0, 0}, {6, 6, 0, 0}};
    // Levels 3 and 3 give byte 2 x 5 + 2 = 12, which holds 13; levels 5 and 1 give byte 20, which
    // holds 21.
    for (const auto& c : cases) {
        const int sentBefore = sender_.sent;
        int32_t right = -9;
        EXPECT_EQ(c.answer, proxy_.GetAuthority(c.level, c.target, &right));
        EXPECT_EQ(c.right, right) << c.level << " " << c.target;
        EXPECT_EQ(c.answer == 1 ? 1 : 0, sender_.sent - sentBefore);
    }
}

TEST_F(OrgQueryProxyTest, LinkParentsAreTheUsersOneServes)
{
    int count = -1;
    ASSERT_EQ(1, proxy_.GetLinkParentCount(10001, &count));
    ASSERT_EQ(1, count);
    std::vector<int32_t> ids(1);
    EXPECT_EQ(1, proxy_.GetLinkParents(10001, ids.data()));
    EXPECT_EQ(std::vector<int32_t>{10000}, ids);
    // A user who serves nobody gets answer 0, and the count of 1 from the query before is
    // overwritten with 0.
    EXPECT_EQ(0, proxy_.GetLinkParentCount(10000, &count));
    EXPECT_EQ(0, count);
    // A null output is refused before anything is sent.
    const int sentBefore = sender_.sent;
    EXPECT_EQ(0, proxy_.GetLinkParentCount(10001, nullptr));
    EXPECT_EQ(0, proxy_.GetLinkParents(10001, nullptr));
    EXPECT_EQ(sentBefore, sender_.sent);
}

}  // namespace
