#!/usr/bin/env python3
"""A small data server for tests: the organisation, session and data commands of the
data-server protocol on 127.0.0.1, with its state kept as JSON in a folder.

It can be told to misbehave, from the command line (--mode) or, per connection, from the
first line of the file "control" in the state folder:
  normal              serve the request
  close               read the request, close without a reply
  silent              accept, read nothing, answer nothing until the client goes away
  stall               read the request, answer nothing until the client goes away
  stallhead           read the request, send two bytes of the length, then stall
  hold N              read the request, hold the connection N seconds, then serve it
  trickle N           serve the request, sending the reply one byte every N seconds
  short               announce the whole reply, send half of it, close
  extra               send a correct reply followed by bytes it did not announce
  length N            send a reply whose length prefix is N (unsigned 32-bit), then close
  status N            answer status N without data
  data HEX            answer status 0 with the reply data HEX (hexadecimal bytes)
  generation N        start generation N of the data (as a rebuilt server would), then serve
  deaf                accept no connection, its queue of waiting connections full: a
                      connection attempt is neither accepted nor refused until the line goes
                      (the state folder holds a file "deaf" while it is so, and the request
                      log a line "connect deaf" for each attempt left waiting)
  touch               every owner's data counts as changed (its stamp moves), then serve
A line that begins with "@C " (C a command code) applies to that command only. The control
file may have several lines: a request takes the first line that names its command, else the
first that names none, else is served normally (the modes that act before the request is read
are the first line's, and apply to all).
The server stops by itself after --idle seconds without a connection.

Besides, a listener that never accepts, its queue of waiting connections full (its port in
the state folder's "full-port"): a connection attempt to it is neither accepted nor refused.
"""

import argparse
import json
import os
import socket
import socketserver
import struct
import sys
import threading
import time

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "testpeers"))
import full_listener  # noqa: E402

VERSION = b"1.11"
ADMIN_COMMANDS = {13, 14, 15, 16, 17, 18, 19, 24}
S_OK, S_BAD, S_ADMIN_BUSY, S_VERSION, S_PASSWORD, S_SESSION = 0, 2, 3, 9, 11, 12
MAX_REQUEST = 16 * 1024 * 1024


def sjis(text):
    """Texts are kept as the latin-1 image of their Shift_JIS bytes, so bytes survive JSON."""
    return text.encode("cp932").decode("latin-1")


def seed_state():
    return {
        "sections": {"100": {"name": sjis("総務部"), "parent": 10, "order": 100}},
        "users": {
            "10001": {"name": sjis("山田"), "section": 100, "password": "pass", "level": 5, "flag": 0,
                      "value": 0, "texts": ["", "", "", "", ""], "order": 10001, "deleted": 0, "links": []},
            "10002": {"name": sjis("佐藤"), "section": 100, "password": "", "level": 1, "flag": 0,
                      "value": 0, "texts": ["", "", "", "", ""], "order": 10002, "deleted": 0, "links": []},
        },
        "authority": [1] * 25,
        "sessions": {},
        "items": {},
        "next_section": 101,
        "next_user": 10003,
        "next_session": 1000,
        "next_number": 1,
        "sequence": 0,
        "generation": 1,
    }


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, count):
        if count < 0 or self.at + count > len(self.data):
            raise ValueError("payload too short")
        piece = self.data[self.at:self.at + count]
        self.at += count
        return piece

    def i8(self):
        return self.take(1)[0]

    def i16(self):
        return struct.unpack("<h", self.take(2))[0]

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def text(self):
        end = self.data.find(b"\0", self.at)
        if end < 0:
            raise ValueError("text without NUL")
        value = self.data[self.at:end].decode("latin-1")
        self.at = end + 1
        return value


def cstr(text):
    return text.encode("latin-1") + b"\0"


