#pragma once

#include <cstddef>

// The first byte of a double-byte character of code page 932, the system's code page.
inline bool IsLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// How many of the first length bytes of text make whole characters, at most limit of them: a
// cut never keeps the first byte of a character without its second.
inline size_t WholeCharacters(const char* text, size_t length, size_t limit)
{
    size_t taken = 0;
    while (taken < length) {
        const size_t step = IsLeadByte(static_cast<unsigned char>(text[taken])) ? 2 : 1;
        if (taken + step > length || taken + step > limit) break;
        taken += step;
    }
    return taken;
}
