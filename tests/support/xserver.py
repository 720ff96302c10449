# SPDX-License-Identifier: GPL-3.0-or-later
"""A virtual X server and the xdotool calls the window tests share."""
import os
import subprocess
import sys
import time


def start_xvfb(screen="1024x768x24"):
    """Starts Xvfb on a free display; returns (process, ":N") or exits 1."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp"],
                              pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            print("FAIL: Xvfb did not start")
            raise SystemExit(1)
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def xdotool(env, *args):
    # --sync waits for the window to answer; a window that never does (gone,
    # or a server too busy) must not hold the test past its limit.
    try:
        return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                              timeout=END_SECONDS).stdout.strip()
    except subprocess.TimeoutExpired:
        print("note: xdotool %s did not answer within %d s" % (" ".join(args), END_SECONDS), file=sys.stderr)
        return ""


def keys(env, window, *names):
    """Gives the window the focus and presses the keys, one at a time."""
    xdotool(env, "windowfocus", "--sync", str(window))
    for name in names:
        xdotool(env, "key", name)
        time.sleep(0.15)


# Limits for a loaded machine with two cores: a window, a picture or a sound
# is waited for as the event itself, never for a fixed short time.
WINDOW_SECONDS = 60
END_SECONDS = 30


def until(check, seconds, pause=0.05):
    """Polls check() until it gives a true value (returned) or seconds pass (None)."""
    deadline = time.monotonic() + seconds
    while True:
        value = check()
        if value or time.monotonic() >= deadline:
            return value or None
        time.sleep(pause)


def find_window(env, seconds=WINDOW_SECONDS):
    """The id of the window titled Quendolin, or None when none appears in time."""
    found = until(lambda: xdotool(env, "search", "--name", "^Quendolin$"), seconds, pause=0.1)
    return int(found.split()[0]) if found else None


def start_with_window(command, env, attempts=3, **popen):
    """Starts the suite and waits for its window: (process, window id). A
    suite that ends before any window appears could not reach the X server
    (a loaded machine's Xvfb now and then refuses a connection); it is started
    again, at most `attempts` times in all. Still no window: (process, None)."""
    for attempt in range(attempts):
        process = subprocess.Popen(command, env=env, **popen)
        window = until(lambda: process.poll() is not None or find_window(env, 0), WINDOW_SECONDS, pause=0.1)
        if window is not True and window is not None:
            return process, window
        if process.poll() is None or attempt + 1 == attempts:
            return process, None
        output = process.communicate()[1] if popen.get("stderr") == subprocess.PIPE else ""
        print("note: the suite ended before its window appeared (%r); starting it again" % (output or "").strip(),
              file=sys.stderr)
    return process, None
