#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Serve the built web page on 127.0.0.1 with the policy its own meta tag
states, also sent as a header (the header alone also covers the workers).
Where the build wrote FILE.br or FILE.gz beside a file and the browser
accepts that encoding, the copy goes out instead, with Content-Encoding.

    serve_page.py PORT DIR
"""
import email.utils
import functools
import http.server
import os
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]


def page_policy():
    """The Content-Security-Policy of web/index.html's meta tag."""
    html = (ROOT / "web" / "index.html").read_text(encoding="utf-8")
    marker = 'http-equiv="Content-Security-Policy" content="'
    start = html.index(marker) + len(marker)
    return html[start:html.index('"', start)]


class PageHandler(http.server.SimpleHTTPRequestHandler):
    policy = page_policy()
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript"}

    # The copies the build writes, the best first.
    encodings = (("br", ".br"), ("gzip", ".gz"))

    def end_headers(self):
        self.send_header("Content-Security-Policy", self.policy)
        self.send_header("Cache-Control", "no-cache")
        # What is sent depends on Accept-Encoding: caches must keep them apart.
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isfile(path):
            accepted = accepted_encodings(self.headers.get("Accept-Encoding", ""))
            for encoding, suffix in self.encodings:
                copy = path + suffix
                # A copy older than its file is left over from an earlier build
                # (whole seconds: brotli keeps no more of its file's time).
                if (accepts(accepted, encoding) and os.path.isfile(copy)
                        and int(os.stat(copy).st_mtime) >= int(os.stat(path).st_mtime)):
                    return self.send_encoded(path, copy, encoding)
        return super().send_head()

    def send_encoded(self, path, copy, encoding):
        """The headers for the compressed copy of path; its open file, or None for 304."""
        body = open(copy, "rb")  # pylint: disable=consider-using-with
        try:
            modified = os.fstat(body.fileno()).st_mtime
            since = self.headers.get("If-Modified-Since")
            if since and "If-None-Match" not in self.headers:
                try:
                    unchanged = int(modified) <= email.utils.parsedate_to_datetime(since).timestamp()
                except (TypeError, ValueError, OverflowError, IndexError):
                    unchanged = False
                if unchanged:
                    self.send_response(http.HTTPStatus.NOT_MODIFIED)
                    self.end_headers()
                    body.close()
                    return None
            self.send_response(http.HTTPStatus.OK)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", encoding)
            self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
            self.send_header("Last-Modified", self.date_time_string(modified))
            self.end_headers()
            return body
        except BaseException:
            body.close()
            raise


def accepts(accepted, encoding):
    """Whether the codings of accepted_encodings take this one."""
    return accepted.get(encoding, accepted.get("*", 0)) > 0


def accepted_encodings(header):
    """The content codings an Accept-Encoding header names, with their quality."""
    accepted = {}
    for item in header.split(","):
        name, *parameters = [part.strip() for part in item.split(";")]
        quality = 1.0
        for parameter in parameters:
            key, _, value = parameter.partition("=")
            if key.strip().lower() == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        if name:
            accepted[name.lower()] = quality
    return accepted


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: serve_page.py PORT DIR")
    port, folder = int(sys.argv[1]), sys.argv[2]
    handler = functools.partial(PageHandler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
