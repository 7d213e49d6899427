/*
 * Implements the record's range checks, its ownership of heap data and its deep copy. Each text
 * lives in a buffer that SetOwnedText reuses or replaces, while address entries and files sit as
 * untyped pointers in PtrArrays and get their type back in EntryAt and FileAt. CopyTo sends
 * numbers and texts through the target's own setters, so a copy passes the same checks as the
 * source did, and clones the list contents. The destructor releases whatever the setters and Add
 * methods took over.
 */
#include "plugins/messages/model/MessageRecord.h"

#include "foundation/ShiftJisCut.h"

#include <cstring>
#include <initializer_list>
#include <new>

// The ids and the answer start at -1, the lowest value their setters accept, and the section names
// start zero-filled, so they read as empty strings. The texts are not listed here because
// OwnedText starts itself as null with capacity 0.
MessageRecord::MessageRecord()
    : popupWindow(nullptr),
      kind(kKindMessage),
      urgent(0),
      replyUrgent(0),
      answer(-1),
      validity(0),
      senderId(-1),
      sentTime(0),
      sendTick(0),
      writeTime(0),
      receiverId(-1),
      replyTime(0),
      messageKey2(0),
      messageKey1(0),
      messageKey3(0),
      replyKey2(0),
      replyKey1(0),
      replyKey3(0),
      senderSection(),
      receiverSection(),
      answeredBy(0),
      attachmentCount(0),
      replyAttachmentCount(0)
{
}

// The popup window pointer is only carried by the record, so it is not released here. Texts that
// were never set are null, which delete[] accepts.
MessageRecord::~MessageRecord()
{
    ClearAddressLists();
    FreeFiles(&attachments);
    FreeFiles(&replyAttachments);
    for (OwnedText* field :
         {&senderName, &receiverName, &text, &replyText, &subject, &replySubject})
        delete[] field->data;
}

// Accepts 0 to 2; for example 3 returns false and the earlier value stays.
bool MessageRecord::SetUrgent(int16_t value)
{
    if (value < 0 || value > 2) return false;
    urgent = value;
    return true;
}

bool MessageRecord::SetReplyUrgent(int32_t value)
{
    if (value < 0 || value > 2) return false;
    replyUrgent = value;
    return true;
}

// Accepts -1, 0 and 1, so the starting value -1 can be set again later.
bool MessageRecord::SetAnswer(int32_t value)
{
    if (value < -1 || value > 1) return false;
    answer = value;
    return true;
}

// -1 is accepted because it is the id of a new record; CopyTo could not pass such an id on
// otherwise.
bool MessageRecord::SetSenderId(int32_t value)
{
    if (value < -1) return false;
    senderId = value;
    return true;
}

bool MessageRecord::SetReceiverId(int32_t value)
{
    if (value < -1) return false;
    receiverId = value;
    return true;
}

// Shared by the times, the keys, the tick and the counts: 0 is the smallest value stored, and a
// negative one leaves the field as it was.
bool MessageRecord::SetNonNegative(int32_t* field, int32_t value)
{
    if (value < 0) return false;
    *field = value;
    return true;
}

// Copies the text into the field's buffer and allocates only when the buffer is too small. A null
// value is refused and keeps the old text; an empty string is a real value and needs one byte.
bool MessageRecord::SetOwnedText(OwnedText* field, const char* value)
{
    if (!value) return false;
    size_t needed = std::strlen(value) + 1;
    // The capacity is kept in 32 bits, so a larger size would be cut by the cast below and the
    // field would record a wrong capacity.
    if (needed > UINT32_MAX) return false;
    if (field->capacity < needed) {
        // Pointer and capacity are reset before the allocation, so that a failed one leaves an
        // unset text and not a pointer to freed memory. The old text is lost in that case. A text
        // set from itself never comes here, since its length plus 1 already fits its capacity.
        delete[] field->data;
        field->data = nullptr;
        field->capacity = 0;
        field->data = new (std::nothrow) char[needed];
        if (!field->data) return false;
        field->capacity = static_cast<uint32_t>(needed);
    }
    // A reused buffer may overlap the source only when a record's text is set from itself.
    std::memmove(field->data, value, needed);
    return true;
}

