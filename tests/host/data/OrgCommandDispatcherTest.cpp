/*
 * Runs organisation commands by number against an organisation loaded from in-memory files, and
 * checks the return value, the block's result and the state left in the data and files. Each test
 * starts from the same small tree: root 10 holds sections 100 and 101, and 101 holds 102 and 103.
 * Users 10000 to 10002 belong to 100, 10003 to 102 and 10004 to 103. Most checks go through Run,
 * which leaves the answered block in the fixture, so its result must be read before the next Run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "OrgFixture.h"
#include "host/data/OrgCommandDispatcher.h"

namespace {

class OrgCommandTest : public ::testing::Test {
protected:
    // Declared before data, which is constructed with it and must be destroyed first.
    OrgMemoryFiles files;
    OrgData data{files};

    void SetUp() override
    {
        // The files must be filled before Init loads them.
        PutOrganisation(files);
        ASSERT_EQ(data.Init("data", 1), 1);
    }

    // Builds a fresh block for each command and keeps it for the checks. On input, result carries
    // a second argument where a code takes one, such as the other end of a link; on return it
    // holds the answer, so the argument is gone.
    int Run(int code, int32_t id, int32_t result = 0, void* text = nullptr, int32_t* list = nullptr)
    {
        block = OrgCommandBlock{id, result, text, list};
        return DispatchOrgCommand(data, code, &block);
    }

    // Count code, then list code with an array of the answered size, as the plug-ins do.
    std::vector<int32_t> List(int countCode, int listCode, int32_t id)
    {
        // -1 marks a failed count and -2 a failed list. Neither is an id, so a failure cannot pass
        // for an empty list.
        if (Run(countCode, id) != 1) return {-1};
        // The spare element keeps the pointer valid when the count is 0.
        std::vector<int32_t> ids(static_cast<size_t>(block.result) + 1, 0);
        if (Run(listCode, id, 0, nullptr, ids.data()) != 1) return {-2};
        // Run has reset the block since the count, so this is the number the list code itself
        // answered.
        ids.resize(static_cast<size_t>(block.result));
        return ids;
    }

    std::unique_ptr<UserInfo> NewUser(int32_t section, const char* name)
    {
        auto info = std::make_unique<UserInfo>();
        // Zeroing ends every text and leaves userId 0; a successful add writes the new id there.
        std::memset(info.get(), 0, sizeof(UserInfo));
        info->sectionId = section;
        std::strcpy(info->name, name);
        std::strcpy(info->password, "pw");
        // A level the add accepts; 0 and 6 are refused.
        info->level = 2;
        return info;
    }

    OrgCommandBlock block{};
};

using Ids = std::vector<int32_t>;

TEST_F(OrgCommandTest, NamesAndKinds)
{
    char name[32];
    EXPECT_EQ(Run(ORG_GET_USER_NAME, 10001, 0, name), 1);
    EXPECT_STREQ(name, "佐藤花子");
    // 100 is a section, so the user lookup fails. The buffer still holds the name from the call
    // before, which shows that a failure clears it.
    EXPECT_EQ(Run(ORG_GET_USER_NAME, 100, 0, name), 0);
    EXPECT_EQ(block.result, 0);
    EXPECT_STREQ(name, "");
    // Id 90 has an empty name but still succeeds, although its kind below is 0.
    EXPECT_EQ(Run(ORG_GET_SECTION_NAME, 90, 0, name), 1);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(Run(ORG_GET_SECTION_NAME, 102, 0, name), 1);
    EXPECT_STREQ(name, "第一課");
    // For the find codes the text is input and the id comes back in result.
    std::strcpy(name, "第二課");
    EXPECT_EQ(Run(ORG_FIND_SECTION, 0, 0, name), 1);
    EXPECT_EQ(block.result, 103);
    std::strcpy(name, "鈴木一郎");
    EXPECT_EQ(Run(ORG_FIND_USER, 0, 0, name), 1);
    EXPECT_EQ(block.result, 10002);
    EXPECT_EQ(Run(ORG_GET_PARENT, 10003), 1);
    EXPECT_EQ(block.result, 102);
    // The root has no parent, which is reported as a failure with -1, not 0.
    EXPECT_EQ(Run(ORG_GET_PARENT, 10), 0);
    EXPECT_EQ(block.result, -1);
    // Each row is id, expected kind, expected return value. 9999 and 99999 have a kind although
    // the organisation holds no such section or user, so having a kind does not prove that an id
    // exists.
    const int32_t kinds[][3] = {{10, 1, 1}, {9999, 1, 1}, {99999, 2, 1},
                                {32, 3, 1}, {90, 0, 0},   {100000, 0, 0}};
    for (const auto& kind : kinds) {
        EXPECT_EQ(Run(ORG_GET_ID_KIND, kind[0]), kind[2]) << kind[0];
        EXPECT_EQ(block.result, kind[1]) << kind[0];
    }
    // A number without a command must answer 0.
    for (int unknown : {0, 16, 17, 27, 30, 31, 44, 47, 55, 63, 74, 79, 82})
        EXPECT_EQ(Run(unknown, 100), 0) << unknown;
}

TEST_F(OrgCommandTest, ListsThroughCountThenList)
{
    // Codes 3 to 6 give direct children, while 7 to 10 walk the whole subtree and leave out the
    // starting section. Codes 11 to 14 are given id 0 and list every section or user.
    EXPECT_EQ(List(3, 4, 100), (Ids{10000, 10001, 10002}));
    EXPECT_EQ(List(5, 6, 101), (Ids{102, 103}));
    EXPECT_EQ(List(7, 8, 10), (Ids{10000, 10001, 10002, 10003, 10004}));
    EXPECT_EQ(List(9, 10, 10), (Ids{100, 101, 102, 103}));
    EXPECT_EQ(List(11, 12, 0), (Ids{100, 101, 102, 103}));
    EXPECT_EQ(List(13, 14, 0), (Ids{10000, 10001, 10002, 10003, 10004}));
    EXPECT_EQ(List(7, 8, 102), (Ids{10003}));
    // An existing section with nothing below it is a success with count 0, not the {-1} of a
    // failure.
    EXPECT_EQ(List(9, 10, 102), Ids{});
    // The two pairs read the same link from opposite ends: 10000 leads to 10001 with 50/51, and
    // 10001 back to 10000 with 52/53.
    EXPECT_EQ(List(50, 51, 10000), (Ids{10001}));
    EXPECT_EQ(List(52, 53, 10001), (Ids{10000}));
    EXPECT_EQ(List(50, 51, 10002), Ids{});
    // An unknown section and a user's id both fail, where an empty section would answer 1 with
    // count 0.
    EXPECT_EQ(Run(3, 102 + 1000), 0);
    EXPECT_EQ(Run(3, 10000), 0);
}

// A section reached through a primary and a secondary relation is walked twice; the distinct
// codes report each id once, ascending.
TEST_F(OrgCommandTest, DistinctCodesCountEachIdOnce)
{
    ASSERT_EQ(Run(ORG_ADD_LINK, 100, 102), 1);
    // The walk goes depth first, so 102 appears under 100 through the new link, before 101, and
    // again under 101. Its user 10003 is repeated the same way in the next list.
    EXPECT_EQ(List(9, 10, 10), (Ids{100, 102, 101, 102, 103}));
    EXPECT_EQ(List(7, 8, 10), (Ids{10000, 10001, 10002, 10003, 10003, 10004}));
    EXPECT_EQ(List(34, 35, 10), (Ids{100, 101, 102, 103}));
    EXPECT_EQ(List(32, 33, 10), (Ids{10000, 10001, 10002, 10003, 10004}));
    EXPECT_EQ(List(36, 37, 0), (Ids{100, 101, 102, 103}));
    EXPECT_EQ(List(38, 39, 0), (Ids{10000, 10001, 10002, 10003, 10004}));
}

// The organisation may grow between the count and the list; the list code must stay within
// the array that the count sized.
TEST_F(OrgCommandTest, ListCodesWriteNoMoreThanTheCount)
{
    ASSERT_EQ(Run(ORG_COUNT_SECTION_USERS, 100), 1);
    ASSERT_EQ(block.result, 3);
    auto info = NewUser(100, "新人");
    // Section 100 now has four users, but the count remembered for it is still 3.
    ASSERT_EQ(Run(ORG_ADD_USER, 0, 0, info.get()), 1);
    // -7 is no id, so a slot that was not written shows.
    std::vector<int32_t> ids(4, -7);
    ASSERT_EQ(Run(ORG_GET_SECTION_USERS, 100, 0, nullptr, ids.data()), 1);
    EXPECT_EQ(block.result, 3);
    EXPECT_EQ(ids, (Ids{10000, 10001, 10002, -7}));
    ids.assign(4, -7);
    // Users 10003 and 10004 are below 101, yet the limit is 0: a count made by another code for
    // another section does not carry over.
    ASSERT_EQ(Run(ORG_GET_SUBTREE_USERS, 101, 0, nullptr, ids.data()), 1);  // never counted
    EXPECT_EQ(block.result, 0);
    EXPECT_EQ(ids[0], -7);
}

TEST_F(OrgCommandTest, CyclicRelationsFailWithoutHanging)
{
    OrgMemoryFiles cyclic;
    // A relation line is parent, child, type. Here 101 and 102 are each other's parent, and
    // nothing joins them to root 10, which keeps only 100.
    PutOrganisation(cyclic, kOrgSections, kOrgUsers,
                    "10,100,0\r\n102,101,0\r\n101,102,0\r\n101,10003,0\r\n");
    OrgData cyclicData(cyclic);
    ASSERT_EQ(cyclicData.Init("data", 1), 1);
    for (int code : {7, 9, 32, 34}) {
        // Run works on the fixture's data, so the cyclic copy needs its own block and a direct
        // call.
        OrgCommandBlock cycle{101, 0, nullptr, nullptr};
        EXPECT_EQ(DispatchOrgCommand(cyclicData, code, &cycle), 0) << code;
        EXPECT_EQ(cycle.result, 0);
    }
    OrgCommandBlock root{10, 0, nullptr, nullptr};
    // The loop cannot be reached from the root, so the count succeeds with section 100 alone.
    EXPECT_EQ(DispatchOrgCommand(cyclicData, ORG_COUNT_SUBTREE_SECTIONS, &root), 1);
    EXPECT_EQ(root.result, 1);
}

TEST_F(OrgCommandTest, SectionInfoAndUserInfo)
{
    SectionInfo section{};
    EXPECT_EQ(Run(ORG_GET_SECTION_INFO, 103, 0, &section), 1);
    // Result is the state of the id: 0 for present, 1 for deleted but still on record, and 2 for
    // unknown. Only the last makes the command return 0.
    EXPECT_EQ(block.result, 0);
    // The parent is not filled in, although 103 lies under 101.
    EXPECT_EQ(section.parentId, -1);
    EXPECT_STREQ(section.name, "第二課");
    EXPECT_EQ(section.displayOrder, 11u);
    EXPECT_EQ(Run(ORG_GET_SECTION_INFO, 104), 0);
    EXPECT_EQ(block.result, 2);
    auto user = std::make_unique<UserInfo>();
    EXPECT_EQ(Run(ORG_GET_USER_INFO, 10000, 0, user.get()), 1);
    EXPECT_EQ(block.result, 0);
    EXPECT_STREQ(user->password, "\n");
    EXPECT_EQ(user->level, 5);
    EXPECT_EQ(user->sectionId, -1);
    // The delete codes take a pair of parent and child, not the id in the block.
    int32_t pair[2] = {100, 10002};
    ASSERT_EQ(Run(ORG_DELETE_USER, 0, 0, pair), 1);
    EXPECT_EQ(Run(ORG_GET_USER_INFO, 10002, 0, user.get()), 1);
    EXPECT_EQ(block.result, 1);
    // Deletion moves the user under 90 and keeps the record, which is why the info can still be
    // read.
    EXPECT_EQ(data.PrimaryParent(10002), 90);
}

TEST_F(OrgCommandTest, DeletingAUserDropsItsLinks)
{
    int32_t pair[2] = {100, 10000};
    ASSERT_EQ(Run(ORG_DELETE_USER, 0, 0, pair), 1);
    // 5 is the relation type of the link that codes 50 to 53 follow.
    EXPECT_EQ(data.FindRelation(10000, 10001, 5), nullptr);
    // The user has left section 100, so the same pair no longer fits.
    EXPECT_EQ(Run(ORG_DELETE_USER, 0, 0, pair), 0);
}

TEST_F(OrgCommandTest, AddedSectionsTakeTheNextDisplayOrder)
{
    // The fields are parent, own id, name and display order. The id and the order are filled in by
    // the command.
    SectionInfo first{102, 0, "一班", 0};
    ASSERT_EQ(Run(ORG_ADD_SECTION, 0, 0, &first), 1);
    // Section 102 had no sections, so numbering starts at 10 and the next one gets 11.
    EXPECT_EQ(first.displayOrder, 10u);
    SectionInfo second{102, 0, "二班", 0};
    ASSERT_EQ(Run(ORG_ADD_SECTION, 0, 0, &second), 1);
    EXPECT_EQ(second.displayOrder, 11u);
    EXPECT_EQ(List(5, 6, 102), (Ids{104, 105}));
    EXPECT_EQ(first.sectionId, 104);  // the new id is written into the record
    EXPECT_EQ(second.sectionId, 105);
    // A comma separates the fields of a line in the section file, so a name cannot hold one.
    SectionInfo comma{102, 0, "三,班", 0};
    EXPECT_EQ(Run(ORG_ADD_SECTION, 0, 0, &comma), 0);
}

// Detaching a section that still holds users or sections would drop them at the next save.
TEST_F(OrgCommandTest, SectionWithChildrenIsNotDetached)
{
    int32_t full[2] = {10, 101};
    EXPECT_EQ(Run(ORG_DELETE_SECTION, 0, 0, full), 0);
    // Here a single user, 10004, is enough to refuse.
    int32_t withUser[2] = {101, 103};
    EXPECT_EQ(Run(ORG_DELETE_SECTION, 0, 0, withUser), 0);
    int32_t pair[2] = {103, 10004};
    ASSERT_EQ(Run(ORG_DELETE_USER, 0, 0, pair), 1);
    // With 10004 gone the pair refused above is accepted, and 103 stays on record in state 1.
    ASSERT_EQ(Run(ORG_DELETE_SECTION, 0, 0, withUser), 1);
    EXPECT_EQ(Run(ORG_GET_SECTION_INFO, 103), 1);
    EXPECT_EQ(block.result, 1);
}

TEST_F(OrgCommandTest, MovingASectionBelowItselfFails)
{
    // The id given to Run is the present parent and the info holds the new one. Section 102 lies
    // under 101, so accepting this would close a loop.
    SectionInfo info{102, 101, "開発部", 11};
    EXPECT_EQ(Run(ORG_CHANGE_SECTION, 10, 0, &info), 0);
    EXPECT_EQ(data.PrimaryParent(101), 10);
    // Moves 103 from 101 to 100 and renames it in one command. Section 100 had no sections, so its
    // order restarts at 10.
    SectionInfo move{100, 103, "営業二課", 0};
    ASSERT_EQ(Run(ORG_CHANGE_SECTION, 101, 0, &move), 1);
    EXPECT_EQ(data.PrimaryParent(103), 100);
    EXPECT_STREQ(data.FindSection(103)->name, "営業二課");
    EXPECT_EQ(move.displayOrder, 10u);
}

TEST_F(OrgCommandTest, AddUserChecksWhatItStores)
{
    auto info = NewUser(102, "渡辺");
    // The password may hold a comma, a newline and a byte above 127 and must come back unchanged,
    // while the name and text 2 below are refused for less.
    std::strcpy(info->password, "a,\n\x81");
    ASSERT_EQ(Run(ORG_ADD_USER, 0, 0, info.get()), 1);
    EXPECT_EQ(info->userId, 10005);
    EXPECT_EQ(info->displayOrder, 11u);
    EXPECT_EQ(data.PrimaryParent(10005), 102);
    EXPECT_STREQ(data.GetUserPassword(10005), "a,\n\x81");

    // Each case spoils one field of an otherwise valid user, so a refusal can only come from that
    // field. The lambdas capture nothing, which lets them convert to plain function pointers.
    struct Case {
        const char* what;
        void (*spoil)(UserInfo&);
    };
    const Case cases[] = {
        {"comma in name", [](UserInfo& u) { std::strcpy(u.name, "渡,辺"); }},
        {"newline in text 2", [](UserInfo& u) { std::strcpy(u.text2, "a\nb"); }},
        {"unterminated name", [](UserInfo& u) { std::memset(u.name, 'x', sizeof u.name); }},
        {"level 0", [](UserInfo& u) { u.level = 0; }},
        {"level 6", [](UserInfo& u) { u.level = 6; }},
        {"flag 2", [](UserInfo& u) { u.flag = 2; }},
        {"text 5 too long to escape", [](UserInfo& u) { std::memset(u.text5, 'y', 200); }},
        {"unknown section", [](UserInfo& u) { u.sectionId = 104; }},
    };
    for (const Case& c : cases) {
        auto bad = NewUser(102, "渡辺");
        c.spoil(*bad);
        EXPECT_EQ(Run(ORG_ADD_USER, 0, 0, bad.get()), 0) << c.what;
    }
    // Five loaded users and the one valid add; the refused ones leave nothing behind.
    EXPECT_EQ(data.UserCount(), 6);
}

// A user's details travel whole between the record and UserInfo, but for the password, which is
// never handed out and stays when none is given, and the reserved bytes, which stay the record's.
TEST_F(OrgCommandTest, UserDetailsTravelWholeBetweenRecordAndInfo)
{
    // The stored record is filled directly, so that each field has a value of its own and a
    // mixed-up copy would show.
    UserRecord* stored = data.FindUser(10001);
    ASSERT_NE(stored, nullptr);
    std::strcpy(stored->password, "secret");
    stored->flag = 1;
    stored->value = 77;
    std::strcpy(stored->text1, "t1");
    std::strcpy(stored->text2, "t2");
    std::strcpy(stored->text3, "t3");
    std::strcpy(stored->text4, "t4");
    std::strcpy(stored->reserved, "r");
    std::strcpy(stored->text5, "t5");
    auto info = std::make_unique<UserInfo>();
    ASSERT_EQ(Run(ORG_GET_USER_INFO, 10001, 0, info.get()), 1);
    EXPECT_EQ(info->userId, 10001);
    EXPECT_STREQ(info->name, stored->name);
    EXPECT_STREQ(info->password, "\n");
    EXPECT_EQ(info->level, stored->level);
    EXPECT_EQ(info->flag, 1);
    EXPECT_EQ(info->value, 77);
    EXPECT_STREQ(info->text1, "t1");
    EXPECT_STREQ(info->text2, "t2");
    EXPECT_STREQ(info->text3, "t3");
    EXPECT_STREQ(info->text4, "t4");
    EXPECT_STREQ(info->reserved, "r");
    EXPECT_STREQ(info->text5, "t5");
    EXPECT_EQ(info->displayOrder, stored->displayOrder);

    const int32_t section = data.PrimaryParent(10001);
    // The info came back with section -1, so the real section must be set before it is sent as a
    // change.
    info->sectionId = section;
    info->value = 78;
    std::strcpy(info->text4, "t4 changed");
    std::strcpy(info->reserved, "not taken");
    ASSERT_EQ(Run(ORG_CHANGE_USER, section, 0, info.get()), 1);
    // The record is looked up again, so the checks do not depend on it having stayed in place.
    stored = data.FindUser(10001);
    // The info still carries the "\n" it was given in place of the password, and sending that back
    // leaves the stored one alone.
    EXPECT_STREQ(stored->password, "secret");
    EXPECT_EQ(stored->value, 78);
    EXPECT_STREQ(stored->text4, "t4 changed");
    EXPECT_STREQ(stored->text5, "t5");
    EXPECT_STREQ(stored->reserved, "r");
}

// Renaming a user's id must carry its secretary links along.
TEST_F(OrgCommandTest, ChangeUserRenamesEveryRelation)
{
    auto info = std::make_unique<UserInfo>();
    ASSERT_EQ(Run(ORG_GET_USER_INFO, 10001, 0, info.get()), 1);
    // One command moves the user from 100 to 102 and changes the id.
    info->sectionId = 102;
    info->userId = 10050;
    // The old id travels in the list pointer. Without it, as in the test above, the id stays the
    // same.
    int32_t oldId = 10001;
    ASSERT_EQ(Run(ORG_CHANGE_USER, 100, 0, info.get(), &oldId), 1);
    EXPECT_EQ(data.FindUser(10001), nullptr);
    ASSERT_NE(data.FindUser(10050), nullptr);
    EXPECT_EQ(data.PrimaryParent(10050), 102);
    // 10003 is already in section 102, so the newcomer takes the order after it.
    EXPECT_EQ(info->displayOrder, 11u);
    EXPECT_NE(data.FindRelation(10000, 10050, 5), nullptr);
    EXPECT_EQ(data.FindRelation(10000, 10001, 5), nullptr);
    info->userId = 10000;  // taken
    oldId = 10050;
    EXPECT_EQ(Run(ORG_CHANGE_USER, 102, 0, info.get(), &oldId), 0);
}

TEST_F(OrgCommandTest, LinksNeedPrimaryRelations)
{
    EXPECT_EQ(Run(ORG_ADD_LINK, 10002, 10003), 1);
    // 19999 is no user of the organisation, so there is nothing to link to.
    EXPECT_EQ(Run(ORG_ADD_LINK, 10002, 19999), 0);
    EXPECT_EQ(Run(ORG_REMOVE_LINK, 10002, 10003), 1);
    EXPECT_EQ(Run(ORG_REMOVE_LINK, 10002, 10003), 0);
}

TEST_F(OrgCommandTest, DisplayOrderMoves)
{
    SectionInfo extra{101, 0, "第三課", 0};
    ASSERT_EQ(Run(ORG_ADD_SECTION, 0, 0, &extra), 1);  // 104, order 12 after 102 (10) and 103 (11)
    // Orders are set by hand to 11, 12 and 13 for 102, 103 and 104, so the moves below can be
    // followed exactly.
    data.FindSection(102)->displayOrder = 11;
    data.FindSection(103)->displayOrder = 12;
    data.FindSection(104)->displayOrder = 13;
    EXPECT_EQ(Run(ORG_CAN_MOVE_SECTION_EARLIER, 104), 1);
    // When a move is possible, result names the parent section.
    EXPECT_EQ(block.result, 101);
    EXPECT_EQ(Run(ORG_CAN_MOVE_SECTION_LATER, 104), 0);
    EXPECT_EQ(Run(ORG_CAN_MOVE_SECTION_EARLIER, 10003), 0);
    // Swaps 104 with its neighbour: 104 goes from 13 to 12 and 103 from 12 to 13.
    ASSERT_EQ(Run(ORG_MOVE_SECTION_EARLIER, 104), 1);
    EXPECT_EQ(data.FindSection(104)->displayOrder, 12u);
    EXPECT_EQ(data.FindSection(103)->displayOrder, 13u);
    // 104 takes 11 and 102 steps back to 12, while 103 keeps 13.
    ASSERT_EQ(Run(ORG_MOVE_SECTION_TO_FIRST, 104), 1);
    EXPECT_EQ(data.FindSection(104)->displayOrder, 11u);
    EXPECT_EQ(data.FindSection(102)->displayOrder, 12u);
    // The subtree list still starts with 102, so it does not follow the display order;
    // CompareUsers does, and puts 104 first.
    EXPECT_EQ(List(9, 10, 101)[0], 102);
    EXPECT_EQ(data.CompareUsers(104, 102), -1);
    // No save command has run, so the move itself wrote the section file.
    EXPECT_NE(files.files[OrgPath("SECTION10")].find("104,第三課,11"), std::string::npos);

    EXPECT_EQ(Run(ORG_CAN_MOVE_SECTION_EARLIER, 100), 0);  // 営業部 comes first under the root
    EXPECT_EQ(Run(ORG_CAN_MOVE_SECTION_LATER, 100), 1);
    EXPECT_EQ(Run(ORG_CAN_MOVE_USER_EARLIER, 10003), 0);  // only user of 第一課
    // 10000 now sorts after 10002, while 10001 and 10002 keep their places.
    ASSERT_EQ(Run(ORG_MOVE_USER_TO_LAST, 10000), 1);
    EXPECT_EQ(data.CompareUsers(10000, 10002), 1);
    EXPECT_EQ(data.CompareUsers(10001, 10002), -1);
}

// A user whose line could not be loaded (a comma inside a text) is still in the files and in
// the relations: the next change neither drops its line nor gives its id to another user, and
// a section line likewise keeps its id.
TEST_F(OrgCommandTest, LinesThatDidNotLoadKeepTheirIdsAndTheirData)
{
    // The comma between the two places splits one text in two, so the line has a field too many;
    // the section line below breaks in the same way.
    const std::string unreadUser = "10005,伊藤,,1,0,0,東京,大阪,,,,,13";
    const std::string unreadSection = "104,総務,人事,12";
    PutOrganisation(files, (kOrgSections + unreadSection + "\r\n").c_str(),
                    (kOrgUsers + unreadUser + "\r\n").c_str(),
                    (kOrgRelations + std::string("102,10005,0\r\n")).c_str());
    // Loads again over what SetUp loaded, now with the two unreadable lines and a relation that
    // places 10005 in section 102.
    ASSERT_EQ(data.Init("data", 1), 1);

    auto added = NewUser(102, "渡辺");
    ASSERT_EQ(Run(ORG_ADD_USER, 0, 0, added.get()), 1);
    // 10005 is skipped although no such user is loaded, and the section added next skips 104 for
    // 105.
    EXPECT_EQ(added->userId, 10006);
    SectionInfo section{102, 0, "一班", 0};
    ASSERT_EQ(Run(ORG_ADD_SECTION, 0, 0, &section), 1);
    EXPECT_EQ(List(5, 6, 102), (Ids{105}));
    auto renamed = std::make_unique<UserInfo>();
    ASSERT_EQ(Run(ORG_GET_USER_INFO, 10001, 0, renamed.get()), 1);
    // An id kept for an unreadable line is refused for a rename too.
    renamed->userId = 10005;
    int32_t oldId = 10001;
    EXPECT_EQ(Run(ORG_CHANGE_USER, 100, 0, renamed.get(), &oldId), 0);

    ASSERT_EQ(Run(ORG_SAVE_SECTION_FILE, 0), 1);
    ASSERT_EQ(Run(ORG_SAVE_USER_FILE, 0), 1);
    ASSERT_EQ(Run(ORG_SAVE_RELATION_FILE, 0), 1);
    // The newline in front and the line end behind make this match the whole line, unchanged.
    EXPECT_NE(files.files[OrgPath("USER10")].find("\n" + unreadUser + "\r\n"), std::string::npos);
    EXPECT_NE(files.files[OrgPath("SECTION10")].find("\n" + unreadSection + "\r\n"),
              std::string::npos);
    EXPECT_NE(files.files[OrgPath("RELATION10")].find("\n102,10005,0\r\n"), std::string::npos);
    EXPECT_NE(files.files[OrgPath("USER10")].find("\n10006,渡辺,"), std::string::npos);
}

TEST_F(OrgCommandTest, SavesAndAuthorities)
{
    EXPECT_EQ(Run(ORG_SAVE_SECTION_FILE, 0), 1);
    EXPECT_EQ(Run(ORG_SAVE_USER_FILE, 0), 1);
    EXPECT_EQ(Run(ORG_SAVE_RELATION_FILE, 0), 1);
    // Without an array to fill the command fails.
    EXPECT_EQ(Run(ORG_GET_AUTHORITIES, 0), 0);
    int32_t matrix[7] = {};
    EXPECT_EQ(Run(ORG_GET_AUTHORITIES, 0, 0, nullptr, matrix), 1);
    // The answer is written as single bytes into the list array, so the check reads the second of
    // its 28 bytes, not a 32-bit element.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(matrix)[1], 3);
}

}  // namespace
