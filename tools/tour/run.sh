#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every tour script through the headless suite and lists a digest of each
# shot's pixels, so that two builds can be compared picture for picture
# whatever PNG encoder wrote them.
#   tools/tour/run.sh BINARY OUTDIR   then   diff OUTDIR/pixels.txt OTHER/pixels.txt
# With TOUR_RECORD=FILE every script starts from a copy of that learner's
# record (its settings: the calendar's week from Sonntag, say); without it
# the runs keep no record.
set -euo pipefail
(source "$(dirname "$0")/../setup.sh" && quendolin_install_missing python3-pil)
here=$(cd "$(dirname "$0")" && pwd)
binary=$1 out=$2
start=${TOUR_START:-2026-12-20 10:15:00.00}
mkdir -p "$out"
for script in "$here"/*.script; do
    name=$(basename "$script" .script)
    mkdir -p "$out/$name"
    record=()
    if [ -n "${TOUR_RECORD:-}" ]; then
        cp "$TOUR_RECORD" "$out/$name/record.sqlite3"
        record=(--record "$out/$name/record.sqlite3")
    fi
    "$binary" --headless --script "$script" --out "$out/$name" --start "$start" "${record[@]}" > "$out/$name/output.txt" 2>&1 || {
        echo "$name: exit $?" >&2
        cat "$out/$name/output.txt" >&2
        exit 1
    }
done
/usr/bin/python3 "$here/pixels.py" "$out" > "$out/pixels.txt"
echo "$(wc -l < "$out/pixels.txt") shots in $out/pixels.txt"