// The field must have 24 bytes, the size of both section arrays, as the limit is written here and
// not passed in.
bool MessageRecord::SetShortText(char* field, const char* value)
{
    if (!value) return false;
    // Section names come from the host whole; a double-byte character is never split.
    ShiftJisCut::Copy(field, 24, value);
    return true;
}

// On success the record owns the entry and later deletes it, so it must come from new and belong
// to one list only. The pointer loses its type here, so the caller must pair each list with the
// type it holds.
bool MessageRecord::AddEntry(PtrArray* list, void* entry)
{
    if (!entry) return false;
    list->Add(entry);
    return true;
}

// Returns null for an index outside the list. The cast is right only for the six address lists;
// the attachment lists go through FileAt.
AddressEntry* MessageRecord::EntryAt(const PtrArray& list, int index)
{
    if (index < 0 || index >= list.GetSize()) return nullptr;
    return static_cast<AddressEntry*>(list.GetAt(index));
}

AttachedFile* MessageRecord::FileAt(const PtrArray& list, int index)
{
    if (index < 0 || index >= list.GetSize()) return nullptr;
    return static_cast<AttachedFile*>(list.GetAt(index));
}

// Entries are deleted through their real type, as deleting a void pointer would run no destructor.
// RemoveAll then drops the stale pointers, so the list can be filled or freed again.
void MessageRecord::FreeEntries(PtrArray* list)
{
    for (int i = 0; i < list->GetSize(); ++i) delete static_cast<AddressEntry*>(list->GetAt(i));
    list->RemoveAll();
}

void MessageRecord::FreeFiles(PtrArray* list)
{
    for (int i = 0; i < list->GetSize(); ++i) delete static_cast<AttachedFile*>(list->GetAt(i));
    list->RemoveAll();
}

void MessageRecord::ClearAddressLists()
{
    for (PtrArray* list : {&to, &cc, &bcc, &replyTo, &replyCc, &replyBcc}) FreeEntries(list);
}

// Appends to what the target list already holds. An entry whose clone is null is left out without
// a report, so the result can be shorter than the source.
void MessageRecord::CopyEntries(const PtrArray& from, PtrArray* into)
{
    for (int i = 0; i < from.GetSize(); ++i) {
        AddressEntry* copy = CloneAddressEntry(EntryAt(from, i));
        if (copy) into->Add(copy);
    }
}

// Unlike CopyEntries, this stops at the first copy that fails. Files added before that stay in the
// target list, which owns them.
bool MessageRecord::CopyFiles(const PtrArray& from, PtrArray* into)
{
    for (int i = 0; i < from.GetSize(); ++i) {
        const AttachedFile* file = FileAt(from, i);
        if (!file) continue;
        AttachedFile* copy =
            new (std::nothrow) AttachedFile(file->GetName(), file->GetSize(), file->GetData());
        if (!copy) return false;
        // A constructor cannot return a failure, so the new object is asked whether it is complete
        // before the list takes it over.
        if (!copy->IsComplete()) {
            delete copy;
            return false;
        }
        into->Add(copy);
    }
    return true;
}

int MessageRecord::CopyAddressLists(int part, PtrArray* toOut, PtrArray* ccOut,
                                    PtrArray* bccOut) const
{
    if (!toOut || !ccOut || !bccOut) return 0;
    bool message = part == 1;
    CopyEntries(message ? to : replyTo, toOut);
    CopyEntries(message ? cc : replyCc, ccOut);
    CopyEntries(message ? bcc : replyBcc, bccOut);
    return 1;
}

