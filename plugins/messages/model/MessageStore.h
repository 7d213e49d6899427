#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugins/messages/model/MessageEntry.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/ValueArray.h"

class DataServiceLink;
class MessageListModel;
class NameCache;

// The plug-in's copy of one user's message item ("message" and the host's version, kind 2,
// owner the user): the messages the user sent and those addressed to the user, each with
// its answer merged in. Loads bring it up to date with the entries that arrived, changed or
// were deleted since the previous load; records are kept in arrival order (a deleted one
// leaves an empty slot, so indexes stay valid) and in key order (sentTime, sendTick and the
// message key). The list model that owns the store hears of every record to show or hide.
class MessageStore {
public:
    static const int kMessagePart = 1;
    static const int kAnswerPart = 2;
    // A write that the shared folder refused (another PC was writing) is sent again.
    static const int kFolderRetries = 10;

    // The version has the major in its high 16 bits and the minor in its low 16 bits. model
    // may be null: the store then keeps its records without a list.
    MessageStore(DataServiceLink& link, NameCache& names, int32_t owner, int32_t number,
                 int32_t version, MessageListModel* model);

    bool IsActive() const { return active_; }
    // The host watches the item: it was loaded and not released since.
    bool IsWatched() const { return watched_; }
    // 0 or 1; other values are refused (0).
    int SetActive(int flag);
    int32_t GetOwner() const { return owner_; }
    int32_t GetNumber() const { return number_; }
    const std::string& ItemName() const { return itemName_; }

    // Records in key order: their count, and the record index at a position (the first for
    // a position outside the order; -1 when empty).
    int GetCount() const { return order_.GetCount(); }
    int32_t GetOrdered(int position) const;
    // The record at an index of arrival; null for an empty slot or an index outside.
    MessageRecord* GetRecord(int32_t index) const;

    // The number of entries the host returned, or -1 when the store is inactive or the host
    // refused the query. An entry that does not decode is skipped whole.
    int Load();
    // Writes the message part (1) or the answer part (2) of record as a new entry (0), a
    // change (1) or a deletion (2) to the sender's item. The host's answer: 0 stored, 10 or
    // 20 when another user deleted the entry meanwhile, -10 or -20 when the folder or the
    // server failed; -1 when the entry cannot be built, 1 for a bad part or operation. A new
    // entry's key comes back in keyOut when given.
    int Write(const MessageRecord& record, int part, int operation, int32_t* keyOut = nullptr);

    // The position in key order of the held record with the record's key, or -1.
    int FindEntry(const MessageRecord& record) const;
    int FindEntry(int32_t sentTime, int32_t sendTick, const int32_t* messageKey) const;
    // From a position holding that sentTime and sendTick, the first and last adjacent
    // positions that hold the same pair (copies of one message to several users). 0 when
    // refused (sentTime < 1, sendTick < 0, or the position holds another pair).
    int FindSameSend(int32_t sentTime, int32_t sendTick, int position, int* first, int* last) const;

    // Stops watching the item in the host and forgets every record.
    void Release();
    void Clear();
    // Section and user names of the sender (unless a received mail) and of the receiver
    // (unless a mail to send), from the organisation.
    void FillNames(MessageRecord* record);
    // Answers whose message this store does not hold (yet): kept, never deleted.
    int GetPendingAnswerCount() const { return static_cast<int>(pendingAnswers_.size()); }

private:
    void ApplyMessage(MessageEntry& entry);
    void ApplyAnswer(MessageEntry& entry);
    void AddRecord(std::unique_ptr<MessageRecord> record);
    void ReplaceRecord(int position, std::unique_ptr<MessageRecord> record);
    void RemoveRecord(int position);
    // Merges an answer into the held record at the position; false when the message was
    // rewritten after it was answered.
    bool MergeAnswer(int position, const MessageEntry& answer);
    void ClearAnswer(int position);
    void TakePendingAnswers(int position);
    void ShowRecord(int32_t index);
    void HideRecord(const MessageRecord& record);
    int32_t FirstNotLower(int32_t sentTime, int32_t sendTick, const int32_t* key) const;
    int Send(std::vector<uint8_t>* entry, int operation, int32_t owner, int32_t* keyOut);

    DataServiceLink& link_;    // the data service the item is read and written through
    NameCache& names_;         // the users' names, for the records' senders and answerers
    MessageListModel* model_;  // hears of every record to show or hide; null: none
    int32_t owner_;            // the user whose item this is
    int32_t number_;           // the store's number in the model
    std::string itemName_;     // "message" and the host's version
    bool active_ = false;      // loads answer -1 while inactive
    // The host watches the item once it was loaded, until it is released.
    bool watched_ = false;
    std::vector<std::unique_ptr<MessageRecord>> records_;
    ValueArray order_;
    std::vector<MessageEntry> pendingAnswers_;
};
