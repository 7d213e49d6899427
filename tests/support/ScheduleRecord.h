#pragma once
// A schedule record as the data tests store it: the fields of the program's version, the
// record number in field 10, the key (fields 6 to 8) left for the host to assign; tag and
// owner are the record's fields 2 and 5.

#include <cstdint>
#include <vector>

#include "foundation/FieldRecord.h"

inline std::vector<uint8_t> TestScheduleRecord(int32_t number, const char* tag, int32_t owner)
{
    FieldRecordWriter writer(kRecordKindSchedule);
    writer.SetText(2, tag);
    for (int field = 3; field <= 10; ++field) {
        writer.SetInt32(field, field == 5 ? owner : field == 10 ? number : 0);
    }
    for (int field : {12, 14, 15, 16, 17, 24, 40}) {
        writer.SetInt32(field, 1);
    }
    writer.SetBytes(49, "memo", 4);
    return writer.Build();
}
