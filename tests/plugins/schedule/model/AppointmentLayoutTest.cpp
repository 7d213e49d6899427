// The boxes of one column: lanes, the result strip, the display limit, bad records, labels.
#include "plugins/schedule/model/AppointmentLayout.h"

#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/schedule/model/AppointmentStore.h"
#include "foundation/LocalTime.h"
#include "plugins/schedule/model/TimeScale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A store that only classifies: no query is ever sent through its link.
class NoSender : public DataMessageSender {
public:
    intptr_t Send(unsigned int, DataRequest*, intptr_t) override { return 0; }
};

class Silent : public StoreFeedback {
public:
    void SetBusy(int) override {}
    void AlreadyDeleted() override {}
};

class AppointmentLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scale_.top = At(8, 0);
        scale_.pitch = 60;  // a pixel a minute
        store_.SetShownPeriod(scale_.top, scale_.YToTime(kHeight, 1, 0));
    }
    static int32_t At(int hour, int minute)
    {
        return LocalTime::Make(2026, 12, 14, hour, minute, 0);
    }
    AppointmentRecord Record(int32_t start, int32_t end, int32_t key)
    {
        AppointmentRecord record = {};
        record.key1 = key;
        record.stamp = key;
        record.start = start;
        record.end = end;
        record.colour = 0x00FF00;
        std::strcpy(record.text, "会議");
        return record;
    }
    LayoutView View(int resultView = 0) { return {&scale_, resultView, limitOn_, 3600, now_}; }
    BoxRect BoxOf(int key) const
    {
        for (const auto& entry : layout_.Entries()) {
            if (entry->record.key1 == key && entry->isBox && entry->record.start != 0)
                return entry->rect;
        }
        return {};
    }

    static const int kHeight = 600;
    NoSender sender_;
    DataServiceLink link_{sender_};
    Silent silent_;
    AppointmentStore store_{link_, "Schedule0100", 10002, silent_};
    TimeScale scale_;
    AppointmentLayout layout_;
    int limitOn_ = 0;
    int32_t now_ = At(12, 0);
};

TEST_F(AppointmentLayoutTest, OverlappingBoxesShareTheColumnInLanes)
{
    layout_.Add(Record(At(10, 0), At(11, 0), 1), store_, 1);
    layout_.Add(Record(At(10, 30), At(12, 0), 2), store_, 1);
    layout_.Add(Record(At(11, 0), At(11, 30), 3), store_, 1);  // starts as lane 0 ends
    layout_.Add(Record(At(14, 0), At(15, 0), 4), store_, 1);   // alone
    layout_.Arrange({0, 0, 200, kHeight}, View());
    // The part is 200 less its 10 % margin: 180, two lanes of 90.
    struct Case {
        int key, left, right, top, bottom;
    };
    const Case cases[] = {
        {1, 0, 90, 120, 180}, {2, 90, 180, 150, 240}, {3, 0, 90, 180, 210}, {4, 0, 180, 360, 420}};
    for (const Case& c : cases) {
        const BoxRect box = BoxOf(c.key);
        EXPECT_EQ(c.left, box.left) << c.key;
        EXPECT_EQ(c.right, box.right) << c.key;
        EXPECT_EQ(c.top, box.top) << c.key;
        EXPECT_EQ(c.bottom, box.bottom) << c.key;
    }
    BoxRect box;
    int isAppointment = 0;
    int entry = 0;
    ASSERT_EQ(1, layout_.HitTest(100, 200, 0, &box, &isAppointment, &entry));
    AppointmentRecord hit = {};
    ASSERT_EQ(1, layout_.GetRecord(entry, &hit));
    EXPECT_EQ(2, hit.key1);
    EXPECT_EQ(0, layout_.HitTest(190, 200, 0, &box, &isAppointment, &entry));  // the margin
    EXPECT_EQ(-1, entry);
}

TEST_F(AppointmentLayoutTest, AResultGetsItsOwnBoxInTheRightFortyPercent)
{
    AppointmentRecord record = Record(At(9, 0), At(10, 0), 1);
    EXPECT_NE(-1, layout_.Add(record, store_, 1));
    record.key1 = 2;
    record.resultStart = At(9, 30);
    record.resultEnd = At(10, 30);
    const int resultBox = layout_.Add(record, store_, 0);
    ASSERT_NE(-1, resultBox);
    EXPECT_EQ(2, layout_.RecordCount());
    EXPECT_EQ(5u, layout_.Entries().size());  // two bases, two appointments, one result

    layout_.Arrange({0, 0, 200, kHeight}, View(1));
    // Appointments in 0-120 less 12, results in 120-200 less 8.
    const BoxRect result = layout_.GetBoxRect(resultBox);
    EXPECT_EQ(120, result.left);
    EXPECT_EQ(192, result.right);
    EXPECT_EQ(90, result.top);
    EXPECT_EQ(150, result.bottom);
    EXPECT_EQ(108, BoxOf(1).right);
    BoxRect box;
    int isAppointment = 1;
    int entry = 0;
    ASSERT_EQ(1, layout_.HitTest(150, 100, 1, &box, &isAppointment, &entry));
    EXPECT_EQ(resultBox, entry);
    EXPECT_EQ(0, isAppointment);
    // Hidden results: no result box, the appointments take the whole column less 10 %.
    layout_.Arrange({0, 0, 200, kHeight}, View(0));
    EXPECT_TRUE(layout_.GetBoxRect(resultBox).IsEmpty());
    EXPECT_EQ(180, BoxOf(1).right);
    ASSERT_EQ(1, layout_.HitTest(150, 100, 0, &box, &isAppointment, &entry));
    EXPECT_EQ(1, isAppointment);
}

