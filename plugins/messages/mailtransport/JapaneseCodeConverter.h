#pragma once

// One double-byte character between Shift_JIS, JIS X 0208 (as carried in ISO-2022-JP)
// and EUC-JP, by the published arithmetic. Works in place on {lead, trail}; the
// conversions do not check their input (callers pass characters of the source code).
class JapaneseCodeConverter {
public:
    // The geta mark, which stands for a character that the code written cannot hold.
    static constexpr unsigned kGetaJis = 0x222E;
    static constexpr unsigned kGetaShiftJis = 0x81AC;

    static bool IsShiftJisPair(const unsigned char* pair);
    static bool IsShiftJisLead(unsigned char byte);
    static void ShiftJisToJis(unsigned char* pair);
    static void JisToShiftJis(unsigned char* pair);
    static void ShiftJisToEuc(unsigned char* pair);
    static void EucToShiftJis(unsigned char* pair);
};
