"""Writes a small corpus of Japanese mails made by Python's email package into a folder,
each mail.eml beside mail.expected (see mailcorpus.py), and creates the folder "composed"
beside it for the mails that the native test composes. Some mails are then edited as
other programs write them (an unquoted boundary, a missing closing delimiter, bare line
feeds); every expected file is checked against what Python itself reads from the mail.
The sample mails of other mailers (../samples, with expected files of their own) join the
corpus, after make_samples.py has checked them against Python as far as Python reads them."""

import base64
import io
import os
import random
import shutil
import sys
from email import charset as email_charset
from email.utils import encode_rfc2231
from email.generator import BytesGenerator
from email.header import Header
from email.mime.application import MIMEApplication
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText
from email.utils import formataddr

from mailcorpus import from_wire, python_view, read_expected, to_wire, write_expected, text_lines

JIS = "iso-2022-jp"


def jis_charset(body_encoding=None, header_encoding=email_charset.BASE64):
    cs = email_charset.Charset(JIS)
    cs.body_encoding = body_encoding
    cs.header_encoding = header_encoding
    return cs


def encoded(text, header_encoding=email_charset.BASE64):
    return Header(text, jis_charset(None, header_encoding)).encode()


def address(name, addr, header_encoding=email_charset.BASE64):
    if not name:
        return addr
    if all(ord(c) < 128 for c in name):
        return formataddr((name, addr))
    return "%s <%s>" % (encoded(name, header_encoding), addr)


def text_part(body, body_encoding=None, subtype="plain"):
    return MIMEText(body, subtype, jis_charset(body_encoding))


def attachment(name, data, encoder=None):
    part = MIMEApplication(data, "octet-stream")
    if encoder == "qp":
        del part["Content-Transfer-Encoding"]
        import quopri
        part.set_payload(quopri.encodestring(data).decode("ascii"))
        part["Content-Transfer-Encoding"] = "quoted-printable"
    filename = name if all(ord(c) < 128 for c in name) else encoded(name)
    part.add_header("Content-Disposition", "attachment", filename=filename)
    return part


def headers(msg, mail, header_encoding=email_charset.BASE64):
    msg["From"] = address(mail["from"][1], mail["from"][0], header_encoding)
    for kind, field in (("to", "To"), ("cc", "Cc")):
        if mail.get(kind):
            msg[field] = ", ".join(address(n, a, header_encoding) for a, n in mail[kind])
    msg["Subject"] = encoded(mail["subject"], header_encoding)
    msg["MIME-Version"] = "1.0"


def flatten(msg, linesep="\r\n"):
    out = io.BytesIO()
    BytesGenerator(out, mangle_from_=False, policy=msg.policy.clone(linesep=linesep)).flatten(msg)
    return out.getvalue()


def serialise(msg):
    return to_wire(flatten(msg))


def euc_charset(body_encoding):
    cs = email_charset.Charset("euc-jp")
    cs.output_charset = "euc-jp"
    cs.output_codec = "euc_jp"
    cs.body_encoding = body_encoding
    return cs


def euc_word(text):
    return "=?EUC-JP?B?%s?=" % base64.b64encode(text.encode("euc_jp")).decode("ascii")


def replace_once(raw, old, new):
    assert raw.count(old) == 1, old
    return raw.replace(old, new)


