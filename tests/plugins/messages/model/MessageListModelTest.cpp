// The list model: which messages the own user sees, for which picked users, within the
// display days, and the eight sorts, over stores loaded from the host's real data service.
#include "plugins/messages/model/MessageListModel.h"

#include "FakeOrganisation.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/MessageStore.h"
#include "plugins/messages/model/NameCache.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

const int32_t kVersion = 0x00010000;
// Relative to the working directory and deleted whole before each test, so two of these tests must
// not run at the same time in one directory.
const char kFolder[] = "model_data";

std::tm Noon(int day)
{
    std::tm local = {};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = day;
    local.tm_hour = 12;
    return local;
}

class MessageListModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::remove_all(kFolder);
        std::filesystem::create_directory(kFolder);
        // Levels outside 1 to 5, which no row or column of the authority matrix covers; the
        // visibility cases use level 0 as viewer and all three as targets.
        org_.users.push_back({10020, 210, 0, "level 0", 3});
        org_.users.push_back({10021, 210, 6, "level 6", 4});
        org_.users.push_back({10022, 210, -2, "level -2", 5});
    }

    // Builds the model over the shared organisation with its clock fixed at noon on 12 December
    // 2026. Stores are created here, so a test adds its users and links first.
    std::unique_ptr<MessageListModel> NewModel(int32_t own, int32_t days = 8, int32_t sort = 0)
    {
        std::unique_ptr<MessageListModel> model(new MessageListModel(
            link_, queries_, own, days, sort, kVersion, [] { return Noon(12); }));
        model->CreateStores();
        return model;
    }

    // The order of these members matters: queries_ is built from org_, names_ from queries_ and
    // link_ from service_, and members are constructed in the order they stand.
    FakeOrganisation org_ = FakeOrganisation::Demo();
    HostQueries queries_{org_};
    NameCache names_{queries_};
    ServiceDataSender service_{10005, 1, kFolder};
    DataServiceLink link_{service_};
};

