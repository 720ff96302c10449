#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window host when the machine lets it down, under a virtual X server:
no audio device, the window closed in the middle of each program and of the
cuckoo, and the display going away.

Usage: window_faults_test.py QUENDOLIN_BINARY. Exits 77 (skipped) without Xvfb or xdotool.
"""
import ctypes
import ctypes.util
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xserver import END_SECONDS, keys, start_with_window, start_xvfb, until  # noqa: E402

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


# What a window manager sends when the user closes a window: WM_DELETE_WINDOW.
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


def close_window(display, window):
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(connection, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
    x11.XFlush(connection)
    x11.XCloseDisplay(connection)


def start_suite(binary, env, audio):
    """The suite with an audio device written to a file ("disk"), or none at all."""
    run_env = dict(env)
    if audio:
        sound_file = os.path.join(scratch, "audio.raw")
        if os.path.exists(sound_file):
            os.remove(sound_file)
        run_env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=sound_file)
    else:
        run_env.update(SDL_AUDIODRIVER="no-such-device")
    suite, window = start_with_window([binary], run_env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if window is None:
        suite.kill()
        suite.communicate()
    return suite, window


# What the suite says, once, when it finds no sound device.
SILENT = "quendolin: no sound device found; the suite runs without sound\n"


def ended(suite, seconds, audio=True):
    """Status and output of the suite's end; without an audio device the one
    line that says so is expected and taken off."""
    try:
        out, err = suite.communicate(timeout=seconds)
        # SDL's file-backed audio device announces itself; that is not the suite's.
        err = "".join(line for line in err.splitlines(True)
                      if "SDL disk i/o audio driver" not in line and "Writing to file [" not in line)
        if not audio:
            if not err.startswith(SILENT):
                return suite.returncode, out + err + "(no line saying that the suite runs without sound)"
            err = err[len(SILENT):]
        return suite.returncode, out + err
    except subprocess.TimeoutExpired:
        suite.kill()
        suite.communicate()
        return None, ""


def heard(name, seconds=60):
    """Waits until the audio device has played something other than silence."""
    def sounding():
        try:
            with open(os.path.join(scratch, "audio.raw"), "rb") as audio:
                return any(audio.read())
        except FileNotFoundError:
            return False

    if until(sounding, seconds) is None:
        fail("%s: nothing was heard" % name)


def closing(binary, env, display, name, steps, audio=True):
    """Closes the window after steps (seconds to wait, then keys to press or a
    function to call) and expects a clean end."""
    suite, window = start_suite(binary, env, audio)
    if window is None:
        fail("%s: no window appeared" % name)
        return
    for pause, pressed in steps:
        time.sleep(pause)
        if callable(pressed):
            pressed(name)
        elif pressed:
            keys(env, window, *pressed)
    close_window(display, window)
    started = time.time()
    status, output = ended(suite, END_SECONDS, audio)
    if status is None:
        fail("%s: the suite did not end when its window was closed" % name)
    elif status != 0 or output:
        fail("%s: closing the window ended the suite with status %d and %r" % (name, status, output))
    elif time.time() - started > 10:
        fail("%s: the suite took %.1f s to end" % (name, time.time() - started))


def main():
    global scratch
    binary = sys.argv[1]
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("SKIP: Xvfb or xdotool is missing")
        return 77
    scratch = tempfile.mkdtemp(prefix="quendolin-window-faults-")
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    try:
        # No audio device at all: the suite runs silently and ends as usual.
        suite, window = start_suite(binary, env, audio=False)
        if window is None:
            fail("without an audio device no window appeared")
        else:
            time.sleep(3.5)
            keys(env, window, "Return")
            time.sleep(1.5)
            keys(env, window, "Escape")
            time.sleep(0.5)
            keys(env, window, "Escape")
            status, output = ended(suite, END_SECONDS, audio=False)
            if status != 0 or output:
                fail("without an audio device: status %s, %r" % (status, output))

        closing(binary, env, display, "during the menu's cuckoo", [(0.0, heard)])
        closing(binary, env, display, "in the clock", [(3.5, ["Return"]), (2.0, None)])
        closing(binary, env, display, "in the clock's help", [(3.5, ["Return"]), (1.5, ["F1"]), (1.0, None)])
        closing(binary, env, display, "during the clock's cuckoo", [(3.5, ["Return"]), (1.5, ["Return"]), (1.3, None)])
        closing(binary, env, display, "in the calendar's title", [(3.5, ["space", "Return"]), (0.8, None)])
        closing(binary, env, display, "in the calendar's date entry",
                [(3.5, ["space", "Return"]), (6.0, ["F2"]), (0.5, None)])
        closing(binary, env, display, "in the conversion table", [(3.5, ["space", "space", "Return"]),
                                                                  (1.0, ["Return", "Next"]), (0.5, None)])
        closing(binary, env, display, "without an audio device, in the clock", [(3.5, ["Return"]), (1.0, None)],
                audio=False)

        # The display goes away under the running clock: one line, status 1, no hang.
        suite, window = start_suite(binary, env, audio=True)
        if window is None:
            fail("before the display went: no window appeared")
        else:
            time.sleep(3.5)
            keys(env, window, "Return")
            time.sleep(1.5)
            server.terminate()
            server.wait()
            status, output = ended(suite, END_SECONDS)
            lines = output.strip().splitlines()
            if status is None:
                fail("the suite hung when the display went away")
            elif status != 1 or len(lines) != 1 or "X connection" not in output and "display" not in output:
                fail("when the display went away: status %d, %r" % (status, output))
    finally:
        if server.poll() is None:
            server.terminate()
            server.wait()
        shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        return 1
    print("window host: no audio device, closed windows and a lost display all end the suite as they should")
    return 0


if __name__ == "__main__":
    sys.exit(main())
