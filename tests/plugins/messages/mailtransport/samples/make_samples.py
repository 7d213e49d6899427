"""Writes the sample mails of other mailers beside this script: text in each character set that
mail is read in, encoded words in each of them and in the Japanese sets' aliases, raw UTF-8
header text, base64 without its padding, JIS rows that code page 932 lacks, folded headers and
parts of the kinds that other programs send. Each NAME.eml has NAME.expected beside it (the
format of pymail/mailcorpus.py) with what the mail library reads from it, in code page 932 where
a character the code page lacks is the geta mark.

Usage: make_samples.py          writes the samples anew
       make_samples.py --check  checks that Python's email package reads each sample as its
                                expected file says, for the items index.txt names beside it"""

import base64
import importlib.util
import os
import sys
from email.charset import Charset, BASE64, QP
from email.header import Header
from email.mime.text import MIMEText

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pymail"))
from mailcorpus import from_wire, python_view, read_expected, to_wire, write_expected  # noqa: E402

GETA = b"\x81\xac"


def shift_jis_table():
    """The Unicode to code page 932 table that the mail library carries, from its generator."""
    path = os.path.join(HERE, "..", "..", "..", "..", "..", "tools", "make-shiftjis-table.py")
    spec = importlib.util.spec_from_file_location("shiftjis_table", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return dict(module.entries())


TABLE = shift_jis_table()


def cp932(text):
    """The text as the mail library holds it: code page 932, the geta mark for what it lacks."""
    out = bytearray()
    for ch in text:
        code = ord(ch)
        if code < 0x80:
            out.append(code)
        elif code in TABLE:
            value = TABLE[code]
            out += bytes((value,)) if value < 0x100 else bytes((value >> 8, value & 0xFF))
        else:
            out += GETA
    return bytes(out)


# Text in each single-byte set: a phrase of its language, then every character the set holds
# from 0xA0 on.
SINGLE_BYTE = [
    ("iso-8859-1", "Il faut pr\u00e9server, Fr\u00f6sche", QP),
    ("iso-8859-2", "\u017b\u00f3\u0142w i \u010dokol\u00e1da", BASE64),
    ("iso-8859-3", "\u0126al\u0121a \u0109e \u011deo", QP),
    ("iso-8859-4", "\u0100\u0113 \u012b\u0169", None),
    ("iso-8859-5", "\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440", BASE64),
    ("iso-8859-6", "\u0645\u0631\u062d\u0628\u0627", QP),
    ("iso-8859-7", "\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1", BASE64),
    ("iso-8859-8", "\u05e9\u05dc\u05d5\u05dd", QP),
    ("iso-8859-9", "\u011f\u00fc\u015f\u0131 \u00f6\u00e7", None),
    ("iso-8859-10", "\u00d0\u00e6 \u0138", QP),
    ("iso-8859-11", "\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35", BASE64),
    ("iso-8859-13", "\u0105\u010d\u0119\u0117\u012f\u0161\u0173\u016b\u017e", QP),
    ("iso-8859-14", "\u1e82\u1e83 \u0174\u0175", QP),
    ("iso-8859-15", "\u20ac 5, \u0153uvre", None),
    ("iso-8859-16", "\u0219i \u021b", BASE64),
    ("windows-1250", "\u201eZ\u00e1kladn\u00ed\u201c", QP),
    ("windows-1251", "\u00ab\u0420\u0443\u0441\u0441\u043a\u0438\u0439\u00bb", BASE64),
    ("windows-1252",
     "It\u2019s the \u201cfinal\u201d version \u2013 BlackBerry\u00ae", QP),
    ("windows-1253", "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac", BASE64),
    ("windows-1254", "T\u00fcrk\u00e7e \u015eey", QP),
    ("windows-1255", "\u05e2\u05d1\u05e8\u05d9\u05ea", BASE64),
    ("windows-1256", "\u0639\u0631\u0628\u064a", QP),
    ("windows-1257", "Lietuvi\u0173 \u017eod\u017eiai", None),
    ("windows-1258", "Ti\u00ea\u0301ng Vi\u00ea\u0323t", QP),
    ("koi8-r", "\u041f\u0440\u0438\u0432\u0435\u0442", BASE64),
    ("koi8-u", "\u0423\u043a\u0440\u0430\u0457\u043d\u0430 \u0491", QP),
    ("ibm866", "\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440", BASE64),
    ("macintosh", "Caf\u00e9 \u2013 na\u00efve", QP),
]

# Codes where a character may take more than one byte, read as the part names them.
MULTI_BYTE = [
    ("utf-16", "UTF-16 \u65e5\u672c\u8a9e \u00e9\U0001f600 end", BASE64),
    ("utf-16be", "big \u3042\u3044 \u00e9", BASE64),
    ("utf-16le", "little \u3042\u3044 \u00e9", BASE64),
    ("utf-7", "Hi Mom -\u263a-! A+B \u65e5\u672c\u8a9e", None),
    ("us-ascii", "Plain text, nothing more.", None),
]


def high_half(charset):
    chars = []
    for byte in range(0xA0, 0x100):
        try:
            chars.append(bytes((byte,)).decode(charset))
        except UnicodeDecodeError:
            pass
    return "".join(chars)


def text_mail(charset, body, encoding, subject, name):
    cs = Charset(charset)
    cs.body_encoding = encoding
    cs.header_encoding = QP if encoding != BASE64 else BASE64
    msg = MIMEText(body, "plain", cs)
    msg["From"] = "%s <sender@example.org>" % Header(name, cs).encode()
    msg["To"] = "reader@example.jp"
    msg["Subject"] = Header(subject, cs).encode()
    return msg.as_bytes()


def charset_samples():
    samples = {}
    for charset, phrase, encoding in SINGLE_BYTE:
        # Encoded text is in canonical form, lines ended by CR LF (RFC 2045).
        body = phrase + "\r\n" + high_half(charset)
        raw = text_mail(charset, body, encoding, phrase, phrase.split()[0])
        samples[charset.replace("-", "_")] = (raw, {
            "from": ("sender@example.org", phrase.split()[0]), "to": [("reader@example.jp", "")],
            "subject": phrase, "body": body}, "from,subject,body")
    for charset, phrase, encoding in MULTI_BYTE:
        # Short enough for one encoded word: each word of UTF-16 carries a byte-order mark.
        subject = phrase.split()[0] + " " + phrase.split()[1]
        raw = text_mail(charset, phrase, encoding, subject, "Name")
        samples[charset.replace("-", "_")] = (raw, {
            "from": ("sender@example.org", "Name"), "to": [("reader@example.jp", "")],
            "subject": subject, "body": phrase}, "from,subject,body")
    return samples


def word(charset, text, codec=None, q=False):
    data = text.encode(codec or charset)
    if q:
        return "=?%s?Q?%s?=" % (charset, "".join("=%02X" % b for b in data))
    return "=?%s?B?%s?=" % (charset, base64.b64encode(data).decode("ascii"))


# Encoded words in the Japanese sets' aliases, as Japanese mailers write them.
JAPANESE_ALIASES = [
    ("Windows-31J", "cp932"), ("CP932", "cp932"), ("Shift-JIS", "cp932"), ("SJIS", "cp932"),
    ("x-sjis", "cp932"), ("MS_Kanji", "cp932"), ("csShiftJIS", "cp932"),
    ("eucJP", "euc_jp"), ("EUC-JP", "euc_jp"), ("x-euc-jp", "euc_jp"),
    ("csEUCPkdFmtJapanese", "euc_jp"), ("ISO-2022-JP", "iso2022_jp"),
    ("ISO-2022-JP-2", "iso2022_jp_2"), ("csISO2022JP", "iso2022_jp"),
]


def alias_sample():
    names = ["\u5c71\u7530%d\u53f7" % i for i in range(len(JAPANESE_ALIASES))]
    to = [("a%d@example.jp" % i, name) for i, name in enumerate(names)]
    fields = ",\r\n ".join("%s <%s>" % (word(alias, name, codec, i % 2 == 1), addr)
                           for i, ((alias, codec), (addr, name)) in
                           enumerate(zip(JAPANESE_ALIASES, to)))
    subject = "\u30bd\u30d5\u30c8\u8868\u793a"
    raw = ("From: =?SJIS?B?%s?= <s@example.jp>\r\nTo: %s\r\nSubject: %s\r\n"
           "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n\r\n"
           "\x1b$B$3$s$K$A$O\x1b(B\r\n" % (
               base64.b64encode("\u9001\u4fe1".encode("cp932")).decode("ascii"), fields,
               word("Windows-31J", subject, "cp932"))).encode("ascii")
    return raw, {"from": ("s@example.jp", "\u9001\u4fe1"), "to": to, "subject": subject,
                 "body": "\u3053\u3093\u306b\u3061\u306f"}


# RFC 2047's own examples (its section 8), in words of US-ASCII and ISO-8859-1 and -2.
RFC2047 = (b"From: =?US-ASCII?Q?Keith_Moore?= <moore@cs.utk.edu>\r\n"
           b"To: =?ISO-8859-1?Q?Keld_J=F8rn_Simonsen?= <keld@dkuug.dk>\r\n"
           b"CC: =?ISO-8859-1?Q?Andr=E9?= Pirard <PIRARD@vm1.ulg.ac.be>\r\n"
           b"Subject: =?ISO-8859-1?B?SWYgeW91IGNhbiByZWFkIHRoaXMgeW8=?=\r\n"
           b"    =?ISO-8859-2?B?dSB1bmRlcnN0YW5kIHRoZSBleGFtcGxlLg==?=\r\n"
           b"\r\nbody\r\n")


def by_hand():
    """Mails written by hand: the faults each shows in its name."""
    samples = {}
    samples["rfc2047_examples"] = (RFC2047, {
        "from": ("moore@cs.utk.edu", "Keith Moore"),
        "to": [("keld@dkuug.dk", "Keld J\u00f8rn Simonsen")],
        "cc": [("PIRARD@vm1.ulg.ac.be", "Andr\u00e9 Pirard")],
        "subject": "If you can read this you understand the example.", "body": "body"},
        "from,to,subject,body")
    # Python knows not every alias: the subject is in one it does not.
    samples["japanese_aliases"] = alias_sample() + ("from,body",)

    # Raw UTF-8 in the header (RFC 6532), and a body without a charset in raw UTF-8.
    raw = ("From: M\u00e4ry <mary@example.org>\r\nTo: reader@example.jp\r\n"
           "Subject: \u4eba\u6a29\u306e\u4ef6\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
           "--b1\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
           "\u4eba\u6a29\u3092\u5c0a\u91cd\u3059\u308b\r\n"
           "--b1\r\nContent-Type: application/pdf\r\n"
           "Content-Disposition: attachment; filename=\"\u8cc7\u6599.pdf\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0=\r\n--b1--\r\n").encode("utf-8")
    samples["raw_utf8"] = (raw, {
        "from": ("mary@example.org", "M\u00e4ry"), "to": [("reader@example.jp", "")],
        "subject": "\u4eba\u6a29\u306e\u4ef6", "body": "\u4eba\u6a29\u3092\u5c0a\u91cd\u3059\u308b",
        "attachments": [("\u8cc7\u6599.pdf", b"%PDF-")]}, "subject")

    # Base64 whose last group is short and unpadded: every whole byte it holds is data.
    raw = (b"From: a@example.jp\r\nTo: b@example.jp\r\nSubject: unpadded\r\nMIME-Version: 1.0\r\n"
           b"Content-Type: multipart/mixed; boundary=\"b2\"\r\n\r\n--b2\r\n"
           b"Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n"
           b"44GC44GE\r\n--b2\r\nContent-Type: application/octet-stream; name=\"a.bin\"\r\n"
           b"Content-Transfer-Encoding: base64\r\n\r\nQUJDREVGRw\r\n--b2\r\n"
           b"Content-Type: application/octet-stream; name=\"b.bin\"\r\n"
           b"Content-Transfer-Encoding: base64\r\n\r\nQUJDREU\r\n--b2--\r\n")
    samples["base64_unpadded"] = (raw, {
        "from": ("a@example.jp", ""), "to": [("b@example.jp", "")], "subject": "unpadded",
        "body": "\u3042\u3044", "attachments": [("a.bin", b"ABCDEFG"), ("b.bin", b"ABCDE")]},
        "subject,body,attachments")

    # JIS rows 85-88 and 93-94 (old phone pictographs), which code page 932 does not hold.
    raw = (b"From: a@example.jp\r\nTo: b@example.jp\r\n"
           b"Subject: =?ISO-2022-JP?B?" + base64.b64encode(b"\x1b$B$\"u!~~$$\x1b(B") +
           b"?=\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n\r\n"
           b"\x1b$B$\"u!x~}!~~$$\x1b(B\r\n")
    samples["jis_rows_beyond"] = (raw, {
        "from": ("a@example.jp", ""), "to": [("b@example.jp", "")],
        "subject": "\u3042\ufffd\ufffd\u3044", "body": "\u3042\ufffd\ufffd\ufffd\ufffd\u3044"}, "")

    # A field folded with CR LF TAB keeps the tab (RFC 5322 2.2.3).
    raw = (b"From: a@example.jp\r\nTo: b@example.jp\r\nSubject: bug demonstration\r\n\t12345\r\n"
           b"\r\ntext\r\n")
    samples["folded_tab"] = (raw, {
        "from": ("a@example.jp", ""), "to": [("b@example.jp", "")],
        "subject": "bug demonstration\t12345", "body": "text"}, "subject,body")

    # A delivery failure notice: its text has a description but stays the body; the report
    # part, of a type that is no text, is an attachment under its description.
    raw = (b"From: MAILER-DAEMON@example.org\r\nTo: a@example.jp\r\n"
           b"Subject: Undelivered Mail Returned to Sender\r\nMIME-Version: 1.0\r\n"
           b"Content-Type: multipart/report; report-type=delivery-status; boundary=\"r1\"\r\n\r\n"
           b"--r1\r\nContent-Description: Notification\r\nContent-Type: text/plain; "
           b"charset=us-ascii\r\n\r\nI'm sorry to have to inform you that your message could"
           b" not\r\nbe delivered.\r\n\r\n--r1\r\nContent-Description: Delivery report\r\n"
           b"Content-Type: message/delivery-status\r\n\r\nReporting-MTA: dns; example.org\r\n"
           b"\r\n--r1--\r\n")
    samples["delivery_notice"] = (raw, {
        "from": ("MAILER-DAEMON@example.org", ""), "to": [("a@example.jp", "")],
        "subject": "Undelivered Mail Returned to Sender",
        "body": "I'm sorry to have to inform you that your message could not\r\nbe delivered.",
        "attachments": [("Delivery report", b"Reporting-MTA: dns; example.org\r\n")]},
        "subject,body")

    # Parts as other programs write them: an unnamed picture, a part without the blank line
    # after its header, a filename and a name that differ, an inner boundary that begins with
    # the outer one, and the outer boundary in the middle of a line.
    raw = (b"From: a@example.jp\r\nTo: b@example.jp\r\nSubject: parts\r\nMIME-Version: 1.0\r\n"
           b"Content-Type: multipart/mixed; boundary=\"XyZ\"\r\n\r\n"
           b"--XyZ\r\nContent-Type: text/plain; charset=us-ascii\r\n"
           b"first line, and --XyZ in the middle of a line\r\n"
           b"--XyZ\r\nContent-Type: multipart/alternative; boundary=\"XyZ.inner\"\r\n\r\n"
           b"--XyZ.inner\r\nContent-Type: text/plain\r\n\r\ninner text\r\n"
           b"--XyZ.inner\r\nContent-Type: text/html\r\n\r\n<p>inner</p>\r\n--XyZ.inner--\r\n"
           b"--XyZ\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\n"
           b"iVBORw0KGgo=\r\n"
           b"--XyZ\r\nContent-Type: application/octet-stream; name=\"wrong.bin\"\r\n"
           b"Content-Disposition: attachment; filename=\"right.pdf\"\r\n"
           b"Content-Transfer-Encoding: base64\r\n\r\nJVBERi0=\r\n--XyZ--\r\n")
    samples["parts"] = (raw, {
        "from": ("a@example.jp", ""), "to": [("b@example.jp", "")], "subject": "parts",
        "body": "first line, and --XyZ in the middle of a line\r\ninner text",
        "attachments": [("attachment.png", b"\x89PNG\r\n\x1a\n"), ("right.pdf", b"%PDF-")]},
        "subject")
    return samples


def jis_text(body, subject, sender):
    """A Japanese text mail as phones and PC mailers send it: ISO-2022-JP, 7bit."""
    msg = MIMEText(body, "plain", "iso-2022-jp")
    msg["From"] = "%s <%s>" % (Header(sender[1], "iso-2022-jp").encode(), sender[0])
    msg["To"] = "reader@example.jp"
    msg["Subject"] = Header(subject, "iso-2022-jp").encode()
    return msg


# RFC 2046's digest (its section 5.1.5), inside a mixed with an introduction: the digest's
# parts name no type, and are messages.
RFC2046_DIGEST = (b"From: Moderator-Address <moderator@example.org>\r\n"
                  b"To: Recipient-List <list@example.org>\r\n"
                  b"Date: Mon, 22 Mar 1994 13:34:51 +0000\r\n"
                  b"Subject: Internet Digest, volume 42\r\nMIME-Version: 1.0\r\n"
                  b"Content-Type: multipart/mixed;\r\n"
                  b"              boundary=\"---- main boundary ----\"\r\n\r\n"
                  b"------ main boundary ----\r\n\r\n"
                  b"...Introductory text or table of contents...\r\n\r\n"
                  b"------ main boundary ----\r\nContent-Type: multipart/digest;\r\n"
                  b"              boundary=\"---- next message ----\"\r\n\r\n"
                  b"------ next message ----\r\n\r\n"
                  b"From: someone-else\r\nDate: Fri, 26 Mar 1993 10:13:34 -0500 (EST)\r\n"
                  b"Subject: my opinion\r\n\r\n...body goes here ...\r\n\r\n"
                  b"------ next message ----\r\n\r\n"
                  b"From: someone-else-again\r\n"
                  b"Date: Fri, 26 Mar 1993 10:13:34 -0500 (EST)\r\n"
                  b"Subject: my different opinion\r\n\r\n... another body goes here ...\r\n"
                  b"\r\n------ next message ------\r\n\r\n------ main boundary ------\r\n")


def handed_on():
    """Mails as mailbox files, servers and gateways hand them on, and parts that every one
    counts: each sample's name tells what it holds."""
    samples = {}
    sender = ("keitai@example.jp", "\u643a\u5e2f\u592a\u90ce")
    subject = "\u4eca\u65e5\u306e\u4e88\u5b9a"
    body = "\u5348\u5f8c\u306e\u4f1a\u8b70\u306f\u4e09\u6642\u304b\u3089\u3067\u3059\u3002"
    expected = {"from": sender, "to": [("reader@example.jp", "")], "subject": subject,
                "body": body}
    # The mailbox separator line in front, as Python writes a mail for a mailbox file.
    msg = jis_text(body, subject, sender)
    msg.set_unixfrom("From keitai@example.jp Tue Dec 15 09:30:00 2026")
    samples["mbox_from_line"] = (msg.as_bytes(unixfrom=True), expected, "from,subject,body")
    # A UTF-8 byte order mark in front of the header, as editors save a mail.
    raw = ("\ufeffFrom: %s <%s>\r\nTo: reader@example.jp\r\nSubject: %s\r\n"
           "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
           "Content-Transfer-Encoding: 8bit\r\n\r\n%s\r\n" % (
               sender[1], sender[0], subject, body)).encode("utf-8")
    samples["utf8_bom"] = (raw, expected, "")

    # A NUL inside the subject, and a bounce whose quoted-printable text holds "=00".
    raw = (b"From: MAILER-DAEMON@example.org\r\nTo: a@example.jp\r\n"
           b"Subject: Returned mail:\x00 see transcript\r\nMIME-Version: 1.0\r\n"
           b"Content-Type: text/plain; charset=us-ascii\r\n"
           b"Content-Transfer-Encoding: quoted-printable\r\n\r\n"
           b"The original message was received.=00\r\n"
           b"----- Transcript of session follows -----\r\n550 5.1.1 User unknown\r\n")
    samples["nul_bytes"] = (raw, {
        "from": ("MAILER-DAEMON@example.org", ""), "to": [("a@example.jp", "")],
        "subject": "Returned mail: see transcript",
        "body": "The original message was received.\r\n----- Transcript of session follows "
                "-----\r\n550 5.1.1 User unknown"}, "")

    samples["rfc2046_digest"] = (RFC2046_DIGEST, {
        "from": ("moderator@example.org", "Moderator-Address"),
        "to": [("list@example.org", "Recipient-List")],
        "subject": "Internet Digest, volume 42",
        "body": "...Introductory text or table of contents...",
        "attachments": [
            ("attachment.eml", b"From: someone-else\r\nDate: Fri, 26 Mar 1993 10:13:34 -0500 "
             b"(EST)\r\nSubject: my opinion\r\n\r\n...body goes here ...\r\n"),
            ("attachment.eml", b"From: someone-else-again\r\nDate: Fri, 26 Mar 1993 10:13:34 "
             b"-0500 (EST)\r\nSubject: my different opinion\r\n\r\n... another body goes "
             b"here ...\r\n")]}, "subject")

    # A text and a picture to be shown together, as Python writes a parallel.
    from email.mime.image import MIMEImage
    from email.mime.multipart import MIMEMultipart
    picture = b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR"
    msg = MIMEMultipart("parallel", boundary="=_parallel_1")
    msg["From"] = "a@example.jp"
    msg["To"] = "b@example.jp"
    msg["Subject"] = "parallel"
    msg.attach(MIMEText(body, "plain", "iso-2022-jp"))
    msg.attach(MIMEImage(picture, "png"))
    samples["parallel_picture"] = (msg.as_bytes(), {
        "from": ("a@example.jp", ""), "to": [("b@example.jp", "")], "subject": "parallel",
        "body": body, "attachments": [("attachment.png", picture)]}, "subject,body")
    return samples


def expected_of(mail):
    converted = dict(mail)
    for key in ("subject", "body"):
        converted[key] = cp932(mail[key].replace("\ufffd", "\u3013"))
    converted["body"] = converted["body"].replace(b"\n", b"\r\n").replace(b"\r\r\n", b"\r\n")
    converted["from"] = (mail["from"][0], cp932(mail["from"][1]))
    for kind in ("to", "cc"):
        converted[kind] = [(a, cp932(n)) for a, n in mail.get(kind, [])]
    converted["attachments"] = [(cp932(n), d) for n, d in mail.get("attachments", [])]
    return converted


def labelled_mail(label, codec, subject, name, body, transfer, to="reader@example.jp"):
    """A text mail whose encoded words and body are in one code under the label a mailer writes
    (base64 words; a base64, 7bit or 8bit body)."""
    data = body.encode(codec)
    if transfer == "base64":
        data = base64.encodebytes(data).replace(b"\n", b"\r\n")
    header = ("From: %s <sender@example.org>\r\nTo: %s\r\nSubject: %s\r\n"
              "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=%s\r\n"
              "Content-Transfer-Encoding: %s\r\n\r\n" % (
                  word(label, name, codec), to, word(label, subject, codec), label, transfer))
    return header.encode("ascii") + data + b"\r\n"


def expected_text(name, subject, body, to=(("reader@example.jp", ""),)):
    return {"from": ("sender@example.org", name), "to": list(to), "subject": subject,
            "body": body.replace("\r\n", "\n").strip("\n").replace("\n", "\r\n")}


# Chinese, Korean and Thai as their mailers label them: (sample, label, codec, subject, name,
# body, transfer, items Python reads as we do). Code page 932 holds the Han characters of JIS
# X 0208, Cyrillic and Greek; the rest is the geta mark.
EAST_ASIAN = [
    ("gb18030", "gb18030", "gb18030", "\u54c8\u54c8 \u6d4b\u8bd5 \uff71",
     "\u738b\u5c0f\u660e", "\u54c8\u54c8\r\n\u4e2d\u6587\u306e\u30c6\u30b9\u30c8 \uff71 \U0001f600",
     "base64", "from,subject,body"),
    ("gb2312", "GB2312", "gb2312", "\u54c8\u54c8", "\u738b", "\u54c8\u54c8", "base64",
     "from,subject,body"),
    ("gb2312_russian", "GB2312", "gb2312", "\u041f\u0440\u0438\u0432\u0435\u0442",
     "\u041f\u0435\u0442\u0440",
     "\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440\r\n"
     "\u0414\u043e \u0441\u0432\u0438\u0434\u0430\u043d\u0438\u044f", "8bit",
     "from,subject,body"),
    ("big5", "Big5", "big5", "\u4e2d\u6587\u6e2c\u8a66", "\u9673\u5927\u6587",
     "\u4e2d\u6587\u6e2c\u8a66\r\n\u81fa\u7063", "base64", "from,subject,body"),
    ("euc_kr", "EUC-KR", "euc_kr", "\u97d3\u570b \ud55c\uad6d", "\u91d1 \uae40",
     "\u97d3\u570b\u8a9e \ud55c\uad6d\uc5b4", "base64", "from,subject,body"),
    ("iso_2022_kr", "ISO-2022-KR", "iso2022_kr", "\u97d3\u570b \ud55c\uad6d", "\u91d1",
     "\u97d3\u570b\u8a9e\r\n\ud55c\uad6d\uc5b4", "7bit", "from,subject,body"),
    ("hz_gb_2312", "HZ-GB-2312", "hz", "\u4e2d\u6587", "\u738b",
     "\u4e2d\u6587 \u54c8~\r\n\u041f\u0440\u0438\u0432\u0435\u0442", "7bit", "from,subject,body"),
    # Python's codec of windows-874 has another name.
    ("windows_874", "windows-874", "cp874", "\u2018\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35\u2019",
     "\u0e2a\u0e21\u0e0a\u0e32\u0e22", "\u2026\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35 \u20ac5", "8bit",
     "-"),
]

# The Korean sets' aliases, as mailers write them: one recipient's name in each.
KOREAN_ALIASES = ["EUC-KR", "ks_c_5601-1987", "KS_C_5601-1989", "csKSC56011987", "ks_c_5601",
                  "korean", "KSC5601", "cp949", "UHC", "windows-949"]


def korean_alias_sample():
    to = [("k%d@example.kr" % i, "\u91d1%d \uae40" % i) for i in range(len(KOREAN_ALIASES))]
    field = ",\r\n ".join("%s <%s>" % (word(alias, name, "cp949"), address)
                           for alias, (address, name) in zip(KOREAN_ALIASES, to))
    raw = labelled_mail("ks_c_5601-1987", "cp949", "\ud68c\uc758 \u6703\u8b70", "\u91d1",
                        "\u6703\u8b70 \ud68c\uc758", "base64", field)
    return raw, expected_text("\u91d1", "\ud68c\uc758 \u6703\u8b70", "\u6703\u8b70 \ud68c\uc758",
                              to)


NOTICE = "\u6b21\u306e\u3042\u3066\u5148\u3078\u306e\u30e1\u30c3\u30bb\u30fc\u30b8\u306f" \
         "\u30a8\u30e9\u30fc\u306e\u305f\u3081\u9001\u4fe1\u3067\u304d\u307e\u305b\u3093" \
         "\u3067\u3057\u305f\u3002"
TEST = "\u30c6\u30b9\u30c8"


def mislabelled_samples():
    """Mails whose text is not in the code that they name, or is cut short."""
    samples = {}
    # A phone carrier's bounce: its notice is EUC-JP in a part labelled ISO-2022-JP, the
    # returned mail's subject is quoted in JIS, and the bounce's own subject is raw EUC-JP.
    body = (NOTICE.encode("euc_jp") + b"\r\n" + "\u3042\u3066\u5148: ".encode("euc_jp") +
            b"user@carrier.example.ne.jp\r\n" + "\u4ef6\u540d: ".encode("euc_jp") +
            TEST.encode("iso2022_jp") + b"\r\n")
    raw = (b"From: MAILER-DAEMON@carrier.example.ne.jp\r\nTo: a@example.jp\r\nSubject: " +
           TEST.encode("euc_jp") + b"\r\nMIME-Version: 1.0\r\n"
           b"Content-Type: text/plain; charset=\"ISO-2022-JP\"\r\n"
           b"Content-Transfer-Encoding: 7bit\r\n\r\n" + body)
    samples["euc_jp_bounce"] = (raw, {
        "from": ("MAILER-DAEMON@carrier.example.ne.jp", ""), "to": [("a@example.jp", "")],
        "subject": TEST, "body": NOTICE + "\r\n\u3042\u3066\u5148: user@carrier.example.ne.jp\r\n"
        "\u4ef6\u540d: " + TEST}, "-")
    # A raw UTF-8 file name that the sender cut to 30 bytes, inside its last character.
    name = ("\u041a\u0430\u0440\u0442\u043e\u0447\u043a\u0430 "
            "\u043a\u043b\u0438\u0435\u043d\u0442\u0430")
    raw = (b"From: a@example.org\r\nTo: b@example.jp\r\nSubject: card\r\nMIME-Version: 1.0\r\n"
           b"Content-Type: multipart/mixed; boundary=\"c1\"\r\n\r\n--c1\r\n"
           b"Content-Type: text/plain; charset=us-ascii\r\n\r\nsee the card\r\n--c1\r\n"
           b"Content-Type: application/pdf\r\nContent-Disposition: attachment; filename=\"" +
           name.encode("utf-8")[:30] + b"\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
           b"JVBERi0=\r\n--c1--\r\n")
    samples["utf8_cut_name"] = (raw, {
        "from": ("a@example.org", ""), "to": [("b@example.jp", "")], "subject": "card",
        "body": "see the card", "attachments": [(name[:15] + "\ufffd", b"%PDF-")]}, "subject,body")
    return samples


def east_asian_samples():
    samples = {}
    for sample, label, codec, subject, name, body, transfer, compared in EAST_ASIAN:
        raw = labelled_mail(label, codec, subject, name, body, transfer)
        samples[sample] = (raw, expected_text(name, subject, body), compared)
    # Python knows not every alias: the names are in some it does not.
    samples["korean_aliases"] = korean_alias_sample() + ("from,subject,body",)
    samples.update(mislabelled_samples())
    return samples


def all_samples():
    samples = charset_samples()
    samples.update(by_hand())
    samples.update(east_asian_samples())
    samples.update(handed_on())
    return samples


def write():
    index = []
    for name, (raw, mail, compared) in sorted(all_samples().items()):
        with open(os.path.join(HERE, name + ".eml"), "wb") as out:
            out.write(to_wire(raw))
        write_expected(os.path.join(HERE, name + ".expected"), expected_of(mail))
        index.append("%s %s" % (name, compared or "-"))
    with open(os.path.join(HERE, "index.txt"), "w", encoding="ascii") as out:
        out.write("\n".join(index) + "\n")


def check():
    differing = 0
    with open(os.path.join(HERE, "index.txt"), encoding="ascii") as index:
        entries = [line.split() for line in index if line.strip()]
    for name, compared in entries:
        if compared == "-":
            continue
        with open(os.path.join(HERE, name + ".eml"), "rb") as source:
            raw = from_wire(source.read())
        expected = read_expected(os.path.join(HERE, name + ".expected"))
        got = python_view(raw, cp932)
        for key in compared.split(","):
            if got[key] != expected[key]:
                differing += 1
                print("%s: Python reads %s as %r, expected %r" % (name, key, got[key],
                                                                 expected[key]))
    print("%d samples checked" % len(entries))
    return 1 if differing else 0


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--check":
        sys.exit(check())
    write()
