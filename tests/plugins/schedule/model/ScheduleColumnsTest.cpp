// The column model against the host's real data service and organisation: two PCs on one
// data folder, the viewer 10002 (level 2) who may change his own schedule (right 4) and
// 10001's (right 3) but only see 10003's (right 1).
#include "plugins/schedule/model/ScheduleColumns.h"

#include "CountingSender.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/DataItemName.h"
#include "host/data/OrgFixture.h"
#include "plugins/shared/orgselect/FakeOrganisation.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/schedule/model/AppointmentStore.h"
#include "foundation/LocalTime.h"
#include "plugins/schedule/model/ViewRights.h"
#include "plugins/schedule/model/WriterNames.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int32_t kViewer = 10002;
const int32_t kLevel3 = 10001;
const int32_t kLevel1 = 10003;

// Answers the first `refusals` stores with the shared folder's write failure (-10) and
// records which day keys the queries asked for.
class RefusingSender : public DataMessageSender {
public:
    explicit RefusingSender(DataMessageSender& next) : next_(next) {}
    intptr_t Send(unsigned int message, DataRequest* request, intptr_t lParam) override
    {
        if (message == MainWindowMessage::UM_DATA_STORE && refusals > 0) {
            --refusals;
            return -10;
        }
        if (message == MainWindowMessage::UM_DATA_QUERY && lParam == 1)
            dayKeys.push_back(request->GetRecordNo());
        return next_.Send(message, request, lParam);
    }
    int refusals = 0;
    std::vector<int32_t> dayKeys;

private:
    DataMessageSender& next_;
};

class RecordingFeedback : public StoreFeedback, public ColumnsFeedback {
public:
    void SetBusy(int) override {}
    void AlreadyDeleted() override {}
    void Tell(Notice notice) override { told.push_back(notice); }
    int AskRetry(Failure failure, Cause cause) override
    {
        retries.push_back(failure);
        causes.push_back(cause);
        return retryAnswers-- > 0 ? 1 : 0;
    }
    int AskMakePublic() override
    {
        ++publicAsked;
        return makePublic;
    }
    void NudgeCursor() override { ++nudges; }
    // The dialogs: each records what it showed and, unless cancel is set, runs edit on it.
    int EditAppointment(AppointmentForm& form) override { return Edit(form); }
    int EditResult(AppointmentForm& form) override { return Edit(form); }
    int Edit(AppointmentForm& form)
    {
        shown.push_back(form);
        if (cancel) return 0;
        if (edit) edit(form);
        return 1;
    }
    std::vector<AppointmentForm> shown;
    std::function<void(AppointmentForm&)> edit;
    int cancel = 0;
    std::vector<Notice> told;
    std::vector<Failure> retries;
    std::vector<Cause> causes;
    int retryAnswers = 0;
    int publicAsked = 0;
    int makePublic = 1;
    int nudges = 0;
};

// One PC: its data service, the organisation, the store and the column model over them.
struct Pc {
    Pc(int32_t slot, const char* folder, OrgData& org)
        : service(kViewer, slot, folder),
          counting(service),
          refusing(counting),
          link(refusing),
          orgSender(org),
          rights(orgSender, kViewer),
          store(link, DataItemName::Build("Schedule"), kViewer, feedback),
          columns(store, rights, view, feedback, kViewer)
    {
    }
    ServiceDataSender service;
    CountingSender counting;
    RefusingSender refusing;
    DataServiceLink link;
    DispatchingSender orgSender;
    ViewRights rights;
    RecordingFeedback feedback;
    AppointmentStore store;
    ScheduleView view;
    ScheduleColumns columns;
};

class ScheduleColumnsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PutOrganisation(files_);
        ASSERT_EQ(1, org_.Init("data", 1));
        fs::remove_all(kFolder);
        fs::create_directory(kFolder);
    }
    // A week from Monday 14 December at the day scale: 40 pixels a day, 7 rows and a bit.
    static void ShowWeek(Pc& pc, const std::vector<int32_t>& users)
    {
        pc.view.scale.scale = TimeScale::kDayScale;
        pc.view.scale.pitch = 40;
        pc.view.scale.top = LocalTime::Make(2026, 12, 14, 0, 0, 0);
        pc.view.areaHeight = 6 * 40 + 5;
        pc.view.columnWidth = 100;
        pc.view.shownCount = static_cast<int>(users.size());
        pc.columns.SetUsers(users);
        pc.columns.LoadColumns(-1);
    }
    static ScheduleColumns::AppointmentRequest Copy(int column, int32_t start, int32_t end,
                                                    const char* text, int64_t colour = 0x0080FF)
    {
        return {column, -1, start, end, colour, text};
    }
    // The entry of the column's box that starts at start, or -1.
    static int EntryAt(Pc& pc, int column, int32_t start)
    {
        const ScheduleColumn* found = pc.columns.GetColumn(column);
        for (const auto& entry : found->layout.Entries()) {
            if (entry->isBox && entry->record.start == start) return entry->id;
        }
        return -1;
    }
    static constexpr const char* kFolder = "columns_data";
    OrgMemoryFiles files_;
    OrgData org_{files_};
    const int32_t nine_ = LocalTime::Make(2026, 12, 14, 9, 0, 0);
    const int32_t ten_ = LocalTime::Make(2026, 12, 14, 10, 0, 0);
};

// A period is read with one query per day and one for the items that span days; a tick
// asks each loaded column's changes once.
TEST_F(ScheduleColumnsTest, ColumnsQueryEachDayOnceAndTicksFetchChanges)
{
    Pc a(1, kFolder, org_);
    Pc b(2, kFolder, org_);
    ShowWeek(a, {kViewer});
    ASSERT_EQ(1, a.columns.CreateAppointment(Copy(0, nine_, ten_, "week start")));
    const int queriesBefore = b.counting.sent[MainWindowMessage::UM_DATA_QUERY];
    ShowWeek(b, {kViewer, kLevel1});
    EXPECT_EQ(2 * (7 + 1), b.counting.sent[MainWindowMessage::UM_DATA_QUERY] - queriesBefore);
    // Each local midnight in order, then 0 for the items that span days.
    ASSERT_EQ(16u, b.refusing.dayKeys.size());
    EXPECT_EQ(LocalTime::Make(2026, 12, 14, 0, 0, 0), b.refusing.dayKeys[0]);
    EXPECT_EQ(LocalTime::Make(2026, 12, 20, 0, 0, 0), b.refusing.dayKeys[6]);
    EXPECT_EQ(0, b.refusing.dayKeys[7]);
    ASSERT_EQ(1, b.columns.GetColumn(0)->layout.RecordCount());

    int column = -1;
    int isAppointment = 0;
    int entry = -1;
    BoxRect box;
    const int y = b.view.scale.TimeToY(nine_ + 3600 / 2, 1);
    ASSERT_EQ(1, b.columns.HitTest(10, y, &column, &box, &isAppointment, &entry));
    EXPECT_EQ(0, column);
    EXPECT_NE(-1, entry);
    ASSERT_EQ(1, b.columns.HitTest(10, b.view.scale.TimeToY(ten_ + 7200, 1), &column, &box,
                                   &isAppointment, &entry));
    EXPECT_EQ(-1, entry);

    EXPECT_EQ(0, b.columns.ApplyChanges());
    ASSERT_EQ(1, a.columns.CreateAppointment(Copy(0, ten_, ten_ + 1800, "second")));
    b.service.FetchUpdates();
    EXPECT_EQ(1, b.columns.ApplyChanges());
    EXPECT_EQ(2, b.columns.GetColumn(0)->layout.RecordCount());
    a.columns.ApplyChanges();
    ASSERT_EQ(1, a.columns.DeleteAppointment(0, EntryAt(a, 0, ten_)));
    b.service.FetchUpdates();
    EXPECT_EQ(1, b.columns.ApplyChanges());
    EXPECT_EQ(1, b.columns.GetColumn(0)->layout.RecordCount());

    b.columns.SetUsers({kLevel1});
    EXPECT_EQ(1, b.counting.sent[MainWindowMessage::UM_DATA_RELEASE]);
}

