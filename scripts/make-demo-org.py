#!/usr/bin/env python3
"""Writes a small demo organisation into a shared data folder.

Usage: make-demo-org.py DATA_FOLDER

Creates (or replaces) SECTION10, USER10, RELATION10 and AUTHOR10 in DATA_FOLDER, byte for
byte as the program saves them, the holiday table "calendar" of the calendar (the national
holidays of fixed date and the company's own days, 2020 to 2029), every user's assistant
settings "<user id>/Tobrin" (so that no first start asks anything), and the logon slot file
LOGON with 20 free slots: code page 932 text, CR LF line ends, ids in ascending order,
passwords and text 5 escaped (every byte preceded by 0x81), relations in the order of the
depth-first walk from the root. The users and passwords are listed in
docs/demo-organisation.md.
"""

import datetime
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

# Permission matrix, row = the viewer's level, column = the other user's level (LEVEL1 to LEVEL5):
# LEVEL5 is the highest. A level changes the entries of its own and every lower level (3) and
# reads those of the higher levels (1), so every user sees everyone and the administrator
# (LEVEL5) changes everyone's.
AUTHORITIES = bytes(3 if column <= row else 1 for row in range(5) for column in range(5))

# The matrix the program tests' organisation keeps (--stepped-rights), against which their cases
# of hidden users and lost rights are written: each level has full rights over its own and the
# higher levels, read rights one level down and none further.
STEPPED_AUTHORITIES = bytes([3, 3, 3, 3, 3, 1, 3, 3, 3, 3, 0, 1, 3, 3, 3, 0, 0, 1, 3, 3, 0, 0, 0, 1, 3])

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


# With --mail: the users whose mail is on, with their address and POP3 user; both servers on
# this PC (the test mail servers of tools/mailservers).
MAIL_USERS = {
    10001: ("alice@example.jp", "alice"),
    10002: ("bob@example.jp", "bob"),
    10003: ("carol@example.jp", "carol"),
}


def user_file(mail=False):
    orders = {}
    for section in {section for _, section, *_ in USERS}:
        orders.update(display_orders([u for u, s, *_ in USERS if s == section]))
    lines = []
    for user, _, name, password, level, flag in sorted(USERS):
        account = [b"0", b"", b"", b"", b""]
        if mail and user in MAIL_USERS:
            address, pop3_user = MAIL_USERS[user]
            account = [b"1", text(address), b"127.0.0.1", b"127.0.0.1", text(pop3_user)]
        fields = [b"%d" % user, text(name), escaped(password), b"%d" % level, b"%d" % flag,
                  *account, b"", b"%d" % orders[user]]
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


# The assistant's settings of every user, as the assistant writes them: "000%d000%d000%d" of
# help level (1 beginner), character (the three in turn from 10002: 0 Nokri, 1 the man, 2 the
# woman) and speak mode (1 chatter on).
def assistant_records():
    return {"%d/Tobrin" % user: b"0001000%d0001" % ((index + 2) % 3)
            for index, (user, *_) in enumerate(USERS)}


