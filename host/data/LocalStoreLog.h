#pragma once

#include "foundation/FieldRecord.h"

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
// The result of a step that could not have the memory it needed.
const int kNoMemory = -3;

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
    const uint8_t* image_;  // the entries, from an entry boundary
    int64_t size_;          // the bytes of image_
    int64_t offset_ = 0;    // Offset's
};

// Applies XorTransform to every whole entry in place; returns the bytes they cover.
int64_t TransformEntries(uint8_t* image, int64_t size);

// Walks a stored log, or a window of one read from an entry boundary, and yields its records,
// each made plain in place. Entries too short to hold a record are stepped over. A stretch
// that is no whole record (an append cut short by a failure or a crash, a torn length) is
// damage: the walk goes on at the next entry that is a whole record carrying the log's name
// as its tag, and stops before the damage when none follows in the window, since the stretch
// may be an append still in progress. Stored records are whole FieldRecords filling their
// entries, so bytes that do not measure as one are never taken for a record; nor is an entry
// inside which such a record of the log starts (the head of an append cut short, whose length
// counts the bytes of the appends written behind it).
class LogWalker {
public:
    // image: size bytes of the window; available: the log's bytes from the window's start to
    // its end (at least size); logName: the log's file name.
    LogWalker(uint8_t* image, int64_t size, int64_t available, const char* logName);
    // 1 with the next record (entry.data plain), 0 where the walk stops.
    int Next(Entry* entry);
    // End of what was walked: records, short entries and damage that a record follows.
    int64_t Offset() const { return offset_; }
    // End of the last record yielded (0 before any).
    int64_t RecordEnd() const { return recordEnd_; }
    // Whether anything but records was stepped over.
    bool SteppedOver() const { return steppedOver_; }
    // Length of the entry the walk stopped at when that entry is whole in the log but not in
    // the window (a record too large for the window), else -1.
    int32_t LengthBeyondWindow() const;
    // Whether a whole record of the log ends at the window's end (the window being the log's
    // tail); that record is then made plain in place.
    bool EndsWithRecord();
    // Whether a whole record of the log starts at the offset of the window; its bytes stay.
    bool HoldsRecordAt(int64_t at);

private:
    bool MakePlain(int64_t at, int32_t length);
    bool CarriesLogName(int64_t at, int32_t length) const;
    // The next entry after from and before before that is a whole record of the log's name
    // (made plain) or, at the end of the window, whose head shows the name; -1 when none.
    int64_t FindRecordAfter(int64_t from, int64_t before, bool* whole);
    // The first offset from at, before before, where an entry that fits in the log may start.
    int64_t NextPossibleHead(int64_t at, int64_t before) const;
    // Such an entry starting inside the entry of the length at the walk's offset.
    int64_t FindRecordInside(int32_t length, bool* whole);

    // The constructor's, as it gives them.
    uint8_t* image_;
    int64_t size_;
    int64_t available_;
    const char* logName_;
    int64_t offset_ = 0;        // Offset's
    int64_t recordEnd_ = 0;     // RecordEnd's
    bool steppedOver_ = false;  // SteppedOver's
};

// Walks a whole stored log and gives the end of its last record, 0 when it has none, or the
// end of a whole record of the log in which that end lies; the image stays as stored.
int64_t LastRecordEnd(uint8_t* image, int64_t size, const char* logName);

// The record of the key that a reader of the whole stored log holds at its end (its records
// made plain in place): an addition stands when none does, a change replaces and a deletion
// removes one that stands. 1 with that record in out, 0 when none stands.
int RecordOfKey(uint8_t* image, int64_t size, const char* logName, const RecordKey& key,
                std::vector<uint8_t>* out);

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
// from field 5 (owner and key). Damage that records follow is dropped with the short entries
// (LogWalker). The result starts with a marker of the next generation.
// Returns 1 with the new stored image in out; 0 when the log is to be left alone (not a log
// of that name, not ending with a record, or nothing to remove); kNoMemory.
int CompactImage(const uint8_t* image, int64_t size, const char* fileName,
                 std::vector<uint8_t>& out);

}  // namespace LocalStoreLog
