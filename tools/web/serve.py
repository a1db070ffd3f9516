#!/usr/bin/env python3
"""Serves the game's site folder (a plain static server that knows .wasm).

usage: serve.py SITE_DIR HOST PORT
"""
import functools
import http.server
import socketserver
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".pack": "application/octet-stream"}

    def end_headers(self):
        # The page names its program and packs after their contents; the page itself is always fresh.
        if self.path in ("/", "/index.html") or self.path.startswith("/?") or self.path.startswith("/index.html?"):
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    site, host, port = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with Server((host, port), functools.partial(Handler, directory=site)) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
