#include "host/data/DataService.h"

#include "foundation/ByteOrder.h"
#include "foundation/DataRequest.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "host/data/DataServiceItem.h"
#include "foundation/FieldRecord.h"
#include "host/data/LocalStoreLog.h"
#include "host/data/OrgServerError.h"
#include "host/data/RecordFields.h"
#include "host/data/ServerForcedEnd.h"

#include <climits>
#include <cstring>
#include <ctime>

namespace Msg = MainWindowMessage;

// The service reads either store's failure and stale position as its own.
static_assert(int{LocalStore::kFailed} == int{ServerStore::kFailed} &&
                  int{LocalStore::kStale} == int{ServerStore::kStale} &&
                  int{LocalStore::kBufferTooSmall} == int{ServerStore::kBufferTooSmall},
              "the stores' results differ");

namespace {

const int32_t kFirstBuffer = 256;
const int32_t kFileBuffer = 4096;
const int32_t kFileBufferExtra = 1024;
// Room beyond what the server's first stage says the second needs.
const int32_t kServerBufferExtra = 1024;
// MB_ICONINFORMATION, MB_ICONSTOP and MB_TASKMODAL.
const unsigned kInformationIcon = 0x40;
const unsigned kStopIcon = 0x10;
const unsigned kTaskModal = 0x2000;
// The data server's update table, left in the program folder by a run in server mode; a
// run on the shared folder has no use for it.
const char kUpdateTableFile[] = "UpdateInfo";

// A request is built by a plug-in's own code: its tag is taken only when it ends within its
// 32 bytes.
bool TakeTag(const DataRequest* request, char* tag)
{
    request->GetTag(tag);
    return std::memchr(tag, '\0', DataRequest::kTagSize) != nullptr;
}

void WriteField(uint8_t* record, int32_t length, int field, int32_t value)
{
    ByteOrder::Write32(const_cast<uint8_t*>(FindRecordField(record, length, field)), value);
}

}  // namespace

DataService::DataService(int32_t userId, int32_t slotId, const char* dataPath,
                         const LocalTime& started, LocalStoreFiles& files)
    : files_(files),
      store_(dataPath, files),
      cache_(files),
      slotId_(slotId),
      startDate_((started.year - 1900) * 10000 + (started.month - 1) * 100 + started.day),
      counter_((started.hour * 3600 + started.minute * 60 + started.second) * 1000),
      userId_(userId)
{
}

DataService::DataService(int32_t userId, std::unique_ptr<ServerStore> server,
                         LocalStoreFiles& files)
    : files_(files),
      store_("", files),
      server_(std::move(server)),
      cache_(files),
      slotId_(0),
      startDate_(0),
      counter_(0),
      userId_(userId)
{
}

DataService::~DataService()
{
    SaveCache();
    FreeItems();
}

WatchedItem* DataService::ItemAt(int index) const
{
    return static_cast<WatchedItem*>(items_.GetAt(index));
}

int DataService::FindItem(int32_t kind, const char* tag, int32_t owner) const
{
    for (int i = 0; i < items_.GetSize(); ++i) {
        if (ItemAt(i)->Matches(kind, tag, owner)) {
            return i;
        }
    }
    return -1;
}

