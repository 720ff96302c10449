#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window's idle cost beside its yardstick: a minimal SDL2 program that
changes a 131x81 block of a 640x350 window four times a second and presents
only that block (bench/minimal_block_sdl.c), and the suite sitting on the
clock screen and in "Stell die Uhr!". Every program runs at once in an X
server of its own (Xvfb, or SDL's offscreen driver with --offscreen) and is
measured over the same wall time: CPU (time on a CPU of all its threads,
/proc/PID/task/*/schedstat, beside user + system in clock ticks from
/proc/PID/stat, too coarse for short runs) and wake-ups (voluntary context switches of all its threads,
/proc/PID/task/*/status), as the median of the rounds and as a ratio to the
minimal program's.

Usage: bench/window_idle.py BINARY [--base OTHER_BINARY] [--seconds S] [--rounds N] [--sound]
Without --sound the suite runs with --mute; with it, sound goes to the
machine's device or, without a card, SDL's silent dummy device.
"""
import argparse
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "support"))
from xserver import find_window, start_xvfb, xdotool  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
# Keys from the menu to each screen.
SCREENS = {
    "clock": ["Return"],
    # The game's panel: the first level, the 12-hour clock, then the first question.
    "Stell die Uhr!": ["Return", "F8", "space", "Return", "space", "Return"],
}


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def run_seconds(pid):
    """Time on a CPU of the live threads, in nanoseconds' precision (schedstat)."""
    total = 0
    for path in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            with open(path) as stat:
                total += int(stat.read().split()[0])
        except OSError:
            pass
    return total / 1e9


def wake_ups(pid):
    total = 0
    for status in glob.glob("/proc/%d/task/*/status" % pid):
        try:
            with open(status) as lines:
                for line in lines:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def sound_env(sound):
    if not sound:
        return {}
    try:
        with open("/proc/asound/cards") as cards:
            if "no soundcards" not in cards.readline():
                return {}
    except OSError:
        pass
    return {"SDL_AUDIODRIVER": "dummy"}


def one_round(programs, seconds, sound, work):
    running = []
    try:
        for label, command, keys in programs:
            server, display = start_xvfb("1280x1024x24")
            home = tempfile.mkdtemp(dir=work)
            env = dict(os.environ, DISPLAY=display, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                       XDG_CONFIG_HOME=os.path.join(home, "config"), **sound_env(sound))
            process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            running.append((label, keys, server, process, env))
        for label, keys, server, process, env in running:
            window = find_window(env)
            if window is None:
                raise SystemExit("no window for %s" % label)
        time.sleep(4.5)  # the menu's cuckoo has called
        for label, keys, server, process, env in running:
            if not keys:
                continue
            window = str(find_window(env))
            xdotool(env, "windowfocus", "--sync", window)
            for key in keys:
                xdotool(env, "key", key)
                time.sleep(1.0)
        # The screens have settled and a sound device has closed in the silence.
        time.sleep(15)
        before = {label: (cpu_seconds(p.pid), wake_ups(p.pid), run_seconds(p.pid)) for label, _, _, p, _ in running}
        started = time.monotonic()
        time.sleep(seconds)
        wall = time.monotonic() - started
        figures = {}
        for label, _, _, p, _ in running:
            if p.poll() is not None:
                raise SystemExit("%s ended during the measurement" % label)
            cpu, wakes, run = cpu_seconds(p.pid), wake_ups(p.pid), run_seconds(p.pid)
            figures[label] = (100 * (run - before[label][2]) / wall, (wakes - before[label][1]) / wall,
                              100 * (cpu - before[label][0]) / wall)
        return figures
    finally:
        for _, _, server, process, _ in running:
            process.kill()
            process.wait()
            server.terminate()
            server.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--base")
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--sound", action="store_true")
    options = parser.parse_args()
    work = tempfile.mkdtemp(prefix="quendolin-window-idle-")
    try:
        sdl = subprocess.run(["sdl2-config", "--cflags", "--libs"], capture_output=True, text=True,
                             check=True).stdout.split()
        minimal = os.path.join(work, "minimal_block_sdl")
        subprocess.run(["cc", "-O2", os.path.join(here, "minimal_block_sdl.c"), "-o", minimal, *sdl], check=True)
        builds = [("this build", os.path.abspath(options.binary))]
        if options.base:
            builds.insert(0, ("base", os.path.abspath(options.base)))
        extra = [] if options.sound else ["--mute"]
        programs = [("minimal SDL2", [minimal], [])]
        for build, binary in builds:
            for screen, keys in SCREENS.items():
                programs.append(("%s: %s" % (build, screen), [binary, *extra], keys))
        rounds = [one_round(programs, options.seconds, options.sound, work) for _ in range(options.rounds)]
        print("Window idle, %% of one core over %g s, median of %d rounds (%s)" %
              (options.seconds, options.rounds, "sound on" if options.sound else "--mute"))
        floor = [r["minimal SDL2"][0] for r in rounds]
        print("  %-32s %8s %10s %8s %10s" % ("", "% core", "wake-ups/s", "ratio", "stat ticks"))
        for label, _, _ in programs:
            cpu = [r[label][0] for r in rounds]
            wakes = statistics.median(r[label][1] for r in rounds)
            ratio = statistics.median(c / f if f > 0 else float("inf") for c, f in zip(cpu, floor))
            ticks = statistics.median(r[label][2] for r in rounds)
            print("  %-32s %8.3f %10.1f %8.2f %10.3f" % (label, statistics.median(cpu), wakes, ratio, ticks))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
