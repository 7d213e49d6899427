#include "plugins/messages/mailtransport/SmtpReply.h"

#include <cstring>

bool SmtpReply::Scan(SessionCommand* command)
{
    const ByteBuffer& reply = command->GetReply();
    uint32_t lineStart = command->GetScanned();
    for (;;) {
        // Each byte is searched once however small the pieces the reply comes in, and never
        // beyond the reply's cap.
        uint32_t lineEnd = command->FindLineEnd(lineStart, kMaxReplyBytes);
        if (lineEnd == ByteBuffer::kNotFound) break;
        const unsigned char* line = reply.GetData() + lineStart;
        uint32_t length = lineEnd - lineStart;
        if (length < 4 || line[3] != '-') {
            for (uint32_t i = 0; i < 3; ++i) code_[i] = i < length ? char(line[i]) : '\0';
            command->SetScanned(lineEnd + 2);
            return true;
        }
        lineStart = lineEnd + 2;
    }
    command->SetScanned(lineStart);
    if (reply.GetLength() > kMaxReplyBytes) {
        std::memcpy(code_, "???", 4);
        return true;
    }
    return false;
}

bool SmtpReply::CodeIs(const char* expected) const
{
    return std::strncmp(code_, expected, 3) == 0;
}
