/*
 * Scans raw bytes by offset, without copying them or needing a NUL at the end. The line functions
 * build on one another: the break is located first, then measured, and the sum is the next line's
 * start. Searches answer -1 for no match, while the line scans answer the end of the range, so the
 * two results must not be tested alike.
 */
#include "plugins/messages/mailtransport/MailText.h"

#include <cstring>

#include "plugins/messages/mailtransport/ByteBuffer.h"
#include "plugins/messages/mailtransport/JapaneseCodeConverter.h"

namespace MailText {

bool IsBreakByte(unsigned char byte)
{
    return byte == '\r' || byte == '\n' || byte == '\0';
}

int32_t FindLineBreak(const unsigned char* text, int32_t start, int32_t end)
{
    for (int32_t p = start; p < end; ++p) {
        if (IsBreakByte(text[p])) return p;
    }
    return end;
}

int32_t BreakLength(const unsigned char* text, int32_t pos, int32_t end)
{
    if (pos >= end || !IsBreakByte(text[pos])) return 0;
    // The LF counts only inside the range: in "a\r\nb" the break at 1 has length 2, but with end
    // at 2 it has length 1.
    if (text[pos] == '\r' && pos + 1 < end && text[pos + 1] == '\n') return 2;
    return 1;
}

int32_t NextLineStart(const unsigned char* text, int32_t pos, int32_t end)
{
    int32_t lineBreak = FindLineBreak(text, pos, end);
    // On the last line without a break, lineBreak is end and the added length 0, so the result is
    // end. In "ab\r\ncd" a search from 0 finds the break at 2 and returns 4.
    return lineBreak + BreakLength(text, lineBreak, end);
}

int32_t NextHeaderLineStart(const unsigned char* text, int32_t pos, int32_t end)
{
    while (pos < end && text[pos] != '\r' && text[pos] != '\n') ++pos;
    return pos + BreakLength(text, pos, end);
}

int32_t BreakBefore(const unsigned char* text, int32_t start, int32_t pos)
{
    if (pos - 1 < start || !IsBreakByte(text[pos - 1])) return -1;
    // For "ab\r\ncd" and pos 4 this gives 2; with start at 3 the CR is out of range and the LF
    // alone counts, giving 3.
    if (text[pos - 1] == '\n' && pos - 2 >= start && text[pos - 2] == '\r') return pos - 2;
    return pos - 1;
}

bool EqualNoCase(unsigned char a, unsigned char b)
{
    // Only ASCII letters are folded; bytes from 0x80 up, such as halves of two-byte characters,
    // must match exactly.
    if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 0x20);
    if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 0x20);
    return a == b;
}

int32_t Find(const unsigned char* text, int32_t start, int32_t end, const char* pattern, int32_t n,
             bool foldCase)
{
    if (n <= 0 || start < 0 || end - start < n) return -1;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(pattern);
    if (!foldCase) {
        // Candidates by memchr of the first byte: long bodies are searched for boundaries.
        for (int32_t p = start; p <= end - n;) {
            // The count covers only positions where the whole pattern still fits: from 0 to 10
            // with n of 4, the seven positions 0 to 6. The memcmp below therefore stays inside the
            // range.
            const void* hit = std::memchr(text + p, bytes[0], size_t(end - n - p + 1));
            if (!hit) return -1;
            p = int32_t(static_cast<const unsigned char*>(hit) - text);
            if (std::memcmp(text + p, bytes, size_t(n)) == 0) return p;
            ++p;
        }
        return -1;
    }
    for (int32_t p = start; p <= end - n; ++p) {
        int32_t i = 0;
        while (i < n && EqualNoCase(text[p + i], bytes[i])) ++i;
        if (i == n) return p;
    }
    return -1;
}

int32_t FindNoCase(const unsigned char* text, int32_t start, int32_t end, const char* pattern)
{
    return Find(text, start, end, pattern, int32_t(std::strlen(pattern)), true);
}

int32_t FindByte(const unsigned char* text, int32_t start, int32_t end, unsigned char byte)
{
    if (start < 0 || start >= end) return -1;
    const void* found = std::memchr(text + start, byte, size_t(end - start));
    return found ? int32_t(static_cast<const unsigned char*>(found) - text) : -1;
}

int32_t FindLastByte(const unsigned char* text, int32_t start, int32_t end, unsigned char byte)
{
    // Eight bytes at a time: whole base64 bodies, which hold no dot, are searched backwards.
    const uint64_t ones = 0x0101010101010101ull;
    const uint64_t highs = 0x8080808080808080ull;
    const uint64_t pattern = ones * byte;
    int32_t p = end;
    while (p - start >= 8) {
        uint64_t word;
        // The copy allows any alignment, which a cast to a 64-bit pointer would not.
        std::memcpy(&word, text + p - 8, 8);
        uint64_t x = word ^ pattern;
        // A matching byte becomes zero in x, and this test is nonzero exactly when x holds a zero
        // byte. It tells only that the block has a match; the byte loop below finds the last one,
        // so byte order does not matter.
        if (((x - ones) & ~x & highs) != 0) break;
        p -= 8;
    }
    for (--p; p >= start; --p) {
        if (text[p] == byte) return p;
    }
    return -1;
}

int32_t ReadQuoted(const unsigned char* text, int32_t pos, int32_t end, ByteBuffer* out)
{
    for (++pos; pos < end; ++pos) {
        unsigned char byte = text[pos];
        // This test has to come before those for quote and backslash, or a trail byte would be
        // taken for one of them.
        if (pos + 1 < end && JapaneseCodeConverter::IsShiftJisPair(text + pos)) {
            if (out) out->Append(text + pos, 2);
            ++pos;
        } else if (byte == '"') {
            return pos + 1;
        } else if (byte == '\\' && pos + 1 < end) {
            ++pos;
            if (out) out->Append(text[pos]);
        } else if (byte != '\r' && byte != '\n' && out) {
            out->Append(byte);
        }
    }
    // What was appended before the end was met stays in out, so the caller must go by the -1.
    return -1;
}

}  // namespace MailText
