// What the chart's clicks do to the selection and what the host is told, the guards of the edit
// commands, the changes with their saves, and the checks of the section and user dialogs, over
// the host's real dispatcher and data service.
#include "ChartOrganisation.h"
#include "plugins/orgadmin/model/ChartEdits.h"
#include "plugins/orgadmin/model/ChartPicks.h"
#include "plugins/orgadmin/model/OrgEntryForms.h"
#include "plugins/orgadmin/model/OrgLink.h"

#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<int32_t>;
using namespace ChartPicks;

// Folds a notice into one string so that a case can compare it in one go: "1 10" is flag 1 for id
// 10, and "-" means that nothing is sent, whatever flag and id hold.
std::string Said(const PickNotice& notice)
{
    if (!notice.send) return "-";
    return std::to_string(notice.flag) + " " + std::to_string(notice.id);
}

// Viewer 10003 (level 1) sees everyone; 10004 (level 4) may not see levels 1 and 2 (10003,
// 10002), so 100 is mixed and 102 gives nothing.
TEST(ChartPicks, ClicksInEachMode)
{
    ChartOrganisation org;
    const struct {
        const char* what;
        int32_t viewer;
        Ids before;
        int32_t id;
        // The row's state before the click, handed in by the caller; true asks for a drop. A user
        // below a picked section counts as selected although his own id is not in the selection.
        bool selected;
        int mode;
        // Compared in order. Dropping 10004 from {10} replaces the root by what remains beside the
        // way down to him: 102 beside 103 first, then 100 and 104 beside 101. 103 itself vanishes,
        // as he was its only member.
        Ids after;
        // Flag 1 reports a pick and 0 a drop, with the clicked id even where other ids enter the
        // selection: picking the mixed 100 adds 10000 and 10001 but reports 100.
        std::string said;
    } cases[] = {
        {"the root picked", 10003, {}, 10, false, kMultiplePick, {10}, "1 10"},
        {"a user under the picked root splits it",
         10003,
         {10},
         10004,
         true,
         kMultiplePick,
         {102, 100, 104},
         "0 10004"},
        {"a user of the first level splits it",
         10003,
         {10003, 100},
         10002,
         true,
         kMultiplePick,
         {10003, 10000, 10001},
         "0 10002"},
        {"a section below a picked one splits only that",
         10003,
         {100, 101},
         10004,
         true,
         kMultiplePick,
         {100, 102},
         "0 10004"},
        {"a section picked over its picked users",
         10003,
         {10000, 10003},
         100,
         false,
         kMultiplePick,
         {10003, 100},
         "1 100"},
        {"the root dropped empties everything",
         10003,
         {10001, 103, 31},
         10,
         true,
         kMultiplePick,
         {},
         "0 10"},
        {"a mixed section gives its permitted members",
         10004,
         {},
         100,
         false,
         kMultiplePick,
         {10000, 10001},
         "1 100"},
        {"a section with nobody permitted is not told",
         10004,
         {10004},
         102,
         false,
         kMultiplePick,
         {10004},
         "-"},
        {"a user not permitted", 10004, {}, 10003, false, kMultiplePick, {}, "-"},
        {"single pick: a user alone",
         10003,
         {100, 10003},
         10004,
         false,
         kSinglePick,
         {10004},
         "1 10004"},
        {"single pick: a section only told",
         10003,
         {10004},
         101,
         false,
         kSinglePick,
         {10004},
         "1 101"},
        {"no pick mode", 10003, {10004}, 10001, false, kNoPick, {10004}, "-"},
    };
    for (const auto& c : cases) {
        OrgLink link(org.sender, c.viewer);
        link.ReadViewer();
        for (int32_t id : c.before) link.AddToSelection(id);
        const PickNotice notice = ClickEntry(link, c.id, c.selected, c.mode);
        EXPECT_EQ(c.after, link.Selection()) << c.what;
        EXPECT_EQ(c.said, Said(notice)) << c.what;
    }
}

class ChartListPicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(1, org_.loaded);
        // The folder is emptied before the first list is read, so entries stored by an earlier
        // test cannot join the lists set up here.
        std::filesystem::remove_all(kFolder);
        std::filesystem::create_directory(kFolder);
        link_.ReadViewer();
        for (int list : {1, 2, 3}) link_.ReadFavourites(list);
        for (int32_t id : {100, 10004}) ASSERT_EQ(1, link_.AddFavourite(1, id));
        ASSERT_EQ(1, link_.AddFavourite(2, 10000));
    }
    static constexpr const char* kFolder = "chart_picks_data";
    // Declared in the order of use: data_ is built on pc_, and link_ on org_ and data_; they are
    // destroyed the other way round.
    ChartOrganisation org_;
    ServiceDataSender pc_{10004, 1, kFolder};
    DataServiceLink data_{pc_};
    OrgLink link_{org_.sender, 10004, &data_};
};

