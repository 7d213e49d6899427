/*
 * Keeps an in-memory copy of one owner's records, sorted by key, beside a list of the changes not
 * yet queried. Records come in through Apply, one log entry at a time, or through Take, which
 * refills the item from the cache; both copy the bytes. The binary search in FindKey relies on the
 * sort order that both preserve. The index by number only borrows pointers, so RebuildByNumber has
 * to run after the records change and before the index is read again.
 */
#include "host/data/DataServiceItem.h"

#include "foundation/RecordKind.h"
#include "host/data/DataCacheImage.h"
#include "host/data/RecordFields.h"

#include <cstring>

namespace {

const int kFieldNumber = 10;

bool SameBytes(const StoredRecord& held, const uint8_t* record, int32_t length)
{
    // The lengths are compared first, so memcmp never reads past the end of either record.
    return held.Length() == length &&
           std::memcmp(held.bytes.data(), record, static_cast<size_t>(length)) == 0;
}

StoredRecord* CopyRecord(const uint8_t* record, int32_t length, const RecordKey& key)
{
    StoredRecord* copy = new StoredRecord;
    copy->bytes.assign(record, record + length);
    copy->key = key;
    // Preset because the result of the read below is not checked.
    copy->number = 0;
    ReadRecordInt32(record, length, kFieldNumber, &copy->number);
    return copy;
}

// Only for arrays that own their records: passing byNumber would delete what allRecords still
// holds. The cast is needed for the destructor to run and release the bytes.
void FreeAll(PtrArray& records)
{
    for (int i = 0; i < records.GetSize(); ++i) {
        delete static_cast<StoredRecord*>(records.GetAt(i));
    }
    records.RemoveAll();
}

}  // namespace

WatchedItem::WatchedItem(int32_t kind_, const char* tag_, int32_t owner_)
    : kind(kind_), owner(owner_)
{
    std::memset(tag, 0, sizeof tag);
    // At most 31 characters are copied, so the last zeroed byte always ends the string.
    std::strncpy(tag, tag_, sizeof tag - 1);
}

WatchedItem::~WatchedItem()
{
    Reset();
}

bool WatchedItem::Matches(int32_t kind_, const char* tag_, int32_t owner_) const
{
    return kind == kind_ && owner == owner_ && std::strcmp(tag, tag_) == 0;
}

StoredRecord* WatchedItem::RecordAt(int index) const
{
    return static_cast<StoredRecord*>(allRecords.GetAt(index));
}

StoredRecord* WatchedItem::ChangeAt(int index) const
{
    return static_cast<StoredRecord*>(changes.GetAt(index));
}

// Finds the first record whose key is not below the wanted one. With keys 10, 20, 30 and a search
// for 25, middle 1 (20) moves low to 2, middle 2 (30) moves high to 2, and the result is -1 with
// insertAt 2.
int WatchedItem::FindKey(const RecordKey& key, int* insertAt) const
{
    int low = 0;
    int high = allRecords.GetSize();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (CompareRecordKeys(RecordAt(middle)->key, key) < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (insertAt != nullptr) {
        *insertAt = low;
    }
    if (low < allRecords.GetSize() && CompareRecordKeys(RecordAt(low)->key, key) == 0) {
        return low;
    }
    return -1;
}

int WatchedItem::Apply(const uint8_t* record, int32_t length)
{
    RecordKey key;
    int32_t operation = 0;
    // Checked before anything is touched, so an unreadable record leaves the item as it was.
    if (ReadRecordKey(record, length, &key) != 1 ||
        ReadRecordInt32(record, length, kFieldOperation, &operation) != 1) {
        return 0;
    }
    int place = 0;
    const int found = FindKey(key, &place);
    if (operation == kRecordAdd) {
        if (found < 0) {
            allRecords.InsertAt(place, CopyRecord(record, length, key));
        } else if (kind != kRecordKindMessage) {
            // A key already held is another writer's record: the first one stays, as a new
            // start reading the log keeps it, and is not told as a change, which would take the
            // held record's place in a plug-in's view.
            return 0;
        } else if (!SameBytes(*RecordAt(found), record, length)) {
            // Set only when the bytes differ. An identical repeat leaves the flag alone, yet both
            // cases go on to be listed in changes while the first record stays in allRecords.
            sharedKey = true;
        }
    } else if (found < 0 || (operation != kRecordChange && operation != kRecordDelete)) {
        return 0;
    } else if (operation == kRecordChange) {
        // The replacement has the same key, so it can take the same place without a new sort. Any
        // pointer to the old record in byNumber is dangling from here until the index is rebuilt.
        delete RecordAt(found);
        allRecords.SetAtGrow(found, CopyRecord(record, length, key));
    } else {
        delete RecordAt(found);
        allRecords.RemoveAt(found);
    }
    // A second copy, because changes frees its records on its own. After a deletion this is the
    // deleting entry itself, the held record being gone.
    changes.Add(CopyRecord(record, length, key));
    return 1;
}

int WatchedItem::Take(const uint8_t* record, int32_t length)
{
    RecordKey key;
    if (ReadRecordKey(record, length, &key) != 1) {
        return 0;
    }
    const int count = RecordCount();
    // Comparing with the last key alone is enough to keep the order, and it makes a plain append
    // possible. An equal key is refused too.
    if (count > 0 && CompareRecordKeys(RecordAt(count - 1)->key, key) >= 0) {
        return 0;
    }
    allRecords.Add(CopyRecord(record, length, key));
    if (kind == kRecordKindMessage) {
        changes.Add(CopyRecord(record, length, key));
    }
    return 1;
}

int WatchedItem::IsCacheable(const StoredRecord& record) const
{
    const uint8_t* data = record.bytes.data();
    const int32_t length = record.Length();
    int32_t recordKind = 0;
    int32_t recordOwner = 0;
    char recordTag[sizeof tag] = {};
    if (DataCacheImage::ValidateRecord(data, length) != 1 ||
        ReadRecordInt32(data, length, kFieldKind, &recordKind) != 1 ||
        ReadRecordInt32(data, length, kFieldOwner, &recordOwner) != 1 ||
        ReadRecordText(data, length, kFieldTag, recordTag, sizeof recordTag) != 1) {
        return 0;
    }
    return Matches(recordKind, recordTag, recordOwner) ? 1 : 0;
}

// Inserts each record before those of an equal number, so equals end up in reverse key order:
// numbers 5, 0, 5, 3 in key order give 0, 3, then the later 5, then the earlier 5.
void WatchedItem::RebuildByNumber()
{
    byNumber.RemoveAll();
    for (int i = 0; i < allRecords.GetSize(); ++i) {
        StoredRecord* record = RecordAt(i);
        // Lowest place whose number is not below this one; number 0 goes first.
        int low = 0;
        if (record->number != 0) {
            int high = byNumber.GetSize();
            while (low < high) {
                const int middle = low + (high - low) / 2;
                if (static_cast<StoredRecord*>(byNumber.GetAt(middle))->number < record->number) {
                    low = middle + 1;
                } else {
                    high = middle;
                }
            }
        }
        byNumber.InsertAt(low, record);
    }
}

void WatchedItem::ClearChanges()
{
    FreeAll(changes);
}

// The borrowed index is emptied before its records are freed. Position 0 makes the next fetch read
// the log from its start; the item's identity and seen are kept.
void WatchedItem::Reset()
{
    byNumber.RemoveAll();
    FreeAll(allRecords);
    FreeAll(changes);
    position = 0;
    stamps[0] = stamps[1] = 0;
    sharedKey = false;
}
