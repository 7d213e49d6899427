/*
 * Converts cache entries and records to scrambled bytes and back, checking what comes back.
 * EncodeLog and DecodeLog treat the log as one scrambled run, while AppendRecord and Unpack
 * scramble each record by itself behind a plain length. Unpack passes each record through
 * ValidateRecord, and a single bad one rejects the whole image. The functions share no state, but
 * writer and reader must agree on seeds, offsets and lengths.
 */
#include "host/data/DataCacheImage.h"

#include "foundation/ByteOrder.h"
#include "foundation/protocol/DataItemName.h"
#include "foundation/FieldRecord.h"

#include <cstring>
#include <string>

namespace DataCacheImage {

namespace {

const int kRequiredFields[] = {1, 2, 5, 6, 7, 8, 10};

struct VersionedKind {
    int32_t kind;
    uint32_t bitmap[2];
    const char* baseName;
};

// The records of the schedule and activity plug-ins of this program's version, tagged with
// the item names they build from it; others' records are not taken from the cache.
const VersionedKind kVersionedKinds[] = {
    {1, {0x7FEBC080u, 0x0080C000u}, "Schedule"},
    {3, {0x7FEA0000u, 0xC0A8F0F0u}, "activity"},
};

uint32_t BigEndianWord(const uint8_t* in)
{
    return static_cast<uint32_t>(in[0]) << 24 | static_cast<uint32_t>(in[1]) << 16 |
           static_cast<uint32_t>(in[2]) << 8 | static_cast<uint32_t>(in[3]);
}

bool IsTextField(int field)
{
    return field >= 56 && field <= 63;
}

bool IsVariableField(int field)
{
    return field == 49 || field == 51 || field == 53 || field == 55;
}

// Answers 0 for a field that is absent or holds an unexpected value. Fields 1 and 3 to 9 must not
// be negative as signed numbers, a filled variable field must not end in a zero byte, and a text
// field needs a NUL within its width. Fields outside these groups only have to be present.
int CheckVersionedField(const uint8_t* record, int32_t length, int field, const char* tag)
{
    int32_t width = 0;
    const uint8_t* value = FindRecordField(record, length, field, &width);
    if (value == nullptr) {
        return 0;
    }
    if (field == 1 || (field >= 3 && field <= 9)) {
        return static_cast<int32_t>(ByteOrder::ReadU32(value)) >= 0 ? 1 : 0;
    }
    if (field == 2) {
        // The terminating NUL is compared too, so a longer tag that merely starts with the
        // expected one fails.
        return std::memcmp(value, tag, std::strlen(tag) + 1) == 0 ? 1 : 0;
    }
    if (IsVariableField(field)) {
        return width == 0 || value[width - 1] != 0 ? 1 : 0;
    }
    if (IsTextField(field)) {
        return std::memchr(value, 0, static_cast<size_t>(width)) != nullptr ? 1 : 0;
    }
    return 1;
}

int CheckVersionedKind(const uint8_t* record, int32_t length, const VersionedKind& expected)
{
    // The record's first eight bytes are its field bitmap. Comparing them whole refuses extra
    // fields as well as missing ones.
    if (BigEndianWord(record) != expected.bitmap[0] ||
        BigEndianWord(record + 4) != expected.bitmap[1]) {
        return 0;
    }
    const std::string tag = DataItemName::Build(expected.baseName);
    for (int field = 1; field < 64; ++field) {
        const uint32_t word = expected.bitmap[field / 32];
        // Bits count down from the top of each word: field 40 is word 1, bit 31 - 8 = 23, which
        // 0x0080C000 has set, so a record of kind 1 must carry it.
        const bool present = (word >> (31 - field % 32)) & 1u;
        if (present && CheckVersionedField(record, length, field, tag.c_str()) != 1) {
            return 0;
        }
    }
    return 1;
}

}  // namespace

// Works from the last byte to the first, mixing each byte with the scrambled one after it; the
// last takes the seed. Bytes 01 02 with seed A7 become A4 A7: 02^02^A7 = A7, then 01^02^A7 = A4.
void Scramble(uint8_t* data, int32_t length, uint8_t seed)
{
    const uint8_t lengthByte = static_cast<uint8_t>(length);
    uint8_t chain = seed;
    for (int32_t i = length - 1; i >= 0; --i) {
        data[i] = static_cast<uint8_t>(data[i] ^ lengthByte ^ chain);
        chain = data[i];
    }
}

void Unscramble(uint8_t* data, int32_t length, uint8_t seed)
{
    const uint8_t lengthByte = static_cast<uint8_t>(length);
    // Must run forwards: data[i + 1] has to be still scrambled when byte i is restored.
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t chain = i == length - 1 ? seed : data[i + 1];
        data[i] = static_cast<uint8_t>(data[i] ^ lengthByte ^ chain);
    }
}

