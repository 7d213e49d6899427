// The rules behind the message dialogs and commands: the deadline and display period tables,
// the receivers expanded from the selector's picks over the host's real organisation
// dispatcher, and the list's right-button menu by row, side, kind, answer, rights and mail.
#include "plugins/messages/dialogs/DeadlineChoices.h"
#include "plugins/messages/dialogs/MessageMenu.h"
#include "plugins/messages/dialogs/RecipientExpansion.h"
#include "plugins/messages/dialogs/SendingDeletion.h"
#include "plugins/messages/model/MessageRecord.h"

#include "plugins/shared/orgselect/FakeOrganisation.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "host/data/OrgFixture.h"
#include "plugins/messages/view/MessageWindowCommands.h"

#include "foundation/LocalTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<int32_t>;

// DisplayPeriodIndex has to undo DisplayPeriod for each row, including the last, where period 0
// leads back to index 11. The fallback validity 99 appears in no row, so a row that wrongly kept
// the old validity would be noticed.
TEST(DeadlineChoices, EachChoiceHasItsStringValidityAndPeriod)
{
    struct Case {
        int index;
        unsigned string;
        int32_t validity;
        int32_t period;
    };
    const Case cases[] = {
        {0, 33, -1, 1},   {1, 34, -2, 2},   {2, 35, -3, 3},    {3, 36, -4, 4},
        {4, 37, -5, 5},   {5, 38, -6, 6},   {6, 39, -7, 7},    {7, 40, -8, 8},
        {8, 41, -15, 15}, {9, 42, -22, 22}, {10, 43, -31, 31}, {11, 32, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.string, DeadlineChoices::StringId(c.index)) << c.index;
        EXPECT_EQ(c.validity, DeadlineChoices::Validity(c.index, 99)) << c.index;
        EXPECT_EQ(c.period, DeadlineChoices::DisplayPeriod(c.index)) << c.index;
        EXPECT_EQ(c.index, DeadlineChoices::DisplayPeriodIndex(c.period)) << c.index;
    }
    // The changed message's own deadline, and indexes outside the list, keep the validity.
    EXPECT_EQ(-9, DeadlineChoices::Validity(DeadlineChoices::kOwnDeadline, -9));
    EXPECT_EQ(-9, DeadlineChoices::Validity(-1, -9));
    // 12 is the first index past the table; its string id is 0.
    EXPECT_EQ(0u, DeadlineChoices::StringId(12));
}

TEST(DeadlineChoices, PeriodsOutsideTheTableShowNone)
{
    // 9, 30 and 32 lie right beside the periods 8 and 31 that the table does have, so a lookup
    // that rounded to the nearest entry would fail.
    for (int32_t period : {9, 30, 32, -1, 1000})
        EXPECT_EQ(DeadlineChoices::kNone, DeadlineChoices::DisplayPeriodIndex(period)) << period;
}

