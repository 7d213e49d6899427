// The window's data side from start to end: the rights rule, the saved selection and the
// list settings read and written through the host's real data service, and the tick.
#include "plugins/activity/model/ActivitySession.h"

#include "ActivityTestSupport.h"
#include "foundation/ByteOrder.h"
#include "plugins/activity/model/ActivityClock.h"
#include "plugins/activity/model/LabelWindows.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs ActivitySession over a real data folder, with one PC for the session's user and a second
// one that plays everybody else. The session tests store activities through the second PC, fetch
// the update table on the first, write a settings item where the case needs one, and only then
// call Start, which reads what is there at that moment. Results are checked in the session's
// collection, store link and rights, in the settings item read back, and in the messages
// RecordingHost kept. The clock stands still until a test sets it.
const uint32_t kVersion = 0x00010000;
const int64_t kNow = 1767225600;  // 2026-01-01 09:00 in UTC+9

using Entries = std::map<std::string, std::vector<uint8_t>>;

std::vector<uint8_t> Int32s(std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> bytes;
    for (int32_t value : values) ByteOrder::Append32(&bytes, static_cast<uint32_t>(value));
    return bytes;
}

class ActivitySessionTest : public ::testing::Test {
protected:
    ActivitySessionTest()
    {
        fs::remove_all(kFolder);
        fs::create_directory(kFolder);
    }

    // The user's settings item as stored, entry by entry; replaced by entries when given.
    Entries Item(int32_t user, const Entries* entries = nullptr)
    {
        UserSettings settings(link_, 3, "Mirrel", user, kVersion);
        if (entries != nullptr) {
            // data() of an empty vector may be null. This byte gives Set a valid address beside
            // the length 0, so the entry is present but empty, which a start tells from an absent
            // one.
            static const uint8_t kNothing = 0;
            for (const auto& entry : *entries)
                settings.Set(entry.first.c_str(), static_cast<int32_t>(entry.second.size()),
                             entry.second.empty() ? &kNothing : entry.second.data());
            settings.Save();
            return *entries;
        }
        settings.Load();
        Entries stored;
        for (const char* key : {"LINEHEIGHT", "FILTERDAY", "SELECTSYS", "LABELWND"}) {
            // Get is called once for the length and once for the data. An absent entry stays out
            // of the map; the extra byte keeps data() valid for length 0.
            uint32_t length = 0;
            if (settings.Get(key, &length, nullptr) != 1) continue;
            std::vector<uint8_t> data(length + 1);
            settings.Get(key, &length, data.data());
            data.resize(length);
            stored[key] = data;
        }
        settings.Save();
        return stored;
    }

    ActivityKey StoreElsewhere(int32_t requester, int32_t worker, const char* title)
    {
        // The session's PC does not see this record before pc_.FetchUpdates(), which the tests
        // call after storing. A failed store comes back as a default key and is caught here.
        const ActivityKey key = StoreActivityElsewhere(&otherLink_, kNow, requester, worker, title);
        EXPECT_FALSE(key.IsZero());
        return key;
    }

    std::unique_ptr<ActivitySession> Session(int32_t user, int32_t section)
    {
        std::unique_ptr<ActivitySession> session(
            new ActivitySession(link_, host_, org_, clock_, kVersion, user, section));
        session->SetViews(nullptr, nullptr, &labels_, nullptr);
        return session;
    }

    static constexpr const char* kFolder = "activity_session_data";
    FixedActivityClock clock_{kNow, 9 * 3600};
    TestOrganisation org_;
    RecordingHost host_;
    KeptLabels labels_{1280};
    // Each sender is declared before the link built on it, since members are constructed in that
    // order. Both senders share kFolder.
    ServiceDataSender pc_{10002, 1, kFolder};
    DataServiceLink link_{pc_};
    ServiceDataSender otherPc_{10003, 2, kFolder};
    DataServiceLink otherLink_{otherPc_};
};

