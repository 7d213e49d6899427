/*
 * Holds the registered dates and the seven weekday types in one byte block, in the same layout in
 * which it is read and written. The block starts with the weekday types, followed by fixed-size
 * records. Load copies and cleans the host's block or falls back to the defaults; lookups search
 * the records from the front. Put and Remove build a new block and swap it in through Replace, so
 * a failed allocation leaves the table as it was. Their changes stay in memory until Save sends
 * the block through the link.
 */
#include "plugins/calendar/model/HolidayTable.h"

#include "foundation/ByteOrder.h"
#include "foundation/DataRequest.h"
#include "plugins/shared/datalink/DataServiceLink.h"

#include <cstring>
#include <set>
#include <tuple>
#include <new>

const char HolidayTable::kBlockName[] = "calendar";

namespace {

const int kDefaultWeekdayTypes[HolidayTable::kWeekdays] = {
    kDayHoliday, kDayNormal, kDayNormal, kDayNormal, kDayNormal, kDayNormal, kDayOther};
// Offsets within a record.
const size_t kYearAt = 0;
const size_t kMonthAt = 4;
const size_t kDayAt = 8;
const size_t kNameAt = 12;
const size_t kTypeAt = 52;

uint8_t* AllocateWithNew(size_t size)
{
    return new (std::nothrow) uint8_t[size];
}

// A stored field plus an offset, kept within int for any stored value.
int Shifted(int32_t value, int offset)
{
    const int64_t shifted = static_cast<int64_t>(value) + offset;
    return shifted > INT32_MAX ? INT32_MAX : static_cast<int>(shifted);
}

int ValidType(int32_t type)
{
    return type >= kDayNormal && type <= kDayOther ? type : kDayNormal;
}

// A record's stored year, month and day.
typedef std::tuple<int32_t, int32_t, int32_t> DateKey;

// Years are stored less 1900 and months from zero, so 3 May 2026 becomes 126, 4, 3; RecordDate
// adds the offsets back.
void WriteRecord(uint8_t* record, const LocalDate::Date& date, const char* name, int type)
{
    ByteOrder::Write32(record + kYearAt, date.year - 1900);
    ByteOrder::Write32(record + kMonthAt, date.month - 1);
    ByteOrder::Write32(record + kDayAt, date.day);
    char* text = reinterpret_cast<char*>(record + kNameAt);
    std::memset(text, 0, HolidayTable::kNameSize);
    // Copying one byte less than the cleared field keeps a final zero after a long name. A null
    // name leaves the field empty.
    if (name) std::strncpy(text, name, HolidayTable::kNameSize - 1);
    ByteOrder::Write32(record + kTypeAt, ValidType(type));
}

}  // namespace

HolidayTable::HolidayTable(DataServiceLink& link, Allocator allocator)
    : link_(link), allocate_(allocator ? allocator : AllocateWithNew)
{
    std::memcpy(weekdayTypes_, kDefaultWeekdayTypes, sizeof weekdayTypes_);
    UseDefault();
}

HolidayTable::~HolidayTable() = default;

// Records and weekday types are reset even when the allocation fails. Lookups then still work on
// zero records, while Put and Save refuse for want of a block.
int HolidayTable::UseDefault()
{
    uint8_t* buffer = allocate_(kHeaderSize);
    recordCount_ = 0;
    std::memcpy(weekdayTypes_, kDefaultWeekdayTypes, sizeof weekdayTypes_);
    if (!buffer) {
        buffer_.reset();
        return 0;
    }
    for (int weekday = 0; weekday < kWeekdays; ++weekday) {
        ByteOrder::Write32(buffer + 4 * weekday, kDefaultWeekdayTypes[weekday]);
    }
    buffer_.reset(buffer);
    return 1;
}

