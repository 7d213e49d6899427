#pragma once
// The user records of one load, zeroed, in one block. 10,000 users are 42 MB: one block of
// zeroed pages from the system costs a fraction of as many zeroed allocations of 4 KB, which
// made most of a first load. Records added later are allocated one at a time, as before.

#include <cstddef>

#include "host/data/OrgDataRecords.h"

class UserRecordBlock {
public:
    UserRecordBlock() = default;
    ~UserRecordBlock();
    UserRecordBlock(const UserRecordBlock&) = delete;
    UserRecordBlock& operator=(const UserRecordBlock&) = delete;

    // Room for `count` records; the records of an earlier block are given back. 0 when the
    // memory is not there: Take then allocates one at a time.
    int Reserve(size_t count);
    // A zeroed record: the next of the block, or a new one (owned by the caller) when the block
    // is full or missing.
    UserRecord* Take();
    bool Holds(const UserRecord* record) const;
    // Deletes a record that Take or a caller allocated, unless it sits in the block.
    void Release(UserRecord* record) const;
    void Swap(UserRecordBlock& other);

private:
    UserRecord* records_ = nullptr;
    size_t capacity_ = 0;
    size_t used_ = 0;
};
