#pragma once

#include <cstdint>

// What outgoing ISO-2022-JP may carry. Readers take it as 7-bit JIS X 0208 (with the NEC
// row 13 that Japanese mail has always carried), so Shift_JIS text is narrowed to that:
// half-width katakana become full-width, the IBM extensions become their NEC row 13 or
// JIS X 0208 equivalents, and everything else that has no place there becomes the geta
// mark (0x22 0x2E).
class SendableJis {
public:
    // Reads one character of Shift_JIS text that does not go out as an ASCII byte: a
    // double-byte character, a half-width katakana (with a following voiced or
    // semi-voiced mark when a full-width character holds both) or any other byte of
    // 0x80 or above. Writes its JIS pair and the input bytes it takes; false for an
    // ASCII byte (below 0x80), which goes out as it is.
    static bool Next(const unsigned char* input, uint32_t n, unsigned char* jisPair,
                     uint32_t* used);

    // A Shift_JIS double-byte character, in place, to the JIS pair it goes out as.
    static void ShiftJisToJis(unsigned char* pair);
};
