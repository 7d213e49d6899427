/*
 * Reads and writes records and named blocks on the data server, and tracks which owners' data must
 * be fetched again. A record read takes two calls: BeginRead fetches and keeps a reply, and
 * ReadRecords unpacks it. Changes go out through SendStore. RefreshUpdateTable compares the
 * server's table of stamps with the previous one and resets the fetched marks that
 * IsOwnerUnchanged answers from; the constructor loads both tables and the destructor saves them.
 * Failed requests end in MapStatus, which can also report a forced end or mark the server
 * unusable.
 */
#include "host/data/ServerStore.h"

#include "foundation/ByteOrder.h"
#include "foundation/FieldRecord.h"
#include "host/data/LocalStoreLog.h"
#include "host/data/RecordFields.h"
#include "host/data/ServerForcedEnd.h"
#include "host/data/XorTransform.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

const int kFieldOwnerNumber = 4;
const int kFieldNumber = 8;
// Bytes before the first item: generation at 0, sequence at 4, a byte at 8 that is not read, and
// the item count at 9.
const int32_t kReplyHead = 13;
// An int32, the type byte and another int32. An item's length counts these nine bytes but not its
// own four.
const int32_t kItemHead = 9;
// The user id and the length of the update table.
const int32_t kUpdateInfoHead = 8;

void PutText(std::vector<uint8_t>* out, const std::string& text)
{
    out->insert(out->end(), text.begin(), text.end());
    out->push_back(0);
}

// Overwrites a field in place. A field that is missing or not four bytes wide is left alone, so
// the record never changes its length.
void WriteFieldIfPresent(uint8_t* record, int32_t length, int field, int32_t value)
{
    int32_t width = 0;
    uint8_t* at = const_cast<uint8_t*>(FindRecordField(record, length, field, &width));
    if (at != nullptr && width == 4) ByteOrder::Write32(at, value);
}

// One item of a SRV_GET_DATA reply, located inside the reply.
struct ReplyItem {
    int32_t first;
    int32_t type;
    int32_t second;
    // Points into the reply, so the item is only valid while those bytes stay where they are.
    const uint8_t* data;
    int32_t dataLength;
};

// Walks the items of a data reply; every step is bounded by the reply's length. 1, or 0 for a
// reply that does not hold the head, an item of length below 9, or an item running past its end.
int WalkReply(const uint8_t* reply, int32_t length, std::vector<ReplyItem>* items)
{
    if (length < kReplyHead) return 0;
    const int32_t count = ByteOrder::ReadI32(reply + 9);
    // Each item takes at least 4 + 9 = 13 bytes, so a reply of 39 bytes can hold no more than (39
    // - 13) / 13 = 2. The division avoids the overflow that multiplying the count could cause.
    if (count < 0 || count > (length - kReplyHead) / (4 + kItemHead)) return 0;
    int32_t at = kReplyHead;
    for (int32_t i = 0; i < count; ++i) {
        if (length - at < 4 + kItemHead) return 0;
        const int32_t itemLength = ByteOrder::ReadI32(reply + at);
        // Subtracts from the reply's length rather than adding to at, which a huge item length
        // could overflow.
        if (itemLength < kItemHead || itemLength > length - at - 4) return 0;
        ReplyItem item;
        item.first = ByteOrder::ReadI32(reply + at + 4);
        item.type = reply[at + 8];
        item.second = ByteOrder::ReadI32(reply + at + 9);
        item.data = reply + at + 4 + kItemHead;
        item.dataLength = itemLength - kItemHead;
        items->push_back(item);
        at += 4 + itemLength;
    }
    // Bytes left over behind the last item are tolerated.
    return 1;
}

// Only types 0 and 1 carry record data. ReadRecords passes on just the second number of other
// items, and ReadFile skips them.
bool IsRecordItem(const ReplyItem& item)
{
    return item.type == 0 || item.type == 1;
}

