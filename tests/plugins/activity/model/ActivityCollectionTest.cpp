// The collection: merging, the views, the display deadline and due state by the local date,
// the selected pairs and the labels' books.
#include "plugins/activity/model/ActivityCollection.h"

#include "ActivityTestSupport.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "plugins/activity/model/ActivityClock.h"
#include "plugins/activity/model/LabelWindows.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

// The user the collection is built for. Make puts this user in section 100 and everyone else in
// section 101, so a test that picks pairs or expects own items depends on this id.
const int32_t kUser = 10002;
// In seconds: 32400. Jst and the fixture's clock share it, so the times the tests write and the
// local dates the collection derives use one zone.
const int32_t kJst = 9 * 3600;

// The time value of a local time in the test's zone (UTC+9).
int64_t Jst(int year, int month, int day, int hour = 12, int minute = 0)
{
    // The offset is subtracted because the wall time runs ahead of UTC: 2026-01-01 00:10 becomes
    // 2025-12-31 15:10 UTC. The default hour of 12 is 03:00 UTC on the same date, so tests that
    // give no hour stay clear of the day boundary.
    return ActivityClock::DayNumber(year, month, day) * 86400 + hour * 3600 + minute * 60 - kJst;
}

// The tests fill this by position, as in {2, 0, 1}, so the order of the fields is part of every
// call. A field inserted in the middle would silently shift the values behind it; new ones belong
// at the end with a default.
struct Spec {
    int counter;
    int32_t state = ActivityItem::kNew;
    int16_t completed = 0;
    int64_t lastUpdate = Jst(2026, 3, 1);
    int64_t start = Jst(2026, 3, 1);
    // Taken as a time, -1 would lie in 1969 and make the item overdue. The due state cases expect
    // kRunning with it, so it stands for an item without an end.
    int64_t end = -1;
    std::string title = "";
    int32_t requester = kUser;
    int32_t worker = kUser;
};

// Only the counter varies in the key, so two specs with the same counter are the same activity to
// the collection, whatever their other fields say. That is how the tests send a change or a
// deletion of an item loaded before.
std::unique_ptr<ActivityItem> Make(const Spec& spec)
{
    ActivityItem::Values values;
    values.state = spec.state;
    values.completed = spec.completed;
    values.lastUpdate = static_cast<int32_t>(spec.lastUpdate);
    values.start = static_cast<int32_t>(spec.start);
    values.end = static_cast<int32_t>(spec.end);
    // An untitled spec still gets a title of its own, "item 5" for counter 5, so TitleOrder can
    // order it and Rows can name it.
    values.title = spec.title.empty() ? "item " + std::to_string(spec.counter) : spec.title;
    values.requester.user = spec.requester;
    values.requester.section = spec.requester == kUser ? 100 : 101;
    values.worker.user = spec.worker;
    values.worker.section = spec.worker == kUser ? 100 : 101;
    std::unique_ptr<ActivityItem> item(new ActivityItem());
    const ActivityKey key = ActivityKey::FromWords(20260301, 1, spec.counter);
    item->Set(&key, values, 1);
    return item;
}

// Rows by title, as a header sorting one column would order them.
class TitleOrder : public ActivityRowOrder {
public:
    // Set to -1 it reverses the order without telling the collection, which leaves the rows sorted
    // by the old order until they are rebuilt.
    int sign = 1;
    int Compare(const ActivityItem& a, const ActivityItem& b) override
    {
        const int order = a.Data().title.compare(b.Data().title);
        // Equal titles stay 0 under either sign. The result of compare is reduced to its sign
        // first, since its size has no fixed meaning.
        return order == 0 ? 0 : (order < 0 ? -sign : sign);
    }
};

class CountingList : public ActivityListView {
public:
    // Starts at a value no row count gives, so an expected maximum can only come from a call of
    // SetScrollMax.
    int scrollMax = -1;
    int repaints = 0;
    void SetScrollMax(int max) override { scrollMax = max; }
    void Repaint() override { ++repaints; }
};