// Reads the owner's log from the item's position, a step at a time, and applies every whole
// record. 1 done (also when the log is missing or brought nothing), 0 when no buffer could be
// had (the item keeps its position), kFetchStale.
int DataService::FetchFromStore(WatchedItem& item)
{
    if (server_) {
        return FetchFromServer(item);
    }
    int32_t size = kFirstBuffer;
    bool applied = false;
    for (;;) {
        uint8_t* buffer = fetchBuffer_.Reset(size);
        if (buffer == nullptr) {
            return 0;
        }
        int32_t bytes = 0;
        int32_t recordBytes = 0;
        uint32_t stamps[2] = {item.stamps[0], item.stamps[1]};
        const int result = store_.ReadRecords(item.kind, item.tag, item.owner, item.position,
                                              buffer, size, stamps, &bytes, &recordBytes);
        if (result == LocalStore::kBufferTooSmall) {
            size = bytes;
            continue;
        }
        if (result == LocalStore::kStale) {
            return kFetchStale;
        }
        if (result != 1 || bytes == 0) {
            break;
        }
        lastUpdateTime_ = static_cast<int64_t>(std::time(nullptr));
        LocalStoreLog::EntryWalker walker(buffer, recordBytes);
        LocalStoreLog::Entry entry;
        while (walker.Next(&entry) == 1) {
            item.Apply(entry.data, entry.length);
        }
        applied = true;
        item.position += bytes;
        item.stamps[0] = stamps[0];
        item.stamps[1] = stamps[1];
        // A buffer below a step held the rest of the log.
        if (size < LocalStoreFiles::kReadStep) {
            break;
        }
    }
    if (applied && item.kind == kRecordKindSchedule) {
        item.RebuildByNumber();
    }
    return 1;
}

void DataService::Refuse()
{
    if (state_ != kSuspended) {
        state_ = kRefused;
    }
}

// Entries {int32 length, bytes} of the server's second stage: records, and 4-byte numbers of
// deleted records (key {0, 0, number}).
void DataService::ApplyServerEntries(WatchedItem& item, const uint8_t* entries, int32_t size)
{
    int32_t at = 0;
    while (size - at >= 4) {
        const int32_t length = ByteOrder::ReadI32(entries + at);
        if (length < 1 || length > size - at - 4) {
            break;
        }
        const uint8_t* data = entries + at + 4;
        at += 4 + length;
        if (length != 4) {
            item.Apply(data, length);
            continue;
        }
        const RecordKey key = {0, 0, static_cast<uint32_t>(ByteOrder::ReadI32(data))};
        const int found = item.FindKey(key, nullptr);
        if (found < 0) {
            continue;
        }
        std::vector<uint8_t> deletion = item.RecordAt(found)->bytes;
        const int32_t deletionLength = static_cast<int32_t>(deletion.size());
        if (FindRecordField(deletion.data(), deletionLength, kFieldOperation) != nullptr) {
            WriteField(deletion.data(), deletionLength, kFieldOperation, kRecordDelete);
            item.Apply(deletion.data(), deletionLength);
        }
    }
}

// The two stages of a server read. 1 done (also when nothing came), 0 no buffer, kFetchFailed
// (also for a reply that did not hold what it announced; the item keeps its position),
// kFetchStale, kFetchRefused, kFetchTimedOut, kFetchGivenUp.
int DataService::FetchFromServer(WatchedItem& item)
{
    int32_t needed = 0;
    int result =
        server_->BeginRead(item.kind, item.tag, item.owner, item.position, item.stamps, &needed);
    if (result == ServerStore::kRefused) {
        Refuse();
    }
    if (result == ServerStore::kRefused || result == ServerStore::kTimedOut ||
        result == ServerStore::kGivenUp) {
        return result;
    }
    if (result != 1) {
        return kFetchFailed;
    }
    if (needed == 0) {
        return 1;
    }
    int32_t size = needed < INT32_MAX - kServerBufferExtra ? needed + kServerBufferExtra : needed;
    for (;;) {
        uint8_t* buffer = fetchBuffer_.Reset(size);
        if (buffer == nullptr) {
            return 0;
        }
        int32_t position = item.position;
        uint32_t stamps[2] = {item.stamps[0], item.stamps[1]};
        int32_t bytes = 0;
        result = server_->ReadRecords(item.owner, &position, buffer, size, stamps, &bytes, &needed);
        if (result == ServerStore::kBufferTooSmall) {
            // A second stage that names no larger size leaves the item as it is.
            if (needed <= size) {
                return 1;
            }
            size = needed < INT32_MAX - kServerBufferExtra ? needed + kServerBufferExtra : needed;
            continue;
        }
        if (result != 1) {
            return result == ServerStore::kStale ? kFetchStale : kFetchFailed;
        }
        if (bytes == 0) {
            return 1;
        }
        lastUpdateTime_ = static_cast<int64_t>(std::time(nullptr));
        ApplyServerEntries(item, buffer, bytes);
        item.position = position;
        item.stamps[0] = stamps[0];
        item.stamps[1] = stamps[1];
        if (item.kind == kRecordKindSchedule) {
            item.RebuildByNumber();
        }
        return 1;
    }
}