TEST_F(ChartListPicks, AListIsPickedWholeAndDroppedWhole)
{
    link_.AddToSelection(10001);
    // List 1 becomes its members plus its own id 31. 100 holds 10002, whom this viewer may not
    // see, so it enters as 10000 and 10001; 10001, selected beforehand, still appears once.
    EXPECT_EQ("1 31", Said(ClickList(link_, 1, false)));
    EXPECT_EQ(Ids({10000, 10001, 10004, 31}), link_.Selection());
    EXPECT_EQ(1, link_.WholeList(1));
    // Another list replaces it.
    EXPECT_EQ("1 32", Said(ClickList(link_, 2, false)));
    EXPECT_EQ(Ids({10000, 32}), link_.Selection());
    EXPECT_EQ(0, link_.WholeList(1));
    EXPECT_EQ("1 31", Said(ClickList(link_, 1, false)));
    EXPECT_EQ("0 31", Said(ClickList(link_, 1, true)));
    EXPECT_TRUE(link_.Selection().empty());
    EXPECT_EQ(0, link_.WholeList(1));
}

TEST_F(ChartListPicks, DroppingAMemberEndsTheWholePickAndJoiningAddsIt)
{
    ClickList(link_, 1, false);
    // Removing one member removes the id 31 too, since the list is no longer picked whole; the
    // other members stay picked one by one.
    EXPECT_EQ("0 10004", Said(ClickEntry(link_, 10004, true, kMultiplePick)));
    EXPECT_EQ(Ids({10000, 10001}), link_.Selection());
    EXPECT_EQ(0, link_.WholeList(1));

    ClickList(link_, 2, false);
    ASSERT_EQ(1, link_.AddFavourite(2, 103));
    EXPECT_EQ("1 103", Said(JoinedList(link_, 2, 103, false)));
    // 103 enters under its own id, since its only user is the viewer himself and nobody in it is
    // hidden.
    EXPECT_EQ(Ids({10000, 32, 103}), link_.Selection());
    // Not while the list is not picked whole, nor for a row already selected.
    EXPECT_EQ("-", Said(JoinedList(link_, 1, 10004, false)));
    EXPECT_EQ("-", Said(JoinedList(link_, 2, 10004, true)));
}

TEST(ChartEdits, GuardsRefuseBeforeAnyDialog)
{
    ChartOrganisation org;
    OrgLink link(org.sender, 10003);
    const struct {
        int32_t section;
        int deletable;
    } sections[] = {{10, 0}, {101, 0}, {100, 0}, {102, 0}, {104, 1}};
    // Only an empty section may go: 10 and 101 have sections below them, 100 and 102 have users,
    // and 104 has neither.
    for (const auto& c : sections) {
        EXPECT_EQ(c.deletable, ChartEdits::CanDeleteSection(link, c.section)) << c.section;
    }
    EXPECT_EQ(0, ChartEdits::CanDeleteUser(link, 10003));
    EXPECT_EQ(1, ChartEdits::CanDeleteUser(link, 10004));
    EXPECT_EQ(1, ChartEdits::CanAddSectionUnder(link, 103));
    EXPECT_EQ(0, ChartEdits::CanAddSectionUnder(link, 4242));
}

TEST(ChartEdits, EachChangeIsSavedOrSaysWhyNot)
{
    ChartOrganisation org;
    OrgQueryProxy query(org.sender);

    SectionInfo section{};
    section.parentId = 104;
    std::strcpy(section.name, "新課");
    // The new id comes back in the record, and the relation looked for further down is built from
    // it. kDone covers the save as well.
    EXPECT_EQ(ChartEdits::kDone, ChartEdits::AddSection(query, &section));
    EXPECT_NE(std::string::npos, org.files.files[OrgPath("SECTION10")].find("新課"));

    SectionInfo orphan{};
    orphan.parentId = 4242;
    std::strcpy(orphan.name, "孤児");
    EXPECT_EQ(ChartEdits::kRefused, ChartEdits::AddSection(query, &orphan));

    // 10005 is already deleted in this organisation, so the change itself is refused; kNotSaved
    // below tells of a failed write instead.
    EXPECT_EQ(ChartEdits::kRefused, ChartEdits::DeleteUser(query, 10005));
    org.files.shortWritePath = OrgPath("RELATION.NEW");
    EXPECT_EQ(ChartEdits::kNotSaved, ChartEdits::DeleteUser(query, 10004));
    org.files.shortWritePath.clear();
    const std::string relation = "104," + std::to_string(section.sectionId) + ",";
    // The failed write hit RELATION.NEW, so RELATION10 still holds the line written when the
    // section was added.
    EXPECT_NE(std::string::npos, org.files.files[OrgPath("RELATION10")].find(relation));
    EXPECT_EQ(ChartEdits::kDone, ChartEdits::DeleteSection(query, section.sectionId));
    EXPECT_EQ(std::string::npos, org.files.files[OrgPath("RELATION10")].find(relation));

    // Menu commands become move kinds: 138 is a user's move and 146 a section's, while 140 belongs
    // to the favourites menu and gives -1.
    EXPECT_EQ(2, ChartEdits::MoveKind(138));
    EXPECT_EQ(5, ChartEdits::MoveKind(146));
    EXPECT_EQ(-1, ChartEdits::MoveKind(140));
}

