#pragma once

#include "foundation/PtrArray.h"
#include "foundation/ScratchBuffer.h"
#include "host/data/DataCache.h"
#include "host/data/LocalStore.h"
#include "host/data/ServerStore.h"

#include <cstdint>
#include <memory>
#include <vector>

class DataRequest;
class WatchedItem;

// The main program's store of shared records for the plug-ins, on one of two back ends (the
// shared folder or the data server): watched items with their records in memory, queries
// answered from memory, stores passed through to the back end, and fetches that read only what
// was added since (on the server: only for owners whose update stamp changed).
class DataService {
public:
    enum State { kRunning = 0, kSuspended = 1, kRefused = 2 };

    // The results of a fetch besides 1 and 0: a store's own, passed on (both stores give a
    // failure and a stale position alike).
    enum FetchResult : int {
        kFetchFailed = ServerStore::kFailed,
        kFetchStale = ServerStore::kStale,  // the item was read again from the start
        kFetchRefused = ServerStore::kRefused,
        kFetchTimedOut = ServerStore::kTimedOut,
        kFetchGivenUp = ServerStore::kGivenUp,
    };

    struct LocalTime {
        int year, month, day, hour, minute, second;
    };

    DataService(int32_t userId, int32_t slotId, const char* dataPath, const LocalTime& started,
                LocalStoreFiles& files = SystemStoreFiles());
    // Server mode: the records live on the data server; keys are the server's numbers.
    DataService(int32_t userId, std::unique_ptr<ServerStore> server,
                LocalStoreFiles& files = SystemStoreFiles());
    ~DataService();

    DataService(const DataService&) = delete;
    DataService& operator=(const DataService&) = delete;

    // Mode 0 all records, 1 by record number (kinds 2 and 3: by key1..key3), 2 the changes
    // since the last query. 1, or 0 when refused or the item was found stale (it is read
    // again from the start for the next query).
    int QueryItem(int mode, DataRequest* request);
    // The answers of UM_DATA_STORE (MainWindowMessage::kStoreDone and the others). Keys are
    // assigned in the request's own blocks; on the server field 8 becomes the server's number.
    int StoreRecords(DataRequest* request);
    int ReadFile(DataRequest* request);
    int WriteFile(DataRequest* request);
    int DeleteFile(DataRequest* request);
    int FreeBlocks(DataRequest* request);
    int ReleaseItem(DataRequest* request);
    // Frees every item and empties the cache files; 1 when they were emptied (0 also when
    // no cache is open).
    int ReleaseAll();

    // At the start: settles the stores of records of two owners that a crash cut short between
    // their logs (shared folder), opens the cache files and takes the items and their records
    // from them, then fetches
    // what was appended since. A damaged or mismatched cache is shown, discarded and
    // everything fetched again. 1 loaded (also after a discard), 0 when a cache file cannot
    // be opened.
    int LoadCache();
    // Rewrites the cache files from memory (nothing before LoadCache). 1, or 0 when they
    // could not be written (the log is then left empty, so the next start fetches anew).
    int SaveCache();
    // An update on the server as a whole waits no longer than one request may on its own
    // (its connect attempts and its exchange), however many items it reads.
    static constexpr int kUpdateBoundRequests = 1;

    // Fetches the changes of every watched item (of the kind, or all for 0). 1 done, 0
    // refused (suspended or refused session, or while the user is told of a failure) or an
    // item's read found no memory (it is read on from its position next time), or a
    // FetchResult. On the server the first failed request ends the update, within its bound:
    // the items not read yet wait for the next, and the user is told once (kFetchFailed and
    // kFetchTimedOut) with the box of the request's status, unless the status ends the
    // program.
    // A periodic fetch first refreshes the update table and reads only the owners whose stamp
    // changed; a rebuilt table makes every item read again from the start.
    int FetchUpdates(int32_t kind, int periodic);

    // Compacts every record log of the data folder; logs that another PC holds are skipped.
    // Returns the number of logs compacted, LocalStore::kFailed when the folder cannot be
    // listed; 0 on the server, which cleans up its data itself.
    int CleanUpData();

    void SetState(State state) { state_ = state; }
    // Administrator work holds queries, stores and fetches; a refused session stays refused.
    void Suspend();
    void Resume();
    // The time (seconds) of the last fetch that brought data, -1 before any.
    int64_t GetLastUpdateTime() const { return lastUpdateTime_; }
    void SetMessagesHeld(bool held) { messagesHeld_ = held; }
    void SetMinimized(bool minimized);
    void SetUserId(int32_t userId) { userId_ = userId; }
    int32_t GetStartDate() const { return startDate_; }
    int32_t GetCounter() const { return counter_; }
    int GetItemCount() const { return items_.GetSize(); }
    State GetState() const { return state_; }
    // The server back end; null on the shared folder.
    ServerStore* Server() const { return server_.get(); }

private:
    WatchedItem* ItemAt(int index) const;
    int FindItem(int32_t kind, const char* tag, int32_t owner) const;
    int FetchItem(int index);
    int FetchItems(int32_t kind, int periodic);
    void TellFailure(int status);
    int FetchFromStore(WatchedItem& item);
    int FetchFromServer(WatchedItem& item);
    void ApplyServerEntries(WatchedItem& item, const uint8_t* entries, int32_t size);
    int StoreOnServer(int32_t kind, const char* tag, int32_t owner, uint8_t* block, int32_t length);
    void Refuse();
    int ResetAndFetch(WatchedItem& item);
    void FetchOwners(int32_t kind, const char* tag, int32_t first, int32_t second);
    int AssignKey(int32_t kind, uint8_t* record, int32_t length, const WatchedItem* item);
    int CheckConflict(const WatchedItem* item, const uint8_t* record, int32_t length,
                      int32_t operation) const;
    int StoreBlock(DataRequest* request, int index, int32_t kind, const char* tag, int32_t owner,
                   WatchedItem* item);
    void AppendQueryResult(int mode, WatchedItem& item, DataRequest* request) const;
    void FreeItems();
    int TakeCachedRecords(const std::vector<CacheLogEntry>& entries,
                          const std::vector<DataCacheImage::Record>& records);
    void DiscardCache();
    int TakeServerState();

    LocalStoreFiles& files_;  // the file calls of the folder and the cache; fakes in tests
    LocalStore store_;        // the data folder's record logs (folder mode)
    std::unique_ptr<ServerStore> server_;  // the data server's records; null in folder mode
    DataCache cache_;  // "LocalFile" and "LocalLogFile": the items kept between runs
    // A new record's key: the session's slot, the date the program started (messages add
    // their own days to it) and a counter from the start's time of day, in milliseconds.
    int32_t slotId_;
    int32_t startDate_;
    int32_t counter_;
    int32_t userId_;  // the logged-on user: his own messages are fetched when minimised
    // Suspended for administrator work; refused once the server refused the session.
    State state_ = kRunning;
    bool messagesHeld_ = false;  // message queries answer nothing while held
    bool minimized_ = false;     // the main window is minimised: only own messages are fetched
    // While the user is told of a time-out, no update runs: one box, not one per update.
    bool telling_ = false;
    int64_t lastUpdateTime_ = -1;  // GetLastUpdateTime's
    ScratchBuffer fetchBuffer_;    // a fetch's records, reused between fetches
    PtrArray items_;               // the watched items (WatchedItem), owned
};
