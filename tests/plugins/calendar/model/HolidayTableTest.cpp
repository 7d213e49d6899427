// The holiday table and its block, against the host's real data service: a PC that saves
// and another that loads, blocks of every shape a data folder may hold, and memory that runs
// out in the middle of an edit.
#include "plugins/calendar/model/HolidayTable.h"

#include "foundation/DataRequest.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int32_t kUser = 10002;
// Relative to the working directory. SetUp empties it before each test.
const char kFolder[] = "calendar_data";

// Lowest byte first, the order in which the block keeps its numbers. The cast to unsigned makes
// the shift well defined for negative values: -1 becomes four bytes of 0xFF.
std::vector<uint8_t> Int32(int32_t value)
{
    std::vector<uint8_t> bytes(4);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    return bytes;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// The block's header is seven weekday types from Sunday on, 4 bytes each, 28 in all.
std::vector<uint8_t> Header(std::vector<int32_t> types)
{
    std::vector<uint8_t> block;
    for (int32_t type : types) Append(block, Int32(type));
    return block;
}

// A record; a name of 40 bytes or more fills the name field without a NUL.
std::vector<uint8_t> Record(int year, int month, int day, const std::string& name, int32_t type)
{
    // 56 bytes: three numbers, 40 for the name and 4 for the type. 15 January 1999 is stored as
    // 99, 0, 15.
    std::vector<uint8_t> record;
    Append(record, Int32(year - 1900));
    Append(record, Int32(month - 1));
    Append(record, Int32(day));
    std::vector<uint8_t> field(40, 0);
    std::memcpy(field.data(), name.data(), name.size() < 40 ? name.size() : 40);
    Append(record, field);
    Append(record, Int32(type));
    return record;
}

// The bytes as they are on disk. A missing file reads as an empty block.
std::vector<uint8_t> ReadBlockFile()
{
    std::ifstream in(std::string(kFolder) + "/calendar", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

// Replaces the whole file. The stream closes on return, so a table loaded afterwards finds all the
// bytes.
void WriteBlockFile(const std::vector<uint8_t>& block)
{
    std::ofstream out(std::string(kFolder) + "/calendar", std::ios::binary);
    out.write(reinterpret_cast<const char*>(block.data()),
              static_cast<std::streamsize>(block.size()));
}

std::vector<int> WeekdayTypes(const HolidayTable& table)
{
    std::vector<int> types;
    for (int weekday = 0; weekday < 7; ++weekday) types.push_back(table.WeekdayType(weekday));
    return types;
}

// Sunday is a holiday (1), Saturday an other day (2), and the days between are normal (0).
const std::vector<int> kDefaultTypes = {1, 0, 0, 0, 0, 0, 2};

// Fails every allocation once armed.
bool g_outOfMemory = false;
// The table takes a plain function, which can hold no state, so the switch is a global. The memory
// comes from new[] and must be released with delete[].
uint8_t* TestAllocator(size_t size)
{
    return g_outOfMemory ? nullptr : new uint8_t[size];
}

class HolidayTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last test may have left a folder or a plain file under this name; remove_all takes
        // away either.
        fs::remove_all(kFolder);
        fs::create_directory(kFolder);
        g_outOfMemory = false;
    }
};

TEST_F(HolidayTableTest, BlocksOfEveryShapeLoad)
{
    std::vector<uint8_t> three = Header({2, 1, 0, 0, 0, 1, 2});
    Append(three, Record(1999, 1, 15, "A", 1));
    Append(three, Record(2000, 2, 29, "B", 2));
    Append(three, Record(2029, 12, 31, "C", 0));
    // A tail too short for a record is dropped: 206 bytes come in and 28 + 3 * 56 = 196 are
    // written back.
    Append(three, std::vector<uint8_t>(10, 0xEE));

    // Types outside 0 to 2 read as 0, in the header as well as in the records. The records
    // themselves are kept.
    std::vector<uint8_t> badTypes = Header({3, -1, 0, 1, 2, 7, 2});
    Append(badTypes, Record(2001, 5, 3, "D", 3));
    Append(badTypes, Record(2001, 5, 4, "E", -1));

    // A damaged block: one date twice. The first record is the date's, the second dropped.
    std::vector<uint8_t> twice = Header({1, 0, 0, 0, 0, 0, 2});
    Append(twice, Record(2026, 2, 11, "A", 1));
    Append(twice, Record(2026, 2, 12, "B", 0));
    Append(twice, Record(2026, 2, 11, "C", 2));

    std::vector<uint8_t> longName = Header({1, 0, 0, 0, 0, 0, 2});
    // Record copies only 40 of the 56 letters, so the field is full and has no NUL.
    Append(longName, Record(2002, 1, 1, std::string(56, 'N'), 1));

    // Each case gives the block on disk, what must be read from it and the length after saving. 27
    // bytes are one short of a header, so such a block counts as none and the default table is
    // used.
    const struct {
        const char* what;
        std::vector<uint8_t> block;
        std::vector<int> weekdayTypes;
        std::vector<int> recordTypes;
        size_t written;  // length of the block written back
    } cases[] = {
        {"empty", {}, kDefaultTypes, {}, 28},
        {"27 bytes", std::vector<uint8_t>(27, 2), kDefaultTypes, {}, 28},
        {"three records and 10 bytes", three, {2, 1, 0, 0, 0, 1, 2}, {1, 2, 0}, 196},
        {"types 3 and -1", badTypes, {0, 0, 0, 1, 2, 0, 2}, {0, 0}, 140},
        {"a date twice", twice, kDefaultTypes, {1, 0}, 140},
        {"a name without NUL", longName, kDefaultTypes, {1}, 84},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBlockFile(c.block);
        // Each case gets its own sender, link and table, so nothing read in the case before can
        // answer for this one.
        ServiceDataSender pc(kUser, 1, kFolder);
        DataServiceLink link(pc);
        HolidayTable table(link);
        ASSERT_EQ(1, table.Load());
        EXPECT_EQ(c.weekdayTypes, WeekdayTypes(table));
        std::vector<int> recordTypes;
        for (int i = 0; i < table.RecordCount(); ++i) recordTypes.push_back(table.RecordType(i));
        EXPECT_EQ(c.recordTypes, recordTypes);
        // Saving writes the cleaned table back, not the bytes that were loaded; the length shows
        // what was dropped.
        ASSERT_EQ(1, table.Save());
        EXPECT_EQ(c.written, ReadBlockFile().size());
    }

    // The record that had no NUL reads as its first 39 bytes.
    char name[HolidayTable::kNameSize];
    ServiceDataSender pc(kUser, 1, kFolder);
    DataServiceLink link(pc);
    HolidayTable table(link);
    ASSERT_EQ(1, table.Load());
    ASSERT_EQ(1, table.NameOf({2002, 1, 1}, name));
    EXPECT_EQ(std::string(39, 'N'), name);
}

// Load succeeds without a file and must not create one.
TEST_F(HolidayTableTest, NoBlockGivesTheDefaultTableAndWritesNothing)
{
    ServiceDataSender pc(kUser, 1, kFolder);
    DataServiceLink link(pc);
    HolidayTable table(link);
    ASSERT_EQ(1, table.Load());
    EXPECT_EQ(kDefaultTypes, WeekdayTypes(table));
    EXPECT_EQ(0, table.RecordCount());
    EXPECT_FALSE(fs::exists(std::string(kFolder) + "/calendar"));
    // No date is registered, so the type comes from the weekday.
    EXPECT_EQ(kDayHoliday, table.DayTypeOf({1999, 3, 7}));  // a Sunday
    EXPECT_EQ(kDayOther, table.DayTypeOf({1999, 3, 6}));
}

TEST_F(HolidayTableTest, EditsSavedOnOnePcAreLoadedOnTheOther)
{
    // Two users on two PCs share one data folder, so the file is all that passes from one table to
    // the other.
    ServiceDataSender pcA(kUser, 1, kFolder);
    ServiceDataSender pcB(10003, 2, kFolder);
    DataServiceLink linkA(pcA);
    DataServiceLink linkB(pcB);
    HolidayTable tableA(linkA);
    ASSERT_EQ(1, tableA.Load());
    ASSERT_EQ(1,
              tableA.Put("\x8C\x9A\x8D\x91\x8B\x4C\x94\x4F\x93\xFA", kDayHoliday, {2026, 2, 11}));
    ASSERT_EQ(1, tableA.Put("B", kDayOther, {2026, 12, 29}));
    ASSERT_EQ(1, tableA.Put("C", kDayHoliday, {2026, 12, 30}));
    // Registering a date again replaces its name and type in its place.
    ASSERT_EQ(1, tableA.Put("B2", kDayHoliday, {2026, 12, 29}));
    const int saturdayNormal[7] = {1, 0, 0, 0, 0, 0, 0};
    // Saturday, the last entry, becomes normal; the 14 February check below depends on it.
    tableA.SetWeekdayTypes(saturdayNormal);
    ASSERT_EQ(1, tableA.Save());

    HolidayTable tableB(linkB);
    ASSERT_EQ(1, tableB.Load());
    ASSERT_EQ(3, tableB.RecordCount());
    EXPECT_EQ(std::vector<int>({1, 0, 0, 0, 0, 0, 0}), WeekdayTypes(tableB));
    // Still at index 1, between the two other records: a replaced record does not move to the end.
    EXPECT_STREQ("B2", tableB.RecordName(1));
    EXPECT_EQ(kDayHoliday, tableB.RecordType(1));
    EXPECT_EQ(kDayHoliday, tableB.TypeOf({2026, 2, 11}));
    // TypeOf knows registered dates only and gives -1 for others, whereas DayTypeOf falls back to
    // the weekday.
    EXPECT_EQ(-1, tableB.TypeOf({2026, 2, 12}));
    EXPECT_EQ(kDayNormal, tableB.DayTypeOf({2026, 2, 14}));  // a Saturday, now normal

    // Removing an unregistered date changes nothing but still saves.
    ASSERT_EQ(1, tableB.Remove({2026, 5, 5}));
    ASSERT_EQ(1, tableB.Remove({2026, 12, 29}));
    ASSERT_EQ(1, tableB.Save());
    // A fresh table on the first PC's link, so the edits made on the second PC can only come from
    // the file.
    HolidayTable tableA2(linkA);
    ASSERT_EQ(1, tableA2.Load());
    ASSERT_EQ(2, tableA2.RecordCount());
    // C stood at index 2 and has moved up into the gap.
    EXPECT_STREQ("C", tableA2.RecordName(1));
}

TEST_F(HolidayTableTest, EditsKeepTheTableWhenMemoryRunsOut)
{
    ServiceDataSender pc(kUser, 1, kFolder);
    DataServiceLink link(pc);
    HolidayTable table(link, TestAllocator);
    ASSERT_EQ(1, table.Put("A", kDayHoliday, {2026, 1, 1}));
    ASSERT_EQ(1, table.Put("B", kDayHoliday, {2026, 1, 2}));
    // A copy of the bytes, since the edits below may not touch the block itself.
    const std::vector<uint8_t> before(table.Block(), table.Block() + table.BlockLength());

    g_outOfMemory = true;
    // Adding, replacing and removing all need new memory. When there is none each answers 0, and
    // the table keeps its old content to the byte.
    EXPECT_EQ(0, table.Put("C", kDayOther, {2026, 1, 3}));
    EXPECT_EQ(0, table.Put("A2", kDayOther, {2026, 1, 1}));
    EXPECT_EQ(0, table.Remove({2026, 1, 2}));
    EXPECT_EQ(before, std::vector<uint8_t>(table.Block(), table.Block() + table.BlockLength()));
    g_outOfMemory = false;
    ASSERT_EQ(1, table.Save());
    // The table is still usable after the failures, and what it saves is the state before them.
    EXPECT_EQ(before, ReadBlockFile());
}

TEST_F(HolidayTableTest, AFailedWriteIsReported)
{
    // The data folder is a file: nothing can be written into it.
    fs::remove_all(kFolder);
    // The temporary stream closes at the end of the statement, so the file stands before the
    // sender is made.
    std::ofstream(kFolder) << "x";
    ServiceDataSender pc(kUser, 1, kFolder);
    DataServiceLink link(pc);
    HolidayTable table(link);
    // Loading still succeeds, with nothing to read; only Save finds out that the folder cannot be
    // written to.
    ASSERT_EQ(1, table.Load());
    ASSERT_EQ(1, table.Put("A", kDayHoliday, {2026, 1, 1}));
    EXPECT_EQ(0, table.Save());
    // Leaves no plain file where the next run expects a folder.
    fs::remove(kFolder);
}

TEST_F(HolidayTableTest, EveryYear)
{
    // Room for one date in each of the 40 years from 1990 to 2029.
    LocalDate::Date dates[HolidayTable::kEveryYearMax];
    // Years without the day are left out: 29 February exists in the ten leap years 1992 to 2028,
    // and 31 April in none.
    EXPECT_EQ(10, HolidayTable::EveryYear(2, 29, dates));
    EXPECT_EQ(1992, dates[0].year);
    EXPECT_EQ(2028, dates[9].year);
    EXPECT_EQ(40, HolidayTable::EveryYear(4, 29, dates));
    EXPECT_EQ(1990, dates[0].year);
    EXPECT_EQ(2029, dates[39].year);
    EXPECT_EQ(0, HolidayTable::EveryYear(4, 31, dates));

    ServiceDataSender pc(kUser, 1, kFolder);
    DataServiceLink link(pc);
    HolidayTable table(link);
    // Asked for again because the array holds the 29 April dates by now.
    const int count = HolidayTable::EveryYear(2, 29, dates);
    for (int i = 0; i < count; ++i) ASSERT_EQ(1, table.Put("L", kDayOther, dates[i]));
    // The second round finds each date registered and replaces it, so the count stays at 10.
    for (int i = 0; i < count; ++i) ASSERT_EQ(1, table.Put("M", kDayHoliday, dates[i]));
    EXPECT_EQ(10, table.RecordCount());
    EXPECT_EQ(kDayHoliday, table.TypeOf({2000, 2, 29}));
}

}  // namespace
