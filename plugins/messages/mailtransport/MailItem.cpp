/*
 * Carries a mail between the program's MessageRecord and the MailMessage of the mail library.
 * FromRecord and then ToMessage serve a mail to send, FromMessage and then ToRecord a received
 * one; Assign copies a whole item. The account must be set before FromRecord, which uses its
 * address as the sender. The item owns its address entries and attachments through untyped pointer
 * arrays, so they have to be deleted by type before a list is emptied. Memory failures do not stop
 * a conversion: an address is left out, an attachment becomes a null entry that readers must skip.
 */
#include "plugins/messages/mailtransport/MailItem.h"

#include <cstring>
#include <new>
#include <string>

#include "plugins/messages/mailtransport/MailClock.h"
#include "plugins/messages/mailtransport/MailMessage.h"
#include "plugins/messages/model/MailboxText.h"

namespace {

const char* TextOf(const ByteBuffer& buffer)
{
    return reinterpret_cast<const char*>(buffer.GetData());
}

// Null counts as empty, so a text the record does not have becomes an empty field.
uint32_t LengthOf(const char* text)
{
    return text ? static_cast<uint32_t>(std::strlen(text)) : 0;
}

}  // namespace

// User index -1 means no account yet, and date 0 means not stamped: GetDate fills it in on first
// use.
MailItem::MailItem() : userIndex_(-1), date_(0), carriedValue_(0) {}

MailItem::MailItem(int userIndex, uint32_t addressLength, const char* address) : MailItem()
{
    SetAccount(userIndex, addressLength, address);
}

MailItem::~MailItem()
{
    Clear();
}

void MailItem::Clear()
{
    accountAddress_.Empty();
    from_.Empty();
    fromName_.Empty();
    domain_.Empty();
    senderText_.Empty();
    subject_.Empty();
    body_.Empty();
    FreeEntries(&to_);
    FreeEntries(&cc_);
    FreeEntries(&bcc_);
    FreeAttachments();
    userIndex_ = -1;
    carriedValue_ = 0;
}

void MailItem::FreeEntries(PtrArray* list)
{
    // The array knows only untyped pointers; without the cast no destructor would run and the
    // texts of the entries would leak.
    for (int i = 0; i < list->GetSize(); ++i) delete static_cast<AddressEntry*>(list->GetAt(i));
    list->RemoveAll();
}

void MailItem::FreeAttachments()
{
    for (int i = 0; i < attachments_.GetSize(); ++i)
        delete static_cast<MailAttachment*>(attachments_.GetAt(i));
    attachments_.RemoveAll();
}

void MailItem::SetAccount(int userIndex, uint32_t length, const char* address)
{
    userIndex_ = userIndex;
    accountAddress_.Empty();
    accountAddress_.Append(address, length);
}

void MailItem::SetFrom(uint32_t length, const char* text)
{
    from_.Empty();
    from_.Append(text, length);
    if (length > 1) UpdateDomain();
}

void MailItem::UpdateDomain()
{
    uint32_t at = from_.Find(static_cast<unsigned char>('@'));
    domain_.Empty();
    if (at == ByteBuffer::kNotFound) {
        domain_.Append(from_);
        return;
    }
    // For a From of 12 bytes with the @ at index 3, the grow step is 9 and the 8 bytes after the @
    // are copied. With the @ as last byte the domain is empty, and the step is still 1, not 0.
    // Without an @ the whole text serves as domain.
    domain_.SetGrowStep(from_.GetLength() - at);
    domain_.Append(from_.GetData() + at + 1, from_.GetLength() - at - 1);
}

void MailItem::SetSender(int carriedValue, uint32_t length, const char* text)
{
    carriedValue_ = carriedValue;
    senderText_.Empty();
    senderText_.Append(text, length);
}

void MailItem::SetSubject(uint32_t length, const char* text)
{
    subject_.Empty();
    subject_.Append(text, length);
}

void MailItem::SetBody(uint32_t length, const char* text)
{
    body_.Empty();
    body_.Append(text, length);
}

void MailItem::SetCurrentDate()
{
    date_ = static_cast<int32_t>(MailClock::Now());
}

int32_t MailItem::GetDate()
{
    // Zero and negative dates count as missing. The stamp is stored, so later calls give the same
    // time.
    if (date_ <= 0) SetCurrentDate();
    return date_;
}

const AddressEntry* MailItem::EntryAt(const PtrArray& list, int index)
{
    if (index < 0 || index >= list.GetSize()) return nullptr;
    return static_cast<const AddressEntry*>(list.GetAt(index));
}

const MailAttachment* MailItem::GetAttachment(int index) const
{
    if (index < 0 || index >= attachments_.GetSize()) return nullptr;
    return static_cast<const MailAttachment*>(attachments_.GetAt(index));
}

