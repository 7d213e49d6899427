#!/usr/bin/env python3
"""Reads a user's mails as they reached a Maildir with Python's email package and compares the
one with the expected subject with what the test expected; writes "ok", or one line per
difference, to the report file. A mail that came as message/partial parts is first joined by
the standard's rules (the first part's outer header fields but its Content-*, Subject,
Message-ID, Encrypted and MIME-Version, then those of the enclosed header; the bodies in order).

Usage: check-mail.py MAILDIR EXPECTED REPORT
EXPECTED is code page 932 text, one field a line:
  from|to|cc ADDRESS        (each address of the header, in order)
  subject TEXT              (the decoded subject: exactly one mail in the box must have it)
  body TEXT                 (one line of the plain text, in order; trailing blank lines ignored)
  attachment NAME<TAB>FILE  (each attachment in order: its decoded file name, and a file
                             holding its bytes)
The report is written to REPORT.tmp first and then renamed, so a reader never sees half of it.
"""
import email
import email.parser
import email.policy
import os
import re
import sys

# The fields of a joined mail's header taken from the enclosed header, not the first part's.
ENCLOSED_FIELDS = ("subject", "message-id", "encrypted", "mime-version")


def expected_fields(path):
    fields = {"from": [], "to": [], "cc": [], "subject": None, "body": [], "attachment": []}
    with open(path, encoding="cp932", newline="") as expected:
        for line in expected.read().split("\r\n"):
            if not line:
                continue
            key, _, value = line.partition(" ")
            if key == "subject":
                fields["subject"] = value
            elif key == "attachment":
                name, _, data = value.partition("\t")
                with open(data, "rb") as wanted:
                    fields["attachment"].append((name, wanted.read()))
            else:
                fields[key].append(value)
    return fields


def split_at_blank_line(raw):
    """The header and the body of a raw mail."""
    blank = re.search(rb"\r?\n\r?\n", raw)
    return (raw[:blank.start()], raw[blank.end():]) if blank else (raw, b"")


def header_and_body(raw):
    """The header's fields (each with its continuation lines) and the body of a raw mail."""
    head, body = split_at_blank_line(raw)
    fields = []
    for line in re.split(rb"\r?\n", head):
        if fields and line[:1] in (b" ", b"\t"):
            fields[-1] += b"\n" + line
        elif line:
            fields.append(line)
    return fields, body


def field_name(field):
    return field.split(b":", 1)[0].strip().lower().decode("ascii", "replace")


def is_enclosed_field(field):
    name = field_name(field)
    return name.startswith("content-") or name in ENCLOSED_FIELDS


def joined_parts(parts):
    """The mail that a complete, ordered list of raw message/partial parts carries."""
    outer, first_body = header_and_body(parts[0])
    enclosed = first_body + b"".join(header_and_body(part)[1] for part in parts[1:])
    inner, body = header_and_body(enclosed)
    fields = [f for f in outer if not is_enclosed_field(f)] + [f for f in inner if is_enclosed_field(f)]
    return b"\n".join(fields) + b"\n\n" + body


def box_mails(maildir):
    """The raw mails of a Maildir, each set of message/partial parts joined once complete;
    and a line for each set that is not."""
    headers = email.parser.BytesParser(policy=email.policy.default)
    whole, sets = [], {}
    for folder in ("new", "cur"):
        path = os.path.join(maildir, folder)
        for name in sorted(os.listdir(path)) if os.path.isdir(path) else []:
            with open(os.path.join(path, name), "rb") as source:
                raw = source.read()
            head = headers.parsebytes(split_at_blank_line(raw)[0], headersonly=True)
            if head.get_content_type() != "message/partial":
                whole.append(raw)
                continue
            params = head["content-type"].params
            sets.setdefault(params.get("id"), []).append(
                (int(params.get("number", 0)), params.get("total"), raw))
    incomplete = []
    for set_id, parts in sets.items():
        parts.sort(key=lambda part: part[0])
        total = next((int(t) for _, t, _ in parts if t), 0)
        if [number for number, _, _ in parts] != list(range(1, total + 1)):
            incomplete.append(f"parts of {set_id!r}: {len(parts)} of {total or '?'}")
            continue
        whole.append(joined_parts([raw for _, _, raw in parts]))
    return whole, incomplete


def addresses(mail, header):
    value = mail[header]
    return [address.addr_spec for address in value.addresses] if value is not None else []


def differences(mail, fields):
    found = []
    for header in ("from", "to", "cc"):
        got = addresses(mail, header)
        if got != fields[header]:
            found.append(f"{header}: {got!r}, expected {fields[header]!r}")
    body = mail.get_body(preferencelist=("plain",))
    text = body.get_content() if body is not None else ""
    lines = text.replace("\r\n", "\n").rstrip("\n").split("\n")
    if lines != fields["body"]:
        found.append(f"body: {lines!r}, expected {fields['body']!r}")
    attachments = [(part.get_filename(), part.get_payload(decode=True))
                   for part in mail.iter_attachments()]
    if [name for name, _ in attachments] != [name for name, _ in fields["attachment"]]:
        found.append(f"attachment names: {[name for name, _ in attachments]!r}, "
                     f"expected {[name for name, _ in fields['attachment']]!r}")
    for (name, data), (_, wanted) in zip(attachments, fields["attachment"]):
        if data != wanted:
            found.append(f"attachment {name!r}: {len(data or b'')} bytes differ from the "
                         f"{len(wanted)} expected")
    for defect in mail.defects:
        found.append(f"defect: {defect!r}")
    return found


def check(maildir, fields):
    raws, incomplete = box_mails(maildir)
    headers = email.parser.BytesParser(policy=email.policy.default)
    subjects = []
    for raw in raws:
        subject = headers.parsebytes(split_at_blank_line(raw)[0], headersonly=True)["subject"]
        subjects.append(str(subject) if subject is not None else None)
    chosen = [raw for raw, subject in zip(raws, subjects) if subject == fields["subject"]]
    if len(chosen) != 1:
        return [f"{len(chosen)} mails with subject {fields['subject']!r}; the box holds "
                f"{subjects!r}"] + incomplete
    return differences(email.message_from_bytes(chosen[0], policy=email.policy.default), fields)


def main():
    maildir, expected_path, report_path = sys.argv[1:4]
    try:
        found = check(maildir, expected_fields(expected_path))
    except Exception as error:  # any failure to read is a failure of the check
        found = [f"unreadable: {error!r}"]
    with open(report_path + ".tmp", "w", encoding="utf-8") as report:
        report.write("\n".join(found) if found else "ok")
    os.replace(report_path + ".tmp", report_path)


if __name__ == "__main__":
    main()
