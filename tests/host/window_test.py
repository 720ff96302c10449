#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window host under a virtual X server: the menu at 4:3, keys, the end,
the pendulum's pace, the answer to a key after a long idle sleep and the
clock that shows the computer's time when it comes back from its help.

Usage: window_test.py QUENDOLIN_BINARY. Exits 77 (skipped) without Xvfb or xdotool.
"""
import contextlib
import os
import sqlite3
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xserver import END_SECONDS, keys, start_with_window, start_xvfb, until, xdotool  # noqa: E402

YELLOW = (255, 255, 85)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


# The build under test runs with the sanitizers (a second argument "sanitized").
SANITIZED = len(sys.argv) > 2 and sys.argv[2] == "sanitized"


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def capture(env, window):
    """The window's pixels as (width, height, pixel(x, y) -> (r, g, b))."""
    data = subprocess.run(["xwd", "-id", window, "-silent"], env=env, capture_output=True, check=True,
                          timeout=END_SECONDS).stdout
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


def presents(log):
    """The monotonic times of the pictures the suite has sent to its window."""
    try:
        with open(log) as times:
            return [float(line) for line in times if line.strip()]
    except FileNotFoundError:
        return []


def check_timing(binary, env):
    """The pendulum's pace and the answer to a key after a long idle sleep,
    seen in the pictures the suite sends to its window."""
    support = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support")
    scratch = tempfile.mkdtemp(prefix="quendolin-window-timing-")
    shim = os.path.join(scratch, "present_log.so")
    built = subprocess.run(["cc", "-shared", "-fPIC", os.path.join(support, "present_log.c"), "-o", shim, "-ldl"],
                           capture_output=True, text=True)
    if built.returncode != 0:
        print("SKIP timing: cannot build the present log (%s)" % built.stderr.strip())
        shutil.rmtree(scratch, ignore_errors=True)
        return
    log = os.path.join(scratch, "presents.txt")
    suite, window = start_with_window([binary, "--mute"], dict(env, LD_PRELOAD=shim, PRESENT_LOG=log))
    try:
        if window is None:
            fail("timing: no window titled Quendolin appeared")
        window = str(window)
        # Past the cuckoo: from here every picture is a pendulum step.
        if until(lambda: len(presents(log)) >= 8, 60) is None:
            fail("timing: the menu sent no pendulum steps")
        time.sleep(1)
        start = time.monotonic()
        time.sleep(5)
        steps = [t for t in presents(log) if t >= start]
        gaps = [b - a for a, b in zip(steps, steps[1:])]
        if len(gaps) < 15:
            fail("timing: only %d pendulum steps in 5 s" % (len(gaps) + 1))
        # A busy machine delays the odd step; the pace holds all the same. The
        # sanitizers' build, several times slower, is held to the pace alone.
        off = sorted(abs(g - 0.25) for g in gaps)
        median_off = abs(statistics.median(gaps) - 0.25)
        if SANITIZED and median_off > 0.03 or not SANITIZED and (
                median_off > 0.01 or off[int(0.8 * len(off))] > 0.03 or off[-1] > 0.12):
            fail("timing: the pendulum steps %s s apart" % ", ".join("%.3f" % g for g in gaps))

        # The calendar's key loop never looks at the clock: it sleeps until a
        # key, which it answers at once.
        xdotool(env, "windowfocus", "--sync", window)
        xdotool(env, "key", "space")
        xdotool(env, "key", "Return")
        # The title, then the sheet: the calendar is idle once two seconds pass
        # without a picture (a busy machine takes longer to get there).
        time.sleep(6)
        quiet = {"count": len(presents(log)), "since": time.monotonic()}

        def settled():
            count = len(presents(log))
            if count != quiet["count"]:
                quiet.update(count=count, since=time.monotonic())
            return time.monotonic() - quiet["since"] >= 2

        if until(settled, 60) is None:
            fail("timing: the calendar never stopped sending pictures")
        before = len(presents(log))
        time.sleep(2)
        if len(presents(log)) != before:
            fail("timing: the idle calendar sent %d pictures in 2 s" % (len(presents(log)) - before))
        # "-" only turns the direction sign: the answer is the wakeup alone.
        pressed = time.monotonic()
        xdotool(env, "key", "minus")
        until(lambda: len(presents(log)) != before, 10, pause=0.005)
        answered = [t for t in presents(log) if t >= pressed]
        if not answered:
            fail("timing: a key in the idle calendar was not answered")
        elif answered[0] - pressed > 0.25:
            fail("timing: a key in the idle calendar answered after %.3f s" % (answered[0] - pressed))
    finally:
        suite.terminate()
        try:
            suite.wait(timeout=END_SECONDS)
        except subprocess.TimeoutExpired:
            suite.kill()
            suite.wait()
            fail("timing: the suite did not end when told to")
        finally:
            # A failing check keeps the pictures' log for a look.
            if sys.exc_info()[0] is None:
                shutil.rmtree(scratch, ignore_errors=True)
            else:
                print("timing: the pictures' times are kept in %s" % log)