PtrArray* MailItem::List(int list)
{
    // The numbers are those of MailMessage, which lets FromMessage pass its list index straight
    // on; another number gives null and AddAddress refuses it.
    switch (list) {
    case MailMessage::kTo: return &to_;
    case MailMessage::kCc: return &cc_;
    case MailMessage::kBcc: return &bcc_;
    default: return nullptr;
    }
}

bool MailItem::AddAddress(int list, const char* address, uint32_t addressLength, const char* name,
                          uint32_t nameLength)
{
    PtrArray* entries = List(list);
    // Assign takes signed lengths: 0x80000000 would arrive there as a negative number.
    if (!entries || addressLength > INT32_MAX || nameLength > INT32_MAX) return false;
    AddressEntry* entry = new (std::nothrow) AddressEntry;
    if (!entry) return false;
    if (!entry->Assign(address, int32_t(addressLength), name, int32_t(nameLength))) {
        // The entry is not in the list yet, so it is freed here and the list stays as it was.
        delete entry;
        return false;
    }
    entries->Add(entry);
    return true;
}

void MailItem::AppendEntries(const PtrArray& from, PtrArray* into)
{
    for (int i = 0; i < from.GetSize(); ++i) {
        AddressEntry* copy = CloneAddressEntry(EntryAt(from, i));
        // An entry that cannot be cloned is left out, so the copy may be shorter than its source.
        if (copy) into->Add(copy);
    }
}

// The source is not const because GetDate may stamp it, which gives both items the same date. It
// must be another item: Clear would empty this one before anything is copied.
void MailItem::Assign(MailItem& other)
{
    Clear();
    userIndex_ = other.userIndex_;
    accountAddress_.Append(other.accountAddress_);
    date_ = other.GetDate();
    // Goes through SetFrom so that the domain, emptied by Clear, is worked out again.
    SetFrom(other.from_.GetLength(), TextOf(other.from_));
    fromName_.Append(other.fromName_);
    carriedValue_ = other.carriedValue_;
    senderText_.Append(other.senderText_);
    AppendEntries(other.to_, &to_);
    AppendEntries(other.cc_, &cc_);
    AppendEntries(other.bcc_, &bcc_);
    subject_.Append(other.subject_);
    body_.Append(other.body_);
    for (int i = 0; i < other.attachments_.GetSize(); ++i) {
        const MailAttachment* source = other.GetAttachment(i);
        if (!source) {
            // Null entries are copied too, so an attachment keeps its index and the counts agree.
            attachments_.Add(nullptr);
            continue;
        }
        std::string name = BufferText(source->GetName());
        attachments_.Add(new (std::nothrow) MailAttachment(name.c_str(), source->GetDataLength(),
                                                           source->GetData().GetData()));
    }
}

void MailItem::FromRecord(const MessageRecord& record)
{
    carriedValue_ = record.GetValidity();
    // The sender is the account's own address, whatever the record holds.
    SetFrom(accountAddress_.GetLength(), TextOf(accountAddress_));
    FreeEntries(&to_);
    FreeEntries(&cc_);
    FreeEntries(&bcc_);
    FreeAttachments();

    // A mail to send carries the message part; every other kind sends its answer part.
    bool messagePart = record.GetKind() == MessageRecord::kKindMailToSend;
    // Either way the sender text names the other party: the receiver of a mail to send, or the
    // sender of the message being answered. A part without a time leaves date_ at 0, and GetDate
    // then stamps the current time.
    if (messagePart) {
        date_ = record.GetWriteTime().GetValue();
        SetSender(record.GetValidity(), LengthOf(record.GetReceiverName()),
                  record.GetReceiverName());
    } else {
        date_ = record.GetReplyTime().GetValue();
        // An answer carries 0 in place of the record's validity.
        SetSender(0, LengthOf(record.GetSenderName()), record.GetSenderName());
    }
    record.CopyAddressLists(messagePart ? 1 : 2, &to_, &cc_, &bcc_);
    const char* subject = messagePart ? record.GetSubject() : record.GetReplySubject();
    const char* body = messagePart ? record.GetText() : record.GetReplyText();
    SetSubject(LengthOf(subject), subject);
    SetBody(LengthOf(body), body);
    int count = messagePart ? record.GetAttachmentCount() : record.GetReplyAttachmentCount();
    for (int i = 0; i < count; ++i) {
        const AttachedFile* file =
            messagePart ? record.GetAttachment(i) : record.GetReplyAttachment(i);
        // A file the record does not give is skipped, while a failed allocation below still adds a
        // null entry.
        if (!file) continue;
        MailAttachment* attachment = new (std::nothrow) MailAttachment;
        if (attachment) attachment->FromAttachedFile(*file);
        attachments_.Add(attachment);
    }
}