// {viewer, level, secretary, secret, days}: levels of the demo organisation (10001 level 5,
// 10002 3, 10003 4, 10004 2, 10005 1), where a level sees its own and the levels above it
// (higher numbers) and one level below.
TEST_F(MessageListModelTest, VisibilityFollowsLevelsSecretariesSecrecyAndDays)
{
    // The matrix decides by levels: for the viewer 10002 with level 3 the row is 0, 1, 3, 3, 3, so
    // level 2 is seen and level 1 not. Serving 10005 as secretary admits that user all the same.
    const struct {
        const char* what;
        int32_t viewer;
        std::vector<int32_t> picked;
        std::vector<int32_t> serves;
        // By the cases below, 0 is an ordinary message, 1 a secret one, shown to its receiver and
        // hidden from a third user, and 2 a mail, hidden here from another user; 4 is not shown.
        int16_t kind;
        int32_t sender;
        int32_t receiver;
        // The user whose store is asked about the message. With 10003 and 10004 both picked, a
        // message between them is shown from the store of 10003 and not from that of 10004, so a
        // list made from both stores has it once.
        int32_t owner;
        int answeredDaysAgo;  // -1 not answered
        int32_t displayDays;
        int shown;
    } cases[] = {
        {"a level above", 10002, {10003}, {}, 0, 10003, 10004, 10003, -1, 8, 1},
        {"one level below", 10002, {10004}, {}, 0, 10004, 10001, 10004, -1, 8, 1},
        {"two levels below", 10002, {10005}, {}, 0, 10005, 10004, 10005, -1, 8, 0},
        {"two levels below, as secretary",
         10002,
         {10005},
         {10005},
         0,
         10005,
         10004,
         10005,
         -1,
         8,
         1},
        {"a section picked", 10002, {200}, {}, 0, 10003, 10001, 10003, -1, 8, 1},
        {"nothing picked", 10002, {}, {}, 0, 10002, 10003, 10002, -1, 8, 1},
        {"nothing picked, another's store", 10002, {}, {}, 0, 10003, 10004, 10003, -1, 8, 0},
        {"secret between two others", 10005, {10003, 10004}, {}, 1, 10003, 10004, 10003, -1, 8, 0},
        {"secret to the viewer", 10005, {10003, 10005}, {}, 1, 10003, 10005, 10003, -1, 8, 1},
        {"a mail of another", 10005, {10003}, {}, 2, 10003, 10003, 10003, -1, 8, 0},
        {"both picked: the lower id's store",
         10005,
         {10003, 10004},
         {},
         0,
         10003,
         10004,
         10003,
         -1,
         8,
         1},
        {"both picked: not the higher's",
         10005,
         {10003, 10004},
         {},
         0,
         10003,
         10004,
         10004,
         -1,
         8,
         0},
        {"store of a user not picked", 10005, {10003}, {}, 0, 10003, 10004, 10004, -1, 8, 0},
        {"receiver unknown", 10005, {10003}, {}, 0, 10003, 12345, 10003, -1, 8, 0},
        {"kind 4", 10005, {10003}, {}, 4, 10003, 10004, 10003, -1, 8, 0},
        {"answered 7 days ago", 10005, {10003}, {}, 0, 10003, 10004, 10003, 7, 8, 1},
        {"answered 8 days ago", 10005, {10003}, {}, 0, 10003, 10004, 10003, 8, 8, 0},
        {"answered 8 days ago, no limit", 10005, {10003}, {}, 0, 10003, 10004, 10003, 8, 0, 1},
        {"answered today, 1 day", 10005, {10003}, {}, 0, 10003, 10004, 10003, 0, 1, 1},
        {"viewer of level 0", 10020, {10003}, {}, 0, 10003, 10004, 10003, -1, 8, 0},
        {"target of level 0", 10005, {10020}, {}, 0, 10020, 10004, 10020, -1, 8, 0},
        {"target of level 6", 10005, {10021}, {}, 0, 10021, 10004, 10021, -1, 8, 0},
        {"target of level -2", 10005, {10022}, {}, 0, 10022, 10004, 10022, -1, 8, 0},
    };
    for (const auto& c : cases) {
        // The organisation is shared by the cases, so the links of the case before must go; the
        // model is built anew for each viewer and number of days.
        org_.links.clear();
        org_.links[c.viewer] = c.serves;
        std::unique_ptr<MessageListModel> model = NewModel(c.viewer, c.displayDays);
        model->SetSelectionIds(c.picked);
        MessageRecord record;
        record.SetKind(c.kind);
        record.SetSenderId(c.sender);
        record.SetReceiverId(c.receiver);
        // Days are counted by date with today as the first. With 8 days the span is 5 to 12
        // December: an answer on the 5th is shown, one on the 4th at 18:00 is not, although just 7
        // days and 18 hours have passed by noon on the 12th. An unanswered message gets no reply
        // time and the limit does not hide it.
        if (c.answeredDaysAgo >= 0)
            record.SetReplyTime(TimeValue(2026, 12, 12 - c.answeredDaysAgo, 18, 0, 0, -1));
        EXPECT_EQ(c.shown, model->IsShown(&record, c.owner)) << c.what;
    }
}

TEST_F(MessageListModelTest, StoresOfTheUsersInViewAreActive)
{
    org_.links[10002] = {10005};
    std::unique_ptr<MessageListModel> model = NewModel(10002);
    // 31 is neither a user nor a section of this organisation; it admits nobody but stays in the
    // selection, which is why two ids are counted and sent below.
    model->TakeSelection({210, 31});
    // 10004 (level 2) from section 210, 10005 through the link; the own user always.
    for (int32_t user : {10002, 10004, 10005})
        EXPECT_TRUE(model->FindStore(user)->IsActive()) << user;
    for (int32_t user : {10001, 10003}) EXPECT_FALSE(model->FindStore(user)->IsActive()) << user;
    EXPECT_EQ(2, model->Selection().GetCount());
    model->SendSelection();
    EXPECT_EQ((std::vector<int32_t>{2, 2, 210, 31}), org_.selected);
    EXPECT_FALSE(model->AnySelected({10003}));
    EXPECT_TRUE(model->AnySelected({10005}));
    // 31 days is the most and 32 is refused; sort states run from 0 to 7.
    EXPECT_EQ(0, model->SetDisplayDays(32));
    EXPECT_EQ(1, model->SetDisplayDays(31));
    EXPECT_EQ(0, model->SetSortState(8));
    EXPECT_EQ(0, model->SetSortState(-1));
}