TEST(OrgEntryForms, NamesAreCutOnWholeCharacters)
{
    const std::string twenty = "営業部営業部営業部営業部営業部営業部営業";  // 20 characters
    // The limit counts bytes: 20 bytes hold ten of the twenty double-byte characters.
    EXPECT_EQ(twenty.substr(0, 20), OrgEntryForms::CutText(twenty.c_str(), 20));
    EXPECT_EQ("abcdefghijklmnopqrst", OrgEntryForms::CutText("abcdefghijklmnopqrstu", 20));
    // A double-byte character across byte 20 is left out whole.
    const std::string odd = "a" + twenty;
    // "a" and nine characters fill 19 bytes; the tenth would need bytes 20 and 21.
    EXPECT_EQ(odd.substr(0, 19), OrgEntryForms::CutText(odd.c_str(), 20));
    EXPECT_EQ("", OrgEntryForms::CutText(nullptr, 20));
}

TEST(OrgEntryForms, Passwords)
{
    const struct {
        const char* password;
        int valid;
    } cases[] = {{"abc123", 1}, {"", 1},       {"ABCdef12", 1},
                 {"abc-12", 0}, {"１２３", 0}, {"abcdefghi", 0}};
    // Up to eight letters and digits pass, and so does an empty password. The nine letters fail by
    // length, the full-width digits by the kind of character.
    for (const auto& c : cases) {
        EXPECT_EQ(c.valid, OrgEntryForms::IsValidPassword(c.password)) << c.password;
    }
}

TEST(OrgEntryForms, UserFormsAreCheckedInOrder)
{
    using namespace OrgEntryForms;
    const UserForm good{"新人", "abc123", 1, "a@b", "smtp.example", "pop.example", "acct"};
    const struct {
        const char* what;
        UserForm form;
        // 0 leaves the password unchecked, which the change dialog needs: its "\n" stands for a
        // password kept as it is and is neither letter nor digit.
        int checkPassword;
        // The first field at fault. The form with an empty name also has the bad address "@", yet
        // only kName is reported.
        int field;
        // Tells the at-sign faults apart and is 0 for the others. "a@b@" has two signs but is
        // reported for ending in one, while "a@@b" is reported for its second sign.
        int notice;
    } cases[] = {
        {"accepted", good, 1, kNoField, 0},
        {"empty name", {"", "abc123", 1, "@", "", "", ""}, 1, kName, 0},
        {"password with a hyphen", {"新人", "abc-12", 1, "a@b", "s", "p", "a"}, 1, kPassword, 0},
        {"the change dialog keeps the password", {"新人", "\n", 0, "", "", "", ""}, 0, kNoField, 0},
        {"empty address", {"新人", "", 1, "", "s", "p", "a"}, 1, kAddress, 0},
        {"no at sign", {"新人", "", 1, "ab", "s", "p", "a"}, 1, kAddress, kNoticeNoAtSign},
        {"at sign first", {"新人", "", 1, "@a", "s", "p", "a"}, 1, kAddress, kNoticeAtSignFirst},
        {"at sign last", {"新人", "", 1, "a@", "s", "p", "a"}, 1, kAddress, kNoticeAtSignLast},
        {"second at sign last",
         {"新人", "", 1, "a@b@", "s", "p", "a"},
         1,
         kAddress,
         kNoticeAtSignLast},
        {"two at signs", {"新人", "", 1, "a@@b", "s", "p", "a"}, 1, kAddress, kNoticeSecondAtSign},
        {"double-byte address", {"新人", "", 1, "あ@b", "s", "p", "a"}, 1, kAddress, 0},
        {"empty server", {"新人", "", 1, "a@b", "", "p", "a"}, 1, kSmtp, 0},
        {"double-byte server", {"新人", "", 1, "a@b", "s", "ポップ", "a"}, 1, kPop3, 0},
        {"empty account", {"新人", "", 1, "a@b", "s", "p", ""}, 1, kAccount, 0},
        {"mail off: empty fields", {"新人", "", 0, "", "", "", ""}, 1, kNoField, 0},
    };
    for (const auto& c : cases) {
        const FormFault fault = CheckUserForm(c.form, c.checkPassword);
        EXPECT_EQ(c.field, fault.field) << c.what;
        EXPECT_EQ(c.notice, fault.notice) << c.what;
    }
}

}  // namespace
