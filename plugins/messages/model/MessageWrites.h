#pragma once

#include "plugins/messages/model/AttachmentItems.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DataServiceLink;
class MessageListModel;
class MessageRecord;
class MessageStore;
class SpoolEntry;

// What a write shows the user and what it asks of the window around it. Notices are the
// plug-in's string ids.
class WriteFeedback {
public:
    virtual ~WriteFeedback() = default;
    // A failure notice with Retry and Cancel: 1 for Retry.
    virtual int AskRetry(int noticeId) = 0;
    // A notice with an OK button.
    virtual void Tell(int noticeId) = 0;
    // Whether to delete the expired messages: 1 for Yes.
    virtual int AskDeleteExpired() = 0;
    // The progress box of a long operation: opened, stepped with the items done, closed.
    virtual void BeginProgress(int captionId, int total) = 0;
    virtual void StepProgress(int done) = 0;
    virtual void EndProgress() = 0;
    // The hourglass while an operation runs.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    // Stored data changed: the host fetches the changes and fires its timers.
    virtual void FetchAndFire() = 0;
    // One line for "Log.txt".
    virtual void Log(const std::string& line) = 0;
};

// The mail library as the writes see it: the received mails waiting to be stored, and the
// send box.
class MailQueue {
public:
    virtual ~MailQueue() = default;
    virtual int GetReceivedCount() = 0;
    // The next received mail into out (a fresh record): its entry to release once stored,
    // or null when there is none.
    virtual SpoolEntry* FetchReceived(MessageRecord* out) = 0;
    virtual void ReleaseReceived(SpoolEntry* entry) = 0;
    virtual void Queue(const MessageRecord& mail) = 0;
};

// The message window's writes to the stores and their attachment items: new messages, mails,
// answers, deletions, the storing of received mail and the deletion of expired messages.
// Server failures are offered for retry with the notice of the action; Cancel ends the
// operation. Each returns 1 when it did what it was asked, else 0.
class MessageWrites {
public:
    // Mail creation modes of the mail dialogs.
    static const int kNewMail = 1000;
    static const int kForwardMail = 1001;
    static const int kForwardAnswerMail = 1002;
    // ChangeSending's answer when an entry of the sending was deleted meanwhile.
    static constexpr int kSendingGone = 10;

    // One receiver row of a mail dialog: the address text and its validity value.
    struct MailRow {
        std::string text;
        int32_t value = 0;
    };

    MessageWrites(DataServiceLink& link, MessageListModel& model, int32_t userId,
                  WriteFeedback& feedback);

    // Without a mail queue (mail off) nothing is queued and no mail is stored.
    void SetMail(MailQueue* mail) { mail_ = mail; }
    AttachmentItems& Attachments() { return attachments_; }

    // One attached file as item index under keys; notice 334 when the service refused it.
    int WriteAttachment(const AttachedFile& file, int index, const int32_t* keys);
    // The part's stored attachments appended to its list; notice 335 on a failed read.
    int ReadAttachments(MessageRecord* record, int part);
    // The part's items deleted, silently; 0 at the first that failed.
    int DeleteAttachments(const MessageRecord& record, int part);

    // Every received mail waiting in the mail library stored as an entry of its receiver,
    // with its attachments (the first 255 of more). A mail that cannot be stored is taken
    // back whole and notice 339 offers a retry; Cancel leaves it in the receive box. 1 when at
    // least one mail was stored.
    int StoreReceivedMail();
    // The record sent to each receiver; receivers whose copy failed go to failed. The
    // record keeps the keys of the last copy written.
    int WriteNewMessage(const std::vector<int32_t>& receivers, std::vector<int32_t>* failed,
                        MessageRecord* record);
    // A mail to send, one entry a receiver row, queued once. Cancel after a failure removes
    // every entry and item this creation stored, and nothing is queued.
    int CreateMail(const std::vector<MailRow>& rows, MessageRecord* record, int mode);
    // The answer part of a received mail added, its attachments written and the mail queued
    // once.
    int WriteAnswerMail(MessageRecord* record);
    // The answer part written: a change when previousReplyTime is set, else an addition.
    int WriteAnswer(MessageRecord* record, int32_t previousReplyTime);
    // The answer entry deleted from store, then its attachment items.
    int DeleteAnswer(MessageStore* store, const MessageRecord& record);
    // The part written again (after the mail view dropped attachments) with its remaining
    // attachments.
    int RewritePart(MessageRecord* record, int part);
    // The entries of one sending deleted from store, each with its answer and their items,
    // under the progress box.
    int DeleteWithProgress(const std::vector<const MessageRecord*>& entries, MessageStore* store);
    // The changed message written over every entry of its sending in store, under the
    // progress box: each entry's receiver and keys put into copy, its answer (when it has one)
    // deleted first, so that no answer stays on a text its receiver never read, then the
    // message changed. A failure is offered for retry with notice 321 and Cancel ends the
    // change, keeping what was written; an entry deleted meanwhile ends it with notice 274
    // and kSendingGone. 1 when every entry was changed, 0 when a write failed.
    int ChangeSending(const std::vector<const MessageRecord*>& entries, MessageStore* store,
                      MessageRecord* copy);
    // The user's own messages whose validity ran out by today (local time now), after one
    // question. 1 when the own store had entries to look at (the check is then done for
    // this run); the number of message entries deleted in deleted.
    int DeleteExpired(int32_t now, int* deleted);
    // The record as a mail of this user into the send box.
    void QueueMail(MessageRecord* record);

private:
    // Writes until the service answers anything but a failure or the user cancels.
    int WriteRetrying(MessageStore& store, const MessageRecord& record, int part, int operation,
                      int noticeId, int32_t* keys);
    int StoreOneMail(MessageStore& store, MessageRecord* mail);
    int DeleteEntry(MessageStore& store, const MessageRecord& entry, int noticeId);
    int ChangeEntry(MessageStore& store, const MessageRecord& entry, MessageRecord* copy);
    // The write of each entry under the progress box until one fails; 1 when none did.
    int EachWithProgress(int captionId, const std::vector<const MessageRecord*>& entries,
                         const std::function<int(const MessageRecord&)>& write);
    void TakeBack(MessageStore& store, MessageRecord* record, const int32_t* keys, int items);

    DataServiceLink& link_;        // the data service the stores write through
    MessageListModel& model_;      // the stores written to, and the rows shown again
    int32_t userId_;               // the logged-on user: the writer
    WriteFeedback& feedback_;      // the notices, retries and progress of the window
    AttachmentItems attachments_;  // the attachments' stored items of the user's messages
    MailQueue* mail_ = nullptr;    // the mail library; null until the window set it
};

namespace MessageExpiry {

// Whole local days from the day of then to the day of now (negative when then is later);
// 0 when either time cannot be converted.
int ElapsedDays(int32_t then, int32_t now);
// A message valid for n days (validity -(n + 1)) expired once n + 1 days passed since the
// day it was written; other validities never expire.
bool HasExpired(int32_t validity, int32_t writeTime, int32_t now);

}  // namespace MessageExpiry