int DataService::ResetAndFetch(WatchedItem& item)
{
    item.Reset();
    return FetchFromStore(item);
}

int DataService::FetchItem(int index)
{
    WatchedItem& item = *ItemAt(index);
    item.seen = true;
    if (minimized_ && !(item.kind == kRecordKindMessage && item.owner == userId_)) {
        return 1;
    }
    if (!server_) {
        return FetchFromStore(item);
    }
    server_->IsOwnerUnchanged(item.owner, item.kind);
    const int fetched = FetchFromServer(item);
    return fetched == kFetchStale ? 1 : fetched;
}

int DataService::FetchUpdates(int32_t kind, int periodic)
{
    if (state_ != kRunning || telling_) {
        return 0;
    }
    if (!server_) {
        return FetchItems(kind, periodic);
    }
    server_->BoundRequests(kUpdateBoundRequests);
    const int result = FetchItems(kind, periodic);
    server_->BoundRequests(0);
    if (result == kFetchTimedOut) {
        TellFailure(SRV_STATUS_TIMED_OUT);
    } else if (result == kFetchFailed) {
        TellFailure(server_->FailureStatus());
    }
    return result;
}

// The box of a failed request, with the status that names its cause; a status that ends the
// program is told by the main window's box instead, and a failure that sent no request (0)
// was told when the server was found unusable.
void DataService::TellFailure(int status)
{
    if (status == SRV_STATUS_OK || ServerForcedEnd::ReasonFor(status) != 0) {
        return;
    }
    const OrgServerErrorBox box = OrgServerError::RequestFailed(status);
    const unsigned icon =
        box.icon == OrgServerErrorBox::kInformation ? kInformationIcon : kStopIcon;
    telling_ = true;
    ShowMessageBox(nullptr, box.text.c_str(), OrgServerError::kCaption, icon | kTaskModal);
    telling_ = false;
}

// The first request that fails ends the update (a server that refused, dropped or did not
// answer is not asked again by it): the items not read yet wait for the next one.
int DataService::FetchItems(int32_t kind, int periodic)
{
    if (server_ && periodic) {
        const int refreshed = server_->RefreshUpdateTable();
        if (refreshed == ServerStore::kRefused) {
            Refuse();
        }
        if (refreshed == ServerStore::kTimedOut || refreshed == ServerStore::kFailed ||
            refreshed == ServerStore::kGivenUp) {
            return refreshed;
        }
        if (refreshed != 0 && refreshed != ServerStore::kTableRebuilt &&
            refreshed != ServerStore::kFirstTable) {
            return 0;
        }
        // A rebuilt server: every item is read again from the start.
        for (int i = 0; refreshed == ServerStore::kTableRebuilt && i < items_.GetSize(); ++i) {
            ItemAt(i)->Reset();
        }
        lastUpdateTime_ = static_cast<int64_t>(std::time(nullptr));
    }
    int result = 1;
    for (int i = 0; i < items_.GetSize(); ++i) {
        WatchedItem& item = *ItemAt(i);
        const bool ownMessages = HasOwnerFields(item.kind) && item.owner == userId_;
        if ((periodic && !item.seen) || (periodic && minimized_ && !ownMessages) ||
            (kind != kEveryRecordKind && item.kind != kind) ||
            (server_ && periodic && server_->IsOwnerUnchanged(item.owner, item.kind) == 1)) {
            continue;
        }
        // A stale item is read again from the start here rather than left stale for good,
        // which would also keep it from every later fetch.
        const int fetched = FetchFromStore(item);
        if (server_ && fetched != 1) {
            server_->MarkUnfetched(item.owner);
        }
        if (fetched == kFetchStale) {
            ResetAndFetch(item);
            result = kFetchStale;
        } else if (fetched == kFetchRefused && state_ == kRefused) {
            return kFetchRefused;
        } else if (fetched == kFetchTimedOut || fetched == kFetchGivenUp ||
                   (server_ && fetched == kFetchFailed)) {
            return fetched;
        } else if (fetched != 1 && result == 1) {
            result = fetched == kFetchFailed ? kFetchFailed : 0;
        }
    }
    return result;
}

