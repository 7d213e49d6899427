#pragma once

#include <cstddef>

// Texts of code page 932, the system's code page, cut to a number of bytes without splitting a
// double-byte character: a lead byte (0x81-0x9F, 0xE0-0xFC) whose trail byte would not fit, or
// is not there, is left out with it. Every plug-in cuts its texts with these.
namespace ShiftJisCut {

inline bool IsLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// How many of the first length bytes of text make whole characters, at most limit of them
// (a NUL among them counts as a character).
size_t WholeLength(const char* text, size_t length, size_t limit);

// The same for a NUL-terminated text: the longest prefix of at most limit bytes that ends on a
// whole character.
size_t WholeLength(const char* text, size_t limit);

// Copies as much of text as fits whole into size - 1 bytes and NUL-fills the rest of the
// buffer; nothing for size 0. A null text gives an empty buffer.
void Copy(char* buffer, size_t size, const char* text);

}  // namespace ShiftJisCut
