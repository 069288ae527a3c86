#!/usr/bin/env python3
"""A scripted second player for the end-to-end tour: registers a citizen (so the game shows a name
plate over it), walks a little in front of the booth, and records what it hears. Usage: e2e_peer.py PORT SECONDS OUTFILE"""
import random
import socket
import sys
import time

port, seconds, out_path = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]


def line(*fields):
    return ("\t".join(fields) + "\n").encode("utf-8")


sock = socket.create_connection(("127.0.0.1", port), timeout=5)
sock.settimeout(0.2)
nick = "Скрипт%04d" % random.randrange(10000)
sock.sendall(line("HELLO", "DGC/1", "118", "test") + line("GUEST", "")
             + line("REG", nick, "peerpass1", "2", "1990", "Минск", "2.1.2.0.3.0") + line("JOIN", "airport"))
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
