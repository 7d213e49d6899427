#pragma once

#include "host/data/DataServerLink.h"
#include "host/data/LocalStoreFiles.h"
#include "host/data/ServerFrame.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The data server back end of the data service: each operation becomes data commands sent
// through its own link, and each reply is turned back into the entry buffers that the service
// walks. It keeps the server's update table, from which the periodic fetch learns whose data
// changed, and an owner table of what was fetched since; both live on across runs in the file
// "UpdateInfo", little-endian:
//   int32 user id; int32 T; T bytes update table; int32 O (owner table capacity in bytes);
//   int32 owner entry count; O bytes owner table of {int32 owner, int32 kind, int32 fetched}.
// Update table (reply of SRV_GET_UPDATE_TABLE): int32 generation, then {int32 owner, int32 stamp}.
//
// A reply of SRV_GET_DATA: int32 generation; int32 sequence; 1 byte; int32 item count n; n items
// {int32 L; int32 first number; 1 byte type; int32 second number; L - 9 bytes record}. Items of
// a type other than 0 (added) and 1 (changed) are deletions. Every count, length and offset of a
// reply is checked against the reply's length before it is used; a reply that does not hold what
// it announces is refused whole (kFailed) and nothing of it is applied.
//
// Results: 1 success, or one of Result. FailureStatus tells what made the last request fail.
class ServerStore {
public:
    enum Result : int {
        kBadArgument = -1,  // a bad tag or record
        kFailed = -2,
        kStale = -3,  // the position belongs to another state of the item: read again from 0
        kBufferTooSmall = -4,  // the size needed is given
        kRefused = -5,         // the session was refused
        kTimedOut = -6,        // no answer within the time-out (status SRV_STATUS_TIMED_OUT)
        kGivenUp = -7,         // the program gave the request up (it closes)
        // The server's statuses 5, 6 and 14, which the data service answers as a conflict.
        kConflictStatus5 = -8,
        kConflictStatus6 = -9,
        kConflictStatus14 = 10,
        // RefreshUpdateTable: the server was rebuilt (every cached record must go), or this is
        // the first table.
        kTableRebuilt = -200,
        kFirstTable = -201,
    };

    // Posts UM_FORCED_END (reason, status) to the main window.
    using ForcedEndSink = std::function<void(int reason, int status)>;

    static constexpr int32_t kOwnerTableStep = 5000;
    static constexpr int32_t kOwnerEntrySize = 12;
    static constexpr int kTagLimit = 32;

    // Reads updateInfoPath; a file of another user, or one that does not hold what its lengths
    // and counts announce, is ignored.
    ServerStore(int32_t userId, int32_t sessionId, std::unique_ptr<DataServerLink> link,
                ForcedEndSink forcedEnd, LocalStoreFiles& files = SystemStoreFiles(),
                std::string updateInfoPath = "UpdateInfo");
    // Writes updateInfoPath.
    ~ServerStore();

    ServerStore(const ServerStore&) = delete;
    ServerStore& operator=(const ServerStore&) = delete;

    // The first stage of reading an item from the position: one SRV_GET_DATA, whose reply is
    // kept; needed = the buffer the second stage needs. 1, or a mapped status with needed 0.
    int BeginRead(int32_t kind, const char* tag, int32_t owner, int32_t position,
                  const uint32_t* stamps, int32_t* needed);
    // The second stage, on the kept reply: entries {int32 length, bytes} into buffer (records
    // with fields 4, 5 and 8 set from the item, deletions as a 4-byte number), position and
    // stamps moved on; bytes = what was written. kStale when the reply belongs to another state
    // of the item, kBufferTooSmall with needed.
    int ReadRecords(int32_t owner, int32_t* position, uint8_t* buffer, int32_t bufferSize,
                    uint32_t* stamps, int32_t* bytes, int32_t* needed);
    // Adds, changes or deletes (field 9) one record; number = the server's number for it, also
    // written into field 8 of record for an addition. 1, 0 when the reply holds no number, or a
    // mapped status.
    int StoreRecord(int32_t kind, const char* tag, int32_t owner, uint8_t* record, int32_t length,
                    int32_t* number);

