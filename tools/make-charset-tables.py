#!/usr/bin/env python3
"""Writes the tables of the single-byte character sets that received mail is read in: for each
set, the Unicode code point of every byte from 0x80 to 0xFF (0 where the set has no character
there), taken from Python's own codecs. Bytes below 0x80 are ASCII in all of them.
Usage: make-charset-tables.py OUTPUT.h OUTPUT.cpp"""
import os
import sys

# (name in the code, Python codec)
SETS = [("kIso8859_%d" % n, "iso8859_%d" % n) for n in range(1, 17) if n != 12]
SETS += [("kWindows%d" % n, "cp%d" % n) for n in range(1250, 1259)]
SETS += [("kKoi8R", "koi8_r"), ("kKoi8U", "koi8_u"), ("kTis620", "tis_620")]
SETS += [("kWindows874", "cp874"), ("kIbm866", "cp866"), ("kMacintosh", "mac_roman")]

HEADER = """\
// Written by tools/make-charset-tables.py; do not edit.
#pragma once

#include <cstdint>

// The Unicode code points of the bytes 0x80-0xFF of the single-byte character sets that mail is
// read in (bytes below 0x80 are ASCII in all of them); 0 where a set has no character.
namespace SingleByteTables {

enum Set {
%s
    kSetCount
};

extern const uint16_t kHighHalves[kSetCount][128];

}  // namespace SingleByteTables
"""


def high_half(codec):
    points = []
    for byte in range(0x80, 0x100):
        try:
            points.append(ord(bytes((byte,)).decode(codec)))
        except UnicodeDecodeError:
            points.append(0)
    return points


def main():
    header_path, source_path = sys.argv[1], sys.argv[2]
    names = "\n".join("    %s," % name for name, _ in SETS)
    with open(header_path, "w", encoding="ascii", newline="\n") as out:
        out.write(HEADER % names)
    include = "plugins/messages/mailtransport/" + os.path.basename(header_path)
    with open(source_path, "w", encoding="ascii", newline="\n") as out:
        out.write("// Written by tools/make-charset-tables.py; do not edit.\n")
        out.write('#include "%s"\n\n// clang-format off\n' % include)
        out.write("const uint16_t SingleByteTables::kHighHalves[kSetCount][128] = {\n")
        for name, codec in SETS:
            points = ["0x%04X," % point for point in high_half(codec)]
            out.write("    // %s (%s)\n    {\n" % (name, codec))
            for start in range(0, 128, 8):
                out.write("        " + " ".join(points[start:start + 8]) + "\n")
            out.write("    },\n")
        out.write("};\n// clang-format on\n")


if __name__ == "__main__":
    main()
