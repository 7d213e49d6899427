/*
 * Translates both ways between the flat entry that is encoded for the host and the MessageRecord
 * the plug-in works on. A message and its answer are two entries but one record, so reading runs
 * FromMessage first and then TakeAnswer on the record it returned, while ToEntry writes one of the
 * two parts at a time. Address lists are moved out of an entry on reading and cloned from the
 * record on writing. Attachments travel only as a count, given by the number of values in the
 * entry.
 */
#include "plugins/messages/model/MessageEntryRecord.h"

#include "foundation/FieldRecord.h"
#include "plugins/messages/model/MessageStore.h"

namespace {

// Ownership passes one address at a time: release() gives up the entry's pointer, the record owns
// it once an Add call returns true, and a refused address is deleted here because nobody else
// holds it. The source lists end up empty, which is why FromMessage needs a mutable entry.
void MoveLists(AddressLists* lists, MessageRecord* record)
{
    for (int list = 0; list < 3; ++list) {
        for (auto& entry : lists->lists[list]) {
            AddressEntry* taken = entry.release();
            const bool added = list == 0   ? record->AddTo(taken)
                               : list == 1 ? record->AddCc(taken)
                                           : record->AddBcc(taken);
            if (!added) delete taken;
        }
        lists->lists[list].clear();
    }
}

// Appends clones, so record and entry each own their addresses. The target lists must start empty,
// which ToEntry ensures by resetting the entry first. An address without a clone is left out.
void CopyLists(const MessageRecord& record, AddressLists* lists)
{
    const int counts[3] = {record.GetToCount(), record.GetCcCount(), record.GetBccCount()};
    for (int list = 0; list < 3; ++list) {
        for (int i = 0; i < counts[list]; ++i) {
            const AddressEntry* source = list == 0   ? record.GetTo(i)
                                         : list == 1 ? record.GetCc(i)
                                                     : record.GetBcc(i);
            AddressEntry* copy = CloneAddressEntry(source);
            if (copy) lists->lists[list].emplace_back(copy);
        }
    }
}

// The name text: a received mail's sender or a mail to send's sender text; for internal
// messages it is written but never read. A missing name is written empty.
const char* NameText(const MessageRecord& record, bool answer, int operation)
{
    // The choice depends on the operation as well as the kind: a plain message is added with its
    // receiver's name but changed or deleted with its sender's, while a mail to send gives the
    // receiver name in both cases.
    const char* name = nullptr;
    if (answer)
        name = record.GetReceiverName();
    else if (operation == kRecordAdd)
        name = record.GetKind() == MessageRecord::kKindReceivedMail ? record.GetSenderName()
                                                                    : record.GetReceiverName();
    else
        name = record.GetKind() == MessageRecord::kKindMailToSend ? record.GetReceiverName()
                                                                  : record.GetSenderName();
    return name != nullptr ? name : "";
}

// A record read from the store has no attached files, only their stored count: a change
// of it keeps that count. Above the most an entry holds, the entry is refused.
int32_t AttachmentCount(int32_t files, int32_t stored, int32_t most)
{
    // Returning most + 1 makes the excess visible to Encode. For a message, 300 files with most
    // 255 give 256 values, above kMaxValues; for an answer most is 254, so 255 plus the write time
    // is again 256.
    const int32_t count = files > 0 ? files : stored;
    return count > most ? most + 1 : count;
}

}  // namespace