// Must match what ReadRecords writes, since the buffer is checked against this size alone. A
// record of 20 bytes and one item of another type need 4 + 20 + 4 + 4 = 32 bytes. The sum is made
// in 64 bits, and -1 stands for more than an int32 can hold.
int32_t OutputSize(const std::vector<ReplyItem>& items)
{
    int64_t size = 0;
    for (const ReplyItem& item : items) size += 4 + (IsRecordItem(item) ? item.dataLength : 4);
    return size > INT32_MAX ? -1 : static_cast<int32_t>(size);
}

// The client's own statuses: the request was refused before sending, or no whole answer came
// (connect, send and receive failures, a reply too short, no memory).
bool IsClientStatus(int status)
{
    return status == SRV_STATUS_SHORT_REPLY || status == SRV_STATUS_BAD_ARGUMENT ||
           status == SRV_STATUS_NO_MEMORY ||
           (status > SRV_STATUS_CONNECT && status <= SRV_STATUS_RECEIVE_LAST);
}

// A table is a generation and whole {owner, stamp} pairs.
bool IsWholeTable(size_t length)
{
    // Lengths 4, 12 and 20 are whole, 8 is not. A generation without any pairs is still a table.
    return length >= 4 && (length - 4) % 8 == 0;
}

}  // namespace

// The store keeps a reference to files and writes through it in the destructor, so files must
// outlive the store.
ServerStore::ServerStore(int32_t userId, int32_t sessionId, std::unique_ptr<DataServerLink> link,
                         ForcedEndSink forcedEnd, LocalStoreFiles& files,
                         std::string updateInfoPath)
    : link_(std::move(link)),
      forcedEnd_(std::move(forcedEnd)),
      files_(files),
      updateInfoPath_(std::move(updateInfoPath)),
      userId_(userId),
      session_(sessionId)
{
    ReadUpdateInfo();
}

ServerStore::~ServerStore()
{
    WriteUpdateInfo();
}

// Puts a non-zero key3 in front in decimal: "abc" with key3 12 is stored as "12abc". With 0 the
// name stays as it is.
std::string ServerStore::StoredName(const char* name, int32_t key3)
{
    return key3 != 0 ? std::to_string(key3) + name : std::string(name);
}

int ServerStore::CheckTag(const char* tag)
{
    // Nothing is sent to a server found unusable: no request failed.
    if (!usable_) {
        // Set to 0 so that the status of an earlier failure is not taken for this call's.
        failureStatus_ = 0;
        return kFailed;
    }
    // The NUL must lie within the first kTagLimit bytes, so the longest tag has kTagLimit - 1
    // characters.
    if (tag == nullptr || tag[0] == '\0' || std::memchr(tag, '\0', kTagLimit) == nullptr) {
        return kBadArgument;
    }
    return 1;
}

// Takes the status from the link, so it belongs right after the failed call, before another
// request is made.
int ServerStore::Failed()
{
    failureStatus_ = link_->GetLastStatus();
    return MapStatus(failureStatus_);
}

// For an answer that came but does not hold together. It bypasses MapStatus, so no forced end is
// reported and the server stays usable.
int ServerStore::Malformed()
{
    failureStatus_ = SRV_STATUS_MALFORMED;
    return kFailed;
}

// More than a lookup: it may call the forced-end sink, before the result is returned, and it may
// switch the store off.
int ServerStore::MapStatus(int status)
{
    const int reason = ServerForcedEnd::ReasonFor(status);
    if (reason != 0 && forcedEnd_) forcedEnd_(reason, status);
    switch (status) {
    case SRV_STATUS_ENDED_BY_ADMINISTRATOR:
    case SRV_STATUS_SESSION_UNKNOWN: return kRefused;
    case 5: return kConflictStatus5;
    case 6: return kConflictStatus6;
    case 14: return kConflictStatus14;
    case SRV_STATUS_TIMED_OUT: return kTimedOut;
    case SRV_STATUS_GIVEN_UP: return kGivenUp;
    case SRV_STATUS_CONNECT_FAILED:
    // Later calls then stop in CheckTag or RefreshUpdateTable without trying to connect again.
    case SRV_STATUS_NO_SERVER: usable_ = 0; return kFailed;
    default: return kFailed;
    }
}

