#include "host/data/LocalStore.h"

#include "foundation/ByteOrder.h"
#include "foundation/FieldRecord.h"
#include "host/data/LocalStoreLog.h"
#include "host/data/LocalStoreNames.h"
#include "host/data/RecordFields.h"
#include "host/data/XorTransform.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <new>
#include <thread>
#include <utility>

namespace {

const int32_t kMaxDataPath = 255;
// Copy of a log taken before compaction rewrites it, in the program folder.
const char kBackupName[] = "FERROWYN.bak";
// A block being written lies beside its place under its name, this suffix and a number of the
// writer's own; no block name holds "..", so it never meets another block, and two PCs writing
// one block at once never write into one file.
const char kNewBlockSuffix[] = "..new";
// Names tried for a block being written before the write fails.
const int kNewBlockAttempts = 8;
// The first tail of a log read at an append to find its last record: a few records.
const int64_t kTailWindow = 4096;

}  // namespace

LocalStore::LocalStore(const char* dataPath, LocalStoreFiles& files) : files_(files)
{
    if (dataPath != nullptr && std::strlen(dataPath) <= static_cast<size_t>(kMaxDataPath)) {
        dataPath_ = dataPath;
    }
}

LocalStore::~LocalStore()
{
    for (intptr_t handle : failedCloses_) {
        files_.Close(handle);
    }
}

int LocalStore::CloseFile(intptr_t handle)
{
    for (size_t i = failedCloses_.size(); i > 0; --i) {
        if (files_.Close(failedCloses_[i - 1]) == 1) {
            failedCloses_.erase(failedCloses_.begin() + static_cast<ptrdiff_t>(i - 1));
        }
    }
    if (files_.Close(handle) == 1) {
        return 1;
    }
    failedCloses_.push_back(handle);
    return 0;
}

// Another PC's append holds the log for a moment: the open (refused while a program of the
// same file server has it open) and the lock (held by any PC) are tried again until the bound.
int LocalStore::OpenLocked(const std::string& path, intptr_t* handle)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kLockWaitMs);
    if (WhileBusy(deadline,
                  [&] { return files_.Open(path, LocalStoreFiles::kWriteShared, handle); }) != 1) {
        return 0;
    }
    if (WhileBusy(deadline, [&] { return files_.Lock(*handle, true); }) == 1) {
        return 1;
    }
    CloseFile(*handle);
    return 0;
}

int LocalStore::LockWaiting(intptr_t handle)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kLockWaitMs);
    return WhileBusy(deadline, [&] { return files_.Lock(handle, true); });
}

int LocalStore::WhileBusy(Clock::time_point deadline, const std::function<int()>& attempt)
{
    for (;;) {
        const int result = attempt();
        if (result != LocalStoreFiles::kBusy || Clock::now() >= deadline) {
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kLockPollMs));
    }
}

void LocalStore::UnlockAndClose(intptr_t handle)
{
    files_.Unlock(handle);
    CloseFile(handle);
}

int LocalStore::ReadGeneration(intptr_t handle, int64_t size, uint32_t* generation)
{
    uint8_t head[LocalStoreLog::kMarkerEntrySize];
    *generation = 0;
    if (size < LocalStoreLog::kMarkerEntrySize) {
        return 1;
    }
    if (files_.ReadAt(handle, 0, head, sizeof head) != 1) {
        return kFailed;
    }
    *generation = LocalStoreLog::ImageGeneration(head, sizeof head);
    return 1;
}

