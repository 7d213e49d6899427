/*
 * Reads, repairs and compacts logs made of length-prefixed, masked records. EntryWalker trusts the
 * lengths alone, while LogWalker also checks that each entry measures as a record, and searches
 * for the next one carrying the log's name when it meets damage. The walk unmasks records in
 * place, so code that must keep the stored bytes masks them again or works on a copy. CompactImage
 * runs such a walk over a copy, gathers the surviving records by identity, and writes them behind
 * a marker of the next generation.
 */
#include "host/data/LocalStoreLog.h"

#include "foundation/ByteOrder.h"
#include "foundation/FieldRecord.h"
#include "host/data/RecordFields.h"
#include "host/data/XorTransform.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <new>

namespace LocalStoreLog {

namespace {

const int32_t kTagWidth = 32;
// The bytes of an entry's start that show its log's name: the length, both bitmaps, the kind
// and the tag.
const int32_t kHeadBytes = kEntryHeader + 8 + 8 + 4 + kTagWidth;
// Spans the owner and the three key values that follow it, four bytes each, read as one block.
const int32_t kIdentityWidth = 16;
// The largest length whose high byte is zero.
const int64_t kMaxSmallLength = 0xFFFFFF;

// MarkerGeneration compares these bytes exactly, and the fixed offsets in BuildMarkerEntry fit
// only this bitmap, so they must change together.
const uint8_t kMarkerBitmap[8] = {0x67, 0xC0, 0, 0, 0, 0, 0, 0};

enum Operation { kAdd = 0, kChange = 1, kDelete = 2 };

// Turns the const pointer from RecordField into an offset and applies it to the writable buffer;
// null when the field is absent.
uint8_t* MutableField(std::vector<uint8_t>& record, int field, int32_t width)
{
    const uint8_t* value =
        RecordField(record.data(), static_cast<int32_t>(record.size()), field, width);
    return value == nullptr ? nullptr : record.data() + (value - record.data());
}

// The byte after the name must be zero, so a name that is only the beginning of the tag does not
// match.
bool TagEquals(const uint8_t* tag, const char* name)
{
    const size_t nameLength = std::strlen(name);
    return nameLength < static_cast<size_t>(kTagWidth) && std::memcmp(tag, name, nameLength) == 0 &&
           tag[nameLength] == 0;
}

using Identity = std::array<uint8_t, kIdentityWidth>;

// Holds the records in log order, with places giving the index of each identity. A removed record
// is emptied, not erased, because erasing would shift the indexes kept in places. removedAny tells
// CompactImage whether a rewrite gains anything.
struct Survivors {
    std::vector<std::vector<uint8_t>> records;  // empty = removed
    std::map<Identity, size_t> places;
    bool removedAny = false;
};

// Applies one plain record to the survivors.
void ApplyRecord(Survivors& survivors, std::vector<uint8_t>& record)
{
    int32_t operation = 0;
    if (ReadRecordInt32(record.data(), static_cast<int32_t>(record.size()), kFieldOperation,
                        &operation) == 0) {
        survivors.removedAny = true;
        return;
    }
    const uint8_t* idBytes = RecordField(record.data(), static_cast<int32_t>(record.size()),
                                         kFieldOwner, kIdentityWidth);
    // Without the 16 identity bytes no later change or deletion can be matched to this record, so
    // it is kept as it is.
    if (idBytes == nullptr) {
        survivors.records.push_back(std::move(record));
        return;
    }
    Identity identity;
    std::memcpy(identity.data(), idBytes, kIdentityWidth);
    const auto found = survivors.places.find(identity);
    if (operation == kDelete) {
        survivors.removedAny = true;
        if (found != survivors.places.end()) {
            survivors.records[found->second].clear();
            survivors.places.erase(found);
        }
        return;
    }
    if (operation == kChange) {
        // The compacted log no longer holds the record being changed, so the change has to read as
        // an addition. This must come before the move below, which gives the buffer away.
        ByteOrder::Write32(MutableField(record, kFieldOperation, 4), kAdd);
        if (found != survivors.places.end()) {
            survivors.removedAny = true;
            survivors.records[found->second] = std::move(record);
            return;
        }
    }
    survivors.places[identity] = survivors.records.size();
    survivors.records.push_back(std::move(record));
}

// Walks the whole image, stepping over damage that records follow; false when the log does
// not end with a record (it is left alone: its end may be damage that hides nothing yet).
bool CollectSurvivors(std::vector<uint8_t>& image, const char* fileName, Survivors& survivors,
                      uint32_t& generation)
{
    const int64_t size = static_cast<int64_t>(image.size());
    LogWalker walker(image.data(), size, size, fileName);
    Entry entry;
    while (walker.Next(&entry) == 1) {
        // A copy is taken because ApplyRecord may rewrite the record and move it into the
        // survivors.
        std::vector<uint8_t> record(entry.data, entry.data + entry.length);
        const uint32_t marker = MarkerGeneration(record.data(), entry.length);
        // Old markers are not carried over; the last one seen gives the generation that
        // CompactImage counts on from.
        if (marker != 0) {
            generation = marker;
            continue;
        }
        ApplyRecord(survivors, record);
    }
    survivors.removedAny = survivors.removedAny || walker.SteppedOver();
    return walker.RecordEnd() == size;
}

void AppendEntry(std::vector<uint8_t>& out, const std::vector<uint8_t>& record)
{
    const size_t at = out.size();
    const int32_t length = static_cast<int32_t>(record.size());
    out.resize(at + kEntryHeader + record.size());
    // The length prefix stays unmasked, so that walkers can step from entry to entry without
    // touching the records.
    ByteOrder::Write32(out.data() + at, length);
    std::memcpy(out.data() + at + kEntryHeader, record.data(), record.size());
    XorTransform(out.data() + at + kEntryHeader, length);
}

// Bytes of an entry with a record of the length; wide, since the length may be any number.
int64_t EntrySize(int32_t length)
{
    return int64_t{kEntryHeader} + length;
}

}  // namespace

int EntryWalker::Next(Entry* entry)
{
    if (size_ - offset_ < kEntryHeader) {
        return 0;
    }
    const int32_t length = ByteOrder::ReadI32(image_ + offset_);
    // Subtracting from the 64-bit remainder avoids adding to a length that may be huge. With 14
    // bytes left a length of 10 is accepted and 11 ends the walk, leaving offset_ before that
    // entry.
    if (length < 0 || length > size_ - offset_ - kEntryHeader) {
        return 0;
    }
    entry->offset = offset_;
    entry->length = length;
    entry->data = image_ + offset_ + kEntryHeader;
    offset_ += kEntryHeader + length;
    return 1;
}

int64_t TransformEntries(uint8_t* image, int64_t size)
{
    EntryWalker walker(image, size);
    Entry entry;
    while (walker.Next(&entry) == 1) {
        // Only bytes behind the walker change, and never a length prefix, so the walk is not
        // disturbed.
        XorTransform(image + entry.offset + kEntryHeader, entry.length);
    }
    return walker.Offset();
}

LogWalker::LogWalker(uint8_t* image, int64_t size, int64_t available, const char* logName)
    : image_(image), size_(size), available_(available < size ? size : available), logName_(logName)
{
}

// Unmasks the record and keeps it so only if it measures to exactly its length. Otherwise the
// second XorTransform brings the stored bytes back, which lets a search try any offset without
// harm.
bool LogWalker::MakePlain(int64_t at, int32_t length)
{
    uint8_t* record = image_ + at + kEntryHeader;
    XorTransform(record, length);
    if (MeasureFieldRecord(record, length) == length) {
        return true;
    }
    XorTransform(record, length);
    return false;
}

// Reads the tag (field 2, behind the bitmaps and field 1) of a stored entry under its mask,
// from the entry's head alone.
bool LogWalker::CarriesLogName(int64_t at, int32_t length) const
{
    const int64_t recordAt = at + kEntryHeader;
    if (size_ - recordAt < 8) {
        return false;
    }
    const uint8_t* record = image_ + recordAt;
    // The mask depends on the length alone and stops at 255: a record of 64 bytes uses 64, one of
    // 300 bytes uses 255.
    const uint8_t mask = static_cast<uint8_t>(length < 255 ? length : 255);
    const uint8_t first = record[0] ^ mask;
    // The top bit announces a second bitmap and the next one field 1. A marker starts with 0x67,
    // which has only the latter of the two, so its tag is at 8 + 4 = 12, where BuildMarkerEntry
    // puts it.
    const int32_t tagAt = 8 + ((first & 0x80) != 0 ? 8 : 0) + ((first & 0x40) != 0 ? 4 : 0);
    const size_t nameLength = std::strlen(logName_);
    if ((first & 0x20) == 0 || tagAt + kTagWidth > length || tagAt + kTagWidth > size_ - recordAt ||
        nameLength >= static_cast<size_t>(kTagWidth)) {
        return false;
    }
    // The loop includes the terminating zero, so a longer name that starts with this one is
    // rejected.
    for (size_t i = 0; i <= nameLength; ++i) {
        const uint8_t expected = i < nameLength ? static_cast<uint8_t>(logName_[i]) : 0;
        if ((record[tagAt + i] ^ mask) != expected) {
            return false;
        }
    }
    return true;
}

// An entry's length counts no more bytes than the log holds behind it, so where fewer than
// 2^24 follow, its high byte is zero: only the zero bytes of the image are looked at there.
int64_t LogWalker::NextPossibleHead(int64_t at, int64_t before) const
{
    // One past the last offset where a whole length prefix fits. With 100 bytes and a later before
    // this is 97, and the last byte searched is 99, the window's last.
    const int64_t end = std::min(before, size_ - kEntryHeader + 1);
    if (at >= end || available_ - at - kEntryHeader > kMaxSmallLength) {
        return at;
    }
    const void* zero =
        std::memchr(image_ + at + kEntryHeader - 1, 0, static_cast<size_t>(end - at));
    // When no zero byte is left, the returned end also stops the loop in FindRecordAfter.
    return zero == nullptr ? end : static_cast<const uint8_t*>(zero) - image_ - (kEntryHeader - 1);
}

int64_t LogWalker::FindRecordAfter(int64_t from, int64_t before, bool* whole)
{
    for (int64_t at = NextPossibleHead(from + 1, before); at < before && size_ - at >= kEntryHeader;
         at = NextPossibleHead(at + 1, before)) {
        const int32_t length = ByteOrder::ReadI32(image_ + at);
        // The cheap tests come first, and the lower bound also drops negative lengths. The entry
        // is measured against the log, not the window, so a record cut by the window's end is
        // still found.
        if (length < kMinRecordLength || EntrySize(length) > available_ - at ||
            !CarriesLogName(at, length)) {
            continue;
        }
        // The record's end is not in the window, so it cannot be measured; its head alone is
        // reported and its bytes stay masked.
        if (EntrySize(length) > size_ - at) {
            *whole = false;
            return at;
        }
        if (MakePlain(at, length)) {
            *whole = true;
            return at;
        }
    }
    return -1;
}

// An append cut short leaves an entry whose length still counts the bytes it never got; the
// appends written behind it fill them, and since the entry's head is whole it measures as a
// record. A whole record of the log that starts inside an entry unmasks it: the entry is
// damage and the walk goes on at that record.
int64_t LogWalker::FindRecordInside(int32_t length, bool* whole)
{
    const int64_t end = offset_ + EntrySize(length);
    // Only the start of the inner record must lie within the entry; its end may lie beyond.
    return FindRecordAfter(offset_, end, whole);
}

// Tries the entry at offset_ in a fixed order: too short, too near the window's end, holding
// another record, a record itself, and last a search through the rest of the window. When nothing
// is found, offset_ stays before the damage, so a later walk can start there again.
int LogWalker::Next(Entry* entry)
{
    while (size_ - offset_ >= kEntryHeader) {
        const int32_t length = ByteOrder::ReadI32(image_ + offset_);
        const bool fits = length >= 0 && EntrySize(length) <= size_ - offset_;
        if (fits && length < kMinRecordLength) {
            offset_ += EntrySize(length);
            steppedOver_ = true;
            continue;
        }
        // The head of a record starting inside this entry may lie beyond the window: the next
        // window, starting at this entry, shows it.
        if (fits && offset_ > 0 && available_ > size_ &&
            offset_ + EntrySize(length) + kHeadBytes > size_) {
            return 0;
        }
        bool whole = false;
        // The inner search must come before MakePlain, because a cut-short entry filled by later
        // appends can measure as a record too.
        int64_t at = fits ? FindRecordInside(length, &whole) : -1;
        if (at < 0 && fits && MakePlain(offset_, length)) {
            at = offset_;
            whole = true;
        }
        if (at < 0) {
            at = FindRecordAfter(offset_, size_, &whole);
        }
        if (at < 0) {
            return 0;
        }
        if (at != offset_) {
            steppedOver_ = true;
            offset_ = at;
            // offset_ now stands at a record that runs past the window, so LengthBeyondWindow can
            // give its length.
            if (!whole) {
                return 0;
            }
        }
        entry->offset = at;
        entry->length = ByteOrder::ReadI32(image_ + at);
        entry->data = image_ + at + kEntryHeader;
        // Only here does recordEnd_ move; short entries and damage advance offset_ alone.
        offset_ = recordEnd_ = at + EntrySize(entry->length);
        return 1;
    }
    return 0;
}

// Meant for use after Next has returned 0, when offset_ stands at the entry that stopped the walk.
int32_t LogWalker::LengthBeyondWindow() const
{
    if (size_ - offset_ < kEntryHeader) {
        return -1;
    }
    const int32_t length = ByteOrder::ReadI32(image_ + offset_);
    const bool inLog = length >= kMinRecordLength && EntrySize(length) <= available_ - offset_;
    return inLog && EntrySize(length) > size_ - offset_ ? length : -1;
}

bool LogWalker::EndsWithRecord()
{
    // Starts at the latest offset where the smallest record fits and goes backwards, so the
    // shortest match wins. In a window of 100 bytes the first try is at 84, where the length must
    // be 12; at 32 it must be 64.
    for (int64_t at = size_ - kEntryHeader - kMinRecordLength; at >= 0; --at) {
        const int32_t length = ByteOrder::ReadI32(image_ + at);
        if (EntrySize(length) == size_ - at && CarriesLogName(at, length) &&
            MakePlain(at, length)) {
            return true;
        }
    }
    return false;
}

// Needs at least four bytes at the offset, which the caller has to ensure.
bool LogWalker::HoldsRecordAt(int64_t at)
{
    const int32_t length = ByteOrder::ReadI32(image_ + at);
    if (length < kMinRecordLength || EntrySize(length) > size_ - at ||
        !CarriesLogName(at, length) || !MakePlain(at, length)) {
        return false;
    }
    XorTransform(image_ + at + kEntryHeader, length);
    return true;
}

int64_t LastRecordEnd(uint8_t* image, int64_t size, const char* logName)
{
    LogWalker walker(image, size, size, logName);
    Entry entry;
    while (walker.Next(&entry) == 1) {
        // Next has already moved past this record, so masking it again does not affect the walk.
        XorTransform(image + entry.offset + kEntryHeader, entry.length);
    }
    // A record whose text holds the bytes of a whole record of the log reads as damage, and
    // the walk may end inside it: the end moves past every whole record it would cut.
    int64_t end = walker.RecordEnd();
    for (int64_t at = 0; at < end && size - at >= kEntryHeader; ++at) {
        const int32_t length = ByteOrder::ReadI32(image + at);
        // With end at 100, a whole record at 80 of length 64 moves it to 80 + 4 + 64 = 148. The
        // loop then runs on to the new end, so records crossing that one count as well.
        if (at + EntrySize(length) > end && walker.HoldsRecordAt(at)) {
            end = at + EntrySize(length);
        }
    }
    return end;
}

int RecordOfKey(uint8_t* image, int64_t size, const char* logName, const RecordKey& key,
                std::vector<uint8_t>* out)
{
    LogWalker walker(image, size, size, logName);
    Entry entry;
    bool stands = false;
    while (walker.Next(&entry) == 1) {
        RecordKey entryKey;
        int32_t operation = 0;
        if (ReadRecordKey(entry.data, entry.length, &entryKey) != 1 ||
            CompareRecordKeys(entryKey, key) != 0 ||
            ReadRecordInt32(entry.data, entry.length, kFieldOperation, &operation) != 1) {
            continue;
        }
        // An addition, a change and a deletion leave nothing standing, and a further change is
        // then ignored until another addition comes.
        const bool applies =
            operation == kAdd ? !stands : stands && (operation == kChange || operation == kDelete);
        if (!applies) {
            continue;
        }
        // A deletion does not clear out, so its contents count only when the result is 1.
        stands = operation != kDelete;
        if (stands) {
            out->assign(entry.data, entry.data + entry.length);
        }
    }
    return stands ? 1 : 0;
}

const uint8_t* RecordField(const uint8_t* record, int32_t length, int field, int32_t width)
{
    const uint8_t* value = FindRecordField(record, length, field);
    // The wide subtraction may go below zero: a length of 12 and a width of 16 give -4, and any
    // offset is then refused.
    if (value == nullptr || value - record > static_cast<int64_t>(length) - width) {
        return nullptr;
    }
    return value;
}

// The tag must be shorter than 32 bytes, or it would lose its terminating zero or run into the
// owner. The zeroed record also supplies the first two key values at 48 and 52.
void BuildMarkerEntry(int32_t kind, const char* tag, int32_t owner, uint32_t generation,
                      uint8_t* entry)
{
    ByteOrder::Write32(entry, kMarkerLength);
    uint8_t* record = entry + kEntryHeader;
    std::memset(record, 0, kMarkerLength);
    std::memcpy(record, kMarkerBitmap, sizeof kMarkerBitmap);
    ByteOrder::Write32(record + 8, kind);
    std::memcpy(record + 12, tag, std::strlen(tag));
    ByteOrder::Write32(record + 44, owner);
    ByteOrder::Write32(record + 56, static_cast<int32_t>(generation));
    ByteOrder::Write32(record + 60, kDelete);
    XorTransform(record, kMarkerLength);
}

uint32_t MarkerGeneration(const uint8_t* record, int32_t length)
{
    if (length != kMarkerLength || std::memcmp(record, kMarkerBitmap, 8) != 0) {
        return 0;
    }
    // The reads need no check: a missing operation leaves 0, which is not kDelete, so the result
    // is 0.
    int32_t key1 = 0, key2 = 0, key3 = 0, operation = 0;
    ReadRecordInt32(record, length, kFieldKeyDate, &key1);
    ReadRecordInt32(record, length, kFieldKeySlot, &key2);
    ReadRecordInt32(record, length, kFieldKeyCounter, &key3);
    ReadRecordInt32(record, length, kFieldOperation, &operation);
    if (key1 != 0 || key2 != 0 || operation != kDelete) {
        return 0;
    }
    return static_cast<uint32_t>(key3);
}

uint32_t ImageGeneration(const uint8_t* image, int64_t size)
{
    if (size < kMarkerEntrySize || ByteOrder::ReadI32(image) != kMarkerLength) {
        return 0;
    }
    uint8_t record[kMarkerLength];
    // The copy leaves the caller's image masked; only the first 68 bytes are needed.
    std::memcpy(record, image + kEntryHeader, kMarkerLength);
    XorTransform(record, kMarkerLength);
    return MarkerGeneration(record, kMarkerLength);
}

int CompactImage(const uint8_t* image, int64_t size, const char* fileName,
                 std::vector<uint8_t>& out)
{
    out.clear();
    EntryWalker first(image, size);
    Entry entry;
    if (first.Next(&entry) == 0) {
        return 0;
    }
    std::vector<uint8_t> firstRecord(entry.data, entry.data + entry.length);
    XorTransform(firstRecord.data(), entry.length);
    const uint8_t* tag = RecordField(firstRecord.data(), entry.length, kFieldTag, kTagWidth);
    // A match also proves that fileName is shorter than the tag field, which BuildMarkerEntry
    // relies on below.
    if (tag == nullptr || !TagEquals(tag, fileName)) {
        return 0;
    }
    try {
        // The walk makes records plain in place; the caller's image stays as it was read.
        std::vector<uint8_t> work(image, image + size);
        Survivors survivors;
        uint32_t generation = 0;
        if (!CollectSurvivors(work, fileName, survivors, generation) || !survivors.removedAny) {
            return 0;
        }
        int32_t kind = 0, owner = 0;
        ReadRecordInt32(firstRecord.data(), entry.length, kFieldKind, &kind);
        ReadRecordInt32(firstRecord.data(), entry.length, kFieldOwner, &owner);
        out.resize(kMarkerEntrySize);
        // 0 stands for no marker, so the count goes from 0xFFFFFFFF to 1. A log without a marker
        // gets generation 1.
        const uint32_t next = generation + 1 == 0 ? 1 : generation + 1;
        BuildMarkerEntry(kind, fileName, owner, next, out.data());
        for (const std::vector<uint8_t>& record : survivors.records) {
            if (!record.empty()) {
                AppendEntry(out, record);
            }
        }
    } catch (const std::bad_alloc&) {
        // Clears a half-built image so that it cannot be taken for a result.
        out.clear();
        return kNoMemory;
    }
    return 1;
}

}  // namespace LocalStoreLog