class ActivityCollectionTest : public ::testing::Test {
protected:
    ActivityCollectionTest() { collection_.SetViews(&list_, &order_); }

    void Load(const std::vector<Spec>& specs)
    {
        for (const Spec& spec : specs)
            collection_.AddOrUpdate(Make(spec), ActivityCollection::kBulkLoad);
        // Bulk adds are followed by one sort; the tests read rows and counts only after it.
        collection_.SortRows();
    }

    std::vector<std::string> Rows() const
    {
        std::vector<std::string> titles;
        for (int i = 0; i < collection_.RowCount(); ++i)
            titles.push_back(collection_.RowAt(i)->Data().title);
        return titles;
    }

    // Members are built in this order and destroyed in reverse. The proxy needs org_, and
    // collection_ takes references to the clock, the proxy and the host, so it has to stay last:
    // built after all it refers to and gone before them.
    FixedActivityClock clock_{Jst(2026, 3, 10), kJst};
    TestOrganisation org_;
    OrgQueryProxy proxy_{org_};
    RecordingHost host_;
    TitleOrder order_;
    CountingList list_;
    KeptLabels labels_{1280};
    ActivityCollection collection_{clock_, proxy_, host_, kUser};
};

// Each case sends one item with counter 2 and title "x" to a fresh collection that holds "a" and
// "c", and "b" under counter 2 when held is set. The rows then show whether "x" was added, took
// the place of "b", or was dropped.
TEST_F(ActivityCollectionTest, ASingleChangeMergesByKeyAndState)
{
    struct Case {
        const char* what;
        bool held;
        int32_t state;
        // The answer of AddOrUpdate. It is 0 for a refused item and also for a deletion that did
        // remove its row, so it does not tell whether the rows changed.
        int result;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"new item", false, ActivityItem::kNew, 1, {"a", "c", "x"}},
        {"change of an unknown key", false, ActivityItem::kChanged, 0, {"a", "c"}},
        {"deletion of an unknown key", false, ActivityItem::kDeleted, 0, {"a", "c"}},
        {"new item of a held key", true, ActivityItem::kNew, 0, {"a", "b", "c"}},
        {"change", true, ActivityItem::kChanged, 1, {"a", "c", "x"}},
        {"deletion", true, ActivityItem::kDeleted, 0, {"a", "c"}},
    };
    for (const Case& c : cases) {
        ActivityCollection collection(clock_, proxy_, host_, kUser);
        collection.SetViews(&list_, &order_);
        for (const char* title : {"a", "b", "c"}) {
            // Maps "a", "b", "c" to counters 1, 2, 3, so "b" has the key of the item under test
            // and is skipped when the case wants that key unknown.
            const int counter = title[0] - 'a' + 1;
            if (c.held || counter != 2)
                collection.AddOrUpdate(Make({counter, 0, 0, 0, 0, -1, title}), 1);
        }
        collection.SortRows();
        EXPECT_EQ(c.result, collection.AddOrUpdate(Make({2, c.state, 0, 0, 0, -1, "x"}), 0))
            << c.what;
        std::vector<std::string> rows;
        for (int i = 0; i < collection.RowCount(); ++i)
            rows.push_back(collection.RowAt(i)->Data().title);
        EXPECT_EQ(c.rows, rows) << c.what;
        // All items here are open, so none is hidden by the display deadline and the three counts
        // must agree.
        EXPECT_EQ(collection.RowCount(), collection.ShownCount()) << c.what;
        EXPECT_EQ(collection.ShownCount(), collection.ItemCount()) << c.what;
    }
}

