#pragma once

#include <cstdint>

// Received UTF-8 text to Shift_JIS (code page 932), one character at a time. A character that
// code page 932 does not hold becomes the geta mark, as in mail written out as JIS; so does each
// malformed piece (a lone continuation byte, an overlong form, a surrogate, a code past
// U+10FFFF, a character cut short). A malformed piece is its longest start that could still
// have begun a character (at least one byte), so the text behind it is read as it stands.
class Utf8ToShiftJis {
public:
    static constexpr uint32_t kMalformed = 0xFFFFFFFF;

    // Reads the character at in (n bytes there, n > 0): the bytes it takes, with its code point
    // (kMalformed for a malformed piece) in *codePoint; 0 when the n bytes are the sound start
    // of a longer character, whose rest has not come yet.
    static uint32_t Read(const unsigned char* in, uint32_t n, uint32_t* codePoint);
    // True when the n bytes hold a byte from 0x80 and each such byte belongs to a well-formed
    // character: the text is UTF-8 and no other code (detection of unnamed text).
    static bool IsUtf8Text(const unsigned char* in, uint32_t n);
    // True when the n bytes would be such but that their last character is cut short.
    static bool IsUtf8TextCutAtEnd(const unsigned char* in, uint32_t n);
    // The code point's Shift_JIS bytes into out (room for two): their count, 1 or 2.
    static uint32_t Write(uint32_t codePoint, unsigned char* out);
};
