/*
 * Holds the data of one message or mail together with its answer, in two parallel sets of fields:
 * text, subject, keys, address lists and attachments each exist for the message and for the reply.
 * Values enter through setters that report refusal with false, and the Add methods hand heap
 * objects over to the record. Getters return plain values or pointers that still belong to the
 * record, so callers must not delete them. To duplicate a record, construct a new one and call
 * CopyTo on the source.
 */
#pragma once

#include <cstdint>

#include "foundation/PtrArray.h"
#include "plugins/messages/model/AddressEntry.h"
#include "plugins/messages/model/AttachedFile.h"
#include "plugins/messages/model/TimeValue.h"

// A heap text owned by a record, with its capacity in bytes (0 while none is allocated).
struct OwnedText {
    // The struct has no destructor, so its holder must delete[] the data. A plain copy of it would
    // share the buffer, and only one of the two may free it.
    char* data = nullptr;
    uint32_t capacity = 0;
};

// One internal message with its answer, a mail to send, or a received mail. Setters refuse
// values outside their range (false, field unchanged). The record owns its texts, list
// entries and attachments.
class MessageRecord {
public:
    // What a record is (its `kind`).
    static constexpr int16_t kKindMessage = 0;
    static constexpr int16_t kKindSecret = 1;  // a message marked "秘密"
    static constexpr int16_t kKindMailToSend = 2;
    static constexpr int16_t kKindReceivedMail = 3;

    // Static and taking an int, so a kind can be tested without a record at hand. Kinds other than
    // the two mail ones, unknown values included, give false.
    static bool IsMailKind(int kind)
    {
        return kind == kKindMailToSend || kind == kKindReceivedMail;
    }

    MessageRecord();
    ~MessageRecord();
    // Copying member by member would leave two records deleting the same texts and entries, so
    // copies go through CopyTo, which can also report failure.
    MessageRecord(const MessageRecord&) = delete;
    MessageRecord& operator=(const MessageRecord&) = delete;

    void SetPopupWindow(void* window) { popupWindow = window; }
    // Any value is stored; the bool result only lets the call be chained with the other setters,
    // as CopyTo does.
    bool SetKind(int16_t value)
    {
        kind = value;
        return true;
    }
    bool SetUrgent(int16_t value);
    bool SetReplyUrgent(int32_t value);
    bool SetAnswer(int32_t value);
    bool SetValidity(int32_t value)
    {
        validity = value;
        return true;
    }
    bool SetSenderId(int32_t value);
    // Times are passed as TimeValue but stored as 32-bit numbers, and the getters wrap them again.
    // A negative time is refused.
    bool SetSentTime(TimeValue value) { return SetNonNegative(&sentTime, value); }
    bool SetSendTick(int32_t value) { return SetNonNegative(&sendTick, value); }
    bool SetWriteTime(TimeValue value) { return SetNonNegative(&writeTime, value); }
    bool SetReceiverId(int32_t value);
    bool SetReplyTime(TimeValue value) { return SetNonNegative(&replyTime, value); }
    bool SetMessageKey1(int32_t value) { return SetNonNegative(&messageKey1, value); }
    bool SetMessageKey2(int32_t value) { return SetNonNegative(&messageKey2, value); }
    bool SetMessageKey3(int32_t value) { return SetNonNegative(&messageKey3, value); }
    bool SetReplyKey1(int32_t value) { return SetNonNegative(&replyKey1, value); }
    bool SetReplyKey2(int32_t value) { return SetNonNegative(&replyKey2, value); }
    bool SetReplyKey3(int32_t value) { return SetNonNegative(&replyKey3, value); }
    bool SetAnsweredBy(int32_t value) { return SetNonNegative(&answeredBy, value); }
    bool SetAttachmentCount(int32_t value) { return SetNonNegative(&attachmentCount, value); }
    bool SetReplyAttachmentCount(int32_t value)
    {
        return SetNonNegative(&replyAttachmentCount, value);
    }

