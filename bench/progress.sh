#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the progress screen and the teacher's report cost as the record grows:
# for records of 200, 5,000 and 100,000 answers (100 a day, a game each 20),
# the medians of opening the record and of reading the screen's figures
# (from the record's sums, and from every row as the suite read them before),
# the peak memory of a process that opens the record and reads them once,
# and the report's pages and time at 5,000 games (100,000 answers).
# Usage: bench/progress.sh [BUILD_DIR]   (a Release build; default build-release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
cmake --build "$build" --target quendolin_progress_bench --parallel 4 > /dev/null
bench=$(realpath "$build/quendolin_progress_bench")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for answers in 200 5000 100000; do
    "$bench" make "$answers" "$work/record-$answers.sqlite3"
    printf '%6d answers: ' "$answers"
    "$bench" time "$work/record-$answers.sqlite3" 51
    # The peak memory of the whole process: the largest of five runs' own accounting.
    for how in sums rows; do
        peak=0
        for run in 1 2 3 4 5; do
            kb=$( { /usr/bin/time -f '%M' "$bench" screen "$work/record-$answers.sqlite3" ${how/sums/} > /dev/null; } 2>&1 | tail -1)
            [ "$kb" -gt "$peak" ] && peak=$kb
        done
        printf '%6d answers: peak memory of opening and reading once from the %s: %d KiB\n' "$answers" "$how" "$peak"
    done
done
"$bench" report "$work/record-100000.sqlite3" "$work/summary.pdf"
"$bench" report "$work/record-100000.sqlite3" "$work/all.pdf" all