// The first item of an empty collection goes to index 0; a bulk load refuses deletions and
// keeps a key that came twice once.
TEST_F(ActivityCollectionTest, EmptyArraysAndBulkLoads)
{
    EXPECT_EQ(1, collection_.AddOrUpdate(Make({5}), 0));
    EXPECT_EQ(1, collection_.RowCount());
    // The second argument is 0 for a single change and 1 for a bulk load.
    EXPECT_EQ(0, collection_.AddOrUpdate(Make({6, ActivityItem::kDeleted}), 1));
    EXPECT_EQ(1, collection_.AddOrUpdate(Make({4}), 1));
    // Counter 5 is already held, yet the answer is 1. The count is checked after SortRows, when
    // one item of that key is left.
    EXPECT_EQ(1, collection_.AddOrUpdate(Make({5}), 1));
    collection_.SortRows();
    ASSERT_EQ(2, collection_.ItemCount());
    EXPECT_EQ((std::vector<std::string>{"item 4", "item 5"}), Rows());
    // Two rows give 3, and ApplySelection below expects 1 for no rows: the maximum is the row
    // count plus one.
    EXPECT_EQ(3, list_.scrollMax);
}

// The row order changes under the rows: an item is still found again by its key.
TEST_F(ActivityCollectionTest, RowsFollowTheOrderAndAreFoundByKeyAfterItChanged)
{
    Load({{1, 0, 0, Jst(2026, 3, 1), Jst(2026, 3, 1), -1, "b"},
          {2, 0, 0, Jst(2026, 3, 1), Jst(2026, 3, 1), -1, "a"},
          {3, 0, 0, Jst(2026, 3, 1), Jst(2026, 3, 1), -1, "c"}});
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Rows());
    order_.sign = -1;  // the header now sorts descending, the rows not yet
    // Item 1 goes from "b" to "d" while the rows still lie ascending under a descending order, so
    // a search by order can miss the old row. Three rows afterwards show that it was replaced and
    // not added a second time.
    EXPECT_EQ(
        1, collection_.AddOrUpdate(
               Make({1, ActivityItem::kChanged, 0, Jst(2026, 3, 1), Jst(2026, 3, 1), -1, "d"}), 0));
    EXPECT_EQ(3, collection_.RowCount());
    collection_.RebuildRows();
    EXPECT_EQ((std::vector<std::string>{"d", "c", "a"}), Rows());
}

// The clock stands at a local time in UTC+9; completed items are shown by the local day of
// their last update, counted back from today over month and year ends.
TEST_F(ActivityCollectionTest, TheDisplayDeadlineCountsLocalDays)
{
    struct Case {
        int64_t now;
        int64_t lastUpdate;
        // Today counts as the first day: an item is shown while the local days since its last
        // update are fewer than the deadline. With 8, an update of 1 March shows on 8 March (7
        // days) and not on 9 March (8 days). -1 shows all; 0 and the other negative values show
        // none. INT_MAX and INT_MIN are there to catch overflow in the day arithmetic.
        int32_t deadline;
        bool shown;
    };
    const Case cases[] = {
        {Jst(2026, 3, 1, 9), Jst(2026, 3, 1, 0, 30), 1, true},  // the same local day
        {Jst(2026, 3, 2, 0, 1), Jst(2026, 3, 1, 23, 59), 1, false},
        {Jst(2026, 3, 1, 9), Jst(2026, 2, 28, 23), 1, false},
        {Jst(2026, 3, 1, 9), Jst(2026, 2, 28, 23), 2, true},  // over the month's end
        {Jst(2026, 3, 8), Jst(2026, 3, 1), 8, true},
        {Jst(2026, 3, 9), Jst(2026, 3, 1), 8, false},
        {Jst(2027, 1, 7), Jst(2026, 12, 31, 23, 59), 8, true},  // over the year's end
        {Jst(2027, 1, 8), Jst(2026, 12, 31, 23, 59), 8, false},
        {Jst(2026, 3, 31), Jst(2026, 3, 1), 31, true},
        {Jst(2026, 4, 1), Jst(2026, 3, 1), 31, false},
        {Jst(2029, 12, 31), Jst(1990, 1, 1), -1, true},
        {Jst(2026, 3, 1), Jst(2026, 3, 1), 0, false},
        {Jst(2026, 3, 1), Jst(2026, 3, 1), -2, false},
        {Jst(2026, 3, 1), Jst(2026, 2, 20), 10, true},
        {Jst(2026, 3, 1), Jst(1990, 1, 1), INT_MAX, true},
        {Jst(2026, 3, 1), Jst(2029, 12, 31), INT_MIN, false},
    };
    for (const Case& c : cases) {
        clock_.Set(c.now);
        collection_.SetDeadline(c.deadline);
        EXPECT_EQ(c.shown, collection_.IsShown(*Make({1, 0, 1, c.lastUpdate})))
            << c.deadline << " " << c.lastUpdate;
        // The same item left open is shown under every deadline, as the limit applies to completed
        // items only.
        EXPECT_TRUE(collection_.IsShown(*Make({1, 0, 0, c.lastUpdate})));
    }
}