int LocalStore::ReadRecords(int32_t kind, const char* tag, int32_t owner, int32_t position,
                            uint8_t* buffer, int32_t bufferSize, uint32_t* stamps,
                            int32_t* bytesRead, int32_t* recordBytes)
{
    if (dataPath_.empty() || LocalStoreNames::CheckName(tag) != 1 || position < 0 ||
        bufferSize < 0 || (buffer == nullptr && bufferSize > 0) || stamps == nullptr ||
        bytesRead == nullptr || recordBytes == nullptr) {
        return kBadArgument;
    }
    *bytesRead = 0;
    *recordBytes = 0;
    const std::string path =
        LocalStoreNames::RecordLogPath(dataPath_, files_.Separator(), kind, tag, owner);
    intptr_t handle = 0;
    const int opened = files_.Open(path, LocalStoreFiles::kReadShared, &handle);
    if (opened != 1) {
        return opened == 0 && position > 0 ? kStale : kFailed;
    }
    int64_t size = 0;
    uint32_t generation = 0;
    int result =
        files_.GetSize(handle, &size) == 1 ? ReadGeneration(handle, size, &generation) : kFailed;
    if (result == 1 && position > 0 && (generation != stamps[0] || size < position)) {
        result = kStale;
    }
    // Positions are 32-bit: what lies beyond that in a log is never read.
    const int64_t remaining = (size < INT32_MAX ? size : INT32_MAX) - position;
    const int64_t step =
        std::min<int64_t>(remaining, std::max<int32_t>(bufferSize, LocalStoreFiles::kReadStep));
    if (result == 1 && step > bufferSize) {
        result = kBufferTooSmall;
        *bytesRead = static_cast<int32_t>(step);
    }
    if (result == 1 && step > 0) {
        result = files_.ReadAt(handle, position, buffer, static_cast<int32_t>(step));
    }
    if (result == 1 && step > 0) {
        result = TakeRecords(buffer, step, remaining, tag, bytesRead, recordBytes);
    }
    if (result == 1) {
        stamps[0] = generation;
        stamps[1] = 0;
    }
    CloseFile(handle);
    return result;
}

// Walks a step read into the buffer and packs its records at the buffer's start. A partial
// entry at the end (an append in progress) is left for the next read.
int LocalStore::TakeRecords(uint8_t* buffer, int64_t step, int64_t remaining, const char* tag,
                            int32_t* bytesRead, int32_t* recordBytes)
{
    LocalStoreLog::LogWalker walker(buffer, step, remaining, tag);
    LocalStoreLog::Entry entry;
    int64_t packed = 0;
    while (walker.Next(&entry) == 1) {
        const int64_t entrySize = int64_t{LocalStoreLog::kEntryHeader} + entry.length;
        std::memmove(buffer + packed, buffer + entry.offset, static_cast<size_t>(entrySize));
        packed += entrySize;
    }
    if (walker.Offset() == 0 && walker.LengthBeyondWindow() >= 0) {
        *bytesRead = LocalStoreLog::kEntryHeader + walker.LengthBeyondWindow();
        return kBufferTooSmall;
    }
    *bytesRead = static_cast<int32_t>(walker.Offset());
    *recordBytes = static_cast<int32_t>(packed);
    return 1;
}

// Runs under the append's lock, so no append is in progress: whatever follows the log's last
// record is what an append cut short (a crash, a lost connection) left, and a record appended
// behind it would be read as its missing bytes. The log is cut back to its last record.
// A log almost always ends with a whole record, which a window of its tail shows; the window
// grows while none ends at the log's end in it (a record longer than the window). Only a log
// without one is walked whole: a tail alone cannot tell a record's head from bytes of the
// same shape inside a long record's text, and a cut decided from them could cut that record.
int LocalStore::CutToLastRecord(intptr_t handle, const char* tag, int64_t* size)
{
    int64_t bytes = 0;
    for (int64_t window = kTailWindow; bytes < *size; window *= 2) {
        bytes = std::min(window, *size);
        if (ReadLogTail(handle, *size, bytes) != 1) {
            ReleaseFileBuffer();
            return 0;
        }
        if (LocalStoreLog::LogWalker(fileBuffer_.data(), bytes, bytes, tag).EndsWithRecord()) {
            ReleaseFileBuffer();
            return 1;
        }
    }
    // The last window was the whole log, as read.
    const int64_t end =
        *size == 0 ? 0 : LocalStoreLog::LastRecordEnd(fileBuffer_.data(), *size, tag);
    ReleaseFileBuffer();
    if (end != *size && files_.Truncate(handle, end) != 1) {
        return 0;
    }
    *size = end;
    return 1;
}

