#include "host/data/UserRecordBlock.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

UserRecordBlock::~UserRecordBlock()
{
    std::free(records_);
}

int UserRecordBlock::Reserve(size_t count)
{
    std::free(records_);
    records_ = nullptr;
    capacity_ = 0;
    used_ = 0;
    if (count == 0) return 1;
    // calloc hands a large block out as fresh pages that are zero already: nothing to clear.
    void* memory = std::calloc(count, sizeof(UserRecord));
    if (memory == nullptr) return 0;
    records_ = static_cast<UserRecord*>(memory);
    capacity_ = count;
    return 1;
}

UserRecord* UserRecordBlock::Take()
{
    if (used_ == capacity_) return new UserRecord();
    // The record is plain data and its bytes are zero: its value is that of UserRecord().
    return new (&records_[used_++]) UserRecord;
}

bool UserRecordBlock::Holds(const UserRecord* record) const
{
    auto at = reinterpret_cast<uintptr_t>(record);
    auto first = reinterpret_cast<uintptr_t>(records_);
    return records_ != nullptr && at >= first && at < first + capacity_ * sizeof(UserRecord);
}

void UserRecordBlock::Release(UserRecord* record) const
{
    if (!Holds(record)) delete record;
}

void UserRecordBlock::Swap(UserRecordBlock& other)
{
    std::swap(records_, other.records_);
    std::swap(capacity_, other.capacity_);
    std::swap(used_, other.used_);
}
