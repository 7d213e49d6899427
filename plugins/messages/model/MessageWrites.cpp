/*
 * Carries out the message window's writes: new messages, mails, answers, changes and deletions,
 * together with their attachments. Each operation finds a MessageStore, writes the entry through
 * it, and writes or deletes the attachment items under the entry's key. Folder and server failures
 * are offered to the user for retry through WriteFeedback, which also shows progress and the busy
 * state. Operations that changed something usually end with FetchAndFire. Received mails come from
 * mail_ and mails to send are queued there; without it, nothing is received or queued.
 */
#include "plugins/messages/model/MessageWrites.h"

#include "foundation/FieldRecord.h"
#include "plugins/messages/model/AttachedFile.h"
#include "plugins/messages/model/MessageListModel.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/MessageStore.h"
#include "plugins/messages/model/WriteNoticeIds.h"
#include "foundation/LocalTime.h"

#include <functional>
#include <memory>

namespace {

// The store's answers.
const int kStored = 0;
const int kDeletedMeanwhile = 10;
const int kChangedMeanwhile = 20;
const int kFolderFailed = -10;
const int kServerFailed = -20;

// The folder's failure comes back only after the store's own retries, and is as much a
// failure as the server's: both are offered for retry.
bool Failed(int result)
{
    return result == kFolderFailed || result == kServerFailed;
}

void SetMessageKeys(MessageRecord* record, const int32_t* keys)
{
    record->SetMessageKey1(keys[0]);
    record->SetMessageKey2(keys[1]);
    record->SetMessageKey3(keys[2]);
}

void SetReplyKeys(MessageRecord* record, const int32_t* keys)
{
    record->SetReplyKey1(keys[0]);
    record->SetReplyKey2(keys[1]);
    record->SetReplyKey3(keys[2]);
}

// Keeps only the first 255 attached files of a record that holds more.
void KeepStorableAttachments(MessageRecord* record)
{
    // The files are copied first, because ClearAttachments empties the record they are read from.
    // The record must hold at least kMostItems files, as the loop uses each one without a null
    // check.
    std::vector<std::unique_ptr<AttachedFile>> kept;
    for (int i = 0; i < AttachmentItems::kMostItems; ++i) {
        const AttachedFile* file = record->GetAttachment(i);
        kept.emplace_back(new AttachedFile(file->GetName(), file->GetSize(), file->GetData()));
    }
    record->ClearAttachments();
    for (auto& file : kept) {
        // An accepted file belongs to the record from then on, so release keeps kept from deleting
        // it too. A refused one is freed with kept.
        if (record->AddAttachment(file.get())) file.release();
    }
    record->SetAttachmentCount(record->GetAttachmentCount());
}

// Ends the hourglass however the operation ends.
class Busy {
public:
    explicit Busy(WriteFeedback& feedback) : feedback_(feedback) { feedback_.BeginBusy(); }
    ~Busy() { feedback_.EndBusy(); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    WriteFeedback& feedback_;
};

}  // namespace

MessageWrites::MessageWrites(DataServiceLink& link, MessageListModel& model, int32_t userId,
                             WriteFeedback& feedback)
    : link_(link), model_(model), userId_(userId), feedback_(feedback), attachments_(link, userId)
{
}

// An index out of range is refused silently; only a failed write is told to the user.
int MessageWrites::WriteAttachment(const AttachedFile& file, int index, const int32_t* keys)
{
    if (index < 0 || index >= AttachmentItems::kMostItems) return 0;
    if (attachments_.Write(file, index, keys) == 1) return 1;
    feedback_.Tell(IDS_QUELM_ATTACHMENT_WRITE_FAILED);
    return 0;
}

int MessageWrites::ReadAttachments(MessageRecord* record, int part)
{
    Busy busy(feedback_);
    if (attachments_.Read(record, part) == 1) return 1;
    feedback_.Tell(IDS_QUELM_ATTACHMENT_READ_FAILED);
    return 0;
}

int MessageWrites::DeleteAttachments(const MessageRecord& record, int part)
{
    return attachments_.Delete(record, part);
}

// Repeats the same write until it no longer fails or the user declines another try. The result may
// therefore still be a failure, or a refusal such as 10, 20 or -1 that is not offered for retry,
// so callers compare it with kStored or pass it to Failed. keys may be null when no new key is
// wanted.
int MessageWrites::WriteRetrying(MessageStore& store, const MessageRecord& record, int part,
                                 int operation, int noticeId, int32_t* keys)
{
    for (;;) {
        const int result = store.Write(record, part, operation, keys);
        if (!Failed(result) || feedback_.AskRetry(noticeId) != 1) return result;
    }
}

int MessageWrites::StoreReceivedMail()
{
    if (mail_ == nullptr) return 0;
    int stored = 0;
    // The count is taken once, so mails that arrive during the loop wait for the next call.
    const int waiting = mail_->GetReceivedCount();
    for (int n = 0; n < waiting; ++n) {
        MessageRecord mail;
        SpoolEntry* entry = mail_->FetchReceived(&mail);
        if (entry == nullptr) break;
        if (mail.GetAttachmentCount() > AttachmentItems::kMostItems) {
            feedback_.Log("received mail with " + std::to_string(mail.GetAttachmentCount()) +
                          " attachments stored with its first 255");
            KeepStorableAttachments(&mail);
        }
        MessageStore* store = model_.FindStore(mail.GetReceiverId());
        // A mail for a user without a store here is passed over without ReleaseReceived and does
        // not stop the ones behind it.
        if (store == nullptr) continue;
        for (;;) {
            // The mail is released only after its entry and all its attachments are stored; until
            // then the receive box still has it.
            if (StoreOneMail(*store, &mail) == 1) {
                mail_->ReleaseReceived(entry);
                ++stored;
                break;
            }
            // Cancel leaves the mail in the receive box for a later tick.
            if (feedback_.AskRetry(IDS_QUELM_MAIL_SAVE_FAILED) != 1) break;
        }
    }
    // One stored mail is enough for 1, even if others were cancelled.
    return stored > 0 ? 1 : 0;
}

// The entry and then its items; a failure of either takes back what was written.
int MessageWrites::StoreOneMail(MessageStore& store, MessageRecord* mail)
{
    int32_t keys[3] = {};
    if (store.Write(*mail, MessageStore::kMessagePart, kRecordAdd, keys) != kStored) return 0;
    const int count = mail->GetAttachmentCount();
    const int written = attachments_.WriteAll(*mail, MessageStore::kMessagePart, keys);
    // A smaller number means the items broke off partway. The entry and the items already written
    // are then removed, so that the caller's retry starts afresh and leaves no second, incomplete
    // copy.
    if (written == count) {
        // The mail takes the key of its stored entry only on success; a retry starts with the keys
        // it came with.
        SetMessageKeys(mail, keys);
        return 1;
    }
    TakeBack(store, mail, keys, written);
    return 0;
}

// Deletes an entry just added under keys, with its first items.
void MessageWrites::TakeBack(MessageStore& store, MessageRecord* record, const int32_t* keys,
                             int items)
{
    // The deletion addresses the entry through the record's message keys. They are switched to the
    // added entry's key for that one call and put back, so the caller's record is unchanged. With
    // items at 3, attachment items 0 to 2 are deleted.
    int32_t own[3] = {};
    AttachmentItems::PartKeys(*record, MessageStore::kMessagePart, own);
    SetMessageKeys(record, keys);
    store.Write(*record, MessageStore::kMessagePart, kRecordDelete);
    SetMessageKeys(record, own);
    attachments_.DeleteItems(0, items, keys);
}

int MessageWrites::WriteNewMessage(const std::vector<int32_t>& receivers,
                                   std::vector<int32_t>* failed, MessageRecord* record)
{
    MessageStore* store = record ? model_.FindStore(record->GetSenderId()) : nullptr;
    if (store == nullptr) return 0;
    Busy busy(feedback_);
    feedback_.BeginProgress(IDS_QUELM_NEW_MESSAGE_CAPTION, static_cast<int>(receivers.size()));
    int32_t keys[3] = {};
    int done = 0;
    bool cancelled = false;
    for (int32_t receiver : receivers) {
        feedback_.StepProgress(++done);
        record->SetReceiverId(receiver);
        for (;;) {
            const int result = store->Write(*record, MessageStore::kMessagePart, kRecordAdd, keys);
            if (result >= 0) break;
            // The receiver is listed before the question, so it stays listed on cancel, and a
            // retry takes it off again. With receivers 4, 5 and 6, where 5 fails and the user
            // cancels, 4 is written, failed holds 5, and 6 is neither written nor listed.
            if (failed) failed->push_back(receiver);
            // A negative result outside the two failures, such as -1 for an entry that cannot be
            // built, is not offered for retry. The receiver stays in failed and the loop goes on,
            // so the method can return 1 with failed not empty.
            if (!Failed(result)) break;
            if (feedback_.AskRetry(IDS_QUELM_CREATE_FAILED) == 1) {
                if (failed) failed->pop_back();
                continue;
            }
            cancelled = true;
            break;
        }
        if (cancelled) break;
    }
    feedback_.EndProgress();
    feedback_.FetchAndFire();
    // One record serves all receivers and has room for one key, so after several writes it does
    // not identify the earlier copies.
    SetMessageKeys(record, keys);
    return cancelled ? 0 : 1;
}

int MessageWrites::CreateMail(const std::vector<MailRow>& rows, MessageRecord* record, int mode)
{
    if (record == nullptr) return 0;
    record->SetSenderId(userId_);
    record->SetReceiverId(userId_);
    record->SetKind(MessageRecord::kKindMailToSend);
    MessageStore* store = model_.FindStore(userId_);
    if (store == nullptr) return 0;
    const int notice = mode == kForwardMail         ? IDS_QUELM_MAIL_FORWARD_FAILED
                       : mode == kForwardAnswerMail ? IDS_QUELM_REPLY_MAIL_FORWARD_FAILED
                                                    : IDS_QUELM_MAIL_CREATE_FAILED;
    Busy busy(feedback_);
    struct Written {
        int32_t keys[3];
        int items;
    };
    // Remembers the key and item count of each stored row, which TakeBack needs to undo them. The
    // record alone cannot tell, as each row reuses it.
    std::vector<Written> written;
    int32_t keys[3] = {};
    for (const MailRow& row : rows) {
        record->SetMailSender(row.text.c_str());
        record->SetValidity(row.value);
        const int result =
            WriteRetrying(*store, *record, MessageStore::kMessagePart, kRecordAdd, notice, keys);
        // Any answer but stored ends the creation, including those WriteRetrying does not ask
        // about. Rows one and two are removed again when row three fails, and the window is
        // refreshed only if there was something to remove.
        if (result != kStored) {
            // Cancelled: what this creation stored would stay a mail that is never sent.
            for (Written& entry : written) TakeBack(*store, record, entry.keys, entry.items);
            if (!written.empty()) feedback_.FetchAndFire();
            return 0;
        }
        const int items = attachments_.WriteAll(*record, MessageStore::kMessagePart, keys);
        written.push_back({{keys[0], keys[1], keys[2]}, items});
    }
    QueueMail(record);
    SetMessageKeys(record, keys);
    feedback_.FetchAndFire();
    return 1;
}

int MessageWrites::WriteAnswerMail(MessageRecord* record)
{
    if (mail_ == nullptr || record == nullptr) return 0;
    MessageStore* store = model_.FindStore(record->GetReceiverId());
    if (store == nullptr) return 0;
    Busy busy(feedback_);
    int32_t keys[3] = {};
    const int result = WriteRetrying(*store, *record, MessageStore::kAnswerPart, kRecordAdd,
                                     IDS_QUELM_REPLY_MAIL_CREATE_FAILED, keys);
    if (result != kStored) return 0;
    // The reply keys are set before the record is queued, so what is queued already names its
    // stored answer. A failed write returns earlier and queues nothing.
    SetReplyKeys(record, keys);
    attachments_.WriteAll(*record, MessageStore::kAnswerPart, keys);
    mail_->Queue(*record);
    feedback_.FetchAndFire();
    return 1;
}

int MessageWrites::WriteAnswer(MessageRecord* record, int32_t previousReplyTime)
{
    MessageStore* store = record ? model_.FindStore(record->GetSenderId()) : nullptr;
    if (store == nullptr) return 0;
    Busy busy(feedback_);
    // The caller passes the reply time from before the edit: 0 means there was no answer yet and
    // adds one, any other value changes the existing entry.
    const bool change = previousReplyTime != 0;
    int32_t keys[3] = {};
    const int result = WriteRetrying(
        *store, *record, MessageStore::kAnswerPart, change ? kRecordChange : kRecordAdd,
        change ? IDS_QUELM_REPLY_CHANGE_FAILED : IDS_QUELM_REPLY_CREATE_FAILED, keys);
    // The entry is gone or was altered by someone else, so repeating the write would not help. The
    // user is told and the window is brought up to date.
    if (result == kDeletedMeanwhile || result == kChangedMeanwhile) {
        feedback_.Tell(IDS_QUELM_REPLY_ALREADY_DELETED);
        feedback_.FetchAndFire();
        return 0;
    }
    if (result != kStored) return 0;
    // The store fills keys only for an added entry. After a change they are still zero and would
    // wipe out the record's reply keys.
    if (!change) SetReplyKeys(record, keys);
    feedback_.FetchAndFire();
    return 1;
}

int MessageWrites::DeleteAnswer(MessageStore* store, const MessageRecord& record)
{
    if (store == nullptr) return 0;
    Busy busy(feedback_);
    const int notice =
        record.IsMail() ? IDS_QUELM_REPLY_MAIL_DELETE_FAILED : IDS_QUELM_REPLY_DELETE_FAILED;
    const int result =
        WriteRetrying(*store, record, MessageStore::kAnswerPart, kRecordDelete, notice, nullptr);
    // An answer that another user already deleted counts as success. Attachments go after the
    // entry, so a failed deletion leaves the answer with its files.
    if (Failed(result)) return 0;
    attachments_.Delete(record, MessageStore::kAnswerPart);
    feedback_.FetchAndFire();
    return 1;
}

int MessageWrites::RewritePart(MessageRecord* record, int part)
{
    if (record == nullptr) return 0;
    const bool answer = part == MessageStore::kAnswerPart;
    MessageStore* store =
        model_.FindStore(answer ? record->GetReceiverId() : record->GetSenderId());
    if (store == nullptr) return 0;
    Busy busy(feedback_);
    // The stored count follows the files that are left; the items past them go only once the
    // part and its remaining items are written, so that a refused write loses nothing.
    const int before =
        answer ? record->GetStoredReplyAttachmentCount() : record->GetStoredAttachmentCount();
    const int left = answer ? record->GetReplyAttachmentCount() : record->GetAttachmentCount();
    if (answer)
        record->SetReplyAttachmentCount(left);
    else
        record->SetAttachmentCount(left);
    const int result = WriteRetrying(*store, *record, part, kRecordChange,
                                     IDS_QUELM_ATTACHMENT_DELETE_FAILED, nullptr);
    int done = 0;
    if (result == kDeletedMeanwhile) {
        feedback_.Tell(IDS_QUELM_ALREADY_DELETED);
    } else if (result == kStored) {
        int32_t keys[3] = {};
        AttachmentItems::PartKeys(*record, part, keys);
        // With five stored files and three left, items 0 to 2 are written anew and DeleteItems
        // then gets 3 and 5, removing items 3 and 4. If fewer than three could be written, the old
        // items stay and the method returns 0, though the part itself is stored with the new
        // count.
        if (attachments_.WriteAll(*record, part, keys) == left) {
            attachments_.DeleteItems(left, before, keys);
            done = 1;
        }
    }
    if (result != kStored) {
        // The record goes on with what is stored.
        if (answer)
            record->SetReplyAttachmentCount(before);
        else
            record->SetAttachmentCount(before);
    }
    // A deleted part also needs a refresh, as the window still shows it; after a folder or server
    // failure nothing has changed.
    if (!Failed(result)) feedback_.FetchAndFire();
    return done;
}

// Deletes the answer first and the message second, each followed by its attachments. If the answer
// fails, the message is not touched. A retry begins again with the answer, even one deleted on the
// first try; the store's reply that it is already gone is no failure, so the loop moves on to the
// message. The result is 0 only when the user declines a retry.
int MessageWrites::DeleteEntry(MessageStore& store, const MessageRecord& entry, int noticeId)
{
    for (;;) {
        int result = kStored;
        if (entry.GetReplyTime().GetValue() != 0) {
            result = store.Write(entry, MessageStore::kAnswerPart, kRecordDelete);
            if (!Failed(result)) attachments_.Delete(entry, MessageStore::kAnswerPart);
        }
        if (!Failed(result)) {
            result = store.Write(entry, MessageStore::kMessagePart, kRecordDelete);
            if (!Failed(result)) attachments_.Delete(entry, MessageStore::kMessagePart);
        }
        if (!Failed(result)) return 1;
        if (feedback_.AskRetry(noticeId) != 1) return 0;
    }
}

int MessageWrites::EachWithProgress(int captionId, const std::vector<const MessageRecord*>& entries,
                                    const std::function<int(const MessageRecord&)>& write)
{
    Busy busy(feedback_);
    feedback_.BeginProgress(captionId, static_cast<int>(entries.size()));
    int done = 0;
    // Starting at 1 lets an empty list, or one of null entries only, count as completed.
    int completed = 1;
    for (const MessageRecord* entry : entries) {
        feedback_.StepProgress(++done);
        // A null entry still moves the progress on, so the steps match the total given to
        // BeginProgress.
        if (entry == nullptr) continue;
        completed = write(*entry);
        // The first result other than 1 stops the run and is returned as it is. Entries handled
        // before it are not undone.
        if (completed != 1) break;
    }
    feedback_.FetchAndFire();
    feedback_.EndProgress();
    return completed;
}

int MessageWrites::DeleteWithProgress(const std::vector<const MessageRecord*>& entries,
                                      MessageStore* store)
{
    if (store == nullptr) return 0;
    return EachWithProgress(
        IDS_QUELM_DELETE_PROGRESS_CAPTION, entries, [this, store](const MessageRecord& entry) {
            const int notice =
                entry.IsMail() ? IDS_QUELM_MAIL_DELETE_FAILED : IDS_QUELM_DELETE_FAILED;
            return DeleteEntry(*store, entry, notice);
        });
}

int MessageWrites::ChangeEntry(MessageStore& store, const MessageRecord& entry, MessageRecord* copy)
{
    // One copy holds the new contents for the whole sending. Here it takes the receiver and
    // message key of the entry in turn, so each write reaches that receiver's own entry while the
    // contents stay the same.
    copy->SetReceiverId(entry.GetReceiverId());
    copy->SetMessageKey1(entry.GetMessageKey1());
    copy->SetMessageKey2(entry.GetMessageKey2());
    copy->SetMessageKey3(entry.GetMessageKey3());
    // The old answer is deleted before the message is changed; if that fails, the message keeps
    // its former contents and the run stops with 0.
    if (entry.GetReplyTime().GetValue() != 0) {
        const int deleted = WriteRetrying(store, entry, MessageStore::kAnswerPart, kRecordDelete,
                                          IDS_QUELM_CHANGE_FAILED, nullptr);
        if (Failed(deleted)) return 0;
    }
    const int result = WriteRetrying(store, *copy, MessageStore::kMessagePart, kRecordChange,
                                     IDS_QUELM_CHANGE_FAILED, nullptr);
    // Another user got there first. This has its own result, kSendingGone, so the caller can tell
    // it from a write that failed and was given up.
    if (result == kDeletedMeanwhile || result == kChangedMeanwhile) {
        feedback_.Tell(IDS_QUELM_ALREADY_DELETED);
        return kSendingGone;
    }
    return Failed(result) ? 0 : 1;
}

int MessageWrites::ChangeSending(const std::vector<const MessageRecord*>& entries,
                                 MessageStore* store, MessageRecord* copy)
{
    if (store == nullptr || copy == nullptr) return 0;
    return EachWithProgress(IDS_QUELM_NEW_MESSAGE_CAPTION, entries,
                            [this, store, copy](const MessageRecord& entry) {
                                return ChangeEntry(*store, entry, copy);
                            });
}

// Collects the expired messages the user has sent, asks once for all of them and deletes them one
// by one. The result is 0 only when there is no store or it is empty; declining the question also
// returns 1, so the number removed has to be taken from deleted.
int MessageWrites::DeleteExpired(int32_t now, int* deleted)
{
    if (deleted) *deleted = 0;
    MessageStore* store = model_.FindStore(userId_);
    if (store == nullptr || store->GetCount() == 0) return 0;
    std::vector<std::unique_ptr<MessageRecord>> expired;
    for (int position = 0; position < store->GetCount(); ++position) {
        const MessageRecord* record = store->GetRecord(store->GetOrdered(position));
        // The store also holds messages from others to this user; those are left alone however old
        // they are.
        if (record == nullptr || record->GetSenderId() != userId_) continue;
        if (!MessageExpiry::HasExpired(record->GetValidity(), record->GetWriteTime().GetValue(),
                                       now))
            continue;
        // Copies are kept because the store owns its records, and a later Load can replace or free
        // them.
        expired.emplace_back(new MessageRecord);
        record->CopyTo(expired.back().get());
    }
    if (expired.empty() || feedback_.AskDeleteExpired() != 1) return 1;
    Busy busy(feedback_);
    int count = 0;
    for (const auto& record : expired) {
        const int result = DeleteEntry(*store, *record, IDS_QUELM_DELETE_FAILED);
        // A declined retry ends the run, and count keeps the deletions made so far.
        if (result != 1) break;
        ++count;
    }
    if (count > 0) feedback_.FetchAndFire();
    if (deleted) *deleted = count;
    return 1;
}

void MessageWrites::QueueMail(MessageRecord* record)
{
    if (mail_ == nullptr || record == nullptr) return;
    record->SetSenderId(userId_);
    mail_->Queue(*record);
}

namespace MessageExpiry {

namespace {

// Days since 1970-01-01 of a calendar date, whatever the clock did that day.
int64_t CivilDay(const std::tm& date)
{
    int64_t year = date.tm_year + 1900;
    const int month = date.tm_mon + 1;
    // Years are counted from March, so January and February belong to the year before. The leap
    // day then falls at the year's end and shifts no other month.
    year -= month <= 2;
    // Integer division truncates toward zero, so negative years are lowered by 399 first: year -1
    // gives era -1, not 0.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // The formula gives the days before each month counted from March: 0 for March, 31 for April,
    // 306 for January.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + date.tm_mday - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 moves day 0 to 1970-01-01. That date gives
    // era 4, year of era 369 and day of era 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace

// Counts changes of the local calendar date, not spans of 24 hours: from 23:59 to 00:01 is one
// day, and a day of 23 or 25 hours counts as one. The result is negative when now lies on an
// earlier date.
int ElapsedDays(int32_t then, int32_t now)
{
    std::tm first = {};
    std::tm last = {};
    // With 0 for a time that cannot be split, HasExpired answers false, since the shortest term
    // needs at least one day.
    if (LocalTime::Split(then, &first) != 1 || LocalTime::Split(now, &last) != 1) return 0;
    return static_cast<int>(CivilDay(last) - CivilDay(first));
}

bool HasExpired(int32_t validity, int32_t writeTime, int32_t now)
{
    // Only a negative validity is a term in days; zero and positive values never expire here.
    if (validity >= 0) return false;
    // A validity of -7 expires once the date is seven days past the writing date. Widening before
    // the negation matters, as the lowest 32-bit value has no positive counterpart in 32 bits.
    return ElapsedDays(writeTime, now) >= -static_cast<int64_t>(validity);
}

}  // namespace MessageExpiry
