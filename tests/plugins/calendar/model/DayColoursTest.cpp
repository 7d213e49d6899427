// The day colours that other plug-ins ask the calendar for.
#include "plugins/calendar/model/DayColours.h"

#include "plugins/calendar/model/HolidayTable.h"
#include "plugins/calendar/model/LocalDate.h"
#include "plugins/shared/datalink/DataServiceLink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The table is never loaded here, so each test starts from the default weekdays.
class NoHost : public DataMessageSender {
public:
    intptr_t Send(unsigned int, DataRequest*, intptr_t) override { return 0; }
};

// Declared in the order of use: the link refers to the host and the table to the link.
class DayColoursTest : public ::testing::Test {
protected:
    NoHost host_;
    DataServiceLink link_{host_};
    HolidayTable table_{link_};
};

TEST_F(DayColoursTest, AWeekFromASundayFollowsTheTable)
{
    // Sunday 7 March 1999, asked for at a time in the afternoon.
    const int64_t sunday = LocalDate::ToTime({1999, 3, 7}, 15, 30, 0);
    // -1 is no colour, so an entry that was not written cannot pass for a normal day's 0.
    std::vector<int32_t> colours(7, -1);
    ASSERT_EQ(1, DayColours::Fill(table_, sunday, 7, colours.data()));
    // Holidays give 0x0000FF, other days 0xFF0000 and normal days 0.
    EXPECT_EQ(std::vector<int32_t>({0x0000FF, 0, 0, 0, 0, 0, 0xFF0000}), colours);

    ASSERT_EQ(1, table_.Put("A", kDayHoliday, {1999, 3, 10}));
    // A registered date goes before its weekday: the 13th is a Saturday, yet its entry, index 6,
    // becomes 0.
    ASSERT_EQ(1, table_.Put("B", kDayNormal, {1999, 3, 13}));
    ASSERT_EQ(1, table_.Put("C", kDayOther, {1999, 3, 31}));
    // 42 days are the most that one request may ask for; 43 are refused below.
    colours.assign(42, -1);
    ASSERT_EQ(1, DayColours::Fill(table_, sunday, 42, colours.data()));
    EXPECT_EQ(0x0000FF, colours[3]);
    EXPECT_EQ(0, colours[6]);
    // Index 24 is 7 March plus 24 days, the 31st; the entries after it run on into April.
    EXPECT_EQ(0xFF0000, colours[24]);  // over the month's end
    EXPECT_EQ(0x0000FF, colours[35]);  // Sunday 11 April
    EXPECT_EQ(0xFF0000, colours[41]);
}

TEST_F(DayColoursTest, BadRequestsAreRefusedAndWriteNothing)
{
    const int64_t day = LocalDate::ToTime({2026, 1, 5}, 12, 0, 0);
    // Longer than the refused 43, so a request wrongly let through would write inside the buffer
    // and show up in the last comparison. A count of 0 is accepted and writes nothing.
    std::vector<int32_t> colours(50, -1);
    const struct {
        int64_t first;
        int32_t count;
        int32_t* colours;
        int answer;
    } cases[] = {
        {day, 1, nullptr, 0},
        {day, -1, colours.data(), 0},
        {day, 43, colours.data(), 0},
        {day, 0, colours.data(), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.answer, DayColours::Fill(table_, c.first, c.count, c.colours)) << c.count;
    }
    EXPECT_EQ(std::vector<int32_t>(50, -1), colours);
}

}  // namespace
