#!/usr/bin/env python3
"""Serves one code table file on 127.0.0.1 for the CLI tests.

Usage: serve_codes.py FILE
Binds a free port, prints it on the first line of stdout, then answers GET
/assets/files/codes.json with FILE, /slow/codes.json with FILE one byte every 0.2 s, and
everything else with 404, until killed.
"""
import http.server
import sys
import time


def main():
    with open(sys.argv[1], "rb") as f:
        body = f.read()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            slow = self.path == "/slow/codes.json"
            if self.path != "/assets/files/codes.json" and not slow:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if not slow:
                self.wfile.write(body)
                return
            try:
                for i in range(len(body)):
                    self.wfile.write(body[i:i + 1])
                    self.wfile.flush()
                    time.sleep(0.2)
            except OSError:
                pass  # the client gave up

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
