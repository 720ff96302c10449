#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The long forms of the robustness checks, with their figures:
#  - a key storm of a million keys through the whole suite (50 seeds of 20000)
#  - the soak: the clock screen for 26 virtual hours across midnight
#  - each parser's fuzz target for a minute under libFuzzer (when clang is there)
# Usage: bench/robust.sh [BUILD_DIR] [FUZZ_BUILD_DIR]
#   (Release build with tests, default build-robust; clang fuzz build, default build-fuzz)
# JOBS sets the build's parallelism (default: all processors); SEEDS, KEYS and
# HOURS change the storm and the soak.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-robust}
fuzz=${2:-build-fuzz}
jobs=${JOBS:-$(nproc)}
seeds=${SEEDS:-50}
keys=${KEYS:-20000}
hours=${HOURS:-26}

if [ ! -x "$build/quendolin_robust" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null
    cmake --build "$build" --parallel "$jobs" --target quendolin_robust_tool > /dev/null
fi

"$build/quendolin_robust" storm --seed 1 --seeds "$seeds" --keys "$keys"
"$build/quendolin_robust" soak --hours "$hours"

if command -v clang++ > /dev/null; then
    if [ ! -x "$fuzz/fuzz/fuzz_music" ]; then
        CXX=clang++ cmake -S . -B "$fuzz" -DCMAKE_BUILD_TYPE=Debug -DQUENDOLIN_FUZZ=ON \
            -DQUENDOLIN_SANITIZE=address,undefined -DBUILD_TESTING=OFF -DQUENDOLIN_WINDOW=OFF > /dev/null
        cmake --build "$fuzz" --parallel "$jobs" --target fuzz_music fuzz_script > /dev/null
    fi
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    for target in music script; do
        mkdir -p "$work/$target"
        "$fuzz/fuzz/fuzz_$target" -max_total_time=60 -timeout=10 -print_final_stats=1 \
            -artifact_prefix="$work/$target-" "$work/$target" "fuzz/corpus/$target" > "$work/$target.log" 2>&1 || {
            tail -30 "$work/$target.log"
            echo "fuzz $target: FAILED (the input is in $work, kept)"
            trap - EXIT
            exit 1
        }
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
        echo "fuzz $target: $runs executions in 60 s, no fault"
    done
else
    echo "fuzz: skipped (no clang)"
fi