// First half of a record read: it fetches and checks the reply, keeps it, and reports in needed
// how large a buffer ReadRecords will want.
int ServerStore::BeginRead(int32_t, const char* tag, int32_t owner, int32_t position,
                           const uint32_t* stamps, int32_t* needed)
{
    *needed = 0;
    // Dropped before anything can fail, so ReadRecords never unpacks the reply of an earlier read
    // after a failed one.
    hasKeptReply_ = false;
    keptReply_.clear();
    const int checked = CheckTag(tag);
    if (checked != 1) return checked;
    std::vector<uint8_t> payload;
    PutText(&payload, tag);
    payload.push_back(0);
    // Position and generation form the pair that ValidGetData wants both zero or both non-zero; a
    // first read sends two zeros.
    ByteOrder::Append32(&payload, position);
    ByteOrder::Append32(&payload, static_cast<int32_t>(stamps[0]));
    ByteOrder::Append32(&payload, owner);
    if (!link_->GetData(session_, payload.data(), static_cast<int>(payload.size()), -1)) {
        return Failed();
    }
    if (link_->GetReplyDataLength() <= 0) return Malformed();
    const uint8_t* reply = link_->GetReplyData();
    const int32_t length = link_->GetReplyDataLength();
    std::vector<ReplyItem> items;
    const int32_t size = WalkReply(reply, length, &items) ? OutputSize(items) : -1;
    if (size < 0) return Malformed();
    // Copied only once it has been walked and measured. The copy lets ReadRecords run later
    // without depending on the link's own buffer.
    keptReply_.assign(reply, reply + length);
    hasKeptReply_ = true;
    *needed = size;
    return 1;
}

// Second half of a record read, without a request of its own. Each entry in the buffer is an int32
// length followed by that many bytes. Position and stamps change only on success, and the kept
// reply stays, so a call that found the buffer too small can simply be repeated with a larger one.
int ServerStore::ReadRecords(int32_t owner, int32_t* position, uint8_t* buffer, int32_t bufferSize,
                             uint32_t* stamps, int32_t* bytes, int32_t* needed)
{
    *bytes = 0;
    *needed = 0;
    if (!hasKeptReply_) return Failed();
    std::vector<ReplyItem> items;
    if (!WalkReply(keptReply_.data(), static_cast<int32_t>(keptReply_.size()), &items)) {
        return Malformed();
    }
    const uint32_t generation = static_cast<uint32_t>(ByteOrder::ReadI32(keptReply_.data()));
    const int32_t sequence = ByteOrder::ReadI32(keptReply_.data() + 4);
    // A caller at position 50 with generation 7 gets kStale for a reply with sequence 40 or with
    // generation 8.
    if ((*position != 0 && sequence < *position) || generation != stamps[0]) {
        // A first read (position 0, no generation yet) takes the reply's state.
        if (!(*position == 0 && stamps[0] == 0)) return kStale;
    }
    const int32_t size = OutputSize(items);
    if (size < 0) return Malformed();
    // Tested before the first write, so the caller gets all entries or none.
    if (bufferSize < size) {
        *needed = size;
        return kBufferTooSmall;
    }
    int32_t at = 0;
    for (const ReplyItem& item : items) {
        // Items of other types become an entry of four bytes that holds only their second number.
        if (!IsRecordItem(item)) {
            ByteOrder::Write32(buffer + at, 4);
            ByteOrder::Write32(buffer + at + 4, item.second);
            at += 8;
            continue;
        }
        uint8_t* record = buffer + at + 4;
        ByteOrder::Write32(buffer + at, item.dataLength);
        std::memcpy(record, item.data, static_cast<size_t>(item.dataLength));
        // Has to come before the field writes below: the record arrives transformed, and its
        // fields can only be found after this. SendStore applies the same routine on the way out.
        XorTransform(record, item.dataLength);
        WriteFieldIfPresent(record, item.dataLength, kFieldOwnerNumber, item.second);
        WriteFieldIfPresent(record, item.dataLength, kFieldOwner, owner);
        // Type 0 items have the record's number in first, type 1 items in second. WriteFile picks
        // numbers by the same rule.
        WriteFieldIfPresent(record, item.dataLength, kFieldNumber,
                            item.type == 0 ? item.first : item.second);
        at += 4 + item.dataLength;
    }
    *position = sequence;
    stamps[0] = generation;
    stamps[1] = 0;
    *bytes = at;
    return 1;
}

