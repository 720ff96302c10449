#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints this machine's figures for the suite:
#  - wall time of a headless run that stays 600 virtual seconds in the main menu
#  - how soon the voice's first samples come, for the first utterance and later ones
#  - CPU share of one core that the windowed suite takes while the menu sits
#    idle for 20 s under a virtual X server
# Every idle figure beside its yardstick (window, page, headless, first
# frame): bench/idle.py.
# Usage: bench/run.sh [BUILD_DIR]   (a Release build; default build-release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
[ -x "$build/quendolin" ] || {
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
    cmake --build "$build" --parallel "$(nproc)" > /dev/null
}
binary=$(realpath "$build/quendolin")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

printf 'wait 600\n' > "$work/menu.txt"
for run in 1 2 3 4 5; do
    start=$(date +%s.%N)
    "$binary" --headless --script "$work/menu.txt" --out "$work/out" --start "2026-12-20 10:15:00.00"
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
done | median | xargs printf 'headless, 600 s in the main menu: %.3f s wall (median of 5; goal < 0.3 s)\n'

# The voice: how soon an utterance's first samples come (its own process).
cmake --build "$build" --target quendolin_voice_latency > /dev/null && "$build/quendolin_voice_latency" 20

for extra in bench/*_idle.sh; do
    [ -e "$extra" ] && bash "$extra" "$binary"
done

if command -v Xvfb > /dev/null; then
    Xvfb :93 -screen 0 1280x1024x24 -nolisten tcp 2> /dev/null &
    server=$!
    sleep 1
    DISPLAY=:93 "$binary" --mute &
    suite=$!
    sleep 4  # the menu is drawn and the cuckoo has been
    ticks=$(getconf CLK_TCK)
    before=$(awk '{print $14 + $15}' "/proc/$suite/stat")
    sleep 20
    after=$(awk '{print $14 + $15}' "/proc/$suite/stat")
    kill "$suite" "$server" 2> /dev/null || true
    wait "$suite" 2> /dev/null || true
    echo "scale=2; 100 * ($after - $before) / ($ticks * 20)" | bc -l |
        xargs printf 'window, menu idle 20 s under Xvfb: %s %% of one core (goal < 3 %%)\n'
else
    echo "window, menu idle: skipped (no Xvfb)"
fi