TEST_F(ActivityCollectionTest, DueStateFollowsTheLocalDatesOfStartAndEnd)
{
    // Every expected state would be at risk with UTC dates: the end at 23:00 on 1 January is 14:00
    // UTC on that day, which is tomorrow seen from 31 December, and the item would not be due.
    const int64_t now = Jst(2026, 1, 1, 0, 10);  // still 2025-12-31 in UTC
    clock_.Set(now);
    struct Case {
        int16_t completed;
        int64_t start, end;
        int due;
    };
    // Dates decide, not hours. A start at 20:00 today already runs at 00:10, and an end at 00:05
    // tomorrow is not yet due although it is less than 24 hours away.
    const Case cases[] = {
        {0, Jst(2025, 12, 1), Jst(2026, 1, 1, 23), ActivityItem::kDue},  // ends today
        {0, Jst(2025, 12, 1), Jst(2025, 12, 31), ActivityItem::kDue},
        {0, Jst(2026, 1, 1, 20), -1, ActivityItem::kRunning},  // starts today
        {0, Jst(2025, 12, 1), Jst(2026, 1, 2, 0, 5), ActivityItem::kRunning},
        {0, Jst(2026, 1, 2), -1, ActivityItem::kNone},  // starts tomorrow
        {1, Jst(2025, 12, 1), Jst(2025, 12, 2), ActivityItem::kNone},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ActivityItem> item = Make({1, 0, c.completed, now, c.start, c.end});
        EXPECT_EQ(c.due, item->UpdateDueState(clock_)) << c.start << " " << c.end;
    }
}

TEST_F(ActivityCollectionTest, PairsAreOrderedAndDiffedByUser)
{
    // Four pairs go in unordered with 10002 in section 100 twice; the repeat is dropped.
    collection_.SetSelectedPairs({{10003, 102}, {10002, 100}, {10004, 103}, {10002, 100}});
    ASSERT_EQ(3, collection_.PairCount());
    EXPECT_EQ(10002, collection_.PairAt(0).user);
    EXPECT_STREQ("鈴木一郎", collection_.PairAt(0).userName);
    EXPECT_STREQ("営業部", collection_.PairAt(0).sectionName);
    EXPECT_EQ(0, collection_.AddSelectedPair(10002, 100, 1));
    // The same user in a second section is a second entry.
    EXPECT_EQ(1, collection_.AddSelectedPair(10002, 103, 1));
    // Section comes before user in the expected order: 10002 in 100, 10003 in 102, 10002 in 103,
    // 10004 in 103. The second entry of 10002 therefore stands at index 2, behind another user.
    EXPECT_EQ(2, collection_.FindPair(10002, 103));
    EXPECT_EQ(-1, collection_.FindPair(10002, 101));

    using Pairs = std::vector<SelectedPair>;
    auto users = [](const Pairs& pairs) {
        std::vector<int32_t> ids;
        // Packs a pair into one number that prints readably on failure: user 10002 in section 103
        // gives 10002103. Sections must stay below 1000 for this to be unique.
        for (const SelectedPair& pair : pairs) ids.push_back(pair.user * 1000 + pair.section);
        return ids;
    };
    struct Case {
        Pairs next;
        std::vector<int32_t> added, dropped;
    };
    const Case cases[] = {
        {{}, {}, {10002100, 10003102, 10002103, 10004103}},
        {{{10002, 100}}, {}, {10003102, 10004103}},  // both entries of 10002 stay
        {{{10003, 102}, {10000, 100}}, {10000100}, {10002100, 10002103, 10004103}},
    };
    for (const Case& c : cases) {
        Pairs added, dropped;
        // All cases compare against the same four pairs, so DiffPairs must leave the selection as
        // it is. The match is by user alone, which is why naming 10002 in section 100 also keeps
        // its entry in 103.
        collection_.DiffPairs(c.next, &added, &dropped);
        EXPECT_EQ(c.added, users(added));
        EXPECT_EQ(c.dropped, users(dropped));
    }
}

