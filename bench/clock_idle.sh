#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times a headless run that sits 600 virtual seconds on the clock screen.
# Usage: bench/clock_idle.sh path/to/quendolin
set -euo pipefail
binary="${1:?usage: $0 path/to/quendolin}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'key Enter\nwait 600\nshot clock\nend\n' > "$work/script.txt"
start=$(date +%s.%N)
"$binary" --headless --script "$work/script.txt" --out "$work/out" --start "2026-12-20 10:16:00.00"
end=$(date +%s.%N)
[ -f "$work/out/clock.png" ] || { echo "clock_idle: the run made no shot" >&2; exit 1; }
awk -v s="$start" -v e="$end" 'BEGIN { printf "clock idle, 600 virtual s: %.3f s wall\n", e - s }'