FONT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "font-8x14.bin")


def picture(env, window):
    """The picture in the window, pixel(x, y) in its own 640x350 pixels: it
    is shown at 4:3 in the middle of the window, each pixel looked up where
    the window shows it."""
    width, height, pixel = capture(env, window)
    shown_width, shown_height = min(width, height * 4 / 3), min(height, width * 3 / 4)
    left, top = (width - shown_width) / 2, (height - shown_height) / 2
    return lambda x, y: pixel(int(left + (x + 0.5) * shown_width / 640), int(top + (y + 0.5) * shown_height / 350))


def screen_text(env, window, row, column, length):
    """The text of `length` cells from (row, column), light on black, read
    with the suite's own font; a cell it cannot read is "?"."""
    pixel = picture(env, window)
    with open(FONT, "rb") as font:
        glyphs = font.read()
    text = ""
    for cell in range(length):
        x, y = (column - 1 + cell) * 8, (row - 1) * 14
        rows = bytes(sum(0x80 >> bit for bit in range(8) if pixel(x + bit, y + line) != BLACK) for line in range(14))
        text += next((chr(code) for code in b" 0123456789." if glyphs[14 * code:14 * code + 14] == rows), "?")
    return text


def check_clock_comes_back_to_the_time(binary, env):
    """The clock opened in the last seconds of a minute, then its help until
    the next minute has begun: back on the clock screen the digits are the
    computer's new minute at once."""
    suite, window = start_with_window([binary, "--mute", "--no-record"], env)
    try:
        if window is None:
            fail("clock: no window titled Quendolin appeared")
        window = str(window)
        # The cross in the clock's box: the menu's cuckoo has called.
        if until(lambda: picture(env, window)(45, 190) == YELLOW, 60, pause=0.2) is None:
            fail("clock: no cross in the menu's clock box")
        until(lambda: time.localtime().tm_sec in range(48, 54), 70, pause=0.2)
        keys(env, window, "Return")

        def digits():
            return screen_text(env, window, 2, 62, 7).strip()

        def now():
            return "%d.%02d" % time.localtime()[3:5]

        if until(lambda: digits() == now(), 10, pause=0.2) is None:
            fail("clock: opened at %s it shows %r" % (time.strftime("%H:%M:%S"), digits()))
        keys(env, window, "F1")
        opened = time.localtime().tm_min
        until(lambda: time.localtime().tm_min != opened and time.localtime().tm_sec >= 3, 90, pause=0.2)
        keys(env, window, "Escape")
        if until(lambda: digits() == now(), 10, pause=0.2) is None:
            fail("clock: back from the help at %s it shows %r" % (time.strftime("%H:%M:%S"), digits()))
    finally:
        suite.terminate()
        try:
            suite.wait(timeout=END_SECONDS)
        except subprocess.TimeoutExpired:
            suite.kill()
            suite.wait()