TEST_F(ActivityCollectionTest, ApplySelectionDropsWhatNoPairCovers)
{
    Load({{1, 0, 0, Jst(2026, 3, 1), Jst(2026, 3, 1), -1, "own"},
          {2, 0, 0, Jst(2026, 3, 1), Jst(2026, 3, 1), -1, "to 10003", kUser, 10003},
          {3, 0, 0, Jst(2026, 3, 1), Jst(2026, 3, 1), -1, "from 10003", 10003, 10004}});
    // One selected party is enough to keep an item: 10003 is the worker of item 2 and the
    // requester of item 3, while item 1 has 10002 on both sides and goes. Section 101 is the one
    // Make gives to 10003.
    collection_.SetSelectedPairs({{10003, 101}});
    collection_.ApplySelection();
    EXPECT_EQ((std::vector<std::string>{"from 10003", "to 10003"}), Rows());
    collection_.ClearSelectedPairs();
    collection_.ApplySelection();
    EXPECT_EQ(0, collection_.ItemCount());
    EXPECT_EQ(0, collection_.RowCount());
    EXPECT_EQ(1, list_.scrollMax);
}

class LabelBooksTest : public ActivityCollectionTest {
protected:
    LabelBooksTest() { collection_.SetLabels(&labels_); }

    // Reads the labels back through their saved form, so a test sees what would be stored. Word 2
    // of the key is the counter Make put there.
    std::vector<int32_t> SavedCounters()
    {
        std::vector<uint8_t> records;
        const int count = collection_.SaveLabels(&records);
        EXPECT_EQ(records.size(), static_cast<size_t>(count) * LabelRecord::kSize);
        std::vector<int32_t> counters;
        for (size_t at = 0; at < records.size(); at += LabelRecord::kSize)
            counters.push_back(LabelRecord::Read(&records[at]).key.Word(2));
        return counters;
    }
};

TEST_F(LabelBooksTest, LabelsAreRestoredForOpenOwnItemsFromWholeRecordsOnly)
{
    collection_.UpdateLabel(Make({1}));
    collection_.UpdateLabel(Make({2, 0, 1}));                              // completed
    collection_.UpdateLabel(Make({3, 0, 0, 0, 0, -1, "", 10003, 10004}));  // not the user's
    collection_.UpdateLabel(Make({4}));
    // A completed item still counts as the user's own; only item 3, where the user is neither
    // party, is left out.
    EXPECT_EQ(3, collection_.OwnCount());
    std::vector<uint8_t> stored;
    for (int counter : {4, 2, 3, 9, 1, 4}) {
        LabelRecord layout;
        layout.key = ActivityKey::FromWords(20260301, 1, counter);
        // The left edge is derived from the counter, so the saved records can be traced to the
        // stored ones: 100 for item 1 and 400 for item 4.
        layout.left = 100 * counter;
        layout.right = layout.left + 200;
        stored.resize(stored.size() + LabelRecord::kSize);
        // The address is taken after the resize, which may move the buffer.
        layout.Write(&stored[stored.size() - LabelRecord::kSize]);
    }
    // The sixth record is cut short: 105 bytes hold one whole record.
    collection_.RestoreLabels(stored.data(), stored.size() - 103);
    // Of the five whole records, 2 is completed, 3 is not the user's and 9 is unknown. The rest
    // come back as 1, 4 although they were stored as 4, 1.
    EXPECT_EQ((std::vector<int32_t>{1, 4}), SavedCounters());
    std::vector<uint8_t> records;
    collection_.SaveLabels(&records);
    EXPECT_EQ(100, LabelRecord::Read(&records[0]).left);
    EXPECT_EQ(400, LabelRecord::Read(&records[LabelRecord::kSize]).left);
}

