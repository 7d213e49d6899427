#!/usr/bin/env python3
"""Reads a mail as it reached a Maildir with Python's email package and compares it with what
the test expected; writes "ok", or one line per difference, to the report file.

Usage: check-mail.py MAIL EXPECTED REPORT
EXPECTED is code page 932 text, one field a line:
  from|to|cc ADDRESS        (each address of the header, in order)
  subject TEXT              (the decoded subject)
  body TEXT                 (one line of the plain text, in order; trailing blank lines ignored)
  attachment NAME<TAB>HEX   (each attachment in order: its decoded file name and bytes)
The report is written to REPORT.tmp first and then renamed, so a reader never sees half of it.
"""
import email
import email.policy
import os
import sys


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
                fields["attachment"].append((name, bytes.fromhex(data)))
            else:
                fields[key].append(value)
    return fields


def addresses(mail, header):
    value = mail[header]
    return [address.addr_spec for address in value.addresses] if value is not None else []


def differences(mail, fields):
    found = []
    for header in ("from", "to", "cc"):
        got = addresses(mail, header)
        if got != fields[header]:
            found.append(f"{header}: {got!r}, expected {fields[header]!r}")
    subject = str(mail["subject"]) if mail["subject"] is not None else None
    if subject != fields["subject"]:
        found.append(f"subject: {subject!r}, expected {fields['subject']!r}")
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
    return found


def main():
    mail_path, expected_path, report_path = sys.argv[1:4]
    try:
        with open(mail_path, "rb") as source:
            mail = email.message_from_binary_file(source, policy=email.policy.default)
        found = differences(mail, expected_fields(expected_path))
        for defect in mail.defects:
            found.append(f"defect: {defect!r}")
    except Exception as error:  # any failure to read is a failure of the check
        found = [f"unreadable: {error!r}"]
    with open(report_path + ".tmp", "w", encoding="utf-8") as report:
        report.write("\n".join(found) if found else "ok")
    os.replace(report_path + ".tmp", report_path)


if __name__ == "__main__":
    main()
