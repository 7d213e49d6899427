/*
 * Turns raw mail text into plain strings that tests can compare: Decode wraps the text with Buf,
 * lets MailMessage parse it, and copies each result out through Str, so a DecodedMail stays usable
 * after the message is gone.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "plugins/messages/mailtransport/ByteBuffer.h"
#include "plugins/messages/mailtransport/MailMessage.h"

// A decoded mail as plain strings, for comparisons in tests.
struct DecodedMail {
    std::string fromAddress;
    std::string fromName;
    // Per list (To, Cc, Bcc): {address, name} pairs.
    std::vector<std::pair<std::string, std::string>> recipients[3];
    std::string subject;
    std::string body;
    std::vector<std::pair<std::string, std::string>> attachments;  // {name, data}
};

inline std::string Str(const ByteBuffer& buffer)
{
    if (buffer.IsEmpty()) return std::string();
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

inline ByteBuffer Buf(const std::string& text)
{
    // The size is passed explicitly, so zero bytes in the text are counted too.
    return ByteBuffer(text.data(), static_cast<uint32_t>(text.size()));
}

inline DecodedMail Decode(const std::string& text)
{
    MailMessage message;
    // The text has to be set before Decode, and the getters below read what Decode produced.
    message.SetText(Buf(text));
    message.Decode();
    DecodedMail mail;
    mail.fromAddress = Str(message.GetFromAddress());
    mail.fromName = Str(message.GetFromName());
    for (int list = 0; list < 3; ++list) {
        // Address and name with the same index belong together and form one pair.
        for (int i = 0; i < message.GetAddressCount(list); ++i)
            mail.recipients[list].emplace_back(Str(*message.GetAddress(list, i)),
                                               Str(*message.GetName(list, i)));
    }
    mail.subject = Str(message.GetSubject());
    mail.body = Str(message.GetBody());
    for (int i = 0; i < message.GetAttachmentCount(); ++i)
        mail.attachments.emplace_back(Str(*message.GetAttachmentName(i)),
                                      Str(*message.GetAttachmentData(i)));
    return mail;
}