    // Writes senderName, which GetSenderName returns.
    bool SetSenderAddress(const char* value) { return SetOwnedText(&senderName, value); }
    // Writes receiverName, which GetReceiverName returns, for every kind of record.
    bool SetMailSender(const char* value) { return SetOwnedText(&receiverName, value); }
    bool SetText(const char* value) { return SetOwnedText(&text, value); }
    bool SetReplyText(const char* value) { return SetOwnedText(&replyText, value); }
    bool SetSubject(const char* value) { return SetOwnedText(&subject, value); }
    bool SetReplySubject(const char* value) { return SetOwnedText(&replySubject, value); }
    bool SetShortText1(const char* value) { return SetShortText(senderSection, value); }
    bool SetShortText2(const char* value) { return SetShortText(receiverSection, value); }

    // A null entry gives false. Otherwise the record takes ownership, and the pointer is good
    // until the list is cleared or the record is destroyed.
    bool AddTo(AddressEntry* entry) { return AddEntry(&to, entry); }
    bool AddCc(AddressEntry* entry) { return AddEntry(&cc, entry); }
    bool AddBcc(AddressEntry* entry) { return AddEntry(&bcc, entry); }
    bool AddReplyTo(AddressEntry* entry) { return AddEntry(&replyTo, entry); }
    bool AddReplyCc(AddressEntry* entry) { return AddEntry(&replyCc, entry); }
    bool AddReplyBcc(AddressEntry* entry) { return AddEntry(&replyBcc, entry); }
    // Does not touch the stored attachment count, which has its own setter.
    bool AddAttachment(AttachedFile* file) { return AddEntry(&attachments, file); }
    bool AddReplyAttachment(AttachedFile* file) { return AddEntry(&replyAttachments, file); }

    int GetToCount() const { return to.GetSize(); }
    // Null when the index is negative or not below GetToCount; the same holds for the other
    // indexed getters.
    AddressEntry* GetTo(int index) const { return EntryAt(to, index); }
    int GetCcCount() const { return cc.GetSize(); }
    AddressEntry* GetCc(int index) const { return EntryAt(cc, index); }
    int GetBccCount() const { return bcc.GetSize(); }
    AddressEntry* GetBcc(int index) const { return EntryAt(bcc, index); }
    int GetReplyToCount() const { return replyTo.GetSize(); }
    AddressEntry* GetReplyTo(int index) const { return EntryAt(replyTo, index); }
    int GetReplyCcCount() const { return replyCc.GetSize(); }
    AddressEntry* GetReplyCc(int index) const { return EntryAt(replyCc, index); }
    int GetReplyBccCount() const { return replyBcc.GetSize(); }
    // Counts the files actually held, whereas GetStoredAttachmentCount returns the number that was
    // set. The two can differ.
    int GetAttachmentCount() const { return attachments.GetSize(); }
    AttachedFile* GetAttachment(int index) const { return FileAt(attachments, index); }
    int GetReplyAttachmentCount() const { return replyAttachments.GetSize(); }
    AttachedFile* GetReplyAttachment(int index) const { return FileAt(replyAttachments, index); }

    // Deletes the files, so pointers from GetAttachment become invalid. The stored count keeps its
    // value.
    bool ClearAttachments()
    {
        FreeFiles(&attachments);
        return true;
    }
    bool ClearReplyAttachments()
    {
        FreeFiles(&replyAttachments);
        return true;
    }
    // Empties the message's three lists and the reply's three as well; attachments stay. Pointers
    // from GetTo and its siblings are invalid afterwards.
    void ClearAddressLists();
    // Deep copies of part 1's to/cc/bcc (other parts: the reply lists) appended to the three
    // arrays; 0 when an array is null, else 1.
    int CopyAddressLists(int part, PtrArray* toOut, PtrArray* ccOut, PtrArray* bccOut) const;
    // Part 1, list 0 (to) or 1 (cc) as "name <address>, ..." appended to the NUL-terminated
    // text in buffer, of bufferSize bytes in all. A null buffer asks for the length needed.
    int FormatAddressList(int part, int list, char* buffer, int bufferSize) const;
    // Copies this record into a freshly constructed target; false when it stopped early.
    bool CopyTo(MessageRecord* target) const;

