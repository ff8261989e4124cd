#!/usr/bin/env python3
"""Loopback HL7 v2 receiver over MLLP for the delivery tests (Debian's python3-hl7).

Listens on 127.0.0.1 on a free port (with --tls FOLDER over TLS, with a certificate for
127.0.0.1 made there as FOLDER/cert.pem), prints "PORT <n>", takes one connection, prints
"MESSAGE <MSH-10>" for the message it reads (parsed by python-hl7) and answers as --mode says:
an acknowledgement code (AA, AE, AR, CA, CE, CR; AE and AR carry a text in MSA-3), "late"
(AA after --delay seconds), "drop" (half an acknowledgement, then the connection closes) or
"other-id" (AA naming another message). With --connections N it takes N connections (0: as
many as come), the i-th answered as the i-th of the comma-separated --mode words (the last one
for the rest). Ends after its connections or when stdin closes.
"""

import argparse
import asyncio
import os
import ssl
import subprocess
import sys

import hl7
import hl7.mllp


def tls_context(folder):
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
         "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
         "-keyout", key, "-out", cert],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", default="AA")
    parser.add_argument("--delay", type=float, default=1.0)
    parser.add_argument("--tls")
    parser.add_argument("--connections", type=int, default=1)
    args = parser.parse_args()
    modes = args.mode.split(",")
    served = [0]
    loop = asyncio.get_running_loop()
    done = asyncio.Event()

    async def serve(reader, writer):
        try:
            message = await reader.readmessage()
            control_id = str(message.segment("MSH")(10))
            print("MESSAGE", control_id, flush=True)
            mode = modes[min(served[0], len(modes) - 1)]
            if mode == "late":
                await asyncio.sleep(args.delay)
                mode = "AA"
            code = "AA" if mode in ("drop", "other-id") else mode
            ack = str(message.create_ack(ack_code=code, message_id="ACK" + control_id)).rstrip("\r")
            if code in ("AE", "AR"):
                ack += "|Unknown patient\x07id"
            if mode == "other-id":
                ack = ack.replace("|" + control_id, "|SOMEONE-ELSE")
            if mode == "drop":
                writer.write(b"\x0b" + ack.encode()[:12])
            else:
                writer.writeblock(ack.encode())
            await writer.drain()
            writer.close()
        except Exception as error:  # the client went away: nothing to answer
            print("ERROR", type(error).__name__, flush=True)
        finally:
            served[0] += 1
            if args.connections and served[0] >= args.connections:
                done.set()

    server = await hl7.mllp.start_hl7_server(
        serve, "127.0.0.1", 0, ssl=tls_context(args.tls) if args.tls else None)
    print("PORT", server.sockets[0].getsockname()[1], flush=True)
    loop.add_reader(sys.stdin.fileno(), lambda: sys.stdin.buffer.read1(4096) or done.set())
    await done.wait()
    server.close()


asyncio.run(main())
