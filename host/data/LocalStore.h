#pragma once

#include "host/data/LocalStoreFiles.h"
#include "host/data/LocalStoreLog.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The shared-folder back end of the data service: per-owner record logs and named data
// blocks under the data folder. It keeps nothing about the data beyond the folder's path.
//
// Stamps {A, B} identify the state of a record log that a position belongs to: A is the
// log's generation (LocalStoreLog), B is 0. File creation times cannot serve: Wine reports
// the last write time as creation time, and Windows hands a re-created file the creation
// time of the deleted one (file name tunnelling).
class LocalStore {
public:
    // How long a store or a clean-up waits for the log that another PC is appending to or
    // compacting; one that waits longer is not done.
    static constexpr int32_t kLockWaitMs = 2000;
    // Between tries for a log another PC holds.
    static constexpr int32_t kLockPollMs = 5;

    // Results besides 1 (done) and 0 (failed); a file operation's failure and busy pass
    // through as they are.
    enum Result : int {
        kBadArgument = -1,
        kFailed = LocalStoreFiles::kFailed,    // missing, unreadable, or an input/output failure
        kStale = -3,                           // the position belongs to another state of the log
        kNoMemory = LocalStoreLog::kNoMemory,  // the clean-up of a log too large for memory
        kBufferTooSmall = -4,                  // the size needed is given
        kBusy = LocalStoreFiles::kBusy,        // another PC holds the log
    };
    // The position of StoreRecord that appends.
    static constexpr int32_t kAppend = -1;

    explicit LocalStore(const char* dataPath, LocalStoreFiles& files = SystemStoreFiles());
    ~LocalStore();

    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    // Reads one step of the log of an item from the position (LocalStoreFiles::kReadStep, or
    // the whole buffer when it is larger): its records, each untransformed, packed at the start
    // of the buffer (recordBytes of them), damage and entries too short for a record left out;
    // bytesRead is where the next read starts relative to the position.
    // 1, kBadArgument, kFailed (missing or unreadable), kStale, kBufferTooSmall (bytesRead = the
    // size the step needs: the rest of the log up to a step, or a record larger than a step).
    int ReadRecords(int32_t kind, const char* tag, int32_t owner, int32_t position, uint8_t* buffer,
                    int32_t bufferSize, uint32_t* stamps, int32_t* bytesRead, int32_t* recordBytes);
    // Appends (position kAppend) or writes at a position one record; kinds 2 and 3 go to the logs
    // of the owners in fields 40 and 42, each copy with field 5 set to that owner, the lower
    // owner's first, while a note of the store lies in the data folder. Each log is
    // locked from the reading of its size to the end of the write, so that two PCs appending
    // at once never write at one offset. An append first cuts the log back to its last record
    // when an append cut short left part of one behind it. 1 stored, 0 failed or bad argument
    // (a log locked longer than kLockWaitMs included), kStale.
    int StoreRecord(int32_t kind, const char* tag, int32_t owner, int32_t position,
                    const uint8_t* record, int32_t length, const uint32_t* stamps);

    // Named blocks. ReadFile: 1, kBadArgument, kFailed, kBufferTooSmall with the needed size in
    // bytesRead. WriteFile and DeleteFile: 1, kBadArgument, kFailed.
    int ReadFile(const char* name, int32_t key0, int32_t key1, int32_t key2, int32_t key3,
                 int32_t bufferSize, uint8_t* buffer, int32_t* bytesRead);
    int WriteFile(const char* name, int32_t key0, int32_t key1, int32_t key2, int32_t key3,
                  int32_t length, const uint8_t* data);
    int DeleteFile(const char* name, int32_t key0, int32_t key1, int32_t key2, int32_t key3);

    // Brings the two owners' logs of each record whose store was cut short between them (a
    // program killed, a PC gone) back to agreement, as every start does. 1, or kFailed when
    // the data folder cannot be listed.
    int SettleInterruptedStores();

