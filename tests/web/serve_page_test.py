#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""./web.sh's server (tools/serve_page.py) sends the compressed copies that
the page's build writes beside its larger files, to the browsers that accept
them, with Content-Encoding and Vary; the copies hold the files exactly.

    serve_page_test.py REPOSITORY
"""
import gzip
import http.client
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPOSITORY = Path(sys.argv[1]).resolve()
PAGE = REPOSITORY / "build-web" / "page"
FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(message)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def serve(folder):
    """The server on a free port, once it answers."""
    port = free_port()
    server = subprocess.Popen([sys.executable, str(REPOSITORY / "tools" / "serve_page.py"), str(port), str(folder)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return server, port
        except OSError:
            if server.poll() is not None:
                sys.exit("FAIL: the server ended at once")
            time.sleep(0.1)
    server.kill()
    sys.exit("FAIL: the server did not answer within 30 s")


def get(port, path, headers):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    connection.request("GET", path, headers=headers)
    response = connection.getresponse()
    body = response.read()
    connection.close()
    return response, body


def brotli_decoded(data):
    return subprocess.run(["brotli", "-d", "-c"], input=data, capture_output=True, check=True).stdout


def main():
    if not (PAGE / "quendolin.wasm").is_file():
        print("SKIPPED: the page is not built (./test.sh builds it into build-web/page)")
        sys.exit(77)
    wasm = (PAGE / "quendolin.wasm").read_bytes()
    check((PAGE / "quendolin.wasm.gz").is_file(), "the build wrote no quendolin.wasm.gz")
    have_brotli = shutil.which("brotli") is not None
    check(not have_brotli or (PAGE / "quendolin.wasm.br").is_file(), "brotli is installed but no .br was written")
    check(not (PAGE / "record-columns.js.gz").exists() or (PAGE / "record-columns.js").stat().st_size >= 1024,
          "a small file has a compressed copy")

    server, port = serve(PAGE)
    try:
        # Each request's Accept-Encoding and the coding that should come back.
        cases = [
            ("br, gzip", "br" if have_brotli else "gzip"),
            ("gzip, deflate", "gzip"),
            ("gzip;q=0.5, br;q=0", "gzip"),
            ("*", "br" if have_brotli else "gzip"),
            ("identity", None),
            ("gzip;q=0", None),
            (None, None),
        ]
        for accept, coding in cases:
            headers = {} if accept is None else {"Accept-Encoding": accept}
            response, body = get(port, "/quendolin.wasm", headers)
            where = f"quendolin.wasm with Accept-Encoding {accept!r}"
            check(response.status == 200, f"{where}: status {response.status}")
            check(response.getheader("Content-Encoding") == coding,
                  f"{where}: Content-Encoding {response.getheader('Content-Encoding')!r}, not {coding!r}")
            check(response.getheader("Content-Type") == "application/wasm",
                  f"{where}: Content-Type {response.getheader('Content-Type')!r}")
            check("Accept-Encoding" in (response.getheader("Vary") or ""), f"{where}: no Vary: Accept-Encoding")
            check(int(response.getheader("Content-Length")) == len(body), f"{where}: Content-Length is not the body's")
            decoded = {"br": brotli_decoded, "gzip": gzip.decompress, None: lambda data: data}[coding](body)
            check(decoded == wasm, f"{where}: the body is not the file")
            if coding:
                check(len(body) < len(wasm) * 0.6, f"{where}: {len(body)} bytes for {len(wasm)}")

        # Not modified since: the compressed copy too answers 304, without a body.
        response, body = get(port, "/quendolin.wasm", {"Accept-Encoding": "gzip"})
        again, body = get(port, "/quendolin.wasm",
                          {"Accept-Encoding": "gzip", "If-Modified-Since": response.getheader("Last-Modified")})
        check(again.status == 304 and body == b"", f"a second request answers {again.status} with {len(body)} bytes")
        # A text file keeps its type when compressed.
        response, _ = get(port, "/quendolin.js", {"Accept-Encoding": "gzip"})
        check(response.getheader("Content-Encoding") == "gzip" and
              response.getheader("Content-Type", "").startswith("text/javascript"),
              f"quendolin.js: {response.getheader('Content-Encoding')!r}, {response.getheader('Content-Type')!r}")
    finally:
        server.terminate()
        server.wait(timeout=30)

    # A copy older than its file, left from an earlier build, is not sent.
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        (folder / "index.html").write_bytes(b"<!DOCTYPE html>")
        (folder / "old.js").write_text("let changed = 2;\n" * 200)
        (folder / "old.js.gz").write_bytes(gzip.compress(b"let earlier = 1;\n" * 200))
        os.utime(folder / "old.js.gz", (time.time() - 100, time.time() - 100))
        server, port = serve(folder)
        try:
            response, body = get(port, "/old.js", {"Accept-Encoding": "gzip"})
            check(response.getheader("Content-Encoding") is None and body == (folder / "old.js").read_bytes(),
                  f"a stale copy was sent ({response.getheader('Content-Encoding')!r})")
        finally:
            server.terminate()
            server.wait(timeout=30)

    for failure in FAILURES:
        print(f"FAIL: {failure}")
    if FAILURES:
        sys.exit(1)
    print("the compressed copies are served with their encoding: 1 passed, 0 failed")


if __name__ == "__main__":
    main()