// A pick that adds thousands of users reads only the columns in view, once each, under one
// progress count; the others wait until they are scrolled in.
TEST_F(ScheduleColumnsTest, APickOfThousandsReadsOnlyTheColumnsInView)
{
    const int32_t kAdded = 10000;
    Pc pc(1, kFolder, org_);
    ShowWeek(pc, {kViewer});
    std::vector<int32_t> users = {kViewer};
    std::vector<int32_t> added;
    for (int32_t i = 0; i < kAdded; ++i) added.push_back(30000 + i);
    users.insert(users.end(), added.begin(), added.end());
    pc.view.shownCount = 3;
    pc.columns.SetUsers(users);
    const int queriesBefore = pc.counting.sent[MainWindowMessage::UM_DATA_QUERY];
    // Shown are the first shownCount columns and one past them; the viewer's is read already.
    const std::vector<int> now = pc.columns.ShownUnloaded(added);
    ASSERT_EQ(std::vector<int>({1, 2, 3}), now);
    std::vector<int> steps;
    EXPECT_EQ(1, pc.columns.LoadList(now, [&steps](int done) { steps.push_back(done); }));
    EXPECT_EQ(std::vector<int>({1, 2, 3}), steps);
    EXPECT_EQ(3 * (7 + 1), pc.counting.sent[MainWindowMessage::UM_DATA_QUERY] - queriesBefore);
    EXPECT_TRUE(pc.columns.ShownUnloaded(added).empty());
    EXPECT_EQ(0, pc.columns.GetColumn(4)->loaded);
    // Scrolled on, the next columns are read when asked for, as the area does when it paints.
    pc.view.firstShown = 4;
    EXPECT_EQ(std::vector<int>({4, 5, 6, 7}), pc.columns.ShownUnloaded(added));
}

// Creating needs right 3; a copy needs a positive length; a private item copied into
// another user's column becomes public in its real colour only when the user says OK.
TEST_F(ScheduleColumnsTest, CreatingFollowsTheRightsAndThePrivateRule)
{
    Pc a(1, kFolder, org_);
    ShowWeek(a, {kViewer, kLevel3, kLevel1});
    char secret[129] = {0, '\t', 0, 0, 0x34, 0x12, 0, 0};
    std::strcpy(secret + 8, "秘密の打合せ");
    struct Case {
        int column;
        int32_t start, end;
        const char* text;
        int makePublic;
        int written;
    };
    const Case cases[] = {
        {2, nine_, ten_, "見るだけ", 1, 0},    // right 1 over 10003
        {0, nine_, nine_, "長さ0", 1, 0},      // zero length
        {0, ten_, nine_, "逆さま", 1, 0},      // ends before it starts
        {0, nine_, nine_ + 59, "59秒", 1, 0},  // less than a minute
        {1, nine_, ten_, secret, 0, 0},        // private to another column: cancelled
        {1, nine_, ten_, secret, 1, 1},        // ... and accepted
        {0, nine_, ten_, secret, 1, 1},        // private into the own column stays so
    };
    int stores = 0;
    for (const Case& c : cases) {
        a.feedback.makePublic = c.makePublic;
        const int before = a.counting.sent[MainWindowMessage::UM_DATA_STORE];
        EXPECT_EQ(c.written, a.columns.CreateAppointment(Copy(c.column, c.start, c.end, c.text)))
            << c.text;
        stores += c.written;
        EXPECT_EQ(before + c.written, a.counting.sent[MainWindowMessage::UM_DATA_STORE]);
    }
    EXPECT_EQ(2, a.feedback.publicAsked);
    AppointmentRecord record = {};
    ASSERT_EQ(1, a.columns.GetRecord(1, EntryAt(a, 1, nine_), &record));
    EXPECT_STREQ("秘密の打合せ", record.text);
    EXPECT_EQ(0x1234u, record.colour);
    ASSERT_EQ(1, a.columns.GetRecord(0, EntryAt(a, 0, nine_), &record));
    EXPECT_TRUE(HasPrivateHeader(record.text));
    EXPECT_EQ(kFrozenColour, record.colour);
    EXPECT_STREQ("秘密の打合せ", record.text + 8);
    // The new item is the selection.
    EXPECT_EQ(0, a.view.selColumn);
    EXPECT_EQ(record.key1, a.view.selKey[0]);
    EXPECT_NE(-1, a.view.selItem);
    EXPECT_EQ(2, stores);
}

