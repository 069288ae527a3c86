#!/usr/bin/env python3
"""A scripted second player for the end-to-end tours.

e2e_peer.py PORT SECONDS OUTFILE: registers a citizen (so the game shows a name plate over it),
walks a little in front of the booth, and records what it hears.
e2e_peer.py visit PORT ADDRESS OUTFILE: registers a citizen, readies his modem at home, dials the
free provider and writes the page the server gives for ADDRESS (the WPAGE line) to OUTFILE.
e2e_peer.py post PORT NICK SECONDS OUTFILE: goes on-line as NICK, checks his mailbox every two
seconds and answers the first letter that comes; writes the mail lines it got to OUTFILE.
e2e_peer.py cq PORT NICK SECONDS OUTFILE: goes on-line as NICK in the messenger, adds back whoever
adds him, answers each message once, and sends one message while that contact is off-line; writes
the messenger lines it got to OUTFILE."""
import random
import socket
import sys
import time


def line(*fields):
    return ("\t".join(fields) + "\n").encode("utf-8")


PASSWORD = "peerpass1"


def register(port, *then, nick=None):
    sock = socket.create_connection(("127.0.0.1", port), timeout=5)
    sock.settimeout(0.2)
    nick = nick or "Скрипт%04d" % random.randrange(10000)
    sock.sendall(line("HELLO", "DGC/1", "118", "test") + line("GUEST", "")
                 + line("REG", nick, PASSWORD, "2", "1990", "Минск", "2.1.2.0.3.0") + b"".join(then))
    return sock


class Lines:
    def __init__(self, sock):
        self.sock, self.buffer = sock, b""

    def next(self, seconds):
        """The next line within the time, split into fields; None when none came."""
        end = time.time() + seconds
        while b"\n" not in self.buffer and time.time() < end:
            try:
                data = self.sock.recv(65536)
            except socket.timeout:
                continue
            if not data:
                break
            self.buffer += data
        if b"\n" not in self.buffer:
            return None
        raw, self.buffer = self.buffer.split(b"\n", 1)
        return raw.decode("utf-8", "replace").split("\t")


def wait_for(lines, seconds, *start):
    """The first line that begins with these fields, within the time."""
    end = time.time() + seconds
    while time.time() < end:
        fields = lines.next(end - time.time())
        if fields and tuple(fields[:len(start)]) == start:
            return fields
    return None


def online(port, nick=None):
    """A new citizen at home with his modem readied and the free provider dialled."""
    sock = register(port, nick=nick)
    lines = Lines(sock)
    if not wait_for(lines, 10, "OK", "USER"):
        sys.exit("the scripted player was not registered")
    # The mother brings the modem soon after the lesson (the test's content makes it at once); the
    # modem is cabled and dialled again until the line comes up.
    sock.sendall(line("JOIN", "home") + line("HACT", "onboard") + line("HACT", "lesson"))
    end = time.time() + 30
    while time.time() < end:
        sock.sendall(line("HACT", "modem_on") + line("HACT", "line", "1") + line("HACT", "line", "2")
                     + line("WDIAL", "52-00-52"))
        if wait_for(lines, 1, "WUP"):
            return sock, lines
    sys.exit("the scripted player's line did not come up")


def visit(port, address, out_path):
    sock, lines = online(port)
    sock.sendall(line("WGET", "1", address))
    page = wait_for(lines, 10, "WPAGE")
    if not page:
        sys.exit("no page came for " + address)
    with open(out_path, "w", encoding="utf-8") as out:
        out.write("\t".join(page) + "\n")


def address_of(sender):
    """The address of "Name <addr>" or of a bare address."""
    return sender[sender.index("<") + 1:sender.rindex(">")] if "<" in sender else sender


def post(port, nick, seconds, out_path):
    sock, lines = online(port, nick)
    got = []
    answered = False
    end = time.time() + seconds
    while time.time() < end and not answered:
        sock.sendall(line("POPOPEN", "pop.frinet.free", nick, PASSWORD))
        listing = wait_for(lines, 5, "POPLS")
        got.append(listing)
        numbers = [n for n in (listing[1].split(";") if listing and len(listing) > 1 else []) if n]
        for number in numbers:
            sock.sendall(line("POPGET", number))
            letter = wait_for(lines, 5, "POPMSG", number)
            got.append(letter)
            if not letter or len(letter) < 7:
                continue
            sock.sendall(line("MSEND", "smtp.frinet.free", nick, PASSWORD, "", address_of(letter[2]),
                              "Re: " + letter[4], "Получил твоё письмо, спасибо!\nОтвечаю из скрипта.", "Скрипт"))
            got.append(wait_for(lines, 5, "MSENT") or ["no MSENT"])
            sock.sendall(line("POPDEL", number))
            answered = True
        sock.sendall(line("POPQUIT"))
        time.sleep(2)
    with open(out_path, "w", encoding="utf-8") as out:
        out.write("\n".join("\t".join(f) for f in got if f) + "\n")


def contacts(fields):
    """uin -> on-line flag from a CQLIST line."""
    entries = [e.split(":") for e in (fields[3] if len(fields) > 3 else "").split(";") if e]
    return {e[0]: e[2] == "1" for e in entries if len(e) >= 3}


def cq(port, nick, seconds, out_path):
    sock, lines = online(port, nick)
    sock.sendall(line("CQON"))
    got = []
    friend, seen_online, waiting_sent = None, False, False
    end = time.time() + seconds
    while time.time() < end:
        fields = lines.next(0.5)
        if not fields or not fields[0].startswith("CQ"):
            continue
        got.append(fields)
        if fields[0] == "CQMSG" and len(fields) >= 4:
            if "Добавил" in fields[3]:
                friend = fields[1]
                sock.sendall(line("CQADD", friend))
            elif fields[1] == friend:
                sock.sendall(line("CQSEND", friend, "Привет! Я скрипт, вижу тебя в сети."))
        elif fields[0] == "CQLIST" and friend:
            on = contacts(fields).get(friend, False)
            if on:
                seen_online = True
            elif seen_online and not waiting_sent:
                sock.sendall(line("CQSEND", friend, "Это сообщение ждало тебя, пока тебя не было в сети."))
                waiting_sent = True
    with open(out_path, "w", encoding="utf-8") as out:
        out.write("\n".join("\t".join(f) for f in got) + "\n")


if len(sys.argv) == 5 and sys.argv[1] == "visit":
    visit(int(sys.argv[2]), sys.argv[3], sys.argv[4])
    sys.exit(0)
if len(sys.argv) == 6 and sys.argv[1] in ("post", "cq"):
    (post if sys.argv[1] == "post" else cq)(int(sys.argv[2]), sys.argv[3], float(sys.argv[4]), sys.argv[5])
    sys.exit(0)

port, seconds, out_path = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
sock = register(port, line("JOIN", "airport"))
received = []
buffer = b""
end = time.time() + seconds
step = 0
next_move = time.time()
while time.time() < end:
    if time.time() >= next_move:
        x = -100 + (step % 40) * 5
        sock.sendall(line("MV", str(x), "-300", "0", "0", str(step), "0"))
        if step % 50 == 10:
            sock.sendall(line("SAY", "Привет из скрипта"))
        step += 1
        next_move += 0.2
    try:
        data = sock.recv(65536)
        if not data:
            break
        buffer += data
    except socket.timeout:
        pass
    while b"\n" in buffer:
        raw, buffer = buffer.split(b"\n", 1)
        received.append(raw.decode("utf-8", "replace"))
with open(out_path, "w", encoding="utf-8") as out:
    out.write("\n".join(received) + "\n")
