#pragma once

#include <cstdint>
#include <vector>

// The byte formats of the data-service cache: "LocalLogFile" holds 52-byte entries (kind,
// 32-byte tag, owner, read position, two stamps; little-endian), the whole file scrambled
// with the log seed; "LocalFile" holds entries {int32 length L; L bytes of one FieldRecord
// scrambled with the record seed}. Nothing read from either file is trusted: every walk
// checks each length against the bytes that are really there.
struct CacheLogEntry {
    int32_t kind;
    char tag[32];
    int32_t owner;
    int32_t position;
    uint32_t stamps[2];
};

namespace DataCacheImage {

const int32_t kLogEntrySize = 52;
const uint8_t kRecordSeed = 0xA7;
const uint8_t kLogSeed = 0x3C;

// The reversible byte transform of both files; L (the length) enters it modulo 256.
void Scramble(uint8_t* data, int32_t length, uint8_t seed);
void Unscramble(uint8_t* data, int32_t length, uint8_t seed);

std::vector<uint8_t> EncodeLog(const std::vector<CacheLogEntry>& entries);
// 1 decoded; 0 when the bytes are no whole number of entries or an entry's tag is not
// NUL-terminated (entries is then empty).
int DecodeLog(std::vector<uint8_t> bytes, std::vector<CacheLogEntry>* entries);

// Appends one record entry, scrambled, to the image.
void AppendRecord(std::vector<uint8_t>* image, const uint8_t* record, int32_t length);

// One record of an unscrambled image.
struct Record {
    const uint8_t* data;
    int32_t length;
};

// Unscrambles the image in place and validates every record: 1 with the records in file
// order, 0 for a bad image (records is then empty).
int Unpack(std::vector<uint8_t>* image, std::vector<Record>* records);

// The check of one unscrambled record: a whole FieldRecord filling its entry, carrying the
// fields that the service files it by (1, 2, 5, 6, 7, 8, 10); schedule and activity records
// must also hold exactly the field set of their version with sane values. 1 valid, 0 not.
int ValidateRecord(const uint8_t* record, int32_t length);

}  // namespace DataCacheImage
