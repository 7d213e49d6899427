// The calendar's months, limits, texts and hit testing, with a clock the test sets.
#include "plugins/calendar/model/CalendarDateModel.h"

#include "FixedClock.h"
#include "plugins/calendar/model/HolidayTable.h"
#include "plugins/shared/datalink/DataServiceLink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A host without the block: the table is the default one.
class NoHost : public DataMessageSender {
public:
    // Answers 0 and leaves the request untouched. The tests below fill the table with Put and
    // TakeBlock, never with Load.
    intptr_t Send(unsigned int, DataRequest*, intptr_t) override { return 0; }
};

// Takes both outputs of the model, so one object can show that a click was reported or that a
// painted cell gave its tooltip.
class Recorder : public RangeReceiver, public TooltipSink {
public:
    void RangePicked(int64_t start, int64_t end) override { ranges.push_back({start, end}); }
    // Keeps the top of the rectangle with the name, so a test sees that the tooltip was given the
    // rectangle passed in and not another: top 20 and name A become "20 A".
    void AddTooltip(const CellRect& cell, const char* name) override
    {
        tooltips.push_back(std::to_string(cell.top) + " " + name);
    }
    std::vector<std::pair<int64_t, int64_t>> ranges;
    std::vector<std::string> tooltips;
};

// Year, month, day, then hour and minute: a Wednesday in a month that begins on a Monday.
const CalendarClock::Now kNoon = {1999, 3, 3, 12, 0, 0, 0};
// Seven columns share the 108 pixels left after 6 of margin, so each is 15 wide. They start at x =
// 3 and end before x = 108.
const int kWidth = 114;

class CalendarDateModelTest : public ::testing::Test {
protected:
    // Shows month and year in a window of the height; returns the limit.
    int Show(int month, int year, int height = 163)
    {
        // The result is not needed here. The call makes the model take over the number of months
        // for this height, which Build and the year text then go by, so it has to come first.
        model_.MonthCount(height);
        // A value that Build never gives (-1, 0 and 1 are the limits), so a limit left unwritten
        // fails the comparison.
        int limit = 9;
        model_.Build(month, year, table_, &limit);
        return limit;
    }

    // The day numbers of one block of 42 cells, with 0 for a blank. Block 0 is the month before
    // the displayed one, block 1 the displayed month, block 2 the month after.
    std::vector<int> Days(int block)
    {
        std::vector<int> days;
        for (int i = 0; i < CalendarDateModel::kBlockCells; ++i) {
            days.push_back(model_.Cell(block * CalendarDateModel::kBlockCells + i).day);
        }
        return days;
    }

    // Index of the first cell marked as today, over all the blocks, or -1. Because the lowest
    // index wins, an old mark that was not cleared hides a later one and the test notices.
    int TodayCell()
    {
        for (int i = 0; i < CalendarDateModel::kCells; ++i) {
            if (model_.Cell(i).today) return i;
        }
        return -1;
    }

    // The order of the members matters: the link refers to the host, the table to the link and the
    // model to the clock, and members are constructed in the order they are declared.
    NoHost host_;
    DataServiceLink link_{host_};
    HolidayTable table_{link_};
    FixedClock clock_{kNoon};
    CalendarDateModel model_{clock_};
};

TEST_F(CalendarDateModelTest, MonthsFollowTheWindowHeight)
{
    // Each pair holds a window height and its months. A month needs at least 72 pixels, each
    // further one 10 more for the gap, and 53 go to the rest of the window: 53 + 72 = 125, 125 +
    // 82 = 207, 207 + 82 = 289. Heights below that give 0, even negative ones, and 3 is the most.
    const std::pair<int, int> cases[] = {{124, 0}, {125, 1}, {206, 1}, {207, 2},
                                         {288, 2}, {289, 3}, {-40, 0}, {2000, 3}};
    for (const auto& c : cases) EXPECT_EQ(c.second, model_.MonthCount(c.first)) << c.first;
}