# The demo week: appointments of the demo users on the five days around the day the demo is
# made, for tools/demoweek (StoreDemoWeek.exe), which stores them through the program's own
# data service and record codec. (user, day from today, start, end, colour, private,
# result, text); colours are COLORREF values, times "HH:MM", "\\r\\n" a line break.
WEEK = [
    (10002, 0, "09:00", "10:00", 0xFFC080, 0, None, "週次ミーティング"),
    (10002, 0, "13:00", "15:30", 0x80FF80, 0, ("13:10", "15:00"), "人事評価面談"),
    (10002, 0, "14:00", "15:00", 0x8080FF, 0, None, "採用説明会の準備"),
    (10002, 0, "20:00", "23:30", 0x80FFFF, 0, None, "夜間メンテナンス\\r\\n立会い"),
    (10002, 1, "09:30", "10:30", 0xFF80FF, 1, None, "健康診断"),
    (10002, -1, "14:00", "17:00", 0x80FFFF, 0, None, "研修"),
    (10002, 2, "11:00", "12:00", 0xC0C0C0, 0, None, "月次報告"),
    (10001, 0, "09:00", "12:00", 0x80FFFF, 0, None, "経営会議"),
    (10001, 0, "10:30", "11:30", 0xFFC080, 0, None, "来客対応"),
    (10001, 0, "13:00", "14:00", 0xFFFFFF, 0, None, "株主総会の準備（確定）"),
    (10001, -2, "15:00", "18:00", 0x80FF80, 0, None, "出張：大阪"),
    (10003, 0, "10:00", "12:00", 0x8080FF, 0, None, "顧客訪問 東京"),
    (10003, 0, "16:00", "17:00", 0xFFC080, 0, None, "営業会議"),
    (10003, 1, "09:00", "18:00", 0x80FFFF, 0, None, "展示会"),
    (10004, 0, "11:00", "12:30", 0xFF80FF, 0, None, "見積作成"),
    (10004, -1, "15:00", "16:00", 0x8080FF, 0, None, "電話会議"),
    (10006, 0, "09:30", "11:00", 0x80FF80, 0, None, "大阪支店 朝礼"),
    (10006, 2, "13:30", "15:00", 0xFFC080, 0, None, "新製品の説明"),
]
# The view of the demo's logged-on user: his department 総務部 and the sales department, at
# two hours per row from 08:00, so that the working day and the evening are both in sight.
WEEK_VIEW = (10002, 120, 8, [100, 200])


def week_list(day):
    """The lines of the demo week around date day for StoreDemoWeek.exe, in code page 932."""
    user, scale, begin, picks = WEEK_VIEW
    lines = ["\t".join(["view", str(user), str(scale), str(begin)] + [str(p) for p in picks])]
    for user, offset, start, end, colour, private, result, title in WEEK:
        date = (day + datetime.timedelta(days=offset)).isoformat()
        result_start, result_end = ("%s %s" % (date, result[0]), "%s %s" % (date, result[1])) \
            if result else ("-", "-")
        lines.append("\t".join(["item", str(user), "%s %s" % (date, start), "%s %s" % (date, end),
                                "%X" % colour, str(private), result_start, result_end, title]))
    return ("\r\n".join(lines) + "\r\n").encode("cp932")


# The demo activities: requests and to-do items between the demo users around the day the demo
# is made, for the same tool, which stores them through the activity plug-in's record codec.
# (requester, worker, start day from today, end day from today or None, completed, important,
# title, details, typed-in requester as (section, name) or None).
ACTIVITIES = [
    (10001, 10002, -3, 2, 0, 1, "人事評価シートの提出", "全社員分を取りまとめて提出してください。", None),
    (10002, 10002, 0, 5, 0, 0, "研修資料の準備", "新入社員研修の第二回分", None),
    (10003, 10002, -7, -1, 0, 0, "見積書の確認", "東京営業課の見積書（3件）", None),
    (10002, 10004, -5, -2, 1, 0, "採用面接の日程調整", "", None),
    (10002, 10003, 1, None, 0, 0, "新製品説明会の会場予約", "大阪で50名規模", None),
    (10002, 10002, -1, 3, 0, 1, "資料送付のお願い", "会社案内を三部送ってください。",
     ("(株)サンプル", "鈴木様")),
]


# The demo messages: messages between the demo users in the days before the demo is made,
# some answered, for the same tool, which stores them through the messages plug-in's entry
# codec. (sender, receiver, day from today, time, urgent (2: urgent, its notice already
# shown, so that no box waits at the demo's start), secret, text, answer as (time, 1 the
# first fixed answer (its stamp ○) or 0 the second (×), text) or None).
MESSAGES = [
    (10001, 10002, -1, "09:15", 0, 0, "人事評価シートの締切は金曜日です。", ("10:02", 1, "了解しました")),
    (10003, 10002, 0, "08:40", 2, 0, "至急、見積書の承認をお願いします。", None),
    (10002, 10004, 0, "09:30", 0, 0, "採用面接の日程を三案ください。", ("11:20", 1, "明日までにお送りします。")),
    (10004, 10002, -2, "16:05", 0, 1, "個人面談の件でご相談があります。", ("17:30", 0, "できません")),
    (10006, 10002, 0, "10:10", 0, 0, "大阪支店の会議室を予約しました。\\r\\n第二会議室です。", None),
]


