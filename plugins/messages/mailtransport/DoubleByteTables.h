#pragma once

#include <cstdint>

// The Unicode code points of the two-byte codes of the Chinese and Korean character sets that
// mail is read in, as far as code page 932 holds their characters (0 elsewhere: the geta mark
// either way), and the ranges of GB18030's four-byte codes. Written by
// tools/make-double-byte-tables.py from the C library's converters.
class DoubleByteTables {
public:
    enum SetId {
        kGb18030,  // holds GBK and GB2312
        kBig5,     // code page 950, and HKSCS where it has no character
        kUhc,      // Unified Hangul Code (code page 949), which holds EUC-KR
        kSetCount
    };

    // The code point of the lead and trail bytes; 0 when code page 932 lacks their character
    // or they are none.
    static uint16_t Find(SetId set, unsigned char lead, unsigned char trail);

    // GB18030's four-byte codes of the Basic Multilingual Plane, counted from 0x81 0x30 0x81
    // 0x30, map to code points in runs.
    static const uint32_t kGb18030BmpPointers = 39420;
    // The code point of such a pointer (below kGb18030BmpPointers).
    static uint32_t FindGb18030Range(uint32_t pointer);

private:
    static const unsigned char kFirstLead = 0x81;
    static const unsigned char kLastLead = 0xFE;
    static const int kLeadCount = kLastLead - kFirstLead + 1;

    // The trail bytes a lead byte's row holds: count of them from first on, whose code points
    // begin at offset.
    struct Row {
        uint8_t first;
        uint8_t count;
        uint16_t offset;
    };
    struct Set {
        const Row* rows;
        const uint16_t* points;
    };
    struct FourByteRange {
        uint16_t pointer;
        uint16_t codePoint;
    };

    static const Row kGb18030Rows[kLeadCount];
    static const uint16_t kGb18030Points[];
    static const Row kBig5Rows[kLeadCount];
    static const uint16_t kBig5Points[];
    static const Row kUhcRows[kLeadCount];
    static const uint16_t kUhcPoints[];
    static const Set kSets[kSetCount];
    static const FourByteRange kGb18030Ranges[];
    static const uint32_t kGb18030RangeCount;
};