// Sends one record in the layout of commands 7 to 9: a count of 1, the tag, a zero byte, the
// owners and, except for a delete, the data. It returns the link's result, and callers turn a zero
// into a status with Failed.
int ServerStore::SendStore(int32_t operation, const char* tag, const std::vector<int32_t>& owners,
                           int32_t number, const uint8_t* record, int32_t length, bool transformed)
{
    std::vector<uint8_t> payload;
    ByteOrder::Append16(&payload, 1);
    PutText(&payload, tag);
    payload.push_back(0);
    ByteOrder::Append16(&payload, static_cast<int>(owners.size()));
    for (int32_t owner : owners) {
        ByteOrder::Append32(&payload, owner);
        // An add has no number yet. Otherwise the same number follows every owner, and
        // ValidRecords refuses a zero there.
        if (operation != kRecordAdd) ByteOrder::Append32(&payload, number);
    }
    if (operation != kRecordDelete) {
        ByteOrder::Append32(&payload, length);
        const size_t start = payload.size();
        payload.insert(payload.end(), record, record + length);
        // Works on the copy inside the payload, so the caller's record stays readable.
        if (transformed) XorTransform(payload.data() + start, length);
    }
    const int size = static_cast<int>(payload.size());
    switch (operation) {
    case kRecordAdd: return link_->AddRecords(session_, payload.data(), size);
    case kRecordChange: return link_->ChangeRecords(session_, payload.data(), size);
    default: return link_->DeleteRecords(session_, payload.data(), size);
    }
}

// The record itself says in its operation field whether it is added, changed or deleted. The new
// or confirmed number comes back in number.
int ServerStore::StoreRecord(int32_t kind, const char* tag, int32_t owner, uint8_t* record,
                             int32_t length, int32_t* number)
{
    *number = 0;
    const int checked = CheckTag(tag);
    if (checked != 1) return checked;
    int32_t operation = 0, recordNumber = 0;
    if (ReadRecordInt32(record, length, kFieldOperation, &operation) != 1) return kBadArgument;
    // The result is not checked: without the field the number stays 0, as suits an add.
    ReadRecordInt32(record, length, kFieldNumber, &recordNumber);
    std::vector<int32_t> owners = {owner};
    int32_t first = 0, second = 0;
    // Two owners are sent only when both fields exist and differ, because ValidRecords refuses a
    // record that names the same owner twice.
    if (HasOwnerFields(kind) && ReadRecordInt32(record, length, kFieldFirstOwner, &first) == 1 &&
        ReadRecordInt32(record, length, kFieldSecondOwner, &second) == 1 && first != second) {
        owners = {first, second};
    }
    if (!SendStore(operation, tag, owners, recordNumber, record, length)) return Failed();
    // The reply names each owner with the number the server gave the record: behind the tag,
    // its NUL, a byte, the owner count and a type byte come the owners' entries.
    const uint8_t* reply = link_->GetReplyData();
    const int32_t replyLength = link_->GetReplyDataLength();
    const int32_t t = static_cast<int32_t>(std::strlen(tag));
    auto intAt = [&](int32_t offset, int32_t* value) {
        // With a reply shorter than four bytes the bound is negative and each offset fails, so the
        // pointer is not read.
        if (offset < 0 || offset > replyLength - 4) return false;
        *value = ByteOrder::ReadI32(reply + offset);
        return true;
    };
    int32_t found = 0;
    if (operation == kRecordAdd && owners.size() == 1) {
        // Entries start at t + 5, take ten bytes each and hold the number six bytes in. For the
        // tag "AB" the first owner is at 7 and its number at 13. The result 0 means that the
        // server took the record but its number could not be read.
        if (!intAt(t + 11, &found)) return 0;
        WriteFieldIfPresent(record, length, kFieldNumber, found);
    } else if (operation == kRecordAdd) {
        int32_t entryOwner = 0;
        if (!intAt(t + 5, &entryOwner)) return 0;
        // The second entry starts ten bytes after the first. The number of the entry that names
        // the caller's owner is used; if neither does, the result is 0.
        const int32_t entry = entryOwner == owner ? t + 5 : t + 15;
        if (!intAt(entry, &entryOwner) || entryOwner != owner || !intAt(entry + 6, &found)) {
            return 0;
        }
    } else if (!intAt(t + 16, &found)) {
        return 0;
    }
    *number = found;
    return 1;
}

