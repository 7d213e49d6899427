#!/usr/bin/env python3
"""SMTP server on 127.0.0.1 that delivers every mail into the Maildir of each envelope
recipient's local part (DIR/<local part>/new), the way a mail transfer agent would, so that
the POP3 server of the same test serves it; a recipient without a Maildir is an unknown user
and refused for good (550), as a mail transfer agent does. Writes its port to DIR/smtp-port;
each delivery is also logged to DIR/smtp.log as "recipient file"."""
import argparse
import os
import pwd
import socket
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP


class MaildirDelivery:
    def __init__(self, root, owner):
        self.root = root
        self.owner = owner
        self.counter = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        user = address.split("@", 1)[0]
        if not user or "/" in user or not os.path.isdir(os.path.join(self.root, user)):
            return "550 5.1.1 no such user"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        content = envelope.original_content or envelope.content
        if isinstance(content, str):
            content = content.encode("latin-1")
        text = content.replace(b"\r\n", b"\n")
        for recipient in envelope.rcpt_tos:
            user = recipient.split("@", 1)[0]
            base = os.path.join(self.root, user)
            for sub in ("tmp", "new", "cur"):
                os.makedirs(os.path.join(base, sub), exist_ok=True)
            self.counter += 1
            name = "%d.%d_%d.test" % (int(time.time()), os.getpid(), self.counter)
            tmp = os.path.join(base, "tmp", name)
            with open(tmp, "wb") as out:
                out.write(text)
            final = os.path.join(base, "new", name)
            os.rename(tmp, final)
            if self.owner is not None:
                for path in (base, *(os.path.join(base, s) for s in ("tmp", "new", "cur")), final):
                    os.chown(path, self.owner[0], self.owner[1])
            with open(os.path.join(self.root, "smtp.log"), "a") as log:
                log.write("%s %s\n" % (recipient, final))
        return "250 delivered"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--owner", default="")
    parser.add_argument("--idle", type=float, default=600)
    parser.add_argument("--port", type=int, default=0, help="0: a free port")
    args = parser.parse_args()
    owner = None
    if args.owner:
        entry = pwd.getpwnam(args.owner)
        owner = (entry.pw_uid, entry.pw_gid)
    probe = socket.socket()
    probe.bind(("127.0.0.1", args.port))
    port = probe.getsockname()[1]
    probe.close()
    # No extensions are needed by our client; a large size limit for the split-mail tests.
    controller = Controller(MaildirDelivery(args.dir, owner), hostname="127.0.0.1", port=port,
                            data_size_limit=64 * 1024 * 1024, decode_data=False)
    controller.start()
    with open(os.path.join(args.dir, "smtp-port.tmp"), "w") as out:
        out.write(str(port))
    os.rename(os.path.join(args.dir, "smtp-port.tmp"), os.path.join(args.dir, "smtp-port"))
    try:
        time.sleep(args.idle)
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
