"""Parses the mails that the native test composed (folder given, listed in index.txt) with
Python's email package and compares addresses, subject, body and attachments with the
expected file written beside each. Exits non-zero on any difference."""

import email
import email.policy
import os
import sys

from mailcorpus import from_wire, read_expected, text_lines


def cp932(text):
    return text.encode("cp932")


def parse(path):
    with open(path, "rb") as source:
        raw = from_wire(source.read())
    modern = email.message_from_bytes(raw, policy=email.policy.default)
    # File names are raw Shift_JIS in quotes: read as Latin-1 the bytes survive unchanged.
    legacy = email.message_from_string(raw.decode("latin-1"))
    sender = modern["From"].addresses[0]
    got = {"from": (cp932(sender.addr_spec), cp932(sender.display_name)),
           "subject": cp932(str(modern["Subject"] or ""))}
    for kind in ("to", "cc", "bcc"):
        header = modern[kind]
        got[kind] = [(cp932(a.addr_spec), cp932(a.display_name))
                     for a in (header.addresses if header else [])]
    body = modern.get_body(preferencelist=("plain",))
    got["body"] = cp932(text_lines(body.get_content())) if body else b""
    got["attachments"] = []
    for part in legacy.walk():
        name = part.get_filename()
        if name is not None:
            got["attachments"].append((name.encode("latin-1"),
                                       part.get_payload(decode=True) or b""))
    return got


def main():
    folder = sys.argv[1]
    with open(os.path.join(folder, "index.txt"), encoding="ascii") as index:
        names = [line.strip() for line in index if line.strip()]
    failed = 0
    for name in names:
        expected = read_expected(os.path.join(folder, name + ".expected"))
        got = parse(os.path.join(folder, name + ".eml"))
        for key in ("from", "to", "cc", "bcc", "subject", "body", "attachments"):
            if got[key] != expected[key]:
                failed += 1
                print("%s: %s differs\n  python: %r\n  expected: %r" % (name, key, got[key], expected[key]))
    print("%d passed, %d failed" % (len(names) * 7 - failed, failed))
    return 1 if failed or not names else 0


if __name__ == "__main__":
    sys.exit(main())
