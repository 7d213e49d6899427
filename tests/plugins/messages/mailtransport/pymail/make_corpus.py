"""Writes a small corpus of Japanese mails made by Python's email package into a folder,
each mail.eml beside mail.expected (see mailcorpus.py), and creates the folder "composed"
beside it for the mails that the native test composes."""

import io
import os
import random
import sys
from email import charset as email_charset
from email.generator import BytesGenerator
from email.header import Header
from email.mime.application import MIMEApplication
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText
from email.utils import formataddr

from mailcorpus import to_wire, write_expected, text_lines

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


def serialise(msg):
    out = io.BytesIO()
    BytesGenerator(out, mangle_from_=False, policy=msg.policy.clone(linesep="\r\n")).flatten(msg)
    return to_wire(out.getvalue())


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


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    os.makedirs(os.path.join(os.path.dirname(os.path.abspath(folder)), "composed"), exist_ok=True)
    mails = corpus()
    for name, (msg, mail) in mails.items():
        mail = dict(mail, body=text_lines(mail["body"]))
        with open(os.path.join(folder, name + ".eml"), "wb") as out:
            out.write(serialise(msg))
        write_expected(os.path.join(folder, name + ".expected"), mail)
    with open(os.path.join(folder, "index.txt"), "w", encoding="ascii") as index:
        index.write("\n".join(mails) + "\n")
    print("%d mails written to %s" % (len(mails), folder))


if __name__ == "__main__":
    main()
