"""Shared helpers of the mail corpus scripts: the expected-contents file format and the
wire form of a mail as a POP3 client receives it.

An expected file has one item per line, each value the hex of its Shift_JIS bytes ("-" for
an empty value):
    from <address> <name>
    to|cc|bcc <address> <name>
    subject <text>
    body <text>
    attachment <name> <data>
"""

import email
import email.policy


def hexof(value):
    if isinstance(value, str):
        value = value.encode("cp932")
    return value.hex() if value else "-"


def unhex(token):
    return b"" if token == "-" else bytes.fromhex(token)


def write_expected(path, mail):
    lines = ["from %s %s" % (hexof(mail["from"][0]), hexof(mail["from"][1]))]
    for kind in ("to", "cc", "bcc"):
        for address, name in mail.get(kind, []):
            lines.append("%s %s %s" % (kind, hexof(address), hexof(name)))
    lines.append("subject %s" % hexof(mail["subject"]))
    lines.append("body %s" % hexof(mail["body"]))
    for name, data in mail.get("attachments", []):
        lines.append("attachment %s %s" % (hexof(name), hexof(data)))
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


def read_expected(path):
    mail = {"to": [], "cc": [], "bcc": [], "attachments": []}
    with open(path, encoding="ascii") as source:
        for line in source:
            tokens = line.split()
            if not tokens:
                continue
            kind, values = tokens[0], [unhex(t) for t in tokens[1:]]
            if kind == "from":
                mail["from"] = (values[0], values[1])
            elif kind in ("to", "cc", "bcc"):
                mail[kind].append((values[0], values[1]))
            elif kind == "attachment":
                mail["attachments"].append((values[0], values[1]))
            else:
                mail[kind] = values[0]
    return mail


def to_wire(raw):
    """CRLF lines, dot-stuffed, with the terminating line: the text that RETR delivers."""
    lines = raw.replace(b"\r\n", b"\n").split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    stuffed = [b"." + line if line.startswith(b".") else line for line in lines]
    return b"\r\n".join(stuffed) + b"\r\n.\r\n"


def from_wire(wire):
    """The mail a server stores: terminator removed, transparency dots taken out."""
    if wire.endswith(b"\r\n.\r\n"):
        wire = wire[:-3]
    lines = wire.split(b"\r\n")
    return b"\r\n".join(line[1:] if line.startswith(b"..") else line for line in lines)


def text_lines(text):
    """Text as the mail library returns it: CRLF lines, no leading or trailing empty lines."""
    lines = text.replace("\r\n", "\n").split("\n")
    while lines and lines[0] == "":
        lines.pop(0)
    while lines and lines[-1] == "":
        lines.pop()
    return "\r\n".join(lines)


def cp932(text):
    return text.encode("cp932")


def python_view(raw, encode=cp932):
    """What Python's email package says a mail (bytes, without the wire's dot-stuffing)
    contains, in the form of read_expected; encode turns its texts into bytes."""
    modern = email.message_from_bytes(raw, policy=email.policy.default)
    # Raw Shift_JIS file names in quotes survive a Latin-1 reading unchanged.
    legacy = email.message_from_string(raw.decode("latin-1"))
    sender = modern["From"].addresses[0]
    # A value folded onto its own line keeps the blank of the fold in front; it is not
    # part of the subject.
    got = {"from": (encode(sender.addr_spec), encode(sender.display_name)),
           "subject": encode(str(modern["Subject"] or "").strip())}
    for kind in ("to", "cc", "bcc"):
        header = modern[kind]
        got[kind] = [(encode(a.addr_spec), encode(a.display_name))
                     for a in (header.addresses if header else [])]
    body = modern.get_body(preferencelist=("plain",))
    got["body"] = encode(text_lines(body.get_content())) if body else b""
    got["attachments"] = []
    for part, legacy_part in zip(modern.walk(), legacy.walk()):
        name = part.get_filename()
        if name is None:
            continue
        try:
            name = encode(name)
        except UnicodeEncodeError:
            # Raw 8-bit bytes in the header: take them as they are.
            name = legacy_part.get_filename().encode("latin-1")
        got["attachments"].append((name, part.get_payload(decode=True) or b""))
    return got
