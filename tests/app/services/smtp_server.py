#!/usr/bin/env python3
"""Loopback SMTP server for the mail tests (aiosmtpd).

Listens on 127.0.0.1 on a free port with STARTTLS required and AUTH required (only the
fixed test account is accepted), or with --no-tls as a server that offers neither. Every
received message is written to FOLDER/mail-N.json: the envelope, the raw data (base64) and
the parsed message (decoded subject, From display name and address, To addresses, plain
text body, attachments with their names, content types, disposition parameters and
contents), written to a temporary name and renamed, so a file that exists is complete.
Prints "PORT <n>" once it listens and runs until stdin closes.
"""

import argparse
import asyncio
import base64
import email
import email.policy
import email.utils
import json
import logging
import os
import ssl
import subprocess
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

USER = b"sender@lab.test"
PASSWORD = b"s3cret-Pa55"


def make_certificate(folder):
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    if not (os.path.exists(cert) and os.path.exists(key)):
        subprocess.run(
            ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
             "-subj", "/CN=localhost",
             "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
             "-keyout", key, "-out", cert],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


class Authenticator:
    def __call__(self, server, session, envelope, mechanism, auth_data):
        if (isinstance(auth_data, LoginPassword) and auth_data.login == USER
                and auth_data.password == PASSWORD):
            return AuthResult(success=True)
        return AuthResult(success=False, handled=False)


def parse(raw):
    message = email.message_from_bytes(raw, policy=email.policy.default)
    sender = email.utils.getaddresses([str(message.get("From", ""))])
    body_part = message.get_body(preferencelist=("plain",))
    body = body_part.get_content() if body_part is not None else None
    attachments = []
    for part in message.iter_attachments():
        params = dict(part.get_params(header="content-disposition") or [])
        attachments.append({
            "name": part.get_filename(),
            "contentType": part.get_content_type(),
            "dispositionParams": sorted(k for k in params if k != "attachment"),
            "data": base64.b64encode(part.get_payload(decode=True)).decode(),
        })
    return {
        "subject": str(message.get("Subject", "")),
        "fromName": sender[0][0] if sender else "",
        "fromAddress": sender[0][1] if sender else "",
        "to": [address for _, address in email.utils.getaddresses([str(message.get("To", ""))])],
        "date": str(message.get("Date", "")),
        "body": body.replace("\r\n", "\n") if body is not None else None,
        "attachments": attachments,
    }


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        record = {
            "mailFrom": envelope.mail_from,
            "rcptTos": list(envelope.rcpt_tos),
            "tls": session.ssl is not None,
            "raw": base64.b64encode(envelope.original_content).decode(),
        }
        try:
            record.update(parse(envelope.original_content))
        except Exception as error:  # a message the parser refuses is still recorded
            record["parseError"] = repr(error)
        path = os.path.join(self.folder, "mail-%d.json" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8") as out:
            json.dump(record, out)
        os.replace(path + ".tmp", path)
        return "250 Message accepted for delivery"


async def serve(folder, tls):
    loop = asyncio.get_running_loop()
    handler = Recorder(folder)
    if tls:
        context = make_certificate(folder)

        def factory():
            return SMTP(handler, hostname="localhost", tls_context=context,
                        require_starttls=True, auth_required=True,
                        authenticator=Authenticator())
    else:
        def factory():
            return SMTP(handler, hostname="localhost")
    server = await loop.create_server(factory, "127.0.0.1", 0)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    # Runs until the test closes our stdin (or ends).
    await loop.run_in_executor(None, sys.stdin.read)
    server.close()


def main():
    # Refused handshakes are what some tests are about: no tracebacks for them.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    warnings.filterwarnings("ignore", message="Session.login_data")
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--no-tls", action="store_true")
    arguments = parser.parse_args()
    asyncio.run(serve(arguments.folder, not arguments.no_tls))


if __name__ == "__main__":
    main()