int HolidayTable::Load()
{
    if (!request_) {
        // The request is made once and shared by Load and Save, so each sets its keys anew.
        request_.reset(new (std::nothrow) DataRequest(kBlockName, 0));
        if (!request_) return 0;
    }
    request_->SetKeys(0, 0, 0, 0);
    const intptr_t found = link_.ReadFile(request_.get(), 0);
    int result = 1;
    if (found && request_->GetBlockCount() > 0) {
        // TakeBlock copies what it needs, which is why the answer's blocks can be freed right
        // after.
        result = TakeBlock(request_->GetBlock(0), request_->GetBlockLength(0));
    } else {
        result = UseDefault();
    }
    // The answer's block comes from the host's heap: the host frees it.
    link_.FreeBlocks(request_.get());
    return result;
}

int HolidayTable::TakeBlock(const uint8_t* data, size_t length)
{
    if (!data || length < kHeaderSize) return UseDefault();
    // The division drops an incomplete record at the end of the block.
    const size_t count = (length - kHeaderSize) / kRecordSize;
    if (count > static_cast<size_t>(INT32_MAX / kRecordSize)) return UseDefault();
    const size_t size = kHeaderSize + kRecordSize * count;
    uint8_t* buffer = allocate_(size);
    if (!buffer) {
        UseDefault();
        return 0;
    }
    std::memcpy(buffer, data, size);
    // One record per date: a damaged block's later records of a date already read are
    // dropped, so that every reader, the painting and the day colours alike, takes the first.
    size_t kept = 0;
    std::set<DateKey> dates;
    for (size_t i = 0; i < count; ++i) {
        uint8_t* record = buffer + kHeaderSize + kRecordSize * i;
        // RecordName hands out a pointer into the block, so a name stored without an end has to be
        // cut off here.
        record[kNameAt + kNameSize - 1] = 0;
        ByteOrder::Write32(record + kTypeAt, ValidType(ByteOrder::ReadI32(record + kTypeAt)));
        const DateKey date = {ByteOrder::ReadI32(record + kYearAt),
                              ByteOrder::ReadI32(record + kMonthAt),
                              ByteOrder::ReadI32(record + kDayAt)};
        if (!dates.insert(date).second) continue;
        // Records move down over the dropped ones. For dates A, B, A, C the third is skipped and C
        // moves from slot 3 to slot 2. The target is never past the record being read, so nothing
        // unread is overwritten.
        if (kept != i) std::memmove(buffer + kHeaderSize + kRecordSize * kept, record, kRecordSize);
        ++kept;
    }
    for (int weekday = 0; weekday < kWeekdays; ++weekday) {
        weekdayTypes_[weekday] = ValidType(ByteOrder::ReadI32(buffer + 4 * weekday));
        // Corrected types go back into the block too, so a later Save writes the values in use.
        ByteOrder::Write32(buffer + 4 * weekday, weekdayTypes_[weekday]);
    }
    Replace(buffer, static_cast<int>(kept));
    return 1;
}

// Takes ownership of buffer and frees the old block, so callers must have copied everything from
// the old one first.
void HolidayTable::Replace(uint8_t* buffer, int recordCount)
{
    buffer_.reset(buffer);
    recordCount_ = recordCount;
}

int HolidayTable::FindRecord(const LocalDate::Date& date) const
{
    for (int i = 0; i < recordCount_; ++i) {
        if (LocalDate::SameDay(RecordDate(i), date)) return i;
    }
    return -1;
}

// A date already registered has its record overwritten in place; a new one goes at the end. This
// keeps one record per date.
int HolidayTable::Put(const char* name, int type, const LocalDate::Date& date)
{
    if (!buffer_) return 0;
    const int found = FindRecord(date);
    const int count = found >= 0 ? recordCount_ : recordCount_ + 1;
    uint8_t* buffer = allocate_(kHeaderSize + kRecordSize * count);
    if (!buffer) return 0;
    std::memcpy(buffer, buffer_.get(), BlockLength());
    const int at = found >= 0 ? found : recordCount_;
    WriteRecord(buffer + kHeaderSize + kRecordSize * at, date, name, type);
    Replace(buffer, count);
    return 1;
}