// Returns the bytes appended, without the NUL and without the text that was already in the buffer.
// With a null buffer the same loop only adds up the lengths, so the caller needs that result plus
// 1 for an empty buffer.
int MessageRecord::FormatAddressList(int part, int list, char* buffer, int bufferSize) const
{
    if (part != 1 || (list != 0 && list != 1)) return 0;
    const PtrArray& entries = list == 0 ? to : cc;
    size_t used = 0;
    if (buffer) {
        if (bufferSize <= 0) return 0;
        used = strnlen(buffer, static_cast<size_t>(bufferSize));
        // No NUL inside the buffer: nothing can be appended safely.
        if (used >= static_cast<size_t>(bufferSize)) return 0;
    }
    size_t appended = 0;
    int written = 0;
    for (int i = 0; i < entries.GetSize(); ++i) {
        const AddressEntry* entry = EntryAt(entries, i);
        // Entries with neither name nor address are skipped before the separator is chosen, so
        // they leave no stray comma.
        if (!entry || (entry->nameLength <= 0 && entry->addressLength <= 0)) continue;
        size_t separator = written > 0 ? 2 : 0;
        // The extra bytes are the space after the name and the two angle brackets. A 3-byte name
        // with a 5-byte address takes 4 + 7 = 11 bytes, and a second such entry takes 13 with its
        // separator. Both need a buffer of 25; with 24 the loop stops after the first and returns
        // 11.
        size_t nameBytes = entry->nameLength > 0 ? size_t(entry->nameLength) + 1 : 0;
        size_t addressBytes = entry->addressLength > 0 ? size_t(entry->addressLength) + 2 : 0;
        size_t piece = separator + nameBytes + addressBytes;
        if (buffer) {
            // The whole buffer, the text already in it and the NUL included, bounds the
            // append; a caller's text never runs past its own buffer.
            if (used + appended + piece + 1 > static_cast<size_t>(bufferSize)) break;
            char* out = buffer + used + appended;
            if (separator) out = static_cast<char*>(std::memcpy(out, ", ", 2)) + 2;
            if (nameBytes) {
                std::memcpy(out, entry->name, size_t(entry->nameLength));
                out += entry->nameLength;
                *out++ = ' ';
            }
            if (addressBytes) {
                *out++ = '<';
                std::memcpy(out, entry->address, size_t(entry->addressLength));
                out += entry->addressLength;
                *out++ = '>';
            }
            *out = '\0';
        }
        appended += piece;
        ++written;
    }
    return static_cast<int>(appended);
}

// The target must be fresh because files and addresses are appended to its lists. Subject, text
// and both names must be set in this record: a null one makes its setter fail and ends the copy,
// with the fields copied so far left in the target.
bool MessageRecord::CopyTo(MessageRecord* target) const
{
    if (!target) return false;
    target->SetPopupWindow(popupWindow);
    if (!target->SetAnswer(answer) || !target->SetValidity(validity) ||
        !target->SetUrgent(urgent) || !target->SetReplyUrgent(replyUrgent) ||
        !target->SetMessageKey1(messageKey1) || !target->SetMessageKey2(messageKey2) ||
        !target->SetMessageKey3(messageKey3) || !target->SetSubject(subject.data))
        return false;
    // The results for the reply subject and reply text are ignored, since a null one is allowed
    // and simply stays unset in the target.
    target->SetReplySubject(replySubject.data);
    if (!CopyFiles(replyAttachments, &target->replyAttachments)) return false;
    if (!target->SetReplyKey1(replyKey1) || !target->SetReplyKey2(replyKey2) ||
        !target->SetReplyKey3(replyKey3))
        return false;
    target->SetReplyText(replyText.data);
    if (!target->SetShortText2(receiverSection) || !target->SetReplyTime(TimeValue(replyTime)) ||
        !target->SetMailSender(receiverName.data) || !target->SetReceiverId(receiverId) ||
        !target->SetKind(kind))
        return false;
    if (!CopyFiles(attachments, &target->attachments)) return false;
    if (!target->SetText(text.data) || !target->SetShortText1(senderSection) ||
        !target->SetSentTime(TimeValue(sentTime)) || !target->SetSendTick(sendTick) ||
        !target->SetSenderAddress(senderName.data) || !target->SetSenderId(senderId) ||
        !target->SetWriteTime(TimeValue(writeTime)) ||
        !target->SetAttachmentCount(attachmentCount) ||
        !target->SetReplyAttachmentCount(replyAttachmentCount) ||
        !target->SetAnsweredBy(answeredBy))
        return false;
    CopyAddressLists(1, &target->to, &target->cc, &target->bcc);
    CopyAddressLists(2, &target->replyTo, &target->replyCc, &target->replyBcc);
    return true;
}
