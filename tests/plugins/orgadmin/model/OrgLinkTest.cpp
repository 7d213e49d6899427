// The chart's access object: rights by matrix, levels and secretaries, the selection it keeps,
// and walks over trees the database would refuse (loops, chains past any real depth).
#include "ChartOrganisation.h"
#include "plugins/orgadmin/model/OrgLink.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<int32_t>;

const std::string kNoRights(25, '\0');

std::string Numbered()
{
    std::string matrix;
    for (char byte = 1; byte <= 25; ++byte) matrix += byte;
    return matrix;
}

TEST(OrgLinkRights, ByMatrixLevelsSecretariesAndTree)
{
    const struct {
        const char* what;
        std::string matrix;
        std::map<int32_t, int32_t> levels;
        int32_t viewer;
        int32_t user;
        int permission;
        int32_t section;
        int sectionRights;
        int subtreeRights;
        Ids picked;  // what the subtree pick leaves selected
    } cases[] = {
        {"secretary over matrix", kNoRights, {}, 10001, 10000, 3, 100, 0, 2, {10000}},
        {"by the levels", kHostMatrix, {}, 10004, 10001, 1, 101, 0, 2, {103}},
        {"all permitted", kHostMatrix, {}, 10003, 10000, 3, 10, 3, 3, {}},
        {"a value above 3", Numbered(), {}, 10001, 10003, 11, 102, 3, 3, {}},
        // Levels the database would not hold, asked of a viewer whose rights differ by level.
        {"target 0 6",
         kHostMatrix,
         {{10002, 0}, {10003, 6}},
         10001,
         10002,
         0,
         100,
         0,
         2,
         {10000, 10001}},
        {"viewer level 6", kHostMatrix, {{10001, 6}}, 10001, 10000, 3, 100, 0, 2, {10000}},
        {"no users below", kHostMatrix, {}, 10004, 10004, 3, 104, 3, 3, {}},
        {"a deleted user", kHostMatrix, {}, 10003, 10005, 0, 100, 3, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChartOrganisation org(c.matrix);
        ASSERT_EQ(1, org.loaded);
        org.sender.levels = c.levels;
        OrgLink link(org.sender, c.viewer);
        EXPECT_EQ(c.levels.count(c.viewer) != 0 ? 0 : 1, link.ReadViewer());
        EXPECT_EQ(c.permission, link.GetPermission(c.user));
        EXPECT_EQ(c.sectionRights, link.GetSectionRights(c.section));
        EXPECT_EQ(c.subtreeRights, link.GetSubtreeRights(c.section));
        EXPECT_EQ(c.picked, link.Selection());
        // Kept for a layout, the rights are the same.
        OrgLink::RightsScope scope(link);
        EXPECT_EQ(c.permission, link.GetPermission(c.user));
        EXPECT_EQ(c.sectionRights, link.GetSectionRights(c.section));
    }
}

TEST(OrgLinkRights, AScopeAsksOncePerUser)
{
    ChartOrganisation org;
    OrgLink link(org.sender, 10001);  // serves 10000
    int sent = org.sender.sent;
    link.GetPermission(10002);
    EXPECT_EQ(4, org.sender.sent - sent);  // links count and list, two levels
    OrgLink::RightsScope scope(link);
    sent = org.sender.sent;
    for (int32_t user : {10002, 10003, 10004, 10002}) link.GetPermission(user);
    EXPECT_EQ(4 + 1 + 1 + 0, org.sender.sent - sent);
}

// The host lists in a section only users it holds with a level: a viewer whose row of the
// matrix gives every level the same, or hides none, is answered for a whole section without
// each user's level; one whose rights differ by level still has each user's asked.
TEST(OrgLinkRights, ASectionsRightsAskEachLevelOnlyWhenTheViewersRowDiffers)
{
    const struct {
        const char* what;
        std::string matrix;
        int32_t viewer;
        int sectionRights;
        int subtreeRights;
        Ids picked;
        bool eachUserAsked;
    } cases[] = {
        {"every level the same", kHostMatrix, 10003, 3, 3, {10}, false},
        {"every level read", std::string(25, '\1'), 10003, 1, 3, {10}, false},
        {"no level seen", kNoRights, 10003, 0, 2, {104}, false},
        {"every level seen, not alike", kHostMatrix, 10002, 1, 3, {10}, true},
        {"levels hidden", kHostMatrix, 10004, 0, 2, {10000, 10001, 103, 104}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChartOrganisation org(c.matrix);
        ASSERT_EQ(1, org.loaded);
        OrgLink link(org.sender, c.viewer);
        link.ReadViewer();
        OrgLink::RightsScope scope(link);
        int sent = org.sender.sent;
        EXPECT_EQ(c.sectionRights, link.GetSectionRights(10));
        // The viewer's level, the list of users below and his served users, then a level for
        // each user below, or none.
        EXPECT_EQ(c.eachUserAsked, org.sender.sent - sent > 5);
        sent = org.sender.sent;
        EXPECT_EQ(c.subtreeRights, link.GetSubtreeRights(10));
        if (c.subtreeRights == OrgLink::kFull) link.AddToSelection(10);
        EXPECT_EQ(c.picked, link.Selection());
    }
}

// A pick of a whole organisation by a viewer who may see every level: a few round trips to the
// host, however many users and sections lie below.
TEST(OrgLinkRights, APickOfTheRootBySomeoneWhoSeesEveryLevelAsksTheHostAFewTimes)
{
    ChartOrganisation org;
    OrgLink link(org.sender, 10003);
    link.ReadViewer();
    link.AddToSelection(10002);
    const int sent = org.sender.sent;
    {
        OrgLink::RightsScope scope(link);
        EXPECT_EQ(3, link.GetSubtreeRights(10));
    }
    EXPECT_LE(org.sender.sent - sent, 5);
    EXPECT_EQ(Ids(), link.Selection());
}

TEST(OrgLinkRights, APickOfAPermittedSectionTakesOutWhatWasSelectedBelowIt)
{
    ChartOrganisation org;
    OrgLink link(org.sender, 10003);  // level 1: everything
    link.ReadViewer();
    for (int32_t id : {10003, 10000, 103}) link.AddToSelection(id);
    EXPECT_EQ(3, link.GetSubtreeRights(101));
    EXPECT_EQ(Ids({10000}), link.Selection());
}

// A broken host may report a negative count: no secretary then, and nothing is read.
TEST(OrgLinkRights, SecretariesAndANegativeCount)
{
    ChartOrganisation org;
    OrgLink link(org.sender, 10000);
    EXPECT_EQ(1, link.SecretaryCount());
    EXPECT_EQ(1, link.IsLinkedTo(10001));
    EXPECT_EQ(0, link.IsLinkedTo(10002));

    class NegativeCount : public OrgCommandSender {
    public:
        intptr_t Send(int code, OrgCommandBlock* block) override
        {
            if (code == ORG_COUNT_LINK_CHILDREN) block->result = -3;
            return code == ORG_COUNT_LINK_CHILDREN ? 1 : 0;
        }
    } negative;
    OrgLink broken(negative, 10000);
    EXPECT_EQ(-3, broken.SecretaryCount());
    EXPECT_EQ(0, broken.IsLinkedTo(10001));
}

TEST(OrgLinkSelection, SetSelectionKeepsWhatCanBePicked)
{
    ChartOrganisation org;
    OrgLink level4(org.sender, 10004);
    level4.ReadViewer();
    const int32_t ids[] = {31, 100, 10003, 101, 4242, 54321, 0, 123456, 10005, 10001, 10001, 10004};
    level4.SetSelection(static_cast<int>(sizeof ids / sizeof ids[0]), ids);
    // 100 and 101 are mixed: their permitted parts; 10003 is not permitted; 10001 and 10004
    // are selected already.
    EXPECT_EQ(Ids({31, 10000, 10001, 103}), level4.Selection());
    int index = -1;
    EXPECT_EQ(1, level4.FindListedId(103, &index));
    EXPECT_EQ(3, index);

    OrgLink level1(org.sender, 10003);
    level1.ReadViewer();
    const int32_t inner[] = {10001, 100, 10002};
    level1.SetSelection(3, inner);
    EXPECT_EQ(Ids({100}), level1.Selection());
    level1.SetSelection(-1, inner);
    EXPECT_TRUE(level1.Selection().empty());
    level1.SetSelection(3, nullptr);
    EXPECT_TRUE(level1.Selection().empty());
}

TEST(OrgLinkSelection, AncestorsMarksAndWholeLists)
{
    ChartOrganisation org;
    OrgLink link(org.sender, 10003);
    for (int32_t id : {31, 101, 10001}) link.AddToSelection(id);
    EXPECT_EQ(101, link.FindSelectedAncestor(10004));
    EXPECT_EQ(101, link.FindSelectedAncestor(101));
    EXPECT_EQ(10001, link.FindSelectedAncestor(10001));
    EXPECT_EQ(0, link.FindSelectedAncestor(10002));

    ChartRowIds rows;
    rows.strip = {30, 31};
    rows.favourites = {10004, 100, 10001, 102, 32};
    rows.path = {10, 101, 103};
    rows.users = {10004};
    ChartMarks marks = link.MarkSelection(rows);
    EXPECT_EQ(std::vector<char>({0, 1}), marks.strip);
    EXPECT_EQ(std::vector<char>({1, 0, 1, 1, 0}), marks.favourites);
    EXPECT_EQ(std::vector<char>({0, 1, 1}), marks.path);
    EXPECT_EQ(std::vector<char>({1}), marks.users);
    rows.path = {10, 100};
    rows.users = {10000, 10001, 10002};
    marks = link.MarkSelection(rows);
    EXPECT_EQ(std::vector<char>({0, 0}), marks.path);
    EXPECT_EQ(std::vector<char>({0, 1, 0}), marks.users);

    // A deselection ends the whole pick of every list holding the id, an ancestor or a member.
    const Ids first = {10004}, second = {100}, third = {10002};
    const FavouriteMembers lists = {&first, &second, &third};
    link.ClearSelection();
    for (int32_t list : {1, 2, 3}) {
        link.SetWholeList(list, 1);
        link.AddToSelection(30 + list);
    }
    link.DropWholeLists(101, lists);
    EXPECT_EQ(Ids({32, 33}), link.Selection());
    EXPECT_EQ(0, link.WholeList(1));
    EXPECT_EQ(1, link.WholeList(2));
    link.DropWholeLists(10002, lists);
    EXPECT_TRUE(link.Selection().empty());
    EXPECT_EQ(0, link.WholeList(3));
}

TEST(OrgLinkTree, AnUnknownSectionShowsTheRoot)
{
    ChartOrganisation org;
    OrgLink link(org.sender, 10003);
    link.BuildPath(103);
    EXPECT_EQ(Ids({10, 101, 103}), link.Path());
    link.BuildUserList(100);
    EXPECT_EQ(Ids({10000, 10001, 10002}), link.UserList());
    link.BuildPath(4242);
    link.BuildUserList(10001);
    EXPECT_EQ(Ids({10}), link.Path());
    EXPECT_EQ(Ids({100, 101, 104}), link.UserList());
    EXPECT_EQ(103, link.GetParent(10004));
    EXPECT_EQ(-1, link.GetParent(10));
    EXPECT_STREQ("第二課", link.GetName(103));
    EXPECT_STREQ("田中三郎", link.GetName(10004));
}

// A section's depth and height, whether a new section fits under it, and whether it fits
// under parent.
struct DepthCase {
    int32_t section;
    int depth;
    int height;
    int canAddUnder;
    int32_t parent;
    int canPlaceUnder;
};

void ExpectDepthRule(OrgLink& link, const std::vector<DepthCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.section) + " under " + std::to_string(c.parent));
        EXPECT_EQ(c.depth, link.SectionDepth(c.section));
        EXPECT_EQ(c.height, link.SubtreeHeight(c.section));
        EXPECT_EQ(c.canAddUnder, link.CanAddSectionUnder(c.section));
        EXPECT_EQ(c.canPlaceUnder, link.CanPlaceSection(c.section, c.parent));
    }
}

