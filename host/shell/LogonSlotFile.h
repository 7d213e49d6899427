#pragma once

#include "host/data/LocalStoreFiles.h"
#include "host/shell/PcEntries.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The shared slot file "LOGON" of the data folder (one 20-byte record per running session,
// no header) and the local "ABENDINF" that names the slot of this session's last run (an entry
// of each session that runs the program from the folder, PcEntries).
// Record: slot number, state, date (yyyymmdd), time (hhmmss), user id; int32 little-endian.
// Every open is tried up to three times, one second apart, and reads the whole file. What is
// read, changed and written back is read and written under the file's lock (exclusive; shared
// for a check), which holds between PCs where the open's sharing mode does not.
class LogonSlotFile {
public:
    enum State { kFree = 0, kInUse = 1, kAdministrator = 2 };

    // The operations' failures. Each is the negative of the logon error code its box shows,
    // but Take's kAllSlotsHeld (told as 5) and Refresh's kOwnSlotFreed (told as 15).
    enum Result {
        kNotOpened = -1,      // no path, or the file not opened or not locked
        kEmpty = -2,          // shorter than one record
        kReadFailed = -3,     // not read, or larger than any slot file
        kEmptyAtSwitch = -4,  // Switch's kEmpty
        kWriteFailedAtRefresh = -5,
        kWriteFailed = -6,        // Take: a slot or "ABENDINF" not written
        kAllSlotsHeld = -7,       // Take: every slot is held by a session of today
        kOwnSlotFreed = -11,      // Refresh: set free by another program; Switch: no own slot
        kCheckNotOpened = -12,    // Check's and ForceLogoff's kNotOpened
        kCheckEmpty = -13,        // Check's and ForceLogoff's kEmpty
        kCheckReadFailed = -14,   // Check's, ForceLogoff's and Switch's kReadFailed
        kCheckWriteFailed = -16,  // ForceLogoff's and Switch's write failure
    };
    // What Check finds of the own slot.
    enum CheckResult { kOwnSlotFine = 0, kOwnSlotGone = 1, kOwnSlotDemoted = 2 };

    struct Record {
        int32_t number;
        int32_t state;
        int32_t date;
        int32_t time;
        int32_t userId;
    };

    static const int kRecordSize = 20;
    static const int kOpenAttempts = 3;
    static const int kRetryMilliseconds = 1000;
    // An operation waits for another PC's hold of the file's lock as long as for its open:
    // tries this far apart, for the open's attempts' time.
    static const int kLockRetryMilliseconds = 50;
    static const int kLockAttempts = kOpenAttempts * kRetryMilliseconds / kLockRetryMilliseconds;
    // Far above any installation's session count; a larger file is not a slot file.
    static const int64_t kMaxFileSize = kRecordSize * 10000;

    // Answers today as yyyymmdd and now as hhmmss.
    typedef std::function<void(int32_t* today, int32_t* now)> Clock;
    typedef std::function<void(int milliseconds)> Sleeper;

    LogonSlotFile(LocalStoreFiles& files, Clock clock, Sleeper sleeper);

    // slotPath empty: no data folder, every operation fails as "no path".
    void SetPaths(const std::string& slotPath, const std::string& abendPath);
    // This session, under which its entry of "ABENDINF" is kept (PcEntries): sessions that run
    // the program from one folder each free only their own crashed run's slot.
    void SetSession(const PcEntries::Session& session) { session_ = session; }

    // Frees the slot a crashed run left (named by "ABENDINF"), takes the best slot and
    // records it in "ABENDINF". 0, kNotOpened, kEmpty, kReadFailed, kWriteFailed or
    // kAllSlotsHeld.
    int Take();
    // Writes the date, time and user id into the own slot. 0, kNotOpened (also for no own
    // slot), kEmpty, kReadFailed, kWriteFailedAtRefresh or kOwnSlotFreed.
    int Refresh(int32_t userId);
    // Sets the own slot free; this session's entry of "ABENDINF" goes with it (the file, when
    // no other session's is left). 1 freed, 0 failed (the slot stays in use and the next start on
    // this PC reclaims it). The own number is forgotten either way.
    int Release();
    // state 2 makes this session the only administrator (others drop to 1); state 1 returns
    // to normal. 0, kOwnSlotFreed (no slot, path or file, or own slot absent), kEmptyAtSwitch,
    // kCheckReadFailed or kCheckWriteFailed.
    int Switch(int32_t state);
    // kOwnSlotFine, kOwnSlotGone (gone or free), kOwnSlotDemoted (to normal while adminMode);
    // kCheckNotOpened, kCheckEmpty or kCheckReadFailed.
    int Check(int adminMode);
    // Frees every session of the user (0: all sessions) but the own slot and administrators.
    // 1, kCheckNotOpened, kCheckEmpty, kCheckReadFailed or kCheckWriteFailed.
    int ForceLogoff(int32_t userId);

    int32_t GetSlot() const { return slot_; }
    int32_t GetToday() const { return today_; }
    int32_t GetNow() const { return now_; }
    int GetSlotCount() const { return static_cast<int>(records_.size()); }
    const std::vector<Record>& Records() const { return records_; }

    static void EncodeRecord(const Record& record, unsigned char* out);
    static Record DecodeRecord(const unsigned char* in);

private:
    // 1 opened, else the open's last result (0 missing, LocalStoreFiles::kFailed or kBusy).
    int OpenWithRetry(const std::string& path, LocalStoreFiles::OpenMode mode, intptr_t* handle);
    // 1 locked, else the last try's result (LocalStoreFiles::kBusy or kFailed).
    int LockWithRetry(intptr_t handle, bool exclusive);
    // Opens the slot file, takes its lock and reads it: 1, kNotOpened, kEmpty or kReadFailed.
    // The handle is open and locked only on 1.
    int OpenAndRead(LocalStoreFiles::OpenMode mode, intptr_t* handle);
    int WriteRecord(intptr_t handle, int index);
    int WriteAll(intptr_t handle);
    int FindOwn() const;
    std::vector<PcEntries::Entry> ReadAbendEntries();
    int32_t ReadAbendNumber();
    int WriteAbendNumber(int32_t slot);
    int ChooseSlot() const;
    int32_t FreshNumber(int index, int32_t preferred) const;

    LocalStoreFiles& files_;       // opens, locks, reads and writes both files
    Clock clock_;                  // today and now for the records; a fixed one in tests
    Sleeper sleeper_;              // the wait between tries; none in tests
    std::string slotPath_;         // the data folder's "LOGON"; empty without a data folder
    std::string abendPath_;        // "ABENDINF" in the current folder; empty: not kept
    PcEntries::Session session_;   // this session, its entry's key in "ABENDINF"
    std::vector<Record> records_;  // the slot file as last read
    int32_t slot_ = 0;             // the own slot's number; 0 none
    int32_t today_ = 0;            // yyyymmdd at the last read
    int32_t now_ = 0;              // hhmmss at the last read
};
