#!/usr/bin/env python3
"""Writes the table from Unicode to code page 932 that received UTF-8 text is converted with:
every character of the Basic Multilingual Plane that code page 932 holds as a double-byte
character or as a half-width katakana. Where code page 932 holds a character twice, the code
is chosen as Windows chooses it: JIS X 0208 before the NEC row 13, before the IBM extensions
(0xFA-0xFC), before their NEC-selected copies (0xED-0xEE). The JIS X 0208 characters that
other systems give other code points (the wave dash U+301C, the em dash U+2014 and the like)
are included. Private-use characters (the user-defined rows) and the single bytes that stand
for control characters are left out.
Usage: make-shiftjis-table.py OUTPUT.cpp"""
import sys

HEADER = """\
// Written by tools/make-shiftjis-table.py; do not edit.
#include "plugins/messages/mailtransport/UnicodeShiftJisTable.h"

// clang-format off
const UnicodeShiftJisTable::Entry UnicodeShiftJisTable::kEntries[] = {
"""
FOOTER = """\
};
// clang-format on

const uint32_t UnicodeShiftJisTable::kCount = sizeof kEntries / sizeof kEntries[0];

uint16_t UnicodeShiftJisTable::Find(uint32_t codePoint)
{
    uint32_t low = 0;
    uint32_t high = kCount;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (kEntries[middle].codePoint < codePoint) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low < kCount && kEntries[low].codePoint == codePoint ? kEntries[low].shiftJis : 0;
}
"""


# Code points of JIS X 0208 characters as other systems write them, and the code page 932
# codes of those characters.
OTHER_CODE_POINTS = {0x00A2: 0x8191, 0x00A3: 0x8192, 0x00AC: 0x81CA, 0x2014: 0x815C,
                     0x2016: 0x8161, 0x2212: 0x817C, 0x301C: 0x8160}


def rank(code):
    """The order in which Windows prefers the copies of a character held twice."""
    lead = code >> 8
    if lead == 0x87:
        return 1
    if 0xFA <= lead <= 0xFC:
        return 2
    if 0xED <= lead <= 0xEE:
        return 3
    return 0


def entries():
    codes = {}
    for lead in list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD)):
        for trail in list(range(0x40, 0x7F)) + list(range(0x80, 0xFD)):
            try:
                text = bytes((lead, trail)).decode("cp932")
            except UnicodeDecodeError:
                continue
            code_point = ord(text)
            if 0xE000 <= code_point < 0xF900:
                continue
            code = lead << 8 | trail
            if code_point not in codes or rank(code) < rank(codes[code_point]):
                codes[code_point] = code
    for byte in range(0xA1, 0xE0):
        codes[ord(bytes((byte,)).decode("cp932"))] = byte
    for code_point, code in OTHER_CODE_POINTS.items():
        codes.setdefault(code_point, code)
    return sorted(codes.items())


def main():
    pairs = ["{0x%04X, 0x%04X}," % pair for pair in entries()]
    with open(sys.argv[1], "w", encoding="ascii", newline="\n") as out:
        out.write(HEADER)
        for start in range(0, len(pairs), 5):
            out.write("    " + " ".join(pairs[start:start + 5]) + "\n")
        out.write(FOOTER)


if __name__ == "__main__":
    main()