def other_programs(rng):
    """Mails as other programs write them: the wire bytes and what they contain."""
    blob = lambda size: bytes(rng.randrange(256) for _ in range(size))
    mails = {}

    # EUC-JP text with its charset parameter: base64 and 8-bit bodies, EUC-JP words.
    for name, encoding in (("euc_base64_body", email_charset.BASE64), ("euc_8bit_body", None)):
        mail = {"from": ("e@example.jp", "江戸"), "to": [("f@example.jp", "")],
                "subject": "EUC の件名", "body": "本文はEUC-JPです。\r\n二行目"}
        msg = MIMEText(mail["body"], "plain", euc_charset(encoding))
        msg["From"] = "%s <%s>" % (euc_word(mail["from"][1]), mail["from"][0])
        msg["To"] = mail["to"][0][0]
        msg["Subject"] = euc_word(mail["subject"])
        mails[name] = (serialise(msg), mail)

    # File names in the extended form, one of them split into sections.
    long_name = "とても長い名前の添付ファイルです.pdf"
    files = [("資料.pdf", blob(300)), (long_name, blob(200)), ("名前.txt", blob(100))]
    mail = {"from": ("m@example.jp", ""), "to": [("n@example.jp", "")],
            "subject": "拡張形式の名前", "body": "添付します。", "attachments": files}
    msg = MIMEMultipart("mixed")
    headers(msg, mail)
    msg.attach(text_part(mail["body"]))
    for index, (name, data) in enumerate(files):
        part = MIMEApplication(data, "octet-stream")
        if index < 2:
            part.add_header("Content-Disposition", "attachment", filename=("iso-2022-jp", "", name))
        else:
            part.set_param("name", ("iso-2022-jp", "", name))
        msg.attach(part)
    raw = serialise(msg)
    # Each section is whole ISO-2022-JP, as mailers write them (Python reads them so).
    half = len(long_name) // 2
    first = encode_rfc2231(long_name[:half], "iso-2022-jp").encode("ascii")
    second = encode_rfc2231(long_name[half:], "iso-2022-jp").encode("ascii").split(b"''", 1)[1]
    raw = replace_once(raw, b"filename*=" + encode_rfc2231(long_name, "iso-2022-jp").encode("ascii"),
                       b"filename*0*=" + first + b";\r\n filename*1*=" + second)
    mails["extended_file_names"] = (raw, mail)

    # Q-encoded words whose blanks are written "_"; quoted names that hold commas.
    mail = {"from": ("john@example.com", "Doe, John"),
            "to": [("a@example.jp", "山田 太郎"), ("b@example.jp", "Smith, Anne")],
            "subject": "会議 資料 の件", "body": "本文"}
    msg = text_part(mail["body"])
    headers(msg, mail, email_charset.QP)
    mails["q_blanks_and_commas"] = (serialise(msg), mail)

    # A multipart mail whose closing delimiter is missing, and one whose boundary is an
    # unquoted token.
    for name, edit in (("missing_close_delimiter", "close"), ("unquoted_boundary", "quote")):
        files = [("last.bin", blob(500))]
        mail = {"from": ("c@example.jp", ""), "to": [("d@example.jp", "")],
                "subject": "境界", "body": "最初の部分", "attachments": files}
        msg = MIMEMultipart("mixed", boundary="Part_XyZ.123")
        headers(msg, mail)
        msg.attach(text_part(mail["body"]))
        for file_name, data in files:
            msg.attach(attachment(file_name, data))
        raw = serialise(msg)
        if edit == "close":
            raw = replace_once(raw, b"--Part_XyZ.123--\r\n", b"")
        else:
            raw = replace_once(raw, b'boundary="Part_XyZ.123"', b"boundary=Part_XyZ.123")
        mails[name] = (raw, mail)

    # Quoted-printable with soft line breaks in a mail stored with bare line feeds.
    files = [("notes.txt", b"x" * 100 + b"=" + b"y" * 100)]
    mail = {"from": ("l@example.jp", ""), "to": [("m@example.jp", "")],
            "subject": "改行", "body": "長い行" + "あ" * 60, "attachments": files}
    msg = MIMEMultipart("mixed")
    headers(msg, mail)
    msg.attach(text_part(mail["body"], email_charset.QP))
    for file_name, data in files:
        msg.attach(attachment(file_name, data, "qp"))
    raw = flatten(msg, "\n")
    assert b"=\n" in raw
    mails["qp_bare_line_feeds"] = (raw, mail)
    return mails