void DataService::Suspend()
{
    if (state_ == kRunning) {
        state_ = kSuspended;
    }
}

void DataService::Resume()
{
    if (state_ == kSuspended) {
        state_ = kRunning;
    }
}

void DataService::SetMinimized(bool minimized)
{
    const bool was = minimized_;
    minimized_ = minimized;
    if (was && !minimized) {
        FetchUpdates(kEveryRecordKind, 1);
    }
}

void DataService::AppendQueryResult(int mode, WatchedItem& item, DataRequest* request) const
{
    if (mode == kQueryChanges) {
        for (int i = 0; i < item.changes.GetSize(); ++i) {
            const StoredRecord* change = item.ChangeAt(i);
            request->AddBlock(change->bytes.data(), static_cast<unsigned>(change->Length()));
        }
        item.ClearChanges();
        return;
    }
    if (mode != kQueryAllRecords && mode != kQueryOneRecord) {
        return;
    }
    item.ClearChanges();
    if (mode == kQueryAllRecords) {
        for (int i = 0; i < item.RecordCount(); ++i) {
            request->AddBlock(item.RecordAt(i)->bytes.data(),
                              static_cast<unsigned>(item.RecordAt(i)->Length()));
        }
        return;
    }
    if (HasOwnerFields(item.kind)) {
        int key1 = 0, key2 = 0, key3 = 0;
        request->GetKeys(nullptr, &key1, &key2, &key3);
        const RecordKey key = {static_cast<uint32_t>(key1), static_cast<uint32_t>(key2),
                               static_cast<uint32_t>(key3)};
        const int found = item.FindKey(key, nullptr);
        if (found >= 0) {
            request->AddBlock(item.RecordAt(found)->bytes.data(),
                              static_cast<unsigned>(item.RecordAt(found)->Length()));
        }
        return;
    }
    const int32_t number = request->GetRecordNo();
    int low = 0;
    int high = item.byNumber.GetSize();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (static_cast<StoredRecord*>(item.byNumber.GetAt(middle))->number < number) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    for (; low < item.byNumber.GetSize(); ++low) {
        const StoredRecord* record = static_cast<StoredRecord*>(item.byNumber.GetAt(low));
        if (record->number != number) {
            break;
        }
        request->AddBlock(record->bytes.data(), static_cast<unsigned>(record->Length()));
    }
}

int DataService::QueryItem(int mode, DataRequest* request)
{
    if (request == nullptr || state_ != kRunning ||
        (request->GetKind() == kRecordKindMessage && messagesHeld_)) {
        return 0;
    }
    char tag[DataRequest::kTagSize];
    if (!TakeTag(request, tag)) {
        return 0;
    }
    const int32_t kind = request->GetKind();
    const int32_t owner = request->GetKey0();
    int index = FindItem(kind, tag, owner);
    if (index >= 0) {
        ItemAt(index)->seen = true;
    } else {
        index = items_.Add(new WatchedItem(kind, tag, owner));
        if (FetchItem(index) == kFetchStale) {
            ResetAndFetch(*ItemAt(index));
            return 0;
        }
    }
    AppendQueryResult(mode, *ItemAt(index), request);
    return 1;
}

