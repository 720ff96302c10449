#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every idle figure of the suite in one run, beside its yardstick:

  - the window's idle cost per screen (whole process, /proc utime + stime,
    under Xvfb, median of RUNS), beside a minimal SDL2 program that only waits
    for events (the floor); sound on through SDL's silent "dummy" device
    where the machine has no sound card, after the menu's cuckoo has sounded
  - the page's idle cost per screen (the whole browser), beside a blank page
  - the headless runner: wall time of 600 virtual seconds in the menu and on
    the clock screen and of 500 calendar steps, as ratios of virtual to wall time
  - the window's first frame beside the minimal program's

Usage: bench/idle.py BINARY [--base OTHER_BINARY] [--page DIR] [--base-page DIR]
                     [--seconds S] [--runs N]
With --base (and --base-page) every figure is given for both builds, side by side.
"""
import argparse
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
START = "2026-12-20 10:15:00.00"

# Keys from the menu to each screen, and how long the screen takes to settle.
SCREENS = {
    "menu": ([], 1.0),
    "clock": (["Return"], 9.0),
    "calendar": (["space", "Return"], 12.0),
    "mesurio": (["space", "space", "Return"], 3.0),
}


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def build_helpers(work):
    sdl = subprocess.run(["sdl2-config", "--cflags", "--libs"], capture_output=True, text=True, check=True).stdout.split()
    minimal = os.path.join(work, "minimal_sdl")
    subprocess.run(["cc", "-O2", os.path.join(here, "minimal_sdl.c"), "-o", minimal, *sdl], check=True)
    shim = os.path.join(work, "present_log.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", os.path.join(here, "..", "tests", "support", "present_log.c"),
                    "-o", shim, "-ldl"], check=True)
    return minimal, shim


def sound_env():
    """Sound on: the machine's own device, or SDL's silent one without a card."""
    try:
        with open("/proc/asound/cards") as cards:
            if "no soundcards" not in cards.readline():
                return {}
    except OSError:
        pass
    return {"SDL_AUDIODRIVER": "dummy"}


def window_idle(commands, seconds, runs):
    """{(label, screen): [percent, ...]}: every command on every screen at once,
    each in its own X server, measured over the same seconds."""
    results = {}
    for _ in range(runs):
        running = []
        try:
            for label, command, screens in commands:
                for screen in screens:
                    server, display = start_xvfb("1280x1024x24")
                    env = dict(os.environ, DISPLAY=display, **sound_env())
                    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    running.append((label, screen, server, process, env))
            for label, screen, server, process, env in running:
                window = find_window(env)
                if window is None:
                    raise SystemExit("no window for %s on %s" % (label, screen))
            time.sleep(4.5)  # the menu's cuckoo has called
            settle = 0.0
            for label, screen, server, process, env in running:
                keys, wait = SCREENS[screen]
                if keys and label != "minimal SDL2":
                    window = str(find_window(env))
                    xdotool(env, "windowfocus", "--sync", window)
                    for key in keys:
                        xdotool(env, "key", key)
                        time.sleep(0.3)
                settle = max(settle, wait)
            time.sleep(settle + 10)  # and the sound device has closed in the silence
            before = {(label, screen): cpu_seconds(p.pid) for label, screen, _, p, _ in running}
            time.sleep(seconds)
            for label, screen, _, p, _ in running:
                used = cpu_seconds(p.pid) - before[(label, screen)]
                results.setdefault((label, screen), []).append(100 * used / seconds)
        finally:
            for _, _, server, process, _ in running:
                process.kill()
                process.wait()
                server.terminate()
                server.wait()
    return results


def first_frames(commands, shim, work, runs):
    """{label: (median ms, median of the ms behind the first command)} from the
    start of each process to its first picture: the commands in turn on one X
    server, so that a drift in the machine's speed falls on all of them alike
    (one round first, not counted, warms the server up)."""
    server, display = start_xvfb("1280x1024x24")
    marks = os.path.join(work, "first-frame")
    times = {label: [] for label, _ in commands}
    try:
        for round_number in range(runs + 1):
            for label, command in commands:
                if os.path.exists(marks):
                    os.remove(marks)
                env = dict(os.environ, DISPLAY=display, LD_PRELOAD=shim, PRESENT_LOG=marks, **sound_env())
                started = time.monotonic()
                process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                deadline = time.time() + 10
                while time.time() < deadline and not (os.path.exists(marks) and os.path.getsize(marks) > 0):
                    time.sleep(0.002)
                process.kill()
                process.wait()
                with open(marks) as mark:
                    ms = 1000 * (float(mark.readline()) - started)
                if round_number > 0:
                    times[label].append(ms)
                time.sleep(0.2)
    finally:
        server.terminate()
        server.wait()
    floor = times[commands[0][0]]
    return {label: (statistics.median(ms), statistics.median(a - b for a, b in zip(ms, floor)))
            for label, ms in times.items()}


def headless_wall(binary, script, work):
    """Wall seconds of one headless run of `script`."""
    path = os.path.join(work, "script.txt")
    with open(path, "w") as out:
        out.write(script)
    started = time.perf_counter()
    subprocess.run([binary, "--headless", "--script", path, "--out", os.path.join(work, "out"), "--start", START],
                   check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - started


def headless_figures(binary, work, runs):
    """(name, virtual seconds, wall seconds of them alone): the median of the
    run-by-run differences with the same run without the idle time or the
    steps. The idle time runs ten times as long and counts a tenth, so that
    the jitter of starting the process does not swamp a few milliseconds."""
    steps = "".join("key F4\nwait 0.02\n" for _ in range(500))
    cases = [
        ("600 s in the menu", 600, 10, "wait 5\nwait 6000\nend\n", "wait 5\nend\n"),
        ("600 s on the clock screen", 600, 10, "key Enter\nwait 10\nwait 6000\nend\n", "key Enter\nwait 10\nend\n"),
        ("500 calendar steps", None, 1, "key Space Enter\nwait 12\n" + steps + "end\n", "key Space Enter\nwait 12\nend\n"),
    ]
    figures = []
    for name, virtual, stretch, script, without in cases:
        differences = [headless_wall(binary, script, work) - headless_wall(binary, without, work)
                       for _ in range(runs)]
        figures.append((name, virtual, max(statistics.median(differences) / stretch, 1e-6)))
    return figures


def page_idle(page_dir, seconds):
    if page_dir is None:
        return None
    if not shutil.which("chromium") or not shutil.which("node"):
        return None
    env = dict(os.environ, QUENDOLIN_PAGE_DIR=os.path.abspath(page_dir))
    output = subprocess.run(["node", os.path.join(here, "page_idle.mjs"), str(seconds)], env=env, check=True,
                            capture_output=True, text=True).stdout
    return {line.split()[0]: float(line.split()[1]) for line in output.splitlines() if line.strip()}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--base")
    parser.add_argument("--page")
    parser.add_argument("--base-page")
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--runs", type=int, default=3)
    options = parser.parse_args()
    builds = [("this build", os.path.abspath(options.binary), options.page)]
    if options.base:
        builds.insert(0, ("base", os.path.abspath(options.base), options.base_page))
    work = tempfile.mkdtemp(prefix="quendolin-idle-")
    try:
        minimal, shim = build_helpers(work)
        header = "".join("%16s" % label for label, _, _ in builds)

        print("Headless runner (virtual s / wall s; wall of the idle part alone, median of 9 differences)")
        rows = {label: headless_figures(binary, work, 9) for label, binary, _ in builds}
        for i, (name, virtual, _) in enumerate(rows[builds[0][0]]):
            cells = []
            for label, _, _ in builds:
                wall = rows[label][i][2]
                cells.append("%8.1f ms %s" % (1000 * wall, "(%.0fx)" % (virtual / wall) if virtual else ""))
            print("  %-28s %s" % (name, "   ".join(cells)))

        print("Window first frame, ms from the start of the process (median of 11, in turn with the minimal program;"
              " behind it: the median of the differences run by run)")
        frames = first_frames([("minimal SDL2 program", [minimal])] + [(label, [binary]) for label, binary, _ in builds],
                              shim, work, 11)
        print("  %-28s %8.1f" % ("minimal SDL2 program", frames["minimal SDL2 program"][0]))
        for label, _, _ in builds:
            print("  %-28s %8.1f  (%+.1f)" % (label, *frames[label]))

        print("Window idle, %% of one core over %g s (median of %d; sound: %s)" %
              (options.seconds, options.runs, sound_env().get("SDL_AUDIODRIVER", "the machine's device")))
        commands = [("minimal SDL2", [minimal], ["menu"])]
        commands += [(label, [binary], list(SCREENS)) for label, binary, _ in builds]
        results = window_idle(commands, options.seconds, options.runs)
        print("  %-12s%16s%s" % ("", "minimal SDL2", header))
        for screen in SCREENS:
            cells = "".join("%16.2f" % statistics.median(results[(label, screen)]) for label, _, _ in builds)
            print("  %-12s%16.2f%s" % (screen, statistics.median(results[("minimal SDL2", "menu")]), cells))

        pages = {label: page_idle(page, options.seconds) for label, _, page in builds}
        if any(pages.values()):
            print("Page idle, whole browser, %% of one core over %g s (blank page beside)" % options.seconds)
            print("  %-12s%s" % ("", header))
            for screen in ["blank", *SCREENS]:
                cells = "".join("%16s" % ("%.2f" % pages[label][screen] if pages[label] else "-")
                                for label, _, _ in builds)
                print("  %-12s%s" % (screen, cells))
        else:
            print("Page idle: skipped (no --page, chromium or node)")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