def corpus():
    rng = random.Random(20)
    blob = lambda size: bytes(rng.randrange(256) for _ in range(size))
    body_jp = "お世話になっております。\n.先頭のドット\n..二つ\n\nソフトウェア表示の件です。\n以上"

    mails = {}

    mail = {"from": ("taro@example.jp", "山田太郎"),
            "to": [("hanako@example.jp", "佐藤花子"), ("plain@example.jp", "")],
            "cc": [("boss@example.jp", "Boss Name")],
            "subject": "会議のお知らせ", "body": body_jp}
    msg = text_part(body_jp)
    headers(msg, mail)
    mails["jis_7bit"] = (msg, mail)

    long_subject = "来週の定例会議の議題と資料についてのご連絡、ならびに出欠確認のお願い"
    mail = {"from": ("a@example.jp", ""), "to": [("b@example.jp", "")],
            "subject": long_subject, "body": "本文はbase64です。\r\n二行目"}
    # Encoded text is in canonical form, lines ended by CR LF (RFC 2045).
    msg = text_part(mail["body"], email_charset.BASE64)
    headers(msg, mail)
    mails["jis_base64_body"] = (msg, mail)

    mail = {"from": ("q@example.jp", "キュー符号"), "to": [("r@example.jp", "受信者")],
            "subject": "Q符号の件名test", "body": "quoted-printable の本文=です\n長い行" + "あ" * 40}
    msg = text_part(mail["body"], email_charset.QP)
    headers(msg, mail, email_charset.QP)
    mails["jis_q_words"] = (msg, mail)

    files = [("data.bin", blob(1500)), ("資料.pdf", blob(700)), ("empty.dat", b"")]
    mail = {"from": ("m@example.jp", "送信者"), "to": [("n@example.jp", "")],
            "subject": "添付ファイル", "body": "添付を送ります。", "attachments": files}
    msg = MIMEMultipart("mixed")
    headers(msg, mail)
    msg.attach(text_part(mail["body"]))
    for name, data in files:
        msg.attach(attachment(name, data))
    mails["mixed_base64"] = (msg, mail)

    files = [("notes.bin", b"line one\r\n.dot line\r\n=equals\xff\x00end")]
    mail = {"from": ("x@example.jp", ""), "to": [("y@example.jp", "")],
            "subject": "代替パート", "body": "プレーンテキスト側", "attachments": files}
    msg = MIMEMultipart("mixed")
    headers(msg, mail)
    alternative = MIMEMultipart("alternative")
    alternative.attach(text_part(mail["body"]))
    alternative.attach(text_part("<p>HTML側</p>", None, "html"))
    msg.attach(alternative)
    for name, data in files:
        msg.attach(attachment(name, data, "qp"))
    mails["nested_alternative"] = (msg, mail)
    return mails


SAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples")


def sample_names():
    with open(os.path.join(SAMPLES, "index.txt"), encoding="ascii") as index:
        return [line.split()[0] for line in index if line.strip()]


def copy_samples(folder):
    sys.path.insert(0, SAMPLES)
    import make_samples
    for name in sample_names():
        for extension in (".eml", ".expected"):
            shutil.copy(os.path.join(SAMPLES, name + extension), folder)
    return make_samples.check()


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    os.makedirs(os.path.join(os.path.dirname(os.path.abspath(folder)), "composed"), exist_ok=True)
    mails = {name: (serialise(msg), mail) for name, (msg, mail) in corpus().items()}
    mails.update(other_programs(random.Random(21)))
    differing = 0
    for name, (raw, mail) in mails.items():
        mail = dict(mail, body=text_lines(mail["body"]))
        with open(os.path.join(folder, name + ".eml"), "wb") as out:
            out.write(raw)
        expected_path = os.path.join(folder, name + ".expected")
        write_expected(expected_path, mail)
        expected = read_expected(expected_path)
        got = python_view(from_wire(raw))
        for key in ("from", "to", "cc", "bcc", "subject", "body", "attachments"):
            if got[key] != expected[key]:
                differing += 1
                print("%s: Python reads %s as %r, expected %r" % (name, key, got[key], expected[key]))
    differing += copy_samples(folder)
    names = list(mails) + sample_names()
    with open(os.path.join(folder, "index.txt"), "w", encoding="ascii") as index:
        index.write("\n".join(names) + "\n")
    print("%d mails written to %s" % (len(mails), folder))
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
