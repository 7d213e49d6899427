#!/usr/bin/env python3
"""A mail server of ours on 127.0.0.1 that misbehaves on purpose, for the cases real servers
do not produce. Each connection reads its scenario from DIR/scenario:

  smtp-greeting-lines   a greeting of three lines, then a plain SMTP server
  smtp-rcpt-451         every RCPT TO refused for now
  smtp-rcpt-550         the first RCPT TO refused for good, the rest accepted
  smtp-rcpt-partial     RCPT TO of an address beginning with "bad" refused for good
  smtp-mail-550         the first MAIL FROM refused for good, the rest accepted
  smtp-data-554         the first DATA refused for good, the rest accepted
  smtp-text-451         every mail text refused for now
  smtp-text-554         the first mail text refused for good, the rest accepted
  smtp-slow-text        every mail text accepted, 1.5 s after it came
  smtp-drip             every reply sent one byte at a time
  smtp-trickle          every reply sent one byte every 0.4 s (never silent for long)
  smtp-no-read          answers up to DATA, then never reads again
  stall                 accepts and never answers
  pop3-normal           a plain POP3 server over DIR/maildrop/*.eml
  pop3-drip             the same, each RETR reply sent a byte at a time
  pop3-slow             the same, every reply (the greeting too) sent 1.5 s late
  pop3-trickle          every reply sent one byte every 0.4 s (never silent for long)
  pop3-long-greeting    a greeting of "+OK" and 70000 bytes without a line end
  pop3-long-retr        RETR answered "+OK" and 70000 bytes without a line end
  pop3-dele-refused     every DELE refused
  pop3-oversize         LIST gives the first mail a size above 64 MiB (RETR would serve it)
  pop3-no-list          LIST n refused: no size before RETR
  pop3-close-mid-retr   the connection drops in the middle of the second RETR
  pop3-stat-huge        STAT answers a count of twenty digits
  pop3-drop-after-dele  the connection drops right after the first DELE is answered

A POP3 scenario followed by " pipelining" (e.g. "pop3-close-mid-retr pipelining") answers CAPA
with PIPELINING, so the client may send its commands without waiting for each reply; without
it CAPA is refused.

Besides, a listener whose queue of waiting connections is full (its port in DIR/full-port):
a connection to it is neither accepted nor refused, it just hangs.

Deletions of the POP3 scenarios hold only after QUIT, as on a real server. Every command
line goes to DIR/commands.log; every mail text received to DIR/received/<n>.eml."""
import argparse
import os
import socket
import socketserver
import sys
import threading
import time

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "testpeers"))
import full_listener  # noqa: E402

STATE = {}
LOCK = threading.Lock()


def scenario():
    try:
        with open(os.path.join(STATE["dir"], "scenario")) as f:
            words = f.read().split()
    except OSError:
        words = []
    return (words[0] if words else "pop3-normal"), "pipelining" in words[1:]


def log_command(line):
    with LOCK:
        with open(os.path.join(STATE["dir"], "commands.log"), "ab") as f:
            f.write(line + b"\n")


