"""Parses the mails that the native test composed (folder given, listed in index.txt) with
Python's email package and compares addresses, subject, body and attachments with the
expected file written beside each. Exits non-zero on any difference."""

import os
import sys

from mailcorpus import from_wire, python_view, read_expected


def main():
    folder = sys.argv[1]
    with open(os.path.join(folder, "index.txt"), encoding="ascii") as index:
        names = [line.strip() for line in index if line.strip()]
    failed = 0
    for name in names:
        expected = read_expected(os.path.join(folder, name + ".expected"))
        with open(os.path.join(folder, name + ".eml"), "rb") as source:
            got = python_view(from_wire(source.read()))
        for key in ("from", "to", "cc", "bcc", "subject", "body", "attachments"):
            if got[key] != expected[key]:
                failed += 1
                print("%s: %s differs\n  python: %r\n  expected: %r" % (name, key, got[key], expected[key]))
    print("%d passed, %d failed" % (len(names) * 7 - failed, failed))
    return 1 if failed or not names else 0


if __name__ == "__main__":
    sys.exit(main())