// Asks for a named block from the start, hence the two zeros for position and generation. An
// answer without data counts as false as well.
bool ServerStore::RequestBlock(const std::string& stored, int32_t key0, int32_t appended)
{
    std::vector<uint8_t> payload;
    PutText(&payload, stored);
    payload.push_back(0);
    ByteOrder::Append32(&payload, 0);
    ByteOrder::Append32(&payload, 0);
    ByteOrder::Append32(&payload, key0);
    return link_->GetData(session_, payload.data(), static_cast<int>(payload.size()), appended) &&
           link_->GetReplyDataLength() > 0;
}

// Joins the data of all record items in the order of the reply. The bytes are copied as they come,
// without XorTransform, because WriteFile stores them that way.
int ServerStore::ReadFile(const char* name, int32_t key0, int32_t key3, int32_t bufferSize,
                          uint8_t* buffer, int32_t* length)
{
    *length = 0;
    const int checked = CheckTag(name);
    if (checked != 1) return checked;
    if (!RequestBlock(StoredName(name, key3), key0, bufferSize)) return Failed();
    std::vector<ReplyItem> items;
    if (!WalkReply(link_->GetReplyData(), link_->GetReplyDataLength(), &items)) return Malformed();
    int64_t total = 0;
    for (const ReplyItem& item : items) total += IsRecordItem(item) ? item.dataLength : 0;
    // A block without any data gives kFailed, just as one that does not exist.
    if (total == 0) return kFailed;
    // Nothing is copied then, and length tells the size to provide. No reply is kept here, so the
    // next attempt asks the server again.
    if (total > bufferSize) {
        *length = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
        return kBufferTooSmall;
    }
    int32_t at = 0;
    for (const ReplyItem& item : items) {
        if (!IsRecordItem(item)) continue;
        std::memcpy(buffer + at, item.data, static_cast<size_t>(item.dataLength));
        at += item.dataLength;
    }
    *length = at;
    return 1;
}

// Looks the block up first, since the server's record numbers decide between changing a record and
// adding one.
int ServerStore::WriteFile(const char* name, int32_t key0, int32_t key3, int32_t length,
                           const uint8_t* data)
{
    const int checked = CheckTag(name);
    if (checked != 1) return checked;
    if (length < 0 || (length > 0 && data == nullptr)) return kBadArgument;
    const std::string stored = StoredName(name, key3);
    // The block's records as the server holds them now. A server that knows no such block
    // may say so with a status of its own; the program's own failures to get an answer, and
    // the statuses that end the session, fail the write with the old block untouched.
    std::vector<int32_t> numbers;
    if (RequestBlock(stored, key0, -1)) {
        std::vector<ReplyItem> items;
        if (!WalkReply(link_->GetReplyData(), link_->GetReplyDataLength(), &items)) {
            return Malformed();
        }
        for (const ReplyItem& item : items) {
            if (IsRecordItem(item)) numbers.push_back(item.type == 0 ? item.first : item.second);
        }
    } else if (IsClientStatus(link_->GetLastStatus()) ||
               ServerForcedEnd::ReasonFor(link_->GetLastStatus()) != 0) {
        return Failed();
    }
    // With the numbers {17, 23}, record 17 takes the new data and 23 is deleted below; with none,
    // a record is added.
    const int32_t operation = numbers.empty() ? 0 : 1;
    if (!SendStore(operation, stored.c_str(), {key0}, numbers.empty() ? 0 : numbers[0], data,
                   length, false)) {
        return Failed();
    }
    // Further records of the block (a write that added before the old one was deleted) go
    // once the new block is taken; reads would otherwise join them to it.
    for (size_t i = 1; i < numbers.size(); ++i)
        SendStore(2, stored.c_str(), {key0}, numbers[i], nullptr, 0, false);
    // The deletes above do not affect the result, as the new data is already stored.
    return 1;
}

