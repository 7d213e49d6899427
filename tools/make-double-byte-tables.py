#!/usr/bin/env python3
"""Writes the tables of the Chinese and Korean double-byte character sets that received mail is
read in, taken from the C library's iconv (glibc's, the reference converter of the build
machine):
- GB18030, whose two-byte codes hold GBK and GB2312 (their text is read as GB18030), and the
  ranges of its four-byte codes in the Basic Multilingual Plane;
- Big5: Microsoft's code page 950 where it gives a character that is no private-use one, else
  HKSCS (the Hong Kong extension: its rows 0x87-0xA0 and 0xC6-0xC8);
- Unified Hangul Code (code page 949), which holds EUC-KR.
Text in these sets is converted into code page 932, so a two-byte code is given the code point
of its character only where code page 932 holds that character; elsewhere it is 0 (the geta
mark either way). Each lead byte's row keeps the trail bytes from its first to its last code
that is not 0, so that rows of Hangul, which code page 932 lacks, take no room.
Usage: make-double-byte-tables.py OUTPUT.cpp"""
import ctypes
import ctypes.util
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

HEADER = """\
// Written by tools/make-double-byte-tables.py; do not edit.
#include "plugins/messages/mailtransport/DoubleByteTables.h"

// clang-format off
"""
FOOTER = """\
// clang-format on

const DoubleByteTables::Set DoubleByteTables::kSets[kSetCount] = {
    {kGb18030Rows, kGb18030Points},
    {kBig5Rows, kBig5Points},
    {kUhcRows, kUhcPoints},
};

const uint32_t DoubleByteTables::kGb18030RangeCount =
    sizeof kGb18030Ranges / sizeof kGb18030Ranges[0];

uint16_t DoubleByteTables::Find(SetId set, unsigned char lead, unsigned char trail)
{
    if (lead < kFirstLead || lead > kLastLead) return 0;
    const Row& row = kSets[set].rows[lead - kFirstLead];
    if (trail < row.first || trail - row.first >= row.count) return 0;
    return kSets[set].points[row.offset + (trail - row.first)];
}

uint32_t DoubleByteTables::FindGb18030Range(uint32_t pointer)
{
    uint32_t low = 0;
    uint32_t high = kGb18030RangeCount;
    while (high - low > 1) {
        const uint32_t middle = low + (high - low) / 2;
        if (kGb18030Ranges[middle].pointer <= pointer) {
            low = middle;
        } else {
            high = middle;
        }
    }
    const FourByteRange& range = kGb18030Ranges[low];
    return range.codePoint + (pointer - range.pointer);
}
"""

FIRST_LEAD, LAST_LEAD = 0x81, 0xFE
FIRST_TRAIL, LAST_TRAIL = 0x40, 0xFE
# Four-byte GB18030 codes of the Basic Multilingual Plane: pointers 0 to 39419.
GB18030_BMP_POINTERS = 39420


def shift_jis_table():
    """The code points that code page 932 holds, from the generator of the mail library's table."""
    spec = importlib.util.spec_from_file_location(
        "shiftjis_table", os.path.join(HERE, "make-shiftjis-table.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return dict(module.entries())


class Iconv:
    """One conversion of the C library into UTF-32; decode gives the text or None."""
    libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
    libc.iconv_open.restype = ctypes.c_void_p
    libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    libc.iconv.restype = ctypes.c_size_t
    libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p),
                           ctypes.POINTER(ctypes.c_size_t), ctypes.POINTER(ctypes.c_char_p),
                           ctypes.POINTER(ctypes.c_size_t)]

    def __init__(self, name):
        self.cd = self.libc.iconv_open(b"UTF-32LE", name.encode("ascii"))
        if self.cd in (None, ctypes.c_void_p(-1).value):
            sys.exit("iconv has no %s" % name)

    def decode(self, data):
        failed = ctypes.c_size_t(-1).value
        self.libc.iconv(self.cd, None, None, None, None)
        source = ctypes.create_string_buffer(data, len(data))
        target = ctypes.create_string_buffer(64)
        in_ptr = ctypes.c_char_p(ctypes.addressof(source))
        in_left = ctypes.c_size_t(len(data))
        out_ptr = ctypes.c_char_p(ctypes.addressof(target))
        out_left = ctypes.c_size_t(len(target))
        if (self.libc.iconv(self.cd, ctypes.byref(in_ptr), ctypes.byref(in_left),
                            ctypes.byref(out_ptr), ctypes.byref(out_left)) == failed
                or in_left.value != 0
                or self.libc.iconv(self.cd, None, None, ctypes.byref(out_ptr),
                                   ctypes.byref(out_left)) == failed):
            return None
        return target.raw[:len(target) - out_left.value].decode("utf-32-le")


