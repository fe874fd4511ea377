#!/usr/bin/env python3
"""A small stand-in for the Velk web service and media hosts, for end-to-end tests.

Answers every POST to the web service with a canned reply chosen by the rules of a routes
file (first rule whose method matches the URL's last path part and whose every `contains`
text occurs in the body), and "[]" when no rule matches. GETs are served from the fixture
folder's `media/` subfolder, 404 otherwise. Every request is appended, as one JSON object per
line, to the log file: method, path, headers and the body exactly as it arrived (bytes decoded
as UTF-8 with surrogate escapes, so nothing is hidden).

Usage: fake_service.py --fixtures DIR --routes FILE --log FILE --port-file FILE
The chosen port (bound on 127.0.0.1, port 0 = any free one) is written to --port-file once
the server listens.
"""
import argparse
import http.server
import json
import os
import sys
import threading


def load_routes(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "fake-velk/1"
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # keep the test output quiet
        pass

    def _record(self, body):
        entry = {
            "method": self.command,
            "path": self.path,
            "headers": [[k, v] for k, v in self.headers.items()],
            "body": body.decode("utf-8", "surrogateescape"),
        }
        with self.server.log_lock:
            with open(self.server.log_path, "a", encoding="utf-8", errors="surrogateescape") as f:
                f.write(json.dumps(entry, ensure_ascii=False) + "\n")

    def _send(self, status, data, content_type="text/plain; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        self._record(body)
        method = self.path.rstrip("/").rsplit("/", 1)[-1]
        text = body.decode("utf-8", "replace")
        for rule in self.server.routes:
            if rule.get("method") not in (None, method):
                continue
            if all(part in text for part in rule.get("contains", [])):
                with open(os.path.join(self.server.fixtures, rule["reply"]), "rb") as f:
                    self._send(200, f.read().rstrip(b"\n"))
                return
        self._send(200, b"[]")

    def do_GET(self):
        self._record(b"")
        name = os.path.basename(self.path.split("?", 1)[0])
        media = os.path.join(self.server.fixtures, "media")
        path = os.path.join(media, name)
        # Only plain names inside the media folder are served.
        if name and name not in (".", "..") and os.path.isfile(path):
            with open(path, "rb") as f:
                self._send(200, f.read(), "application/octet-stream")
        else:
            self._send(404, b"not found")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--routes", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.routes = load_routes(args.routes)
    server.fixtures = args.fixtures
    server.log_path = args.log
    server.log_lock = threading.Lock()
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(tmp, args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
