// Written by tools/make-charset-tables.py; do not edit.
#pragma once

#include <cstdint>

// The Unicode code points of the bytes 0x80-0xFF of the single-byte character sets that mail is
// read in (bytes below 0x80 are ASCII in all of them); 0 where a set has no character.
namespace SingleByteTables {

enum Set {
    kIso8859_1,
    kIso8859_2,
    kIso8859_3,
    kIso8859_4,
    kIso8859_5,
    kIso8859_6,
    kIso8859_7,
    kIso8859_8,
    kIso8859_9,
    kIso8859_10,
    kIso8859_11,
    kIso8859_13,
    kIso8859_14,
    kIso8859_15,
    kIso8859_16,
    kWindows1250,
    kWindows1251,
    kWindows1252,
    kWindows1253,
    kWindows1254,
    kWindows1255,
    kWindows1256,
    kWindows1257,
    kWindows1258,
    kKoi8R,
    kKoi8U,
    kTis620,
    kWindows874,
    kIbm866,
    kMacintosh,
    kSetCount
};

extern const uint16_t kHighHalves[kSetCount][128];

}  // namespace SingleByteTables
