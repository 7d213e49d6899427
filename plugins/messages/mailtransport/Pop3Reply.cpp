#include "plugins/messages/mailtransport/Pop3Reply.h"

#include <cstring>

namespace Pop3Reply {

uint32_t StatusLineEnd(const ByteBuffer& reply)
{
    return reply.Find("\r\n");
}

bool IsOk(const ByteBuffer& reply)
{
    return reply.GetLength() >= 3 && std::memcmp(reply.GetData(), "+OK", 3) == 0;
}

uint32_t FindMailEnd(SessionCommand* command, uint32_t statusEnd)
{
    const ByteBuffer& reply = command->GetReply();
    // The marker may straddle the last search's end: step back over its first four bytes.
    uint32_t from = command->GetScanned();
    from = from > 4 ? from - 4 : 0;
    if (from < statusEnd) from = statusEnd;
    // The marker has no letters: a plain byte search, not the buffer's case-folding one.
    const unsigned char* data = reply.GetData();
    uint32_t length = reply.GetLength();
    command->SetScanned(length);
    while (from + 5 <= length) {
        const void* cr = std::memchr(data + from, '\r', length - from - 4);
        if (!cr) return ByteBuffer::kNotFound;
        uint32_t at = uint32_t(static_cast<const unsigned char*>(cr) - data);
        if (std::memcmp(data + at, "\r\n.\r\n", 5) == 0) return at;
        from = at + 1;
    }
    return ByteBuffer::kNotFound;
}

int ParseStatCount(const ByteBuffer& reply, int32_t* count)
{
    uint32_t lineEnd = StatusLineEnd(reply);
    if (!IsOk(reply) || lineEnd == ByteBuffer::kNotFound) return 0;
    const unsigned char* data = reply.GetData();
    uint32_t pos = 3;
    while (pos < lineEnd && data[pos] == ' ') ++pos;
    int64_t value = 0;
    uint32_t digits = 0;
    while (pos < lineEnd && data[pos] >= '0' && data[pos] <= '9') {
        value = value * 10 + (data[pos] - '0');
        if (value > INT32_MAX) return 0;
        ++pos;
        ++digits;
    }
    if (digits == 0 || (pos < lineEnd && data[pos] != ' ')) return 0;
    *count = int32_t(value);
    return 1;
}

}  // namespace Pop3Reply