TEST_F(CalendarDateModelTest, JanuaryNineteenNinetyAndDecemberTwentyTwentyNineAreTheEnds)
{
    EXPECT_EQ(-1, Show(1, 1990));
    // The month before the first one is not shown: its block stays blank instead of showing
    // December 1989.
    EXPECT_EQ(std::vector<int>(42, 0), Days(0));
    EXPECT_EQ(1, Days(1)[1]);  // 1 January 1990 was a Monday
    // At the end already, so the month stays where it is.
    EXPECT_FALSE(model_.Step(table_, -1));
    EXPECT_EQ(1, model_.DisplayedMonth());

    EXPECT_EQ(0, Show(2, 1990));
    // False does not mean that the step failed. It moves from February to January and tells that
    // the end is now reached, while the same call above, made in January, moves nothing.
    EXPECT_FALSE(model_.Step(table_, -1));
    EXPECT_EQ(1, model_.DisplayedMonth());
    EXPECT_EQ(1990, model_.DisplayedYear());
    EXPECT_TRUE(model_.Step(table_, +1));

    EXPECT_EQ(0, Show(11, 2029));
    // The same at the other end: the step to December 2029 is made and answers false, the next one
    // changes nothing.
    EXPECT_FALSE(model_.Step(table_, +1));
    EXPECT_EQ(12, model_.DisplayedMonth());
    EXPECT_EQ(std::vector<int>(42, 0), Days(2));
    EXPECT_FALSE(model_.Step(table_, +1));
    EXPECT_EQ(12, model_.DisplayedMonth());
    EXPECT_EQ(2029, model_.DisplayedYear());
    EXPECT_TRUE(model_.Step(table_, -1));
}

// The clock's own month is asked for, one minute before the first year and at the first minute
// after the last. Build moves it to the nearer end and reports that end as the limit, and no cell
// may carry the today mark.
TEST_F(CalendarDateModelTest, AClockOutsideTheYearsShowsTheNearerEndWithoutToday)
{
    const struct {
        CalendarClock::Now now;
        int month, year, limit;
    } cases[] = {{{1989, 12, 31, 23, 59, 0, 0}, 1, 1990, -1},
                 {{2030, 1, 1, 0, 0, 0, 0}, 12, 2029, 1}};
    for (const auto& c : cases) {
        clock_.Set(c.now);
        EXPECT_EQ(c.limit, Show(c.now.month, c.now.year));
        EXPECT_EQ(c.month, model_.DisplayedMonth());
        EXPECT_EQ(c.year, model_.DisplayedYear());
        EXPECT_EQ(-1, TodayCell());
    }
}

TEST_F(CalendarDateModelTest, ThirtyOneDaysFromASaturdayFillSixRows)
{
    Show(1, 2000);  // 1 January 2000 was a Saturday
    const std::vector<int> days = Days(1);
    // Saturday is column 6, so day 1 stands at index 6 and day 31 at index 36, the second cell of
    // the sixth row. The cells before and after hold 0.
    for (int i = 0; i < 42; ++i) EXPECT_EQ(i >= 6 && i <= 36 ? i - 5 : 0, days[i]) << i;
    // With no dates registered the type comes from the weekday: index 6 is Saturday the 1st, 7 is
    // Sunday the 2nd and 8 is Monday the 3rd.
    EXPECT_EQ(kDayOther, model_.Cell(42 + 6).type);
    EXPECT_EQ(kDayHoliday, model_.Cell(42 + 7).type);
    EXPECT_EQ(kDayNormal, model_.Cell(42 + 8).type);
}

TEST_F(CalendarDateModelTest, TodayIsMarkedAndMovesWithTheClock)
{
    Show(3, 1999);
    // 42 skips the block of the month before, 1 is the Monday column of the first day, and 2 more
    // days lead to the 3rd.
    EXPECT_EQ(42 + 1 + 2, TodayCell());  // 1 March 1999 was a Monday
    clock_.Set({1999, 3, 4, 0, 0, 0, 0});
    // Marks the new day without building the months again. The mark on the 3rd must go too, or
    // TodayCell would still find it first.
    model_.MarkToday();
    EXPECT_EQ(42 + 1 + 3, TodayCell());
}

// An era base of 0 gives calendar years; otherwise the base is subtracted, so 1997 - 1988 = 9,
// padded to two places. From May 2019 the second era name is used and the count starts anew,
// though the base passed in is still 1988: 2029 is year 11. Its first year is written as a
// two-byte sign instead of a number. Two years appear only when the shown months span them: with
// two months that happens in December, with three also in January, but not at the ends, where the
// neighbour is blank.
TEST_F(CalendarDateModelTest, YearTexts)
{
    const char* heisei = "\x95\xBD\x90\xAC";
    const char* reiwa = "\x97\xDF\x98\x61";
    const struct {
        int eraBase, height, month, year;
        std::string text;
    } cases[] = {
        {0, 163, 6, 1997, "1997"},
        {1988, 163, 6, 1997, std::string(heisei) + " 9"},
        {1988, 163, 6, 1998, std::string(heisei) + "10"},
        {0, 207, 12, 1998, "1998/1999"},
        {1988, 207, 12, 1998, std::string(heisei) + "10/11"},
        {0, 207, 1, 1999, "1999"},
        {0, 289, 1, 1999, "1998/1999"},
        {0, 289, 1, 1990, "1990"},
        {0, 289, 12, 2029, "2029"},
        {1988, 163, 4, 2019, std::string(heisei) + "31"},
        {1988, 163, 5, 2019, std::string(reiwa) + "\x8C\xB3"},
        {1988, 289, 12, 2019, std::string(reiwa) + "\x8C\xB3/ 2"},
        {1988, 163, 12, 2029, std::string(reiwa) + "11"},
    };
    for (const auto& c : cases) {
        model_.SetEraBase(c.eraBase);
        // The text depends on the height as well, since that decides which neighbouring months are
        // shown.
        Show(c.month, c.year, c.height);
        EXPECT_EQ(c.text, model_.YearText()) << c.month << "/" << c.year;
    }
}