def single_point(text):
    """The code point of a text of one character that is no private-use one, else None."""
    if text is None or len(text) != 1:
        return None
    point = ord(text)
    if 0xE000 <= point <= 0xF8FF or point > 0xFFFF:
        return None
    return point


def gb18030_point(gb18030, lead, trail):
    return single_point(gb18030.decode(bytes((lead, trail))))


def big5_point(cp950, hkscs, lead, trail):
    code = bytes((lead, trail))
    point = single_point(cp950.decode(code))
    return point if point is not None else single_point(hkscs.decode(code))


def uhc_point(cp949, lead, trail):
    return single_point(cp949.decode(bytes((lead, trail))))


def rows_of(point_of, held):
    """Each lead byte's trimmed row: (first trail, points from it on)."""
    rows = []
    for lead in range(FIRST_LEAD, LAST_LEAD + 1):
        points = []
        for trail in range(FIRST_TRAIL, LAST_TRAIL + 1):
            point = point_of(lead, trail)
            points.append(point if point in held else 0)
        used = [i for i, point in enumerate(points) if point]
        if not used:
            rows.append((0, []))
        else:
            rows.append((FIRST_TRAIL + used[0], points[used[0]:used[-1] + 1]))
    return rows


def gb18030_ranges(gb18030):
    """(pointer, code point) where the four-byte codes' run of consecutive code points starts.
    The few codes that the C library refuses (characters that GB18030-2022 moved to two-byte
    codes) stay in their run, as GB18030-2005 maps them; code page 932 lacks them all."""
    ranges = []
    for pointer in range(GB18030_BMP_POINTERS):
        code = bytes((0x81 + pointer // 12600, 0x30 + pointer // 1260 % 10,
                      0x81 + pointer // 10 % 126, 0x30 + pointer % 10))
        text = gb18030.decode(code)
        if text is None:
            continue
        if len(text) != 1:
            sys.exit("GB18030 four-byte pointer %d is no one character" % pointer)
        point = ord(text)
        if not ranges or ranges[-1][1] + (pointer - ranges[-1][0]) != point:
            ranges.append((pointer, point))
    return ranges


def write_rows(out, name, rows):
    out.write("const DoubleByteTables::Row DoubleByteTables::k%sRows[kLeadCount] = {\n" % name)
    offset = 0
    cells = []
    for first, points in rows:
        cells.append("{0x%02X, %d, %d}," % (first, len(points), offset))
        offset += len(points)
    for start in range(0, len(cells), 4):
        out.write("    " + " ".join(cells[start:start + 4]) + "\n")
    out.write("};\n\n")
    points = ["0x%04X," % point for _, row in rows for point in row]
    out.write("const uint16_t DoubleByteTables::k%sPoints[] = {\n" % name)
    for start in range(0, len(points), 10):
        out.write("    " + " ".join(points[start:start + 10]) + "\n")
    out.write("};\n\n")


def main():
    held = shift_jis_table()
    gb18030 = Iconv("GB18030")
    cp950 = Iconv("CP950")
    hkscs = Iconv("BIG5-HKSCS")
    cp949 = Iconv("CP949")
    with open(sys.argv[1], "w", encoding="ascii", newline="\n") as out:
        out.write(HEADER)
        write_rows(out, "Gb18030", rows_of(lambda l, t: gb18030_point(gb18030, l, t), held))
        write_rows(out, "Big5", rows_of(lambda l, t: big5_point(cp950, hkscs, l, t), held))
        write_rows(out, "Uhc", rows_of(lambda l, t: uhc_point(cp949, l, t), held))
        ranges = ["{%d, 0x%04X}," % pair for pair in gb18030_ranges(gb18030)]
        out.write("const DoubleByteTables::FourByteRange DoubleByteTables::kGb18030Ranges[] = {\n")
        for start in range(0, len(ranges), 5):
            out.write("    " + " ".join(ranges[start:start + 5]) + "\n")
        out.write("};\n")
        out.write(FOOTER)


if __name__ == "__main__":
    main()