TEST(DeadlineChoices, NoneNeverBecomesThePreset)
{
    struct Case {
        int current, chosen, next;
    };
    // Choices 0 to 10 replace the current value. 11, the row with period 0, and the indexes 12 and
    // -1 outside the table leave it as it was, so {3, 11} stays 3.
    const Case cases[] = {{7, 0, 0}, {7, 10, 10}, {3, 11, 3}, {3, 12, 3}, {3, -1, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(c.next, DeadlineChoices::NextDeleteTerm(c.current, c.chosen)) << c.chosen;
}

TEST(DeadlineChoices, TheLastDayCountsFromTheWriteDate)
{
    // Written near the end of a year, so the cases also cross into the next month and year.
    const int32_t written = LocalTime::Make(2026, 12, 30, 15, 0, 0);
    struct Case {
        int32_t validity;
        int year, month, day;  // month 1-12
    };
    // The write day itself counts as the first day: -1 ends on 30 December, -2 one day later, and
    // -8 seven days later on 6 January 2027.
    const Case cases[] = {{-1, 2026, 12, 30}, {-2, 2026, 12, 31}, {-8, 2027, 1, 6}};
    for (const Case& c : cases) {
        std::tm day = {};
        ASSERT_EQ(1, LocalTime::Split(DeadlineChoices::DeadlineTime(written, c.validity), &day))
            << c.validity;
        // std::tm counts years from 1900 and months from 0.
        EXPECT_EQ(c.year, day.tm_year + 1900);
        EXPECT_EQ(c.month, day.tm_mon + 1);
        EXPECT_EQ(c.day, day.tm_mday);
    }
    // Validity 0 means no deadline, which is returned as -1 and not as a time.
    EXPECT_EQ(-1, DeadlineChoices::DeadlineTime(written, 0));
}

// 10 本社 ─┬─ 100 営業部: 10000, 10001, 10002 ─ 104 空室 (no users)
//          └─ 101 開発部 ─┬─ 102 第一課: 10003
//                         └─ 103 第二課: 10004
class Expansion : public ::testing::Test {
protected:
    // Adds section 104, which has no users, below 100 in the shared organisation. The files must
    // be filled before Init, which loads the organisation from them.
    void SetUp() override
    {
        const std::string sections = std::string(kOrgSections) + "104,空室,12\r\n";
        const std::string relations = std::string(kOrgRelations) + "100,104,0\r\n";
        PutOrganisation(files_, sections.c_str(), kOrgUsers, relations.c_str());
        ASSERT_EQ(1, data_.Init("data", 1));
    }

    // The order of these members matters, as each is built on the one before it: a query goes from
    // org_ through sender_ to data_, which reads files_. They are destroyed in reverse.
    OrgMemoryFiles files_;
    OrgData data_{files_};
    DispatchingSender sender_{data_};
    OrgQueryProxy org_{sender_};
};

TEST_F(Expansion, PicksBecomeEachReceiverOnceInTheOrderFirstMet)
{
    struct Case {
        const char* what;
        Ids picks;
        Ids receivers;
        int32_t emptySection;
    };
    // In the third case 10004 comes first, section 101 then adds only 10003, and the last pick
    // adds nothing. An emptySection of -1 means that no picked section was without users; 104 is
    // reported even when another pick supplies a receiver. An unknown user such as 10099 is
    // dropped without making the expansion fail.
    const Case cases[] = {
        {"users as picked", {10003, 10001}, {10003, 10001}, -1},
        {"a section stands for its subtree", {101}, {10003, 10004}, -1},
        {"a user again below a picked section", {10004, 101, 10003}, {10004, 10003}, -1},
        {"two sections over the same users", {102, 101}, {10003, 10004}, -1},
        {"a user picked twice", {10002, 10002}, {10002}, -1},
        {"an empty section beside a user", {104, 10003}, {10003}, 104},
        {"an empty section alone", {104}, {}, 104},
        {"a user no longer in the organisation", {10099, 10001}, {10001}, -1},
        {"nothing picked", {}, {}, -1},
    };
    for (const Case& c : cases) {
        const RecipientExpansion expansion = ExpandRecipients(org_, c.picks);
        EXPECT_EQ(c.receivers, expansion.receivers) << c.what;
        EXPECT_EQ(c.emptySection, expansion.emptySection) << c.what;
        EXPECT_FALSE(expansion.failed) << c.what;
    }
}

TEST_F(Expansion, TheRootReachesEveryUserOnce)
{
    // The picks overlap on purpose: 100 and 10000 both lie below 10. Sorting sets the order aside
    // but keeps duplicates, so a user reached twice would still fail the comparison.
    const RecipientExpansion expansion = ExpandRecipients(org_, {10, 100, 10000});
    std::vector<int32_t> sorted = expansion.receivers;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ((Ids{10000, 10001, 10002, 10003, 10004}), sorted);
}

// The host refuses every list: the picks cannot be expanded.
class RefusingSender : public OrgCommandSender {
public:
    // Sections are recognised and a count of 3 users is given, so the expansion gets as far as
    // asking for the list, which is then refused with 0 like any other command.
    intptr_t Send(int code, OrgCommandBlock* block) override
    {
        if (code == ORG_IS_SECTION) return block->id < ORG_FIRST_USER ? 1 : 0;
        if (code == ORG_COUNT_SUBTREE_USERS) {
            block->result = 3;
            return 1;
        }
        return 0;
    }
};

TEST(ExpansionRefused, ARefusedListFailsTheWhole)
{
    RefusingSender sender;
    OrgQueryProxy org(sender);
    // A refused list has to be told apart from an empty section: it sets failed, so that callers
    // do not take the receivers for complete.
    EXPECT_TRUE(ExpandRecipients(org, {100}).failed);
}

TEST(SendingDeletion, TakesTheEntriesWrittenAtOnceWithTheSameText)
{
    // Each other record differs from chosen in one respect, or in none: changed in its text, later
    // in its write time, empty in having no text.
    MessageRecord chosen, same, changed, later, empty;
    chosen.SetWriteTime(TimeValue(1000));
    chosen.SetText("本文");
    same.SetWriteTime(TimeValue(1000));
    same.SetText("本文");
    changed.SetWriteTime(TimeValue(1000));
    changed.SetText("変更した本文");
    later.SetWriteTime(TimeValue(2000));
    later.SetText("本文");
    empty.SetWriteTime(TimeValue(1000));
    // The list contains a null entry, which must be skipped. The result keeps the order of the
    // list and includes the chosen record itself.
    const std::vector<MessageRecord*> sending = {&chosen, &changed, nullptr, &same, &later, &empty};
    EXPECT_EQ((std::vector<MessageRecord*>{&chosen, &same}), EntriesAsWritten(chosen, sending));
}

// Writes a menu as one line so that a whole case compares as a string: a separator (command 0)
// becomes "-" and a greyed item gets "~" after its number, as in "135 21~ 10002".
std::string Menu(const MessageMenuFacts& facts)
{
    std::string text;
    for (const MessageMenuLine& line : MessageMenuLines(facts)) {
        if (!text.empty()) text += ' ';
        text += line.command == 0 ? std::string("-") : std::to_string(line.command);
        if (line.greyed) text += '~';
    }
    return text;
}

// Rights grey the items 10011 and 10012 of a message but do not remove them. Command 21 is enabled
// only for received mail on side 0 with mail on. With mail off, a mail row on side 0 gets the same
// menu as the space below the rows, and on side 1 the menu begins with 10001, without a leading
// separator.
TEST(MessageMenu, ItemsByRowSideKindAnswerRightsAndMail)
{
    struct Case {
        const char* what;
        MessageMenuFacts facts;
        const char* menu;
    };
    // {overRow, side, kind, hasAnswer, mayEdit, mailOn}
    const Case cases[] = {
        {"below the rows", {false, 0, 0, false, false, false}, "10010 - 10001 - 10101 10100"},
        {"below the rows, mail on",
         {false, 0, 0, false, false, true},
         "10010 10013 - 10001 - 135 21~ 10002 - 10101 10100"},
        {"own message",
         {true, 0, 0, false, true, false},
         "10010 10011 10012 - 10001 - 10101 10100"},
        {"another's message",
         {true, 0, 1, false, false, false},
         "10010 10011~ 10012~ - 10001 - 10101 10100"},
        {"message, mail on",
         {true, 0, 0, false, true, true},
         "10010 10013 10011 10012 - 10001 - 135 21~ 10002 - 10101 10100"},
        {"received mail, mail on",
         {true, 0, 3, false, false, true},
         "10010 10013 10014 10015 10016 - 10001 - 135 21 10002 - 10101 10100"},
        {"mail to send, mail on",
         {true, 0, 2, false, false, true},
         "10010 10013 10014 10015 10016 - 10001 - 135 21~ 10002 - 10101 10100"},
        {"received mail, mail off",
         {true, 0, 3, false, false, false},
         "10010 - 10001 - 10101 10100"},
        {"unanswered message", {true, 1, 0, false, false, false}, "10003 - 10001 - 10101 10100"},
        {"answered message", {true, 1, 1, true, false, false}, "10004 10005 - 10001 - 10101 10100"},
        {"mail to send, answer side",
         {true, 1, 2, false, false, true},
         "10001 - 135 21~ 10002 - 10101 10100"},
        {"received mail unanswered",
         {true, 1, 3, false, false, true},
         "10006 - 10001 - 135 21~ 10002 - 10101 10100"},
        {"received mail answered",
         {true, 1, 3, true, false, true},
         "10007 10008 10009 - 10001 - 135 21~ 10002 - 10101 10100"},
        {"received mail, answer side, mail off",
         {true, 1, 3, true, false, false},
         "10001 - 10101 10100"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.menu, Menu(c.facts)) << c.what;
}

TEST(MessageMenu, OnlyTheSenderAndHisSecretariesMayEdit)
{
    struct Case {
        const char* what;
        int32_t sender;
        bool hasStore;
        bool mayEdit;
    };
    // The user is 10002 and serves 10001 and 10005 as secretary. Without a store even the user's
    // own message may not be edited, so hasStore is needed in addition to a matching sender.
    const Case cases[] = {
        {"own message", 10002, true, true},
        {"of a user served as secretary", 10001, true, true},
        {"of another user", 10003, true, false},
        {"own, but no longer in the organisation", 10002, false, false},
        {"of a removed user once served", 10001, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mayEdit, MayEditMessage(c.sender, c.hasStore, 10002, {10001, 10005})) << c.what;
}

TEST(MessageMenu, CommandsRouteToTheirActions)
{
    using namespace MessageWindowCommand;
    struct Case {
        unsigned command;
        MessageAction action;
    };
    // Several commands share an action: deleting a mail takes the same path as deleting a message,
    // and changing a reply the same as writing one. The sort commands and unknown numbers, 0
    // included, give kNone.
    const Case cases[] = {
        {kNewMessage, MessageAction::kNewMessage},
        {kChangeMessage, MessageAction::kChangeMessage},
        {kDeleteMessage, MessageAction::kDeleteMessage},
        {kDeleteMail, MessageAction::kDeleteMessage},
        {kReply, MessageAction::kAnswer},
        {kChangeReply, MessageAction::kAnswer},
        {kDeleteReply, MessageAction::kDeleteAnswer},
        {kDeleteMail2, MessageAction::kDeleteAnswer},
        {kReplyDeadline, MessageAction::kDisplayPeriod},
        {kNewMail, MessageAction::kMail},
        {kPrint, MessageAction::kMail},
        {kAddressBook, MessageAction::kMail},
        {kSortDescending, MessageAction::kNone},
        {kSortAscending, MessageAction::kNone},
        {0, MessageAction::kNone},
        {4242, MessageAction::kNone},
    };
    // Compared as int so that a failure prints plain numbers, since a scoped enum has no stream
    // output of its own.
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(c.action), static_cast<int>(MessageActionOf(c.command)))
            << c.command;
}

}  // namespace