// A strip too narrow for the year text takes a shorter form of it.
TEST_F(CalendarDateModelTest, YearTextsInTheirShorterForms)
{
    const char* reiwa = "\x97\xDF\x98\x61";
    // Form 0 is the full text. Form 1 drops the century of the second year, or the padding of era
    // years; form 2 also drops the century of the first year, or the last two bytes of the era
    // name. In the third case the literal is split because a hex escape would otherwise swallow
    // the digit 8 that follows it.
    const struct {
        int eraBase, height, month, year;
        std::string forms[CalendarDateModel::kYearForms];
    } cases[] = {
        {0, 207, 12, 2026, {"2026/2027", "2026/27", "26/27"}},
        {0, 163, 6, 2026, {"2026", "2026", "26"}},
        {1988,
         207,
         12,
         2026,
         {std::string(reiwa) + " 8/ 9", std::string(reiwa) + "8/9",
          "\x97\xDF"
          "8/9"}},
        {1988,
         163,
         5,
         2019,
         {std::string(reiwa) + "\x8C\xB3", std::string(reiwa) + "\x8C\xB3", "\x97\xDF\x8C\xB3"}},
    };
    for (const auto& c : cases) {
        model_.SetEraBase(c.eraBase);
        Show(c.month, c.year, c.height);
        for (int form = 0; form < CalendarDateModel::kYearForms; ++form)
            EXPECT_EQ(c.forms[form], model_.YearText(form))
                << c.month << "/" << c.year << " " << form;
    }
}

TEST_F(CalendarDateModelTest, SteppingOverTheYearEnd)
{
    Show(12, 1998, 289);
    EXPECT_TRUE(model_.Step(table_, +1));
    EXPECT_EQ(1, model_.DisplayedMonth());
    EXPECT_EQ(1999, model_.DisplayedYear());
    // The block before January 1999 still shows December 1998, so both years stay in the text
    // although the displayed year is 1999.
    EXPECT_EQ("1998/1999", model_.YearText());
    EXPECT_TRUE(model_.Step(table_, -1));
    EXPECT_EQ(12, model_.DisplayedMonth());
    EXPECT_EQ(1998, model_.DisplayedYear());
}

// The hour is padded with a blank and the minute with a zero.
TEST_F(CalendarDateModelTest, ClockText)
{
    clock_.Set({1999, 3, 3, 9, 5, 0, 0});
    EXPECT_EQ(" 9:05", model_.ClockText());
    clock_.Set({1999, 3, 3, 23, 59, 0, 0});
    EXPECT_EQ("23:59", model_.ClockText());
}