def message_list(day):
    """The lines of the demo messages before date day for StoreDemoWeek.exe, in code page 932."""
    lines = []
    for sender, receiver, offset, time, urgent, secret, text_, answer in MESSAGES:
        date = (day + datetime.timedelta(days=offset)).isoformat()
        fields = ["message", str(sender), str(receiver), "%s %s" % (date, time), str(urgent),
                  str(secret), text_]
        if answer:
            fields += ["%s %s" % (date, answer[0]), str(answer[1]), answer[2]]
        lines.append("\t".join(fields))
    return ("\r\n".join(lines) + "\r\n").encode("cp932")


def activity_list(day):
    """The lines of the demo activities around date day for StoreDemoWeek.exe, in code page 932."""
    lines = []
    for requester, worker, start, end, completed, important, title, details, typed in ACTIVITIES:
        start_text = "%s 09:00" % (day + datetime.timedelta(days=start)).isoformat()
        end_text = "-" if end is None else "%s 18:00" % (day + datetime.timedelta(days=end)).isoformat()
        section, name = typed if typed else ("", "")
        lines.append("\t".join(["activity", str(requester), str(worker), start_text, end_text,
                                str(completed), str(important), title, details, section, name]))
    return ("\r\n".join(lines) + "\r\n").encode("cp932")


def demo_files():
    """The files of the demo data folder by name."""
    return {
        "SECTION10": section_file(),
        "USER10": user_file(),
        "RELATION10": relation_file(relations()),
        "AUTHOR10": AUTHORITIES,
        "LOGON": logon_file(),
        "calendar": holiday_file(),
        **assistant_records(),
    }


def write(path, content):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as out:
        out.write(content)


def main(argv):
    # make-demo-org.py DATA_FOLDER: the whole folder; --only NAME DATA_FOLDER: that file alone
    # (for a demo folder made before it existed); --week FILE: the demo week around today;
    # --activities FILE: the demo activities around today; --messages FILE: the demo messages
    # before today.
    if len(argv) == 3 and argv[1] == "--week":
        write(argv[2], week_list(datetime.date.today()))
        return 0
    if len(argv) == 3 and argv[1] == "--activities":
        write(argv[2], activity_list(datetime.date.today()))
        return 0
    if len(argv) == 3 and argv[1] == "--messages":
        write(argv[2], message_list(datetime.date.today()))
        return 0
    files = demo_files()
    # --stepped-rights, before the other words: the tests' permission matrix.
    if len(argv) >= 3 and argv[1] == "--stepped-rights":
        files["AUTHOR10"] = STEPPED_AUTHORITIES
        argv = [argv[0]] + argv[2:]
    # --mail DATA_FOLDER: the whole folder, with the mail of two users on.
    if len(argv) == 3 and argv[1] == "--mail":
        files["USER10"] = user_file(mail=True)
        argv = [argv[0], argv[2]]
    if len(argv) == 4 and argv[1] == "--only" and argv[2] in files:
        write(os.path.join(argv[3], argv[2]), files[argv[2]])
        return 0
    # --only Tobrin: every user's assistant settings.
    if len(argv) == 4 and argv[1] == "--only" and argv[2] == "Tobrin":
        for name, content in assistant_records().items():
            write(os.path.join(argv[3], name), content)
        return 0
    if len(argv) != 2:
        print("usage: make-demo-org.py [--stepped-rights] [--only NAME|Tobrin|--mail] DATA_FOLDER"
              " | --week FILE"
              " | --activities FILE | --messages FILE",
              file=sys.stderr)
        return 2
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, content in files.items():
        write(os.path.join(folder, name), content)
    print("demo organisation written to %s: %d sections, %d users, %d logon slots"
          % (folder, len(SECTIONS), len(USERS), LOGON_SLOTS))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
