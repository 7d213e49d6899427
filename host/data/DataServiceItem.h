#pragma once

#include "foundation/PtrArray.h"
#include "foundation/FieldRecord.h"

#include <cstdint>
#include <vector>

// A record copy held by the data service.
struct StoredRecord {
    std::vector<uint8_t> bytes;
    RecordKey key;
    int32_t number;  // field 10, 0 when absent

    int32_t Length() const { return static_cast<int32_t>(bytes.size()); }
};

// One watched item (kind, tag, owner) with its records sorted by key, the kind 1 index by
// record number, and the changes that fetches brought since its last query. The item owns
// every StoredRecord in allRecords and in changes; byNumber points into allRecords.
class WatchedItem {
public:
    WatchedItem(int32_t kind, const char* tag, int32_t owner);
    ~WatchedItem();

    WatchedItem(const WatchedItem&) = delete;
    WatchedItem& operator=(const WatchedItem&) = delete;

    bool Matches(int32_t kind, const char* tag, int32_t owner) const;

    // Index of the record with the key, or -1; insertAt receives the sorted place.
    int FindKey(const RecordKey& key, int* insertAt) const;
    StoredRecord* RecordAt(int index) const;
    int RecordCount() const { return allRecords.GetSize(); }
    StoredRecord* ChangeAt(int index) const;

    // Applies a fetched record: additions of new keys, changes and deletions of held ones;
    // each applied record is also listed in changes (a message under a held key too, which
    // marks sharedKey; another kind's addition under a held key is dropped). Returns 1
    // applied, 0 dropped.
    int Apply(const uint8_t* record, int32_t length);
    // Appends a record read back from the cache, which holds each item's records in key
    // order: 1, or 0 for a record without key or one not above the last (nothing taken).
    // Messages are listed in changes too, so that the next query for changes shows them.
    int Take(const uint8_t* record, int32_t length);
    // 1 when the cache can give the record back to this item at the next start: it passes
    // the cache's check, and its own kind, tag and owner (fields 1, 2 and 5) are this item's.
    int IsCacheable(const StoredRecord& record) const;
    void RebuildByNumber();
    void ClearChanges();
    // Frees everything and forgets the read position.
    void Reset();

    int32_t kind;
    char tag[32];
    int32_t owner;
    PtrArray allRecords;
    PtrArray byNumber;
    PtrArray changes;
    bool seen = false;
    // Where the next fetch reads the owner's log, and the log's stamps for it.
    int32_t position = 0;
    uint32_t stamps[2] = {0, 0};
    // The log holds a second message under a key (a PC whose clock read the time of an
    // earlier start of that day again, on the same slot, gave that start's keys out anew).
    // Every entry reaches the plug-in, which tells its messages apart by their sending too,
    // but the records by key cannot hold both: such an item is read from its log at the next
    // start rather than taken from the cache.
    bool sharedKey = false;
};
