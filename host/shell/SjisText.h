#pragma once

#include <cstddef>

// Byte-string helpers for Shift_JIS (code page 932) text that never split a double-byte
// character: a trail byte can be any of 0x40-0xFC, "\" and "." included.
namespace SjisText {

// Copies as many whole characters of source as fit in destSize - 1 bytes and terminates
// the copy. Returns 1 when the whole text fit, 0 when it was cut (or destSize is 0).
int CopyBounded(char* dest, size_t destSize, const char* source);

// Like CopyBounded, but stops before the first stop character outside a double-byte
// character (the file base name up to its first "." is CopyUntil(..., '.')).
int CopyUntil(char* dest, size_t destSize, const char* source, char stop);

}  // namespace SjisText
