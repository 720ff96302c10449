#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's bytes on the wire from ./web.sh's server (tools/serve_page.py),
as a browser that accepts brotli, one that accepts gzip only, and one that
accepts neither would receive them: the files before the first frame, the
voice's files and the record's, each with its response headers, and how long
each group takes over a slow school connection.

    bench/page_wire.py [PAGE_DIR] [MBIT_PER_S]   (default build-web/page, 1.6)
"""
import http.client
import socket
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
PAGE = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build-web" / "page"
MBIT = float(sys.argv[2]) if len(sys.argv) > 2 else 1.6

GROUPS = {
    "before the first frame": ["index.html", "page.css", "platform.js", "page.js", "keys-strip.js", "quendolin.js",
                               "quendolin.wasm"],
    "the voice": ["speech.js", "speech-worker.js", "espeak-ng.js", "espeak-ng.data"],
    "the record": ["record.js", "record-worker.js", "record-columns.js", "record-schema.sql", "sqlite3.js",
                   "sqlite3.wasm"],
}
BROWSERS = [("br, gzip", "brotli"), ("gzip, deflate", "gzip"), (None, "uncompressed")]


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wire_bytes(port, name, accept):
    """The bytes of one response: its status line, headers and body."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    connection.request("GET", "/" + name, headers={} if accept is None else {"Accept-Encoding": accept})
    response = connection.getresponse()
    body = response.read()
    connection.close()
    if response.status != 200:
        sys.exit(f"{name}: status {response.status}")
    head = len(f"HTTP/1.0 {response.status} {response.reason}\r\n") + 2
    head += sum(len(f"{key}: {value}\r\n") for key, value in response.getheaders())
    return head + len(body)


def main():
    port = free_port()
    server = subprocess.Popen([sys.executable, str(ROOT / "tools" / "serve_page.py"), str(port), str(PAGE)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(300):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                time.sleep(0.1)
        print(f"bytes on the wire from tools/serve_page.py; seconds at {MBIT} Mbit/s")
        for group, names in GROUPS.items():
            plain = None
            for accept, label in reversed(BROWSERS):
                total = sum(wire_bytes(port, name, accept) for name in names)
                plain = plain or total
                print(f"  {group:24} {label:13} {total:>10,} bytes  {total / plain:6.1%}  "
                      f"{total * 8 / (MBIT * 1e6):6.2f} s")
    finally:
        server.terminate()
        server.wait(timeout=30)


if __name__ == "__main__":
    main()
