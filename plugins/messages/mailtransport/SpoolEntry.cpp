/*
 * Keeps one mail in memory with its sender and recipients, and moves it to and from the spool
 * index. On the way out, LoadEnvelope can take the addresses from the headers, and Spool hands the
 * text and the encoded envelope to SpoolIndex::Add; LoadFromFile goes the other way through
 * DecodeEnvelope. The recipient array holds untyped pointers that the entry owns, so a removal
 * deletes the ByteBuffer first. partKnown_ caches what GetPartInfo found for the current text.
 */
#include "plugins/messages/mailtransport/SpoolEntry.h"

#include <new>

#include "plugins/messages/mailtransport/MailMessage.h"
#include "plugins/messages/mailtransport/SpoolIndex.h"

SpoolEntry::~SpoolEntry()
{
    ClearRecipients();
}

void SpoolEntry::SetText(const ByteBuffer& text)
{
    text_ = text;
    // Without this reset GetPartInfo would go on answering for the replaced text.
    partKnown_ = 0;
}

void SpoolEntry::TakeText(ByteBuffer* text)
{
    text_.Swap(*text);
    partKnown_ = 0;
}

int SpoolEntry::AddRecipient(ByteBuffer* address)
{
    if (!address) return -1;
    int index = recipients_.Add(address);
    if (index < 0) delete address;
    return index;
}

const ByteBuffer* SpoolEntry::GetRecipient(int index) const
{
    if (index < 0 || index >= recipients_.GetSize()) return nullptr;
    return static_cast<const ByteBuffer*>(recipients_.GetAt(index));
}

void SpoolEntry::RemoveRecipient(int index)
{
    if (index < 0 || index >= recipients_.GetSize()) return;
    delete static_cast<ByteBuffer*>(recipients_.GetAt(index));
    recipients_.RemoveAt(index, 1);
}

void SpoolEntry::ClearRecipients()
{
    for (int i = 0; i < recipients_.GetSize(); ++i)
        delete static_cast<ByteBuffer*>(recipients_.GetAt(i));
    recipients_.RemoveAll();
}

void SpoolEntry::DeriveHeloName()
{
    uint32_t at = sender_.Find(static_cast<unsigned char>('@'));
    if (at == ByteBuffer::kNotFound)
        heloName_ = sender_;
    else
        heloName_ = ByteBuffer(sender_.GetData() + at + 1, sender_.GetLength() - at - 1);
}

// A line break would end a protocol command or an envelope line early. Empty text passes, so
// LoadEnvelope tests for that itself.
bool SpoolEntry::IsCommandSafe(const ByteBuffer& text)
{
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        unsigned char byte = text.GetData()[i];
        if (byte == '\r' || byte == '\n' || byte == 0) return false;
    }
    return true;
}

void SpoolEntry::LoadEnvelope()
{
    MailMessage message;
    message.DecodeText(text_.GetData(), text_.GetLength());
    sender_ = message.GetFromAddress();
    DeriveHeloName();
    ClearRecipients();
    for (int list = MailMessage::kTo; list <= MailMessage::kBcc; ++list) {
        for (int i = 0; i < message.GetAddressCount(list); ++i) {
            const ByteBuffer* address = message.GetAddress(list, i);
            if (address && !address->IsEmpty() && IsCommandSafe(*address))
                AddRecipient(new (std::nothrow) ByteBuffer(*address));
        }
    }
}

std::string SpoolEntry::EncodeEnvelope() const
{
    // An empty result means no envelope, and LoadFromFile then skips the decoding. A sender
    // without recipients is therefore not kept.
    if (recipients_.GetSize() == 0) return std::string();
    std::string envelope(reinterpret_cast<const char*>(sender_.GetData()), sender_.GetLength());
    for (int i = 0; i < recipients_.GetSize(); ++i) {
        const ByteBuffer* address = GetRecipient(i);
        envelope += '\n';
        envelope.append(reinterpret_cast<const char*>(address->GetData()), address->GetLength());
    }
    return envelope;
}

void SpoolEntry::DecodeEnvelope(const std::string& envelope)
{
    ClearRecipients();
    size_t lineEnd = envelope.find('\n');
    // Without a line break there is no recipient list, and the sender stays as it was.
    if (lineEnd == std::string::npos) return;
    sender_ = ByteBuffer(envelope.data(), uint32_t(lineEnd));
    DeriveHeloName();
    size_t start = lineEnd + 1;
    // For "a@x\nb@y" start is 4 and end becomes the size, 7: b@y is added and start 8 ends the
    // loop. After a trailing line break start equals the size, and the empty piece is skipped.
    while (start <= envelope.size()) {
        size_t end = envelope.find('\n', start);
        if (end == std::string::npos) end = envelope.size();
        if (end > start)
            AddRecipient(new (std::nothrow)
                             ByteBuffer(envelope.data() + start, uint32_t(end - start)));
        start = end + 1;
    }
}

int SpoolEntry::Spool(SpoolIndex* index)
{
    // Cleared first so that empty text leaves no older path or slot behind.
    path_.clear();
    slot_ = -1;
    if (text_.IsEmpty()) return 0;
    return index->Add(text_, EncodeEnvelope(), &path_, &slot_);
}

int SpoolEntry::LoadFromFile(SpoolIndex* index, const SpoolIndexItem& item)
{
    if (!index->ReadFile(item.path, &text_) || text_.IsEmpty()) {
        text_.Empty();
        index->Remove(item.path, item.slot);
        return 0;
    }
    // ReadFile filled text_ directly, past SetText, so the cached part answer is reset here.
    partKnown_ = 0;
    path_ = item.path;
    slot_ = item.slot;
    if (!item.envelope.empty()) DecodeEnvelope(item.envelope);
    return 1;
}

void SpoolEntry::Unspool(SpoolIndex* index)
{
    // Remove ignores an empty path, so an entry that is not spooled changes nothing in the index.
    // Text and envelope stay in memory.
    index->Remove(path_, slot_);
    path_.clear();
    slot_ = -1;
}

bool SpoolEntry::GetPartInfo(int* number, int* total, ByteBuffer* setId)
{
    if (partKnown_ == 0) {
        // A part is told by the Content-Type of the mail's own header: the body is not copied.
        uint32_t headerEnd = text_.Find("\r\n\r\n");
        MailMessage message;
        // With the blank line found at 200, the first 204 bytes are passed on, so the header keeps
        // its closing line breaks.
        message.SetText(headerEnd == ByteBuffer::kNotFound
                            ? text_
                            : ByteBuffer(text_.GetData(), headerEnd + 4));
        partNumber_ = 0;
        partTotal_ = 0;
        partId_.Empty();
        partKnown_ = message.CheckPartial(&partNumber_, &partTotal_, &partId_) ? 2 : 1;
    }
    // The three outputs are left untouched for a whole mail.
    if (partKnown_ != 2) return false;
    *number = partNumber_;
    *total = partTotal_;
    *setId = partId_;
    return true;
}
