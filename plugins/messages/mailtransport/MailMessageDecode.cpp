#include "plugins/messages/mailtransport/MailMessage.h"

#include <cstring>

#include "plugins/messages/mailtransport/MailParser.h"
#include "plugins/messages/mailtransport/MailString.h"

namespace {

ByteBuffer BufferOf(const MailString* string)
{
    if (!string || string->GetLength() == 0) return ByteBuffer();
    return ByteBuffer(string->GetData(), uint32_t(string->GetLength()));
}

const MailString* StringAt(const PtrArray& list, int index)
{
    if (index < 0 || index >= list.GetSize()) return nullptr;
    return static_cast<const MailString*>(list.GetAt(index));
}

// The lookup names of the sender: the From field, else the reply address. The reply
// address field is written "Reply-To" in mails.
const char* const kSenderFields[2] = {"From", "Reply-To"};

// Applies the sender of the first field that gives an address: the first display name
// (when both lists have an entry) and the first address. True when an address was found.
bool ReadSender(const MailParser& parser, ByteBuffer* name, ByteBuffer* address)
{
    for (const char* fieldName : kSenderFields) {
        PtrArray names;
        PtrArray addresses;
        parser.GetAddresses(MailString(fieldName), &names, &addresses);
        bool found = false;
        if (names.GetSize() > 0 && addresses.GetSize() > 0) {
            if (name) *name = BufferOf(StringAt(names, 0));
            const MailString* first = StringAt(addresses, 0);
            if (first && first->GetLength() > 0) {
                if (address) *address = BufferOf(first);
                found = true;
            }
        }
        MailParser::FreeStrings(&names);
        MailParser::FreeStrings(&addresses);
        if (found) return true;
    }
    return false;
}

// The parser reads the text where it is, with 32-bit signed positions: a longer text is
// not read.
void ParseText(const unsigned char* text, uint32_t length, MailParser* parser)
{
    if (!text || length == 0 || length > INT32_MAX)
        parser->Parse(reinterpret_cast<const unsigned char*>(""), 0);
    else
        parser->Parse(text, int32_t(length));
}

MailString TextString(const ByteBuffer& text)
{
    if (text.IsEmpty() || text.GetLength() > INT32_MAX) return MailString();
    return MailString(reinterpret_cast<const char*>(text.GetData()), int(text.GetLength()));
}

// Equal over max(length of the expected text, length of part) bytes: equal in full.
bool EqualInFull(const char* part, size_t partLength, const char* expected)
{
    if (!expected) return false;
    size_t expectedLength = std::strlen(expected);
    return partLength == expectedLength && std::memcmp(part, expected, partLength) == 0;
}

}  // namespace

void MailMessage::Decode()
{
    DecodeText(text_.GetData(), text_.GetLength());
}

void MailMessage::DecodeText(const unsigned char* text, uint32_t length, TextReadProgress* progress)
{
    Clear();
    MailParser parser;
    ParseText(text, length, &parser);
    parser.SetReadProgress(progress);
    ReadSender(parser, &fromName_, &fromAddress_);

    static const char* const kRecipientFields[3] = {"To", "Cc", "Bcc"};
    for (int list = kTo; list <= kBcc; ++list) {
        PtrArray names;
        PtrArray addresses;
        parser.GetAddresses(MailString(kRecipientFields[list]), &names, &addresses);
        for (int i = 0; i < addresses.GetSize() && i < names.GetSize(); ++i)
            AddAddress(list, BufferOf(StringAt(addresses, i)), BufferOf(StringAt(names, i)));
        MailParser::FreeStrings(&names);
        MailParser::FreeStrings(&addresses);
    }

    MailString subject;
    parser.GetSubject(&subject);
    subject_ = BufferOf(&subject);

    // The parser's buffers become the message's own: attachments are not copied again.
    PtrArray names;
    PtrArray data;
    parser.GetBodyBuffers(&body_, &names, &data);
    for (int i = 0; i < data.GetSize() && i < names.GetSize(); ++i) {
        attachmentNames_.Add(names.GetAt(i));
        attachmentData_.Add(data.GetAt(i));
    }
}

bool MailMessage::HasSender() const
{
    MailParser parser;
    ParseText(text_.GetData(), text_.GetLength(), &parser);
    return ReadSender(parser, nullptr, nullptr);
}

int MailMessage::MatchRecipient(const char* userName, const char* serverName,
                                const char* accountAddress) const
{
    MailString account(accountAddress ? accountAddress : "");
    for (int list = kTo; list <= kBcc; ++list) {
        for (int i = 0; i < GetAddressCount(list); ++i) {
            const ByteBuffer* address = GetAddress(list, i);
            if (!address || address->IsEmpty()) continue;
            MailString candidate = TextString(*address);
            if (account.GetLength() > 0 && candidate.CompareNoCase(account) == 0) return list;
            const char* bytes = reinterpret_cast<const char*>(address->GetData());
            uint32_t at = address->Find(static_cast<unsigned char>('@'));
            if (at == ByteBuffer::kNotFound) continue;
            if (EqualInFull(bytes, at, userName) &&
                EqualInFull(bytes + at + 1, address->GetLength() - at - 1, serverName))
                return list;
        }
    }
    return kTo;
}
