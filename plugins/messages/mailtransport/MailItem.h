#pragma once

#include <cstdint>

#include "foundation/PtrArray.h"
#include "plugins/messages/model/AddressEntry.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/mailtransport/ByteBuffer.h"
#include "plugins/messages/mailtransport/MailAttachment.h"

class MailMessage;

// One mail as the mail library queues it: built from a message record to be sent, or from
// a decoded received message to become a record of kind 3. Owns its entries and files.
class MailItem {
public:
    MailItem();
    MailItem(int userIndex, uint32_t addressLength, const char* address);
    ~MailItem();
    MailItem(const MailItem&) = delete;
    MailItem& operator=(const MailItem&) = delete;

    // Empties every text and list; user index -1, carried value 0. The date is kept.
    void Clear();
    void SetAccount(int userIndex, uint32_t length, const char* address);
    void SetFrom(uint32_t length, const char* text);
    void SetSender(int carriedValue, uint32_t length, const char* text);
    void SetSubject(uint32_t length, const char* text);
    void SetBody(uint32_t length, const char* text);
    void SetCurrentDate();
    // The date, stamped with the current time first when it has none.
    int32_t GetDate();

    int GetUserIndex() const { return userIndex_; }
    int GetCarriedValue() const { return carriedValue_; }
    const ByteBuffer& GetAccountAddress() const { return accountAddress_; }
    const ByteBuffer& GetFrom() const { return from_; }
    const ByteBuffer& GetDomain() const { return domain_; }
    const ByteBuffer& GetSenderText() const { return senderText_; }
    const ByteBuffer& GetSubject() const { return subject_; }
    const ByteBuffer& GetBody() const { return body_; }
    int GetToCount() const { return to_.GetSize(); }
    int GetCcCount() const { return cc_.GetSize(); }
    int GetBccCount() const { return bcc_.GetSize(); }
    const AddressEntry* GetTo(int index) const { return EntryAt(to_, index); }
    const AddressEntry* GetCc(int index) const { return EntryAt(cc_, index); }
    const AddressEntry* GetBcc(int index) const { return EntryAt(bcc_, index); }
    int GetAttachmentCount() const { return attachments_.GetSize(); }
    // Null outside 0..count-1, and for an attachment that could not be allocated.
    const MailAttachment* GetAttachment(int index) const;

    // Appends a copy of (address, name) to To (list 0), Cc (1) or Bcc (2); false when
    // memory fails and the entry is left out.
    bool AddAddress(int list, const char* address, uint32_t addressLength, const char* name,
                    uint32_t nameLength);
    // Appends an attachment; a null one (allocation failed) is kept as a null entry.
    void AddAttachment(MailAttachment* attachment) { attachments_.Add(attachment); }

    void Assign(MailItem& other);
    void FromRecord(const MessageRecord& record);
    void ToRecord(MessageRecord* record);
    void ToMessage(MailMessage* message) const;
    // The attachments' bytes are taken from the message (left empty there), not copied.
    void FromMessage(MailMessage* message);

private:
    static const AddressEntry* EntryAt(const PtrArray& list, int index);
    static void FreeEntries(PtrArray* list);
    static void AppendEntries(const PtrArray& from, PtrArray* into);
    PtrArray* List(int list);
    void UpdateDomain();
    void FreeAttachments();

    int userIndex_;
    ByteBuffer accountAddress_;
    int32_t date_;
    ByteBuffer from_;
    // The display name the sender of a received mail has in its From field (empty: none).
    ByteBuffer fromName_;
    ByteBuffer domain_;
    int carriedValue_;
    ByteBuffer senderText_;
    PtrArray to_;
    PtrArray cc_;
    PtrArray bcc_;
    ByteBuffer subject_;
    ByteBuffer body_;
    PtrArray attachments_;
};
