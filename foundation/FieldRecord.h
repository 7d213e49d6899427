#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/RecordKind.h"

// The byte format of every stored record. An 8-byte presence bitmap comes first (the most
// significant bit of byte 0 is field 0); field 0 present means a second 8-byte bitmap for
// fields 64-127 follows, whose fields carry no value. The values of the present fields
// 1-63 follow in field order, little-endian, with widths fixed by field number; fields
// 48, 50, 52 and 54 give the byte length of the variable field behind them (49, 51, 53,
// 55). Records of kind 2 (messages) also use field 57 as the length of field 58.
//
// Every reader is given the length of the block that holds the record and never reads
// past it: a record whose values run past its block is corrupt and refused whole.

const int kRecordFieldCount = 128;

// The byte length of the record, or -1 when it is corrupt or record is null.
int32_t MeasureFieldRecord(const uint8_t* record, int32_t length);

// The first byte of the field's value inside the record, or null when the field is absent,
// out of range or the record is corrupt. width, when given, receives the value's width.
// A present field 64-127 yields the offset behind the last value, with width 0.
const uint8_t* FindRecordField(const uint8_t* record, int32_t length, int field,
                               int32_t* width = nullptr);

// Where the values of fields 0-63 lie, found in one walk: offset -1 for an absent field.
// Readers of many fields of one record use it in place of a walk per field.
struct RecordFieldMap {
    static const int kFields = 64;
    int32_t offset[kFields];
    int32_t width[kFields];
};

// Fills map; the record's length, or -1 when it is corrupt or null (map then tells nothing).
int32_t MapRecordFields(const uint8_t* record, int32_t length, RecordFieldMap* map);

// Typed reads of a field of the matching width: 1 when read, 0 when absent or corrupt.
int ReadRecordInt32(const uint8_t* record, int32_t length, int field, int32_t* value);
int ReadRecordInt16(const uint8_t* record, int32_t length, int field, int16_t* value);
// Copies a 32-byte text field up to its first NUL into out, NUL-terminated. Returns 1, 0
// when absent or corrupt, -4 when out holds fewer than the text's length + 1 bytes.
int ReadRecordText(const uint8_t* record, int32_t length, int field, char* out, int32_t outSize);

// Fields 6, 7 and 8: the record key, unique within a watched item; all zero = no key yet.
struct RecordKey {
    uint32_t date;
    uint32_t slot;
    uint32_t counter;
};

const int kFieldKeyDate = 6;
const int kFieldKeySlot = 7;
const int kFieldKeyCounter = 8;

// 1 when all three key fields are present and read, else 0.
int ReadRecordKey(const uint8_t* record, int32_t length, RecordKey* key);
// Orders by date, then slot, then counter, each unsigned: < 0, 0 or > 0.
int CompareRecordKeys(const RecordKey& first, const RecordKey& second);

// Builds a record of one kind (field 1); values are placed in field order whatever the
// order of the calls. Set* return 1, or -1 for a field of another width, a text that does
// not fit its 32 bytes or a negative length; setting a field again replaces its value.
class FieldRecordWriter {
public:
    explicit FieldRecordWriter(int32_t kind);

    int SetInt32(int field, int32_t value);
    int SetInt16(int field, int16_t value);
    int SetText(int field, const char* text);
    // A variable field; its length field is written with it.
    int SetBytes(int field, const void* data, int32_t length);
    // Fields 64-127: presence only.
    int SetFlag(int field);

    // The record's bytes, or an empty vector when it would exceed 2^31 - 1 bytes.
    std::vector<uint8_t> Build() const;

private:
    int SetValue(int field, const uint8_t* bytes, size_t count);

    bool message_;
    bool present_[kRecordFieldCount] = {};
    std::vector<uint8_t> values_[64];
};
