#!/usr/bin/env python3
"""A scripted second player for the end-to-end tours.

e2e_peer.py PORT SECONDS OUTFILE: registers a citizen (so the game shows a name plate over it),
walks a little in front of the booth, and records what it hears.
e2e_peer.py visit PORT ADDRESS OUTFILE: registers a citizen, readies his modem at home, dials the
free provider and writes the page the server gives for ADDRESS (the WPAGE line) to OUTFILE."""
import random
import socket
import sys
import time


def line(*fields):
    return ("\t".join(fields) + "\n").encode("utf-8")


def register(port, *then):
    sock = socket.create_connection(("127.0.0.1", port), timeout=5)
    sock.settimeout(0.2)
    nick = "Скрипт%04d" % random.randrange(10000)
    sock.sendall(line("HELLO", "DGC/1", "118", "test") + line("GUEST", "")
                 + line("REG", nick, "peerpass1", "2", "1990", "Минск", "2.1.2.0.3.0") + b"".join(then))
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


def visit(port, address, out_path):
    sock = register(port)
    lines = Lines(sock)
    if not wait_for(lines, 10, "OK", "USER"):
        sys.exit("the visitor was not registered")
    # The mother brings the modem soon after the lesson (the test's content makes it at once); the
    # modem is cabled and dialled again until the line comes up.
    sock.sendall(line("JOIN", "home") + line("HACT", "onboard") + line("HACT", "lesson"))
    end = time.time() + 30
    while time.time() < end:
        sock.sendall(line("HACT", "modem_on") + line("HACT", "line", "1") + line("HACT", "line", "2")
                     + line("WDIAL", "52-00-52"))
        if wait_for(lines, 1, "WUP"):
            break
    else:
        sys.exit("the visitor's line did not come up")
    sock.sendall(line("WGET", "1", address))
    page = wait_for(lines, 10, "WPAGE")
    if not page:
        sys.exit("no page came for " + address)
    with open(out_path, "w", encoding="utf-8") as out:
        out.write("\t".join(page) + "\n")


if len(sys.argv) == 5 and sys.argv[1] == "visit":
    visit(int(sys.argv[2]), sys.argv[3], sys.argv[4])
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
