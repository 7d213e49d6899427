// The window's work on the data side without a window: the picks of the organisation pane
// (which users load everything, which only their changes, which are left out) and the store
// cycle against a store whose answers the test scripts, with the boxes answered behind the
// message box seam. Data through the host's real data service on a data folder.
#include "plugins/activity/model/ActivitySession.h"
#include "plugins/activity/model/ActivityStoreCycle.h"

#include "ActivityTestSupport.h"
#include "foundation/ByteOrder.h"
#include "foundation/DataRequest.h"
#include "foundation/MessageBoxSeam.h"
#include "plugins/activity/model/ActivityClock.h"
#include "plugins/activity/model/LabelWindows.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const uint32_t kVersion = 0x00010000;
const int64_t kNow = 1767225600;  // 2026-01-01 09:00 in UTC+9
const int kRetry = 4;
const int kCancel = 2;

// The data messages on their way to the real service: each query logged as "<mode> <owner>",
// and the answers of the next stores scripted (0 lets the store through; with applied set, a
// store goes through and then answers as scripted, as when the server's answer is lost).
class ScriptedStore : public DataMessageSender {
public:
    explicit ScriptedStore(DataMessageSender& service) : service_(service) {}

    intptr_t Send(unsigned int message, DataRequest* request, intptr_t lParam) override
    {
        if (message == MainWindowMessage::UM_DATA_QUERY)
            queries.push_back(std::to_string(lParam) + " " + std::to_string(request->GetKey0()));
        if (message == MainWindowMessage::UM_DATA_STORE) {
            ++stores;
            if (!answers.empty()) {
                const intptr_t answer = answers.front();
                answers.pop_front();
                if (answer != 0 && applied) service_.Send(message, request, lParam);
                if (answer != 0) return answer;
            }
        }
        return service_.Send(message, request, lParam);
    }

    std::deque<intptr_t> answers;
    std::vector<std::string> queries;
    int stores = 0;
    bool applied = false;

private:
    DataMessageSender& service_;
};

struct Box {
    std::string text, caption;
    unsigned flags;
};

// The boxes shown, answered from a script (OK when it runs out); a tick is tried inside each.
std::vector<Box> g_boxes;
std::deque<int> g_answers;
ActivitySession* g_ticked = nullptr;
int g_tickAnswers = 0;