class Store:
    def __init__(self, folder):
        self.path = os.path.join(folder, "state.json")
        self.lock = threading.Lock()
        if os.path.exists(self.path):
            with open(self.path, encoding="utf-8") as f:
                self.state = json.load(f)
        else:
            self.state = seed_state()
            self.save()

    def save(self):
        temp = self.path + ".tmp"
        with open(temp, "w", encoding="utf-8") as f:
            json.dump(self.state, f)
        os.replace(temp, self.path)

    # Organisation image --------------------------------------------------------------------
    def org_image(self):
        st = self.state
        out = bytearray(struct.pack("<4s4sibi", b"ST01", b"ST03", 2, 0, len(st["users"])))
        for uid, u in sorted(st["users"].items(), key=lambda kv: int(kv[0])):
            body = struct.pack("<ibibii4s", 0, 0, 0, u["deleted"], int(uid), u["section"], b"\0" * 4)
            body += cstr(u["name"]) + struct.pack("<BBh", u["level"], u["flag"], len(u["links"]))
            body += b"".join(struct.pack("<i", link) for link in u["links"])
            body += struct.pack("<ii", 1, u["value"]) + b"".join(cstr(t) for t in u["texts"])
            body += struct.pack("<I", u["order"])
            out += struct.pack("<i", len(body)) + body
        out += struct.pack("<4sibi", b"ST05", 4, 0, len(st["sections"]))
        for sid, s in sorted(st["sections"].items(), key=lambda kv: int(kv[0])):
            body = struct.pack("<ibiii", 0, 0, 0, int(sid), s["parent"]) + cstr(s["name"])
            body += struct.pack("<i", s["order"])
            out += struct.pack("<i", len(body)) + body
        out += struct.pack("<4si", b"ST06", 25) + bytes(st["authority"])
        return bytes(out)

    # Sessions ------------------------------------------------------------------------------
    def session(self, sid):
        return self.state["sessions"].get(str(sid))

    def open_session(self, uid, password, admin, address):
        st = self.state
        user = st["users"].get(str(uid))
        if user is None or user["deleted"] or user["password"] != password:
            return S_PASSWORD, b""
        if admin and any(s["admin"] for s in st["sessions"].values()):
            return S_ADMIN_BUSY, b""
        sid = st["next_session"]
        st["next_session"] += 1
        st["sessions"][str(sid)] = {"user": uid, "admin": admin, "time": int(time.time()), "address": address}
        return S_OK, struct.pack("<i", sid)

    def logon_users(self):
        sessions = [(int(k), v) for k, v in self.state["sessions"].items() if not v["admin"]]
        out = struct.pack("<ii", 50, len(sessions))
        for sid, s in sessions:
            out += struct.pack("<iii", sid, s["user"], s["time"]) + s["address"].encode("ascii") + b"\0"
        return out

    # Organisation changes --------------------------------------------------------------------
    def add_user(self, r):
        name, section, password = r.text(), r.i32(), r.text()
        r.take(4)
        level, flag, length = r.i8(), r.i8(), r.i32()
        block = Reader(r.take(length))
        value, texts = block.i32(), [block.text() for _ in range(5)]
        uid = self.state["next_user"]
        self.state["next_user"] += 1
        self.state["users"][str(uid)] = {"name": name, "section": section, "password": password,
                                         "level": level, "flag": flag, "value": value, "texts": texts,
                                         "order": uid, "deleted": 0, "links": []}
        return S_OK, struct.pack("<i", uid)

    def change_user(self, r):
        uid, name, section, given, password = r.i32(), r.text(), r.i32(), r.i8(), r.text()
        r.take(4)
        level, flag, length = r.i8(), r.i8(), r.i32()
        block = Reader(r.take(length))
        user = self.state["users"].get(str(uid))
        if user is None:
            return S_BAD, b""
        user.update(name=name, section=section, level=level, flag=flag, value=block.i32(),
                    texts=[block.text() for _ in range(5)])
        if block.at + 4 <= len(block.data):
            user["order"] = block.i32()
        if given:
            user["password"] = password
        return S_OK, b""

    def change_section(self, r):
        sid, name, parent, order = r.i32(), r.text(), r.i32(), r.i32()
        section = self.state["sections"].get(str(sid))
        if section is None:
            return S_BAD, b""
        section.update(name=name, parent=parent, order=order)
        return S_OK, b""

    def link(self, r, uid):
        user = self.state["users"][str(uid)]
        for _ in range(r.i16()):
            child = r.i32()
            if child not in user["links"]:
                user["links"].append(child)
        for _ in range(r.i16()):
            child = r.i32()
            if child in user["links"]:
                user["links"].remove(child)
        return S_OK, b""

    # Data items ------------------------------------------------------------------------------
    def item(self, tag, owner):
        return self.state["items"].setdefault("%s|%d" % (tag, owner), [])

    def next_sequence(self):
        self.state["sequence"] += 1
        return self.state["sequence"]

    def touch_owner(self, owner):
        """An owner's stamp in the update table only grows: every change of its data moves it."""
        self.state.setdefault("stamps", {})[str(owner)] = self.next_sequence()

    def records(self, r, command):
        """Commands 7 to 9; per record: tag, reserved byte, owner count, type, and per owner
        {int32 owner, [int32 old number], padding, int32 number} (see the client's store)."""
        out = bytearray()
        for _ in range(r.i16()):
            tag = r.text()
            r.take(1)
            owners = []
            for _ in range(r.i16()):
                owners.append((r.i32(), r.i32() if command != 7 else 0))
            data = r.take(r.i32()) if command != 9 else b""
            out += cstr(tag) + struct.pack("<bhb", 0, len(owners), command - 7)
            for owner, old in owners:
                entries = self.item(tag, owner)
                self.touch_owner(owner)
                if command == 7:
                    number = self.state["next_number"]
                    self.state["next_number"] += 1
                    entries.append({"seq": self.next_sequence(), "number": number, "type": 0,
                                    "data": data.hex()})
                    out += struct.pack("<ihi", owner, 0, number)
                    continue
                record = next((e for e in entries if e["number"] == old), None)
                if record is None:
                    return 14, b""
                record.update(seq=self.next_sequence(), type=1 if command == 8 else 2, data=data.hex())
                out += struct.pack("<ii3si", owner, old, b"\0" * 3, old)
        return S_OK, bytes(out)

    def get_data(self, r):
        tag = r.text()
        r.take(1)
        position, _stamp, owner, _limit = r.i32(), r.i32(), r.i32(), r.i32()
        entries = [e for e in self.item(tag, owner) if e["seq"] > position]
        sequence = max([e["seq"] for e in self.item(tag, owner)] + [position])
        out = bytearray(struct.pack("<iibi", self.state["generation"], sequence, 0, len(entries)))
        for e in entries:
            data = bytes.fromhex(e["data"]) if e["type"] != 2 else b""
            out += struct.pack("<iibi", 9 + len(data), e["number"], e["type"], e["number"]) + data
        return S_OK, bytes(out)

    def update_table(self):
        out = bytearray(struct.pack("<i", self.state["generation"]))
        # Owners in the order they first had data: a new owner never moves the ones before it,
        # so a client comparing tables pair by pair sees only changed stamps.
        stamps = self.state.get("stamps", {})
        for owner in stamps:
            out += struct.pack("<ii", int(owner), stamps[owner])
        return S_OK, bytes(out)

    def touch_all(self):
        """Every owner's data counts as changed: each stamp moves."""
        with self.lock:
            for owner in self.state.get("stamps", {}):
                self.touch_owner(owner)
            self.save()

    def start_generation(self, generation):
        """A rebuilt server: a new generation, and the update table starts anew."""
        with self.lock:
            if self.state["generation"] != generation:
                self.state["generation"] = generation
                self.state["stamps"] = {o: self.next_sequence() for o in self.state.get("stamps", {})}
                self.save()

    # Dispatch --------------------------------------------------------------------------------
    def serve(self, command, argument, payload, address):
        with self.lock:
            try:
                status, data = self.dispatch(command, argument, Reader(payload), address)
            except (ValueError, struct.error, KeyError):
                return S_BAD, b""
            self.save()
            return status, data

    def dispatch(self, command, argument, r, address):
        st = self.state
        if command == 1:
            return (S_OK, self.org_image()) if r.take(4) == VERSION else (S_VERSION, b"")
        if command in (2, 20):
            return self.open_session(argument, r.text(), command == 20, address)
        session = self.session(argument)
        if session is None:
            return S_SESSION, b""
        if command in ADMIN_COMMANDS and not session["admin"]:
            return S_ADMIN_BUSY, b""
        if command in (3, 21):
            del st["sessions"][str(argument)]
            return S_OK, b""
        if command == 4:
            user = st["users"][str(session["user"])]
            old, new = r.text(), r.text()
            if user["password"] != old:
                return S_PASSWORD, b""
            user["password"] = new
            return S_OK, b""
        if command == 5:
            return self.link(r, session["user"])
        if command == 6:
            return self.get_data(r)
        if command in (7, 8, 9):
            return self.records(r, command)
        if command in (10, 11, 12):
            return S_OK, b""
        if command == 13:
            return self.add_user(r)
        if command == 14:
            return self.change_user(r)
        if command == 15:
            user = st["users"].get(str(r.i32()))
            if user is None:
                return S_BAD, b""
            user.update(deleted=1, section=90, links=[])
            return S_OK, b""
        if command == 16:
            name, parent = r.text(), r.i32()
            sid = st["next_section"]
            st["next_section"] += 1
            st["sections"][str(sid)] = {"name": name, "parent": parent, "order": sid}
            return S_OK, struct.pack("<i", sid)
        if command == 17:
            return self.change_section(r)
        if command == 18:
            return (S_OK, b"") if st["sections"].pop(str(r.i32()), None) else (S_BAD, b"")
        if command == 19:
            length = r.i32()
            st["authority"] = list(r.take(length))[:25]
            return S_OK, b""
        if command == 22:
            tag, owner = r.text(), r.i32()
            if st["items"].pop("%s|%d" % (tag, owner), None) is not None:
                self.touch_owner(owner)
            return S_OK, b""
        if command == 23:
            return self.update_table()
        if command == 24:
            st["sessions"] = {k: v for k, v in st["sessions"].items() if v["admin"]}
            return S_OK, b""
        if command == 25:
            return S_OK, self.logon_users()
        return S_BAD, b""


