/*
 * Reads and builds records made of a presence bitmap followed by the values of the present fields
 * in ascending order, with no offsets stored. WalkRecord is the one parser: it derives each
 * position by adding up the widths before it, and measuring, mapping, finding and the typed
 * readers all rest on it. FieldRecordWriter collects values by field number and Build lays them
 * out in the same order. Both sides rely on ClassOf and FixedWidth, so a change there alters what
 * is read and what is written.
 */
#include "foundation/FieldRecord.h"

#include "foundation/ByteOrder.h"

#include <cstring>

namespace {

const int kBitmapBytes = 8;
const int kTextWidth = 32;

enum class FieldClass { kFixed, kLength, kVariable, kFlag };

bool IsPresent(const uint8_t* bitmaps, int field)
{
    // Bits count from the top of each byte: field 10 is byte 1, mask 0x20.
    return (bitmaps[field / 8] & (0x80 >> (field % 8))) != 0;
}

// Sorts a field by how its width is found: a length field holds the byte count of the variable
// field right after it, and a flag has no value. Fields 57 and 58 form such a pair only in message
// records; elsewhere they are fixed at 32 bytes.
FieldClass ClassOf(int field, bool message)
{
    if (field > 63) return FieldClass::kFlag;
    if (field == 48 || field == 50 || field == 52 || field == 54 || (message && field == 57))
        return FieldClass::kLength;
    if (field == 49 || field == 51 || field == 53 || field == 55 || (message && field == 58))
        return FieldClass::kVariable;
    return FieldClass::kFixed;
}

// Width of a value of fixed width that is not a length field.
int FixedWidth(int field)
{
    if (field == 0) return 8;
    if (field == 2 || field >= 56) return kTextWidth;
    if (field >= 32 && field <= 39) return 2;
    return 4;
}

// WalkRecord needs this answer before it starts, because the kind decides the class of fields 57
// and 58. The kind lies at byte 16 when field 0 announces a second bitmap, else at byte 8.
bool IsMessageRecord(const uint8_t* record, int32_t length)
{
    // Field 1, the kind, is always the first value behind the bitmaps.
    int32_t kindOffset = IsPresent(record, 0) ? 2 * kBitmapBytes : kBitmapBytes;
    return IsPresent(record, 1) && kindOffset + 4 <= length &&
           ByteOrder::ReadU32(record + kindOffset) == static_cast<uint32_t>(kRecordKindMessage);
}

const int kShortLastField = 59;

// True when no field after field is present in the bitmaps.
bool IsLastField(const uint8_t* record, int field, int bitmapBytes)
{
    for (int later = field + 1; later < 8 * bitmapBytes; ++later) {
        if (IsPresent(record, later)) return false;
    }
    return true;
}

struct FieldSpan {
    int32_t offset = -1;
    int32_t width = 0;
};

// Walks every present field, checking each value against the block. Returns the record's
// length, or -1 when a bitmap or value runs past length; target receives its field's span.
// map, when given, receives the span of every field below 64.
int32_t WalkRecord(const uint8_t* record, int32_t length, int targetField, FieldSpan* target,
                   RecordFieldMap* map = nullptr)
{
    if (record == nullptr || length < kBitmapBytes) return -1;
    const bool message = IsMessageRecord(record, length);
    int bitmapBytes = kBitmapBytes;
    // 64 bits, so that adding a stored length of up to 4294967295 cannot overflow before the check
    // against the block.
    int64_t offset = kBitmapBytes;
    uint32_t pending = 0;
    // The bound grows when field 0 is met, so fields from 64 on are looked at only when the second
    // bitmap exists.
    for (int field = 0; field < kRecordFieldCount && field / 8 < bitmapBytes; ++field) {
        if (!IsPresent(record, field)) continue;
        const FieldClass fieldClass = ClassOf(field, message);
        int64_t width = 0;
        if (fieldClass == FieldClass::kVariable) {
            // The length is used up here, so it cannot serve a second variable field.
            width = pending;
            pending = 0;
        } else if (fieldClass == FieldClass::kLength) {
            width = 4;
        } else if (fieldClass == FieldClass::kFixed) {
            width = FixedWidth(field);
        }
        // The messages plug-in's answer entries end with field 59 stored as 8 bytes, though
        // its width is 32: as the last field of a message record it holds what is left, at
        // least the 4 bytes that are read of it.
        if (message && field == kShortLastField && offset + width > length &&
            length - offset >= 4 && IsLastField(record, field, bitmapBytes)) {
            // With 8 bytes left the width becomes 8, not 32; with 3 left the check below fails the
            // record.
            width = length - offset;
        }
        if (offset + width > length) return -1;
        if (fieldClass == FieldClass::kLength) pending = ByteOrder::ReadU32(record + offset);
        // Field 0's 8-byte value is the second bitmap itself; the check above has shown that it
        // lies inside the block.
        if (field == 0) bitmapBytes = 2 * kBitmapBytes;
        if (field == targetField) {
            target->offset = static_cast<int32_t>(offset);
            target->width = static_cast<int32_t>(width);
        }
        if (map != nullptr && field < RecordFieldMap::kFields) {
            map->offset[field] = static_cast<int32_t>(offset);
            map->width[field] = static_cast<int32_t>(width);
        }
        offset += width;
    }
    // May be less than the length passed in: bytes behind the last value are not an error.
    return static_cast<int32_t>(offset);
}

const uint8_t* FindFieldOfWidth(const uint8_t* record, int32_t length, int field,
                                int32_t expectedWidth)
{
    int32_t width = 0;
    const uint8_t* value = FindRecordField(record, length, field, &width);
    return value != nullptr && width == expectedWidth ? value : nullptr;
}

}  // namespace

