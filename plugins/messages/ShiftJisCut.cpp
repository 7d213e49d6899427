#include "plugins/messages/ShiftJisCut.h"

#include <cstring>

namespace {

bool IsLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace

namespace ShiftJisCut {

size_t WholeLength(const char* text, size_t limit)
{
    if (text == nullptr) return 0;
    size_t at = 0;
    while (at < limit && text[at] != '\0') {
        const size_t width = IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
        // A lead byte at the end of the text has no trail byte: it is no character either.
        if (at + width > limit || (width == 2 && text[at + 1] == '\0')) break;
        at += width;
    }
    return at;
}

void Copy(char* buffer, size_t size, const char* text)
{
    if (buffer == nullptr || size == 0) return;
    const size_t length = WholeLength(text, size - 1);
    if (length > 0) std::memcpy(buffer, text, length);
    std::memset(buffer + length, 0, size - length);
}

}  // namespace ShiftJisCut
