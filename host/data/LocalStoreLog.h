#pragma once

#include <cstdint>
#include <vector>

// The record log format of the shared data folder: a sequence of entries {int32 length L;
// L bytes: one FieldRecord under XorTransform}, read from any entry boundary onward.
//
// A log may start with a generation marker: a deletion record of key {0, 0, generation},
// which no stored record has (field 6 of a stored key is a non-zero date), so every reader
// drops it as the deletion of an unknown record. The compaction and the creation of a log
// write a new generation; a reader that remembers another one knows its position is stale.
namespace LocalStoreLog {

const int32_t kEntryHeader = 4;
// A bitmap and one 4-byte value; anything shorter cannot be a record.
const int32_t kMinRecordLength = 12;
const int32_t kMarkerLength = 64;

int32_t ReadInt32(const uint8_t* bytes);
void WriteInt32(uint8_t* bytes, int32_t value);

struct Entry {
    int64_t offset;       // of the length prefix
    int32_t length;       // L
    const uint8_t* data;  // the L bytes
};

// Steps over whole entries only. A negative length, or an entry that runs past the image
// (a partial tail of an append in progress, or damage), ends the walk before that entry.
class EntryWalker {
public:
    EntryWalker(const uint8_t* image, int64_t size) : image_(image), size_(size) {}
    // 1 with the next whole entry; its length may be below kMinRecordLength (a damaged
    // entry that can still be stepped over). 0 at the end of the whole entries.
    int Next(Entry* entry);
    // End of the last whole entry returned.
    int64_t Offset() const { return offset_; }

private:
    const uint8_t* image_;
    int64_t size_;
    int64_t offset_ = 0;
};

// Applies XorTransform to every whole entry in place; returns the bytes they cover.
int64_t TransformEntries(uint8_t* image, int64_t size);

// The field's value of a plain record, or null when it is absent, the record is corrupt or
// fewer than width bytes follow the value's start within the record.
const uint8_t* RecordField(const uint8_t* record, int32_t length, int field, int32_t width);

// Writes the entry {kMarkerLength, marker record} (kEntryHeader + kMarkerLength bytes, stored
// form) for the given generation.
void BuildMarkerEntry(int32_t kind, const char* tag, int32_t owner, uint32_t generation,
                      uint8_t* entry);
// Generation of a plain record that is a marker, else 0.
uint32_t MarkerGeneration(const uint8_t* record, int32_t length);
// Generation of the marker that starts a stored image, 0 when the image has none.
uint32_t ImageGeneration(const uint8_t* image, int64_t size);
// Bytes of the start of a log that ImageGeneration needs.
const int32_t kMarkerEntrySize = kEntryHeader + kMarkerLength;

// Compacts a stored log image whose first record's tag must equal fileName: additions stay
// in order, a change takes the place of the record it changes (as an addition), a deletion
// removes its record, records without an operation are dropped. Identity is the 16 bytes
// from field 5 (owner and key). The result starts with a marker of the next generation.
// Returns 1 with the new stored image in out; 0 when the log is to be left alone (not a log
// of that name, damaged, or nothing to remove); -3 out of memory.
int CompactImage(const uint8_t* image, int64_t size, const char* fileName,
                 std::vector<uint8_t>& out);

}  // namespace LocalStoreLog