int ServerStore::DeleteFile(const char* name, int32_t key0, int32_t key3)
{
    const int checked = CheckTag(name);
    if (checked != 1) return checked;
    const std::string stored = StoredName(name, key3);
    return link_->DeleteData(session_, stored.c_str(), key0) ? 1 : Failed();
}

// Cleared together, because the fetched marks only mean something relative to the table they were
// set under.
void ServerStore::ClearTables()
{
    updateTable_.clear();
    owners_.clear();
}

// An owner can have one entry per kind, so the loop goes on after the first match.
void ServerStore::MarkUnfetched(int32_t owner)
{
    for (Owner& entry : owners_) {
        if (entry.owner == owner) entry.fetched = 0;
    }
}

// Returns 0 both when nothing changed and when changed owners were marked; the two other table
// results tell the caller that the table is the first one or was rebuilt.
int ServerStore::RefreshUpdateTable()
{
    tableStale_ = 0;
    if (!usable_) {
        failureStatus_ = 0;
        return kFailed;
    }
    const bool answered = link_->GetUpdateTable(session_) != 0;
    const uint8_t* reply = link_->GetReplyData();
    const size_t length = static_cast<size_t>(std::max(0, link_->GetReplyDataLength()));
    // A table that is no generation followed by whole pairs is as good as no table.
    if (!answered || !IsWholeTable(length)) {
        newData_ = 1;
        // While this is set, IsOwnerUnchanged answers 0 for everyone. The old table is kept, so
        // the next good answer can still be compared with it.
        tableStale_ = 1;
        return answered ? Malformed() : Failed();
    }
    std::vector<uint8_t> table(reply, reply + length);
    if (table == updateTable_) return 0;
    if (updateTable_.empty() && owners_.empty()) {
        updateTable_.swap(table);
        return kFirstTable;
    }
    // A new generation is a rebuilt server: nothing fetched before still stands.
    if (updateTable_.empty() || table.size() < updateTable_.size() ||
        std::memcmp(table.data(), updateTable_.data(), 4) != 0) {
        ClearTables();
        updateTable_.swap(table);
        return kTableRebuilt;
    }
    // Pairs are compared by position. If (5, 10), (6, 3) becomes (5, 12), (6, 3), (9, 1), owner 5
    // has a new stamp and owner 9 is new, so both are marked, while 6 keeps its mark. Another
    // owner at a known position means a rebuild.
    for (size_t at = 4; at < table.size(); at += 8) {
        const int32_t owner = ByteOrder::ReadI32(table.data() + at);
        if (at < updateTable_.size()) {
            if (ByteOrder::ReadI32(updateTable_.data() + at) != owner) {
                ClearTables();
                updateTable_.swap(table);
                return kTableRebuilt;
            }
            if (ByteOrder::ReadI32(updateTable_.data() + at + 4) ==
                ByteOrder::ReadI32(table.data() + at + 4)) {
                continue;
            }
        }
        MarkUnfetched(owner);
    }
    updateTable_.swap(table);
    return 0;
}

// Not a pure question: with a table that is not stale, an answer of 0 also marks the owner and
// kind as fetched, so the caller must fetch the data then. The next call returns 1 until a refresh
// removes the mark.
int ServerStore::IsOwnerUnchanged(int32_t owner, int32_t kind)
{
    if (!tableStale_) {
        for (Owner& entry : owners_) {
            if (entry.owner != owner || entry.kind != kind) continue;
            if (entry.fetched) return 1;
            entry.fetched = 1;
            newData_ = 1;
            return 0;
        }
        owners_.push_back({owner, kind, 1});
    }
    newData_ = 1;
    return 0;
}

uint32_t ServerStore::NewestStamp() const
{
    uint32_t newest = 0;
    // The first stamp is at 8, behind the generation and the first owner. An empty table gives 0.
    for (size_t at = 8; at + 4 <= updateTable_.size(); at += 8) {
        newest =
            std::max(newest, static_cast<uint32_t>(ByteOrder::ReadI32(updateTable_.data() + at)));
    }
    return newest;
}

