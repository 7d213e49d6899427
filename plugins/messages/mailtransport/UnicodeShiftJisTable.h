#pragma once

#include <cstdint>

// The code page 932 code of each Unicode character of the Basic Multilingual Plane that code
// page 932 holds: a double-byte code, or a half-width katakana byte (below 0x100). Written by
// tools/make-shiftjis-table.py, in the order of the code points.
class UnicodeShiftJisTable {
public:
    struct Entry {
        uint16_t codePoint;
        uint16_t shiftJis;
    };

    // The code of the code point, or 0 when code page 932 does not hold it.
    static uint16_t Find(uint32_t codePoint);

private:
    static const Entry kEntries[];
    static const uint32_t kCount;
};
