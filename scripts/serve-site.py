#!/usr/bin/python3
"""Serves the web app's folder (build/web/site) on localhost, as a web server for it should.

  serve-site.py ROOT [PORT] [--port-file FILE]

Each file goes out in its precompressed copy (.br, else .gz, beside it) when the browser takes
that encoding, with Content-Encoding and Vary set, the right types (application/wasm for the
wasm, application/manifest+json for the manifest), and "Cache-Control: no-cache" with an ETag:
the browser keeps what it fetched and asks again each time, answered with 304 when nothing
changed. ROOT may be a link that is pointed elsewhere while serving (a new version of the site).
PORT 0 takes a free port; --port-file writes the port taken, once the server listens.
"""
import email.utils
import http.server
import os
import pathlib
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".woff2": "font/woff2",
    ".ttf": "font/ttf",
    ".png": "image/png",
}
ENCODINGS = ((".br", "br"), (".gz", "gzip"))


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def log_sent(self, code, sent):
        # With ORBFALL_SERVE_LOG set, a line per answer: path, status, body bytes sent.
        if os.environ.get("ORBFALL_SERVE_LOG"):
            sys.stderr.write(f"serve: {self.path} {code} {sent}\n")
            sys.stderr.flush()

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def fail(self, code):
        self.send_response(code)
        self.send_header("Content-Length", "0")
        self.end_headers()
        self.log_sent(code, 0)

    def answer(self, send_body):
        root = pathlib.Path(os.path.realpath(self.root))
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if name.endswith("/"):
            name += "index.html"
        target = pathlib.Path(os.path.realpath(root / name.lstrip("/")))
        if root not in target.parents or not target.is_file() or target.suffix in (".br", ".gz"):
            return self.fail(404)
        accepted = set()
        for item in self.headers.get("Accept-Encoding", "").split(","):
            coding, _, params = item.partition(";")
            q = params.strip()
            if not (q.startswith("q=") and q[2:].strip() in ("0", "0.0", "0.00", "0.000")):
                accepted.add(coding.strip())
        body, encoding = target, None
        for suffix, coding in ENCODINGS:
            packed = target.with_name(target.name + suffix)
            if coding in accepted and packed.is_file():
                body, encoding = packed, coding
                break
        stat = body.stat()
        etag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}-{encoding or "id"}"'
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            self.log_sent(304, 0)
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(target.suffix, "application/octet-stream"))
        self.send_header("Content-Length", str(stat.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        if send_body:
            with open(body, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)
        self.log_sent(200, stat.st_size if send_body else 0)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that drops a connection it no longer needs is no error of the site's.
        if isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            return
        super().handle_error(request, client_address)


def main():
    args = sys.argv[1:]
    port_file = None
    if "--port-file" in args:
        i = args.index("--port-file")
        port_file = args[i + 1]
        del args[i:i + 2]
    if not args or len(args) > 2:
        sys.exit(__doc__)
    Handler.root = args[0]
    if not os.path.isdir(Handler.root):
        sys.exit(f"serve-site: {Handler.root} is not a folder (scripts/web.sh --build-only makes it)")
    port = int(args[1]) if len(args) > 1 else 8080
    server = Server(("127.0.0.1", port), Handler)
    if port_file:
        pathlib.Path(port_file).write_text(str(server.server_address[1]))
    print(f"serve-site: serving {Handler.root} on http://localhost:{server.server_address[1]}/",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
