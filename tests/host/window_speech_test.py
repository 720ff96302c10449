#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window host says German aloud: under a virtual X server with SDL's disk
audio driver, f7 on the clock puts speech into the one audio stream, and Esc
still ends the suite with status 0. Prints the median time from f7 to the
first sample of speech in the stream.

Usage: window_speech_test.py QUENDOLIN_BINARY. Exits 77 (skipped) without Xvfb or xdotool.
"""
import array
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xserver import END_SECONDS, start_with_window, start_xvfb, until, xdotool  # noqa: E402

BYTES_PER_SECOND = 48000 * 4  # mono 32-bit float


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def samples(path, start, end=None):
    with open(path, "rb") as f:
        f.seek(start - start % 4)
        data = f.read() if end is None else f.read(end - start)
    values = array.array("f")
    values.frombytes(data[: len(data) - len(data) % 4])
    return values


def block_energies(values, block=4800):
    """The mean square of each tenth of a second."""
    return [sum(v * v for v in values[i:i + block]) / block for i in range(0, max(len(values) - block, 1), block)] or [0.0]


class Listener:
    """Follows the stream as it grows: when it last held a sample above the
    silence, on the test's own clock (a resting device writes nothing)."""

    def __init__(self, stream):
        self.stream = stream
        self.read = 0
        self.last_sound = time.monotonic()

    def listen(self):
        size = os.path.getsize(self.stream) if os.path.exists(self.stream) else 0
        if size > self.read:
            if any(abs(v) > 0.01 for v in samples(self.stream, self.read, size)):
                self.last_sound = time.monotonic()
            self.read = size - size % 4

    def sounded(self):
        """Waits until something sounds; false after a minute of silence."""
        since = time.monotonic()

        def heard():
            self.listen()
            return self.last_sound > since
        return until(heard, 60) is not None

    def quiet_for(self, seconds):
        """Waits until nothing has sounded for `seconds`; false after a minute of sound."""
        def quiet():
            self.listen()
            return time.monotonic() - self.last_sound >= seconds
        return until(quiet, 60) is not None


def first_sound(stream, start):
    """The first sample above the silence from byte `start` on, in seconds after it, or None."""
    if not os.path.exists(stream):
        return None
    spoken = samples(stream, start)
    return next((i / 48000.0 for i, v in enumerate(spoken) if abs(v) > 0.01), None)


def main():
    binary = sys.argv[1]
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("SKIP: Xvfb or xdotool is missing")
        return 77
    server, display = start_xvfb("1024x768x24")
    work = tempfile.mkdtemp()
    stream = os.path.join(work, "stream.raw")
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=stream)
    try:
        suite, window = start_with_window([binary], env)
        if window is None:
            fail("no window titled Quendolin appeared")
        window = str(window)
        # The menu keeps the key while its cuckoo calls; the clock is built
        # once the calls are over (a quarter or a full hour's calls with it):
        # no cuckoo's pause lasts two seconds and a half.
        xdotool(env, "windowfocus", "--sync", window)
        xdotool(env, "key", "Return")
        listener = Listener(stream)
        if not listener.sounded():
            fail("the menu's cuckoo did not call")
        if not listener.quiet_for(2.5):
            fail("the cuckoo did not stop calling")
        # The quietest tenth of a second before the first f7 is the floor.
        floor = min(block_energies(samples(stream, max(os.path.getsize(stream) - BYTES_PER_SECOND, 0))))
        latencies = []
        for _ in range(5):
            before = os.path.getsize(stream)
            xdotool(env, "key", "F7")
            if until(lambda: first_sound(stream, before) is not None, END_SECONDS) is None:
                fail("nothing in the stream after f7")
            first = first_sound(stream, before)
            spoken = samples(stream, before + 4 * int(first * 48000))
            loudest = max(block_energies(spoken[: 48000 * 2]))
            if loudest < 10 * floor + 1e-5:
                fail("no speech in the stream after f7 (energy %.2g against %.2g before)" % (loudest, floor))
            latencies.append(first)
            # Said to its end before the next f7.
            if not listener.quiet_for(1.0):
                fail("the speech did not end")
        xdotool(env, "key", "Escape")
        xdotool(env, "key", "Escape")
        try:
            status = suite.wait(timeout=30)
        except subprocess.TimeoutExpired:
            fail("Esc did not end the suite")
        if status != 0:
            fail("Esc ended the suite with status %d" % status)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("window speech: f7 speaks into the stream; f7 to first sample, median %.0f ms (%s)"
          % (1000 * statistics.median(latencies), ", ".join("%.0f" % (1000 * x) for x in latencies)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
