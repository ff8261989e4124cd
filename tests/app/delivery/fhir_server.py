#!/usr/bin/env python3
"""Loopback HTTPS FHIR endpoint for the delivery tests (Python's http.server over TLS).

Makes a certificate for 127.0.0.1 in FOLDER (FOLDER/cert.pem), listens on a free port, prints
"PORT <n>", takes one request and prints "REQUEST <method> <path>", "AUTH <Authorization>",
"TYPE <Content-Type>" and "BODY <body>", then answers as --mode says: accept (200 with a
transaction-response of two created entries), 500, 429 (Retry-After: 7), 503-date (Retry-After
as an HTTP date two minutes on), 409 (an OperationOutcome whose diagnostics repeat the
Authorization header, as careless servers do), entry-failed (200 whose second entry is a 400)
or late (accept once stdin closes, or after 60 s). With --requests N it takes N requests (0: as
many as come), the i-th answered as the i-th of the comma-separated --mode words (the last one
for the rest), and prints "KEY <ifNoneExist of the DiagnosticReport>" for each.
Ends after its requests or when stdin closes.
"""

import argparse
import email.utils
import http.server
import json
import os
import select
import ssl
import subprocess
import sys
import time


def say(*words):
    print(*words, flush=True)


def outcome(text):
    return {"resourceType": "OperationOutcome",
            "issue": [{"severity": "error", "code": "processing", "diagnostics": text}]}


def answer(mode, authorization):
    if mode in ("accept", "late"):
        return 200, {}, {"resourceType": "Bundle", "type": "transaction-response", "entry": [
            {"response": {"status": "201 Created", "location": "Observation/1/_history/1"}},
            {"response": {"status": "201 Created", "location": "Observation/2/_history/1"}}]}
    if mode == "entry-failed":
        return 200, {}, {"resourceType": "Bundle", "type": "transaction-response", "entry": [
            {"response": {"status": "201 Created"}},
            {"response": {"status": "400 Bad Request",
                          "outcome": outcome("Observation.subject is required")}}]}
    if mode == "500":
        return 500, {}, outcome("database unavailable")
    if mode == "429":
        return 429, {"Retry-After": "7"}, outcome("slow down")
    if mode == "503-date":
        return 503, {"Retry-After": email.utils.formatdate(time.time() + 120, usegmt=True)}, None
    if mode == "409":
        return 409, {}, outcome("duplicate; request had " + authorization)
    return 400, {}, outcome("unknown test mode " + mode)


class Handler(http.server.BaseHTTPRequestHandler):
    modes = ["accept"]
    served = 0

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        authorization = self.headers.get("Authorization", "")
        say("REQUEST", "POST", self.path)
        say("AUTH", authorization)
        say("TYPE", self.headers.get("Content-Type", ""))
        say("BODY", body.decode("utf-8", "replace").replace("\n", " "))
        try:
            say("KEY", next(e["request"]["ifNoneExist"] for e in json.loads(body)["entry"]
                            if e["resource"]["resourceType"] == "DiagnosticReport"))
        except (ValueError, KeyError, TypeError, StopIteration):
            say("KEY none")
        self.mode = Handler.modes[min(Handler.served, len(Handler.modes) - 1)]
        Handler.served += 1
        if self.mode == "late":
            select.select([sys.stdin], [], [], 60)
        status, headers, resource = answer(self.mode, authorization)
        data = json.dumps(resource).encode() if resource is not None else b""
        self.send_response(status)
        self.send_header("Content-Type", "application/fhir+json")
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers.items():
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--mode", default="accept")
    parser.add_argument("--requests", type=int, default=1)
    args = parser.parse_args()
    cert = os.path.join(args.folder, "cert.pem")
    key = os.path.join(args.folder, "key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
         "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
         "-keyout", key, "-out", cert],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    Handler.modes = args.mode.split(",")
    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    say("PORT", server.server_address[1])
    while True:
        ready, _, _ = select.select([server.socket, sys.stdin], [], [])
        if sys.stdin in ready and not sys.stdin.buffer.read1(4096):
            return
        if server.socket in ready:
            try:
                server.handle_request()
            except ssl.SSLError:
                say("TLS REFUSED")
                continue
            if args.requests and Handler.served >= args.requests:
                return


main()
