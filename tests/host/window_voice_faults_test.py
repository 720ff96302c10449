#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window's voice under a virtual X server, with SDL's disk audio driver:
typing ü after the voice has loaded (its library changes the locale the
window's text input reads), voice data that crashes the library (the suite
goes on without speech and says so in one line), and the display going away
or a SIGTERM while the voice is being made, several times over: every end is
clean, with no report from the sanitizers and no crash.

Usage: window_voice_faults_test.py QUENDOLIN_BINARY [RUNS]. Exits 77 (skipped) without Xvfb or xdotool.
"""
import concurrent.futures
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xserver import END_SECONDS, keys, start_with_window, start_xvfb, until, xdotool  # noqa: E402

failures = []
# What the sanitizers and a crash leave on the error stream.
ALARMS = ("AddressSanitizer", "LeakSanitizer", "runtime error", "Segmentation fault", "SUMMARY:")


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def wait_for_speech(stream, before, seconds=END_SECONDS):
    """Waits until the stream has grown past `before` with something louder than silence."""
    def heard():
        try:
            with open(stream, "rb") as audio:
                audio.seek(before)
                return any(b != 0 for b in audio.read())
        except FileNotFoundError:
            return False
    return until(heard, seconds) is not None


def own_lines(err):
    """The error stream without SDL's disk driver announcing itself."""
    return "".join(line for line in err.splitlines(True)
                   if "SDL disk i/o audio driver" not in line and "Writing to file [" not in line)