namespace MessageEntryRecord {

std::unique_ptr<MessageRecord> FromMessage(MessageEntry& entry)
{
    std::unique_ptr<MessageRecord> record(new MessageRecord);
    record->SetKind(entry.kind);
    record->SetUrgent(entry.urgent);
    record->SetValidity(entry.validity);
    record->SetSenderId(entry.senderId);
    record->SetReceiverId(entry.receiverId);
    record->SetSentTime(TimeValue(entry.sentTime));
    record->SetSendTick(entry.sendTick);
    record->SetWriteTime(TimeValue(entry.time));
    record->SetMessageKey1(entry.key[0]);
    record->SetMessageKey2(entry.key[1]);
    record->SetMessageKey3(entry.key[2]);
    record->SetSubject(entry.subject.c_str());
    // The one name text of the entry lands in a different field by kind; for kinds 0 and 1 it is
    // dropped.
    if (entry.kind == MessageRecord::kKindReceivedMail)
        record->SetSenderAddress(entry.name.c_str());
    // A mail to send has its single stored time set as both write time and reply time, so display
    // by days and sorting by reply time treat it as dated, not as unanswered.
    if (entry.kind == MessageRecord::kKindMailToSend) {
        record->SetMailSender(entry.name.c_str());
        record->SetReplyTime(TimeValue(entry.time));
    }
    record->SetText(entry.text.c_str());
    MoveLists(&entry.addresses, record.get());
    record->SetAttachmentCount(entry.valueCount);
    return record;
}

// The entry's own key becomes the reply key. Its messageKey is not compared with the record here,
// so the caller must have picked the record that key names.
void TakeAnswer(const MessageEntry& entry, MessageRecord* record)
{
    record->SetAnswer(entry.answer);
    record->SetReplyUrgent(entry.replyUrgent);
    record->SetReplyTime(TimeValue(entry.time));
    record->SetReplyKey1(entry.key[0]);
    record->SetReplyKey2(entry.key[1]);
    record->SetReplyKey3(entry.key[2]);
    record->SetReplySubject(entry.subject.c_str());
    record->SetReplyText(entry.text.c_str());
    record->SetAnsweredBy(entry.answeredBy);
    // The first value is the message's write time, not an attachment: three values mean two
    // attachments.
    record->SetReplyAttachmentCount(entry.valueCount - 1);
}

int ToEntry(const MessageRecord& record, int part, int operation, MessageEntry* entry)
{
    const bool answer = part == MessageStore::kAnswerPart;
    const char* text = answer ? record.GetReplyText() : record.GetText();
    const char* subject = answer ? record.GetReplySubject() : record.GetSubject();
    const char* name = NameText(record, answer, operation);
    // Checked before the entry is reset, so a refused call leaves the caller's entry as it was. A
    // missing name is no reason to refuse.
    if (text == nullptr || subject == nullptr) return 0;
    *entry = MessageEntry();
    entry->entryKind = answer ? MessageEntry::kAnswer : MessageEntry::kMessage;
    entry->operation = operation;
    // A new entry keeps the key 0 0 0 from the reset.
    if (operation != kRecordAdd) {
        entry->key[0] = answer ? record.GetReplyKey1() : record.GetMessageKey1();
        entry->key[1] = answer ? record.GetReplyKey2() : record.GetMessageKey2();
        entry->key[2] = answer ? record.GetReplyKey3() : record.GetMessageKey3();
    }
    entry->sentTime = record.GetSentTime().GetValue();
    entry->sendTick = record.GetSendTick();
    entry->time = answer ? record.GetReplyTime().GetValue() : record.GetWriteTime().GetValue();
    entry->validity = record.GetValidity();
    entry->senderId = record.GetSenderId();
    entry->receiverId = record.GetReceiverId();
    entry->text = text;
    entry->subject = subject;
    entry->name = name;
    if (answer) {
        entry->answer = record.GetAnswer();
        entry->messageKey[0] = record.GetMessageKey1();
        entry->messageKey[1] = record.GetMessageKey2();
        entry->messageKey[2] = record.GetMessageKey3();
        entry->replyUrgent = record.GetReplyUrgent();
        entry->answeredBy = record.GetAnsweredBy();
        // One value more than there are attachments, so values[0] exists even for an answer
        // without any. Two attachments give the write time and two zeros.
        entry->values.assign(
            static_cast<size_t>(AttachmentCount(record.GetReplyAttachmentCount(),
                                                record.GetStoredReplyAttachmentCount(),
                                                MessageEntry::kMaxValues - 1)) +
                1,
            0);
        entry->values[0] = record.GetWriteTime().GetValue();
    } else {
        entry->kind = record.GetKind();
        entry->urgent = record.GetUrgent();
        entry->values.assign(static_cast<size_t>(AttachmentCount(record.GetAttachmentCount(),
                                                                 record.GetStoredAttachmentCount(),
                                                                 MessageEntry::kMaxValues)),
                             0);
    }
    entry->valueCount = static_cast<int32_t>(entry->values.size());
    CopyLists(record, &entry->addresses);
    return 1;
}

}  // namespace MessageEntryRecord
