"""Composes a mail with `mailtool compose` (path given) and reads it with Python's email
package: the subject and display names that carry CR LF or quote marks write no header
lines of their own, the text is 7-bit ISO-2022-JP, display names are encoded words outside
quotes, an attachment with a Japanese name (a file whose UTF-8 path mailtool opens as it is)
comes back by that name, and the Date line's offset is the zone's own under TZ=UTC and
TZ=America/New_York. Split parts are checked to join into the mail."""

import email
import email.policy
import email.utils
import os
import subprocess
import sys
import tempfile
import zoneinfo

DESCRIPTION = """From: 送信者 <from@example.jp>
To: Bob "The Builder" Smith <bob@example.jp>
To: 山田\\r\\nBcc: spy1@evil.example <yamada@example.jp>
Cc: ﾃｽﾄ <cc@example.jp>
Bcc: hidden@example.jp
Subject: 会議\\r\\nBcc: spy2@evil.example\\r\\n\\r\\nｶﾀｶﾅ髙
Body: body.txt
Attach: data.bin
Attach: 議事録_第２回会議_資料一式_最終版_営業部提出用（確定）.txt
"""

JAPANESE_NAME = "議事録_第２回会議_資料一式_最終版_営業部提出用（確定）.txt"
JAPANESE_DATA = "第２回の議事録\n".encode("utf-8")

BODY = "半角ｶﾀｶﾅ、丸数字①、株㈱、はしご髙。\n.ドットで始まる行\n" + "短い行" * 8 + "\n"
# Python's iso-2022-jp codec knows no NEC row 13 (it leaves an encoded word holding one
# undecoded, so they stay out of the subject here): ① and ㈱ read as U+FFFD in the body; 髙
# has no JIS X 0208 character and goes out as 〓.
BODY_AS_PYTHON_READS = ("半角カタカナ、丸数字\ufffd、株\ufffd、はしご〓。\n.ドットで始まる行\n"
                        + "短い行" * 8)


def compose(tool, folder, zone, *extra):
    env = dict(os.environ, TZ=zone)
    output = os.path.join(folder, "mail.eml")
    subprocess.run([tool, "compose", "--utf8", *extra, os.path.join(folder, "mail.txt"), output],
                   check=True, env=env)
    return output


def unwire(raw):
    if raw.endswith(b"\r\n.\r\n"):
        raw = raw[:-3]
    return b"\r\n".join(line[1:] if line.startswith(b"..") else line for line in raw.split(b"\r\n"))


def check_mail(raw, zone, failures):
    def expect(condition, what):
        if not condition:
            failures.append("%s: %s" % (zone, what))

    expect(all(byte < 0x80 for byte in raw), "8-bit bytes in the mail")
    head = raw[:raw.index(b"\r\n\r\n")]
    expect(b'"=?' not in head, "an encoded word inside quotes in %r" % head)
    msg = email.message_from_bytes(unwire(raw), policy=email.policy.default)
    names = [name.lower() for name in msg.keys()]
    expect(names.count("bcc") == 1, "header names %r" % names)
    expect(str(msg["Bcc"]) == "hidden@example.jp", "Bcc is %r" % str(msg["Bcc"]))
    expect(str(msg["Subject"]).strip() == "会議Bcc: spy2@evil.exampleカタカナ〓",
           "subject %r" % str(msg["Subject"]))
    to = [(a.display_name, a.addr_spec) for a in msg["To"].addresses]
    expect(to == [('Bob "The Builder" Smith', "bob@example.jp"),
                  ("山田Bcc: spy1@evil.example", "yamada@example.jp")], "To %r" % to)
    expect(msg["Cc"].addresses[0].display_name == "テスト", "Cc %r" % str(msg["Cc"]))
    body = msg.get_body(preferencelist=("plain",))
    text = body.get_payload(decode=True).decode("iso-2022-jp", "replace").replace("\r\n", "\n")
    expect(text.strip("\n") == BODY_AS_PYTHON_READS, "body %r" % text)
    files = [(part.get_filename(), part.get_payload(decode=True)) for part in msg.iter_attachments()]
    expect(files == [("data.bin", bytes(range(256)) * 40), (JAPANESE_NAME, JAPANESE_DATA)],
           "attachments %r" % [f[0] for f in files])
    descriptions = [str(part["Content-Description"]) for part in msg.iter_attachments()]
    expect(descriptions == ["data.bin (BIN ファイル)", JAPANESE_NAME + " (TXT ファイル)"],
           "descriptions %r" % descriptions)

    date = email.utils.parsedate_to_datetime(str(msg["Date"]))
    expected = date.astimezone(zoneinfo.ZoneInfo(zone)).utcoffset()
    expect(date.utcoffset() == expected, "Date %s, zone offset %s" % (msg["Date"], expected))


def main():
    tool = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "mail.txt"), "w", encoding="utf-8") as out:
            out.write(DESCRIPTION)
        with open(os.path.join(folder, "body.txt"), "w", encoding="utf-8") as out:
            out.write(BODY)
        with open(os.path.join(folder, "data.bin"), "wb") as out:
            out.write(bytes(range(256)) * 40)
        with open(os.path.join(folder, JAPANESE_NAME), "wb") as out:
            out.write(JAPANESE_DATA)
        for zone in ("UTC", "America/New_York"):
            with open(compose(tool, folder, zone), "rb") as source:
                raw = source.read()
            check_mail(raw, zone, failures)
        # Parts of at most 4096 bytes of the mail each, in number order, give the mail back.
        whole = open(compose(tool, folder, "UTC"), "rb").read()
        compose(tool, folder, "UTC", "--split", "4096")
        count = len([n for n in os.listdir(folder) if n.startswith("mail.eml.")])
        raws = [unwire(open(os.path.join(folder, "mail.eml.%d" % n), "rb").read())
                for n in range(1, count + 1)]
        parts = [email.message_from_bytes(raw) for raw in raws]
        if count < 3 or any(p.get_param("total") != str(count) for p in parts):
            failures.append("split into %d parts" % count)
        # Each part's body is its piece followed by the CR LF that the split adds.
        joined = b"".join(raw[raw.index(b"\r\n\r\n") + 4:-4] for raw in raws)
        original = email.message_from_bytes(unwire(whole), policy=email.policy.default)
        rejoined = email.message_from_bytes(joined, policy=email.policy.default)
        if [f.get_payload(decode=True) for f in rejoined.iter_attachments()] != \
                [f.get_payload(decode=True) for f in original.iter_attachments()]:
            failures.append("the joined parts lose the attachment")
    for failure in failures:
        print(failure)
    print("%d passed, %d failed" % (3 - min(len(failures), 3), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
