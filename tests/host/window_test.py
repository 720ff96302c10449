#!/usr/bin/env python3
"""The window host under a virtual X server: the menu at 4:3, keys, the end.

Usage: window_test.py QUENDOLIN_BINARY. Exits 77 (skipped) without Xvfb or xdotool.
"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xserver import find_window, start_xvfb, xdotool  # noqa: E402

YELLOW = (255, 255, 85)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def capture(env, window):
    """The window's pixels as (width, height, pixel(x, y) -> (r, g, b))."""
    data = subprocess.run(["xwd", "-id", window, "-silent"], env=env, capture_output=True, check=True).stdout
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, colours = fields[14:17], fields[19]
    if bits_per_pixel != 32:
        fail("unexpected xwd depth %d" % bits_per_pixel)
    offset = header_size + 12 * colours
    order = "<I" if byte_order == 0 else ">I"

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    def pixel(x, y):
        value = struct.unpack_from(order, data, offset + y * bytes_per_line + 4 * x)[0]
        return tuple(channel(value, m) for m in masks)

    return width, height, pixel


def near(pixel, x, y, colour, radius=2):
    return any(pixel(x + dx, y + dy) == colour for dx in range(-radius, radius + 1) for dy in range(-radius, radius + 1))


def main():
    binary = sys.argv[1]
    if not shutil.which("Xvfb") or not shutil.which("xdotool") or not shutil.which("xwd"):
        print("SKIP: Xvfb, xdotool or xwd is missing")
        return 77
    server, display = start_xvfb("1280x1024x24")
    env = dict(os.environ, DISPLAY=display)
    try:
        suite = subprocess.Popen([binary, "--mute"], env=env)
        window = find_window(env)
        if window is None:
            fail("no window titled Quendolin appeared")
        window = str(window)
        # A window wider than 4:3 shows the picture 800x600 with bars left and right.
        xdotool(env, "windowsize", window, "1000", "600")
        time.sleep(4.5)  # the cuckoo comes out first, then the pendulum and the cross
        width, height, pixel = capture(env, window)
        if (width, height) != (1000, 600):
            fail("window is %dx%d, not 1000x600" % (width, height))
        scale_x, scale_y, left = 800 / 640, 600 / 350, 100
        if pixel(left - 2, 300) != BLACK or pixel(left, 300) != WHITE:
            fail("the frame's left edge is not at the 4:3 picture's edge")
        if pixel(left + 799, 100) != WHITE or pixel(left + 801, 100) != BLACK:
            fail("the frame's right edge is not at the 4:3 picture's edge")
        if not near(pixel, int(left + 45 * scale_x), int(190 * scale_y), YELLOW):
            fail("no cross in the clock's box")
        xdotool(env, "windowfocus", "--sync", window)
        xdotool(env, "key", "space")
        time.sleep(0.6)
        _, _, pixel = capture(env, window)
        if not near(pixel, int(left + 535 * scale_x), int(90 * scale_y), YELLOW):
            fail("the cross did not move to the calendar's box")
        if near(pixel, int(left + 45 * scale_x), int(190 * scale_y), YELLOW, radius=1):
            fail("the clock's box was not cleared")
        xdotool(env, "key", "Escape")
        try:
            status = suite.wait(timeout=5)
        except subprocess.TimeoutExpired:
            fail("Esc in the menu did not end the suite")
        if status != 0:
            fail("Esc ended the suite with status %d" % status)

        # Ending from outside (the window closed) is a clean end too.
        suite = subprocess.Popen([binary, "--mute"], env=env)
        if find_window(env) is None:
            fail("no window titled Quendolin appeared")
        time.sleep(1.5)  # in the middle of the cuckoo's wait
        suite.send_signal(signal.SIGTERM)
        if suite.wait(timeout=5) != 0:
            fail("the suite did not end cleanly when told to quit")

        # No display: one line, status 1.
        result = subprocess.run([binary], env=dict(os.environ, DISPLAY=":9999"), capture_output=True, text=True,
                                timeout=10)
        if result.returncode != 1 or result.stderr.count("\n") != 1 or "display" not in result.stderr:
            fail("without a display: status %d, %r" % (result.returncode, result.stderr))
    finally:
        server.terminate()
        server.wait()
    print("window host: menu at 4:3, keys, Esc, quit and no display all as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