int LocalStore::ReadLogTail(intptr_t handle, int64_t size, int64_t bytes)
{
    if (bytes > INT32_MAX) {
        return 0;
    }
    try {
        fileBuffer_.resize(static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return bytes == 0 || files_.ReadAt(handle, size - bytes, fileBuffer_.data(),
                                       static_cast<int32_t>(bytes)) == 1
               ? 1
               : 0;
}

int LocalStore::ReadWholeLog(intptr_t handle, int64_t size)
{
    return ReadLogTail(handle, size, size);
}

// A log read at every append keeps no more than a read step of it between appends.
void LocalStore::ReleaseFileBuffer()
{
    if (fileBuffer_.capacity() > static_cast<size_t>(LocalStoreFiles::kReadStep)) {
        fileBuffer_.clear();
        fileBuffer_.shrink_to_fit();
    }
}

int LocalStore::WriteEntry(intptr_t handle, int32_t position, const uint32_t* stamps, int32_t kind,
                           const char* tag, int32_t owner, const uint8_t* record, int32_t length,
                           int64_t* oldSize)
{
    int64_t size = 0;
    if (files_.GetSize(handle, &size) != 1 ||
        (position < 0 && CutToLastRecord(handle, tag, &size) != 1)) {
        return 0;
    }
    *oldSize = size;
    int64_t offset = size;
    size_t at = 0;
    entryBuffer_.clear();
    if (position >= 0) {
        uint32_t generation = 0;
        if (ReadGeneration(handle, size, &generation) != 1) {
            return 0;
        }
        if (generation != stamps[0]) {
            return kStale;
        }
        offset = position;
    } else if (size == 0) {
        // A new log starts a generation of its own, so that readers of a deleted log of the
        // same name see that their position is stale.
        uint32_t generation = files_.NewGeneration();
        entryBuffer_.resize(LocalStoreLog::kMarkerEntrySize);
        LocalStoreLog::BuildMarkerEntry(kind, tag, owner, generation == 0 ? 1 : generation,
                                        entryBuffer_.data());
        at = entryBuffer_.size();
    }
    entryBuffer_.resize(at + LocalStoreLog::kEntryHeader + length);
    ByteOrder::Write32(entryBuffer_.data() + at, length);
    std::memcpy(entryBuffer_.data() + at + LocalStoreLog::kEntryHeader, record, length);
    XorTransform(entryBuffer_.data() + at + LocalStoreLog::kEntryHeader, length);
    if (files_.WriteAt(handle, offset, entryBuffer_.data(),
                       static_cast<int32_t>(entryBuffer_.size())) == 1) {
        return 1;
    }
    // A write that failed may have put part of the entry down; every record appended after it
    // would sit behind that part.
    files_.Truncate(handle, size);
    return 0;
}

int LocalStore::StoreRecord(int32_t kind, const char* tag, int32_t owner, int32_t position,
                            const uint8_t* record, int32_t length, const uint32_t* stamps)
{
    if (dataPath_.empty() || LocalStoreNames::CheckName(tag) != 1 || record == nullptr ||
        length < LocalStoreLog::kMinRecordLength || (position >= 0 && stamps == nullptr)) {
        return 0;
    }
    if (HasOwnerFields(kind)) {
        return StoreToOwners(kind, tag, record, length);
    }
    const char separator = files_.Separator();
    if (kind != kRecordKindNone &&
        files_.MakeFolder(LocalStoreNames::OwnerFolder(dataPath_, separator, owner)) != 1) {
        return 0;
    }
    intptr_t handle = 0;
    const std::string path = LocalStoreNames::RecordLogPath(dataPath_, separator, kind, tag, owner);
    if (OpenLocked(path, &handle) != 1) {
        return 0;
    }
    int64_t oldSize = 0;
    const int result =
        WriteEntry(handle, position, stamps, kind, tag, owner, record, length, &oldSize);
    UnlockAndClose(handle);
    return result;
}

namespace {

int SetRecordInt32(std::vector<uint8_t>& record, int field, int32_t value)
{
    const uint8_t* at = LocalStoreLog::RecordField(
        record.data(), static_cast<int32_t>(record.size()), field, sizeof(int32_t));
    if (at == nullptr) {
        return 0;
    }
    ByteOrder::Write32(record.data() + (at - record.data()), value);
    return 1;
}

}  // namespace

std::string LocalStore::PairNotePath(const char* tag, const int32_t owners[2]) const
{
    return dataPath_ + files_.Separator() +
           LocalStoreNames::PairNoteName(tag, owners[0], owners[1]);
}

// The logs are locked in the order of their owners, so that two PCs storing for the same two
// owners never each hold the lock the other waits for.
int LocalStore::LockOwners(const char* tag, const int32_t owners[2], int count, intptr_t handles[2])
{
    const char separator = files_.Separator();
    int opened = 0;
    for (; opened < count; ++opened) {
        const std::string folder =
            LocalStoreNames::OwnerFolder(dataPath_, separator, owners[opened]);
        if (files_.MakeFolder(folder) != 1 ||
            OpenLocked(folder + separator + tag, &handles[opened]) != 1) {
            break;
        }
    }
    return opened;
}

int LocalStore::ReadWhole(const std::string& path, std::vector<uint8_t>* bytes)
{
    intptr_t handle = 0;
    const int opened = files_.Open(path, LocalStoreFiles::kReadShared, &handle);
    if (opened != 1) {
        return opened;
    }
    int64_t size = 0;
    int result = files_.GetSize(handle, &size) == 1 && size <= INT32_MAX ? 1 : kFailed;
    if (result == 1) {
        bytes->resize(static_cast<size_t>(size));
        const bool read =
            size == 0 || files_.ReadAt(handle, 0, bytes->data(), static_cast<int32_t>(size)) == 1;
        result = read ? 1 : kFailed;
    }
    CloseFile(handle);
    return result;
}

// A store of a record of two owners writes the lower owner's log first, and the higher one's
// holds the last state of the record that a store completed. A store cut short between the two
// (the program killed, the PC gone) left its note: the lower owner's log is brought back to the
// higher one's state of the record, which is what the user of that store was last told.
int LocalStore::SettlePair(const char* tag, const int32_t owners[2], const intptr_t handles[2])
{
    const std::string note = PairNotePath(tag, owners);
    std::vector<uint8_t> noted;
    const int read = ReadWhole(note, &noted);
    if (read != 1) {
        return read == 0 ? 1 : 0;
    }
    RecordKey key;
    int32_t kind = 0;
    if (ReadRecordKey(noted.data(), static_cast<int32_t>(noted.size()), &key) != 1 ||
        ReadRecordInt32(noted.data(), static_cast<int32_t>(noted.size()), kFieldKind, &kind) != 1) {
        // A note cut short: its store had written neither log.
        return files_.RemoveFile(note) == 1 ? 1 : 0;
    }
    std::vector<uint8_t> records[2];
    int stands[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        int64_t size = 0;
        if (files_.GetSize(handles[i], &size) != 1 || ReadWholeLog(handles[i], size) != 1) {
            ReleaseFileBuffer();
            return 0;
        }
        stands[i] = LocalStoreLog::RecordOfKey(fileBuffer_.data(), size, tag, key, &records[i]);
    }
    ReleaseFileBuffer();
    std::vector<uint8_t> settling = stands[1] ? records[1] : records[0];
    int32_t operation = stands[1] ? (stands[0] ? kRecordChange : kRecordAdd) : kRecordDelete;
    if (stands[0] && stands[1]) {
        int32_t lowerOperation = 0;
        ReadRecordInt32(records[0].data(), static_cast<int32_t>(records[0].size()), kFieldOperation,
                        &lowerOperation);
        SetRecordInt32(settling, kFieldOwner, owners[0]);
        SetRecordInt32(settling, kFieldOperation, lowerOperation);
    }
    const bool agree = stands[0] == stands[1] && (!stands[0] || settling == records[0]);
    if (!agree) {
        int64_t oldSize = 0;
        if (SetRecordInt32(settling, kFieldOwner, owners[0]) != 1 ||
            SetRecordInt32(settling, kFieldOperation, operation) != 1 ||
            WriteEntry(handles[0], kAppend, nullptr, kind, tag, owners[0], settling.data(),
                       static_cast<int32_t>(settling.size()), &oldSize) != 1) {
            return 0;
        }
    }
    return files_.RemoveFile(note) == 1 ? 1 : 0;
}

int LocalStore::StoreToOwners(int32_t kind, const char* tag, const uint8_t* record, int32_t length)
{
    int32_t owners[2] = {0, 0};
    if (ReadRecordInt32(record, length, kFieldFirstOwner, &owners[0]) != 1 ||
        ReadRecordInt32(record, length, kFieldSecondOwner, &owners[1]) != 1 ||
        LocalStoreLog::RecordField(record, length, kFieldOwner, 4) == nullptr) {
        return 0;
    }
    if (owners[1] < owners[0]) {
        std::swap(owners[0], owners[1]);
    }
    const int count = owners[0] == owners[1] ? 1 : 2;
    intptr_t handles[2] = {0, 0};
    const int opened = LockOwners(tag, owners, count, handles);
    int result = opened == count ? 1 : 0;
    // The note stands while the logs disagree: an earlier store's is settled before this one
    // writes its own.
    const std::string note = count == 2 ? PairNotePath(tag, owners) : std::string();
    bool noted = false;
    if (result == 1 && count == 2) {
        result =
            SettlePair(tag, owners, handles) == 1 && WriteWhole(note, record, length) == 1 ? 1 : 0;
        noted = result == 1;
    }
    std::vector<uint8_t> copy(record, record + length);
    int64_t oldSizes[2] = {0, 0};
    int written = 0;
    for (; result == 1 && written < count; ++written) {
        SetRecordInt32(copy, kFieldOwner, owners[written]);
        result = WriteEntry(handles[written], kAppend, nullptr, kind, tag, owners[written],
                            copy.data(), length, &oldSizes[written]);
    }
    // The record is stored for both owners or for neither; the note goes while the logs are
    // held, so that it never takes another store's.
    bool undone = true;
    for (int i = 0; result != 1 && i < written - 1; ++i) {
        undone = files_.Truncate(handles[i], oldSizes[i]) == 1 && undone;
    }
    if (noted && (result == 1 || undone)) {
        files_.RemoveFile(note);
    }
    for (int i = 0; i < opened; ++i) {
        UnlockAndClose(handles[i]);
    }
    return result;
}

int LocalStore::SettleInterruptedStores()
{
    std::vector<std::string> files;
    std::vector<std::string> folders;
    if (dataPath_.empty() || files_.ListFolder(dataPath_, &files, &folders) != 1) {
        return kFailed;
    }
    for (const std::string& name : files) {
        std::string tag;
        int32_t owners[2] = {0, 0};
        if (LocalStoreNames::ReadPairNoteName(name, &tag, &owners[0], &owners[1]) != 1) {
            continue;
        }
        intptr_t handles[2] = {0, 0};
        const int opened = LockOwners(tag.c_str(), owners, 2, handles);
        if (opened == 2) {
            SettlePair(tag.c_str(), owners, handles);
        }
        for (int i = 0; i < opened; ++i) {
            UnlockAndClose(handles[i]);
        }
    }
    return 1;
}

int LocalStore::ReadFile(const char* name, int32_t key0, int32_t key1, int32_t key2, int32_t key3,
                         int32_t bufferSize, uint8_t* buffer, int32_t* bytesRead)
{
    if (dataPath_.empty() || LocalStoreNames::CheckName(name) != 1 || bytesRead == nullptr ||
        bufferSize < 0 || (buffer == nullptr && bufferSize > 0)) {
        return kBadArgument;
    }
    *bytesRead = 0;
    const std::string path =
        LocalStoreNames::BlockPath(dataPath_, files_.Separator(), name, key0, key1, key2, key3);
    intptr_t handle = 0;
    if (files_.Open(path, LocalStoreFiles::kReadShared, &handle) != 1) {
        return kFailed;
    }
    int64_t size = 0;
    int result = files_.GetSize(handle, &size) == 1 ? 1 : kFailed;
    if (result == 1 && size > bufferSize) {
        result = size > INT32_MAX ? kFailed : kBufferTooSmall;
        *bytesRead = result == kBufferTooSmall ? static_cast<int32_t>(size) : 0;
    }
    if (result == 1 && size > 0) {
        result = files_.ReadAt(handle, 0, buffer, static_cast<int32_t>(size)) == 1 ? 1 : kFailed;
    }
    if (result == 1) {
        *bytesRead = static_cast<int32_t>(size);
    }
    CloseFile(handle);
    return result;
}

// Creates the file anew (mode kCreateNew or kCreateUnique) and writes it whole; a file that it
// created but could not write whole is removed again. 1, kBusy a unique name that was taken,
// kFailed.
int LocalStore::WriteWhole(const std::string& path, const uint8_t* data, int64_t length,
                           LocalStoreFiles::OpenMode mode)
{
    intptr_t handle = 0;
    const int opened = files_.Open(path, mode, &handle);
    if (opened != 1) {
        const bool taken =
            opened == LocalStoreFiles::kBusy && mode == LocalStoreFiles::kCreateUnique;
        return taken ? kBusy : kFailed;
    }
    int result = 1;
    if (length > 0) {
        result = files_.WriteAt(handle, 0, data, static_cast<int32_t>(length));
    }
    if (result == 1) {
        result = files_.Flush(handle);
    }
    if (CloseFile(handle) != 1) {
        result = kFailed;
    }
    if (result != 1) {
        files_.RemoveFile(path);
        return kFailed;
    }
    return 1;
}

int LocalStore::WriteFile(const char* name, int32_t key0, int32_t key1, int32_t key2, int32_t key3,
                          int32_t length, const uint8_t* data)
{
    if (dataPath_.empty() || LocalStoreNames::CheckName(name) != 1 || length < 0 ||
        (data == nullptr && length > 0)) {
        return kBadArgument;
    }
    const char separator = files_.Separator();
    const std::string folder =
        LocalStoreNames::BlockFolder(dataPath_, separator, key0, key1, key2, key3);
    if (!folder.empty() && files_.MakeFolder(folder) != 1) {
        return kFailed;
    }
    // The new block is written whole beside the old one and then put in its place, so that
    // the old block stays whole until then and no PC ever reads half a block.
    const std::string path =
        LocalStoreNames::BlockPath(dataPath_, separator, name, key0, key1, key2, key3);
    std::string written;
    int result = kBusy;
    for (int attempt = 0; attempt < kNewBlockAttempts && result == kBusy; ++attempt) {
        written = path + kNewBlockSuffix + std::to_string(files_.NewGeneration());
        result = WriteWhole(written, data, length, LocalStoreFiles::kCreateUnique);
    }
    if (result != 1) {
        return kFailed;
    }
    if (files_.Replace(written, path) != 1) {
        files_.RemoveFile(written);
        return kFailed;
    }
    return 1;
}

int LocalStore::DeleteFile(const char* name, int32_t key0, int32_t key1, int32_t key2, int32_t key3)
{
    if (dataPath_.empty() || LocalStoreNames::CheckName(name) != 1) {
        return kBadArgument;
    }
    const char separator = files_.Separator();
    if (files_.RemoveFile(
            LocalStoreNames::BlockPath(dataPath_, separator, name, key0, key1, key2, key3)) != 1) {
        return kFailed;
    }
    const std::string folder =
        LocalStoreNames::BlockFolder(dataPath_, separator, key0, key1, key2, key3);
    if (!folder.empty()) {
        files_.RemoveFolderIfEmpty(folder);
    }
    return 1;
}

int LocalStore::RewriteLocked(intptr_t handle, const std::vector<uint8_t>& image)
{
    if (files_.WriteAt(handle, 0, image.data(), static_cast<int32_t>(image.size())) != 1 ||
        files_.Truncate(handle, static_cast<int64_t>(image.size())) != 1) {
        return kFailed;
    }
    return files_.Flush(handle) == 1 ? 1 : kFailed;
}

// Runs while the log is held without sharing: no PC can append between the read and the
// rewrite, and none reads a half-written log. The log is rewritten through the held handle
// because a file that is open cannot be the target of a replacing rename on Windows, and
// letting go of it before a rename would lose what another PC appends in between.
int LocalStore::CompactLocked(intptr_t handle, const char* name)
{
    int64_t size = 0;
    if (files_.GetSize(handle, &size) != 1) {
        return kFailed;
    }
    if (size <= LocalStoreLog::kMinRecordLength || size > INT32_MAX) {
        return 0;
    }
    std::vector<uint8_t> compacted;
    try {
        fileBuffer_.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    if (files_.ReadAt(handle, 0, fileBuffer_.data(), static_cast<int32_t>(size)) != 1) {
        return kFailed;
    }
    const int built = LocalStoreLog::CompactImage(fileBuffer_.data(), size, name, compacted);
    if (built != 1) {
        return built;
    }
    if (WriteWhole(kBackupName, fileBuffer_.data(), size) != 1) {
        return kFailed;
    }
    if (RewriteLocked(handle, compacted) == 1) {
        files_.RemoveFile(kBackupName);
        return 1;
    }
    // Put the original bytes back; the backup stays when even that fails.
    if (RewriteLocked(handle, fileBuffer_) == 1) {
        files_.RemoveFile(kBackupName);
    }
    return kFailed;
}

int LocalStore::Compact(const char* filePath)
{
    lastStatus_ = 0;
    if (filePath == nullptr) {
        return 0;
    }
    const char* name = LocalStoreNames::LastPart(filePath, files_.Separator());
    intptr_t handle = 0;
    const int opened = files_.Open(filePath, LocalStoreFiles::kExclusive, &handle);
    if (opened != 1) {
        lastStatus_ = opened;
        return 0;
    }
    // The sharing mode keeps out the programs of this file server; the lock, those of others.
    const int locked = LockWaiting(handle);
    lastStatus_ = locked == 1 ? CompactLocked(handle, name) : locked;
    if (locked == 1) {
        files_.Unlock(handle);
    }
    if (CloseFile(handle) != 1 && lastStatus_ == 1) {
        lastStatus_ = kFailed;
    }
    fileBuffer_.clear();
    fileBuffer_.shrink_to_fit();
    return 0;
}

int LocalStore::ListCleanUpFiles(std::vector<std::string>* paths)
{
    std::vector<std::string> files;
    std::vector<std::string> folders;
    if (dataPath_.empty() || files_.ListFolder(dataPath_, &files, &folders) != 1) {
        return kFailed;
    }
    const char separator = files_.Separator();
    for (const std::string& file : files) {
        paths->push_back(dataPath_ + separator + file);
    }
    for (const std::string& folder : folders) {
        const std::string folderPath = dataPath_ + separator + folder;
        std::vector<std::string> inner;
        std::vector<std::string> deeper;
        if (files_.ListFolder(folderPath, &inner, &deeper) != 1) {
            continue;
        }
        for (const std::string& file : inner) {
            paths->push_back(folderPath + separator + file);
        }
    }
    return 1;
}
