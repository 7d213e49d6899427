/*
 * Turns Shift_JIS text into JIS pairs one character at a time. Next sorts the input into
 * double-byte characters, half-width katakana and stray bytes, and reports how many bytes it took
 * so that the caller can advance. Double-byte characters go through ShiftJisToJis, which swaps
 * extension codes for equivalents, converts, and checks the result against the table of assigned
 * cells. Katakana take their full-width code from a table and need only the conversion.
 */
#include "plugins/messages/mailtransport/SendableJis.h"

#include "plugins/messages/mailtransport/JapaneseCodeConverter.h"

namespace {

// Full-width Shift_JIS characters of the half-width katakana 0xA1-0xDF.
const uint16_t kFullWidthKana[63] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
    0x8383, 0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A,
    0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360,
    0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374,
    0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,
};

const unsigned char kVoicedMark = 0xDE;
const unsigned char kSemiVoicedMark = 0xDF;

// Extension characters of code page 932 that have an equivalent in JIS X 0208 or in the
// NEC row 13: the NEC row 13 duplicates of JIS X 0208 symbols, and the non-kanji of the
// NEC-selected IBM and the IBM extensions. The kanji of those extensions have none.
struct Equivalent {
    // Both codes are Shift_JIS, since the swap comes before the conversion to JIS.
    uint16_t extension;
    uint16_t equivalent;
};
const Equivalent kEquivalents[] = {
    {0x8790, 0x81E0}, {0x8791, 0x81DF}, {0x8792, 0x81E7}, {0x8795, 0x81E3}, {0x8796, 0x81DB},
    {0x8797, 0x81DA}, {0x879A, 0x81E6}, {0x879B, 0x81BF}, {0x879C, 0x81BE}, {0xEEF9, 0x81CA},
    {0xFA4A, 0x8754}, {0xFA4B, 0x8755}, {0xFA4C, 0x8756}, {0xFA4D, 0x8757}, {0xFA4E, 0x8758},
    {0xFA4F, 0x8759}, {0xFA50, 0x875A}, {0xFA51, 0x875B}, {0xFA52, 0x875C}, {0xFA53, 0x875D},
    {0xFA54, 0x81CA}, {0xFA58, 0x878A}, {0xFA59, 0x8782}, {0xFA5A, 0x8784}, {0xFA5B, 0x81E6},
};

// Cells that are assigned: JIS X 0208, and the NEC row 13 (row 0x2D).
struct CellRange {
    unsigned char firstRow;
    unsigned char lastRow;
    unsigned char firstCell;
    unsigned char lastCell;
};
// Bounds are inclusive, and a row with gaps takes several entries. The geta mark 0x22 0x2E is the
// last cell of the first range in row 0x22.
const CellRange kAssigned[] = {
    {0x21, 0x21, 0x21, 0x7E}, {0x22, 0x22, 0x21, 0x2E}, {0x22, 0x22, 0x3A, 0x41},
    {0x22, 0x22, 0x4A, 0x50}, {0x22, 0x22, 0x5C, 0x6A}, {0x22, 0x22, 0x72, 0x79},
    {0x22, 0x22, 0x7E, 0x7E}, {0x23, 0x23, 0x30, 0x39}, {0x23, 0x23, 0x41, 0x5A},
    {0x23, 0x23, 0x61, 0x7A}, {0x24, 0x24, 0x21, 0x73}, {0x25, 0x25, 0x21, 0x76},
    {0x26, 0x26, 0x21, 0x38}, {0x26, 0x26, 0x41, 0x58}, {0x27, 0x27, 0x21, 0x41},
    {0x27, 0x27, 0x51, 0x71}, {0x28, 0x28, 0x21, 0x40}, {0x2D, 0x2D, 0x21, 0x3E},
    {0x2D, 0x2D, 0x40, 0x56}, {0x2D, 0x2D, 0x5F, 0x7C}, {0x30, 0x4E, 0x21, 0x7E},
    {0x4F, 0x4F, 0x21, 0x53}, {0x50, 0x73, 0x21, 0x7E}, {0x74, 0x74, 0x21, 0x26},
};