// Single fields are overwritten, the answer's with empty values, but the address and attachment
// lists are only added to; pass a record whose lists are empty.
void MailItem::ToRecord(MessageRecord* record)
{
    if (!record) return;
    record->SetKind(MessageRecord::kKindReceivedMail);
    record->SetUrgent(0);
    record->SetReplyUrgent(0);
    record->SetAnswer(-1);
    record->SetValidity(carriedValue_);
    // The account's user stands in both places, since the sender is known only by address; without
    // an account both are -1.
    record->SetSenderId(userIndex_);
    record->SetReceiverId(userIndex_);
    record->SetSentTime(TimeValue(GetDate()));
    // The tick is kept to 31 bits: the record refuses negative values.
    record->SetSendTick(static_cast<int32_t>(MailClock::TickCount() & 0x7FFFFFFFu));
    record->SetWriteTime(TimeValue(GetDate()));
    record->SetReplyTime(TimeValue(0));
    record->SetMessageKey1(0);
    record->SetMessageKey2(0);
    record->SetMessageKey3(0);
    record->SetShortText1("");
    record->SetShortText2("");
    record->SetSenderAddress(MailboxText::Join(BufferText(fromName_), BufferText(from_)).c_str());
    record->SetMailSender("");
    // The record gets clones, because this item deletes its own entries when it is cleared or
    // destroyed.
    for (int i = 0; i < to_.GetSize(); ++i) record->AddTo(CloneAddressEntry(GetTo(i)));
    for (int i = 0; i < cc_.GetSize(); ++i) record->AddCc(CloneAddressEntry(GetCc(i)));
    for (int i = 0; i < bcc_.GetSize(); ++i) record->AddBcc(CloneAddressEntry(GetBcc(i)));
    record->SetSubject(BufferText(subject_).c_str());
    record->SetReplySubject("");
    record->SetText(BufferText(body_).c_str());
    record->SetReplyText("");
    for (int i = 0; i < attachments_.GetSize(); ++i) {
        const MailAttachment* attachment = GetAttachment(i);
        // Null entries are passed over, so the record may end with fewer attachments than the item
        // counts.
        if (attachment) record->AddAttachment(attachment->ToAttachedFile());
    }
}

void MailItem::ToMessage(MailMessage* message) const
{
    if (!message) return;
    message->SetFromAddress(from_);
    // A mail goes out without a display name, even if the item holds one.
    message->SetFromName(ByteBuffer());
    // The index is also the list number given to AddAddress, so the order To, Cc, Bcc must not
    // change.
    const PtrArray* lists[3] = {&to_, &cc_, &bcc_};
    for (int list = 0; list < 3; ++list) {
        for (int i = 0; i < lists[list]->GetSize(); ++i) {
            const AddressEntry* entry = EntryAt(*lists[list], i);
            if (!entry) continue;
            message->AddAddress(list, ByteBuffer(entry->address, uint32_t(entry->addressLength)),
                                ByteBuffer(entry->name, uint32_t(entry->nameLength)));
        }
    }
    message->SetSubject(subject_);
    message->SetBody(body_);
    int taken = 0;
    // Only attachments really added count towards the limit: a null entry uses up no place, and
    // those beyond the limit are left out.
    for (int i = 0; i < attachments_.GetSize() && taken < MailMessage::kMaxAttachments; ++i) {
        const MailAttachment* attachment = GetAttachment(i);
        if (!attachment) continue;
        message->AddAttachment(attachment->GetName(), attachment->GetData());
        ++taken;
    }
}

void MailItem::FromMessage(MailMessage* message)
{
    // The date is the moment of this conversion, not one read from the mail.
    SetCurrentDate();
    SetFrom(message->GetFromAddress().GetLength(), TextOf(message->GetFromAddress()));
    fromName_ = message->GetFromName();
    // A received mail has no carried value and no sender text; what an earlier use left here is
    // cleared.
    SetSender(0, 0, nullptr);
    // An item filled again does not keep the lists of the mail before.
    FreeEntries(&to_);
    FreeEntries(&cc_);
    FreeEntries(&bcc_);
    FreeAttachments();
    for (int list = 0; list < 3; ++list) {
        for (int i = 0; i < message->GetAddressCount(list); ++i) {
            const ByteBuffer* address = message->GetAddress(list, i);
            const ByteBuffer* name = message->GetName(list, i);
            // The result is not checked: an address that finds no memory is left out and the rest
            // of the mail is kept.
            AddAddress(list, TextOf(*address), address->GetLength(), TextOf(*name),
                       name->GetLength());
        }
    }
    subject_.Empty();
    subject_.Append(message->GetSubject());
    body_.Empty();
    body_.Append(message->GetBody());
    for (int i = 0; i < message->GetAttachmentCount(); ++i) {
        std::string name = BufferText(*message->GetAttachmentName(i));
        ByteBuffer data;
        // The swap avoids holding a large attachment twice. It empties the message's copy, so a
        // second conversion of the same message would find names without bytes.
        message->SwapAttachmentData(i, &data);
        attachments_.Add(new (std::nothrow) MailAttachment(name.c_str(), &data));
    }
}