def start(binary, work):
    server, display = start_xvfb()
    stream = os.path.join(work, "stream.raw")
    if os.path.exists(stream):
        os.remove(stream)
    # A learner's record of its own: two suites side by side would share one.
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=stream,
               XDG_DATA_HOME=os.path.join(work, "data"))
    suite, window = start_with_window([binary], env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    return server, env, suite, window, stream


def into_clock_speaking(env, window, stream):
    """From the menu into the clock, and f7 until the voice has been heard."""
    time.sleep(3.5)  # the menu's cuckoo
    keys(env, window, "Return")
    time.sleep(1.0)
    return say(env, window, stream)


def say(env, window, stream):
    """f7, and whether something was heard after it."""
    before = os.path.getsize(stream) if os.path.exists(stream) else 0
    keys(env, window, "F7")
    return wait_for_speech(stream, before)


def ended(suite, seconds=END_SECONDS):
    try:
        out, err = suite.communicate(timeout=seconds)
        return suite.returncode, out + own_lines(err)
    except subprocess.TimeoutExpired:
        suite.kill()
        suite.communicate()
        return None, ""


def leave(env, window, suite, presses=6):
    """Esc, from the panel to the clock, the menu and out, each once the suite
    has had time to take the last: a loaded machine may still be drawing."""
    for _ in range(presses):
        if suite.poll() is not None:
            return
        keys(env, window, "Escape")
        until(lambda: suite.poll() is not None, 3.0)


def stop(server):
    if server.poll() is None:
        server.terminate()
        server.wait()


def typing_umlauts(binary, work):
    server, env, suite, window, stream = start(binary, work)
    try:
        if window is None:
            fail("typing ü: no window appeared")
            suite.kill()
            return
        if not into_clock_speaking(env, window, stream):
            fail("typing ü: f7 said nothing")
        keys(env, window, "udiaeresis", "Udiaeresis", "odiaeresis", "ssharp", "F10")
        keys(env, window, "udiaeresis", "adiaeresis", "BackSpace")
        leave(env, window, suite)
        status, output = ended(suite)
        if status != 0 or output:
            fail("typing ü after the voice loaded: status %s, %r" % (status, output))
    finally:
        stop(server)


def ending_while_speaking(binary, work, run, how):
    server, env, suite, window, stream = start(binary, work)
    try:
        if window is None:
            fail("run %d: no window appeared" % run)
            suite.kill()
            return
        time.sleep(3.5)  # the menu's cuckoo
        keys(env, window, "Return")
        time.sleep(1.0)
        # The end comes while the voice loads or is being made.
        xdotool(env, "key", "F7")
        time.sleep(random.uniform(0.0, 0.04))
        if how == "display":
            stop(server)
        else:
            suite.send_signal(signal.SIGTERM)
        status, output = ended(suite)
        alarms = [a for a in ALARMS if a in output]
        if status is None:
            fail("run %d (%s): the suite hung" % (run, how))
        elif status < 0 or alarms:
            fail("run %d (%s): status %d, %r" % (run, how, status, output[-2000:]))
        elif how == "display" and status != 1:
            fail("run %d (display gone): status %d, %r" % (run, status, output))
        elif how == "signal" and (status != 0 or output):
            fail("run %d (SIGTERM): status %d, %r" % (run, status, output))
    finally:
        stop(server)


def system_voice_data():
    for folder in ("/usr/lib/x86_64-linux-gnu/espeak-ng-data", "/usr/lib/aarch64-linux-gnu/espeak-ng-data",
                   "/usr/share/espeak-ng-data", "/usr/lib/espeak-ng-data"):
        if os.path.exists(os.path.join(folder, "phontab")):
            return folder
    return None


def damaged_voice(binary, work):
    """Voice data the checks pass but the library crashes on (its phoneme
    data cut short, the list of its contents gone), in the home's own
    espeak-ng-data: f7 costs the voice, not the suite, with our one line."""
    system = system_voice_data()
    if system is None:
        print("note: no espeak-ng-data found; the damaged voice is not tried")
        return
    home = os.path.join(work, "home")
    data = os.path.join(home, "espeak-ng-data")
    shutil.copytree(system, data)
    os.remove(os.path.join(data, "phondata-manifest"))
    os.truncate(os.path.join(data, "phondata"), 1000)
    server, display = start_xvfb()
    stream = os.path.join(work, "stream.raw")
    env = dict(os.environ, DISPLAY=display, HOME=home, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=stream,
               XDG_DATA_HOME=os.path.join(work, "data"))
    env.pop("ESPEAK_DATA_PATH", None)
    try:
        suite, window = start_with_window([binary], env, stderr=subprocess.PIPE, text=True)
        if window is None:
            fail("damaged voice: no window appeared")
            suite.kill()
            return
        lines = []
        reader = threading.Thread(target=lambda: lines.extend(suite.stderr), daemon=True)
        reader.start()
        time.sleep(3.5)  # the menu's cuckoo
        keys(env, window, "Return")
        time.sleep(1.0)
        keys(env, window, "F7")
        if not until(lambda: any("no German voice" in line for line in lines) or suite.poll() is not None,
                     END_SECONDS):
            fail("damaged voice: f7 gave no line")
        keys(env, window, "F7")  # the voice is gone: nothing more is said
        leave(env, window, suite)
        try:
            status = suite.wait(timeout=END_SECONDS)
        except subprocess.TimeoutExpired:
            suite.kill()
            status = None
        reader.join(END_SECONDS)
        said = own_lines("".join(lines))
        if status != 0 or said.count("\n") != 1 or not said.startswith("quendolin: no German voice (eSpeak NG ") \
                or not said.endswith("; the suite runs without speech\n"):
            fail("damaged voice: status %s, %r" % (status, said[-2000:]))
    finally:
        stop(server)


def main():
    binary = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 4
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("SKIP: Xvfb or xdotool is missing")
        return 77
    work = tempfile.mkdtemp(prefix="quendolin-voice-faults-")
    try:
        typing_umlauts(binary, work)
        damaged = os.path.join(work, "damaged")
        os.mkdir(damaged)
        damaged_voice(binary, damaged)

        def one(run):
            folder = os.path.join(work, str(run))
            os.mkdir(folder)
            ending_while_speaking(binary, folder, run, "signal" if run % 5 == 4 else "display")

        # Two at a time, each on an X server of its own: the runs spend most
        # of their time waiting for the menu's cuckoo.
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            list(pool.map(one, range(runs)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        return 1
    print("window voice: ü after the voice loaded, and %d ends while it spoke, all clean" % runs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