// A root with a chain of seven sections below it (depth 8 at 106) and section 200 with one
// child section.
class DepthRule : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string sections = "10,本社,10\r\n200,営業部,20\r\n201,営業一課,10\r\n";
        std::string relations = "10,200,0\r\n200,201,0\r\n";
        for (int32_t id = 100, parent = 10; id <= 106; parent = id++) {
            sections += std::to_string(id) + ",階層" + std::to_string(id) + ",10\r\n";
            relations += std::to_string(parent) + "," + std::to_string(id) + ",0\r\n";
        }
        PutOrganisation(files_, sections.c_str(), "", relations.c_str());
        ASSERT_EQ(1, data_.Init("data", 1));
    }
    OrgMemoryFiles files_;
    OrgData data_{files_};
    DispatchingSender sender_{data_};
    OrgLink link_{sender_, 10000};
};

TEST_F(DepthRule, NewSectionsAndMovesStayWithinEightLevels)
{
    ExpectDepthRule(link_, {
                               {10, 1, 7, 1, 200, 0},
                               {104, 6, 2, 1, 10, 1},
                               {105, 7, 1, 1, 10, 1},
                               {106, 8, 0, 0, 10, 1},
                               {200, 2, 1, 1, 104, 1},  // one level of children under depth 6
                               {200, 2, 1, 1, 105, 0},  // under depth 7
                               {201, 3, 0, 1, 105, 1},
                               {201, 3, 0, 1, 106, 0},
                               {200, 2, 1, 1, 4242, 0},
                               {4242, -1, 0, 0, 10, 1},
                           });
}

