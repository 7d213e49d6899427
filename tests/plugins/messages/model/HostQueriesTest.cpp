// The messages plug-in's organisation questions against an organisation in memory.
#include "plugins/messages/model/HostQueries.h"

#include "FakeOrganisation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "a" and fifteen double-byte characters, the second byte of each 0x5C ("\"): 31 bytes.
const std::string kLongName = "a" + [] {
    std::string kana;
    for (int i = 0; i < 15; ++i) kana += "\x83\x5C";
    return kana;
}();

TEST(HostQueries, NamesAreCutToTheBufferWithoutSplittingACharacter)
{
    FakeOrganisation org = FakeOrganisation::Demo();
    org.users.push_back({10009, 110, 3, kLongName, 2});
    org.sections[300] = {10, kLongName};
    HostQueries queries(org);
    // 21 bytes hold 20: "a" and nine characters; 24 hold "a" and eleven; 32 the whole name.
    const struct {
        // The room given to the call, its ending NUL included, and the bytes of the name that must
        // survive: at 21 the twenty usable bytes would end in the first half of a character, so 1
        // + 9 * 2 = 19 stay.
        int size;
        size_t kept;
    } cases[] = {{21, 19}, {24, 23}, {32, 31}, {2, 1}, {1, 0}};
    for (const auto& c : cases) {
        for (int section = 0; section < 2; ++section) {
            // Filled with 0x7F so that a byte the call leaves alone cannot pass for the NUL
            // padding checked below.
            std::string buffer(static_cast<size_t>(c.size), '\x7F');
            const int found = section ? queries.GetSectionName(300, &buffer[0], c.size)
                                      : queries.GetUserName(10009, &buffer[0], c.size);
            EXPECT_EQ(1, found);
            EXPECT_EQ(kLongName.substr(0, c.kept), std::string(buffer.c_str())) << c.size;
            // From the cut to the end the buffer must be zero: two bytes at size 21, and at size 1
            // just the NUL.
            EXPECT_EQ(std::string(static_cast<size_t>(c.size) - c.kept, '\0'),
                      buffer.substr(c.kept));
        }
    }
}

TEST(HostQueries, AnswersOfTheOrganisation)
{
    FakeOrganisation org = FakeOrganisation::Demo();
    org.users.push_back({10006, ORG_DELETED_SECTION, 2, "deleted", 1});
    // The id comes from the level, so 0, 6 and -2 become 20000, 19994 and 20002; each must read as
    // level -1, like an unknown or deleted user.
    for (int32_t level : {0, 6, -2}) org.users.push_back({20000 - level, 110, level, "odd", 3});
    org.links[10002] = {10003, 10004};
    HostQueries queries(org);

    char name[32] = "x";
    EXPECT_EQ(1, queries.GetSectionName(ORG_DELETED_SECTION, name, sizeof name));
    EXPECT_STREQ("", name);
    EXPECT_EQ(0, queries.GetUserName(12345, name, sizeof name));
    EXPECT_EQ(-1, queries.GetParent(12345));
    EXPECT_EQ(110, queries.GetParent(10002));
    EXPECT_EQ(1, queries.IsSection(200));
    EXPECT_EQ(0, queries.IsSection(10002));
    const struct {
        int32_t user;
        int32_t level;
    } levels[] = {{10002, 3},  {10005, 1},  {12345, -1}, {10006, -1},
                  {20000, -1}, {19994, -1}, {20002, -1}};
    for (const auto& c : levels) EXPECT_EQ(c.level, queries.GetUserLevel(c.user)) << c.user;
    // The two results keep apart what GetUserLevel reports as the same -1: 2 for an id the host
    // does not know, 1 for a deleted user.
    UserInfo info{};
    EXPECT_EQ(2, queries.GetUserInfo(12345, &info));
    EXPECT_EQ(1, queries.GetUserInfo(10006, &info));
    EXPECT_EQ((std::vector<int32_t>{10003, 10004, 10005}), queries.GetSubtreeUsers(200));
    // The deleted user is left out, while the three with odd levels count: 5 + 1 + 3 users give 8.
    EXPECT_EQ(org.users.size() - 1, queries.GetAllUsers().size());
    EXPECT_EQ((std::vector<int32_t>{10003, 10004}), queries.GetLinkParents(10002));
    EXPECT_TRUE(queries.GetLinkParents(10005).empty());
    uint8_t matrix[HostQueries::kMatrixSize] = {};
    EXPECT_EQ(1, queries.GetAuthorities(matrix));
    EXPECT_EQ(std::vector<uint8_t>(matrix, matrix + 25), org.matrix);
}

// A main window without organisation data answers nothing.
TEST(HostQueries, WithoutAnswersNamesAreEmptyAndNumbersUnknown)
{
    FakeOrganisation org = FakeOrganisation::Demo();
    // Send then returns 0 before it writes to the block, so the empty name and the -1 values below
    // do not come from the host.
    org.answering = false;
    HostQueries queries(org);
    char name[21] = "x";
    EXPECT_EQ(0, queries.GetUserName(10002, name, sizeof name));
    EXPECT_STREQ("", name);
    EXPECT_EQ(-1, queries.GetParent(10002));
    EXPECT_EQ(-1, queries.GetUserLevel(10002));
    UserInfo info{};
    EXPECT_EQ(2, queries.GetUserInfo(10002, &info));
    EXPECT_TRUE(queries.GetAllUsers().empty());
    EXPECT_TRUE(queries.GetSubtreeUsers(200).empty());
    uint8_t matrix[HostQueries::kMatrixSize] = {};
    EXPECT_EQ(0, queries.GetAuthorities(matrix));
    // The two sections, 110 and 200, would give -90 from an answering host.
    EXPECT_EQ(0, queries.CompareOrder(10002, 10003));
}

}  // namespace