// Both tables replace the ones in memory only when the file is whole: its lengths and its
// owner count must lie within what it holds.
void ServerStore::ReadUpdateInfo()
{
    intptr_t handle = 0;
    if (files_.Open(updateInfoPath_, LocalStoreFiles::kReadShared, &handle) != 1) return;
    int64_t size = 0;
    std::vector<uint8_t> image;
    if (files_.GetSize(handle, &size) == 1 && size > kUpdateInfoHead && size <= INT32_MAX) {
        image.resize(static_cast<size_t>(size));
        // A failed read leaves the image empty, which the length test below then rejects.
        if (files_.ReadAt(handle, 0, image.data(), static_cast<int32_t>(size)) != 1) image.clear();
    }
    files_.Close(handle);
    const int64_t length = static_cast<int64_t>(image.size());
    // The length is tested before the id is read. A file written for another user is ignored.
    if (length <= kUpdateInfoHead || ByteOrder::ReadI32(image.data()) != userId_) return;
    const int64_t tableLength = ByteOrder::ReadI32(image.data() + 4);
    // Length 0 is valid, as it is written when no table was ever received. The 8 is for the
    // capacity and count behind the table.
    if (tableLength < 0 || (tableLength != 0 && !IsWholeTable(static_cast<size_t>(tableLength))) ||
        kUpdateInfoHead + tableLength + 8 > length) {
        return;
    }
    const uint8_t* ownerHead = image.data() + kUpdateInfoHead + tableLength;
    const int64_t capacity = ByteOrder::ReadI32(ownerHead);
    const int64_t count = ByteOrder::ReadI32(ownerHead + 4);
    // Worked out in 64 bits, so large values in the file cannot wrap round and pass.
    if (capacity < 0 || count < 0 || count * kOwnerEntrySize > capacity ||
        kUpdateInfoHead + tableLength + 8 + capacity > length) {
        return;
    }
    updateTable_.assign(image.data() + kUpdateInfoHead,
                        image.data() + kUpdateInfoHead + tableLength);
    owners_.clear();
    const uint8_t* entry = ownerHead + 8;
    for (int64_t i = 0; i < count; ++i, entry += kOwnerEntrySize) {
        owners_.push_back({ByteOrder::ReadI32(entry), ByteOrder::ReadI32(entry + 4),
                           ByteOrder::ReadI32(entry + 8)});
    }
}

// Writes the user id, table length, table, capacity, owner count and entries, then zeros up to the
// capacity. ReadUpdateInfo depends on this exact order.
void ServerStore::WriteUpdateInfo()
{
    const int32_t used = static_cast<int32_t>(owners_.size()) * kOwnerEntrySize;
    // Rounds the used bytes up to a whole number of steps; with no owners it is 0.
    const int32_t capacity = (used + kOwnerTableStep - 1) / kOwnerTableStep * kOwnerTableStep;
    std::vector<uint8_t> image;
    ByteOrder::Append32(&image, userId_);
    ByteOrder::Append32(&image, static_cast<int32_t>(updateTable_.size()));
    image.insert(image.end(), updateTable_.begin(), updateTable_.end());
    ByteOrder::Append32(&image, capacity);
    ByteOrder::Append32(&image, static_cast<int32_t>(owners_.size()));
    for (const Owner& entry : owners_) {
        ByteOrder::Append32(&image, entry.owner);
        ByteOrder::Append32(&image, entry.kind);
        ByteOrder::Append32(&image, entry.fetched);
    }
    image.resize(image.size() + static_cast<size_t>(capacity - used), 0);
    intptr_t handle = 0;
    // A failed save is not reported.
    if (files_.Open(updateInfoPath_, LocalStoreFiles::kCreateNew, &handle) != 1) return;
    if (files_.WriteAt(handle, 0, image.data(), static_cast<int32_t>(image.size())) == 1) {
        // Cuts the file to the image's length, so nothing of a longer earlier one stays behind it.
        files_.Truncate(handle, static_cast<int64_t>(image.size()));
    }
    files_.Close(handle);
}
