// The store link against the host's real data service (two PCs on one folder) and the real
// organisation dispatcher: loads with their skip rule, items with their names, stores, and
// the selection exchanged with the host's main window.
#include "plugins/activity/model/ActivityStoreLink.h"

#include "ActivityTestSupport.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "plugins/activity/model/ActivityClock.h"
#include "foundation/DataRequest.h"
#include "foundation/FieldRecord.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Drives ActivityStoreLink on one PC while a second PC on the same folder supplies records and
// changes. A record goes from the other PC's codec into the folder, reaches the first PC with
// FetchUpdates, and comes out of Load as items of an ActivityCollection, which the tests compare
// by title. Names and sections come from the organisation through the proxy. The selection travels
// to and from RecordingHost, whose fields stand for the organisation pane and are set by the test
// before the store link asks for them.
const uint32_t kVersion = 0x00010000;

class ActivityStoreLinkTest : public ::testing::Test {
protected:
    ActivityStoreLinkTest()
    {
        fs::remove_all(kFolder);
        fs::create_directory(kFolder);
        // The folder is emptied before the senders are made on it, and each object is built on an
        // earlier one: link on sender, store link on link.
        pc_.reset(new ServiceDataSender(10002, 1, kFolder));
        other_.reset(new ServiceDataSender(10003, 2, kFolder));
        link_.reset(new DataServiceLink(*pc_));
        otherLink_.reset(new DataServiceLink(*other_));
        store_.reset(new ActivityStoreLink(*link_, host_, proxy_, clock_, kVersion));
    }

    // Stores an activity from the other PC; its key.
    ActivityKey StoreElsewhere(int32_t requester, int32_t worker, const char* title,
                               const char* typedRequester = "")
    {
        ActivityFields fields;
        fields.lastUpdate = 1767225600;
        fields.updatedBy = requester;
        fields.requester = requester;
        fields.worker = worker;
        fields.field5 = requester;
        fields.title = title;
        fields.requesterUser = typedRequester;
        fields.requesterSection = typedRequester[0] != '\0' ? "外部" : "";
        int32_t key[3] = {};
        EXPECT_EQ(0, ActivityRecordCodec(otherLink_.get()).AddRecord("activity0100", fields, key));
        pc_->FetchUpdates();
        return ActivityKey::FromWords(key[0], key[1], key[2]);
    }

    std::vector<std::string> Titles(const ActivityCollection& collection) const
    {
        std::vector<std::string> titles;
        for (int i = 0; i < collection.ItemCount(); ++i)
            titles.push_back(collection.ItemAt(i)->Data().title);
        return titles;
    }

    static constexpr const char* kFolder = "activity_link_data";
    FixedActivityClock clock_{1767225600, 9 * 3600};
    TestOrganisation org_;
    OrgQueryProxy proxy_{org_};
    RecordingHost host_;
    std::unique_ptr<ServiceDataSender> pc_, other_;
    std::unique_ptr<DataServiceLink> link_, otherLink_;
    std::unique_ptr<ActivityStoreLink> store_;
};

