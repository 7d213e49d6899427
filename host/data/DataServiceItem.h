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

    // Applies a fetched record: additions of new keys (and of messages under a held key),
    // changes and deletions of held ones (the first of their key); each applied record is
    // also listed in changes. Returns 1 applied, 0 dropped.
    int Apply(const uint8_t* record, int32_t length);
    // Appends a record read back from the cache, which holds each item's records in key
    // order: 1, or 0 for a record without key or one not above the last (a message may equal
    // it; nothing taken).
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

private:
    // Whether a record of the key at first (or after it, of the same key) has these bytes.
    bool HoldsRecord(int first, const uint8_t* record, int32_t length) const;
    // The place after the last record of the key at first.
    int EndOfKey(int first) const;
};
