#pragma once

#include "plugins/calendar/model/LocalDate.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class DataRequest;
class DataServiceLink;

// Day types of the calendar: every weekday has one, and single dates can be registered with
// a name and a type of their own, which overrides the weekday's.
enum DayType { kDayNormal = 0, kDayHoliday = 1, kDayOther = 2 };

// The organisation's one holiday table, kept by the host as the named data block "calendar"
// of owner 0 and shared by every user. The block, little-endian, no padding:
//   0   7 x int32  weekday types, Sunday first
//   28  N x 56     records: int32 year since 1900 (90 to 129), int32 month 0 to 11,
//                  int32 day 1 to 31, char name[40] (Shift_JIS, NUL-terminated),
//                  int32 type
// N = (length - 28) / 56; bytes behind the last whole record are ignored, and a written
// block is exactly 28 + 56 N bytes. A block too short for the weekday types, or missing,
// gives the default table (Sunday holiday, Saturday other, no records); types outside 0 to
// 2 read as normal and a name without its NUL is cut at 39 bytes, so no reader goes past a
// record. One record per date, in the order the dates were first registered.
class HolidayTable {
public:
    static const int kWeekdays = 7;
    static const size_t kHeaderSize = 28;
    static const size_t kRecordSize = 56;
    static const size_t kNameSize = 40;
    static const char kBlockName[];

    // Where the table's buffers come from; null when memory runs out.
    typedef uint8_t* (*Allocator)(size_t size);

    // The link is not owned; it outlives the table.
    explicit HolidayTable(DataServiceLink& link, Allocator allocator = nullptr);
    ~HolidayTable();

    HolidayTable(const HolidayTable&) = delete;
    HolidayTable& operator=(const HolidayTable&) = delete;

    // Reads the block from the host (and hands the host's answer back). 1, or 0 when memory
    // ran out (the table is then the default one).
    int Load();
    // Takes a stored block as Load does. 1, or 0 when memory ran out (default table).
    int TakeBlock(const uint8_t* data, size_t length);
    // Registers the date or replaces its name and type in place. 1, or 0 when memory ran out
    // (the table is as it was).
    int Put(const char* name, int type, const LocalDate::Date& date);
    // 1 also when the date was not registered; 0 when memory ran out (the table is as it was).
    int Remove(const LocalDate::Date& date);
    // Writes the whole table as the block: the host's answer to the write, 1 when stored;
    // 0 when the write failed or the block could not be handed over.
    int Save();

    // The registered type of the date, or -1.
    int TypeOf(const LocalDate::Date& date) const;
    // The registered name into out (kNameSize bytes); 1 when the date is registered, else 0
    // with out empty.
    int NameOf(const LocalDate::Date& date, char* out) const;
    // The dates of "every year" for a month and day: that day in each year from 1990 to 2029,
    // 29 February in the leap years only. Returns the count (at most kEveryYearMax).
    static const int kEveryYearMax = 40;
    static int EveryYear(int month, int day, LocalDate::Date* dates);

    // The type of the date: its registered type, else its weekday's.
    int DayTypeOf(const LocalDate::Date& date) const;

    int WeekdayType(int weekday) const { return weekdayTypes_[weekday]; }
    // Sets the seven types, Sunday first (each outside 0 to 2 taken as normal).
    void SetWeekdayTypes(const int types[kWeekdays]);

    int RecordCount() const { return recordCount_; }
    LocalDate::Date RecordDate(int index) const;
    int RecordType(int index) const;
    // The record's name, NUL-terminated within kNameSize bytes.
    const char* RecordName(int index) const;

    // The table as the block is written: kHeaderSize + kRecordSize x RecordCount() bytes.
    const uint8_t* Block() const { return buffer_.get(); }
    size_t BlockLength() const { return kHeaderSize + kRecordSize * recordCount_; }

private:
    int UseDefault();
    int FindRecord(const LocalDate::Date& date) const;
    uint8_t* RecordAt(int index) const { return buffer_.get() + kHeaderSize + kRecordSize * index; }
    void Replace(uint8_t* buffer, int recordCount);

    DataServiceLink& link_;                 // the data service: the "calendar" block
    Allocator allocate_;                    // the buffers' source
    std::unique_ptr<DataRequest> request_;  // the block's request, reused
    int weekdayTypes_[kWeekdays];           // each weekday's type, Sunday first
    std::unique_ptr<uint8_t[]> buffer_;     // the block as stored: the types, then the records
    int recordCount_ = 0;                   // the registered dates in buffer_
};
