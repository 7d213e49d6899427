/*
 * Keeps one user's messages in memory and carries changes to and from the data service. Load
 * queries the changed entries, decodes them and routes each to ApplyMessage or ApplyAnswer, which
 * update the records and tell the list model which rows to show or hide. Records sit in records_
 * by arrival, while order_ holds their indexes sorted by key for binary search. An answer without
 * its message waits in pendingAnswers_ until the message is added. Write only sends to the
 * service: the held records follow when a later Load returns the entry.
 */
#include "plugins/messages/model/MessageStore.h"

#include <chrono>
#include <thread>

#include "foundation/DataRequest.h"
#include "foundation/FieldRecord.h"
#include "foundation/protocol/DataItemName.h"
#include "plugins/messages/model/MessageEntryRecord.h"
#include "plugins/messages/model/MessageListModel.h"
#include "plugins/messages/model/NameCache.h"
#include "plugins/shared/datalink/DataServiceLink.h"

namespace {

const int kFolderFailed = -10;
const int kNotBuilt = -1;
// The other PC holds the record log for a moment only.
const std::chrono::milliseconds kRetryPause(20);

// The record key of the store's order, each part a signed 32-bit number.
struct OrderKey {
    int32_t parts[5];
};

OrderKey KeyOf(const MessageRecord& record)
{
    return {{record.GetSentTime().GetValue(), record.GetSendTick(), record.GetMessageKey1(),
             record.GetMessageKey2(), record.GetMessageKey3()}};
}

// The first differing part decides: sent time, then tick, then the three message keys. Values are
// compared, not subtracted, because the difference of two distant 32-bit numbers could overflow.
int CompareKeys(const OrderKey& first, const OrderKey& second)
{
    for (int i = 0; i < 5; ++i) {
        if (first.parts[i] != second.parts[i]) return first.parts[i] < second.parts[i] ? -1 : 1;
    }
    return 0;
}

// Compares the answer's own key. The message it belongs to is named separately, by sentTime,
// sendTick and messageKey.
bool SameAnswer(const MessageEntry& first, const MessageEntry& second)
{
    return first.key[0] == second.key[0] && first.key[1] == second.key[1] &&
           first.key[2] == second.key[2];
}

}  // namespace

// A version of 0x00020005 gives Build the numbers 2 and 5. The mask after the shift drops the sign
// bits a negative version would bring down.
MessageStore::MessageStore(DataServiceLink& link, NameCache& names, int32_t owner, int32_t number,
                           int32_t version, MessageListModel* model)
    : link_(link),
      names_(names),
      model_(model),
      owner_(owner),
      number_(number),
      itemName_(DataItemName::Build("message", (version >> 16) & 0xFFFF, version & 0xFFFF)),
      order_(10)
{
}

int MessageStore::SetActive(int flag)
{
    if (flag != 0 && flag != 1) return 0;
    active_ = flag == 1;
    return 1;
}

int32_t MessageStore::GetOrdered(int position) const
{
    if (order_.GetCount() == 0) return -1;
    if (position < 0 || position >= order_.GetCount()) position = 0;
    return order_.GetAt(position);
}

MessageRecord* MessageStore::GetRecord(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(records_.size())) return nullptr;
    return records_[static_cast<size_t>(index)].get();
}

int MessageStore::Load()
{
    if (!active_) return -1;
    DataRequest request(kRecordKindMessage, itemName_.c_str(), owner_);
    request.SetKeys(owner_, 0, 0, 0);
    // Blocks are freed after a refused query too. watched_ is set only past this point, so Release
    // does not call the host for an item that was never loaded.
    if (link_.Query(&request, kQueryChanges) == 0) {
        link_.FreeBlocks(&request);
        return -1;
    }
    watched_ = true;
    const int count = request.GetBlockCount();
    for (int i = 0; i < count; ++i) {
        MessageEntry entry;
        // An entry that does not decode whole, or names no operation, is no message: it is
        // left alone.
        if (MessageEntryFormat::Decode(request.GetBlock(i),
                                       static_cast<int32_t>(request.GetBlockLength(i)),
                                       &entry) != 1 ||
            entry.operation < kRecordAdd || entry.operation > kRecordDelete)
            continue;
        if (entry.entryKind == MessageEntry::kMessage)
            ApplyMessage(entry);
        else
            ApplyAnswer(entry);
    }
    link_.FreeBlocks(&request);
    // Counts the returned blocks, including those skipped above, so it is not the number of
    // records changed.
    return count;
}