std::vector<uint8_t> EncodeLog(const std::vector<CacheLogEntry>& entries)
{
    std::vector<uint8_t> bytes(entries.size() * kLogEntrySize);
    uint8_t* out = bytes.data();
    for (const CacheLogEntry& entry : entries) {
        ByteOrder::Write32(out, static_cast<uint32_t>(entry.kind));
        std::memcpy(out + 4, entry.tag, sizeof entry.tag);
        ByteOrder::Write32(out + 36, static_cast<uint32_t>(entry.owner));
        ByteOrder::Write32(out + 40, static_cast<uint32_t>(entry.position));
        ByteOrder::Write32(out + 44, entry.stamps[0]);
        ByteOrder::Write32(out + 48, entry.stamps[1]);
        out += kLogEntrySize;
    }
    Scramble(bytes.data(), static_cast<int32_t>(bytes.size()), kLogSeed);
    return bytes;
}

int DecodeLog(std::vector<uint8_t> bytes, std::vector<CacheLogEntry>* entries)
{
    entries->clear();
    // 104 bytes make two entries and 100 are refused; an empty log is valid and gives no entries.
    if (bytes.size() % kLogEntrySize != 0 || bytes.size() > INT32_MAX) {
        return 0;
    }
    Unscramble(bytes.data(), static_cast<int32_t>(bytes.size()), kLogSeed);
    for (size_t offset = 0; offset < bytes.size(); offset += kLogEntrySize) {
        const uint8_t* in = bytes.data() + offset;
        CacheLogEntry entry;
        entry.kind = static_cast<int32_t>(ByteOrder::ReadU32(in));
        std::memcpy(entry.tag, in + 4, sizeof entry.tag);
        entry.owner = static_cast<int32_t>(ByteOrder::ReadU32(in + 36));
        entry.position = static_cast<int32_t>(ByteOrder::ReadU32(in + 40));
        entry.stamps[0] = ByteOrder::ReadU32(in + 44);
        entry.stamps[1] = ByteOrder::ReadU32(in + 48);
        // The tag is later used as a C string, and a negative position could not be a place to
        // read on from.
        if (std::memchr(entry.tag, 0, sizeof entry.tag) == nullptr || entry.position < 0) {
            entries->clear();
            return 0;
        }
        entries->push_back(entry);
    }
    return 1;
}

void AppendRecord(std::vector<uint8_t>* image, const uint8_t* record, int32_t length)
{
    const size_t start = image->size();
    // Resizing may move the storage, so the new entry is addressed by offset and record must not
    // point into the image itself.
    image->resize(start + 4 + static_cast<size_t>(length));
    ByteOrder::Write32(image->data() + start, static_cast<uint32_t>(length));
    std::memcpy(image->data() + start + 4, record, static_cast<size_t>(length));
    Scramble(image->data() + start + 4, length, kRecordSeed);
}

int ValidateRecord(const uint8_t* record, int32_t length)
{
    if (MeasureFieldRecord(record, length) != length) {
        return 0;
    }
    for (int field : kRequiredFields) {
        if (FindRecordField(record, length, field) == nullptr) {
            return 0;
        }
    }
    int32_t kind = 0;
    if (ReadRecordInt32(record, length, 1, &kind) != 1) {
        return 0;
    }
    // Message records need only the required fields; the exact field set is checked for the kinds
    // in the table, and a kind found in neither place is refused.
    if (kind == kRecordKindMessage) {
        return 1;
    }
    for (const VersionedKind& expected : kVersionedKinds) {
        if (expected.kind == kind) {
            return CheckVersionedKind(record, length, expected);
        }
    }
    return 0;
}

int Unpack(std::vector<uint8_t>* image, std::vector<Record>* records)
{
    records->clear();
    const size_t size = image->size();
    size_t offset = 0;
    while (offset < size) {
        if (size - offset < 4) {
            records->clear();
            return 0;
        }
        const int32_t length = static_cast<int32_t>(ByteOrder::ReadU32(image->data() + offset));
        // The minimum also catches negative lengths before the cast to size_t, and guarantees the
        // eight bitmap bytes. In a 20-byte image a first length of 16 just fits, while 17 exceeds
        // 20 - 0 - 4.
        if (length < 12 || static_cast<size_t>(length) > size - offset - 4) {
            records->clear();
            return 0;
        }
        uint8_t* record = image->data() + offset + 4;
        Unscramble(record, length, kRecordSeed);
        if (ValidateRecord(record, length) != 1) {
            records->clear();
            return 0;
        }
        // The entry points into the image, so the records are usable only while that vector is
        // neither resized nor destroyed.
        records->push_back({record, length});
        offset += 4 + static_cast<size_t>(length);
    }
    return 1;
}

}  // namespace DataCacheImage
