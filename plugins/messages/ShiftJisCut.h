#pragma once

#include <cstddef>

// Texts of code page 932 cut to a buffer without splitting a double-byte character: a lead
// byte (0x81-0x9F, 0xE0-0xFC) whose trail byte would not fit is left out with it.
namespace ShiftJisCut {

// The length of the longest prefix of text, at most limit bytes, that ends on a whole
// character (text ends at its NUL).
size_t WholeLength(const char* text, size_t limit);

// Copies as much of text as fits whole into size - 1 bytes and NUL-fills the rest of the
// buffer; nothing for size 0. A null text gives an empty buffer.
void Copy(char* buffer, size_t size, const char* text);

}  // namespace ShiftJisCut