// A text longer than a record holds loses its last whole characters, never half of one: a
// public text keeps 128 bytes, a private one 120 behind its header; the store keeps the same.
TEST_F(ScheduleColumnsTest, TextsTooLongForARecordAreCutBetweenCharacters)
{
    Pc a(1, kFolder, org_);
    ShowWeek(a, {kViewer});
    std::string kanji;
    for (int i = 0; i < 65; ++i) kanji += "会";
    std::string secret(8, '\0');
    secret[1] = '\t';
    secret += kanji;
    struct Case {
        std::string text;
        std::string kept;  // the visible text
    };
    const Case cases[] = {
        {kanji, kanji.substr(0, 128)},
        {std::string(127, 'x') + "会", std::string(127, 'x')},
        {secret, kanji.substr(0, 120)},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int32_t start = nine_ + static_cast<int32_t>(i) * 3600;
        ASSERT_EQ(1,
                  a.columns.CreateAppointment(Copy(0, start, start + 1800, cases[i].text.c_str())));
    }
    a.columns.LoadColumns(-1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int32_t start = nine_ + static_cast<int32_t>(i) * 3600;
        AppointmentRecord record = {};
        ASSERT_EQ(1, a.columns.GetRecord(0, EntryAt(a, 0, start), &record)) << i;
        const char* visible = HasPrivateHeader(record.text) ? record.text + 8 : record.text;
        EXPECT_EQ(cases[i].kept, visible) << i;
    }
}

// Without the four values the dialog asks for them: white only at right 4, private only in the
// own column, and a cancelled dialog writes nothing.
TEST_F(ScheduleColumnsTest, TheDialogsEnterWhatTheRequestLeavesOut)
{
    Pc a(1, kFolder, org_);
    ShowWeek(a, {kViewer, kLevel3});
    a.view.scale.scale = 60;
    a.view.selTime = nine_;
    const ScheduleColumns::AppointmentRequest empty = {0, -1, 0, 0, -1, nullptr};
    a.feedback.cancel = 1;
    EXPECT_EQ(0, a.columns.CreateAppointment(empty));
    ASSERT_EQ(1u, a.feedback.shown.size());
    EXPECT_EQ("2026/12/14", a.feedback.shown[0].startDate);
    EXPECT_EQ("09:00", a.feedback.shown[0].startTime);
    EXPECT_EQ(1, a.feedback.shown[0].ownColumn);
    EXPECT_EQ(1, a.feedback.shown[0].fullRight);

    a.feedback.cancel = 0;
    a.feedback.edit = [](AppointmentForm& form) {
        form.endTime = "11:00";
        form.text = "白い予定";
        form.colour = kFrozenColour;
    };
    ScheduleColumns::AppointmentRequest inOther = empty;
    inOther.column = 1;
    EXPECT_EQ(0, a.columns.CreateAppointment(inOther));  // right 3: no white
    EXPECT_EQ(0, a.feedback.shown.back().fullRight);
    EXPECT_EQ(0, a.feedback.shown.back().ownColumn);

    a.feedback.edit = [](AppointmentForm& form) {
        form.endTime = "11:00";
        form.text = "内緒";
        form.colour = 0x0080FF;
        form.isPrivate = 1;
    };
    ASSERT_EQ(1, a.columns.CreateAppointment(empty));
    AppointmentRecord record = {};
    ASSERT_EQ(1, a.columns.GetRecord(0, EntryAt(a, 0, nine_), &record));
    EXPECT_EQ(LocalTime::Make(2026, 12, 14, 11, 0, 0), record.end);
    EXPECT_EQ(kFrozenColour, record.colour);
    EXPECT_TRUE(HasPrivateHeader(record.text));
    EXPECT_EQ(0x0080FFu, PrivateColourOf(record.text));
    EXPECT_STREQ("内緒", record.text + kPrivateHeaderSize);

    // Changing it shows the real colour and the text behind the header.
    a.feedback.edit = [](AppointmentForm& form) { form.startTime = "08:00"; };
    const ScheduleColumns::AppointmentRequest change = {0, EntryAt(a, 0, nine_), 0, 0, -1, nullptr};
    ASSERT_EQ(1, a.columns.ChangeAppointment(change));
    EXPECT_EQ(1, a.feedback.shown.back().isPrivate);
    EXPECT_EQ(0x0080FFu, a.feedback.shown.back().colour);
    EXPECT_EQ("内緒", a.feedback.shown.back().text);
    const int32_t eight = LocalTime::Make(2026, 12, 14, 8, 0, 0);
    ASSERT_EQ(1, a.columns.GetRecord(0, EntryAt(a, 0, eight), &record));
    EXPECT_TRUE(HasPrivateHeader(record.text));

    // A result from the dialog without an end runs until now.
    a.feedback.edit = [](AppointmentForm& form) {
        form.endDate.clear();
        form.endTime.clear();
    };
    const ScheduleColumns::ResultRequest result = {0, EntryAt(a, 0, eight), 0, 0};
    ASSERT_EQ(1, a.columns.CreateResult(result));
    EXPECT_EQ("2026/12/14 08:00", a.feedback.shown.back().planFrom);
    EXPECT_EQ("内緒", a.feedback.shown.back().text);
    ASSERT_EQ(1, a.columns.GetRecord(0, EntryAt(a, 0, eight), &record));
    EXPECT_EQ(eight, record.resultStart);
    EXPECT_EQ(0, record.resultEnd);
}