// The name is "activity" and both halves of the version as two decimal digits each: 0x0001000B has
// 1 and 11, hence 0111. StoreElsewhere writes under activity0100, the name that kVersion gives.
TEST_F(ActivityStoreLinkTest, TheKindNameFollowsTheHostVersion)
{
    EXPECT_EQ("activity0100", store_->KindName());
    const struct {
        uint32_t version;
        const char* name;
    } cases[] = {{0x0001000B, "activity0111"}, {0x00020005, "activity0205"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.name, ActivityStoreLink(*link_, host_, proxy_, clock_, c.version).KindName());
}

// A load of user 10002 skips a record with 10003 when 10003 was selected (and loaded) before.
TEST_F(ActivityStoreLinkTest, ABulkLoadSkipsWhatCameWithAPartySelectedBefore)
{
    StoreElsewhere(10002, 10003, "to 10003");
    StoreElsewhere(10003, 10002, "from 10003");
    StoreElsewhere(10002, 10002, "own");
    StoreElsewhere(10002, 10004, "to 10004");
    struct Case {
        std::vector<SelectedPair> before;
        std::vector<std::string> loaded;
    };
    // Each record has 10002 as a party, and two of them also have 10003. With the pair of 10003
    // and 102, his real section, those two are left out; with section 100 the pair does not match
    // him and all four are kept.
    const Case cases[] = {
        {{}, {"to 10003", "from 10003", "own", "to 10004"}},
        {{{10003, 102}}, {"own", "to 10004"}},
        {{{10003, 100}}, {"to 10003", "from 10003", "own", "to 10004"}},  // not his section
    };
    for (const Case& c : cases) {
        ActivityCollection collection(clock_, proxy_, host_, 10002);
        collection.SetSelectedPairs(c.before);
        // Load returns the number of records read, not of items kept: it is 4 even in the case
        // that keeps 2. Nothing of 10003 is loaded here; his pair alone brings the skip about.
        EXPECT_EQ(4, store_->Load(&collection, kQueryAllRecords, 10002, nullptr, nullptr, 0));
        EXPECT_EQ(c.loaded, Titles(collection));
    }
}

TEST_F(ActivityStoreLinkTest, ItemsCarryTheOrganisationsNamesOrTheTypedOnes)
{
    StoreElsewhere(10002, 10003, "org");
    StoreElsewhere(10002, 10002, "typed", "田中");
    StoreElsewhere(10002, 12345, "unknown worker");
    StoreElsewhere(10002, 10005, "deleted worker");
    // A record of the kind that lacks a field the writers always write: dropped.
    FieldRecordWriter foreign(kRecordKindActivity);
    for (int field : {3, 4, 6, 7, 8, 9, 10, 12, 14}) foreign.SetInt32(field, 0);
    for (int field : {5, 40, 42}) foreign.SetInt32(field, 10002);
    foreign.SetText(2, "activity0100");
    std::vector<uint8_t> record = foreign.Build();
    DataRequest request(kRecordKindActivity, "activity0100", 10002);
    request.AddBlock(record.data(), static_cast<unsigned>(record.size()));
    ASSERT_EQ(0, otherLink_->Store(&request));
    request.Clear();
    pc_->FetchUpdates();
    ActivityCollection collection(clock_, proxy_, host_, 10002);
    // Five records are read and three become items: the foreign one is dropped, and so is the one
    // whose worker 12345 the organisation does not know. A deleted worker is still known, so his
    // record stays.
    EXPECT_EQ(5, store_->Load(&collection, kQueryAllRecords, 10002, nullptr, nullptr, 0));
    collection.SortRows();
    ASSERT_EQ((std::vector<std::string>{"org", "typed", "deleted worker"}), Titles(collection));
    const ActivityItem::Values& org = collection.ItemAt(0)->Data();
    EXPECT_STREQ("鈴木一郎", org.requester.userName);
    EXPECT_STREQ("営業部", org.requester.sectionName);
    EXPECT_EQ(100, org.requester.section);
    EXPECT_STREQ("高橋次郎", org.worker.userName);
    EXPECT_EQ(102, org.worker.section);
    EXPECT_EQ(0, org.requesterFreeText);
    const ActivityItem::Values& typed = collection.ItemAt(1)->Data();
    // The requester's id is 10002 here as well, but the typed name and section win over the
    // organisation's, and the flag says so. The worker's name still comes from the organisation.
    EXPECT_EQ(1, typed.requesterFreeText);
    EXPECT_STREQ("田中", typed.requester.userName);
    EXPECT_STREQ("外部", typed.requester.sectionName);
    EXPECT_STREQ("鈴木一郎", typed.worker.userName);
    const ActivityItem::Values& deleted = collection.ItemAt(2)->Data();
    EXPECT_EQ(ORG_DELETED_SECTION, deleted.worker.section);
    EXPECT_STREQ("", deleted.worker.sectionName);
}

TEST_F(ActivityStoreLinkTest, SavesWriteKeysAndChangesReportTheirOperation)
{
    ActivityCollection collection(clock_, proxy_, host_, 10002);
    store_->Load(&collection, kQueryChanges, 10002, nullptr, nullptr, 0);
    ActivityItem item;
    ActivityItem::Values values;
    values.requester.user = 10002;
    values.worker.user = 10003;
    values.updatedBy = 10002;
    values.title = "新規";
    // A new item has no key yet; the first Save adds the record and writes its key into the item.
    item.Set(nullptr, values, clock_.Now());
    ASSERT_EQ(0, store_->Save(&item));
    EXPECT_FALSE(item.Key().IsZero());
    const ActivityKey key = item.Key();
    // A change sends the key unchanged; the other PC deletes the record meanwhile.
    item.SetState(ActivityItem::kChanged);
    ASSERT_EQ(0, store_->Save(&item));
    EXPECT_EQ(key, item.Key());
    // Only marked, not saved: the deletion itself comes from the other PC as operation 2, and that
    // is what Load must report.
    item.SetState(ActivityItem::kDeleted);
    ActivityRecordCodec otherCodec(otherLink_.get());
    ActivityFields fields;
    fields.requester = 10002;
    fields.worker = 10003;
    fields.updatedBy = 10003;
    const int32_t words[3] = {key.Word(0), key.Word(1), key.Word(2)};
    // The other PC has to learn of the record before it deletes it, and this PC has to learn of
    // the deletion before Load can report it, hence a fetch on both sides of the store.
    other_->FetchUpdates();
    ASSERT_EQ(0, otherCodec.StoreRecord("activity0100", 2, fields, words));
    pc_->FetchUpdates();
    int32_t operation = -1;
    EXPECT_GT(store_->Load(&collection, kQueryChanges, 10002, &item, &operation, 0), 0);
    EXPECT_EQ(2, operation);
    EXPECT_EQ(0, collection.ItemCount());
    // After a store the host fetches the activities' changes at once and ticks everybody.
    store_->RequestUpdate();
    EXPECT_EQ((std::vector<unsigned int>{MainWindowMessage::UM_FETCH_UPDATES,
                                         MainWindowMessage::UM_FIRE_TIMERS}),
              std::vector<unsigned int>(host_.messages.end() - 2, host_.messages.end()));
}

TEST_F(ActivityStoreLinkTest, SelectionIdsBecomePairsAndTravelWithTheHost)
{
    struct Case {
        std::vector<int32_t> ids;
        std::vector<int32_t> pairs;  // user * 1000 + section
    };
    // Section 100 gives its three users and 101 those of its subsections, each with his own
    // section. The deleted user 10005 still gets a pair at this level, with section 90. Ids that
    // name nobody give no pair but stay in Ids().
    const Case cases[] = {
        {{100}, {10000100, 10001100, 10002100}},
        {{101}, {10003102, 10004103}},
        {{10004, 10005}, {10004103, 10005090}},
        {{0, 31, 99999999}, {}},
    };
    for (const Case& c : cases) {
        std::vector<SelectedPair> pairs;
        store_->SetSelection(&pairs, c.ids.data(), static_cast<int>(c.ids.size()));
        std::vector<int32_t> got;
        for (const SelectedPair& pair : pairs) got.push_back(pair.user * 1000 + pair.section);
        EXPECT_EQ(c.pairs, got);
        EXPECT_EQ(c.ids, store_->Ids());
    }

    // Count and ids are set to match, because RecordingHost copies its whole selection into the
    // caller's buffer, whatever count it reported.
    host_.selectionCount = 2;
    host_.selection = {101, 10002};
    EXPECT_EQ(1, store_->FetchSelection());
    EXPECT_EQ(host_.selection, store_->Ids());
    store_->ShowSelection();
    EXPECT_EQ((std::vector<int32_t>{2, 2, 101, 10002}), host_.shown.back());
    // A selection emptied in the organisation pane stays empty.
    for (intptr_t count : {0, -1}) {
        store_->SetSelection(nullptr, nullptr, 0);
        host_.selectionCount = 1;
        host_.selection = {10002};
        store_->FetchSelection();
        // The host's ids still hold 10002, so the empty result comes from the count alone, for 0
        // as for -1.
        host_.selectionCount = count;
        EXPECT_EQ(1, store_->FetchSelection());
        EXPECT_TRUE(store_->Ids().empty());
    }
    // An empty selection is still sent, as a block with count 0 and no ids.
    store_->ShowSelection();
    EXPECT_EQ((std::vector<int32_t>{2, 0}), host_.shown.back());
}

}  // namespace