// Five messages through the real data service; the own user (level 1) sees everybody. The
// display order of the users: 10001, 10002, 10003, 10005, 10004 (section, then order).
TEST_F(MessageListModelTest, EightSortsAndTheHostAskedOncePerRefresh)
{
    // 0 display days sets no limit, so the answer times do not decide which rows appear.
    std::unique_ptr<MessageListModel> model = NewModel(10005, 0);
    const struct {
        int32_t sender;
        int32_t receiver;
        int32_t written;
        int32_t answered;
    } messages[] = {{10002, 10003, 1000, 4000},
                    {10004, 10002, 2000, 0},
                    {10003, 10004, 3000, 2500},
                    {10005, 10001, 4000, 3500},
                    {10002, 10005, 5000, 0}};
    MessageStore writer(link_, names_, 10005, 0, kVersion, nullptr);
    for (size_t i = 0; i < 5; ++i) {
        MessageRecord record;
        record.SetSenderId(messages[i].sender);
        record.SetReceiverId(messages[i].receiver);
        record.SetSentTime(TimeValue(messages[i].written));
        record.SetWriteTime(TimeValue(messages[i].written));
        record.SetText(("m" + std::to_string(i + 1)).c_str());
        record.SetSubject("");
        int32_t key[3] = {};
        // Write fills in the key the message got. The answer below carries it as its message key,
        // which ties it to this message.
        ASSERT_EQ(0, writer.Write(record, MessageStore::kMessagePart, 0, key));
        if (messages[i].answered == 0) continue;
        record.SetMessageKey1(key[0]);
        record.SetMessageKey2(key[1]);
        record.SetMessageKey3(key[2]);
        record.SetReplyTime(TimeValue(messages[i].answered));
        record.SetReplyText("");
        record.SetReplySubject("");
        ASSERT_EQ(0, writer.Write(record, MessageStore::kAnswerPart, 0));
    }
    model->SetSelectionIds({ORG_ROOT_SECTION});
    // Five messages and three answers, read once for the sender and once for the receiver, make
    // 16.
    EXPECT_EQ(5 + 3 + 5 + 3, model->Refresh(nullptr) + 0) << "each entry under both users";
    model->RebuildList(false);
    ASSERT_EQ(5, model->GetListCount());

    // States go in pairs: 0 and 1 by written time, 2 and 3 by sender, 4 and 5 by answer time, 6
    // and 7 by receiver. The odd state is the exact reverse of the even one, ties included: 10002
    // sent both m1 and m5, which stand in that order at 2 and turned round at 3. At 4 the
    // unanswered m2 and m5 come first, then 2500, 3500 and 4000.
    const char* const expected[8] = {"m1 m2 m3 m4 m5", "m5 m4 m3 m2 m1", "m1 m5 m3 m4 m2",
                                     "m2 m4 m3 m5 m1", "m2 m5 m3 m4 m1", "m1 m4 m3 m5 m2",
                                     "m4 m2 m1 m5 m3", "m3 m5 m1 m2 m4"};
    auto rows = [&] {
        std::string texts;
        for (int i = 0; i < model->GetListCount(); ++i)
            texts += std::string(i ? " " : "") + model->GetListRecord(i)->GetText();
        return texts;
    };
    const int before = org_.comparisons + org_.commands;
    for (int32_t state = 0; state < 8; ++state) {
        ASSERT_EQ(1, model->SetSortState(state));
        EXPECT_EQ(expected[state], rows()) << state;
    }
    // The users' sections and the sections' places, asked once, then nothing more per
    // comparison.
    const int ranking = org_.comparisons + org_.commands - before;
    EXPECT_GT(ranking, 0);
    // 28 is the number of pairs among the eight users of the fixture, the count that comparing
    // every user with every other would reach.
    EXPECT_LE(ranking, 8 * 7 / 2);
    // All states again, backwards and ending at 0: the counters must not move, and the rows stand
    // in written order for the checks that follow.
    for (int32_t state = 7; state >= 0; --state) model->SetSortState(state);
    EXPECT_EQ(before + ranking, org_.comparisons + org_.commands);

    // Rows follow the stores: a new message goes to its place, a deleted one leaves.
    MessageRecord late;
    late.SetSenderId(10001);
    late.SetReceiverId(10005);
    // Written at 2500, between m2 at 2000 and m3 at 3000, so it must land there.
    late.SetSentTime(TimeValue(2500));
    late.SetWriteTime(TimeValue(2500));
    late.SetText("m6");
    late.SetSubject("");
    ASSERT_EQ(0, writer.Write(late, MessageStore::kMessagePart, 0));
    model->Refresh(nullptr);
    EXPECT_EQ("m1 m2 m6 m3 m4 m5", rows());
    ASSERT_EQ(0, writer.Write(*model->GetListRecord(0), MessageStore::kMessagePart, 2));
    model->Refresh(nullptr);
    EXPECT_EQ("m2 m6 m3 m4 m5", rows());
    // late was filled for writing and is not one of the list's own records, so it has no position
    // although its text is listed.
    EXPECT_EQ(-1, model->FindListPosition(&late, MessageListModel::kFindPosition));
}

