#pragma once
// The user records of one load, in one block of zeroed memory, each filled from its line of the
// user file when first asked for. 10,000 users are 42 MB and a record is larger than a page:
// filling every record at the load touched every fresh page of the block, which made most of a
// first load. Records added later are allocated one at a time, as before.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/data/OrgDataRecords.h"
#include "host/data/OrgFileFormat.h"

class UserRecordBlock {
public:
    UserRecordBlock() = default;
    ~UserRecordBlock();
    UserRecordBlock(const UserRecordBlock&) = delete;
    UserRecordBlock& operator=(const UserRecordBlock&) = delete;

    // Gives back the records of an earlier load and takes the user file's bytes with each
    // record's line as scanned. When the block's memory is not there, every record is allocated
    // alone and filled at once, and 0 is returned.
    int Load(std::string bytes, bool escaped, std::vector<OrgFileFormat::UserLine> lines);
    size_t Size() const { return records_.size(); }
    // The place of the i-th record, not filled yet: for indexes that need no field.
    UserRecord* At(size_t i) const { return records_[i]; }
    // The record with its fields: a record of the block is filled on its first use; any other
    // is returned as it is.
    UserRecord* Filled(UserRecord* record);
    size_t FilledCount() const { return filledCount_; }
    // The record's name without filling it: a search through every user reads no other field.
    const char* NameOf(const UserRecord* record) const;
    bool Holds(const UserRecord* record) const;
    // Deletes a record that a caller allocated, unless it is one of the block's.
    void Release(UserRecord* record) const;

private:
    void Clear();
    bool InBlock(const UserRecord* record) const;

    std::string bytes_;     // the user file, until every record of the block is filled
    bool escaped_ = false;  // the file's texts are escaped
    std::vector<OrgFileFormat::UserLine> lines_;  // each record's line in bytes_
    std::vector<UserRecord*> records_;            // in the order of lines_
    UserRecord* block_ = nullptr;                 // the records' zeroed memory; null when not had
    std::vector<uint8_t> filled_;                 // per record of block_
    std::vector<UserRecord*> alone_;              // sorted; used when block_ could not be had
    size_t filledCount_ = 0;                      // the records of block_ filled so far
};