int DataService::AssignKey(int32_t kind, uint8_t* record, int32_t length, const WatchedItem* item)
{
    RecordKey key;
    if (ReadRecordKey(record, length, &key) != 1) {
        return 0;
    }
    if (kind == kRecordKindMessage ? (key.slot != 0 || key.counter != 0)
                                   : (key.date != 0 || key.slot != 0 || key.counter != 0)) {
        return 1;
    }
    // Key parts are unsigned 32-bit numbers: a plug-in's date part near the top wraps.
    key.date = kind == kRecordKindMessage ? key.date + static_cast<uint32_t>(startDate_)
                                          : static_cast<uint32_t>(startDate_);
    key.slot = static_cast<uint32_t>(slotId_);
    // A start of the same slot on the same day whose clock read an earlier start's time again
    // (a clock set back) would hand that start's keys out anew: a key the owner's item already
    // holds is passed over, since a second record under it would hide the first.
    int place = 0;
    do {
        key.counter = static_cast<uint32_t>(counter_++);
    } while (item != nullptr && item->FindKey(key, &place) >= 0);
    WriteField(record, length, kFieldKeyDate, static_cast<int32_t>(key.date));
    WriteField(record, length, kFieldKeySlot, slotId_);
    WriteField(record, length, kFieldKeyCounter, static_cast<int32_t>(key.counter));
    return 1;
}

// A change or deletion of a record whose deletion a fetch has brought and the plug-in has not
// queried yet: kStoreChangeConflict or kStoreDeletionConflict, else kStoreDone. An addition listed
// for the same key is no conflict (it is most often the plug-in's own record coming back), so the
// store goes on.
int DataService::CheckConflict(const WatchedItem* item, const uint8_t* record, int32_t length,
                               int32_t operation) const
{
    RecordKey key;
    if (item == nullptr || operation == kRecordAdd || ReadRecordKey(record, length, &key) != 1) {
        return Msg::kStoreDone;
    }
    for (int i = 0; i < item->changes.GetSize(); ++i) {
        const StoredRecord* change = item->ChangeAt(i);
        int32_t changeOperation = 0;
        if (CompareRecordKeys(change->key, key) == 0 &&
            ReadRecordInt32(change->bytes.data(), change->Length(), kFieldOperation,
                            &changeOperation) == 1 &&
            changeOperation == kRecordDelete) {
            return operation == kRecordChange ? Msg::kStoreChangeConflict
                                              : Msg::kStoreDeletionConflict;
        }
    }
    return Msg::kStoreDone;
}

void DataService::FetchOwners(int32_t kind, const char* tag, int32_t first, int32_t second)
{
    for (int i = 0; i < items_.GetSize(); ++i) {
        WatchedItem& item = *ItemAt(i);
        if (item.kind == kind && std::strcmp(item.tag, tag) == 0 &&
            (item.owner == first || item.owner == second) && FetchItem(i) == kFetchStale) {
            ResetAndFetch(item);
        }
    }
}

int DataService::StoreBlock(DataRequest* request, int index, int32_t kind, const char* tag,
                            int32_t owner, WatchedItem* item)
{
    uint8_t* block = request->GetBlock(index);
    const int32_t length = static_cast<int32_t>(request->GetBlockLength(index));
    if (block == nullptr || MeasureFieldRecord(block, length) != length ||
        AssignKey(kind, block, length, item) != 1) {
        return Msg::kStoreNotRecord;
    }
    int32_t operation = 0;
    int32_t first = owner, second = owner;
    if (ReadRecordInt32(block, length, kFieldOperation, &operation) != 1 ||
        (HasOwnerFields(kind) &&
         (ReadRecordInt32(block, length, kFieldFirstOwner, &first) != 1 ||
          ReadRecordInt32(block, length, kFieldSecondOwner, &second) != 1))) {
        return Msg::kStoreNotRecord;
    }
    const bool refreshOwners = !server_ || kind != kRecordKindMessage;
    if (first != second && refreshOwners) {
        FetchOwners(kind, tag, second, second);
    }
    const int conflict = CheckConflict(item, block, length, operation);
    if (conflict != Msg::kStoreDone) {
        return conflict;
    }
    if (server_) {
        const int stored = StoreOnServer(kind, tag, owner, block, length);
        if (stored == Msg::kStoreDone && refreshOwners) {
            FetchOwners(kind, tag, first, second);
        }
        return stored;
    }
    if (store_.StoreRecord(kind, tag, owner, LocalStore::kAppend, block, length, nullptr) != 1) {
        return Msg::kStoreFolderWriteFailed;
    }
    FetchOwners(kind, tag, first, second);
    return Msg::kStoreDone;
}