// A whole organisation sorted by sender: each user costs the host one question (its
// section; its display order comes with the facts the refresh asks anyway) and each section a
// few comparisons, not a comparison sort of all users through the host.
TEST_F(MessageListModelTest, TheSortBySenderAsksOncePerUserAndFollowsTheHostsOrder)
{
    const int kSections = 30;
    const int kUsers = 300;
    for (int s = 0; s < kSections; ++s) org_.sections[300 + s] = {ORG_ROOT_SECTION, "s"};
    for (int i = 0; i < kUsers; ++i) {
        // Since 7 and 30 share no factor, each of the 30 sections gets ten users. Those of one
        // section are a multiple of 30 apart in i and so also share their display order: 20000 and
        // 20030 both get section 300 and order 0, and the id settles their place.
        const int32_t section = 300 + (i * 7) % kSections;
        org_.users.push_back({20000 + i, section, 3, "u", static_cast<uint32_t>(i * 13 % 5)});
    }
    MessageStore writer(link_, names_, 10005, 0, kVersion, nullptr);
    for (int i = 0; i < kUsers; ++i) {
        MessageRecord record;
        record.SetSenderId(20000 + i);
        record.SetReceiverId(10005);
        record.SetSentTime(TimeValue(1000 + i));
        record.SetWriteTime(TimeValue(1000 + i));
        record.SetText("m");
        record.SetSubject("");
        ASSERT_EQ(0, writer.Write(record, MessageStore::kMessagePart, 0));
    }
    std::unique_ptr<MessageListModel> model = NewModel(10005, 0);
    model->SetSelectionIds({ORG_ROOT_SECTION});
    ASSERT_GE(model->Refresh(nullptr), 0);
    model->RebuildList(false);
    ASSERT_EQ(kUsers, model->GetListCount());

    const int before = org_.comparisons + org_.commands;
    ASSERT_EQ(1, model->SetSortState(2));
    const int asked = org_.comparisons + org_.commands - before;
    EXPECT_GT(asked, 0);
    // At most 300 + 30 * 8 = 540 questions; a comparison sort of 300 users through the host would
    // need around two thousand.
    EXPECT_LE(asked, kUsers + kSections * 8) << "one question a user, a few a section";
    ASSERT_EQ(1, model->SetSortState(3));
    ASSERT_EQ(1, model->SetSortState(2));
    EXPECT_EQ(before + asked, org_.comparisons + org_.commands);

    // Section, then display order, then id.
    auto place = [&](int i) {
        const FakeUser* user = org_.User(model->GetListRecord(i)->GetSenderId());
        return std::make_tuple(user->section, user->order, user->id);
    };
    for (int i = 1; i < kUsers; ++i) EXPECT_LT(place(i - 1), place(i)) << i;
}

