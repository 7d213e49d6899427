#include "plugins/messages/mailtransport/SessionCommand.h"

#include <cstring>

uint32_t SessionCommand::FindLineEnd(uint32_t lineStart, uint32_t limit)
{
    const unsigned char* data = reply_.GetData();
    uint32_t length = reply_.GetLength();
    if (lineStart >= length) return ByteBuffer::kNotFound;
    if (length - lineStart > limit + 2) length = lineStart + limit + 2;
    // A "\r" that ended the last search may be followed by the "\n" that came since.
    uint32_t from = lineScanned_ > lineStart + 1 ? lineScanned_ - 1 : lineStart;
    // A reply cut down since (a discarded mail) is searched from the line's start.
    if (from >= length) from = lineStart;
    while (from + 2 <= length) {
        const void* cr = std::memchr(data + from, '\r', length - from - 1);
        if (!cr) break;
        uint32_t at = uint32_t(static_cast<const unsigned char*>(cr) - data);
        bytesSearched_ += at + 1 - from;
        if (data[at + 1] == '\n') {
            // Found again at once when asked again; the next line starts past it.
            lineScanned_ = at;
            return at - lineStart <= limit ? at : ByteBuffer::kNotFound;
        }
        from = at + 1;
    }
    if (from < length) bytesSearched_ += length - from;
    if (lineScanned_ < length) lineScanned_ = length;
    return ByteBuffer::kNotFound;
}