int AnswerBox(void*, const char* text, const char* caption, unsigned flags)
{
    g_boxes.push_back(Box{text, caption, flags});
    if (g_ticked != nullptr) g_tickAnswers += g_ticked->Tick();
    if (g_answers.empty()) return 1;
    const int answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

class TestFeedback : public ActivityFeedback {
public:
    std::string TextOf(Text text) override
    {
        static const char* const kTexts[] = {"gone",
                                             "gone caption",
                                             "store caption",
                                             "create failed",
                                             "change failed",
                                             "delete failed",
                                             "complete failed",
                                             "uncomplete failed",
                                             "erased",
                                             "erased caption",
                                             "not shown",
                                             "not shown caption",
                                             "create refused",
                                             "change refused",
                                             "delete refused",
                                             "complete refused",
                                             "uncomplete refused"};
        return kTexts[text];
    }
    void* BoxOwner() override { return nullptr; }
    void SetBusy(int busy) override { busy_ += busy ? 1 : -1; }
    void BeginProgress(int total) override { progress.push_back("of " + std::to_string(total)); }
    void StepProgress(int done) override { progress.push_back(std::to_string(done)); }
    void EndProgress() override { progress.push_back("end"); }

    std::vector<std::string> progress;
    int Busy() const { return busy_; }

private:
    int busy_ = 0;
};

class ActivityCycleTest : public ::testing::Test {
protected:
    ActivityCycleTest()
    {
        fs::remove_all(kFolder);
        fs::create_directory(kFolder);
        g_boxes.clear();
        g_answers.clear();
        g_ticked = nullptr;
        g_tickAnswers = 0;
        previous_ = SetMessageBoxHandler(AnswerBox);
    }
    ~ActivityCycleTest() override
    {
        SetMessageBoxHandler(previous_ == AnswerBox ? nullptr : previous_);
    }

    ActivityKey StoreElsewhere(int32_t requester, int32_t worker, const char* title)
    {
        const ActivityKey key = StoreActivityElsewhere(&otherLink_, kNow, requester, worker, title,
                                                       static_cast<int32_t>(kNow + 86400 * 30));
        EXPECT_FALSE(key.IsZero());
        return key;
    }

    void SaveSelection(int32_t user, std::vector<int32_t> ids)
    {
        UserSettings settings(otherLink_, 3, "Mirrel", user, kVersion);
        std::vector<uint8_t> bytes;
        for (int32_t id : ids) ByteOrder::Append32(&bytes, static_cast<uint32_t>(id));
        static const uint8_t kNothing = 0;
        settings.Set("SELECTSYS", static_cast<int32_t>(bytes.size()),
                     bytes.empty() ? &kNothing : bytes.data());
        settings.Save();
    }

    std::unique_ptr<ActivitySession> Started(int32_t user, int32_t section)
    {
        pc_.FetchUpdates();
        std::unique_ptr<ActivitySession> session(
            new ActivitySession(link_, host_, org_, clock_, kVersion, user, section));
        session->SetViews(nullptr, nullptr, &labels_, nullptr);
        session->Start();
        store_.queries.clear();
        return session;
    }

    static std::vector<std::string> Titles(const ActivityCollection& collection)
    {
        std::vector<std::string> titles;
        for (int i = 0; i < collection.RowCount(); ++i)
            titles.push_back(collection.RowAt(i)->Data().title);
        std::sort(titles.begin(), titles.end());
        return titles;
    }

    static std::vector<int32_t> Users(const ActivityCollection& collection)
    {
        std::vector<int32_t> users;
        for (int i = 0; i < collection.PairCount(); ++i) users.push_back(collection.PairAt(i).user);
        std::sort(users.begin(), users.end());
        return users;
    }

    // The row item with that title, as a copy to store.
    static ActivityItem RowCopy(const ActivityCollection& collection, const std::string& title)
    {
        for (int i = 0; i < collection.RowCount(); ++i) {
            if (collection.RowAt(i)->Data().title == title) return *collection.RowAt(i);
        }
        ADD_FAILURE() << "no row " << title;
        return ActivityItem();
    }

    static constexpr const char* kFolder = "activity_cycle_data";
    FixedActivityClock clock_{kNow, 9 * 3600};
    TestOrganisation org_;
    RecordingHost host_;
    KeptLabels labels_{1280};
    ServiceDataSender pc_{10002, 1, kFolder};
    ScriptedStore store_{pc_};
    DataServiceLink link_{store_};
    ServiceDataSender otherPc_{10003, 2, kFolder};
    DataServiceLink otherLink_{otherPc_};
    TestFeedback feedback_;
    MessageBoxHandler previous_ = nullptr;
};

// User 10001 (level 3, secretary of 10000) picks sections, users and a favourites list: users
// he may not see (level 1, 10003) are left out, users selected already only have their
// changes read, dropped ones are released with their rows.
TEST_F(ActivityCycleTest, PicksLoadWhatTheRightsRuleAllows)
{
    StoreElsewhere(10000, 10001, "a");
    StoreElsewhere(10002, 10002, "b");
    StoreElsewhere(10003, 10004, "c");
    StoreElsewhere(10004, 10004, "d");
    StoreElsewhere(10003, 10003, "e");
    std::unique_ptr<ActivitySession> session = Started(10001, 100);
    ActivityCollection& collection = session->Collection();
    using Strings = std::vector<std::string>;
    struct Step {
        const char* what;
        uintptr_t add;
        int32_t id;
        std::vector<int32_t> hostSelection;  // the pane's selection the session reads back
        intptr_t hostCount;
        std::vector<int32_t> users;
        Strings titles;
        Strings queries;  // "<mode> <owner>", in order
        Strings progress;
    };
    // clang-format off
    const Step steps[] = {
        {"section 101: 10003 left out", 1, 101, {10001, 101}, 2, {10001, 10004}, {"a", "c", "d"},
         {"0 10004"}, {"of 1", "1", "end"}},
        {"the root: two loaded, two re-read", 1, 10, {10}, 1, {10000, 10001, 10002, 10004},
         {"a", "b", "c", "d"}, {"0 10000", "2 10001", "0 10002", "2 10004"},
         {"of 4", "1", "2", "3", "4", "end"}},
        {"10003 alone: refused", 1, 10003, {10, 10003}, 2, {10000, 10001, 10002, 10004},
         {"a", "b", "c", "d"}, {}, {"of 1", "1", "end"}},
        {"10002 dropped", 0, 10002, {10000, 10001, 101}, 3, {10000, 10001, 10004},
         {"a", "c", "d"}, {}, {}},
        {"section 100 dropped", 0, 100, {101}, 1, {10004}, {"c", "d"}, {}, {}},
        {"a favourites list: 10002 added", 1, 31, {10002, 101}, 2, {10002, 10004},
         {"b", "c", "d"}, {"0 10002"}, {"of 2", "1", "2", "end"}},
        {"a favourites list, count 0", 1, 32, {}, 0, {}, {}, {}, {}},
        {"a favourites list, count -1", 1, 33, {10002}, -1, {}, {}, {}, {}},
        {"an unknown user", 1, 12345, {}, 0, {}, {}, {}, {}},
        {"a favourites list again", 1, 31, {10002}, 1, {10002}, {"b"}, {"0 10002"},
         {"of 1", "1", "end"}},
        {"10002 with an add of 2: dropped", 2, 10002, {}, 0, {}, {}, {}, {}},
    };
    // clang-format on
    for (const Step& step : steps) {
        store_.queries.clear();
        feedback_.progress.clear();
        host_.selection = step.hostSelection;
        host_.selectionCount = step.hostCount;
        EXPECT_EQ(1, session->SelectionChanged(step.add, step.id, &feedback_)) << step.what;
        EXPECT_EQ(step.users, Users(collection)) << step.what;
        EXPECT_EQ(step.titles, Titles(collection)) << step.what;
        EXPECT_EQ(step.queries, store_.queries) << step.what;
        EXPECT_EQ(step.progress, feedback_.progress) << step.what;
        EXPECT_EQ(0, feedback_.Busy()) << step.what;
        // The pane's selection is kept as the host gives it (nothing for a count of 0 or less).
        const std::vector<int32_t> kept =
            step.hostCount > 0 ? step.hostSelection : std::vector<int32_t>();
        EXPECT_EQ(kept, session->StoreLink().Ids()) << step.what;
    }
}

// A re-logon reads the level, section and names again and takes the pane's selection anew.
TEST_F(ActivityCycleTest, AReloadTakesThePanesSelection)
{
    StoreElsewhere(10002, 10002, "b");
    StoreElsewhere(10004, 10004, "d");
    std::unique_ptr<ActivitySession> session = Started(10001, 100);
    host_.selection = {10004};
    host_.selectionCount = 1;
    org_.levels[10001] = 5;
    EXPECT_EQ(0, session->Reload());
    EXPECT_EQ(5, session->Rights().GetLevel());
    EXPECT_EQ(std::vector<int32_t>{10004}, Users(session->Collection()));
    EXPECT_EQ(std::vector<std::string>{"d"}, Titles(session->Collection()));
    EXPECT_TRUE(feedback_.progress.empty());
    // A count the organisation cannot hold ends the reload with the selection as it was.
    host_.selectionCount = 1 << 30;
    EXPECT_EQ(0, session->Reload());
    EXPECT_EQ(std::vector<int32_t>{10004}, Users(session->Collection()));
}

// The store's answers and the user's answers to the boxes, one case each, on 10002's own
// activity: what is shown, what the store result is, and what the list then holds.
TEST_F(ActivityCycleTest, StoresAnswerEveryResultOfTheStore)
{
    struct Case {
        const char* what;
        ActivityStoreCycle::Kind kind;
        ActivityStoreCycle::Completion completion;
        std::deque<intptr_t> store;
        std::deque<int> answers;
        intptr_t result;
        std::vector<std::string> boxes;  // texts
        int stores;
        bool completedAfter;   // the activity as the list holds it afterwards
        bool applied = false;  // the failed stores went through
        int reads = 1;         // the reads of the changes
    };
    // clang-format off
    const Case cases[] = {
        {"stored", ActivityStoreCycle::kChange, ActivityStoreCycle::kComplete, {0}, {}, 0, {}, 1,
         true},
        {"deleted meanwhile", ActivityStoreCycle::kChange, ActivityStoreCycle::kComplete, {10}, {},
         10, {"gone"}, 1, false},
        {"changed meanwhile", ActivityStoreCycle::kChange, ActivityStoreCycle::kUncomplete, {20},
         {}, 20, {"gone"}, 1, false},
        {"failed, then Retry", ActivityStoreCycle::kChange, ActivityStoreCycle::kComplete,
         {-10, 0}, {kRetry}, 0, {"complete refused"}, 2, true},
        {"failed, then Cancel", ActivityStoreCycle::kChange, ActivityStoreCycle::kComplete, {-10},
         {kCancel}, -10, {"complete refused"}, 1, false},
        {"failed twice", ActivityStoreCycle::kChange, ActivityStoreCycle::kNoCompletion,
         {-10, -3, 0}, {kRetry, kRetry}, 0, {"change refused", "change failed"}, 3, true},
        // The answer lost on the way: the record read again tells what is true.
        {"applied, answer lost", ActivityStoreCycle::kChange, ActivityStoreCycle::kComplete, {-2},
         {}, 0, {}, 1, true, true, 2},
        {"not applied, answer lost", ActivityStoreCycle::kChange, ActivityStoreCycle::kComplete,
         {-2}, {kCancel}, -2, {"complete failed"}, 1, false, false, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        fs::remove_all(kFolder);
        fs::create_directory(kFolder);
        ServiceDataSender pc(10002, 1, kFolder);
        ScriptedStore store(pc);
        DataServiceLink link(store);
        StoreElsewhere(10002, 10002, "own");
        pc.FetchUpdates();
        ActivitySession session(link, host_, org_, clock_, kVersion, 10002, 100);
        session.SetViews(nullptr, nullptr, &labels_, nullptr);
        session.Start();
        ActivityItem item = RowCopy(session.Collection(), "own");
        item.SetState(ActivityItem::kChanged);
        item.ToggleCompleted();
        g_boxes.clear();
        g_answers = c.answers;
        g_ticked = &session;
        store.answers = c.store;
        store.applied = c.applied;
        store.queries.clear();
        ActivityStoreCycle cycle(session, feedback_);
        const ActivityStoreCycle::Outcome outcome =
            cycle.StoreItem(c.kind, c.completion, false, &item, nullptr);
        g_ticked = nullptr;
        EXPECT_EQ(c.result, outcome.result) << c.what;
        std::vector<std::string> texts;
        for (const Box& box : g_boxes) {
            texts.push_back(box.text);
            const bool retry = box.text.find("failed") != std::string::npos ||
                               box.text.find("refused") != std::string::npos;
            EXPECT_EQ(retry ? "store caption" : "gone caption", box.caption) << c.what;
            EXPECT_EQ(retry ? 0x15u : 0x40u, box.flags) << c.what;
        }
        EXPECT_EQ(c.boxes, texts) << c.what;
        EXPECT_EQ(c.stores, store.stores) << c.what;
        // A tick inside a box changed nothing, and read nothing.
        EXPECT_EQ(0, g_tickAnswers) << c.what;
        EXPECT_EQ(std::vector<std::string>(c.reads, "2 10002"), store.queries) << c.what;
        ASSERT_EQ(1, session.Collection().RowCount()) << c.what;
        EXPECT_EQ(c.completedAfter, session.Collection().RowAt(0)->IsCompleted()) << c.what;
        EXPECT_EQ(c.result == 0 ? 0 : -1, outcome.row) << c.what;
        EXPECT_FALSE(session.Held()) << c.what;
        EXPECT_EQ(0, feedback_.Busy()) << c.what;
    }
}

// A create, a delete, and an activity whose parties nobody selected.
TEST_F(ActivityCycleTest, CreateAndDelete)
{
    StoreElsewhere(10002, 10002, "own");
    std::unique_ptr<ActivitySession> session = Started(10002, 100);
    ActivityCollection& collection = session->Collection();
    ActivityStoreCycle cycle(*session, feedback_);

    ActivityItem created = RowCopy(collection, "own");
    ActivityItem::Values values = created.Data();
    values.title = "new";
    values.state = ActivityItem::kNew;
    created.Set(nullptr, values, kNow);
    created.SetKey(ActivityKey());
    ActivityStoreCycle::Outcome outcome = cycle.StoreItem(
        ActivityStoreCycle::kCreate, ActivityStoreCycle::kNoCompletion, false, &created, nullptr);
    EXPECT_EQ(0, outcome.result);
    EXPECT_FALSE(created.Key().IsZero());
    ASSERT_GE(outcome.row, 0);
    EXPECT_EQ("new", collection.RowAt(outcome.row)->Data().title);
    EXPECT_TRUE(g_boxes.empty());

    // A failed create offers Retry with its own text, which names no server when the folder
    // refused it; Cancel stores nothing.
    ActivityItem failed = created;
    failed.SetKey(ActivityKey());
    store_.answers = {-10};
    g_answers = {kCancel};
    outcome = cycle.StoreItem(ActivityStoreCycle::kCreate, ActivityStoreCycle::kNoCompletion, false,
                              &failed, nullptr);
    EXPECT_EQ(-10, outcome.result);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("create refused", g_boxes[0].text);
    EXPECT_EQ(2, collection.RowCount());

    // Deleted: the row goes.
    ActivityItem deleted = RowCopy(collection, "new");
    deleted.SetState(ActivityItem::kDeleted);
    outcome = cycle.StoreItem(ActivityStoreCycle::kDelete, ActivityStoreCycle::kNoCompletion, false,
                              &deleted, nullptr);
    EXPECT_EQ(0, outcome.result);
    EXPECT_EQ(-1, outcome.row);
    EXPECT_EQ(std::vector<std::string>{"own"}, Titles(collection));

    // Between two users nobody selected: stored, and told that it cannot be shown.
    g_boxes.clear();
    ActivityItem elsewhere = created;
    ActivityParty other = elsewhere.Data().worker;
    other.user = 10004;
    other.section = 103;
    elsewhere.SetRequester(other);
    elsewhere.SetWorker(other);
    elsewhere.SetKey(ActivityKey());
    outcome = cycle.StoreItem(ActivityStoreCycle::kCreate, ActivityStoreCycle::kNoCompletion, false,
                              &elsewhere, nullptr);
    EXPECT_EQ(0, outcome.result);
    EXPECT_EQ(-1, outcome.row);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("not shown", g_boxes[0].text);
    EXPECT_EQ("not shown caption", g_boxes[0].caption);
    EXPECT_EQ(-1, cycle
                      .StoreItem(ActivityStoreCycle::kCreate, ActivityStoreCycle::kNoCompletion,
                                 false, nullptr, nullptr)
                      .result);
}

// A new worker moves the activity: a delete, then an add. When the add is given up, the old
// record is stored back as it was and the activity stays; only when that fails too is the
// user told that it was erased.
TEST_F(ActivityCycleTest, AMovedActivityIsNeverLost)
{
    struct Case {
        const char* what;
        std::deque<intptr_t> store;  // delete, add..., store back
        std::deque<int> answers;
        intptr_t result;
        std::vector<std::string> boxes;
        std::set<int32_t> workersAfter;  // the workers of what another PC then reads
    };
    // clang-format off
    const Case cases[] = {
        {"moved", {0, 0}, {}, 0, {}, {10003}},
        {"add cancelled", {0, -10, 0}, {kCancel}, -10, {"change refused"}, {10002}},
        {"add and store back failed", {0, -10, -10}, {kCancel}, -10,
         {"change refused", "erased"}, {}},
        {"deleted meanwhile", {10}, {}, 10, {"gone"}, {10002}},
        {"delete cancelled", {-10}, {kCancel}, -10, {"change refused"}, {10002}},
    };
    // clang-format on
    for (const Case& c : cases) {
        fs::remove_all(kFolder);
        fs::create_directory(kFolder);
        ServiceDataSender pc(10002, 1, kFolder);
        ScriptedStore store(pc);
        DataServiceLink link(store);
        const ActivityKey key = StoreElsewhere(10002, 10002, "moving");
        pc.FetchUpdates();
        ActivitySession session(link, host_, org_, clock_, kVersion, 10002, 100);
        session.SetViews(nullptr, nullptr, &labels_, nullptr);
        session.Start();
        const ActivityItem old = RowCopy(session.Collection(), "moving");
        ActivityItem moved = old;
        moved.SetState(ActivityItem::kChanged);
        ActivityParty worker = moved.Data().worker;
        worker.user = 10003;
        worker.section = 102;
        moved.SetWorker(worker);
        g_boxes.clear();
        g_answers = c.answers;
        store.answers = c.store;
        ActivityStoreCycle cycle(session, feedback_);
        const ActivityStoreCycle::Outcome outcome = cycle.StoreItem(
            ActivityStoreCycle::kChange, ActivityStoreCycle::kNoCompletion, false, &moved, &old);
        EXPECT_EQ(c.result, outcome.result) << c.what;
        std::vector<std::string> texts;
        for (const Box& box : g_boxes) texts.push_back(box.text);
        EXPECT_EQ(c.boxes, texts) << c.what;
        if (c.boxes.size() == 2) {
            EXPECT_EQ("erased caption", g_boxes[1].caption) << c.what;
            EXPECT_EQ(0x10u, g_boxes[1].flags) << c.what;
        }
        // What another PC now reads of 10002's and 10003's activities.
        ServiceDataSender reader(10004, 3, kFolder);
        DataServiceLink readerLink(reader);
        std::set<int32_t> workers;
        for (int32_t owner : {10002, 10003}) {
            DataRequest request(kRecordKindActivity, "activity0100", owner);
            readerLink.Query(&request, kQueryAllRecords);
            for (int i = 0; i < request.GetBlockCount(); ++i) {
                DecodedActivity record;
                ASSERT_EQ(
                    1, ActivityRecordCodec(&readerLink)
                           .ReadRecord(request.GetBlock(i),
                                       static_cast<int32_t>(request.GetBlockLength(i)), &record));
                workers.insert(record.worker);
                // Stored back, it has the key it had.
                if (record.worker == 10002) {
                    EXPECT_EQ(key,
                              ActivityKey::FromWords(record.key[0], record.key[1], record.key[2]))
                        << c.what;
                }
            }
            readerLink.FreeBlocks(&request);
        }
        EXPECT_EQ(c.workersAfter, workers) << c.what;
    }
}

// The host's display order may call two users of different sections equal, so that the
// ordered search misses the stored row: it is then found by its key.
TEST_F(ActivityCycleTest, TheStoredRowIsFoundByKeyWhenTheOrderMissesIt)
{
    // An order that answers differently once the rows were sorted, as a host whose display
    // orders tie across sections can.
    class FickleOrder : public ActivityRowOrder {
    public:
        int Compare(const ActivityItem& a, const ActivityItem& b) override
        {
            const int byTitle = a.Data().title.compare(b.Data().title);
            const int sign = byTitle < 0 ? -1 : (byTitle > 0 ? 1 : 0);
            return flipped ? -sign : sign;
        }
        bool flipped = false;
    } order;
    for (const char* title : {"p", "q", "r", "s", "t"}) StoreElsewhere(10002, 10002, title);
    std::unique_ptr<ActivitySession> session = Started(10002, 100);
    session->SetViews(nullptr, &order, &labels_, nullptr);
    session->Collection().RebuildRows();
    order.flipped = true;
    ActivityItem item = RowCopy(session->Collection(), "q");
    EXPECT_EQ(1, session->Collection().FindRow(item));
    item = RowCopy(session->Collection(), "s");
    EXPECT_EQ(3, session->Collection().FindRow(item));
    ActivityItem unknown = item;
    unknown.SetKey(ActivityKey::FromWords(99, 99, 99));
    EXPECT_EQ(-1, session->Collection().FindRow(unknown));
}

}  // namespace