// The progress of a refresh counts the users in view, not the own user nor the users served
// only as secretary; a store that leaves the view is released and emptied.
TEST_F(MessageListModelTest, ARefreshStepsOncePerUserInViewAndReleasesTheOthers)
{
    class Steps : public RefreshProgress {
    public:
        void Begin(int total) override { log += "begin " + std::to_string(total); }
        void Step(int done) override { log += " step " + std::to_string(done); }
        void End() override { log += " end"; }
        std::string log;
    };
    // 10005 is in view through this link alone and 10002 is the own user; neither counts as a
    // step, so the total is 1 for the single user picked.
    org_.links[10002] = {10005};
    MessageStore writer(link_, names_, 10003, 0, kVersion, nullptr);
    MessageRecord record;
    record.SetSenderId(10003);
    record.SetReceiverId(10004);
    record.SetText("between two others");
    record.SetSubject("");
    ASSERT_EQ(0, writer.Write(record, MessageStore::kMessagePart, 0));

    std::unique_ptr<MessageListModel> model = NewModel(10002);
    model->TakeSelection({10003});
    Steps steps;
    // The message also lies under 10004, but that user is not in view, so one entry is read.
    EXPECT_EQ(1, model->Refresh(&steps));
    EXPECT_EQ("begin 1 step 1 end", steps.log);
    EXPECT_EQ(1, model->FindStore(10003)->GetCount());
    model->RebuildList(true);
    ASSERT_EQ(1, model->GetListCount());
    EXPECT_STREQ("伊藤直子", model->GetListRecord(0)->GetReceiverName());

    model->TakeSelection({10004});
    // One log for two refreshes: the first, with 10004 in view, writes the text checked below and
    // the second, with nobody picked, must add nothing.
    Steps none;
    model->Refresh(&none);
    EXPECT_EQ(0, model->FindStore(10003)->GetCount());
    model->TakeSelection({});
    model->Refresh(&none);
    EXPECT_EQ("begin 1 step 1 end", none.log);  // nothing shown without users in view
}

// Messages between the demo's users, each written to its sender's item.
void WriteMessages(MessageStore& writer, const std::vector<std::pair<int32_t, int32_t>>& pairs)
{
    // Times rise by 1000, so the pairs stand in written order in sort state 0, and a text such as
    // 10001>10003 names both users.
    int32_t written = 1000;
    for (const auto& pair : pairs) {
        MessageRecord record;
        record.SetSenderId(pair.first);
        record.SetReceiverId(pair.second);
        record.SetSentTime(TimeValue(written));
        record.SetWriteTime(TimeValue(written));
        record.SetText((std::to_string(pair.first) + ">" + std::to_string(pair.second)).c_str());
        record.SetSubject("");
        ASSERT_EQ(0, writer.Write(record, MessageStore::kMessagePart, 0));
        written += 1000;
    }
}

std::vector<std::string> RowTexts(const MessageListModel& model)
{
    std::vector<std::string> texts;
    for (int i = 0; i < model.GetListCount(); ++i)
        texts.push_back(model.GetListRecord(i)->GetText());
    return texts;
}