// One block through the server; the server's number goes into field 8 of the plug-in's block.
int DataService::StoreOnServer(int32_t kind, const char* tag, int32_t owner, uint8_t* block,
                               int32_t length)
{
    int32_t number = 0;
    const int stored = server_->StoreRecord(kind, tag, owner, block, length, &number);
    if (stored == ServerStore::kConflictStatus14 || stored == ServerStore::kConflictStatus5 ||
        stored == ServerStore::kConflictStatus6) {
        const int item = FindItem(kind, tag, owner);
        if (kind != kRecordKindMessage && item >= 0 && FetchItem(item) == kFetchStale) {
            ResetAndFetch(*ItemAt(item));
        }
        return Msg::kStoreChangeConflict;
    }
    if (stored == ServerStore::kRefused) {
        Refuse();
        return Msg::kStoreRefused;
    }
    if (stored == ServerStore::kBadArgument) {
        return Msg::kStoreNotRecord;
    }
    // A store the server did not answer in time, or that the closing program gave up, is one
    // that did not reach it, for the plug-in.
    if (stored == ServerStore::kFailed || stored == ServerStore::kTimedOut ||
        stored == ServerStore::kGivenUp) {
        return Msg::kStoreUnreachable;
    }
    if (stored != 1) {
        return Msg::kStoreNoNumber;
    }
    WriteField(block, length, kFieldKeyCounter, number);
    return Msg::kStoreDone;
}

int DataService::StoreRecords(DataRequest* request)
{
    if (request == nullptr) {
        return Msg::kStoreNoRequest;
    }
    if (state_ != kRunning) {
        return Msg::kStoreRefused;
    }
    if (request->GetBlockCount() == 0) {
        return Msg::kStoreNotRecord;
    }
    char tag[DataRequest::kTagSize];
    if (!TakeTag(request, tag)) {
        return Msg::kStoreNotRecord;
    }
    const int32_t kind = request->GetKind();
    const int32_t owner = request->GetKey0();
    const int index = FindItem(kind, tag, owner);
    if (!server_ && index >= 0 && FetchItem(index) == kFetchStale) {
        ResetAndFetch(*ItemAt(index));
    }
    for (int i = 0; i < request->GetBlockCount(); ++i) {
        const int result =
            StoreBlock(request, i, kind, tag, owner, index >= 0 ? ItemAt(index) : nullptr);
        if (result != Msg::kStoreDone) {
            return result;
        }
    }
    return Msg::kStoreDone;
}

int DataService::ReadFile(DataRequest* request)
{
    if (request == nullptr || state_ == kRefused) {
        return 0;
    }
    char name[DataRequest::kTagSize];
    if (!TakeTag(request, name)) {
        return 0;
    }
    int key0 = 0, key1 = 0, key2 = 0, key3 = 0;
    request->GetKeys(&key0, &key1, &key2, &key3);
    // A block is handed over whole; one too large for memory fails the read, never the program.
    ScratchBuffer buffer;
    int32_t bytes = 0;
    auto read = [&](int32_t size) {
        if (buffer.Reset(size) == nullptr) {
            return 0;
        }
        return server_
                   ? server_->ReadFile(name, key0, key3, size, buffer.GetData(), &bytes)
                   : store_.ReadFile(name, key0, key1, key2, key3, size, buffer.GetData(), &bytes);
    };
    int result = read(kFileBuffer);
    if (result == ServerStore::kBufferTooSmall) {
        result = read(bytes < INT32_MAX - kFileBufferExtra ? bytes + kFileBufferExtra : INT32_MAX);
    }
    if (result == ServerStore::kRefused) {
        Refuse();
    }
    if (result != 1) {
        return 0;
    }
    return request->AddBlock(buffer.GetData(), static_cast<unsigned>(bytes)) >= 0 ? 1 : 0;
}