def main():
    binary = sys.argv[1]
    if not shutil.which("Xvfb") or not shutil.which("xdotool") or not shutil.which("xwd"):
        print("SKIP: Xvfb, xdotool or xwd is missing")
        return 77
    server, display = start_xvfb("1280x1024x24")
    env = dict(os.environ, DISPLAY=display)
    try:
        # The test's own record folder starts empty, so the s below silences.
        if "XDG_DATA_HOME" in os.environ:
            shutil.rmtree(os.path.join(os.environ["XDG_DATA_HOME"], "quendolin"), ignore_errors=True)
        suite, window = start_with_window([binary, "--mute"], env)
        if window is None:
            fail("no window titled Quendolin appeared")
        window = str(window)
        # A window wider than 4:3 shows the picture 800x600 with bars left and right.
        xdotool(env, "windowsize", window, "1000", "600")
        scale_x, scale_y, left = 800 / 640, 600 / 350, 100

        def cross_in_clock_box():
            # The cuckoo comes out first, then the pendulum and the cross.
            shot = capture(env, window)
            return shot if shot[:2] == (1000, 600) and near(shot[2], int(left + 45 * scale_x), int(190 * scale_y), YELLOW) else None

        until(cross_in_clock_box, 60, pause=0.25)
        width, height, pixel = capture(env, window)
        if (width, height) != (1000, 600):
            fail("window is %dx%d, not 1000x600" % (width, height))
        if pixel(left - 2, 300) != BLACK or pixel(left, 300) != WHITE:
            fail("the frame's left edge is not at the 4:3 picture's edge")
        if pixel(left + 799, 100) != WHITE or pixel(left + 801, 100) != BLACK:
            fail("the frame's right edge is not at the 4:3 picture's edge")
        if not near(pixel, int(left + 45 * scale_x), int(190 * scale_y), YELLOW):
            fail("no cross in the clock's box")
        xdotool(env, "windowfocus", "--sync", window)
        xdotool(env, "key", "space")
        until(lambda: near(capture(env, window)[2], int(left + 535 * scale_x), int(90 * scale_y), YELLOW), 20,
              pause=0.2)
        _, _, pixel = capture(env, window)
        if not near(pixel, int(left + 535 * scale_x), int(90 * scale_y), YELLOW):
            fail("the cross did not move to the calendar's box")
        if near(pixel, int(left + 45 * scale_x), int(190 * scale_y), YELLOW, radius=1):
            fail("the clock's box was not cleared")
        # s silences the cuckoo, which the record keeps: the record opens on first use.
        xdotool(env, "key", "s")
        xdotool(env, "key", "Escape")
        try:
            status = suite.wait(timeout=END_SECONDS)
        except subprocess.TimeoutExpired:
            fail("Esc in the menu did not end the suite")
        if status != 0:
            fail("Esc ended the suite with status %d" % status)
        # The window keeps the learner's record where XDG_DATA_HOME says.
        record = os.path.join(os.environ.get("XDG_DATA_HOME", ""), "quendolin", "record.sqlite3")
        if "XDG_DATA_HOME" in os.environ:
            with contextlib.closing(sqlite3.connect("file:%s?mode=ro" % record, uri=True)) as db:
                if db.execute("PRAGMA user_version").fetchone()[0] < 1:
                    fail("the window's record %s has no schema" % record)
                if db.execute("SELECT value FROM settings WHERE key = 'sound'").fetchone() != ("silent",):
                    fail("the window's record %s does not keep the silenced cuckoo" % record)

        # Ending from outside (the window closed) is a clean end too.
        suite, window = start_with_window([binary, "--mute"], env)
        if window is None:
            fail("no window titled Quendolin appeared")
        time.sleep(1.5)  # in the middle of the cuckoo's wait
        suite.send_signal(signal.SIGTERM)
        if suite.wait(timeout=END_SECONDS) != 0:
            fail("the suite did not end cleanly when told to quit")

        check_timing(binary, env)
        check_clock_comes_back_to_the_time(binary, env)

        # Sound on without a sound card or server: no library's complaints,
        # at most the one line that says the suite runs without sound, and no
        # sound server's client folders left in the home or the temporary folder.
        silent = tempfile.mkdtemp(prefix="quendolin-window-silent-")
        folders = {name: os.path.join(silent, name) for name in ("home", "tmp", "runtime")}
        for folder in folders.values():
            os.mkdir(folder, 0o700)
        silent_env = dict(env, HOME=folders["home"], TMPDIR=folders["tmp"], XDG_RUNTIME_DIR=folders["runtime"],
                          XDG_DATA_HOME=os.path.join(silent, "data"))
        for name in ("PULSE_SERVER", "PIPEWIRE_REMOTE", "SDL_AUDIODRIVER"):
            silent_env.pop(name, None)
        suite, window = start_with_window([binary], silent_env, stderr=subprocess.PIPE, text=True)
        if window is None:
            fail("with sound: no window titled Quendolin appeared")
        # The sound device is looked for once the first picture is up.
        first_line = []
        reader = threading.Thread(target=lambda: first_line.append(suite.stderr.readline()), daemon=True)
        reader.start()
        reader.join(END_SECONDS)
        suite.send_signal(signal.SIGTERM)
        _, errors = suite.communicate(timeout=END_SECONDS)
        reader.join(END_SECONDS)
        errors = "".join(first_line) + errors
        if errors not in ("", "quendolin: no sound device found; the suite runs without sound\n"):
            fail("with sound: the suite wrote %r" % errors)
        left = [os.path.join(name, entry) for name in ("home", "tmp", "runtime")
                for entry in os.listdir(folders[name])]
        if left:
            fail("with sound and no sound server: the suite left %s behind" % ", ".join(sorted(left)))
        shutil.rmtree(silent, ignore_errors=True)

        # No display: one line, status 1.
        result = subprocess.run([binary], env=dict(os.environ, DISPLAY=":9999"), capture_output=True, text=True,
                                timeout=END_SECONDS)
        if result.returncode != 1 or result.stderr.count("\n") != 1 or "display" not in result.stderr:
            fail("without a display: status %d, %r" % (result.returncode, result.stderr))
    finally:
        server.terminate()
        server.wait()
    print("window host: menu at 4:3, keys, Esc, quit and no display all as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