// A pick admits its users in id order, one store a step here: every step lists only rows of
// the whole pick, in its order and none twice, and the last leaves the list that a refresh
// at once gives. A pick that keeps fewer users releases the others' stores in its steps.
TEST_F(MessageListModelTest, APickInStepsListsOnlyAndInTheEndAllOfWhatTheWholePickLists)
{
    MessageStore writer(link_, names_, 10005, 0, kVersion, nullptr);
    WriteMessages(writer, {{10001, 10003},
                           {10003, 10005},
                           {10004, 10002},
                           {10005, 10001},
                           {10002, 10004},
                           {10004, 10001}});
    // The whole pick at once on a second PC of the user, whose service hands out the same
    // entries afresh.
    ServiceDataSender secondPc(10005, 2, kFolder);
    DataServiceLink secondLink(secondPc);
    MessageListModel whole(secondLink, queries_, 10005, 0, 0, kVersion, [] { return Noon(12); });
    whole.CreateStores();
    whole.TakeSelection({ORG_ROOT_SECTION});
    ASSERT_GE(whole.Refresh(nullptr), 0);
    whole.RebuildList(false);
    const std::vector<std::string> expected = RowTexts(whole);
    ASSERT_EQ(6u, expected.size());

    std::unique_ptr<MessageListModel> model = NewModel(10005, 0);
    // With false the picked users wait instead of entering the view at once: the five of the demo
    // and the three added by SetUp make 8, those with levels outside 1 to 5 included.
    model->TakeSelection({ORG_ROOT_SECTION}, false);
    EXPECT_EQ(8, model->WaitingCount());
    EXPECT_EQ(0, model->ViewUsers().GetCount());
    EXPECT_TRUE(model->AnySelected({10003})) << "a waiting user counts";
    model->BeginRefresh();
    int steps = 0;
    std::vector<std::string> before;
    while (model->PassOpen()) {
        ASSERT_GE(model->RefreshStep([] { return false; }), 0);
        ++steps;
        const std::vector<std::string> rows = RowTexts(*model);
        // The rows are the whole list's, in its order, and keep what the steps before listed.
        std::vector<std::string> inOrder;
        // Picks from the whole list the texts this step shows. Because the six texts differ,
        // equality with the rows rules out a foreign row, a wrong order and a double at once.
        for (const std::string& text : expected) {
            if (std::find(rows.begin(), rows.end(), text) != rows.end()) inOrder.push_back(text);
        }
        EXPECT_EQ(inOrder, rows) << "step " << steps;
        for (const std::string& text : before)
            EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), text)) << text;
        before = rows;
    }
    EXPECT_EQ(8, steps) << "a user a step";
    EXPECT_EQ(0, model->WaitingCount());
    // Compared before and after RebuildList, so the steps alone must have finished the list and a
    // rebuild must not change it.
    EXPECT_EQ(expected, RowTexts(*model));
    model->RebuildList(false);
    EXPECT_EQ(expected, RowTexts(*model));

    model->ClearList();
    model->TakeSelection({10003}, false);
    model->BeginRefresh();
    while (model->PassOpen()) ASSERT_GE(model->RefreshStep([] { return false; }), 0);
    // The own message 10005>10001 is missing because neither of its users is picked; the own store
    // is still watched, as the last check shows.
    EXPECT_EQ((std::vector<std::string>{"10001>10003", "10003>10005"}), RowTexts(*model));
    for (int32_t gone : {10001, 10002, 10004}) {
        EXPECT_FALSE(model->FindStore(gone)->IsWatched()) << gone;
        EXPECT_EQ(0, model->FindStore(gone)->GetCount()) << gone;
    }
    EXPECT_TRUE(model->FindStore(10005)->IsWatched()) << "the own store stays";
}

// With one row, only that row's own record is found in it.
TEST_F(MessageListModelTest, OneRowIsFoundOnlyForItsOwnRecord)
{
    std::unique_ptr<MessageListModel> model = NewModel(10005);
    model->SetSelectionIds({});
    MessageStore writer(link_, names_, 10005, 0, kVersion, nullptr);
    MessageRecord record;
    record.SetSenderId(10005);
    record.SetReceiverId(10001);
    record.SetText("only");
    record.SetSubject("");
    ASSERT_EQ(0, writer.Write(record, MessageStore::kMessagePart, 0));
    model->Refresh(nullptr);
    ASSERT_EQ(1, model->GetListCount());
    EXPECT_EQ(0, model->FindListPosition(model->GetListRecord(0), MessageListModel::kFindPosition));
    // The record written has the same text but is not the list's own; with a single row a search
    // could otherwise settle on position 0 without comparing.
    EXPECT_EQ(-1, model->FindListPosition(&record, MessageListModel::kFindPosition));
    MessageRecord copy;
    EXPECT_TRUE(model->CopyListRecord(0, &copy));
    EXPECT_STREQ("only", copy.GetText());
}

}  // namespace