int DataService::WriteFile(DataRequest* request)
{
    if (request == nullptr || state_ == kRefused) {
        return 0;
    }
    char name[DataRequest::kTagSize];
    if (!TakeTag(request, name)) {
        return 0;
    }
    int key0 = 0, key1 = 0, key2 = 0, key3 = 0;
    request->GetKeys(&key0, &key1, &key2, &key3);
    for (int i = 0; i < request->GetBlockCount(); ++i) {
        const int32_t length = static_cast<int32_t>(request->GetBlockLength(i));
        const int written =
            server_ ? server_->WriteFile(name, key0, key3, length, request->GetBlock(i))
                    : store_.WriteFile(name, key0, key1, key2, key3, length, request->GetBlock(i));
        if (written == ServerStore::kRefused) {
            Refuse();
        }
        if (written != 1) {
            return 0;
        }
    }
    return 1;
}

int DataService::DeleteFile(DataRequest* request)
{
    if (request == nullptr || state_ != kRunning) {
        return 0;
    }
    char name[DataRequest::kTagSize];
    if (!TakeTag(request, name)) {
        return 0;
    }
    int key0 = 0, key1 = 0, key2 = 0, key3 = 0;
    request->GetKeys(&key0, &key1, &key2, &key3);
    const int deleted = server_ ? server_->DeleteFile(name, key0, key3)
                                : store_.DeleteFile(name, key0, key1, key2, key3);
    if (deleted == ServerStore::kRefused) {
        Refuse();
    }
    return deleted == 1 ? 1 : 0;
}

int DataService::FreeBlocks(DataRequest* request)
{
    if (request == nullptr) {
        return -1;
    }
    return state_ == kSuspended ? 0 : request->Clear();
}

int DataService::ReleaseItem(DataRequest* request)
{
    if (request == nullptr) {
        return 0;
    }
    char tag[DataRequest::kTagSize];
    if (!TakeTag(request, tag)) {
        return 0;
    }
    const int index = FindItem(request->GetKind(), tag, request->GetKey0());
    if (index < 0) {
        return 0;
    }
    delete ItemAt(index);
    items_.RemoveAt(index);
    return 1;
}

void DataService::FreeItems()
{
    for (int i = 0; i < items_.GetSize(); ++i) {
        delete ItemAt(i);
    }
    items_.RemoveAll();
}

int DataService::ReleaseAll()
{
    FreeItems();
    return cache_.Clear();
}

int DataService::SaveCache()
{
    if (!cache_.IsOpen()) {
        return 0;
    }
    std::vector<uint8_t> image;
    std::vector<CacheLogEntry> entries;
    for (int i = 0; i < items_.GetSize(); ++i) {
        const WatchedItem& item = *ItemAt(i);
        const size_t itemStart = image.size();
        bool cacheable = !item.sharedKey;
        for (int r = 0; r < item.RecordCount() && cacheable; ++r) {
            const StoredRecord* record = item.RecordAt(r);
            cacheable = item.IsCacheable(*record) == 1;
            if (cacheable) {
                DataCacheImage::AppendRecord(&image, record->bytes.data(), record->Length());
            }
        }
        CacheLogEntry entry = {};
        entry.kind = item.kind;
        std::memcpy(entry.tag, item.tag, sizeof entry.tag);
        entry.owner = item.owner;
        // A record that the next start would refuse would cost the whole cache, and records
        // by key cannot hold two messages of one key: such an item is left out and fetched
        // from the start instead.
        if (!cacheable) {
            image.resize(itemStart);
        } else {
            entry.position = item.position;
            entry.stamps[0] = item.stamps[0];
            entry.stamps[1] = item.stamps[1];
        }
        entries.push_back(entry);
    }
    return cache_.Write(image, entries);
}

