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
    // A JIS X 0208 cell (both bytes 0x21-0x7E) of a row that code page 932 holds.
    static bool IsJisCellOfCodePage(const unsigned char* pair);
    static void ShiftJisToJis(unsigned char* pair);
    static void JisToShiftJis(unsigned char* pair);
    static void ShiftJisToEuc(unsigned char* pair);
    static void EucToShiftJis(unsigned char* pair);
};
