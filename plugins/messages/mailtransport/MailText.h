#pragma once

#include <cstdint>

class ByteBuffer;

// Byte-range scanning shared by the message parser and its entities. Every function reads
// only inside [start, end) of the text it is given; positions are 32-bit offsets.
namespace MailText {

// A line ends at the first CR, LF or NUL; CR LF is one break of two bytes.
bool IsBreakByte(unsigned char byte);
// Position of the first break byte in [start, end), or end.
int32_t FindLineBreak(const unsigned char* text, int32_t start, int32_t end);
// Length of the line break at pos (0 when pos is end or holds no break byte).
int32_t BreakLength(const unsigned char* text, int32_t pos, int32_t end);
// Start of the line after the one holding pos.
int32_t NextLineStart(const unsigned char* text, int32_t pos, int32_t end);
// The same for a line of a header, which only CR or LF ends: a NUL inside a field is a byte
// of its value, where it would end the header and show the fields behind it as body text.
int32_t NextHeaderLineStart(const unsigned char* text, int32_t pos, int32_t end);
// Start of the line break that ends right before pos, or -1 when none ends there
// (no break byte at pos - 1, or pos - 1 below start).
int32_t BreakBefore(const unsigned char* text, int32_t start, int32_t pos);

bool EqualNoCase(unsigned char a, unsigned char b);
// First position p in [start, end - n] where the n pattern bytes match, or -1.
int32_t Find(const unsigned char* text, int32_t start, int32_t end, const char* pattern, int32_t n,
             bool foldCase);
int32_t FindNoCase(const unsigned char* text, int32_t start, int32_t end, const char* pattern);
int32_t FindByte(const unsigned char* text, int32_t start, int32_t end, unsigned char byte);
// The last position of byte in [start, end), or -1.
int32_t FindLastByte(const unsigned char* text, int32_t start, int32_t end, unsigned char byte);

// Appends the content of the quoted string whose opening quote is at pos, with its
// backslash escapes undone and its folding line breaks dropped; returns the position
// behind the closing quote, or -1 when it is not closed before end. Shift_JIS pairs are
// taken whole, because their trail byte may be a backslash or a quote mark. A null out
// only steps over the string.
int32_t ReadQuoted(const unsigned char* text, int32_t pos, int32_t end, ByteBuffer* out);

}  // namespace MailText