// Files each cached record under its item (kind, tag, owner = fields 1, 2, 5). An item
// that the log does not list, or a record out of key order, makes the cache a mismatched
// pair: 0, and the caller discards it.
int DataService::TakeCachedRecords(const std::vector<CacheLogEntry>& entries,
                                   const std::vector<DataCacheImage::Record>& records)
{
    for (const CacheLogEntry& entry : entries) {
        if (FindItem(entry.kind, entry.tag, entry.owner) >= 0) {
            return 0;
        }
        WatchedItem* item = new WatchedItem(entry.kind, entry.tag, entry.owner);
        item->position = entry.position;
        item->stamps[0] = entry.stamps[0];
        item->stamps[1] = entry.stamps[1];
        items_.Add(item);
    }
    int last = -1;
    for (const DataCacheImage::Record& record : records) {
        int32_t kind = 0, owner = 0;
        char tag[DataRequest::kTagSize] = {};
        ReadRecordInt32(record.data, record.length, 1, &kind);
        ReadRecordInt32(record.data, record.length, 5, &owner);
        if (ReadRecordText(record.data, record.length, 2, tag, sizeof tag) != 1) {
            return 0;
        }
        if (last < 0 || !ItemAt(last)->Matches(kind, tag, owner)) {
            last = FindItem(kind, tag, owner);
        }
        if (last < 0 || ItemAt(last)->position == 0 ||
            ItemAt(last)->Take(record.data, record.length) != 1) {
            return 0;
        }
    }
    for (int i = 0; i < items_.GetSize(); ++i) {
        if (ItemAt(i)->kind == kRecordKindSchedule) {
            ItemAt(i)->RebuildByNumber();
        }
    }
    return 1;
}

void DataService::DiscardCache()
{
    ShowMessageBox(nullptr, "キャッシュファイルのデータが不正の為\n全てのデータを再取得します",
                   "Ferrowyn通知", kInformationIcon);
    ReleaseAll();
}

int DataService::LoadCache()
{
    // A store of a record of two owners that a crash cut short between their logs is settled
    // before any log is read.
    if (!server_) {
        store_.SettleInterruptedStores();
    }
    if (cache_.Open() != 1) {
        return 0;
    }
    std::vector<CacheLogEntry> entries;
    std::vector<uint8_t> image;
    std::vector<DataCacheImage::Record> records;
    const int logRead = cache_.ReadLog(&entries);
    const int imageRead = cache_.ReadImage(&image);
    // An empty file is no damage: a save cut short empties the log on purpose. Positions
    // without their records, or records without positions, are dropped all the same.
    if (logRead == 1 && imageRead == 1 && (entries.empty() || image.empty())) {
        ReleaseAll();
        if (server_) {
            server_->RefreshUpdateTable();
        }
        return 1;
    }
    if (logRead != 1 || imageRead != 1 || DataCacheImage::Unpack(&image, &records) != 1 ||
        TakeCachedRecords(entries, records) != 1) {
        DiscardCache();
        return 1;
    }
    if (server_) {
        return TakeServerState();
    }
    // Items of the cache have not been asked for in this run: a fetch of its own brings
    // each up to date at once.
    if (FetchUpdates(kEveryRecordKind, 0) == kFetchStale) {
        ReleaseAll();
    }
    files_.RemoveFile(kUpdateTableFile);
    return 1;
}

// The cached records stand while the server's update table goes on from the one kept in
// "UpdateInfo"; the periodic fetch then reads only the owners whose stamp changed since.
int DataService::TakeServerState()
{
    lastUpdateTime_ = static_cast<int64_t>(server_->NewestStamp());
    const int refreshed = server_->RefreshUpdateTable();
    if (refreshed == ServerStore::kTableRebuilt) {
        ShowMessageBox(nullptr, "更新データが再構築されましたので\n全てのデータを再取得します",
                       "Ferrowyn通知", kInformationIcon);
        ReleaseAll();
    } else if (refreshed == ServerStore::kFirstTable) {
        ReleaseAll();
    }
    return 1;
}

int DataService::CleanUpData()
{
    if (server_) {
        return 0;
    }
    std::vector<std::string> paths;
    if (store_.ListCleanUpFiles(&paths) != 1) {
        return LocalStore::kFailed;
    }
    int compacted = 0;
    for (const std::string& path : paths) {
        store_.Compact(path.c_str());
        compacted += store_.GetLastStatus() == 1 ? 1 : 0;
    }
    return compacted;
}