// The change dialogs name a writer other than the column's user in their title; the
// create dialogs name nobody.
TEST_F(ScheduleColumnsTest, TheChangeDialogsNameAnotherWriter)
{
    Pc a(1, kFolder, org_);
    WriterNames names(a.orgSender);
    a.columns.SetWriterNames(&names);
    ShowWeek(a, {kViewer, kLevel3});
    ASSERT_EQ(1, a.columns.CreateAppointment(Copy(0, nine_, ten_, "自分の")));
    ASSERT_EQ(1, a.columns.CreateAppointment(Copy(1, nine_, ten_, "代理で")));
    a.feedback.cancel = 1;
    struct Case {
        int column;
        const char* suffix;
    };
    const Case cases[] = {{0, ""}, {1, " 記入-鈴木一郎"}};
    for (const Case& c : cases) {
        const int entry = EntryAt(a, c.column, nine_);
        ASSERT_NE(-1, entry);
        EXPECT_EQ(0, a.columns.ChangeAppointment({c.column, entry, 0, 0, -1, nullptr}));
        EXPECT_EQ(c.suffix, a.feedback.shown.back().titleSuffix) << c.column;
        EXPECT_EQ(0, a.columns.CreateResult({c.column, entry, 0, 0}));
        EXPECT_EQ("", a.feedback.shown.back().titleSuffix) << c.column;
    }
    a.feedback.cancel = 0;
    ASSERT_EQ(1, a.columns.CreateResult({1, EntryAt(a, 1, nine_), nine_, ten_}));
    a.feedback.cancel = 1;
    EXPECT_EQ(0, a.columns.ChangeResult({1, EntryAt(a, 1, nine_), 0, 0}));
    EXPECT_EQ(" 記入-鈴木一郎", a.feedback.shown.back().titleSuffix);
}

// Frozen (white, public) items change only with right 4; another user's private item never.
TEST_F(ScheduleColumnsTest, FrozenAndPrivateItemsRefuseChanges)
{
    Pc a(1, kFolder, org_);
    ShowWeek(a, {kViewer, kLevel3});
    ASSERT_EQ(1, a.columns.CreateAppointment(Copy(0, nine_, ten_, "凍結", kFrozenColour)));
    ASSERT_EQ(1, a.columns.CreateAppointment(Copy(1, nine_, ten_, "凍結", kFrozenColour)));
    char secret[129] = {0, '\t', 0, 0, 0x34, 0x12, 0, 0};
    std::strcpy(secret + 8, "秘密");
    // The private item of another user is stored by that user's own PC.
    Pc other(2, kFolder, org_);
    AppointmentRecord hidden = {};
    hidden.start = ten_;
    hidden.end = ten_ + 3600;
    hidden.colour = kFrozenColour;
    std::memcpy(hidden.text, secret, sizeof secret);
    ASSERT_EQ(0, other.store.Store(kLevel3, &hidden));
    a.service.FetchUpdates();
    a.columns.ApplyChanges();

    const int32_t eleven = ten_ + 3600;
    struct Case {
        int column;
        int32_t start;
        int written;
        size_t notices;
    };
    const Case cases[] = {
        {1, nine_, 0, 1},  // frozen, right 3
        {1, ten_, 0, 2},   // 10001's private item
        {0, nine_, 1, 2},  // frozen in the own column (right 4)
    };
    for (const Case& c : cases) {
        const int entry = EntryAt(a, c.column, c.start);
        ASSERT_NE(-1, entry);
        ScheduleColumns::AppointmentRequest change = {c.column, entry,         c.start + 60,
                                                      eleven,   kFrozenColour, "凍結"};
        EXPECT_EQ(c.written, a.columns.ChangeAppointment(change)) << c.column << " " << c.start;
        EXPECT_EQ(c.notices, a.feedback.told.size());
    }
    EXPECT_EQ(ColumnsFeedback::kFrozenChange, a.feedback.told[0]);
    // A result on a frozen item below right 4 has its own notice.
    ScheduleColumns::ResultRequest result = {1, EntryAt(a, 1, nine_), nine_, ten_};
    EXPECT_EQ(0, a.columns.CreateResult(result));
    EXPECT_EQ(ColumnsFeedback::kFrozenCreateResult, a.feedback.told.back());
}

