#pragma once

#include <cstdint>

#include "plugins/messages/mailtransport/DoubleByteTables.h"

// Reads one character of received text in a Chinese or Korean double-byte code (GB18030, which
// holds GBK and GB2312; Big5; Unified Hangul Code, which holds EUC-KR). A lead byte with a
// trail byte of its set is one character, the geta mark where code page 932 lacks it or the set
// has none; a lead byte without one, and a byte that begins no character, is malformed alone,
// so that the byte behind it is read as it stands.
class DoubleByteReader {
public:
    // Reads the character at in (n bytes there, n > 0, in[0] from 0x80): the bytes it takes,
    // with its code point (Utf8ToShiftJis::kMalformed where it has none that code page 932
    // holds) in *codePoint; 0 when the n bytes are the sound start of a longer character and
    // the text goes on (final false).
    static uint32_t Read(DoubleByteTables::SetId set, const unsigned char* in, uint32_t n,
                         bool final, uint32_t* codePoint);
    // A byte of the 94 x 94 sets' cells (0x21-0x7E), as their 7-bit forms carry them.
    static bool IsCellByte(unsigned char byte) { return byte >= 0x21 && byte <= 0x7E; }
    // The code point of a cell of the 7-bit forms (ISO-2022-KR, HZ), read in their 8-bit form;
    // kMalformed where code page 932 lacks it.
    static uint32_t ReadCell(DoubleByteTables::SetId set, unsigned char row, unsigned char cell);
};
