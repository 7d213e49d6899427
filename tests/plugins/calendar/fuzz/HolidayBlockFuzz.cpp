// libFuzzer target of the holiday block reader: any stored block loads within its bytes,
// gives only valid types and NUL-terminated names, survives edits and reads back the same.
#include "plugins/calendar/model/HolidayTable.h"
#include "plugins/shared/datalink/DataServiceLink.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Answers 0 to every request, so the link the table needs can be built without a host.
class NoHost : public DataMessageSender {
public:
    intptr_t Send(unsigned int, DataRequest*, intptr_t) override { return 0; }
};

// Aborts so that libFuzzer reports the input; unlike assert, it also works with NDEBUG defined.
void Check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NoHost host;
    DataServiceLink link(host);
    HolidayTable table(link);
    Check(table.TakeBlock(data, size) == 1);
    const size_t length = table.BlockLength();
    // Input shorter than a header yields a bare header; otherwise the block may be shorter than
    // the input but never longer.
    Check(size < HolidayTable::kHeaderSize ? length == HolidayTable::kHeaderSize : length <= size);
    for (int weekday = 0; weekday < HolidayTable::kWeekdays; ++weekday) {
        Check(table.WeekdayType(weekday) >= 0 && table.WeekdayType(weekday) <= 2);
    }
    for (int i = 0; i < table.RecordCount(); ++i) {
        Check(table.RecordType(i) >= 0 && table.RecordType(i) <= 2);
        // The search stops at the field's size, so a missing NUL is found without reading past the
        // name.
        Check(std::memchr(table.RecordName(i), 0, HolidayTable::kNameSize) != nullptr);
        char name[HolidayTable::kNameSize];
        Check(table.NameOf(table.RecordDate(i), name) == 1);
        // The result is not checked: the call only has to survive any date.
        table.DayTypeOf(table.RecordDate(i));
    }
    // Copied before the edits below, as the reference for the round trip.
    const std::vector<uint8_t> image(table.Block(), table.Block() + length);
    HolidayTable again(link);
    Check(again.TakeBlock(image.data(), image.size()) == 1);
    Check(again.BlockLength() == length && std::memcmp(again.Block(), image.data(), length) == 0);
    if (table.RecordCount() > 0) {
        const LocalDate::Date first = table.RecordDate(0);
        // Putting an existing date replaces its record. With 3 records the count stays 3, then
        // falls to 2 on removal, while the second table keeps the original count.
        Check(table.Put("x", 1, first) == 1 && table.RecordCount() == again.RecordCount());
        Check(table.Remove(first) == 1 && table.RecordCount() == again.RecordCount() - 1);
    }
    return 0;
}
