#pragma once

// One double-byte character between Shift_JIS, JIS X 0208 (as carried in ISO-2022-JP)
// and EUC-JP, by the published arithmetic. Works in place on {lead, trail}; the
// conversions to JIS and EUC-JP do not check their input (callers pass characters of the
// source code), and a JIS pair that is no character of code page 932 becomes the geta mark.
class JapaneseCodeConverter {
public:
    // The geta mark, which stands for a character that the code written cannot hold.
    static constexpr unsigned kGetaJis = 0x222E;
    static constexpr unsigned kGetaShiftJis = 0x81AC;

    static bool IsShiftJisPair(const unsigned char* pair);
    static bool IsShiftJisLead(unsigned char byte);
    // A JIS X 0208 cell (both bytes 0x21-0x7E) of a row that code page 932 holds. Rows 85-88
    // and 93-94 lie beyond its JIS X 0208 rows, its NEC-selected rows 89-92 and before its
    // user-defined area: their Shift_JIS bytes are no character of it.
    static bool IsJisCellOfCodePage(const unsigned char* pair)
    {
        const unsigned j1 = pair[0];
        const unsigned j2 = pair[1];
        if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) return false;
        const unsigned row = j1 - 0x20;
        return !(row >= 85 && row <= 88) && row < 93;
    }
    static void ShiftJisToJis(unsigned char* pair);
    // Defined here, so that it is inlined into the loops that convert long texts pair by pair;
    // the rows' parity and halves are taken by arithmetic, not by branches that a text's
    // characters would take either way at random.
    static void JisToShiftJis(unsigned char* pair)
    {
        if (!IsJisCellOfCodePage(pair)) {
            pair[0] = static_cast<unsigned char>(kGetaShiftJis >> 8);
            pair[1] = static_cast<unsigned char>(kGetaShiftJis & 0xFF);
            return;
        }
        const unsigned j1 = pair[0];
        const unsigned j2 = pair[1];
        // Odd rows: j2 + 0x1F, or + 0x20 from 0x60 on; even rows: j2 + 0x7E.
        const unsigned odd = j1 & 1;
        const unsigned s2 = j2 + 0x7E - odd * (0x5F - (j2 >= 0x60 ? 1u : 0u));
        // (j1 + 0xE1) / 2 below 0x5F, (j1 + 0x161) / 2 from it on.
        const unsigned s1 = (j1 + 0xE1 + (j1 >= 0x5F ? 0x80u : 0u)) >> 1;
        pair[0] = static_cast<unsigned char>(s1);
        pair[1] = static_cast<unsigned char>(s2);
    }
    static void ShiftJisToEuc(unsigned char* pair);
    static void EucToShiftJis(unsigned char* pair);
};