int32_t MeasureFieldRecord(const uint8_t* record, int32_t length)
{
    FieldSpan unused;
    return WalkRecord(record, length, -1, &unused);
}

// The map is cleared first, so an absent field reads as offset -1. After a result of -1 it may
// already hold the fields before the faulty one, so the result must be checked.
int32_t MapRecordFields(const uint8_t* record, int32_t length, RecordFieldMap* map)
{
    if (map == nullptr) return -1;
    for (int field = 0; field < RecordFieldMap::kFields; ++field) {
        map->offset[field] = -1;
        map->width[field] = 0;
    }
    FieldSpan unused;
    return WalkRecord(record, length, -1, &unused, map);
}

// Walks the whole record on each call, so a fault behind the field also gives null. The result
// points into record and lives only as long as it does.
const uint8_t* FindRecordField(const uint8_t* record, int32_t length, int field, int32_t* width)
{
    FieldSpan span;
    if (WalkRecord(record, length, field, &span) < 0 || span.offset < 0) return nullptr;
    if (width != nullptr) *width = span.width;
    return record + span.offset;
}

// Goes by the stored width alone, so a length field can be read as well; *value stays as it was
// when the result is 0.
int ReadRecordInt32(const uint8_t* record, int32_t length, int field, int32_t* value)
{
    const uint8_t* bytes = FindFieldOfWidth(record, length, field, 4);
    if (bytes == nullptr) return 0;
    *value = static_cast<int32_t>(ByteOrder::ReadU32(bytes));
    return 1;
}

int ReadRecordInt16(const uint8_t* record, int32_t length, int field, int16_t* value)
{
    const uint8_t* bytes = FindFieldOfWidth(record, length, field, 2);
    if (bytes == nullptr) return 0;
    *value = static_cast<int16_t>(bytes[0] | bytes[1] << 8);
    return 1;
}

int ReadRecordText(const uint8_t* record, int32_t length, int field, char* out, int32_t outSize)
{
    const uint8_t* bytes = FindFieldOfWidth(record, length, field, kTextWidth);
    if (bytes == nullptr) return 0;
    const void* nul = std::memchr(bytes, '\0', kTextWidth);
    int32_t textLength = nul == nullptr
                             ? kTextWidth
                             : static_cast<int32_t>(static_cast<const uint8_t*>(nul) - bytes);
    // A text that fills all 32 bytes has no NUL and needs 33 bytes in out; on -4 nothing is
    // written.
    if (outSize < textLength + 1) return -4;
    std::memcpy(out, bytes, static_cast<size_t>(textLength));
    out[textLength] = '\0';
    return 1;
}

int ReadRecordKey(const uint8_t* record, int32_t length, RecordKey* key)
{
    int32_t date = 0;
    int32_t slot = 0;
    int32_t counter = 0;
    if (!ReadRecordInt32(record, length, kFieldKeyDate, &date) ||
        !ReadRecordInt32(record, length, kFieldKeySlot, &slot) ||
        !ReadRecordInt32(record, length, kFieldKeyCounter, &counter))
        return 0;
    // Reached only when all three parts were read, so a failed call leaves key unchanged.
    key->date = static_cast<uint32_t>(date);
    key->slot = static_cast<uint32_t>(slot);
    key->counter = static_cast<uint32_t>(counter);
    return 1;
}