// The viewer's level against the other's in the host's matrix (row 3: 0 1 3 3 3), or a link.
// Levels outside 1-5 give no right and read nothing outside the matrix.
TEST_F(ActivitySessionTest, TheRightsRule)
{
    struct Case {
        int32_t viewer, viewerLevel, other, otherLevel;
        int allowed;
    };
    // The right is found at the viewer's row and the other's column. Viewer level 3 has the row 0
    // 1 3 3 3: level 1 gives 0 and is refused, level 2 gives 1 and level 4 gives 3, both allowed.
    const Case cases[] = {
        {10001, 3, 10003, 1, 0}, {10001, 3, 10002, 2, 1},  {10001, 3, 10004, 4, 1},
        {10001, 3, 10000, 6, 1},  // linked: his secretary serves him, whatever his level
        {10001, 3, 10004, 0, 0}, {10001, 3, 10004, 6, 0},  {10001, 3, 10004, -1, 0},
        {10001, 0, 10004, 4, 0}, {10001, 6, 10004, 4, 0},  {10001, -1, 10004, 4, 0},
        {10001, 0, 10001, 0, 1},                            // himself
        {10003, 1, 10004, 4, 1}, {10003, 1, 12345, -1, 0},  // unknown
    };
    for (const Case& c : cases) {
        org_.levels = {{c.viewer, c.viewerLevel}, {c.other, c.otherLevel}};
        OrgQueryProxy proxy(org_);
        ActivityRights rights(proxy, c.viewer);
        rights.Reload();
        EXPECT_EQ(c.allowed, rights.MaySelect(c.other)) << c.viewer << " " << c.other;
    }
    OrgQueryProxy proxy(org_);
    // 9 is no value of the matrix, so an untouched right would show. The return value only tells
    // that an answer came: level 5 against level 1 returns 1 with a right of 0.
    int32_t right = 9;
    EXPECT_EQ(1, proxy.GetAuthority(1, 5, &right));
    EXPECT_EQ(3, right);
    EXPECT_EQ(1, proxy.GetAuthority(5, 1, &right));
    EXPECT_EQ(0, right);
    EXPECT_EQ(1, proxy.GetAuthority(3, 2, &right));
    EXPECT_EQ(1, right);
}

// What a start reads from the item, and what the end writes back.
TEST_F(ActivitySessionTest, TheListSettingsRoundTrip)
{
    const ActivityKey own = StoreElsewhere(10002, 10002, "own");
    pc_.FetchUpdates();
    // One byte more than a whole layout. The start takes the whole one and drops the rest, so the
    // save writes back kSize bytes, which is what label holds after its resize.
    std::vector<uint8_t> label(LabelRecord::kSize + 1, 0);
    LabelRecord layout;
    layout.key = own;
    layout.left = 77;
    layout.right = 277;
    layout.Write(label.data());
    const std::vector<uint8_t> stored105 = label;
    label.resize(LabelRecord::kSize);
    const std::vector<uint8_t> sevenBytes = {0x13, 0x27, 0, 0, 1, 2, 3};  // 10003 and a piece

    struct Case {
        const char* what;
        Entries stored;  // none at all when empty
        int32_t lines, deadline;
        std::vector<int32_t> ids;
        int pairs, labels;
    };
    // Line heights 0, 6 and -1 and the 2-byte entry fall back to 3, while the deadline is taken as
    // stored, even at both ends of int32. Ids that name nobody stay in the selection though they
    // give no pair; section 101 gives two, users 10003 and 10004.
    const Case cases[] = {
        {"no item", {}, 3, 8, {10002}, 1, 0},
        {"line height 5", {{"LINEHEIGHT", Int32s({5})}}, 5, 8, {10002}, 1, 0},
        {"line height 0", {{"LINEHEIGHT", Int32s({0})}}, 3, 8, {10002}, 1, 0},
        {"line height 6", {{"LINEHEIGHT", Int32s({6})}}, 3, 8, {10002}, 1, 0},
        {"line height -1", {{"LINEHEIGHT", Int32s({-1})}}, 3, 8, {10002}, 1, 0},
        {"line height of 2 bytes", {{"LINEHEIGHT", {4, 0}}}, 3, 8, {10002}, 1, 0},
        {"deadline -2", {{"FILTERDAY", Int32s({-2})}}, 3, -2, {10002}, 1, 0},
        {"deadline 0", {{"FILTERDAY", Int32s({0})}}, 3, 0, {10002}, 1, 0},
        {"deadline 10", {{"FILTERDAY", Int32s({10})}}, 3, 10, {10002}, 1, 0},
        {"deadline INT_MIN", {{"FILTERDAY", Int32s({INT_MIN})}}, 3, INT_MIN, {10002}, 1, 0},
        {"deadline INT_MAX", {{"FILTERDAY", Int32s({INT_MAX})}}, 3, INT_MAX, {10002}, 1, 0},
        {"selection of 7 bytes", {{"SELECTSYS", sevenBytes}}, 3, 8, {10003}, 1, 0},
        {"selection of odd ids",
         {{"SELECTSYS", Int32s({0, 31, 99999999, 10005})}},
         3,
         8,
         {0, 31, 99999999, 10005},
         0,
         0},
        {"empty selection", {{"SELECTSYS", {}}}, 3, 8, {}, 0, 0},
        {"a section", {{"SELECTSYS", Int32s({101})}}, 3, 8, {101}, 2, 0},
        {"labels of 105 bytes", {{"LABELWND", stored105}}, 3, 8, {10002}, 1, 1},
        {"no labels", {{"LABELWND", {}}}, 3, 8, {10002}, 1, 0},
    };
    // Item replaces the whole item, so nothing of the case before remains: the deadline INT_MAX is
    // followed by a case that expects 8 again.
    for (const Case& c : cases) {
        // The first case finds no item at all.
        if (!c.stored.empty()) Item(10002, &c.stored);
        std::unique_ptr<ActivitySession> session = Session(10002, 100);
        session->Start();
        EXPECT_EQ(c.lines, session->GetLines()) << c.what;
        EXPECT_EQ(c.deadline, session->Collection().GetDeadline()) << c.what;
        EXPECT_EQ(c.ids, session->StoreLink().Ids()) << c.what;
        EXPECT_EQ(c.pairs, session->Collection().PairCount()) << c.what;
        EXPECT_EQ(c.labels, session->Collection().LabelCount()) << c.what;
        session->SaveSettings();
        std::vector<uint8_t> ids;
        for (int32_t id : c.ids) ByteOrder::Append32(&ids, static_cast<uint32_t>(id));
        // All four entries are expected after every save, an empty one included; one that was not
        // written would be missing from the map and fail the comparison.
        const Entries written = {{"LINEHEIGHT", Int32s({c.lines})},
                                 {"FILTERDAY", Int32s({c.deadline})},
                                 {"SELECTSYS", ids},
                                 {"LABELWND", c.labels ? label : std::vector<uint8_t>()}};
        EXPECT_EQ(written, Item(10002)) << c.what;
    }
}