    int ReadFile(const char* name, int32_t key0, int32_t key3, int32_t bufferSize, uint8_t* buffer,
                 int32_t* length);
    // The block is changed in place on the server (added when it has none), never deleted
    // first: when the server refuses the new block, the old one is still there, whole.
    int WriteFile(const char* name, int32_t key0, int32_t key3, int32_t length,
                  const uint8_t* data);
    int DeleteFile(const char* name, int32_t key0, int32_t key3);

    // 0 (also when unchanged), kTableRebuilt, kFirstTable, kFailed or a mapped status.
    int RefreshUpdateTable();
    // 1 when the owner's data was fetched and its stamp has not changed since; otherwise the
    // owner counts as fetched from now on and 0.
    int IsOwnerUnchanged(int32_t owner, int32_t kind);
    uint32_t NewestStamp() const;
    // A read of the owner's data that failed: the owner counts as changed until one succeeds.
    void MarkUnfetched(int32_t owner);

    int GetNewData() const { return newData_; }
    void SetNewData(int flag) { newData_ = flag ? 1 : 0; }
    void SetSession(int32_t session) { session_ = session; }
    int IsUsable() const { return usable_; }
    int GetOwnerCount() const { return static_cast<int>(owners_.size()); }
    const std::vector<uint8_t>& GetUpdateTable() const { return updateTable_; }

    // Bounds the requests from now on, as a whole, by what that many requests may take each; a
    // request past the bound answers kTimedOut. 0 lifts the bound.
    void BoundRequests(int requests) { link_->BoundRequests(requests); }

    // The result for the link's last status after a failed command, with its effects.
    int MapStatus(int status);
    // The status of the last request that failed: the link's, or SRV_STATUS_MALFORMED for a reply
    // that did not hold what it announced; 0 when the last failure sent nothing (the server
    // was found unusable before).
    int FailureStatus() const { return failureStatus_; }

    // The stored name of a named block: key3 in decimal before the name when it is not 0.
    static std::string StoredName(const char* name, int32_t key3);

private:
    // An owner's records of one kind, and whether they were fetched since his stamp changed.
    struct Owner {
        int32_t owner;
        int32_t kind;
        int32_t fetched;  // 1 fetched and unchanged since; 0 to fetch
    };

    int CheckTag(const char* tag);
    int Failed();
    // A reply that does not hold what it announces: kFailed.
    int Malformed();
    void ReadUpdateInfo();
    void WriteUpdateInfo();
    void ClearTables();
    // One record added (0), changed (1) or deleted (2); records travel transformed, named
    // blocks as they are.
    int SendStore(int32_t operation, const char* tag, const std::vector<int32_t>& owners,
                  int32_t number, const uint8_t* record, int32_t length, bool transformed = true);
    // One SRV_GET_DATA of a named block from its start; true with its reply in the link.
    bool RequestBlock(const std::string& stored, int32_t key0, int32_t appended);

    std::unique_ptr<DataServerLink> link_;  // the data server connection, owned
    ForcedEndSink forcedEnd_;               // told of a status that ends the program
    LocalStoreFiles& files_;                // reads and writes "UpdateInfo"
    std::string updateInfoPath_;            // "UpdateInfo": the update table kept between runs
    int32_t userId_;                        // the logged-on user, whose "UpdateInfo" it is
    int32_t session_;                       // the server's session id sent with every request
    int usable_ = 1;      // 0 once no server could be reached or named: nothing more is sent
    int tableStale_ = 0;  // 1 when the last update table was not read: every owner is fetched
    int newData_ = 1;     // 1 when a fetch may have brought something new; the host clears it
    std::vector<uint8_t> updateTable_;  // the server's last table: generation, {owner, stamp}
    std::vector<Owner> owners_;         // the owners fetched, by kind
    // The reply of BeginRead, until ReadRecords copies it out.
    std::vector<uint8_t> keptReply_;
    bool hasKeptReply_ = false;
    int failureStatus_ = 0;  // FailureStatus's
};