// Orders by date, then slot, then counter, as unsigned values: 0x80000000 comes after 0x7FFFFFFF.
int CompareRecordKeys(const RecordKey& first, const RecordKey& second)
{
    const uint32_t left[3] = {first.date, first.slot, first.counter};
    const uint32_t right[3] = {second.date, second.slot, second.counter};
    for (int i = 0; i < 3; ++i) {
        if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}

FieldRecordWriter::FieldRecordWriter(int32_t kind) : message_(kind == kRecordKindMessage)
{
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(kind) >> (8 * i));
    SetValue(1, bytes, sizeof bytes);
}

// Checks nothing itself, so callers must have checked the field; a second value for a field
// replaces the first.
int FieldRecordWriter::SetValue(int field, const uint8_t* bytes, size_t count)
{
    present_[field] = true;
    values_[field].assign(bytes, bytes + count);
    return 1;
}

int FieldRecordWriter::SetInt32(int field, int32_t value)
{
    // Field 1 is the kind, given once; it decides where the variable fields are.
    if (field <= 1 || field > 63 || ClassOf(field, message_) != FieldClass::kFixed ||
        FixedWidth(field) != 4)
        return -1;
    std::vector<uint8_t> bytes;
    ByteOrder::Append32(&bytes, static_cast<uint32_t>(value));
    return SetValue(field, bytes.data(), bytes.size());
}

int FieldRecordWriter::SetInt16(int field, int16_t value)
{
    if (field < 32 || field > 39) return -1;
    std::vector<uint8_t> bytes;
    ByteOrder::Append16(&bytes, static_cast<uint16_t>(value));
    return SetValue(field, bytes.data(), bytes.size());
}

int FieldRecordWriter::SetText(int field, const char* text)
{
    if (field < 1 || field > 63 || ClassOf(field, message_) != FieldClass::kFixed ||
        FixedWidth(field) != kTextWidth || text == nullptr)
        return -1;
    size_t textLength = std::strlen(text);
    // Exactly 32 bytes are accepted and stored without a NUL, which ReadRecordText allows for;
    // longer text is refused, not cut.
    if (textLength > static_cast<size_t>(kTextWidth)) return -1;
    uint8_t bytes[kTextWidth] = {};
    std::memcpy(bytes, text, textLength);
    return SetValue(field, bytes, sizeof bytes);
}

int FieldRecordWriter::SetBytes(int field, const void* data, int32_t length)
{
    if (field < 1 || field > 63 || ClassOf(field, message_) != FieldClass::kVariable ||
        length < 0 || (data == nullptr && length > 0))
        return -1;
    std::vector<uint8_t> lengthBytes;
    ByteOrder::Append32(&lengthBytes, static_cast<uint32_t>(length));
    // Five bytes for field 49 put 05 00 00 00 in field 48. Empty data still marks both fields
    // present.
    SetValue(field - 1, lengthBytes.data(), lengthBytes.size());
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return SetValue(field, bytes, static_cast<size_t>(length));
}

int FieldRecordWriter::SetFlag(int field)
{
    if (field < 64 || field >= kRecordFieldCount) return -1;
    present_[field] = true;
    return 1;
}

// A record with only its kind has 12 bytes: a bitmap of 0x40 and seven zeros, then the value. Flag
// 64 adds the second bitmap, giving 20 bytes with 0xC0 first.
std::vector<uint8_t> FieldRecordWriter::Build() const
{
    bool flags = false;
    for (int field = 64; field < kRecordFieldCount; ++field) flags = flags || present_[field];

    const int bitmapBytes = flags ? 2 * kBitmapBytes : kBitmapBytes;
    std::vector<uint8_t> record(static_cast<size_t>(bitmapBytes), 0);
    for (int field = 1; field < kRecordFieldCount; ++field) {
        if (present_[field] && field / 8 < bitmapBytes)
            record[static_cast<size_t>(field / 8)] |= static_cast<uint8_t>(0x80 >> (field % 8));
    }
    if (flags) record[0] |= 0x80;

    size_t total = record.size();
    for (int field = 1; field < 64; ++field) total += values_[field].size();
    // Readers take lengths as int32_t, so a larger record is given up as an empty vector.
    if (total > static_cast<size_t>(INT32_MAX)) return std::vector<uint8_t>();
    record.reserve(total);
    // Ascending order is what lets WalkRecord find each value; an unset field adds no bytes.
    for (int field = 1; field < 64; ++field)
        record.insert(record.end(), values_[field].begin(), values_[field].end());
    return record;
}