def reply_bytes(status, data):
    return struct.pack("<ih", 6 + len(data), status) + data


class Handler(socketserver.BaseRequestHandler):
    def setup(self):
        self.server.touch()
        self.request.settimeout(self.server.idle)

    def recv_exact(self, count):
        data = b""
        while len(data) < count:
            piece = self.request.recv(count - len(data))
            if not piece:
                return None
            data += piece
        return data

    def read_request(self):
        head = self.recv_exact(4)
        if head is None:
            return None
        total = struct.unpack("<I", head)[0]
        if total < 9 or total > MAX_REQUEST:
            return None
        rest = self.recv_exact(total - 4)
        if rest is None:
            return None
        command = rest[0]
        if command == 1:
            return command, 0, rest[1:]
        return command, struct.unpack("<i", rest[1:5])[0], rest[5:]

    def wait_for_close(self):
        try:
            while self.request.recv(4096):
                pass
        except OSError:
            pass

    def handle(self):
        _only, mode, _value = self.server.current_mode()
        try:
            if mode == "silent":
                return self.wait_for_close()
            request = self.read_request()
            if request is None:
                return
            only, mode, value = self.server.mode_for(request[0])
            self.server.log(request, mode)
            if mode == "close":
                return
            if mode == "data":
                return self.request.sendall(reply_bytes(0, value))
            if mode == "generation":
                self.server.store.start_generation(value)
            if mode == "touch":
                self.server.store.touch_all()
            if mode == "stall":
                return self.wait_for_close()
            if mode == "stallhead":
                self.request.sendall(b"\x10\x00")
                return self.wait_for_close()
            if mode == "status":
                return self.request.sendall(reply_bytes(value, b""))
            if mode == "length":
                return self.request.sendall(struct.pack("<Ih", value & 0xFFFFFFFF, 0) + b"\0" * 16)
            if mode == "hold":
                time.sleep(value)
            reply = reply_bytes(*self.server.store.serve(*request, self.client_address[0]))
            if mode == "trickle":
                for i in range(len(reply)):
                    self.request.sendall(reply[i:i + 1])
                    self.server.touch()
                    time.sleep(value)
                return
            if mode == "short":
                return self.request.sendall(reply[:max(1, len(reply) // 2)])
            if mode == "extra":
                reply += b"\0" * 8
            self.request.sendall(reply)
        except OSError:
            pass
        finally:
            self.server.touch()


class DataServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port, folder, idle, mode):
        super().__init__(("127.0.0.1", port), Handler)
        self.folder, self.idle, self.default_mode = folder, idle, mode
        self.store = Store(folder)
        self.last_activity = time.monotonic()
        self.fillers = []
        self.waiting = set()  # local ports of the connection attempts logged while deaf

    def touch(self):
        self.last_activity = time.monotonic()

    def service_actions(self):
        """Deaf while the control says so: the queue of waiting connections is filled with our
        own, and nothing is accepted; afterwards those are let go (and served as empty)."""
        deaf = self.current_mode()[1] == "deaf"
        marker = os.path.join(self.folder, "deaf")
        if deaf and not self.fillers:
            self.fillers = full_listener.fill(self.server_address, self.request_queue_size + 3)
            with open(marker, "w", encoding="ascii") as f:
                f.write("deaf\n")
        elif not deaf and self.fillers:
            for filler in self.fillers:
                filler.close()
            self.fillers = []
            self.waiting = set()
            os.remove(marker)
        if deaf:
            self.log_waiting_connects()

    def log_waiting_connects(self):
        """A line "connect deaf" for each client's connection attempt that waits on the deaf
        server (the system's table of TCP sockets: one still sending its SYN to our port, not
        one of our fillers), so that a test sees that its client dialled."""
        ours = {filler.getsockname()[1] for filler in self.fillers}
        server = "0100007F:%04X" % self.server_address[1]  # 127.0.0.1 as the table writes it
        try:
            with open("/proc/net/tcp", encoding="ascii") as f:
                rows = [line.split() for line in f.readlines()[1:]]
        except OSError:
            return
        for row in rows:
            local, remote, state = row[1], row[2], row[3]
            local_port = int(local.split(":")[1], 16)
            if state != "02" or remote != server or local_port in ours:  # 02: SYN sent
                continue
            if local_port not in self.waiting:
                self.waiting.add(local_port)
                self.log_line("connect deaf")

    def _handle_request_noblock(self):
        if self.fillers:
            time.sleep(0.2)
            return
        super()._handle_request_noblock()

    def control_lines(self):
        """(command or None, mode, value) of each line of the control file (or --mode)."""
        lines = [self.default_mode]
        try:
            with open(os.path.join(self.folder, "control"), encoding="ascii") as f:
                lines = [line.strip() for line in f if line.strip()] or lines
        except OSError:
            pass
        return [self.parse_mode(line) for line in lines]

    @staticmethod
    def parse_mode(text):
        parts = text.split()
        only = None
        if parts and parts[0].startswith("@"):
            only = int(parts.pop(0)[1:])
        if not parts:
            return only, "normal", 0
        if parts[0] == "data":
            return only, "data", bytes.fromhex(parts[1] if len(parts) > 1 else "")
        if parts[0] in ("hold", "trickle"):
            return only, parts[0], float(parts[1]) if len(parts) > 1 else 1.0
        value = int(parts[1], 0) if len(parts) > 1 else 0
        return only, parts[0], value

    def current_mode(self):
        """The first line's (command or None, mode, value): the modes that act before a
        request is read."""
        return self.control_lines()[0]

    def mode_for(self, command):
        """The line for the command: the first that names it, else the first that names no
        command, else normal."""
        lines = self.control_lines()
        for line in lines:
            if line[0] == command:
                return line
        for line in lines:
            if line[0] is None:
                return line
        return None, "normal", 0

    def log(self, request, mode):
        """One line per request: command and mode, and for a data read (6) the item's tag and
        owner, so that a test sees which items a client read."""
        command, _argument, payload = request
        line = "%d %s" % (command, mode)
        tag_end = payload.find(b"\0")
        if command == 6 and tag_end >= 0 and len(payload) >= tag_end + 14:
            owner = struct.unpack_from("<i", payload, tag_end + 10)[0]
            line += " %s %d" % (payload[:tag_end].decode("latin-1"), owner)
        self.log_line(line)

    def log_line(self, line):
        with open(os.path.join(self.folder, "requests.log"), "a", encoding="latin-1") as f:
            f.write(line + "\n")

    def watch_idle(self):
        while time.monotonic() - self.last_activity < self.idle:
            time.sleep(0.2)
        self.shutdown()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--state", required=True, help="folder for state.json, control and port")
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1 (0: pick a free one)")
    parser.add_argument("--idle", type=float, default=60.0, help="seconds without a connection before stopping")
    parser.add_argument("--mode", default="normal", help="misbehaviour when no control file says otherwise")
    args = parser.parse_args()
    os.makedirs(args.state, exist_ok=True)
    server = DataServer(args.port, args.state, args.idle, args.mode)
    port = server.server_address[1]
    full = full_listener.start(os.path.join(args.state, "full-port"))  # noqa: F841 kept open
    with open(os.path.join(args.state, "port.tmp"), "w", encoding="ascii") as f:
        f.write("%d\n" % port)
    os.replace(os.path.join(args.state, "port.tmp"), os.path.join(args.state, "port"))
    print("PORT %d" % port, flush=True)
    threading.Thread(target=server.watch_idle, daemon=True).start()
    server.serve_forever(poll_interval=0.2)
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