class Connection(socketserver.BaseRequestHandler):
    def setup(self):
        self.name, self.pipelining = scenario()
        self.buffer = b""
        self.request.settimeout(STATE["idle"])
        self.counts = {}

    def send(self, data, drip=False):
        if self.name == "pop3-slow":
            time.sleep(1.5)
        pause = 0.4 if self.name.endswith("-trickle") else 0.002 if drip else 0
        if not pause:
            return self.request.sendall(data)
        for i in range(len(data)):
            self.request.sendall(data[i:i + 1])
            time.sleep(pause)

    def line(self):
        while b"\r\n" not in self.buffer:
            chunk = self.request.recv(65536)
            if not chunk:
                return None
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\r\n", 1)
        log_command(line)
        return line

    def count(self, verb):
        self.counts[verb] = self.counts.get(verb, 0) + 1
        return self.counts[verb]

    def handle(self):
        try:
            if self.name == "stall":
                time.sleep(STATE["idle"])
            elif self.name.startswith("smtp"):
                self.smtp()
            else:
                self.pop3()
        except (OSError, socket.timeout):
            pass

    def smtp(self):
        drip = self.name in ("smtp-drip", "smtp-trickle")
        if self.name == "smtp-greeting-lines":
            self.send(b"220-fault server\r\n220-second line\r\n220 ready\r\n")
        else:
            self.send(b"220 fault server ready\r\n", drip)
        while True:
            line = self.line()
            if line is None:
                return
            verb = line.split(b":")[0].split(b" ")[0].upper()
            if verb == b"RCPT":
                n = self.count("RCPT")
                address = line.split(b"<", 1)[-1]
                if self.name == "smtp-rcpt-451":
                    self.send(b"451 try later\r\n")
                elif self.name == "smtp-rcpt-550" and n == 1:
                    self.send(b"550 no such user\r\n")
                elif self.name == "smtp-rcpt-partial" and address.startswith(b"bad"):
                    self.send(b"550 no such user\r\n")
                else:
                    self.send(b"250 ok\r\n", drip)
            elif verb == b"MAIL" and self.name == "smtp-mail-550" and self.count("MAIL") == 1:
                self.send(b"550 sender refused\r\n")
            elif verb == b"DATA" and self.name == "smtp-data-554" and self.count("DATA") == 1:
                self.send(b"554 no valid recipients\r\n")
            elif verb == b"DATA":
                self.send(b"354 go ahead\r\n", drip)
                if self.name == "smtp-no-read":
                    time.sleep(STATE["idle"])
                    return
                while b"\r\n.\r\n" not in self.buffer:
                    chunk = self.request.recv(65536)
                    if not chunk:
                        return
                    self.buffer += chunk
                text, self.buffer = self.buffer.split(b"\r\n.\r\n", 1)
                n = self.count("TEXT")
                if self.name == "smtp-text-451":
                    self.send(b"451 try later\r\n")
                elif self.name == "smtp-text-554" and n == 1:
                    self.send(b"554 refused\r\n")
                else:
                    if self.name == "smtp-slow-text":
                        time.sleep(1.5)
                    with LOCK:
                        received = os.path.join(STATE["dir"], "received")
                        os.makedirs(received, exist_ok=True)
                        number = len(os.listdir(received)) + 1
                        with open(os.path.join(received, "%d.eml" % number), "wb") as f:
                            f.write(text + b"\r\n")
                    self.send(b"250 queued\r\n", drip)
            elif verb == b"QUIT":
                self.send(b"221 bye\r\n", drip)
                return
            elif verb in (b"HELO", b"MAIL", b"RSET"):
                self.send(b"250 ok\r\n", drip)
            else:
                self.send(b"500 what\r\n")

    def maildrop(self):
        folder = os.path.join(STATE["dir"], "maildrop")
        os.makedirs(folder, exist_ok=True)
        return [os.path.join(folder, name) for name in sorted(os.listdir(folder))]

    def size(self, mails, number):
        if self.name == "pop3-oversize" and number == 1:
            return 64 * 1024 * 1024 + 1
        return os.path.getsize(mails[number - 1])

    def pop3(self):
        mails = self.maildrop()
        deleted = set()
        if self.name == "pop3-long-greeting":
            self.send(b"+OK" + b"x" * 70000)
            time.sleep(STATE["idle"])
            return
        self.send(b"+OK fault server ready\r\n")
        while True:
            line = self.line()
            if line is None:
                return
            parts = line.split(b" ")
            verb = parts[0].upper()
            number = int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else 0
            if verb in (b"USER", b"PASS"):
                self.send(b"+OK\r\n")
            elif verb == b"CAPA" and self.pipelining:
                self.send(b"+OK\r\nUSER\r\nPIPELINING\r\n.\r\n")
            elif verb == b"LIST" and self.name != "pop3-no-list" and len(parts) == 1:
                listing = b"".join(b"%d %d\r\n" % (n, self.size(mails, n))
                                   for n in range(1, len(mails) + 1) if n - 1 not in deleted)
                self.send(b"+OK\r\n" + listing + b".\r\n")
            elif (verb == b"LIST" and self.name != "pop3-no-list" and 1 <= number <= len(mails)
                  and number - 1 not in deleted):
                self.send(b"+OK %d %d\r\n" % (number, self.size(mails, number)))
            elif verb == b"STAT":
                if self.name == "pop3-stat-huge":
                    self.send(b"+OK 99999999999999999999 1\r\n")
                else:
                    live = [m for i, m in enumerate(mails) if i not in deleted]
                    size = sum(os.path.getsize(m) for m in live)
                    self.send(b"+OK %d %d\r\n" % (len(live), size))
            elif verb == b"RETR" and 1 <= number <= len(mails) and number - 1 not in deleted:
                with open(mails[number - 1], "rb") as f:
                    text = f.read()
                stuffed = b"\r\n".join((b"." + l if l.startswith(b".") else l)
                                       for l in text.split(b"\r\n"))
                reply = b"+OK\r\n" + stuffed + (b"" if stuffed.endswith(b"\r\n") else b"\r\n") + b".\r\n"
                if self.name == "pop3-close-mid-retr" and self.count("RETR") == 2:
                    self.send(reply[:len(reply) // 2])
                    return
                if self.name == "pop3-long-retr":
                    self.send(b"+OK" + b"x" * 70000)
                    continue
                self.send(reply, self.name == "pop3-drip")
            elif verb == b"DELE" and self.name == "pop3-dele-refused":
                self.send(b"-ERR mailbox is read-only\r\n")
            elif verb == b"DELE" and 1 <= number <= len(mails):
                deleted.add(number - 1)
                self.send(b"+OK\r\n")
                if self.name == "pop3-drop-after-dele":
                    return
            elif verb == b"QUIT":
                for index in deleted:
                    os.remove(mails[index])
                self.send(b"+OK bye\r\n")
                return
            else:
                self.send(b"-ERR\r\n")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--idle", type=float, default=600)
    args = parser.parse_args()
    STATE["dir"] = args.dir
    STATE["idle"] = args.idle
    server = Server(("127.0.0.1", 0), Connection)
    port = server.server_address[1]
    threading.Thread(target=server.serve_forever, daemon=True).start()
    full = full_listener.start(os.path.join(args.dir, "full-port"))  # noqa: F841 kept open
    with open(os.path.join(args.dir, "port.tmp"), "w") as f:
        f.write(str(port))
    os.rename(os.path.join(args.dir, "port.tmp"), os.path.join(args.dir, "port"))
    time.sleep(args.idle)
    server.shutdown()


if __name__ == "__main__":
    main()