// User 10001 (level 3, secretary of 10000) had four entries saved: the one he may not see and
// the deleted user are dropped; the others are loaded, each record once.
TEST_F(ActivitySessionTest, AStartSelectsTheSavedEntriesItMayAndLoadsThem)
{
    StoreElsewhere(10000, 10001, "from his boss");
    // Belongs to both 10000 and 10002, who are both selected, and must still give one row.
    StoreElsewhere(10002, 10000, "between the two");
    StoreElsewhere(10003, 10003, "not his to see");
    StoreElsewhere(10005, 10005, "deleted user's");
    StoreElsewhere(10004, 10004, "never selected");
    pc_.FetchUpdates();
    // The viewer has level 3. User 10003 has level 1, so the right is 0; 10005 has level 2, which
    // would give 1, but he is deleted. Both stay among the saved ids and get no pair.
    Entries saved = {{"SELECTSYS", Int32s({10000, 10002, 10003, 10005})}};
    Item(10001, &saved);
    std::unique_ptr<ActivitySession> session = Session(10001, 100);
    session->Start();
    ActivityCollection& collection = session->Collection();
    ASSERT_EQ(2, collection.PairCount());
    EXPECT_EQ(10000, collection.PairAt(0).user);
    EXPECT_EQ(10002, collection.PairAt(1).user);
    std::vector<std::string> titles;
    for (int i = 0; i < collection.RowCount(); ++i)
        titles.push_back(collection.RowAt(i)->Data().title);
    // Sorted, so that the check does not depend on the order of the loads.
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ((std::vector<std::string>{"between the two", "from his boss"}), titles);
    EXPECT_EQ(1, collection.OwnCount());  // his own, from his own load
    EXPECT_EQ(std::vector<int32_t>{10000}, session->Rights().LinkedUsers());

    // Reported to the organisation pane as saved.
    session->ReportSelection();
    EXPECT_EQ((std::vector<int32_t>{2, 4, 10000, 10002, 10003, 10005}), host_.shown.back());

    // A tick reads the changes of the selected users; the other PC's new record arrives.
    EXPECT_EQ(0, session->Tick());
    // User 10004 is not selected; the record comes in through its requester 10002. The fetch has
    // to come before the tick, which would otherwise find nothing new.
    StoreElsewhere(10002, 10004, "new from the other PC");
    pc_.FetchUpdates();
    EXPECT_EQ(1, session->Tick());
    EXPECT_EQ(3, collection.RowCount());
    // A new local day filters the rows anew.
    clock_.Set(kNow + 86400);
    // The first call takes over the new date, so the second finds no change.
    EXPECT_EQ(1, session->CheckDate());
    EXPECT_EQ(0, session->CheckDate());
}

}  // namespace
