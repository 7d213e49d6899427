#pragma once

#include "host/data/LocalStore.h"
#include "host/data/LocalStoreFiles.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace LocalStoreTest {

// How long the concurrency test gives its two PCs to say they are ready (the second PC's Wine
// prefix may have to be made first); each PC waits for the word to begin longer than that.
const uint32_t kPcsReadyMs = 240000;

// A FieldRecord with the given 4-byte fields, the tag in field 2 and, when text is not
// empty, the text in fields 48/49.
std::vector<uint8_t> BuildRecord(const std::map<int, int32_t>& ints, const char* tag,
                                 const std::string& text = std::string());

// A record as the data service stores it: kind, tag, owner (field 5), key {20261212, 1,
// serial}, operation, and for kinds 2 and 3 the owners in fields 40 and 42.
std::vector<uint8_t> ServiceRecord(int32_t kind, const char* tag, int32_t owner, int32_t serial,
                                   int32_t operation, const std::string& text = "text",
                                   int32_t first = 0, int32_t second = 0);

int32_t RecordInt(const std::vector<uint8_t>& record, int field);
// Overwrites a present 4-byte field.
void WriteInt32At(std::vector<uint8_t>& record, int field, int32_t value);

// Plain records of a buffer of whole entries (as ReadRecords returns them), markers left out.
std::vector<std::vector<uint8_t>> RecordsOf(const uint8_t* buffer, int64_t size);

// What the owner's list of the item shows, read through the reader from the start and applied
// as the data service applies it: each record as " serial:text" (fields 8 and 49), in key
// order; "unread" when the log cannot be read.
std::string ListOf(LocalStore& store, int32_t kind, const char* tag, int32_t owner);

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Delegates to the system's files and fails on request: the failAt-th changing call (open
// for writing, write, truncate, flush, replace, folder creation) fails once, or every one
// fails when readOnly is set, as they do in a read-only folder. It notes the largest read.
// Locks stand for another PC's: the next lockRefusals tries, and every try on a path that
// ends with heldElsewhere, find the lock held; the paths of the locks taken are noted.
class FaultyFiles : public LocalStoreFiles {
public:
    int failAt = 0;
    bool readOnly = false;
    int changes = 0;
    int32_t largestRead = 0;
    int64_t bytesRead = 0;
    int lockRefusals = 0;
    std::string heldElsewhere;
    std::vector<std::string> locked;

    char Separator() const override { return SystemStoreFiles().Separator(); }
    int Open(const std::string& path, OpenMode mode, intptr_t* handle) override;
    int Close(intptr_t handle) override { return SystemStoreFiles().Close(handle); }
    int GetSize(intptr_t handle, int64_t* size) override
    {
        return SystemStoreFiles().GetSize(handle, size);
    }
    int ReadAt(intptr_t handle, int64_t offset, void* buffer, int32_t count) override
    {
        largestRead = count > largestRead ? count : largestRead;
        bytesRead += count;
        return SystemStoreFiles().ReadAt(handle, offset, buffer, count);
    }
    int WriteAt(intptr_t handle, int64_t offset, const void* data, int32_t count) override;
    int Lock(intptr_t handle, bool exclusive) override;
    int Unlock(intptr_t handle) override { return SystemStoreFiles().Unlock(handle); }
    int Truncate(intptr_t handle, int64_t size) override;
    int Flush(intptr_t handle) override;
    int RemoveFile(const std::string& path) override { return SystemStoreFiles().RemoveFile(path); }
    int Replace(const std::string& from, const std::string& to) override;
    int MakeFolder(const std::string& path) override;
    int RemoveFolderIfEmpty(const std::string& path) override
    {
        return SystemStoreFiles().RemoveFolderIfEmpty(path);
    }
    int ListFolder(const std::string& path, std::vector<std::string>* files,
                   std::vector<std::string>* folders) override
    {
        return SystemStoreFiles().ListFolder(path, files, folders);
    }
    uint32_t NewGeneration() override { return SystemStoreFiles().NewGeneration(); }

private:
    bool Fails();

    std::map<intptr_t, std::string> paths_;
};

}  // namespace LocalStoreTest
