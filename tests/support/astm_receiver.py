#!/usr/bin/env python3
"""Loopback receiver of the ASTM low-level protocol (the laboratory system's side) for tests.

Listens on 127.0.0.1 on a free port, prints "PORT <n>", takes one connection and prints what
it sees: "ENQ", "FRAME <number> <ETB|ETX>", "NAK <number>", "BAD <why>" for a frame it rejects
(and NAKs), "RECORD <text>" for each whole record, "GAP <seconds>" between its own ENQ in
contention and the sender's next ENQ, "TIMEOUT" when the sender falls silent for longer than
--receiver-timeout (30 s as the standard has it), "EOT" and "END". Checks every frame on its
own: the framing, the checksum and that frame numbers go 1..7,0,1,... (a frame sent again
keeps its number).

Modes: ok; busy (NAK to the first ENQ); contention (ENQ to the first ENQ); nak-frame (NAK the
--frame'th frame once); nak-always (NAK every frame); silent-enq (never answer ENQ);
silent-frame (never answer the --frame'th frame). With --sessions N it takes N connections
one after another (0: as many as come), the i-th in the i-th of the comma-separated --mode
words (the last one for the rest). Ends after its connections or when stdin closes.
"""

import argparse
import select
import socket
import sys
import time

STX, ETX, EOT, ENQ, ACK, NAK, ETB, LF, CR = (bytes([c]) for c in b"\x02\x03\x04\x05\x06\x15\x17\n\r")


def say(*words):
    print(*words, flush=True)


class Peer:
    def __init__(self, connection, timeout):
        self.connection = connection
        self.timeout = timeout
        self.buffer = b""

    def byte(self):
        """The next byte, None when the sender is silent for the time-out or gone."""
        while not self.buffer:
            ready, _, _ = select.select([self.connection, sys.stdin], [], [], self.timeout)
            if sys.stdin in ready and not sys.stdin.buffer.read1(4096):
                raise SystemExit(0)
            if self.connection not in ready:
                return None
            data = self.connection.recv(4096)
            if not data:
                raise EOFError
            self.buffer += data
        value, self.buffer = self.buffer[:1], self.buffer[1:]
        return value

    def send(self, value):
        self.connection.sendall(value)


def check(frame, expected):
    """(number, end, text) of a frame STX..LF, or a string saying what is wrong."""
    if len(frame) < 8 or frame[:1] != STX or frame[-2:] != CR + LF:
        return "framing"
    number, text, end, checksum = frame[1:2], frame[2:-5], frame[-5:-4], frame[-4:-2]
    if end not in (ETB, ETX):
        return "no ETB or ETX"
    if len(text) > 240:
        return "text of %d characters" % len(text)
    body = frame[1:-4]
    if checksum != b"%02X" % (sum(body) % 256):
        return "checksum %s" % checksum.decode("latin-1")
    if number != str(expected).encode():
        return "frame number %s, expected %d" % (number.decode("latin-1"), expected)
    return int(number), end, text


def session(peer, args):
    enqs = 0
    while True:
        value = peer.byte()
        if value is None:
            say("TIMEOUT")
            return
        if value != ENQ:
            continue
        enqs += 1
        say("ENQ")
        if enqs == 1 and args.mode == "silent-enq":
            continue
        if enqs == 1 and args.mode == "busy":
            peer.send(NAK)
            continue
        if enqs == 1 and args.mode == "contention":
            peer.send(ENQ)
            sent = time.monotonic()
            if peer.byte() != ENQ:
                say("BAD no ENQ after contention")
                return
            say("ENQ")
            say("GAP %.3f" % (time.monotonic() - sent))
        peer.send(ACK)
        break

    expected, received, record, naked = 1, 0, b"", set()
    while True:
        value = peer.byte()
        if value is None:
            say("TIMEOUT")
            return
        if value == EOT:
            say("EOT")
            return
        if value != STX:
            continue
        frame = value
        while not frame.endswith(LF):
            more = peer.byte()
            if more is None:
                say("TIMEOUT")
                return
            frame += more
        received += 1
        result = check(frame, expected)
        if isinstance(result, str):
            say("BAD", result)
            peer.send(NAK)
            continue
        number, end, text = result
        say("FRAME", number, "ETB" if end == ETB else "ETX")
        if args.mode == "silent-frame" and received == args.frame:
            continue
        if (args.mode == "nak-always"
                or (args.mode == "nak-frame" and received == args.frame and number not in naked)):
            naked.add(number)
            say("NAK", number)
            peer.send(NAK)
            continue
        peer.send(ACK)
        expected = (number + 1) % 8
        record += text
        if end == ETX:
            say("RECORD", record.rstrip(CR).decode("latin-1"))
            record = b""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", default="ok")
    parser.add_argument("--frame", type=int, default=1)
    parser.add_argument("--receiver-timeout", type=float, default=30.0)
    parser.add_argument("--sessions", type=int, default=1)
    args = parser.parse_args()
    modes = args.mode.split(",")
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    say("PORT", listener.getsockname()[1])
    served = 0
    while not args.sessions or served < args.sessions:
        while True:
            ready, _, _ = select.select([listener, sys.stdin], [], [])
            if sys.stdin in ready and not sys.stdin.buffer.read1(4096):
                return
            if listener in ready:
                break
        connection, _ = listener.accept()
        args.mode = modes[min(served, len(modes) - 1)]
        served += 1
        try:
            session(Peer(connection, args.receiver_timeout), args)
        except (EOFError, ConnectionError):
            say("CLOSED")
        connection.close()
        say("END")


main()