    // Clean-up of one record log; always 0. The outcome is kept in the last status: 1
    // compacted, 0 left alone, kBusy (skipped), kFailed (log unchanged), kNoMemory.
    int Compact(const char* filePath);

    // The files that the clean-up compacts: the data folder's own files, then the files of
    // each of its sub-folders (deeper folders are not entered). 1, or kFailed when the data
    // folder cannot be listed.
    int ListCleanUpFiles(std::vector<std::string>* paths);

    int GetLastStatus() const { return lastStatus_; }
    char Separator() const { return files_.Separator(); }
    const std::string& GetDataPath() const { return dataPath_; }

private:
    int CloseFile(intptr_t handle);
    // Opens a record log for appending and takes its lock, within kLockWaitMs; 1, or 0 with
    // nothing held.
    int OpenLocked(const std::string& path, intptr_t* handle);
    // Takes the lock of an open log within kLockWaitMs: 1, kBusy, kFailed.
    int LockWaiting(intptr_t handle);
    using Clock = std::chrono::steady_clock;
    // Repeats attempt, kLockPollMs apart, while it answers kBusy and the deadline has not
    // passed; its last answer.
    static int WhileBusy(Clock::time_point deadline, const std::function<int()>& attempt);
    void UnlockAndClose(intptr_t handle);
    int TakeRecords(uint8_t* buffer, int64_t step, int64_t remaining, const char* tag,
                    int32_t* bytesRead, int32_t* recordBytes);
    int ReadGeneration(intptr_t handle, int64_t size, uint32_t* generation);
    // Cuts the log of the open handle, of the given size, back to the end of its last record;
    // size becomes the log's. 1, or 0 when it could not be read or cut.
    int CutToLastRecord(intptr_t handle, const char* tag, int64_t* size);
    int WriteEntry(intptr_t handle, int32_t position, const uint32_t* stamps, int32_t kind,
                   const char* tag, int32_t owner, const uint8_t* record, int32_t length,
                   int64_t* oldSize);
    int StoreToOwners(int32_t kind, const char* tag, const uint8_t* record, int32_t length);
    // Opens and locks the logs of the first count owners (ascending); how many are held.
    int LockOwners(const char* tag, const int32_t owners[2], int count, intptr_t handles[2]);
    std::string PairNotePath(const char* tag, const int32_t owners[2]) const;
    // Settles the note of the two owners' logs, held: 1 (also without a note), 0 failed.
    int SettlePair(const char* tag, const int32_t owners[2], const intptr_t handles[2]);
    // A whole file: 1, 0 missing, kFailed.
    int ReadWhole(const std::string& path, std::vector<uint8_t>* bytes);
    // The last bytes of the log of the open handle, of the size, into fileBuffer_: 1, or 0.
    int ReadLogTail(intptr_t handle, int64_t size, int64_t bytes);
    // The whole log of the open handle, of the size, into fileBuffer_: 1, or 0.
    int ReadWholeLog(intptr_t handle, int64_t size);
    void ReleaseFileBuffer();
    int WriteWhole(const std::string& path, const uint8_t* data, int64_t length,
                   LocalStoreFiles::OpenMode mode = LocalStoreFiles::kCreateNew);
    int RewriteLocked(intptr_t handle, const std::vector<uint8_t>& image);
    int CompactLocked(intptr_t handle, const char* name);

    LocalStoreFiles& files_;            // the file calls; a fake in tests
    std::vector<uint8_t> entryBuffer_;  // the log entry being written, reused
    std::vector<uint8_t> fileBuffer_;   // a whole log read for an append or compaction, reused
    std::string dataPath_;              // the data folder; empty: every call fails
    // Handles whose close failed: tried again at every close, and at the end.
    std::vector<intptr_t> failedCloses_;
    int lastStatus_ = 0;  // the last compaction's result (GetLastStatus)
};
