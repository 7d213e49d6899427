#pragma once

#include <cstdint>

// What a stored record is (its field 1), and so what a data request asks for. Kind 0 holds no
// plug-in's records: the named blocks (the favourites lists, the address book, the holidays)
// are asked with it.
const int kRecordKindNone = 0;
const int kRecordKindSchedule = 1;
const int kRecordKindMessage = 2;
const int kRecordKindActivity = 3;
// A fetch of updates asked with kind 0 fetches those of every kind.
const int kEveryRecordKind = 0;

// Messages and activities are filed under both users of their fields 40 and 42.
inline bool HasOwnerFields(int32_t kind)
{
    return kind == kRecordKindMessage || kind == kRecordKindActivity;
}

// What a stored record does to the record of its key (its field 9).
enum RecordOperation { kRecordAdd = 0, kRecordChange = 1, kRecordDelete = 2 };
