#include "host/data/UserRecordBlock.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include "host/data/OrgFileFormat.h"

UserRecordBlock::~UserRecordBlock()
{
    Clear();
}

void UserRecordBlock::Clear()
{
    std::free(block_);
    block_ = nullptr;
    for (UserRecord* record : alone_) delete record;
    alone_.clear();
    records_.clear();
    filled_.clear();
    lines_.clear();
    bytes_.clear();
    filledCount_ = 0;
}

int UserRecordBlock::Load(std::string bytes, bool escaped,
                          std::vector<OrgFileFormat::UserLine> lines)
{
    Clear();
    const size_t count = lines.size();
    if (count == 0) return 1;
    records_.reserve(count);
    // calloc hands a large block out as fresh pages that are zero already, and the system
    // gives each page only when a record on it is first written.
    block_ = static_cast<UserRecord*>(std::calloc(count, sizeof(UserRecord)));
    if (block_ == nullptr) {
        for (const OrgFileFormat::UserLine& line : lines) {
            auto* record = new UserRecord();
            OrgFileFormat::FillUser(bytes, line.start, escaped, *record);
            records_.push_back(record);
        }
        alone_ = records_;
        std::sort(alone_.begin(), alone_.end(), std::less<UserRecord*>());
        filledCount_ = count;
        return 0;
    }
    // The record is plain data and its bytes are zero: its value is that of UserRecord().
    for (size_t i = 0; i < count; ++i) records_.push_back(new (&block_[i]) UserRecord);
    bytes_ = std::move(bytes);
    escaped_ = escaped;
    lines_ = std::move(lines);
    filled_.assign(count, 0);
    return 1;
}

bool UserRecordBlock::InBlock(const UserRecord* record) const
{
    return block_ != nullptr && std::less_equal<const UserRecord*>()(block_, record) &&
           std::less<const UserRecord*>()(record, block_ + records_.size());
}

UserRecord* UserRecordBlock::Filled(UserRecord* record)
{
    if (!InBlock(record)) return record;
    const size_t i = static_cast<size_t>(record - block_);
    if (filled_[i]) return record;
    OrgFileFormat::FillUser(bytes_, lines_[i].start, escaped_, *record);
    filled_[i] = 1;
    // Once every record is filled the file's bytes are not needed any more.
    if (++filledCount_ == records_.size()) std::string().swap(bytes_);
    return record;
}

const char* UserRecordBlock::NameOf(const UserRecord* record) const
{
    if (!InBlock(record)) return record->name;
    const size_t i = static_cast<size_t>(record - block_);
    // A record is changed only after its first use, so the name scanned is its name until then.
    return filled_[i] ? record->name : lines_[i].name;
}

bool UserRecordBlock::Holds(const UserRecord* record) const
{
    return InBlock(record) ||
           std::binary_search(alone_.begin(), alone_.end(), const_cast<UserRecord*>(record),
                              std::less<UserRecord*>());
}

void UserRecordBlock::Release(UserRecord* record) const
{
    if (!Holds(record)) delete record;
}
