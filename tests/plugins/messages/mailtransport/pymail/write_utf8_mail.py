#!/usr/bin/env python3
"""Writes a mail in UTF-8 as today's mailers send it, made by Python's email package, into a
Maildir: the subject and the sender's name as UTF-8 encoded words, an 8-bit UTF-8 body with a
wave dash, circled numbers and a letter that code page 932 lacks, and an attachment whose
Japanese name is in the RFC 2231 form. The mail is written into tmp/ and then moved into new/,
so that it shows there whole.

Usage: write_utf8_mail.py MAILDIR_OF_THE_USER"""
import os
import sys
from email.message import EmailMessage
from email.policy import SMTP

SUBJECT = "来週の会議について"
BODY = "山田様\n\n来週の会議の資料です。\n①\u301c③をご覧ください。Café\n"
ATTACHMENT_NAME = "議事録.pdf"
ATTACHMENT_BYTES = bytes(range(256))


def main():
    mail = EmailMessage(policy=SMTP)
    mail["From"] = "鈴木 一郎 <suzuki@example.jp>"
    mail["To"] = "bob@example.jp"
    mail["Subject"] = SUBJECT
    mail.set_content(BODY)
    mail.add_attachment(ATTACHMENT_BYTES, maintype="application", subtype="pdf",
                        filename=ATTACHMENT_NAME)
    folder = sys.argv[1]
    written = os.path.join(folder, "tmp", "utf8-mail")
    with open(written, "wb") as out:
        out.write(mail.as_bytes())
    os.rename(written, os.path.join(folder, "new", "utf8-mail"))


if __name__ == "__main__":
    main()