    void* GetPopupWindow() const { return popupWindow; }
    int16_t GetKind() const { return kind; }
    bool IsMail() const { return IsMailKind(kind); }
    int16_t GetUrgent() const { return urgent; }
    int32_t GetReplyUrgent() const { return replyUrgent; }
    int32_t GetAnswer() const { return answer; }
    int32_t GetValidity() const { return validity; }
    int32_t GetSenderId() const { return senderId; }
    TimeValue GetSentTime() const { return TimeValue(sentTime); }
    int32_t GetSendTick() const { return sendTick; }
    TimeValue GetWriteTime() const { return TimeValue(writeTime); }
    int32_t GetReceiverId() const { return receiverId; }
    TimeValue GetReplyTime() const { return TimeValue(replyTime); }
    int32_t GetMessageKey1() const { return messageKey1; }
    int32_t GetMessageKey2() const { return messageKey2; }
    int32_t GetMessageKey3() const { return messageKey3; }
    int32_t GetReplyKey1() const { return replyKey1; }
    int32_t GetReplyKey2() const { return replyKey2; }
    int32_t GetReplyKey3() const { return replyKey3; }
    // Never null: it points into the record itself and reads as an empty string until a section is
    // set.
    const char* GetSenderSection() const { return senderSection; }
    const char* GetReceiverSection() const { return receiverSection; }
    // Texts are null until set.
    const char* GetSenderName() const { return senderName.data; }
    // The pointer may become invalid at the next call of this text's setter, since a longer value
    // replaces the buffer. This goes for all the text getters.
    const char* GetReceiverName() const { return receiverName.data; }
    const char* GetText() const { return text.data; }
    const char* GetReplyText() const { return replyText.data; }
    const char* GetSubject() const { return subject.data; }
    const char* GetReplySubject() const { return replySubject.data; }
    // The size of the buffer, not of the text. It does not shrink: after a text of 99 bytes and
    // then one of 9 it is still 100.
    uint32_t GetTextCapacity() const { return text.capacity; }
    int32_t GetAnsweredBy() const { return answeredBy; }
    int32_t GetStoredAttachmentCount() const { return attachmentCount; }
    int32_t GetStoredReplyAttachmentCount() const { return replyAttachmentCount; }

    // Public and static, so it also works on an OwnedText outside a record; the holder then has to
    // free the data.
    static bool SetOwnedText(OwnedText* field, const char* value);

private:
    static bool SetNonNegative(int32_t* field, int32_t value);
    // Unwraps the time so that times and plain numbers share one check.
    static bool SetNonNegative(int32_t* field, TimeValue value)
    {
        return SetNonNegative(field, value.GetValue());
    }
    static bool SetShortText(char* field, const char* value);
    // Takes a void pointer to serve both entry types; the typed Add methods above keep each list
    // to a single type.
    static bool AddEntry(PtrArray* list, void* entry);
    static AddressEntry* EntryAt(const PtrArray& list, int index);
    static AttachedFile* FileAt(const PtrArray& list, int index);
    static void FreeEntries(PtrArray* list);
    static void FreeFiles(PtrArray* list);
    static void CopyEntries(const PtrArray& from, PtrArray* into);
    static bool CopyFiles(const PtrArray& from, PtrArray* into);

    // Not owned: CopyTo passes the same pointer on, and the destructor leaves it alone.
    void* popupWindow;
    int16_t kind;
    int16_t urgent;
    int32_t replyUrgent;
    int32_t answer;
    int32_t validity;
    int32_t senderId;
    int32_t sentTime;
    int32_t sendTick;
    int32_t writeTime;
    int32_t receiverId;
    int32_t replyTime;
    int32_t messageKey2;
    int32_t messageKey1;
    int32_t messageKey3;
    int32_t replyKey2;
    int32_t replyKey1;
    int32_t replyKey3;
    // The size must match the 24 that SetShortText passes as its limit, the terminator included.
    char senderSection[24];
    char receiverSection[24];
    // These six texts are freed one by one in the destructor, so a new text field has to be added
    // there and in CopyTo.
    OwnedText senderName;
    OwnedText receiverName;
    OwnedText text;
    OwnedText replyText;
    OwnedText subject;
    OwnedText replySubject;
    int32_t answeredBy;
    // The six address lists hold AddressEntry pointers and the two attachment lists AttachedFile
    // pointers. Mixing them up would cast and delete an object as the wrong type.
    PtrArray to;
    PtrArray cc;
    PtrArray bcc;
    PtrArray replyTo;
    PtrArray replyCc;
    PtrArray replyBcc;
    PtrArray attachments;
    PtrArray replyAttachments;
    // Set separately from the lists, so a record can state a count while holding no files; CopyTo
    // carries both over.
    int32_t attachmentCount;
    int32_t replyAttachmentCount;
};