bool IsAssigned(const unsigned char* jis)
{
    for (const CellRange& range : kAssigned) {
        if (jis[0] >= range.firstRow && jis[0] <= range.lastRow && jis[1] >= range.firstCell &&
            jis[1] <= range.lastCell)
            return true;
    }
    return false;
}

void PutCode(unsigned code, unsigned char* pair)
{
    pair[0] = static_cast<unsigned char>(code >> 8);
    pair[1] = static_cast<unsigned char>(code);
}

bool IsHalfWidthKana(unsigned char byte)
{
    return byte >= 0xA1 && byte <= 0xDF;
}

// The full-width Shift_JIS character of the kana at input[0], taking a following voiced
// or semi-voiced mark into it where one character holds both.
unsigned FullWidthKana(const unsigned char* input, uint32_t n, uint32_t* used)
{
    unsigned char kana = input[0];
    unsigned full = kFullWidthKana[kana - 0xA1];
    *used = 1;
    if (n < 2) return full;
    unsigned char mark = input[1];
    // In these rows (0xB6-0xC4 and 0xCA-0xCE) the voiced form directly follows the plain one in
    // Shift_JIS: 0xB6 gives 0x834A, and with the mark 0x834B.
    bool voicedRow = (kana >= 0xB6 && kana <= 0xC4) || (kana >= 0xCA && kana <= 0xCE);
    if (mark == kVoicedMark && voicedRow) {
        *used = 2;
        return full + 1;
    }
    // This kana's voiced form is not its neighbour: 0x8345 + 1 is another vowel, so the code is
    // given outright.
    if (mark == kVoicedMark && kana == 0xB3) {
        *used = 2;
        return 0x8394;  // ヴ
    }
    if (mark == kSemiVoicedMark && kana >= 0xCA && kana <= 0xCE) {
        *used = 2;
        // Plain, voiced and semi-voiced forms are consecutive here: 0xCA gives 0x836E, 0x836F or
        // 0x8370.
        return full + 2;
    }
    // A mark that does not combine stays unread, and the next call turns it into a full-width mark
    // of its own.
    return full;
}

}  // namespace

void SendableJis::ShiftJisToJis(unsigned char* pair)
{
    unsigned code = (unsigned(pair[0]) << 8) | pair[1];
    // The swap must precede the conversion, as the table is keyed by Shift_JIS codes. 0xFA4A
    // becomes 0x8754, which converts to 0x2D 0x35, an assigned cell; unswapped it would end as the
    // geta mark.
    for (const Equivalent& equivalent : kEquivalents) {
        if (equivalent.extension == code) {
            PutCode(equivalent.equivalent, pair);
            break;
        }
    }
    JapaneseCodeConverter::ShiftJisToJis(pair);
    if (!IsAssigned(pair)) PutCode(JapaneseCodeConverter::kGetaJis, pair);
}

bool SendableJis::Next(const unsigned char* input, uint32_t n, unsigned char* jisPair,
                       uint32_t* used)
{
    // On false neither jisPair nor used is written, so the caller must advance by itself.
    if (n == 0 || input[0] < 0x80) return false;
    if (n >= 2 && JapaneseCodeConverter::IsShiftJisPair(input)) {
        // The conversion works in place, so the pair is copied out of the constant input first.
        jisPair[0] = input[0];
        jisPair[1] = input[1];
        ShiftJisToJis(jisPair);
        *used = 2;
        return true;
    }
    if (IsHalfWidthKana(input[0])) {
        PutCode(FullWidthKana(input, n, used), jisPair);
        JapaneseCodeConverter::ShiftJisToJis(jisPair);
        return true;
    }
    // A lead byte cut off at the end of the text, or one without a valid second byte, lands here.
    // Only that byte is taken, so whatever follows it is read afresh.
    PutCode(JapaneseCodeConverter::kGetaJis, jisPair);
    *used = 1;
    return true;
}