// The held record is found by key alone. A change for a message not held is added like a new one,
// and a deletion of one not held does nothing.
void MessageStore::ApplyMessage(MessageEntry& entry)
{
    std::unique_ptr<MessageRecord> record = MessageEntryRecord::FromMessage(entry);
    const int position = FindEntry(*record);
    if (entry.operation == kRecordDelete) {
        if (position >= 0) RemoveRecord(position);
        return;
    }
    // Must come before the record is added or put in place, as both steps may show its row with
    // these names.
    FillNames(record.get());
    if (position < 0) {
        AddRecord(std::move(record));
        return;
    }
    if (entry.operation == kRecordChange) {
        ReplaceRecord(position, std::move(record));
        return;
    }
    // The message is held already (most often this PC's own store coming back): the list
    // shows it once.
    ShowRecord(order_.GetAt(position));
}

void MessageStore::ApplyAnswer(MessageEntry& entry)
{
    const int position = FindEntry(entry.sentTime, entry.sendTick, entry.messageKey);
    if (entry.operation == kRecordDelete) {
        if (position >= 0) {
            ClearAnswer(position);
            return;
        }
        // The deleted answer may still be waiting for its message. Left in the list, it would be
        // merged when the message arrives.
        for (size_t i = 0; i < pendingAnswers_.size(); ++i) {
            if (SameAnswer(pendingAnswers_[i], entry)) {
                pendingAnswers_.erase(pendingAnswers_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        return;
    }
    if (position >= 0) {
        MergeAnswer(position, entry);
        return;
    }
    // The message is not here (yet): another user's store or a later load may bring it. The
    // answer is kept, and never deleted from the shared store on this store's say.
    for (MessageEntry& pending : pendingAnswers_) {
        if (SameAnswer(pending, entry)) {
            // Leaves at most one waiting answer per key, the latest. The entry is moved from here,
            // so it must not be read afterwards.
            pending = std::move(entry);
            return;
        }
    }
    pendingAnswers_.push_back(std::move(entry));
}

bool MessageStore::MergeAnswer(int position, const MessageEntry& answer)
{
    const int32_t index = order_.GetAt(position);
    MessageRecord* held = GetRecord(index);
    // An answer written for an older version of its message is ignored.
    if (answer.values.empty() || held->GetWriteTime().GetValue() != answer.values[0]) return false;
    // The row goes before the record changes, while the record still has the values it was shown
    // with. ShowRecord then asks IsShown again, so a merged answer can bring the message into the
    // list or keep it out.
    HideRecord(*held);
    MessageEntryRecord::TakeAnswer(answer, held);
    ShowRecord(index);
    return true;
}

void MessageStore::ClearAnswer(int position)
{
    const int32_t index = order_.GetAt(position);
    MessageRecord* held = GetRecord(index);
    HideRecord(*held);
    // The answer's choice, subject, author and attachment count stay, as they always did.
    held->SetReplyTime(TimeValue(0));
    held->SetReplyKey1(0);
    held->SetReplyKey2(0);
    held->SetReplyKey3(0);
    held->SetReplyText("");
    held->SetReplyUrgent(0);
    ShowRecord(index);
}

void MessageStore::TakePendingAnswers(int position)
{
    const MessageRecord& held = *GetRecord(order_.GetAt(position));
    const int32_t key[3] = {held.GetMessageKey1(), held.GetMessageKey2(), held.GetMessageKey3()};
    // The index advances only when nothing is erased, since erase moves the next answer into slot
    // i.
    for (size_t i = 0; i < pendingAnswers_.size();) {
        const MessageEntry& pending = pendingAnswers_[i];
        if (pending.sentTime == held.GetSentTime().GetValue() &&
            pending.sendTick == held.GetSendTick() && pending.messageKey[0] == key[0] &&
            pending.messageKey[1] == key[1] && pending.messageKey[2] == key[2]) {
            // pending refers into pendingAnswers_, so the merge has to precede the erase. The
            // answer leaves the list even when MergeAnswer refuses it for another write time.
            MergeAnswer(position, pending);
            pendingAnswers_.erase(pendingAnswers_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void MessageStore::AddRecord(std::unique_ptr<MessageRecord> record)
{
    const OrderKey key = KeyOf(*record);
    const int32_t index = static_cast<int32_t>(records_.size());
    records_.push_back(std::move(record));
    // Entries mostly arrive in key order: the walk from the end is short.
    int position = order_.GetCount();
    // Stops behind the last key that is not greater. With sent times 10, 20 and 30 held and 25
    // arriving, position goes from 3 to 2 and the new index is inserted before 30.
    while (position > 0 && CompareKeys(KeyOf(*GetRecord(order_.GetAt(position - 1))), key) > 0)
        --position;
    order_.InsertAt(position, index);
    if (model_ && model_->IsShown(GetRecord(index), owner_)) ShowRecord(index);
    // Needs the insertion above, because the position is resolved through order_.
    TakePendingAnswers(position);
}

void MessageStore::ReplaceRecord(int position, std::unique_ptr<MessageRecord> record)
{
    // The new record has the key the old one was found by, so it takes over both index and
    // position: the order stays sorted and an index the model was given still leads to this
    // message.
    const int32_t index = order_.GetAt(position);
    MessageRecord* held = GetRecord(index);
    // A received mail keeps its answer part; a changed internal message drops it.
    if (held->GetKind() == MessageRecord::kKindReceivedMail) {
        record->SetReplyKey1(held->GetReplyKey1());
        record->SetReplyKey2(held->GetReplyKey2());
        record->SetReplyKey3(held->GetReplyKey3());
        record->SetReplyTime(held->GetReplyTime());
        if (held->GetReplyText()) record->SetReplyText(held->GetReplyText());
        record->SetAnswer(held->GetAnswer());
        record->SetReplyUrgent(held->GetReplyUrgent());
        if (held->GetReplySubject()) record->SetReplySubject(held->GetReplySubject());
        record->SetReplyAttachmentCount(held->GetStoredReplyAttachmentCount());
    }
    // Hiding needs the old record, and the assignment below destroys it; held must not be used
    // after that.
    HideRecord(*held);
    records_[static_cast<size_t>(index)] = std::move(record);
    if (model_ && model_->IsShown(GetRecord(index), owner_)) ShowRecord(index);
    TakePendingAnswers(position);
}

void MessageStore::RemoveRecord(int position)
{
    const int32_t index = order_.GetAt(position);
    HideRecord(*GetRecord(index));
    // The slot is emptied, not erased: erasing would shift all later indexes, which order_ and the
    // model use.
    records_[static_cast<size_t>(index)].reset();
    order_.RemoveAt(position);
}

void MessageStore::ShowRecord(int32_t index)
{
    if (model_ && model_->IsShown(GetRecord(index), owner_)) model_->AddRow(number_, index);
}

void MessageStore::HideRecord(const MessageRecord& record)
{
    if (model_) model_->RemoveRow(record, number_);
}

// Binary search for the first position whose key is not lower than the wanted one, or the count
// when all are lower. With sent times 10, 20 and 30 and 20 wanted, the range 0..3 tests position 1
// and shrinks to 0..1, then tests position 0 and ends at 1. It relies on order_ being sorted and
// on no position pointing to an empty slot.
int32_t MessageStore::FirstNotLower(int32_t sentTime, int32_t sendTick, const int32_t* key) const
{
    const OrderKey wanted = {{sentTime, sendTick, key[0], key[1], key[2]}};
    int32_t low = 0;
    int32_t high = order_.GetCount();
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (CompareKeys(KeyOf(*GetRecord(order_.GetAt(middle))), wanted) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int MessageStore::FindEntry(int32_t sentTime, int32_t sendTick, const int32_t* messageKey) const
{
    const int32_t position = FirstNotLower(sentTime, sendTick, messageKey);
    // The search yields only where the key would stand, so the end must be ruled out before the
    // record there is compared for equality.
    if (position >= order_.GetCount()) return -1;
    const OrderKey wanted = {{sentTime, sendTick, messageKey[0], messageKey[1], messageKey[2]}};
    return CompareKeys(KeyOf(*GetRecord(order_.GetAt(position))), wanted) == 0 ? position : -1;
}

int MessageStore::FindEntry(const MessageRecord& record) const
{
    const int32_t key[3] = {record.GetMessageKey1(), record.GetMessageKey2(),
                            record.GetMessageKey3()};
    return FindEntry(record.GetSentTime().GetValue(), record.GetSendTick(), key);
}

int MessageStore::FindSameSend(int32_t sentTime, int32_t sendTick, int position, int* first,
                               int* last) const
{
    if (sentTime < 1 || sendTick < 0 || first == nullptr || last == nullptr || position < 0 ||
        position >= order_.GetCount())
        return 0;
    // Sent time and tick lead the sort order, so records sharing both are neighbours and walking
    // outwards from position finds them all.
    auto same = [&](int at) {
        const MessageRecord& record = *GetRecord(order_.GetAt(at));
        return record.GetSentTime().GetValue() == sentTime && record.GetSendTick() == sendTick;
    };
    if (!same(position)) return 0;
    *first = position;
    *last = position;
    while (*first > 0 && same(*first - 1)) --*first;
    while (*last + 1 < order_.GetCount() && same(*last + 1)) ++*last;
    return 1;
}

int MessageStore::Write(const MessageRecord& record, int part, int operation, int32_t* keyOut)
{
    if ((part != kMessagePart && part != kAnswerPart) || operation < kRecordAdd ||
        operation > kRecordDelete)
        return 1;
    MessageEntry entry;
    std::vector<uint8_t> bytes;
    // Nothing has been sent when either step fails, and keyOut is left untouched.
    if (MessageEntryRecord::ToEntry(record, part, operation, &entry) != 1 ||
        MessageEntryFormat::Encode(entry, itemName_.c_str(), &bytes) != 1)
        return kNotBuilt;
    return Send(&bytes, operation, record.GetSenderId(), keyOut);
}

// Only the folder's failure, -10, is sent again: at most eleven Store calls with ten pauses of 20
// ms, about 200 ms of waiting that blocks the calling thread. A server failure returns at once.
// The result -3 means the block could not be added and nothing was sent.
int MessageStore::Send(std::vector<uint8_t>* entry, int operation, int32_t owner, int32_t* keyOut)
{
    DataRequest request(kRecordKindMessage, itemName_.c_str(), owner);
    request.SetKeys(owner, 0, 0, 0);
    if (request.AddBlock(entry->data(), static_cast<unsigned>(entry->size())) < 0) return -3;
    int result = static_cast<int>(link_.Store(&request));
    for (int retry = 0; retry < kFolderRetries && result == kFolderFailed; ++retry) {
        std::this_thread::sleep_for(kRetryPause);
        result = static_cast<int>(link_.Store(&request));
    }
    if (operation == kRecordAdd && keyOut != nullptr) {
        // The host wrote the key it assigned into the block in place.
        MessageEntry stored;
        // Reads the request's block, so it must run before Clear. A block that does not decode
        // gives three zero keys. The keys are filled whatever the result, so a caller has to check
        // the result first.
        const bool read =
            MessageEntryFormat::Decode(
                request.GetBlock(0), static_cast<int32_t>(request.GetBlockLength(0)), &stored) == 1;
        for (int i = 0; i < 3; ++i) keyOut[i] = read ? stored.key[i] : 0;
    }
    // The block is this side's own: it frees it itself.
    request.Clear();
    return result;
}

void MessageStore::Release()
{
    if (watched_) {
        DataRequest request(kRecordKindMessage, itemName_.c_str(), owner_);
        request.SetKeys(owner_, 0, 0, 0);
        link_.Release(&request);
        watched_ = false;
    }
    // Runs even when the item was not watched, since the records and waiting answers go in either
    // case.
    Clear();
}

void MessageStore::Clear()
{
    // Rows are removed while the records still exist, as HideRecord takes the record itself; the
    // containers are emptied afterwards.
    for (int position = order_.GetCount() - 1; position >= 0; --position)
        HideRecord(*GetRecord(order_.GetAt(position)));
    records_.clear();
    order_.RemoveAll();
    pendingAnswers_.clear();
}

// The sender's section and name go into ShortText1 and SenderAddress, the receiver's into
// ShortText2 and MailSender. For a kind that is skipped, the texts already in the record stay as
// they are.
void MessageStore::FillNames(MessageRecord* record)
{
    if (record->GetKind() != MessageRecord::kKindReceivedMail) {
        record->SetShortText1(names_.SectionName(record->GetSenderId()).c_str());
        record->SetSenderAddress(names_.UserName(record->GetSenderId()).c_str());
    }
    if (record->GetKind() != MessageRecord::kKindMailToSend) {
        record->SetShortText2(names_.SectionName(record->GetReceiverId()).c_str());
        record->SetMailSender(names_.UserName(record->GetReceiverId()).c_str());
    }
}