TEST_F(LabelBooksTest, LabelsFollowTheirItemsAndKeepCopiesOfOthers)
{
    collection_.UpdateLabel(Make({1}));
    // The pasted item is a temporary that is gone after this statement, so the label cannot go on
    // using it; it belongs to the own item added above.
    collection_.PasteLabel(*Make({1}));
    {
        // Not an own item: the label keeps a copy of its own, freed with it.
        std::unique_ptr<ActivityItem> other = Make({7, 0, 0, 0, 0, -1, "", 10003, 10004});
        collection_.PasteLabel(*other);
    }
    collection_.PasteLabel(*Make({8, 0, 1, 0, 0, -1, "", 10003, 10004}));  // completed: none
    // The item with counter 7 has been freed by now, so reading its key here relies on the label's
    // copy.
    EXPECT_EQ((std::vector<int32_t>{1, 7}), SavedCounters());
    EXPECT_EQ(2, labels_.Count());

    // Completing the own item takes its label away; deleting it drops the own item.
    collection_.UpdateLabel(Make({1, ActivityItem::kChanged, 1}));
    EXPECT_EQ((std::vector<int32_t>{7}), SavedCounters());
    // Completion removed only the label; the own item stays in the books until this deletion. The
    // label of 7 is untouched by both and has to be removed by its key.
    collection_.UpdateLabel(Make({1, ActivityItem::kDeleted}));
    EXPECT_EQ(0, collection_.OwnCount());
    collection_.RemoveLabel(ActivityKey::FromWords(20260301, 1, 7));
    EXPECT_EQ(0, collection_.LabelCount());
    EXPECT_EQ(0, labels_.Count());
}

// An own item that is due or running is told to the host's main window with its colours and
// copies of its texts.
TEST_F(LabelBooksTest, DueOwnItemsAreToldToTheHost)
{
    clock_.Set(Jst(2026, 3, 10));
    Spec due{1, 0, 0, Jst(2026, 3, 1), Jst(2026, 3, 1), Jst(2026, 3, 10), "締切"};
    std::unique_ptr<ActivityItem> item = Make(due);
    // Spec has no field for importance or details, so a copy of the values is changed and set
    // again. The null key leaves the item's key alone, as the check of Word(2) below shows.
    ActivityItem::Values values = item->Data();
    values.important = 1;
    values.details = "詳細";
    item->Set(nullptr, values, 1);
    collection_.AddOrUpdate(std::move(item), 0);
    // Item 2 began yesterday and has no end, so it is running and told; item 3 starts tomorrow and
    // is not. With the due item above that makes two notices, in the order the items came in.
    collection_.UpdateLabel(Make({2, 0, 0, 0, Jst(2026, 3, 9)}));
    collection_.UpdateLabel(Make({3, 0, 0, 0, Jst(2026, 3, 11)}));
    ASSERT_EQ(2u, host_.notices.size());
    EXPECT_EQ(0x80FFFFu, host_.notices[0].background);
    EXPECT_EQ(0x0000FFu, host_.notices[0].text);
    EXPECT_EQ("締切", host_.notices[0].title);
    EXPECT_EQ("詳細", host_.notices[0].details);
    EXPECT_EQ(1, host_.notices[0].key.Word(2));
    EXPECT_EQ(0xFFFFFFu, host_.notices[1].background);
    EXPECT_EQ(0x008000u, host_.notices[1].text);
}

}  // namespace