TEST_F(CalendarDateModelTest, HitsFollowTheGeometry)
{
    const int height = 250;
    Show(3, 1999, height);
    // Of the 250 pixels 53 are not for days and 10 are the gap: (250 - 63) / 2 = 93 for each
    // month, which makes six rows of 15 with 3 left over. The second month starts at 34 + 93 + 10
    // = 137.
    const CalendarDateModel::Geometry geometry = model_.GeometryFor(kWidth, height);
    EXPECT_EQ(2, geometry.months);
    EXPECT_EQ(93, geometry.areaHeight);
    EXPECT_EQ(15, geometry.rowHeight);
    EXPECT_EQ(3, geometry.remainder);
    EXPECT_EQ(137, geometry.areaTop[1]);

    Recorder recorder;
    // (x, y) -> result: the header, above it, a gap between the months, the left edge.
    const struct {
        int x, y, result;
    } cases[] = {{50, 25, 3}, {50, 10, 0}, {50, 130, 0}, {1, 40, 0}, {kWidth - 1, 40, 0}};
    // The point is passed twice, so press and release fall together. Result 3 is the header and 0
    // is nothing hit; neither may report a range.
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, model_.HitSelect(kWidth, height, c.x, c.y, c.x, c.y, &recorder))
            << c.x << "," << c.y;
    }
    EXPECT_TRUE(recorder.ranges.empty());

    // 3 March 1999, a Wednesday in the first row of the displayed month.
    const int x = 3 + 3 * geometry.columnWidth + 2;
    // The day rows begin at y = 34, and 2 pixels further is inside the first row.
    const int y = 34 + 2;
    ASSERT_EQ(1, model_.HitSelect(kWidth, height, x, y, x, y, &recorder));
    ASSERT_EQ(1u, recorder.ranges.size());
    // The reported range begins one second after midnight and ends at the last second of the day.
    EXPECT_EQ(LocalDate::ToTime({1999, 3, 3}, 0, 0, 1), recorder.ranges[0].first);
    EXPECT_EQ(LocalDate::ToTime({1999, 3, 3}, 23, 59, 59), recorder.ranges[0].second);
    EXPECT_EQ(1, model_.Cell(42 + 1 + 2).selected);
    const CellRect rect = model_.SelectionRect(kWidth, height);
    EXPECT_EQ(3 + 3 * geometry.columnWidth, rect.left);
    EXPECT_EQ(34, rect.top);
    EXPECT_EQ(34 + 15, rect.bottom);
    // A new press first clears the selection.
    EXPECT_EQ(2, model_.HitSelect(kWidth, height, 0, 0, 0, 0, nullptr));

    // The first cell of the second month (April 1999 begins on a Thursday): a blank.
    EXPECT_EQ(0, model_.HitSelect(kWidth, height, 5, 140, 5, 140, &recorder));
    // Still the one range from before: a blank cell reports nothing.
    EXPECT_EQ(1u, recorder.ranges.size());

    // In edit mode the day is selected but not reported.
    model_.SetEditMode(1);
    EXPECT_EQ(1, model_.HitSelect(kWidth, height, x, y, x, y, &recorder));
    EXPECT_EQ(1u, recorder.ranges.size());
}

TEST_F(CalendarDateModelTest, PaintingTakesRegisteredDatesWithTheirTooltips)
{
    ASSERT_EQ(1, table_.Put("A", kDayOther, {1999, 3, 3}));
    Show(3, 1999);
    Recorder recorder;
    DayCell cell = {};
    // Block 1 and cell 1 + 2 within it are the 3rd. The answer is the cell's repaint flag, which
    // the call also clears, so a second call gives 0.
    EXPECT_EQ(1, model_.CellForPaint(table_, {10, 20, 30, 40}, 1, 1 + 2, &recorder, &cell));
    EXPECT_EQ(kDayOther, cell.type);
    EXPECT_EQ(3, cell.day);
    EXPECT_EQ(std::vector<std::string>{"20 A"}, recorder.tooltips);
    // The repaint flag was taken.
    EXPECT_EQ(0, model_.CellForPaint(table_, {10, 20, 30, 40}, 1, 1 + 2, nullptr, &cell));

    ASSERT_EQ(1, table_.Remove({1999, 3, 3}));
    // Reads this one date from the table again, so its cell loses the removed type and falls back
    // to that of a Wednesday.
    model_.ResetDateType(table_, {1999, 3, 3});
    EXPECT_EQ(kDayNormal, model_.Cell(42 + 1 + 2).type);

    // A damaged block holds two records for the date: the cell is painted from the record
    // that the day colours report, with its one tooltip.
    std::vector<uint8_t> block(HolidayTable::kHeaderSize, 0);
    // Builds two 56-byte records for the same day by hand, as Put would replace the first with the
    // second. Year since 1900, month from 0 and day take 12 bytes, the name 40 and the type the
    // last 4; the zero fill ends the name.
    for (const auto& record : {std::make_pair("first", kDayHoliday), {"second", kDayOther}}) {
        std::vector<uint8_t> bytes(HolidayTable::kRecordSize, 0);
        const int32_t fields[3] = {99, 2, 3};  // 3 March 1999
        std::memcpy(bytes.data(), fields, sizeof fields);
        std::memcpy(bytes.data() + 12, record.first, std::strlen(record.first));
        std::memcpy(bytes.data() + 52, &record.second, 4);
        block.insert(block.end(), bytes.begin(), bytes.end());
    }
    ASSERT_EQ(1, table_.TakeBlock(block.data(), block.size()));
    // The months have to be built again after the table has taken a new block.
    Show(3, 1999);
    recorder.tooltips.clear();
    model_.CellForPaint(table_, {10, 20, 30, 40}, 1, 1 + 2, &recorder, &cell);
    EXPECT_EQ(table_.DayTypeOf({1999, 3, 3}), cell.type);
    EXPECT_EQ(kDayHoliday, cell.type);
    EXPECT_EQ(std::vector<std::string>{"20 first"}, recorder.tooltips);
}

}  // namespace
