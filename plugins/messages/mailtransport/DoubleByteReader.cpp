/*
 * Takes one character at a time from double-byte text, or from a 7-bit row and cell, and gives its
 * code point. Byte range checks settle how many bytes it spans before a table is asked, so a
 * missing mapping never changes the length. No state is kept between calls: after a 0 the caller
 * offers the same bytes again with more behind them.
 */
#include "plugins/messages/mailtransport/DoubleByteReader.h"

#include "plugins/messages/mailtransport/Utf8ToShiftJis.h"

namespace {

bool IsLead(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

bool IsTrail(DoubleByteTables::SetId set, unsigned char byte)
{
    switch (set) {
    case DoubleByteTables::kGb18030: return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
    case DoubleByteTables::kBig5:
        return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
    default:
        return (byte >= 0x41 && byte <= 0x5A) || (byte >= 0x61 && byte <= 0x7A) ||
               (byte >= 0x81 && byte <= 0xFE);
    }
}

bool IsDigit(unsigned char byte)
{
    return byte >= 0x30 && byte <= 0x39;
}

uint32_t PointOrMalformed(uint32_t codePoint)
{
    // The tables use 0 for "no character"; passed on, it would read as U+0000.
    return codePoint != 0 ? codePoint : Utf8ToShiftJis::kMalformed;
}

// GB18030's four bytes (lead, digit, lead, digit) at in; all of them are there. Past the Basic
// Multilingual Plane code page 932 holds nothing.
uint32_t FourByteGb18030(const unsigned char* in)
{
    // Mixed-radix count: digits have 10 values and leads 126, hence 10, 1260 and 12600. For
    // example, 0x81 0x30 0x84 0x36 gives 3 * 10 + 6 = 36. Read has checked the ranges, so no
    // subtraction wraps.
    const uint32_t pointer =
        (in[0] - 0x81u) * 12600 + (in[1] - 0x30u) * 1260 + (in[2] - 0x81u) * 10 + (in[3] - 0x30u);
    if (pointer >= DoubleByteTables::kGb18030BmpPointers) return Utf8ToShiftJis::kMalformed;
    return DoubleByteTables::FindGb18030Range(pointer);
}

}  // namespace

uint32_t DoubleByteReader::Read(DoubleByteTables::SetId set, const unsigned char* in, uint32_t n,
                                bool final, uint32_t* codePoint)
{
    *codePoint = Utf8ToShiftJis::kMalformed;
    if (!IsLead(in[0])) return 1;
    if (n < 2) return final ? 1 : 0;
    // Digits lie below every two-byte trail range, so the second byte alone tells the two forms
    // apart.
    if (set == DoubleByteTables::kGb18030 && IsDigit(in[1])) {
        // Each byte of the four that is there must fit before the rest is waited for.
        if (n >= 3 && !IsLead(in[2])) return 1;
        if (n >= 4 && !IsDigit(in[3])) return 1;
        // At the end of the text only the lead is given up; its digit is then read as plain text.
        if (n < 4) return final ? 1 : 0;
        *codePoint = FourByteGb18030(in);
        return 4;
    }
    if (!IsTrail(set, in[1])) return 1;
    *codePoint = PointOrMalformed(DoubleByteTables::Find(set, in[0], in[1]));
    return 2;
}

uint32_t DoubleByteReader::ReadCell(DoubleByteTables::SetId set, unsigned char row,
                                    unsigned char cell)
{
    // Setting the high bit moves 0x21-0x7E to 0xA1-0xFE: 0x30 0x21 is looked up as 0xB0 0xA1.
    return PointOrMalformed(DoubleByteTables::Find(set, static_cast<unsigned char>(row | 0x80),
                                                   static_cast<unsigned char>(cell | 0x80)));
}
