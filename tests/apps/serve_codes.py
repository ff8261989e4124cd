#!/usr/bin/env python3
"""Serves one code table file on 127.0.0.1 for the CLI tests.

Usage: serve_codes.py FILE
Binds a free port, prints it on the first line of stdout, then answers GET
/assets/files/codes.json with FILE and everything else with 404, until killed.
"""
import http.server
import sys


def main():
    with open(sys.argv[1], "rb") as f:
        body = f.read()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            if self.path != "/assets/files/codes.json":
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