// A store that the shared folder refuses (-10) is offered again; only a store that went
// through counts as written, and a cancelled one leaves the model as it was.
TEST_F(ScheduleColumnsTest, ARefusedStoreIsRetriedAndNeverTakenForSaved)
{
    Pc a(1, kFolder, org_);
    ShowWeek(a, {kViewer});
    a.refusing.refusals = 2;
    a.feedback.retryAnswers = 2;
    ASSERT_EQ(1, a.columns.CreateAppointment(Copy(0, nine_, ten_, "三度目")));
    EXPECT_EQ(2u, a.feedback.retries.size());
    EXPECT_EQ(ColumnsFeedback::kCreateFailed, a.feedback.retries[0]);
    // The folder refused it, not a server: the box names no server.
    EXPECT_EQ(ColumnsFeedback::kFolderRefused, a.feedback.causes[0]);
    EXPECT_EQ(1, a.columns.GetColumn(0)->layout.RecordCount());

    const int entry = EntryAt(a, 0, nine_);
    a.refusing.refusals = 1;
    a.feedback.retryAnswers = 0;
    EXPECT_EQ(0, a.columns.DeleteAppointment(0, entry));
    EXPECT_EQ(ColumnsFeedback::kDeleteFailed, a.feedback.retries.back());
    EXPECT_EQ(1, a.columns.GetColumn(0)->layout.RecordCount());
    Pc b(2, kFolder, org_);
    ShowWeek(b, {kViewer});
    EXPECT_EQ(1, b.columns.GetColumn(0)->layout.RecordCount());

    a.refusing.refusals = 1;
    a.feedback.retryAnswers = 0;
    EXPECT_EQ(0, a.columns.CreateAppointment(Copy(0, ten_, ten_ + 600, "取消")));
    a.columns.LoadColumns(-1);
    EXPECT_EQ(1, a.columns.GetColumn(0)->layout.RecordCount());
}

// Results: created with right 3, deleted as a change that keeps the appointment; a change
// that another PC makes to the selected item moves or drops the selection at the next tick.
TEST_F(ScheduleColumnsTest, ResultsAndTheSelectionFollowChanges)
{
    Pc a(1, kFolder, org_);
    Pc b(2, kFolder, org_);
    ShowWeek(a, {kViewer, kLevel3});
    ASSERT_EQ(1, a.columns.CreateAppointment(Copy(1, nine_, ten_, "実績つき")));
    ScheduleColumns::ResultRequest result = {1, EntryAt(a, 1, nine_), nine_ + 600, ten_ + 600};
    ASSERT_EQ(1, a.columns.CreateResult(result));
    EXPECT_EQ(0, a.view.inAppointments);
    AppointmentRecord record = {};
    ASSERT_EQ(1, a.columns.GetRecord(1, EntryAt(a, 1, nine_), &record));
    EXPECT_EQ(nine_ + 600, record.resultStart);
    ASSERT_EQ(1, a.columns.DeleteResult(1, EntryAt(a, 1, nine_)));
    ASSERT_EQ(1, a.columns.GetRecord(1, EntryAt(a, 1, nine_), &record));
    EXPECT_EQ(0, record.resultStart);
    EXPECT_EQ(1, a.columns.GetColumn(1)->layout.RecordCount());

    ShowWeek(b, {kViewer, kLevel3});
    b.view.selColumn = 1;
    b.view.inAppointments = 1;
    std::memcpy(b.view.selKey, &record.key1, sizeof b.view.selKey);
    b.columns.LoadColumns(-1);
    ASSERT_NE(-1, b.view.selItem);
    ASSERT_EQ(1, a.columns.DeleteAppointment(1, EntryAt(a, 1, nine_)));
    b.service.FetchUpdates();
    EXPECT_EQ(1, b.columns.ApplyChanges());
    EXPECT_EQ(-1, b.view.selItem);
    EXPECT_EQ(0, b.view.selKey[0]);
    EXPECT_EQ(nine_, b.view.selTime);
}

}  // namespace
