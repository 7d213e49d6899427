// The appointment store against the host's real data service: two PCs on one data folder.
#include "plugins/schedule/model/AppointmentStore.h"

#include "CountingSender.h"
#include "foundation/DataRequest.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/DataItemName.h"
#include "foundation/FieldRecord.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "foundation/LocalTime.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Serves both as the user each PC is logged on as and as the owner of the schedule, so the two PCs
// differ only in their slot.
const int32_t kOwner = 10002;

// Counts the store's calls so that a test can tell once from twice.
class RecordingFeedback : public StoreFeedback {
public:
    // Only the switch to busy is counted, so a store that sets and clears it adds one.
    void SetBusy(int busy) override { busyCalls += busy ? 1 : 0; }
    void AlreadyDeleted() override { ++deletedNotices; }
    int busyCalls = 0;
    int deletedNotices = 0;
};

// One PC: the data service of a logon slot and the store over it.
struct Pc {
    // Members are built in the order of their declaration, not of this list. The store takes the
    // link and the feedback, so both have to stay declared above it.
    Pc(int32_t slot, const char* folder)
        : service(kOwner, slot, folder),
          counting(service),
          link(counting),
          store(link, Tag(), kOwner, feedback)
    {
    }
    // Shared with the test that writes a raw record, so that the record lands in the same schedule
    // the stores read.
    static std::string Tag() { return DataItemName::Build("Schedule"); }

    ServiceDataSender service;
    CountingSender counting;
    DataServiceLink link;
    RecordingFeedback feedback;
    AppointmentStore store;
};

// A new record has its keys and day key at zero; Store fills them in.
AppointmentRecord Appointment(int32_t start, int32_t end, const char* text)
{
    AppointmentRecord record = {};
    record.start = start;
    record.end = end;
    record.colour = 0x0080FF;
    // Copies at most one byte less than the field holds; the zeroed record supplies the terminator
    // for a longer text.
    std::strncpy(record.text, text, sizeof record.text - 1);
    return record;
}

class AppointmentStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before each test and not after, so records left by an aborted run cannot spoil
        // the counts. The folder is relative and shared, so two of these tests must not run at
        // once in the same directory.
        fs::remove_all(kFolder);
        fs::create_directory(kFolder);
    }
    static constexpr const char* kFolder = "store_data";
    const int32_t nine_ = LocalTime::Make(2026, 12, 14, 9, 0, 0);
    const int32_t ten_ = LocalTime::Make(2026, 12, 14, 10, 0, 0);
    const int32_t midnight_ = LocalTime::Make(2026, 12, 14, 0, 0, 0);
};

TEST_F(AppointmentStoreTest, AnAppointmentStoredOnOnePcIsReadOnTheOther)
{
    Pc a(1, kFolder);
    Pc b(2, kFolder);
    AppointmentRecord record = Appointment(nine_, ten_, "会議");
    // Store writes the day key and the keys back into the record it is given, and the lines below
    // compare B's copy with them.
    ASSERT_EQ(0, a.store.Store(kOwner, &record));
    EXPECT_EQ(midnight_, record.dayKey);
    EXPECT_NE(0, record.key1);
    EXPECT_EQ(1, record.key2);  // the key names A's logon slot
    EXPECT_EQ(1, a.feedback.busyCalls);

    EXPECT_NE(0, b.store.QueryDay(kOwner, midnight_));
    ASSERT_EQ(1u, b.store.Records().size());
    const AppointmentRecord& read = b.store.Records()[0];
    EXPECT_EQ(record.key1, read.key1);
    EXPECT_EQ(record.key3, read.key3);
    EXPECT_EQ(nine_, read.start);
    EXPECT_EQ(ten_, read.end);
    EXPECT_EQ(kOwner, read.writer);
    EXPECT_STREQ("会議", read.text);
    // The blocks of a query belong to the host and have to be given back exactly once.
    EXPECT_EQ(1, b.counting.sent[MainWindowMessage::UM_DATA_FREE]);
}

// An appointment within one day is filed under that day's midnight; one that touches two days has
// no single day and goes under key 0. A reader therefore has to query day 0 as well as the day
// itself.
TEST_F(AppointmentStoreTest, ItemsThatSpanDaysAreFiledUnderDayZero)
{
    Pc a(1, kFolder);
    const int32_t eleven = LocalTime::Make(2026, 12, 14, 23, 0, 0);
    const int32_t one = LocalTime::Make(2026, 12, 15, 1, 0, 0);
    AppointmentRecord night = Appointment(eleven, one, "夜間");
    ASSERT_EQ(0, a.store.Store(kOwner, &night));
    EXPECT_EQ(0, night.dayKey);
    // One day, with a result on the next.
    AppointmentRecord late = Appointment(nine_, ten_, "late result");
    // The appointment itself stays within the 14th; its result at 01:00 on the 15th alone moves
    // the record to day 0.
    late.resultStart = one;
    late.resultEnd = one + 600;
    ASSERT_EQ(0, a.store.Store(kOwner, &late));
    EXPECT_EQ(0, late.dayKey);
    // A period over the whole view still spans days.
    a.store.SetShownPeriod(ten_, ten_ + 3600);
    // Runs from 09:00 on the 13th to 10:00 on the 15th, around the shown hour. ClassifyRange gives
    // such a covering range no kSpansDays when exact is 0, yet the record must still be filed
    // under day 0.
    AppointmentRecord week = Appointment(nine_ - 86400, ten_ + 86400, "week");
    ASSERT_EQ(0, a.store.Store(kOwner, &week));
    EXPECT_EQ(0, week.dayKey);

    a.store.QueryDay(kOwner, midnight_);
    EXPECT_TRUE(a.store.Records().empty());
    a.store.QueryDay(kOwner, 0);
    EXPECT_EQ(3u, a.store.Records().size());
}

