#!/usr/bin/env python3
"""Writes a small demo organisation into a shared data folder.

Usage: make-demo-org.py DATA_FOLDER

Creates (or replaces) SECTION10, USER10, RELATION10 and AUTHOR10 in DATA_FOLDER, byte for
byte as the program saves them, the holiday table "calendar" of the calendar (the national
holidays of fixed date and the company's own days, 2020 to 2029), and the logon slot file
LOGON with 20 free slots: code page 932 text, CR LF line ends, ids in ascending order,
passwords and text 5 escaped (every byte preceded by 0x81), relations in the order of the
depth-first walk from the root. The users and passwords are listed in
docs/demo-organisation.md.
"""

import os
import struct
import sys

ROOT = 10
DELETED = 90

# (id, parent, name)
SECTIONS = [
    (ROOT, None, "フェロウィン商事"),
    (100, ROOT, "総務部"),
    (110, 100, "人事課"),
    (200, ROOT, "営業部"),
    (210, 200, "東京営業課"),
    (220, 200, "大阪営業課"),
    (300, ROOT, "開発部"),
    (310, 300, "製品開発課"),
    (311, 310, "第一グループ"),
    (312, 310, "第二グループ"),
]

# (id, section, name, password, level, flag); flag 1 marks the administrator.
USERS = [
    (10001, 100, "山本健一", "admin01", 5, 1),
    (10002, 110, "佐々木美咲", "user02", 3, 0),
    (10003, 200, "高橋大輔", "user03", 4, 0),
    (10004, 210, "伊藤直子", "user04", 2, 0),
    (10005, 210, "渡辺翔太", "user05", 1, 0),
    (10006, 220, "中村由美", "user06", 2, 0),
    (10007, 220, "小林誠", "user07", 1, 0),
    (10008, 300, "加藤恵", "user08", 4, 0),
    (10009, 310, "吉田拓也", "user09", 3, 0),
    (10010, 311, "山田花子", "user10", 2, 0),
    (10011, 311, "佐藤健太", "user11", 1, 0),
    (10012, 312, "松本さくら", "user12", 1, 0),
]

# Default permission matrix, row by row: 3 on and above the diagonal, 1 just below, 0 below that.
AUTHORITIES = bytes([3, 3, 3, 3, 3, 1, 3, 3, 3, 3, 0, 1, 3, 3, 3, 0, 0, 1, 3, 3, 0, 0, 0, 1, 3])

CRLF = b"\r\n"


def text(value):
    return value.encode("cp932")


def escaped(value):
    return b"".join(bytes([0x81, byte]) for byte in text(value))


def display_orders(children):
    """The first child of a parent gets 10, each later one the next number."""
    return {child: 10 + position for position, child in enumerate(children)}


def relations():
    """(parent, child, kind) rows of the primary tree."""
    rows = [(parent, section, 0) for section, parent, _ in SECTIONS if parent is not None]
    rows += [(section, user, 0) for user, section, *_ in USERS]
    return rows


def relation_file(rows):
    """Depth-first from the root (then from 90), each parent's relations in child id order."""
    by_parent = {}
    for row in rows:
        by_parent.setdefault(row[0], []).append(row)
    lines = []
    pending = [DELETED, ROOT]
    while pending:
        node = pending.pop()
        below = []
        for parent, child, kind in sorted(by_parent.get(node, []), key=lambda row: (row[1], row[2])):
            lines.append(b"%d,%d,%d" % (parent, child, kind) + CRLF)
            if kind == 0:
                below.append(child)
        pending.extend(reversed(below))
    return b"".join(lines)


def section_file():
    orders = {}
    for parent in {parent for _, parent, _ in SECTIONS}:
        orders.update(display_orders([s for s, p, _ in SECTIONS if p == parent]))
    orders[ROOT] = ROOT
    lines = [b"%d," % section + text(name) + b",%d" % orders[section] + CRLF
             for section, _, name in sorted(SECTIONS)]
    return b"".join(lines)


def user_file():
    orders = {}
    for section in {section for _, section, *_ in USERS}:
        orders.update(display_orders([u for u, s, *_ in USERS if s == section]))
    lines = []
    for user, _, name, password, level, flag in sorted(USERS):
        fields = [b"%d" % user, text(name), escaped(password), b"%d" % level, b"%d" % flag, b"0",
                  b"", b"", b"", b"", b"", b"%d" % orders[user]]
        lines.append(b",".join(fields) + CRLF)
    return b"".join(lines)


# The logon slots of the installation: the program takes and frees them but never adds any.
LOGON_SLOTS = 20


def logon_file():
    # Records of five little-endian int32: number, state (0 free), date, time, user id.
    return b"".join(struct.pack("<5i", number, 0, 20000101, 0, 0)
                    for number in range(1, LOGON_SLOTS + 1))


# The holiday table: weekday types (Sunday holiday, Saturday other), then one record per date:
# int32 year - 1900, int32 month - 1, int32 day, char name[40] (code page 932), int32 type
# (1 holiday, 2 other).
HOLIDAY_YEARS = range(2020, 2030)
HOLIDAYS = [
    (1, 1, "元日", 1),
    (1, 2, "年始休暇", 1),
    (1, 3, "年始休暇", 1),
    (2, 11, "建国記念の日", 1),
    (2, 23, "天皇誕生日", 1),
    (4, 29, "昭和の日", 1),
    (5, 3, "憲法記念日", 1),
    (5, 4, "みどりの日", 1),
    (5, 5, "こどもの日", 1),
    (6, 1, "創立記念日", 2),
    (8, 11, "山の日", 1),
    (11, 3, "文化の日", 1),
    (11, 23, "勤労感謝の日", 1),
    (12, 29, "年末休暇", 1),
    (12, 30, "年末休暇", 1),
    (12, 31, "年末休暇", 1),
]


def holiday_file():
    block = struct.pack("<7i", 1, 0, 0, 0, 0, 0, 2)
    for year in HOLIDAY_YEARS:
        for month, day, name, kind in HOLIDAYS:
            block += struct.pack("<3i", year - 1900, month - 1, day)
            block += text(name).ljust(40, b"\0") + struct.pack("<i", kind)
    return block


def main(argv):
    if len(argv) != 2:
        print("usage: make-demo-org.py DATA_FOLDER", file=sys.stderr)
        return 2
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    files = {
        "SECTION10": section_file(),
        "USER10": user_file(),
        "RELATION10": relation_file(relations()),
        "AUTHOR10": AUTHORITIES,
        "LOGON": logon_file(),
        "calendar": holiday_file(),
    }
    for name, content in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(content)
    print("demo organisation written to %s: %d sections, %d users, %d logon slots"
          % (folder, len(SECTIONS), len(USERS), LOGON_SLOTS))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