TEST_F(AppointmentLayoutTest, RunningResultsLastUntilNowAndFutureOnesAreNotShown)
{
    AppointmentRecord running = Record(At(9, 0), At(10, 0), 1);
    running.resultStart = At(11, 0);
    const int box = layout_.Add(running, store_, 0);
    AppointmentRecord future = Record(At(9, 0), At(10, 0), 2);
    future.resultStart = At(13, 0);
    const int futureBox = layout_.Add(future, store_, 0);
    layout_.Arrange({0, 0, 200, kHeight}, View(1));
    EXPECT_EQ(180, layout_.GetBoxRect(box).top);
    EXPECT_EQ(240, layout_.GetBoxRect(box).bottom);  // now is 12:00
    EXPECT_TRUE(layout_.GetBoxRect(futureBox).IsEmpty());
}

// Bad records never crash and are shown as far as they can be: a box needs a positive
// length, the display limit hides long ones, a record outside the period is kept but hidden.
TEST_F(AppointmentLayoutTest, BadAndHiddenRecordsGetNoBox)
{
    struct Case {
        int32_t start, end;
        int limit;
        bool shown;
    };
    const Case cases[] = {
        {At(9, 0), At(9, 0), 0, false},    // zero length
        {At(10, 0), At(9, 0), 0, false},   // ends before it starts
        {At(9, 0), At(9, 1), 0, true},     // one minute: one pixel
        {At(9, 0), At(11, 0), 1, true},    // two hours over the one-hour limit
        {At(9, 0), At(10, 0), 1, true},    // exactly the limit
        {At(20, 0), At(21, 0), 0, false},  // after the period
        {At(7, 0), At(9, 0), 0, true},     // reaches in from above
        {LocalTime::Make(2026, 12, 13, 9, 0, 0), At(9, 0), 0, true},  // spans days
    };
    int key = 0;
    for (const Case& c : cases) {
        ++key;
        limitOn_ = c.limit;
        layout_.Clear();
        layout_.Add(Record(c.start, c.end, key), store_, 1);
        layout_.Arrange({0, 0, 200, kHeight}, View());
        const bool longer = c.limit && c.end - c.start > 3600;
        EXPECT_EQ(c.shown && !longer, !BoxOf(key).IsEmpty()) << "case " << key;
    }
    // Two identical records take two lanes; removing one by its key frees the column.
    limitOn_ = 0;
    layout_.Clear();
    layout_.Add(Record(At(9, 0), At(10, 0), 50), store_, 1);
    layout_.Add(Record(At(9, 0), At(10, 0), 51), store_, 1);
    layout_.Arrange({0, 0, 200, kHeight}, View());
    EXPECT_EQ(90, BoxOf(50).right - BoxOf(50).left);
    layout_.RemoveByKey(50, 0, 0);
    layout_.Arrange({0, 0, 200, kHeight}, View());
    EXPECT_EQ(1, layout_.RecordCount());
    EXPECT_EQ(180, BoxOf(51).right - BoxOf(51).left);
}

// A result stored without its appointment (start and end 0) shows the result alone.
TEST_F(AppointmentLayoutTest, AResultWithoutAnAppointmentShowsTheResultAlone)
{
    AppointmentRecord record = Record(0, 0, 1);
    record.resultStart = At(10, 0);
    record.resultEnd = At(11, 0);
    EXPECT_EQ(-1, layout_.Add(record, store_, 1));
    const int result = layout_.Add(Record(0, 0, 2), store_, 0);  // nothing at all
    EXPECT_EQ(-1, result);
    layout_.Clear();
    const int box = layout_.Add(record, store_, 0);
    layout_.Arrange({0, 0, 200, kHeight}, View(1));
    EXPECT_FALSE(layout_.GetBoxRect(box).IsEmpty());
    for (const auto& entry : layout_.Entries()) {
        if (entry->isBox && entry->record.resultStart == 0) {
            EXPECT_TRUE(entry->rect.IsEmpty());
        }
    }
}

TEST(AppointmentLabel, LabelsSkipLeadingLinesAndStopAtALineOrFortyBytes)
{
    struct Case {
        std::string text;
        int ownPrivate;
        int offset, length;
    };
    const std::string header("\0\t\0\0\xFF\0\0\0", 8);
    const std::string kanji = "会議";  // two double-byte characters
    const Case cases[] = {
        {"plain", 0, 0, 5},
        {"\r\n\r\nafter", 0, 4, 5},
        {"first\r\nsecond", 0, 0, 5},
        {std::string(50, 'a'), 0, 0, 40},
        {std::string(39, 'a') + kanji, 0, 0, 39},  // byte 40 is a lead byte: cut before it
        {std::string(38, 'a') + kanji, 0, 0, 40},  // byte 40 ends a character
        {std::string(128, 'x'), 0, 0, 40},         // the longest text
        {std::string(60, '\r') + "", 0, 0, 40},    // CRs without LFs are text
        {header + "\r\nsecret", 1, 10, 6},
        {header, 1, 8, 0},  // a private item with no text
        {header + std::string(45, 'b'), 1, 8, 40},
    };
    for (const Case& c : cases) {
        char text[129] = {};
        std::memcpy(text, c.text.data(), std::min<size_t>(c.text.size(), 128));
        int offset = -1;
        int length = -1;
        AppointmentLayout::LabelOf(text, c.ownPrivate, &offset, &length);
        EXPECT_EQ(c.offset, offset) << c.text.size();
        EXPECT_EQ(c.length, length) << c.text.size();
    }
}

}  // namespace