TEST_F(AppointmentStoreTest, AChangeOfARecordDeletedMeanwhileIsToldOnce)
{
    Pc a(1, kFolder);
    Pc b(2, kFolder);
    AppointmentRecord record = Appointment(nine_, ten_, "x");
    ASSERT_EQ(0, a.store.Store(kOwner, &record));
    b.store.QueryDay(kOwner, midnight_);  // B watches the schedule
    // Copied after the first store, so it carries the record's keys, and before the operation is
    // set, so B's change is separate from A's delete.
    AppointmentRecord onB = record;
    record.op = kOpDelete;
    ASSERT_EQ(0, a.store.Store(kOwner, &record));
    // Brings A's delete to B's service before B tries its change.
    b.service.FetchUpdates();
    onB.op = kOpChange;
    EXPECT_EQ(AppointmentStore::kDeletedMeanwhile, b.store.Store(kOwner, &onB));
    EXPECT_EQ(1, b.feedback.deletedNotices);
    // The notice goes to the PC whose change failed, not to the one that deleted.
    EXPECT_EQ(0, a.feedback.deletedNotices);
}

// A record the codec cannot read ends the query; the host still gets its blocks back.
TEST_F(AppointmentStoreTest, AnUnreadableRecordEndsTheQueryAndTheBlocksGoBack)
{
    Pc a(1, kFolder);
    AppointmentRecord good = Appointment(nine_, ten_, "good");
    ASSERT_EQ(0, a.store.Store(kOwner, &good));
    FieldRecordWriter writer(kRecordKindSchedule);
    writer.SetText(2, Pc::Tag().c_str());
    for (int field : {3, 4, 5, 6, 7, 8, 9, 12, 14, 15, 16, 17, 40}) writer.SetInt32(field, 0);
    writer.SetInt32(10, midnight_);
    std::vector<uint8_t> bad = writer.Build();
    DataRequest store(kRecordKindSchedule, Pc::Tag().c_str(), kOwner);
    store.AddBlock(bad.data(), static_cast<unsigned>(bad.size()));
    // Sent through the link directly, past the store, which would only write records it can read
    // back.
    ASSERT_EQ(0, a.link.Store(&store));
    store.Clear();

    Pc b(2, kFolder);
    EXPECT_EQ(0, b.store.QueryChanges(kOwner));
    EXPECT_EQ(1, b.counting.sent[MainWindowMessage::UM_DATA_FREE]);
    EXPECT_EQ(0, b.store.QueryDay(kOwner, midnight_));
    // The good record may be kept or not, depending on whether it is read before the bad one, so
    // only the upper bound is fixed.
    EXPECT_LE(b.store.Records().size(), 1u);
    // The second failed query gives its blocks back too, which takes the total from 1 to 2.
    EXPECT_EQ(2, b.counting.sent[MainWindowMessage::UM_DATA_FREE]);
}

// The shown period is 48 hours from 09:00 on the 14th. With exact set to 1 a range outside it is
// only kOutside; with 0 the same range also gets kSpansDays if it crosses midnight. A start of 0
// gets no flags.
TEST_F(AppointmentStoreTest, RangesAreClassifiedAgainstTheShownPeriod)
{
    Pc a(1, kFolder);
    const int32_t day = 86400;
    a.store.SetShownPeriod(nine_, nine_ + 2 * day);
    struct Case {
        int32_t start, end;
        int exact, flags;
    };
    const Case cases[] = {
        {0, ten_, 0, 0},
        {nine_, ten_, 1, 0},
        {nine_, ten_, 0, 0},
        {nine_ - 3 * day, nine_ - 2 * day, 1, AppointmentStore::kOutside},
        {nine_ - 3 * day, nine_ - 2 * day, 0,
         AppointmentStore::kOutside | AppointmentStore::kSpansDays},
        {nine_ + 3 * day, nine_ + 3 * day + 60, 0, AppointmentStore::kOutside},
        {nine_, ten_ + day, 0, AppointmentStore::kSpansDays},
        {nine_ - day, nine_ + 3 * day, 0, 0},  // covers the shown period
    };
    for (const Case& c : cases) {
        // The whole value is compared, so a flag too many fails as well as one missing.
        EXPECT_EQ(c.flags, a.store.ClassifyRange(c.start, c.end, c.exact))
            << c.start << "-" << c.end << " exact " << c.exact;
    }
}

}  // namespace