// Trees the database refuses: 300 and 301 each other's parent and child, and a chain of 70
// sections 400-469 below the root.
class BrokenTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        org_.parents = {{300, 301}, {301, 300}, {10050, 300}, {400, 10}};
        org_.sections = {{300, {301}}, {301, {300}}, {10, {400}}};
        org_.users = {{300, {10050}}};
        for (int32_t id = 401; id < 470; ++id) {
            org_.parents[id] = id - 1;
            org_.sections[id - 1] = {id};
        }
    }
    TableSender org_;
    OrgLink link_{org_, 10000};
};

TEST_F(BrokenTree, EveryWalkEnds)
{
    ExpectDepthRule(link_, {
                               {300, -1, -1, 0, 10, 0},
                               {407, 9, 62, 0, 10, 0},
                               {418, 20, 51, 0, 10, 0},
                               {460, 62, 9, 0, 10, 0},
                               {469, -1, 0, 0, 10, 1},
                               {10, 1, -1, 1, 10, 0},
                           });

    link_.AddToSelection(999);
    EXPECT_EQ(0, link_.FindSelectedAncestor(10050));
    link_.AddToSelection(301);
    EXPECT_EQ(301, link_.FindSelectedAncestor(10050));

    // 300's child 301 lists 300 again: that entry is left out, so 301 has no members.
    link_.ClearSelection();
    EXPECT_EQ(2, link_.GetSubtreeRights(300));
    EXPECT_EQ(Ids({301}), link_.Selection());
    link_.ClearSelection();
    EXPECT_EQ(3, link_.GetSubtreeRights(400));
    EXPECT_TRUE(link_.Selection().empty());
}

}  // namespace