int HolidayTable::Remove(const LocalDate::Date& date)
{
    const int found = FindRecord(date);
    // A date without a record counts as removed already.
    if (found < 0) return 1;
    uint8_t* buffer = allocate_(kHeaderSize + kRecordSize * (recordCount_ - 1));
    if (!buffer) return 0;
    const size_t before = kHeaderSize + kRecordSize * found;
    std::memcpy(buffer, buffer_.get(), before);
    // Closes the gap: with five records and the second removed (found = 1), one record is copied
    // before it and 5 - 1 - 1 = 3 after it.
    std::memcpy(buffer + before, buffer_.get() + before + kRecordSize,
                kRecordSize * (recordCount_ - found - 1));
    Replace(buffer, recordCount_ - 1);
    return 1;
}

int HolidayTable::Save()
{
    if (!buffer_) return 0;
    if (!request_) {
        request_.reset(new (std::nothrow) DataRequest(kBlockName, 0));
        if (!request_) return 0;
    }
    request_->SetKeys(0, 0, 0, 0);
    if (request_->AddBlock(buffer_.get(), static_cast<unsigned>(BlockLength())) < 0) return 0;
    const intptr_t answer = link_.WriteFile(request_.get());
    // The block is the plug-in's own.
    request_->Clear();
    return answer == 1 ? 1 : 0;
}

void HolidayTable::SetWeekdayTypes(const int types[kWeekdays])
{
    for (int weekday = 0; weekday < kWeekdays; ++weekday) {
        weekdayTypes_[weekday] = ValidType(types[weekday]);
        // The header is kept equal to the array, since lookups read the array and Save sends the
        // block.
        if (buffer_) ByteOrder::Write32(buffer_.get() + 4 * weekday, weekdayTypes_[weekday]);
    }
}

LocalDate::Date HolidayTable::RecordDate(int index) const
{
    const uint8_t* record = RecordAt(index);
    return LocalDate::Date{Shifted(ByteOrder::ReadI32(record + kYearAt), 1900),
                           Shifted(ByteOrder::ReadI32(record + kMonthAt), 1),
                           ByteOrder::ReadI32(record + kDayAt)};
}

int HolidayTable::RecordType(int index) const
{
    return ByteOrder::ReadI32(RecordAt(index) + kTypeAt);
}

const char* HolidayTable::RecordName(int index) const
{
    return reinterpret_cast<const char*>(RecordAt(index) + kNameAt);
}

int HolidayTable::TypeOf(const LocalDate::Date& date) const
{
    const int found = FindRecord(date);
    return found >= 0 ? RecordType(found) : -1;
}

int HolidayTable::NameOf(const LocalDate::Date& date, char* out) const
{
    const int found = FindRecord(date);
    // The output is cleared first, so a date without a record yields an empty name. The caller
    // must provide kNameSize bytes.
    std::memset(out, 0, kNameSize);
    if (found < 0) return 0;
    std::memcpy(out, RecordName(found), kNameSize);
    return 1;
}

// Lists the date in each supported year that has it: 29 February gives ten dates, most others 40.
// The caller's array needs room for 40.
int HolidayTable::EveryYear(int month, int day, LocalDate::Date* dates)
{
    int count = 0;
    for (int year = 1990; year <= 2029; ++year) {
        if (day >= 1 && day <= LocalDate::DaysInMonth(year, month)) {
            dates[count++] = LocalDate::Date{year, month, day};
        }
    }
    return count;
}

int HolidayTable::DayTypeOf(const LocalDate::Date& date) const
{
    const int registered = TypeOf(date);
    // A registered date overrides its weekday, so a Sunday recorded as normal counts as normal.
    return registered >= 0 ? registered : weekdayTypes_[LocalDate::Weekday(date)];
}
